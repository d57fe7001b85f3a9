#!/usr/bin/env bash
# Runs the page's link, leaving out the warnings for the functions of the
# libraries' list that the program does not link: the list names all of
# them, so that it never lags behind what the program uses.
set -o pipefail
"$@" 2> >(grep -v -e "Asyncify removelist contained a non-matching pattern" \
                -e "Asyncify removelist contained a non-existing function name" >&2)
