// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#pragma once
// The standard library that ships with the page's compiler reads no floating-point numbers with
// std::from_chars; the page's build adds that one overload for the files that read them (the
// key script's waits). Same contract as the standard one for the plain decimal forms those
// files accept: no leading blank or plus sign, the longest number that fits, the end of what
// was read.

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>

#if defined(__EMSCRIPTEN__) && defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000
namespace std {

inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
  std::size_t length = 0;
  while (first + length != last &&
         std::string_view("0123456789.eE+-").find(first[length]) != std::string_view::npos)
    ++length;
  if (length == 0 || *first == '+') return {first, errc::invalid_argument};
  const std::string number(first, length);
  char* end = nullptr;
  errno = 0;
  const double parsed = std::strtod(number.c_str(), &end);
  if (end == number.c_str()) return {first, errc::invalid_argument};
  const char* stop = first + (end - number.c_str());
  if (errno == ERANGE) return {stop, errc::result_out_of_range};
  value = parsed;
  return {stop, errc{}};
}

}  // namespace std
#endif
