/*
 * Tests the TweenAnimation component as content uses it: built from JSON fields, played,
 * controlled, written back and rejected when the fields are wrong. Make wraps the fields in a
 * one-object template and instantiates it, so parsing, validation and auto-play run as they would
 * for a real object. Step then advances frames of 1/60 s, and the tests read the transform or the
 * fader. A rejected field shows up as a null object plus a logged error.
 */
#include <gtest/gtest.h>

#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/TweenManager.h"
#include "tests/support/EngineFixture.h"

namespace engine {
namespace {

// Gives the Fade animation something to drive. It has to be a registered Component as well as an
// IFadeTarget, since the template names it by type and the animation finds it on its own object.
class DataFader : public Component, public IFadeTarget {
 public:
  float GetAlpha() const override { return alpha; }
  void SetAlpha(float a) override { alpha = a; }
  float alpha = 1.0f;
};

class TweenAnimationTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterTweenComponents();
    RegisterTweenComponents();  // idempotent
    // SetUp runs before each test, so the Has check keeps a later test from registering the same
    // name again.
    auto& registry = ComponentRegistry::Instance();
    if (!registry.Has("TestDataFader")) registry.Register<DataFader>("TestDataFader");
  }
  /// An object carrying one TweenAnimation with these fields (plus any extra components first).
  GameObject* Make(Json fields, Json extra = Json::array()) {
    // The type is filled in here, so a test lists only the fields it cares about. Both arguments
    // are taken by value, which leaves the caller's case tables unchanged.
    fields["type"] = "TweenAnimation";
    extra.push_back(fields);
    tmpl.root = Json{{"name", "Animated"}, {"components", extra}};
    return Instantiate(tmpl);
  }
  Template tmpl;
};

TEST_F(TweenAnimationTest, AutoPlayRunsTheAuthoredTween) {
  // Linear from scale 1 to 2 over 30 frames, so 15 frames give 1.5. The single number 2 stands for
  // all three axes.
  GameObject* go = Make({{"animationType", "Scale"}, {"endValue", 2}, {"duration", 0.5}, {"ease", "Linear"}});
  ASSERT_NE(go, nullptr);
  auto* anim = go->GetComponent<TweenAnimation>();
  int completed = 0;
  // Set on the component rather than on the tween, which is why it still fires for the new tween
  // that DORestart makes below.
  anim->onComplete = [&] { ++completed; };
  Step(15);
  EXPECT_NEAR(go->transform()->localScale().x, 1.5f, 1e-4f);
  Step(15);
  EXPECT_EQ(go->transform()->localScale(), Vector3(2));
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(anim->tween().IsActive());  // auto-killed

  // Restarting a dead animation makes it anew from the object's state now.
  go->transform()->SetLocalScale(Vector3(1));
  // The scale was put back to 1 first; otherwise the new tween would run from 2 to 2 and show
  // nothing.
  anim->DORestart();
  Step(30);
  EXPECT_EQ(go->transform()->localScale(), Vector3(2));
  EXPECT_EQ(completed, 2);
}

TEST_F(TweenAnimationTest, PausedAnimationWaitsForPlayAndRestartsFromItsStart) {
  GameObject* go = Make({{"animationType", "LocalMove"},
                         {"endValue", {0, 3, 0}},
                         {"duration", 0.5},
                         {"ease", 1},  // Linear by number
                         {"autoPlay", false},
                         {"autoKill", false}});
  ASSERT_NE(go, nullptr);
  auto* anim = go->GetComponent<TweenAnimation>();
  // As long as the animation itself lasts, so a wrongly started one would already have reached y =
  // 3.
  Step(30);
  EXPECT_EQ(go->transform()->localPosition(), Vector3(0));
  anim->DOPlay();
  Step(15);
  EXPECT_NEAR(go->transform()->localPosition().y, 1.5f, 1e-4f);
  anim->DOPause();
  Step(15);
  EXPECT_NEAR(go->transform()->localPosition().y, 1.5f, 1e-4f);
  anim->DOPlay();
  Step(15);
  EXPECT_EQ(go->transform()->localPosition().y, 3.0f);
  // With autoKill off the finished tween still exists, so the restart rewinds it to its recorded
  // start at once, before any frame. A tween made anew would start from the current y of 3
  // instead.
  anim->DORestart();
  EXPECT_EQ(go->transform()->localPosition().y, 0.0f);
  Step(30);
  EXPECT_EQ(go->transform()->localPosition().y, 3.0f);
  anim->DOKill();
  EXPECT_FALSE(anim->tween().IsActive());
}

TEST_F(TweenAnimationTest, LoopsFadeAndDurationFromData) {
  GameObject* go = Make({{"animationType", "Fade"},
                         {"endValue", 0},
                         {"duration", 0.25},
                         {"delay", 0.5},
                         {"ease", "Linear"},
                         {"loops", 2},
                         {"loopType", "Yoyo"}},
                        Json::array({Json{{"type", "TestDataFader"}}}));
  ASSERT_NE(go, nullptr);
  auto* anim = go->GetComponent<TweenAnimation>();
  auto* fader = go->GetComponent<DataFader>();
  // The delay counts once and the loops each time: 0.5 + 2 * 0.25 = 1.
  EXPECT_FLOAT_EQ(anim->TotalDuration(), 1.0f);
  Step(45);  // delay, then the first loop
  EXPECT_NEAR(fader->alpha, 0.0f, 1e-4f);
  Step(15);  // yoyo back
  EXPECT_EQ(fader->alpha, 1.0f);
}

TEST_F(TweenAnimationTest, WritesNamesBackAndDiesWithItsObject) {
  // Ease and loop type go in as numbers and are expected back as names.
  GameObject* go = Make({{"animationType", "Rotate"}, {"endValue", {0, 90, 0}}, {"ease", 27}, {"loopType", 1}});
  ASSERT_NE(go, nullptr);
  Json written = SerializeTree(go);
  // Index 0 holds because Make was given no extra components, which would come first.
  const Json& fields = written["components"][0];
  EXPECT_EQ(fields["animationType"], "Rotate");
  EXPECT_EQ(fields["ease"], "OutBack");
  EXPECT_EQ(fields["loopType"], "Yoyo");
  Step(5);
  Component::DestroyImmediate(go);
  Step(5);
  EXPECT_EQ(TweenManager::Get().ActiveCount(), 0);
}

TEST_F(TweenAnimationTest, BadFieldsAreReportedByName) {
  struct Case {
    Json fields;
    const char* mentions;
  };
  // Each case has one wrong field and the part of the message that must point at it; the leading
  // dot is the end of the path to that field.
  const Case cases[] = {
      {{{"ease", "Bouncy"}}, "unknown ease \"Bouncy\""},
      {{{"ease", 99}}, ".ease: expected an ease number"},
      {{{"animationType", "Spin"}}, ".animationType: expected one of Scale, Move"},
      {{{"loopType", 7}}, ".loopType: expected one of Restart"},
      {{{"endValue", "big"}}, ".endValue: expected [x, y, z]"},
      {{{"duration", -1}}, "duration and delay must be 0 or more"},
      {{{"speed", 3}}, ".speed: unknown field"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields.dump());
    // Clears the last case's errors, so that an old message cannot satisfy this one.
    Log::Clear();
    EXPECT_EQ(Make(c.fields), nullptr);
    EXPECT_TRUE(Log::Contains(c.mentions, LogLevel::Error)) << (Log::Errors().empty() ? "" : Log::Errors().back());
  }
  // Fade without anything to fade is a runtime error naming the object, not a crash.
  Log::Clear();
  // The fields are valid here, so the object is created; the error is logged during instantiation,
  // before any frame is stepped.
  EXPECT_NE(Make({{"animationType", "Fade"}, {"endValue", 0}}), nullptr);
  EXPECT_TRUE(Log::Contains("Fade needs a component with an alpha", LogLevel::Error));
}

}  // namespace
}  // namespace engine
