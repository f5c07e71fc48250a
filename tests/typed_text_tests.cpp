// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "backends/sdl/typed_text.h"

namespace korvald {
namespace {

struct TextCase {
  const char* text;
  std::vector<int> codes;
};

// GoogleTest finds this by argument type, so it must stay in TextCase's namespace.
void PrintTo(const TextCase& c, std::ostream* out) { *out << testing::PrintToString(c.text); }

class TypedText : public testing::TestWithParam<TextCase> {};

TEST_P(TypedText, GivesOneCodePerCharacter) {
  std::vector<int> codes;
  for_each_typed_key(GetParam().text, [&](int code) { codes.push_back(code); });
  EXPECT_EQ(codes, GetParam().codes) << GetParam().text;
}

// The literal with the euro sign is split before `b`, as the hex escape would otherwise take that
// letter as another digit.
INSTANTIATE_TEST_SUITE_P(
    Texts, TypedText,
    testing::Values(TextCase{"e", {'e'}}, TextCase{"E", {'E'}}, TextCase{"+", {'+'}},
                    TextCase{" ", {' '}}, TextCase{"~", {'~'}},
                    TextCase{"e2e4", {'e', '2', 'e', '4'}},  // several keys in one event
                    TextCase{"\xC3\xA9", {0}},               // é: a character, not ours
                    TextCase{"a\xE2\x82\xAC"
                             "b",
                             {'a', 0, 'b'}},            // three-byte €
                    TextCase{"\xF0\x9F\x98\x80", {0}},  // four-byte emoji
                    TextCase{"\x7F\x01\t", {}},         // control bytes
                    TextCase{"\x80x", {'x'}},           // stray continuation byte
                    TextCase{"", {}}));

}  // namespace
}  // namespace korvald
