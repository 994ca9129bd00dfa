/*
 * Checks the random generator for exact output, range limits, even spread and separate named
 * streams. Fixed seeds make the statistical checks give the same result on each run. The stream
 * test builds an Engine first, because Random::Stream takes its seed from the engine's
 * configuration.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "engine/core/Engine.h"

namespace engine {
namespace {

TEST(Random, MatchesThePublishedSequence) {
  // The reference generator's own demo: seed 42 on stream 54. Any library, any platform.
  Random r(42, 54);
  const uint32_t expected[] = {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u, 0x83d2f293u, 0xbfa4784bu, 0xcbed606eu};
  // The values must match in order and bit for bit, so a change to seeding or to the output step
  // shows up at once.
  for (uint32_t e : expected) EXPECT_EQ(r.NextUInt(), e);
}

TEST(Random, MappingsStayInTheirRanges) {
  // Equal or reversed bounds return min. The last two cases span more than INT32_MAX values, so a
  // width computed in signed 32-bit arithmetic would overflow.
  struct Case {
    int32_t min, max;
  } cases[] = {{0, 0}, {5, 5}, {7, 3}, {-3, 3}, {0, 1}, {INT32_MIN, INT32_MAX}, {-1000000000, 2000000000}};
  Random r(7);
  for (const Case& c : cases)
    for (int i = 0; i < 2000; ++i) {
      const int32_t v = r.Between(c.min, c.max);
      if (c.max <= c.min) {
        ASSERT_EQ(v, c.min);
      } else {
        ASSERT_GE(v, c.min);
        ASSERT_LE(v, c.max);
      }
    }
  for (int i = 0; i < 10000; ++i) {
    const float v = r.Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LT(v, 1.0f);
    // The first bound can be returned and the second cannot, even when they are reversed: 4 is
    // possible, -2 is not.
    const float w = r.Range(4.0f, -2.0f);  // either order
    ASSERT_GT(w, -2.0f);
    ASSERT_LE(w, 4.0f);
  }
  EXPECT_EQ(r.Range(3.0f, 3.0f), 3.0f);
  EXPECT_EQ(r.Index(0), 0u);
  EXPECT_FALSE(r.Chance(0.0f));
  EXPECT_TRUE(r.Chance(1.0f));
}

TEST(Random, WholeNumbersAreEvenlySpread) {
  // A range that does not divide 2^32 is where a modulo mapping would lean.
  Random r(2024);
  std::array<int, 3> counts{};
  constexpr int kDraws = 30000;
  for (int i = 0; i < kDraws; ++i) ++counts[r.Index(3)];
  // 10000 expected, 500 either way; the dice below expect 5000 with the same margin.
  for (int c : counts) EXPECT_NEAR(c, kDraws / 3, kDraws / 60);
  std::array<int, 6> faces{};
  for (int i = 0; i < kDraws; ++i) ++faces[static_cast<size_t>(r.Between(1, 6) - 1)];
  for (int f : faces) EXPECT_NEAR(f, kDraws / 6, kDraws / 60);
}

TEST(Random, StreamsFollowTheEngineSeedAndKeepApart) {
  // Takes the generator by value. Braces evaluate left to right, so the three draws land in the
  // array in order.
  auto firstDraws = [](Random r) { return std::array<uint32_t, 3>{r.NextUInt(), r.NextUInt(), r.NextUInt()}; };
  EngineConfig config;
  config.randomSeed = 99;
  auto engine = std::make_unique<Engine>(config);
  const auto weapon = firstDraws(Random::Stream("Weapon", 1));
  EXPECT_EQ(firstDraws(Random::Stream("Weapon", 1)), weapon) << "same seed, same name: same draws";
  EXPECT_NE(firstDraws(Random::Stream("Weapon", 2)), weapon);
  EXPECT_NE(firstDraws(Random::Stream("Ragdoll", 1)), weapon);
  // Without this, the next assignment would build the second engine while the first is still
  // alive.
  engine.reset();
  config.randomSeed = 100;
  engine = std::make_unique<Engine>(config);
  EXPECT_NE(firstDraws(Random::Stream("Weapon", 1)), weapon) << "another seed, another run";
}

}  // namespace
}  // namespace engine
