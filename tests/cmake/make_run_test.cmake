# `make run` in a fresh folder whose first set-up cannot find libarchive:
# that set-up names the Debian package to install, and once the library is
# there again `make run` sets the folder up anew, builds the reader alone
# and runs it. MAKE (a ;-list), SOURCE_DIR, WORK_DIR, VERSION.
set(build "${WORK_DIR}/build")
set(pc "${WORK_DIR}/pkgconfig")
file(REMOVE_RECURSE "${WORK_DIR}")
# A pkg-config that knows the terminal library and not libarchive.
execute_process(COMMAND pkg-config --variable=pcfiledir tinfo OUTPUT_VARIABLE tinfo_dir
                OUTPUT_STRIP_TRAILING_WHITESPACE)
file(COPY "${tinfo_dir}/tinfo.pc" DESTINATION "${pc}")

set(run ${MAKE} -C "${SOURCE_DIR}" run "BUILD=${build}" RUN_ARGS=--version JOBS=2)
execute_process(COMMAND ${CMAKE_COMMAND} -E env PKG_CONFIG_LIBDIR=${pc} PKG_CONFIG_PATH= ${run}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REGEX REPLACE "[ \n]+" " " err_line "${err}")
if(rc EQUAL 0 OR NOT err_line MATCHES "install Debian's libarchive-dev")
  message(FATAL_ERROR "the set-up without libarchive: status ${rc}\n${out}${err}")
endif()
if(NOT EXISTS "${build}/CMakeCache.txt")
  message(FATAL_ERROR "the failed set-up left no CMakeCache.txt: nothing to recover from")
endif()

execute_process(COMMAND ${run} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "\nlirrowen ${VERSION}\n")
  message(FATAL_ERROR "make run after the failed set-up: status ${rc}\n${out}${err}")
endif()
foreach(other lirrowen_screenshots tests/unit_tests tests/e2e/e2e_tests bench/benchmarks)
  if(EXISTS "${build}/${other}")
    message(FATAL_ERROR "make run built ${other} as well as the reader")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK_DIR}")
