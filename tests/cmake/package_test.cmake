# Builds the Debian package into a fresh folder and checks its contents and
# the run-time libraries it depends on. BUILD_DIR, OUT_DIR.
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
execute_process(COMMAND dpkg-deb -f ${debs} Package Depends OUTPUT_VARIABLE fields)
# The terminal needs only ncurses' libtinfo; the C++ runtime is a dependency
# only where it is not linked in.
set(deps "Package: lirrowen" "libarchive13" "libtinfo6" "libc6")
if(NOT STATIC_CXX)
  list(APPEND deps "libstdc\\+\\+6")
endif()
foreach(dep ${deps})
  if(NOT fields MATCHES "${dep}")
    message(FATAL_ERROR "the package lacks ${dep}:\n${fields}")
  endif()
endforeach()
execute_process(COMMAND dpkg-deb -c ${debs} OUTPUT_VARIABLE contents)
foreach(f ./usr/bin/lirrowen ./usr/share/man/man1/lirrowen.1 ./usr/share/doc/lirrowen/README.md
          ./usr/share/doc/lirrowen/LRW-1.TXT)
  if(NOT contents MATCHES " ${f}\n")
    message(FATAL_ERROR "the package lacks ${f}:\n${contents}")
  endif()
endforeach()
file(REMOVE_RECURSE "${OUT_DIR}")
