# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: The KORVALD Chess developers
#
# The three programs for Windows (make windows): the game in its window, the rules tool and the
# engine for chess programs, with SDL2 and libpng built for Windows by tools/windows-deps.sh
# (KORVALD_WINDOWS_DEPS), packed with their data and a text for Windows users into
# korvald-VERSION-windows.zip. No tests are built here: tests/windows_tests.sh runs the programs
# under Wine beside the Linux build's.

# Everything the programs use is linked in, the C++ and thread libraries and the window's
# libraries too, so that they run on a bare Windows without any DLL but Windows' own; the
# symbols are left out of what ships.
add_link_options(-static -s)

find_package(SDL2 REQUIRED CONFIG)
find_package(PNG REQUIRED)

korvald_platform(PNG::PNG)
# The user's Pictures folder is asked for through the shell's known folders.
target_link_libraries(korvald_platform PUBLIC ole32 uuid)
korvald_stack()
korvald_programs()
# The game is a window program: Windows opens no console for it. Asked for its help, its version
# or a headless run from a console, it answers there (platform/console.h).
set_target_properties(korvald PROPERTIES WIN32_EXECUTABLE ON)

file(GLOB KORVALD_DATA CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/KORVALD.*)
add_custom_target(korvald_data ALL
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${KORVALD_DATA} ${CMAKE_BINARY_DIR}
  DEPENDS ${KORVALD_DATA})

# ---- The zip ----------------------------------------------------------------------------------
# One folder holding the programs, their data, README.txt for Windows users (written from the
# README at build time, so that nothing is copied by hand) and the licence as COPYING.txt, both
# in Windows' line ends.
set(KORVALD_ZIP_FOLDER korvald-${KORVALD_BUILD_VERSION}-windows)
set(KORVALD_ZIP ${CMAKE_BINARY_DIR}/${KORVALD_ZIP_FOLDER}.zip)
# Each commit builds as a version of its own: the zips of earlier ones go, so that the folder
# holds the one that was built.
file(GLOB KORVALD_OLD_ZIPS ${CMAKE_BINARY_DIR}/korvald-*-windows.zip)
list(REMOVE_ITEM KORVALD_OLD_ZIPS ${KORVALD_ZIP})
if(KORVALD_OLD_ZIPS)
  file(REMOVE ${KORVALD_OLD_ZIPS})
endif()
set(KORVALD_ZIP_STAGE ${CMAKE_BINARY_DIR}/zip)
# The GNU GPL's text, from the tree, else as Debian ships it.
if(EXISTS ${CMAKE_SOURCE_DIR}/COPYING)
  set(KORVALD_LICENCE ${CMAKE_SOURCE_DIR}/COPYING)
elseif(EXISTS /usr/share/common-licenses/GPL-3)
  set(KORVALD_LICENCE /usr/share/common-licenses/GPL-3)
else()
  message(FATAL_ERROR "There is no licence text (COPYING) to put in the zip.")
endif()

# The libraries in korvald.exe, named with the versions tools/windows-deps.sh built.
file(READ ${KORVALD_WINDOWS_DEPS}/built KORVALD_WINDOWS_LIBRARIES)
string(REGEX REPLACE "libsdl2=([^ ]+) libpng1.6=([^ ]+) zlib=([^ \n]+).*"
       "SDL2 \\1, libpng \\2 and zlib \\3" KORVALD_WINDOWS_LIBRARIES "${KORVALD_WINDOWS_LIBRARIES}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KORVALD_WINDOWS_DEPS}/built)

set(KORVALD_WINDOWS_README ${CMAKE_BINARY_DIR}/README.txt)
set(KORVALD_WINDOWS_COPYING ${CMAKE_BINARY_DIR}/COPYING.txt)
set(KORVALD_README_SCRIPT ${CMAKE_SOURCE_DIR}/cmake/windows_readme.cmake)
add_custom_command(OUTPUT ${KORVALD_WINDOWS_README} ${KORVALD_WINDOWS_COPYING}
  COMMAND ${CMAKE_COMMAND} -DREADME=${CMAKE_SOURCE_DIR}/README.md
          -DTEMPLATE=${CMAKE_SOURCE_DIR}/packaging/windows-readme.txt.in
          -DOUTPUT=${KORVALD_WINDOWS_README} -DVERSION=${KORVALD_BUILD_VERSION}
          "-DLIBRARIES=${KORVALD_WINDOWS_LIBRARIES}"
          -DLICENCE=${KORVALD_LICENCE} -DLICENCE_OUTPUT=${KORVALD_WINDOWS_COPYING}
          -P ${KORVALD_README_SCRIPT}
  DEPENDS ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/packaging/windows-readme.txt.in
          ${KORVALD_README_SCRIPT} ${CMAKE_SOURCE_DIR}/packaging/readme-text.awk
          ${KORVALD_LICENCE})

set(KORVALD_PROGRAMS korvald korvald-engine korvald-tool)
add_custom_command(OUTPUT ${KORVALD_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${KORVALD_ZIP_STAGE} ${KORVALD_ZIP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KORVALD_ZIP_STAGE}/${KORVALD_ZIP_FOLDER}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:korvald> $<TARGET_FILE:korvald-engine>
          $<TARGET_FILE:korvald-tool> ${KORVALD_DATA} ${KORVALD_WINDOWS_README}
          ${KORVALD_WINDOWS_COPYING} ${KORVALD_ZIP_STAGE}/${KORVALD_ZIP_FOLDER}
  COMMAND ${CMAKE_COMMAND} -E chdir ${KORVALD_ZIP_STAGE}
          ${CMAKE_COMMAND} -E tar cf ${KORVALD_ZIP} --format=zip ${KORVALD_ZIP_FOLDER}
  DEPENDS ${KORVALD_PROGRAMS} ${KORVALD_DATA} ${KORVALD_WINDOWS_README} ${KORVALD_WINDOWS_COPYING}
  COMMENT "Packing ${KORVALD_ZIP_FOLDER}.zip")
add_custom_target(korvald_windows_zip ALL DEPENDS ${KORVALD_ZIP})
