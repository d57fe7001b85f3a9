# The README's pictures are what the screenshot tool draws now.
# TOOL, SOURCE_DIR, OUT_DIR.
file(REMOVE_RECURSE "${OUT_DIR}")
file(MAKE_DIRECTORY "${OUT_DIR}")
execute_process(COMMAND "${TOOL}" --samples "${SOURCE_DIR}/samples" "${OUT_DIR}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the screenshot tool failed:\n${out}")
endif()
foreach(name opening-screen issue-menu article-menu viewer)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${OUT_DIR}/${name}.svg"
                          "${SOURCE_DIR}/docs/${name}.svg" RESULT_VARIABLE differ)
  if(NOT differ EQUAL 0)
    message(FATAL_ERROR "docs/${name}.svg is out of date: run `make screenshots`")
  endif()
endforeach()
file(REMOVE_RECURSE "${OUT_DIR}")
