# Writes README.txt for the engine's zip: the template's lines for Windows, then the README's own
# section on the engine as it stands, so that its tables and notes live in one place only.
#   cmake -DREADME=README.md -DTEMPLATE=... -DOUTPUT=... -DVERSION=... [-DLICENCE=files] -P ...
file(READ "${README}" readme)
set(heading "\n## In other chess programs\n")
string(FIND "${readme}" "${heading}" start)
if(start EQUAL -1)
  message(FATAL_ERROR "${README} has no section \"In other chess programs\"")
endif()
math(EXPR start "${start} + 1")
string(SUBSTRING "${readme}" ${start} -1 section)
# The section runs up to the next heading of its own level.
string(LENGTH "${heading}" heading_length)
math(EXPR after_heading "${heading_length} - 1")
string(SUBSTRING "${section}" ${after_heading} -1 body)
string(FIND "${body}" "\n## " end)
if(NOT end EQUAL -1)
  math(EXPR end "${end} + ${after_heading} + 1")
  string(SUBSTRING "${section}" 0 ${end} section)
endif()
string(STRIP "${section}" ENGINE_SECTION)

set(LICENCE_FILES "")
foreach(file ${LICENCE})
  get_filename_component(name "${file}" NAME)
  string(APPEND LICENCE_FILES "\n  ${name}\n                       the licence")
endforeach()
# Windows' own line ends on every line, the README's section included, whatever ends the sources'
# lines: Notepad then shows the text as written.
configure_file("${TEMPLATE}" "${OUTPUT}.lf" @ONLY)
file(READ "${OUTPUT}.lf" text)
file(REMOVE "${OUTPUT}.lf")
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE "${OUTPUT}" "${text}")
