# Joins the page's script parts (PARTS, in order, split by |) into OUT.
string(REPLACE "|" ";" PARTS "${PARTS}")
set(text "")
foreach(part IN LISTS PARTS)
  file(READ ${part} t)
  string(APPEND text "${t}\n")
endforeach()
file(WRITE ${OUT} "${text}")
