# Installs the build into a fresh prefix and runs the installed binary.
# BUILD_DIR, PREFIX, VERSION.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${out}")
endif()
foreach(f bin/lirrowen share/man/man1/lirrowen.1 share/doc/lirrowen/README.md
          share/doc/lirrowen/LRW-1.TXT share/doc/lirrowen/lrw-7.txt
          share/doc/lirrowen/docs/viewer.svg)
  if(NOT EXISTS "${PREFIX}/${f}")
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
file(READ "${PREFIX}/share/man/man1/lirrowen.1" manual)
if(NOT manual MATCHES "\"lirrowen ${VERSION}\"")
  message(FATAL_ERROR "the installed manual does not name version ${VERSION}")
endif()
execute_process(COMMAND "${PREFIX}/bin/lirrowen" --version
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "lirrowen ${VERSION}\n" OR NOT err STREQUAL "")
  message(FATAL_ERROR "installed lirrowen --version: status ${rc}, output '${out}${err}'")
endif()
file(REMOVE_RECURSE "${PREFIX}")
