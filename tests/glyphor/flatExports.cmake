# Writes the calls of every function that gx.h declares, so that a test can sweep them all without a list of its own:
# one row each, with the name, the call and the names of the parameters.
#
#   cmake -DHEADER=<gx.h> -DOUTPUT=<file> -P flatExports.cmake
file(READ "${HEADER}" text)
# Comments may hold words that look like code; they hold no declaration.
string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" "" text "${text}")
string(REGEX MATCHALL "QZ_EXPORT[^;()]*\\([^;()]*\\)" declarations "${text}")

# A declaration that the pattern does not take, such as one with a function pointer, must not go missing unseen.
string(REGEX MATCHALL "QZ_EXPORT" exported "${text}")
list(LENGTH exported exportedCount)
list(LENGTH declarations declarationCount)
if(NOT exportedCount EQUAL declarationCount)
  message(FATAL_ERROR "${HEADER}: ${exportedCount} QZ_EXPORT, but ${declarationCount} declarations read")
endif()

set(rows "")
foreach(declaration IN LISTS declarations)
  string(REGEX REPLACE "[ \t\r\n]+" " " declaration "${declaration}")
  string(REGEX MATCH "([A-Za-z0-9_]+) ?\\(([^)]*)\\)" found "${declaration}")
  set(name "${CMAKE_MATCH_1}")
  string(REPLACE "," ";" parameters "${CMAKE_MATCH_2}")
  set(names "")
  foreach(parameter IN LISTS parameters)
    string(REGEX MATCH "([A-Za-z0-9_]+) *$" found "${parameter}")
    string(APPEND names "\"${CMAKE_MATCH_1}\", ")
  endforeach()
  string(APPEND rows "    {\"${name}\", flatCall(&${name}), {${names}}},\n")
endforeach()

file(WRITE "${OUTPUT}.new" "// Made from gx.h by flatExports.cmake.\n${rows}")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
