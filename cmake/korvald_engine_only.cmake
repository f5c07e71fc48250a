# The engine for chess programs and the rules tool alone: no window, no PNG writer, no tests.
# Built for Windows (make windows), it also packs both programs with their data and a text for
# engine users into korvald-engine-VERSION-windows.zip.

# Everything the programs use is linked in, the C++ and thread libraries too, so that they run on
# a bare Windows without any DLL of the compiler's; the symbols are left out of what ships.
if(WIN32)
  add_link_options(-static -s)
endif()

# The door and its services, without the PNG writer: neither program takes screenshots.
file(GLOB KORVALD_ENGINE_PLATFORM_SOURCES CONFIGURE_DEPENDS src/platform/*.cpp)
list(FILTER KORVALD_ENGINE_PLATFORM_SOURCES EXCLUDE REGEX "src/platform/(png_capture|screenshots)\\.cpp$")
add_library(korvald_platform STATIC ${KORVALD_ENGINE_PLATFORM_SOURCES})
target_include_directories(korvald_platform PUBLIC src)

korvald_stack()
korvald_backend(headless)
korvald_backend(engine)

find_package(Threads REQUIRED)
korvald_layer(korvald_analysis apps/analysis korvald_game)
target_include_directories(korvald_analysis PUBLIC apps)
korvald_layer(korvald_standard_chess apps/standard_chess korvald_game korvald_backend_engine
              Threads::Threads)
target_include_directories(korvald_standard_chess PUBLIC apps)
include(${CMAKE_SOURCE_DIR}/cmake/measured_strength.cmake)

set(KORVALD_VERSION_HEADER ${CMAKE_BINARY_DIR}/generated/korvald_version.h)
add_custom_target(korvald_version
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DOUTPUT=${KORVALD_VERSION_HEADER}
          -DVERSION=${PROJECT_VERSION} -P ${CMAKE_SOURCE_DIR}/cmake/version.cmake
  BYPRODUCTS ${KORVALD_VERSION_HEADER})

add_executable(korvald-engine apps/korvald_engine.cpp)
target_link_libraries(korvald-engine PRIVATE korvald_standard_chess)
target_include_directories(korvald-engine PRIVATE ${CMAKE_BINARY_DIR}/generated)
add_dependencies(korvald-engine korvald_version)
add_executable(korvald-tool apps/korvald_tool.cpp)
target_link_libraries(korvald-tool PRIVATE korvald_analysis korvald_backend_headless
                                           korvald_standard_chess)
target_include_directories(korvald-tool PRIVATE ${CMAKE_BINARY_DIR}/generated)
add_dependencies(korvald-tool korvald_version)

# The data the two programs read, the opening books, beside them as they ship.
set(KORVALD_ENGINE_DATA ${CMAKE_SOURCE_DIR}/data/KORVALD.OB2 ${CMAKE_SOURCE_DIR}/data/KORVALD.OOB
                        ${CMAKE_SOURCE_DIR}/data/KORVALD.OOF)
add_custom_target(korvald_data ALL
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${KORVALD_ENGINE_DATA} ${CMAKE_BINARY_DIR}
  DEPENDS ${KORVALD_ENGINE_DATA})

if(NOT WIN32)
  return()
endif()

# ---- The zip for engine users -----------------------------------------------------------------
# One folder holding the programs, their books, README.txt (the README's engine section under a
# few lines for Windows, written at build time so that nothing is copied by hand) and the licence.
set(KORVALD_ZIP_FOLDER korvald-engine-${PROJECT_VERSION}-windows)
set(KORVALD_ZIP ${CMAKE_BINARY_DIR}/${KORVALD_ZIP_FOLDER}.zip)
set(KORVALD_ZIP_STAGE ${CMAKE_BINARY_DIR}/zip)
file(GLOB KORVALD_LICENCE CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/LICENSE* ${CMAKE_SOURCE_DIR}/LICENCE*
     ${CMAKE_SOURCE_DIR}/COPYING*)
if(NOT KORVALD_LICENCE)
  message(WARNING "There is no licence file (LICENSE or COPYING) to put in the zip.")
endif()

set(KORVALD_ENGINE_README ${CMAKE_BINARY_DIR}/README.txt)
add_custom_command(OUTPUT ${KORVALD_ENGINE_README}
  COMMAND ${CMAKE_COMMAND} -DREADME=${CMAKE_SOURCE_DIR}/README.md
          -DTEMPLATE=${CMAKE_SOURCE_DIR}/packaging/engine-readme.txt.in
          -DOUTPUT=${KORVALD_ENGINE_README} -DVERSION=${PROJECT_VERSION}
          "-DLICENCE=${KORVALD_LICENCE}" -P ${CMAKE_SOURCE_DIR}/cmake/engine_readme.cmake
  DEPENDS ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/packaging/engine-readme.txt.in
          ${CMAKE_SOURCE_DIR}/cmake/engine_readme.cmake)

add_custom_command(OUTPUT ${KORVALD_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${KORVALD_ZIP_STAGE} ${KORVALD_ZIP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KORVALD_ZIP_STAGE}/${KORVALD_ZIP_FOLDER}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:korvald-engine> $<TARGET_FILE:korvald-tool>
          ${KORVALD_ENGINE_DATA} ${KORVALD_ENGINE_README} ${KORVALD_LICENCE}
          ${KORVALD_ZIP_STAGE}/${KORVALD_ZIP_FOLDER}
  COMMAND ${CMAKE_COMMAND} -E chdir ${KORVALD_ZIP_STAGE}
          ${CMAKE_COMMAND} -E tar cf ${KORVALD_ZIP} --format=zip ${KORVALD_ZIP_FOLDER}
  DEPENDS korvald-engine korvald-tool ${KORVALD_ENGINE_DATA} ${KORVALD_ENGINE_README}
          ${KORVALD_LICENCE}
  COMMENT "Packing ${KORVALD_ZIP_FOLDER}.zip")
add_custom_target(korvald_windows_zip ALL DEPENDS ${KORVALD_ZIP})
