# Builds the Debian package into a fresh folder and checks its contents, the
# run-time libraries it depends on, and what lintian says of it.
# BUILD_DIR, OUT_DIR, STATIC_CXX, VERSION, FILE, LINTIAN (may be empty).
file(REMOVE_RECURSE "${OUT_DIR}")
execute_process(COMMAND cpack -G DEB -B "${OUT_DIR}" --config "${BUILD_DIR}/CPackConfig.cmake"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cpack failed:\n${out}")
endif()
file(GLOB debs "${OUT_DIR}/*.deb")
list(LENGTH debs n)
if(NOT n EQUAL 1)
  message(FATAL_ERROR "expected one package in ${OUT_DIR}, found: ${debs}")
endif()
execute_process(COMMAND dpkg-deb -f ${debs} Package Version Depends OUTPUT_VARIABLE fields)
# The terminal needs only ncurses' libtinfo; the C++ runtime is a dependency
# only where it is not linked in.
set(deps "Package: lirrowen" "Version: ${VERSION}\n" "libarchive13" "libtinfo6" "libc6")
if(NOT STATIC_CXX)
  list(APPEND deps "libstdc\\+\\+6")
endif()
foreach(dep ${deps})
  if(NOT fields MATCHES "${dep}")
    message(FATAL_ERROR "the package lacks ${dep}:\n${fields}")
  endif()
endforeach()
set(doc ./usr/share/doc/lirrowen)
execute_process(COMMAND dpkg-deb -c ${debs} OUTPUT_VARIABLE contents)
foreach(f ./usr/bin/lirrowen ./usr/share/man/man1/lirrowen.1.gz ${doc}/copyright
          ${doc}/changelog.gz ${doc}/README.md ${doc}/LRW-1.TXT)
  if(NOT contents MATCHES " ${f}\n")
    message(FATAL_ERROR "the package lacks ${f}:\n${contents}")
  endif()
endforeach()

set(root "${OUT_DIR}/root")
execute_process(COMMAND dpkg-deb -x ${debs} "${root}")
execute_process(COMMAND "${FILE}" -b "${root}/usr/bin/lirrowen" OUTPUT_VARIABLE kind)
if(NOT kind MATCHES ", stripped")
  message(FATAL_ERROR "the packaged binary is not stripped: ${kind}")
endif()
execute_process(COMMAND gzip -dc "${root}/usr/share/man/man1/lirrowen.1.gz" OUTPUT_VARIABLE manual)
if(NOT manual MATCHES "\nlirrowen /usr/share/doc/lirrowen\n")
  message(FATAL_ERROR "the packaged manual's example does not read the packaged samples")
endif()
# The changelog's latest entry is this version: a new version needs its entry.
execute_process(COMMAND gzip -dc "${root}/usr/share/doc/lirrowen/changelog.gz"
                OUTPUT_VARIABLE changelog)
if(NOT changelog MATCHES "^lirrowen \\(${VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog does not begin with version ${VERSION}")
endif()

if(LINTIAN)
  # Errors and warnings fail; notes (I:, P:) do not.
  execute_process(COMMAND "${LINTIAN}" --tag-display-limit 0 ${debs}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REGEX MATCHALL "(^|\n)[EW]: [^\n]*" problems "${out}")
  if(problems OR NOT rc EQUAL 0)
    message(FATAL_ERROR "lintian (status ${rc}):\n${out}${err}")
  endif()
endif()
file(REMOVE_RECURSE "${OUT_DIR}")
