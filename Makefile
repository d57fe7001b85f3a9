# The set-up commands: `make run`, `make test`, `make install` and the rest.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
PREFIX ?= /usr/local
# What `make run` hands the reader: the sample issues.
RUN_ARGS ?= samples
# Tests run side by side; most of them wait on a terminal, not on a core.
CTEST_JOBS ?= $(JOBS)

.PHONY: all build reader run test asan clang install package screenshots clean format \
	bench fuzz fuzz-build web web-picture web-bench

all: build

# Sets up folder $(1) with the flags $(2), with Ninja where there is one
# unless the folder was first made with another generator.
define configure
	@command -v cmake >/dev/null || { echo "cmake not found: install Debian's cmake" \
		"(apt-get install cmake)" >&2; exit 1; }
	@gen=; if [ ! -f $(1)/CMakeCache.txt ] && command -v ninja >/dev/null; then gen="-G Ninja"; fi; \
	echo cmake -S . -B $(1) $$gen $(2); cmake -S . -B $(1) $$gen $(2)
endef
# The same, unless the folder is set up already: it is once its build system
# was written. A set-up that failed (a missing library) leaves CMakeCache.txt
# without one, and runs again.
define setup
	$(if $(wildcard $(1)/build.ninja $(1)/Makefile),,$(call configure,$(1),$(2)))
endef

# Everything the folder builds: the reader, its tools, and the tests and
# benchmarks when their libraries are there.
build:
	$(call setup,$(BUILD),$(CMAKE_FLAGS))
	cmake --build $(BUILD) -j $(JOBS)

# The reader alone, which is all that `make run`, `make install` and the
# package need.
reader:
	$(call setup,$(BUILD),$(CMAKE_FLAGS))
	cmake --build $(BUILD) -j $(JOBS) --target lirrowen

run: reader
	$(BUILD)/lirrowen $(RUN_ARGS)

# Tests are built only when asked for or when GoogleTest is there; here they are asked for.
test:
	$(call configure,$(BUILD),$(CMAKE_FLAGS) -DLIRROWEN_TESTS=ON)
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(CTEST_JOBS)

asan:
	$(MAKE) test BUILD=build-asan CMAKE_FLAGS="-DLIRROWEN_SANITIZE=ON -DLIRROWEN_BENCH=OFF $(CMAKE_FLAGS)"

# Warnings are errors here: the code stays clean under clang as under g++.
clang:
	$(MAKE) build BUILD=build-clang CMAKE_FLAGS="-DCMAKE_CXX_COMPILER=clang++ -DLIRROWEN_WERROR=ON $(CMAKE_FLAGS)"

install: reader
	cmake --install $(BUILD) --prefix $(PREFIX) --strip

package: reader
	cd $(BUILD) && cpack -G DEB

# Figures, not tests, of the reader users run: the build of `make run`, with
# the in-process benchmarks (their own output in $(BUILD)/gbench.txt), then
# the reader beside less through a pty, and one table of both at the end.
PYTHON ?= /usr/bin/python3
BENCH_FLAGS ?=
bench:
	@$(PYTHON) -c 'import pyte' 2>/dev/null || { echo "pyte not found for $(PYTHON):" \
		"install Debian's python3-pyte (apt-get install python3-pyte)" >&2; exit 1; }
	@for p in less strace; do command -v $$p >/dev/null || { echo "$$p not found:" \
		"install Debian's $$p (apt-get install $$p)" >&2; exit 1; }; done
	$(call configure,$(BUILD),$(CMAKE_FLAGS) -DLIRROWEN_BENCH=ON)
	cmake --build $(BUILD) -j $(JOBS) --target lirrowen benchmarks
	$(BUILD)/bench/benchmarks --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
		--benchmark_out=$(BUILD)/gbench.json --benchmark_out_format=json > $(BUILD)/gbench.txt
	$(PYTHON) bench/ttycompare.py --reader $(BUILD)/lirrowen --gbench $(BUILD)/gbench.json \
		--json $(BUILD)/tty.json $(BENCH_FLAGS)
	@if command -v emcmake > /dev/null && command -v chromium > /dev/null; then $(MAKE) web-bench; fi

# The README's pictures, drawn again from the sample issues.
screenshots: build
	$(BUILD)/lirrowen_screenshots --samples samples docs

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build build-asan build-clang build-fuzz build-bench build-bare

# The libFuzzer targets, built with clang under ASan and UBSan, the code
# they test instrumented as well, then all run side by side for
# FUZZ_SECONDS, each in FUZZ_JOBS jobs (CI runs them for a minute).
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 600
FUZZ_JOBS ?= 1
FUZZ_TARGETS = decoder loader ui frame archive
fuzz-build:
	$(call setup,$(FUZZ_BUILD),-DCMAKE_CXX_COMPILER=clang++ -DLIRROWEN_FUZZ=ON -DLIRROWEN_BENCH=OFF $(CMAKE_FLAGS))
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(FUZZ_TARGETS:%=%_fuzz)

fuzz: fuzz-build
	fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_JOBS) $(FUZZ_TARGETS)

# The reader in a web page, in $(WEB_BUILD)/site (needs emscripten; the
# libraries' sources are fetched once into $(WEB_BUILD)/sources).
WEB_BUILD ?= build-web
web:
	web/build.sh $(WEB_BUILD) $(JOBS)

# The README's picture of the page, and the page's figures (bench/web_bench.py).
web-picture: web
	$(PYTHON) web/tests/picture.py --site $(WEB_BUILD)/site --out docs/web-page.png

web-bench: web
	$(PYTHON) bench/web_bench.py --site $(WEB_BUILD)/site --json $(WEB_BUILD)/bench.json
