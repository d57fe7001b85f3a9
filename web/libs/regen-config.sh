#!/usr/bin/env bash
# Makes config/libarchive/config.h and config/liblzma/config.h again: the
# libraries' own configure run under emscripten, which takes minutes
# (libarchive's alone runs the compiler some 400 times). Needed only when
# sources.txt moves to new versions; the build itself never configures.
#   regen-config.sh SOURCES   (SOURCES as unpacked by fetch.sh)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
src="$(cd "$1" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

# libarchive, with the compressors off, then turned on by hand: they are
# built beside it, not found on the system.
mkdir "$work/la"
(cd "$work/la" && emcmake cmake "$src/libarchive" -DCMAKE_BUILD_TYPE=Release \
    -DENABLE_OPENSSL=OFF -DENABLE_LIBB2=OFF -DENABLE_LZ4=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF \
    -DENABLE_ZLIB=OFF -DENABLE_BZip2=OFF -DENABLE_LIBXML2=OFF -DENABLE_EXPAT=OFF \
    -DENABLE_PCREPOSIX=OFF -DENABLE_LIBGCC=OFF -DENABLE_CNG=OFF -DENABLE_TAR=OFF -DENABLE_CPIO=OFF \
    -DENABLE_CAT=OFF -DENABLE_XATTR=OFF -DENABLE_ACL=OFF -DENABLE_ICONV=OFF -DENABLE_TEST=OFF \
    -DENABLE_INSTALL=OFF > configure.log)
sed -E 's@/\* #undef (HAVE_(ZLIB_H|LIBZ|BZLIB_H|LIBBZ2|LZMA_H|LIBLZMA|ZSTD_H|LIBZSTD)) \*/@#define \1 1@' \
    "$work/la/config.h" > "$here/config/libarchive/config.h"

mkdir "$work/xz"
(cd "$work/xz" && emconfigure "$src/xz-utils/configure" --host=wasm32-unknown-emscripten \
    --disable-xz --disable-xzdec --disable-lzmadec --disable-lzmainfo --disable-lzma-links \
    --disable-encoders --disable-scripts --disable-doc --disable-threads --disable-nls --disable-shared \
    --enable-static --disable-symbol-versions > configure.log)
cp "$work/xz/config.h" "$here/config/liblzma/config.h"
