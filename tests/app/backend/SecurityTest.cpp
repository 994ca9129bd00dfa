#include "app/backend/Security.h"

#include <gtest/gtest.h>

#include <set>

namespace backend {
namespace {

TEST(ContentKey, OnlyRelativePathsOfTheSafeCharactersPass) {
  struct Case {
    std::string key;
    bool ok;
  };
  const Case cases[] = {
      {"icon.png", true},
      {"Promotion/icon_2-b.png", true},
      {"a/b/c.d.e", true},
      {"", false},
      {"/abs", false},
      {"..", false},
      {"a/../b", false},
      {"a/./b", false},
      {".hidden", false},
      {"a//b", false},
      {"a/", false},
      {"a\\b", false},
      {std::string("a\0b", 3), false},
      {"a b", false},
      {"a%2e", false},
      {"C:x", false},
      {"é", false},
      {std::string(256, 'a'), true},
      {std::string(257, 'a'), false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsSafeContentKey(c.key), c.ok) << c.key;
}

TEST(Utf8, CountsCodePointsAndRejectsMalformedText) {
  size_t n = 0;
  EXPECT_TRUE(Utf8CodePoints("abc", n));
  EXPECT_EQ(n, 3u);
  EXPECT_TRUE(Utf8CodePoints("日本語é😀", n));
  EXPECT_EQ(n, 5u);
  for (std::string bad : {"\xff", "\xc0\xaf", "\xe0\x80\xaf", "\xed\xa0\x80", "\xe6\x97", "\xf4\x90\x80\x80"})
    EXPECT_FALSE(Utf8CodePoints(bad, n)) << bad.size();
}

TEST(Tokens, AreLongRandomAndHashOneWay) {
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    std::string t = RandomHex(32);
    EXPECT_EQ(t.size(), 64u);
    EXPECT_TRUE(seen.insert(t).second);
  }
  EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(RateLimiterTest, RefillsAtTheConfiguredRate) {
  RateLimiter limiter(2, 1.0);
  auto t = RateLimiter::Clock::now();
  EXPECT_TRUE(limiter.Allow("a", t));
  EXPECT_TRUE(limiter.Allow("a", t));
  EXPECT_FALSE(limiter.Allow("a", t));
  EXPECT_TRUE(limiter.Allow("b", t));
  EXPECT_TRUE(limiter.Allow("a", t + std::chrono::milliseconds(1100)));
  EXPECT_FALSE(limiter.Allow("a", t + std::chrono::milliseconds(1100)));
  RateLimiter off(1, 0);
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(off.Allow("x", t));
}

}  // namespace
}  // namespace backend
