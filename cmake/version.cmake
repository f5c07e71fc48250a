# Writes the version header from tools/project-version.sh: the release, and after it the day,
# count and name of the commit when the tree is a later checkout. Run at every build; the header
# changes only when the text does, so nothing is rebuilt for nothing.
#   cmake -DSOURCE_DIR=... -DOUTPUT=... -P version.cmake
execute_process(COMMAND sh "${SOURCE_DIR}/tools/project-version.sh"
  OUTPUT_VARIABLE version OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
if(failed OR NOT version)
  message(FATAL_ERROR "tools/project-version.sh found no version")
endif()
set(content "// Made by the build from the project's version; do not edit.\n#define KORVALD_VERSION \"${version}\"\n")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL content)
  file(WRITE "${OUTPUT}" "${content}")
endif()
