// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#include <gtest/gtest.h>

#include <string>

#include "backends/headless/headless.h"

namespace korvald {
namespace {

TEST(KeyScript, ParsesKeysEscapeAndWaits) {
  auto script = parse_key_script("a{wait 1.5}b{esc}{wait 2}");
  ASSERT_TRUE(script);
  ASSERT_EQ(script->keys.size(), 3u);
  EXPECT_EQ(script->keys[0].code, 'a');
  EXPECT_EQ(script->keys[1].code, 'b');
  EXPECT_EQ(script->keys[1].wait_us, 1'500'000);
  EXPECT_EQ(script->keys[2].code, ESCAPE_KEY);
  EXPECT_EQ(script->final_wait_us, 2'000'000);
}

TEST(KeyScript, RefusesMalformedScripts) {
  for (const char* text : {"{wait}", "{wait x}", "{wait -1}", "{foo}", "abc{esc"})
    EXPECT_FALSE(parse_key_script(text)) << text;
}

// A wait that is not a finite number, or waits that add up past the cap, would overflow the
// virtual clock.
TEST(KeyScript, RefusesWaitsThatAreNotFiniteOrTooLong) {
  std::string eleven_long_waits;
  for (int i = 0; i < 11; ++i) eleven_long_waits += "a{wait 1000000}";
  for (const std::string text : {"{wait nan}", "{wait nan}{wait nan}", "{wait -nan}", "{wait inf}",
                                 "{wait infinity}", "{wait 1e300}", eleven_long_waits.c_str()})
    EXPECT_FALSE(parse_key_script(text)) << text;
  EXPECT_TRUE(parse_key_script("{wait 1000000}a{wait 1e6}"));
}

// A person away from the keyboard is looked at less often once a minute has passed, so a long
// wait costs few polls; the key still comes exactly when it is due.
TEST(HeadlessKeyboard, ALongWaitTakesFewPollsAndEndsOnTime) {
  HeadlessPlatform platform({"", ""}, 1, *parse_key_script("{wait 1000000}a"));
  int key = NO_KEY;
  while (key == NO_KEY) key = platform.poll_key_waiting();
  EXPECT_EQ(key, 'a');
  EXPECT_LT(platform.poll_count(), 2'000'000);
  EXPECT_EQ(platform.time_of_day(), 1'000'000 % SECONDS_PER_DAY);
}

TEST(HeadlessKeyboard, PollsInsideWorkStepOneMillisecond) {
  HeadlessPlatform platform({"", ""}, 1, *parse_key_script("{wait 100}a"));
  for (int i = 0; i < 99'999; ++i) ASSERT_EQ(platform.poll_key(), NO_KEY);
  EXPECT_EQ(platform.poll_key(), 'a');
}

}  // namespace
}  // namespace korvald
