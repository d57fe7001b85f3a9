# Installs the manual, its example naming the samples' folder of this very
# installation (so /usr/share/doc/lirrowen in the package, the prefix's own
# after `make install`), compressed as Debian wants it. Run at install time,
# with CMAKE_INSTALL_PREFIX the prefix installed to; LIRROWEN_MANUAL,
# LIRROWEN_DOCDIR and LIRROWEN_MANDIR come from the build.
file(READ "${LIRROWEN_MANUAL}" manual)
if(IS_ABSOLUTE "${LIRROWEN_DOCDIR}")
  set(docdir "${LIRROWEN_DOCDIR}")
else()
  set(docdir "${CMAKE_INSTALL_PREFIX}/${LIRROWEN_DOCDIR}")
endif()
string(REPLACE "@LIRROWEN_SAMPLES@" "${docdir}" manual "${manual}")
get_filename_component(dir "${LIRROWEN_MANUAL}" DIRECTORY)
set(page "${dir}/installed-manual/lirrowen.1")
file(WRITE "${page}" "${manual}")
# -n leaves the time out, so the package is the same from one build to the next.
execute_process(COMMAND gzip -9nf "${page}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "gzip could not compress the manual")
endif()
file(INSTALL "${page}.gz" DESTINATION "${CMAKE_INSTALL_PREFIX}/${LIRROWEN_MANDIR}/man1")
