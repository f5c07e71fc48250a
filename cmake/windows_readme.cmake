# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: The KORVALD Chess developers
#
# Writes README.txt and COPYING.txt for the Windows zip. README.txt is the template's text around
# the stretches of README.md it shares (packaging/readme-text.awk makes them plain text), so that
# what both say about the game and the engine is written once; both files get Windows' line ends
# on every line, whatever ends the sources' lines, so that Notepad shows them as written.
#   cmake -DREADME=README.md -DTEMPLATE=... -DOUTPUT=README.txt -DVERSION=... -DLIBRARIES=...
#         -DLICENCE=COPYING -DLICENCE_OUTPUT=COPYING.txt -P windows_readme.cmake
get_filename_component(here "${CMAKE_CURRENT_LIST_FILE}" DIRECTORY)
foreach(block GAME WINDOW PANEL ENGINE)
  string(TOLOWER ${block} name)
  execute_process(COMMAND awk -v block=${name} -f "${here}/../packaging/readme-text.awk" "${README}"
    OUTPUT_VARIABLE ${block} ERROR_VARIABLE fault RESULT_VARIABLE failed
    OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(failed)
    message(FATAL_ERROR "${fault}")
  endif()
endforeach()

function(write_with_windows_line_ends text output)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE "${output}" "${text}")
endfunction()

configure_file("${TEMPLATE}" "${OUTPUT}.lf" @ONLY)
file(READ "${OUTPUT}.lf" text)
file(REMOVE "${OUTPUT}.lf")
write_with_windows_line_ends("${text}" "${OUTPUT}")
file(READ "${LICENCE}" text)
write_with_windows_line_ends("${text}" "${LICENCE_OUTPUT}")
