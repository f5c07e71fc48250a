# The game as a web page, built with emscripten: index.html, korvald.js and korvald.wasm in
# KORVALD_PAGE_DIR. Only what the page needs is built: no window library, no PNG, no tests.

set(KORVALD_PAGE_DIR "${CMAKE_BINARY_DIR}" CACHE PATH "Where the page's files go")

# The game's end and a closed page travel as C++ exceptions.
add_compile_options(-fexceptions)
# The everyday build's optimisation, table bounds checks kept.
set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O2")

# The door and its services, without the PNG writer: the page's screenshots save nothing.
file(GLOB KORVALD_PAGE_PLATFORM_SOURCES CONFIGURE_DEPENDS src/platform/*.cpp)
list(FILTER KORVALD_PAGE_PLATFORM_SOURCES EXCLUDE REGEX "src/platform/(png_capture|screenshots)\\.cpp$")
add_library(korvald_platform STATIC ${KORVALD_PAGE_PLATFORM_SOURCES})
target_include_directories(korvald_platform PUBLIC src)
target_compile_options(korvald_platform PRIVATE
  "SHELL:-include ${CMAKE_SOURCE_DIR}/src/platform/web_from_chars.h")

korvald_layer(korvald_rules src/rules korvald_platform)
korvald_layer(korvald_display src/display korvald_rules)
korvald_layer(korvald_engine src/engine korvald_display)
korvald_layer(korvald_moves src/moves korvald_display)
korvald_layer(korvald_game src/game korvald_engine korvald_moves)

# The page's own backend, and the headless one that plays a key script on the page.
korvald_backend(web)
korvald_backend(headless)

set(KORVALD_PAGE_SCRIPT ${CMAKE_SOURCE_DIR}/src/backends/web/web_page.js)
set(KORVALD_PAGE_IMPORTS ${CMAKE_SOURCE_DIR}/src/backends/web/web_imports.js)
set(KORVALD_PAGE_COMPANION ${CMAKE_SOURCE_DIR}/src/backends/web/web_companion.js)
file(GLOB KORVALD_DATA CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/KORVALD.*)

add_executable(korvald_page apps/korvald_web.cpp)
target_link_libraries(korvald_page PRIVATE korvald_game korvald_backend_web korvald_backend_headless)
set_target_properties(korvald_page PROPERTIES
  OUTPUT_NAME korvald
  RUNTIME_OUTPUT_DIRECTORY ${KORVALD_PAGE_DIR}
  LINK_DEPENDS "${KORVALD_PAGE_SCRIPT};${KORVALD_PAGE_IMPORTS};${KORVALD_PAGE_COMPANION};${KORVALD_DATA}")
target_link_options(korvald_page PRIVATE
  -fexceptions
  -sENVIRONMENT=web
  # Room from the start for the thinking's table of positions: growing the memory later would
  # hold up the page at the computer's first move.
  -sINITIAL_MEMORY=67108864
  -sALLOW_MEMORY_GROWTH=1
  # Waits and slices of thinking hand the page back to the browser and resume where they were.
  -sASYNCIFY=1
  "-sASYNCIFY_IMPORTS=[\"korvald_page_yield\",\"korvald_page_wait\"]"
  -sASYNCIFY_STACK_SIZE=65536
  --js-library ${KORVALD_PAGE_IMPORTS}
  --pre-js ${KORVALD_PAGE_SCRIPT}
  --pre-js ${KORVALD_PAGE_COMPANION})
# The data files, built into the page where its backend reads them (PAGE_DATA_DIR).
foreach(data_file ${KORVALD_DATA})
  get_filename_component(data_name ${data_file} NAME)
  target_link_options(korvald_page PRIVATE "SHELL:--embed-file ${data_file}@/data/${data_name}")
endforeach()

configure_file(src/backends/web/web_page.html ${KORVALD_PAGE_DIR}/index.html COPYONLY)
