#include <gtest/gtest.h>

#include "platform/headless.h"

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

}  // namespace
}  // namespace korvald
