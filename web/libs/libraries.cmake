# libarchive and the four compressors it reads with, as static libraries
# for WebAssembly, from the sources fetch.sh unpacked in LRW_LIB_SOURCES.
# Nothing is configured here: the configure results for emscripten are kept
# in config/ (regen-config.sh made them), so the build only compiles.

set(LRW_LIB_FLAGS -Oz -w)
set(src ${LRW_LIB_SOURCES})

# zlib: its zconf.h needs no configuring.
set(z ${src}/zlib)
add_library(lrw_z STATIC
  ${z}/adler32.c ${z}/crc32.c ${z}/inffast.c ${z}/inflate.c ${z}/inftrees.c ${z}/zutil.c
  ${z}/deflate.c ${z}/trees.c)
target_include_directories(lrw_z PUBLIC ${z})
target_compile_definitions(lrw_z PRIVATE HAVE_UNISTD_H HAVE_STDARG_H)
target_compile_options(lrw_z PRIVATE ${LRW_LIB_FLAGS})

set(bz ${src}/bzip2)
add_library(lrw_bz2 STATIC
  ${bz}/blocksort.c ${bz}/huffman.c ${bz}/crctable.c ${bz}/randtable.c ${bz}/compress.c
  ${bz}/decompress.c ${bz}/bzlib.c)
target_include_directories(lrw_bz2 PUBLIC ${bz})
target_compile_options(lrw_bz2 PRIVATE ${LRW_LIB_FLAGS})

# liblzma: the decoders and what they stand on; libarchive only reads.
set(lz ${src}/xz-utils/src/liblzma)
set(lzma_files
  check/check.c check/crc32_fast.c check/crc32_table.c check/crc64_fast.c
  check/crc64_table.c check/sha256.c
  common/alone_decoder.c common/auto_decoder.c common/block_buffer_decoder.c
  common/block_decoder.c common/block_header_decoder.c common/block_util.c common/common.c
  common/easy_decoder_memusage.c common/easy_preset.c common/file_info.c
  common/filter_buffer_decoder.c common/filter_common.c common/filter_decoder.c
  common/filter_flags_decoder.c common/hardware_physmem.c common/index.c
  common/index_decoder.c common/index_hash.c common/lzip_decoder.c
  common/microlzma_decoder.c common/stream_buffer_decoder.c common/stream_decoder.c
  common/stream_flags_common.c common/stream_flags_decoder.c common/string_conversion.c
  common/vli_decoder.c common/vli_size.c
  delta/delta_common.c delta/delta_decoder.c
  lz/lz_decoder.c
  lzma/fastpos_table.c lzma/lzma2_decoder.c lzma/lzma_decoder.c
  rangecoder/price_table.c
  simple/arm.c simple/arm64.c simple/armthumb.c simple/ia64.c simple/powerpc.c
  simple/simple_coder.c simple/simple_decoder.c simple/sparc.c simple/x86.c)
list(TRANSFORM lzma_files PREPEND ${lz}/)
add_library(lrw_lzma STATIC ${lzma_files} ${src}/xz-utils/src/common/tuklib_physmem.c)
target_include_directories(lrw_lzma PUBLIC ${lz}/api)
target_include_directories(lrw_lzma PRIVATE ${CMAKE_CURRENT_LIST_DIR}/config/liblzma
  ${lz}/common ${lz}/check ${lz}/lz ${lz}/rangecoder ${lz}/lzma ${lz}/delta ${lz}/simple
  ${src}/xz-utils/src/common)
target_compile_definitions(lrw_lzma PRIVATE HAVE_CONFIG_H TUKLIB_SYMBOL_PREFIX=lzma_)
target_compile_definitions(lrw_lzma PUBLIC LZMA_API_STATIC)
target_compile_options(lrw_lzma PRIVATE ${LRW_LIB_FLAGS})

# zstd: the decompressor alone; no assembly and no threads in WebAssembly.
set(zs ${src}/libzstd/lib)
file(GLOB zstd_files ${zs}/common/*.c ${zs}/decompress/*.c)
add_library(lrw_zstd STATIC ${zstd_files})
target_include_directories(lrw_zstd PUBLIC ${zs})
target_compile_definitions(lrw_zstd PRIVATE ZSTD_DISABLE_ASM=1 ZSTD_LEGACY_SUPPORT=0)
target_compile_options(lrw_zstd PRIVATE ${LRW_LIB_FLAGS})

# libarchive: its reading side (no writers, nothing of Windows).
set(la ${src}/libarchive/libarchive)
file(GLOB archive_files ${la}/archive_*.c ${la}/filter_fork_posix.c ${la}/xxhash.c)
list(FILTER archive_files EXCLUDE REGEX "/archive_write|_windows\\.c$|archive_disk_acl_")
add_library(lrw_archive STATIC ${archive_files})
target_include_directories(lrw_archive PUBLIC ${la})
target_include_directories(lrw_archive PRIVATE ${CMAKE_CURRENT_LIST_DIR}/config/libarchive)
target_compile_definitions(lrw_archive PRIVATE HAVE_CONFIG_H)
target_compile_definitions(lrw_archive PUBLIC LIBARCHIVE_STATIC)
target_compile_options(lrw_archive PRIVATE ${LRW_LIB_FLAGS})
target_link_libraries(lrw_archive PUBLIC lrw_z lrw_bz2 lrw_lzma lrw_zstd)
