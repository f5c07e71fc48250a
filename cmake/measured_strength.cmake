# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: The KORVALD Chess developers
# The Elo measured for each setting, read from the fit over the committed games that the README's
# strength table shows (bench/results/), into a header for the engine's UCI_Elo: the two cannot
# drift apart. Included once korvald_standard_chess is defined.
set(KORVALD_STRENGTH_FIT ${CMAKE_SOURCE_DIR}/bench/results/2026-12-18-other-levels/all-runs.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KORVALD_STRENGTH_FIT})
file(STRINGS ${KORVALD_STRENGTH_FIT} strength_rows
     REGEX "^\\| KORVALD level [0-9]( deeper [0-9])? \\| [0-9]+ \\|")
set(strength_entries "")
foreach(row IN LISTS strength_rows)
  string(REGEX MATCH "^\\| KORVALD level ([0-9])( deeper ([0-9]))? \\| ([0-9]+) \\|" found "${row}")
  set(deeper "${CMAKE_MATCH_3}")
  if(deeper STREQUAL "")
    set(deeper 0)
  endif()
  string(APPEND strength_entries "    {${CMAKE_MATCH_1}, ${deeper}, ${CMAKE_MATCH_4}},\n")
endforeach()
if(strength_entries STREQUAL "")
  message(FATAL_ERROR "no measured strength in ${KORVALD_STRENGTH_FIT}")
endif()
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/measured_strength.h CONTENT
"// Made by the build from bench/results/2026-12-18-other-levels/all-runs.txt; do not edit.
#pragma once
namespace korvald {
struct MeasuredStrength {
  int level, deeper, elo;
};
// Each setting's Elo as the fit over the committed games measured it, weakest first.
inline constexpr MeasuredStrength MEASURED_STRENGTH[] = {
${strength_entries}};
}  // namespace korvald
")
target_include_directories(korvald_standard_chess PUBLIC ${CMAKE_BINARY_DIR}/generated)
