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
# A folder of its own for each destination: the package and `make install`
# may be made at the same time from one build.
get_filename_component(dir "${LIRROWEN_MANUAL}" DIRECTORY)
string(MD5 where "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(page "${dir}/installed-manual/${where}/lirrowen.1")
file(WRITE "${page}" "${manual}")
# -n leaves the time out, so the package is the same from one build to the next.
execute_process(COMMAND gzip -9nc INPUT_FILE "${page}" OUTPUT_FILE "${page}.gz" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "gzip could not compress the manual")
endif()
file(INSTALL "${page}.gz" DESTINATION "${CMAKE_INSTALL_PREFIX}/${LIRROWEN_MANDIR}/man1")
