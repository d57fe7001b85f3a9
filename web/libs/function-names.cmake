# Writes OUT: a pattern for every function the static libraries LIBS (split
# by |) define, for the list of functions left out of the rewriting for
# waits. A name with a suffix ("name.1", a static function the linker
# renamed) is caught by name*; a short name stays exact, so it cannot
# catch another library's functions.
string(REPLACE "|" ";" LIBS "${LIBS}")
set(names "")
foreach(lib IN LISTS LIBS)
  execute_process(COMMAND ${NM} --defined-only ${lib} OUTPUT_VARIABLE out ERROR_QUIET
                  COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCHALL "[^\n]+" lines "${out}")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[-0-9a-f]+ [Tt] ([A-Za-z_][A-Za-z0-9_]*)$")
      set(name ${CMAKE_MATCH_1})
      string(LENGTH "${name}" n)
      if(n GREATER 5)
        string(APPEND name "*")
      endif()
      list(APPEND names ${name})
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES names)
list(SORT names)
list(JOIN names "\n" text)
file(WRITE ${OUT}.new "${text}\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${OUT}.new ${OUT})
