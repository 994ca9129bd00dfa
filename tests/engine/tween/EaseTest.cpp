/*
 * Checks the easing functions one curve at a time, through EaseEvaluate for values and EaseName
 * with ParseEase for names. Two tests walk the whole enum by casting 0 to kEaseCount - 1, so a new
 * curve is covered as soon as the count includes it. The others compare picked curves with known
 * points and overshoot sizes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/tween/Ease.h"

namespace engine {
namespace {

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
  for (int i = 0; i < kEaseCount; ++i) {
    const Ease e = static_cast<Ease>(i);
    SCOPED_TRACE(EaseName(e));
    EXPECT_EQ(EaseEvaluate(e, 0.0f), 0.0f);
    EXPECT_EQ(EaseEvaluate(e, 1.0f), 1.0f);
    // Without clamping, 1.5 would give a quadratic or back curve a value far off its end.
    EXPECT_EQ(EaseEvaluate(e, -0.5f), 0.0f);  // clamped outside the unit range
    EXPECT_EQ(EaseEvaluate(e, 1.5f), 1.0f);
    // No curve jumps: neighbouring samples stay close (catches a wrong branch constant).
    float previous = 0.0f;
    // The samples lie 0.005 apart and the start value 0 is the curve at t = 0, so even a steep
    // elastic curve has room under the 0.2 limit, while a gap between two branches of a piecewise
    // curve does not.
    for (int k = 1; k <= 200; ++k) {
      float v = EaseEvaluate(e, k / 200.0f);
      EXPECT_TRUE(std::isfinite(v));
      EXPECT_LT(std::fabs(v - previous), 0.2f) << "at t=" << k / 200.0f;
      previous = v;
    }
  }
}

TEST(Ease, KnownValues) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  // The piecewise curves are sampled on the branch that matters: InOutQuad gives 2 * 0.25² = 0.125
  // in its first half and 1 - 2 * 0.25² = 0.875 in its second. InBack and OutBack mirror each
  // other, so -0.0876975 pairs with 1 + 0.0876975.
  const Case cases[] = {
      {Ease::Linear, 0.25f, 0.25f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.5f, 0.5f},
      {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InSine, 0.5f, 1.0f - std::sqrt(0.5f)},
      {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
      {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::InOutBack, 0.5f, 0.5f},
      {Ease::Unset, 0.5f, 0.75f},  // the default, OutQuad
  };
  for (const Case& c : cases)
    EXPECT_NEAR(EaseEvaluate(c.ease, c.t), c.expected, 1e-5f) << EaseName(c.ease) << " t=" << c.t;
}

TEST(Ease, BackAndElasticOvershoot) {
  // Returns the lowest and highest sample. Both start at 0, so lo is never above 0 and a curve
  // that does not dip gives exactly 0.
  auto extremes = [](Ease e) {
    float lo = 0.0f, hi = 0.0f;
    for (int k = 0; k <= 1000; ++k) {
      float v = EaseEvaluate(e, k / 1000.0f);
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
    return std::pair{lo, hi};
  };
  EXPECT_NEAR(extremes(Ease::OutBack).second, 1.1f, 0.01f);  // the customary 10% overshoot
  EXPECT_LT(extremes(Ease::InBack).first, -0.09f);
  EXPECT_GT(extremes(Ease::InOutBack).second, 1.05f);
  EXPECT_LT(extremes(Ease::InOutBack).first, -0.05f);
  EXPECT_GT(extremes(Ease::OutElastic).second, 1.1f);
  // Plain curves stay inside [0, 1].
  for (Ease e : {Ease::OutQuad, Ease::InOutCubic, Ease::OutSine, Ease::OutBounce}) {
    auto [lo, hi] = extremes(e);
    EXPECT_GE(lo, 0.0f) << EaseName(e);
    EXPECT_LE(hi, 1.0f + 1e-6f) << EaseName(e);
  }
}

TEST(Ease, NamesRoundTripAndUnknownNamesAreRejected) {
  for (int i = 0; i < kEaseCount; ++i) {
    const Ease e = static_cast<Ease>(i);
    // Must be an ASSERT: the next line dereferences the optional, which is undefined when it is
    // empty.
    ASSERT_TRUE(ParseEase(EaseName(e)).has_value()) << EaseName(e);
    EXPECT_EQ(*ParseEase(EaseName(e)), e);
  }
  EXPECT_EQ(ParseEase("OutBack"), Ease::OutBack);
  EXPECT_EQ(static_cast<int>(Ease::OutBack), 27);  // numbers stored in content must not drift
  // Parsing is case-sensitive.
  EXPECT_FALSE(ParseEase("outback").has_value());
  EXPECT_FALSE(ParseEase("").has_value());
}

}  // namespace
}  // namespace engine
