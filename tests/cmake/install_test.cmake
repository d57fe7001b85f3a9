# `make install` into a fresh prefix, then the installed binary runs.
# MAKE (a ;-list), SOURCE_DIR, BUILD_DIR, PREFIX, FILE, VERSION.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${MAKE} -C "${SOURCE_DIR}" install "BUILD=${BUILD_DIR}" "PREFIX=${PREFIX}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "make install failed:\n${out}")
endif()
set(doc share/doc/lirrowen)
foreach(f bin/lirrowen share/man/man1/lirrowen.1.gz ${doc}/README.md ${doc}/copyright
          ${doc}/changelog.gz ${doc}/LRW-1.TXT ${doc}/lrw-7.txt ${doc}/docs/viewer.svg)
  if(NOT EXISTS "${PREFIX}/${f}")
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
execute_process(COMMAND gzip -dc "${PREFIX}/share/man/man1/lirrowen.1.gz" OUTPUT_VARIABLE manual)
if(NOT manual MATCHES "\"lirrowen ${VERSION}\"")
  message(FATAL_ERROR "the installed manual does not name version ${VERSION}")
endif()
execute_process(COMMAND "${FILE}" -b "${PREFIX}/bin/lirrowen" OUTPUT_VARIABLE kind)
if(NOT kind MATCHES ", stripped")
  message(FATAL_ERROR "the installed binary is not stripped: ${kind}")
endif()
execute_process(COMMAND "${PREFIX}/bin/lirrowen" --version
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "lirrowen ${VERSION}\n" OR NOT err STREQUAL "")
  message(FATAL_ERROR "installed lirrowen --version: status ${rc}, output '${out}${err}'")
endif()
file(REMOVE_RECURSE "${PREFIX}")
