# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: The KORVALD Chess developers
# The game as a web page, built with emscripten: index.html, korvald.js and korvald.wasm in
# KORVALD_PAGE_DIR, with the web manifest, the icons and the service worker that make it
# installable and playable offline. Only what the page needs is built: no window library, no
# PNG, no tests.

set(KORVALD_PAGE_DIR "${CMAKE_BINARY_DIR}" CACHE PATH "Where the page's files go")

# The game's end and a closed page travel as C++ exceptions. Only the three places that stop
# them catch: every other function lets them pass without a landing pad, which keeps the page's
# code a good deal smaller and faster. What such a function held is simply left behind (a few
# buffers of the abandoned thinking at each game's end); nothing on the way needs its cleanup.
set(KORVALD_PAGE_CATCHERS
  "-sEXCEPTION_CATCHING_ALLOWED=[_ZN7korvald12_GLOBAL__N_120play_until_game_overERNS_4GameEPKNS_5StateE,_ZN7korvald16list_legal_movesERNS_4GameE,main]")
add_compile_options(-fexceptions "SHELL:${KORVALD_PAGE_CATCHERS}")
# The everyday build's optimisation, table bounds checks kept. Optimised again as one program
# when linked: what the page downloads is some 5 kB (gzip) smaller, and nothing is slower.
set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O2")
add_compile_options(-flto)
add_link_options(-flto)

# The door and its services, without the PNG writer: the page's screenshots save nothing.
korvald_platform()
target_compile_options(korvald_platform PRIVATE
  "SHELL:-include ${CMAKE_SOURCE_DIR}/src/platform/web_from_chars.h")

korvald_stack()

# The page's own backend, and the headless one that plays a key script on the page.
korvald_backend(web)
korvald_backend(headless)

# Made small rather than fast where speed does not matter: the game flow, its screens and files.
# The rules and the computer player, where the thinking runs, stay as fast as they can be.
foreach(library korvald_game korvald_platform korvald_backend_web korvald_backend_headless)
  target_compile_options(${library} PRIVATE -Os)
endforeach()

# The page's scripts, in this order: the page around the game, its buttons, the key pad, the
# companion panel, the saved game and the PGN in and out of the browser.
set(KORVALD_PAGE_SCRIPTS
  ${CMAKE_SOURCE_DIR}/src/backends/web/web_page.js
  ${CMAKE_SOURCE_DIR}/src/backends/web/web_controls.js
  ${CMAKE_SOURCE_DIR}/src/backends/web/web_keypad.js
  ${CMAKE_SOURCE_DIR}/src/backends/web/web_companion.js
  ${CMAKE_SOURCE_DIR}/src/backends/web/web_files.js)
set(KORVALD_PAGE_IMPORTS ${CMAKE_SOURCE_DIR}/src/backends/web/web_imports.js)
file(GLOB KORVALD_DATA CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/KORVALD.*)

# The PGN writer comes from the programs' own standard-chess layer, without its engine.
add_executable(korvald_page apps/korvald_web.cpp apps/standard_chess/pgn.cpp)
target_include_directories(korvald_page PRIVATE apps)
target_link_libraries(korvald_page PRIVATE korvald_game korvald_backend_web korvald_backend_headless)
set_target_properties(korvald_page PROPERTIES
  OUTPUT_NAME korvald
  RUNTIME_OUTPUT_DIRECTORY ${KORVALD_PAGE_DIR}
  LINK_DEPENDS "${KORVALD_PAGE_SCRIPTS};${KORVALD_PAGE_IMPORTS};${KORVALD_DATA}")
target_link_options(korvald_page PRIVATE
  -fexceptions
  "SHELL:${KORVALD_PAGE_CATCHERS}"
  -sENVIRONMENT=web
  # Room from the start for the thinking's table of positions: growing the memory later would
  # hold up the page at the computer's first move.
  -sINITIAL_MEMORY=67108864
  -sALLOW_MEMORY_GROWTH=1
  # Waits and slices of thinking hand the page back to the browser and resume where they were.
  -sASYNCIFY=1
  "-sASYNCIFY_IMPORTS=[\"korvald_page_yield\",\"korvald_page_wait\"]"
  -sASYNCIFY_STACK_SIZE=65536
  # Work that never waits, though it calls through pointers the build cannot follow: the panel
  # beside the game, the files, the key script's reading, the saved game and its PGN, the
  # standard-chess position. Left as it is, rather than made ready to be suspended.
  "-sASYNCIFY_REMOVE=[\"korvald::Companion::*\",\"korvald::PageView::show_companion*\",\"*PageRequests*\",\"korvald::saved_game_pgn*\",\"korvald::saved_game_text*\",\"korvald::parse_saved_game*\",\"korvald::record_replays_legally*\",\"korvald::Files::*\",\"korvald::read_whole_file*\",\"std::__2::__fs::*\",\"korvald::parse_key_script*\",\"korvald::ChessPosition::*\",\"korvald::san*\"]"
  # What the page's buttons ask of the game (apps/korvald_web.cpp).
  "-sEXPORTED_FUNCTIONS=[\"_main\",\"_korvald_saved_game_path\",\"_korvald_offered_saved_game_path\",\"_korvald_saved_game_limit\",\"_korvald_take_saved_game\",\"_korvald_game_pgn\",\"_korvald_position_words\"]"
  --js-library ${KORVALD_PAGE_IMPORTS})
foreach(script ${KORVALD_PAGE_SCRIPTS})
  target_link_options(korvald_page PRIVATE "SHELL:--pre-js ${script}")
endforeach()
# The data files, built into the page where its backend reads them (PAGE_DATA_DIR).
foreach(data_file ${KORVALD_DATA})
  get_filename_component(data_name ${data_file} NAME)
  target_link_options(korvald_page PRIVATE "SHELL:--embed-file ${data_file}@/data/${data_name}")
endforeach()

# Its script with short local names (tools/minify-page-script.js), Debian's terser doing the work.
add_custom_command(TARGET korvald_page POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs
          node ${CMAKE_SOURCE_DIR}/tools/minify-page-script.js ${KORVALD_PAGE_DIR}/korvald.js
  VERBATIM)

configure_file(src/backends/web/web_page.html ${KORVALD_PAGE_DIR}/index.html COPYONLY)
configure_file(src/backends/web/web_manifest.json ${KORVALD_PAGE_DIR}/korvald.webmanifest COPYONLY)
# The icons are the desktop icon's drawing (korvald-icon), kept in the sources: this build has no
# PNG writer. tests/page_icons_tests.cpp checks that they still match the drawing.
set(KORVALD_PAGE_FILES index.html korvald.js korvald.wasm korvald.webmanifest)
foreach(icon 32 180 192 512 maskable-512)
  configure_file(src/backends/web/icons/korvald-${icon}.png
                 ${KORVALD_PAGE_DIR}/icons/korvald-${icon}.png COPYONLY)
  list(APPEND KORVALD_PAGE_FILES icons/korvald-${icon}.png)
endforeach()

# The service worker that keeps the files above, versioned by their content.
set(KORVALD_SERVICE_WORKER ${CMAKE_SOURCE_DIR}/src/backends/web/web_service_worker.js)
list(TRANSFORM KORVALD_PAGE_FILES PREPEND ${KORVALD_PAGE_DIR}/ OUTPUT_VARIABLE KORVALD_PAGE_PATHS)
add_custom_command(OUTPUT ${KORVALD_PAGE_DIR}/service-worker.js
  COMMAND ${CMAKE_COMMAND} -DPAGE_DIR=${KORVALD_PAGE_DIR} -DTEMPLATE=${KORVALD_SERVICE_WORKER}
          "-DFILES=${KORVALD_PAGE_FILES}" -P ${CMAKE_SOURCE_DIR}/cmake/page_offline.cmake
  DEPENDS korvald_page ${KORVALD_PAGE_PATHS} ${KORVALD_SERVICE_WORKER}
          ${CMAKE_SOURCE_DIR}/cmake/page_offline.cmake
  VERBATIM)
add_custom_target(korvald_page_offline ALL DEPENDS ${KORVALD_PAGE_DIR}/service-worker.js)
