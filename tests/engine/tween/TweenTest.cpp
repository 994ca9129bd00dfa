/*
 * Pins down tween behaviour frame by frame: timing, loops, handle control, targets, value types
 * and sequences. A test makes tweens through the DO shortcuts, Tween::To or Tween::Sequence,
 * advances frames of 1/60 s with Step, then checks the driven values and the callback counts.
 * Durations therefore convert straight into frames, 0.5 s being 30. Values part-way are mostly
 * compared with a tolerance, while end values are often compared exactly, because a tween has to
 * land on its end. Callbacks and setters capture locals by reference, so a live tween must not be
 * stepped once those locals are gone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "tests/support/EngineFixture.h"

namespace engine {
namespace {

// Slack for values read part-way, where summed frame times carry rounding error. Long runs and
// large values use a wider bound of their own.
constexpr float kTol = 1e-4f;

class TweenTest : public testing_support::EngineTest {
 protected:
  // Returns the transform, which the move, scale and rotate shortcuts take; tests reach the object
  // through gameObject().
  Transform* MakeObject(const char* name = "Thing") { return GameObject::Create(name)->transform(); }
  TweenManager& manager() { return TweenManager::Get(); }
};

// A value driven through getter/setter, for timing tests that need no transform.
struct Box {
  float value = 0.0f;
  // Both lambdas hold this, so the Box has to stay in place while its tween lives. The start comes
  // from the getter, so a second call carries on from the current value instead of from 0.
  TweenHandle Linear(float end, float duration) {
    return Tween::To([this] { return value; }, [this](float v) { value = v; }, end, duration).SetEase(Ease::Linear);
  }
};

// ---- timing ---------------------------------------------------------------------------------

TEST_F(TweenTest, MoveReachesItsEndOnTheRightFrameAndCompletesOnce) {
  Transform* t = MakeObject();
  int completed = 0, updates = 0;
  TweenHandle h =
      DOMove(t, {6, 0, 0}, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++completed; }).OnUpdate([&] { ++updates; });
  EXPECT_TRUE(h.IsPlaying());
  // 6 units over 30 frames is 0.2 a frame, so 15 frames give 3.
  Step(15);
  EXPECT_NEAR(t->position().x, 3.0f, kTol);
  // Frame 29 must not complete the tween and frame 30 must, which catches rounding that ends it a
  // frame early or late.
  Step(14);
  EXPECT_EQ(completed, 0);
  EXPECT_TRUE(h.IsActive());
  Step(1);  // 30 frames of 1/60 s
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(updates, 30);
  EXPECT_EQ(t->position(), Vector3(6, 0, 0));  // lands exactly
  EXPECT_FALSE(h.IsActive());                  // auto-killed
  Step(10);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(manager().ActiveCount(), 0);
}

TEST_F(TweenTest, ClockFollowsTimeScaleUnlessUnscaled) {
  struct Case {
    float timeScale;
    bool unscaled;
    int framesToComplete;  ///< -1: never within the run
  };
  // Frames needed are 0.5 s * 60 / timeScale: 15 at double speed, 60 at half speed. An unscaled
  // tween ignores the scale and needs 30 even when scaled time stands still.
  const Case cases[] = {{1.0f, false, 30}, {2.0f, false, 15}, {0.5f, false, 60}, {0.0f, false, -1}, {0.0f, true, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "timeScale " << c.timeScale << " unscaled " << c.unscaled);
    Time::SetTimeScale(c.timeScale);
    Box box;
    int completedAt = -1;
    box.Linear(1.0f, 0.5f).SetUpdate(c.unscaled).OnComplete([&] {
      completedAt = static_cast<int>(Time::frameCount());
    });
    // Read before stepping, so the difference is the number of the frame in which the callback
    // ran, counted from 1.
    const int64_t begin = Time::frameCount();
    // Longer than the slowest case that finishes, which takes 60 frames.
    Step(90);
    if (c.framesToComplete < 0) {
      EXPECT_EQ(completedAt, -1);
      EXPECT_EQ(box.value, 0.0f);  // nothing moves while scaled time stands still
    } else {
      EXPECT_EQ(completedAt - begin, c.framesToComplete);
      EXPECT_EQ(box.value, 1.0f);
    }
    // With a time scale of 0 the tween is still alive here and points at box and completedAt,
    // which go out of scope with this pass of the loop.
    Tween::KillAll();
  }
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsReadWhenItStarts) {
  Transform* t = MakeObject();
  int started = 0, completed = 0;
  TweenHandle h =
      DOLocalMoveY(t, 10.0f, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] { ++started; }).OnComplete([&] {
        ++completed;
      });
  // A third of the 30-frame delay; the 20 frames after the move use up the rest.
  Step(10);
  t->SetLocalPosition({1, 2, 3});  // moved while waiting: the tween starts from here
  Step(20);
  EXPECT_EQ(started, 1);
  EXPECT_NEAR(t->localPosition().y, 2.0f, kTol);
  // Elapsed leaves the delay out, so it reads 0 at the moment the tween starts.
  EXPECT_NEAR(h.Elapsed(), 0.0f, kTol);
  // Halfway from 2 to 10 is 6. Had the start been read when the tween was made, it would be
  // halfway from 0, which is 5.
  Step(15);
  EXPECT_NEAR(t->localPosition().y, 6.0f, kTol);
  EXPECT_EQ(t->localPosition().x, 1.0f);  // single-axis tweens leave the other axes alone
  EXPECT_EQ(t->localPosition().z, 3.0f);
  Step(15);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(t->localPosition().y, 10.0f);
}

// ---- loops ----------------------------------------------------------------------------------

TEST_F(TweenTest, LoopTypesReachTheirValues) {
  struct Case {
    const char* name;
    int loops;
    LoopType type;
    float atMidSecondLoop;  ///< value 0.25 s into the second loop
    float final;
  };
  // Incremental starts each loop where the last one ended, so it passes 1.5 and ends at 3. Yoyo
  // ends at its start after an even number of loops and at its end after an odd one. A loop count
  // of 0 plays once, so that case already rests at 1 at the first check.
  const Case cases[] = {
      {"restart x2", 2, LoopType::Restart, 0.5f, 1.0f},
      {"yoyo x2", 2, LoopType::Yoyo, 0.5f, 0.0f},
      {"yoyo x3", 3, LoopType::Yoyo, 0.5f, 1.0f},
      {"incremental x3", 3, LoopType::Incremental, 1.5f, 3.0f},
      {"restart x0 is once", 0, LoopType::Restart, 1.0f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Box box;
    int steps = 0, completed = 0;
    TweenHandle h = box.Linear(1.0f, 0.5f).SetLoops(c.loops, c.type).OnStepComplete([&] { ++steps; }).OnComplete([&] {
      ++completed;
    });
    // 0.75 s, which is one loop of 0.5 s and half of the next.
    Step(45);
    EXPECT_NEAR(box.value, c.atMidSecondLoop, kTol);
    // 1.75 s in total, past the longest case of three loops (1.5 s).
    Step(60);
    EXPECT_EQ(box.value, c.final);
    EXPECT_EQ(steps, std::max(1, c.loops));
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(h.IsActive());
  }
}

TEST_F(TweenTest, EndlessLoopsKeepGoing) {
  Box box;
  int steps = 0, completed = 0;
  TweenHandle h = box.Linear(1.0f, 0.5f).SetLoops(-1, LoopType::Yoyo).OnStepComplete([&] { ++steps; }).OnComplete([&] {
    ++completed;
  });
  // The duration covers all loops by default; passing false asks for a single one.
  EXPECT_EQ(h.Duration(), std::numeric_limits<float>::infinity());
  EXPECT_EQ(h.Duration(false), 0.5f);
  Step(600 + 15);  // 10.25 s: 20 loops done, the 21st (forwards) a half in
  EXPECT_TRUE(h.IsPlaying());
  EXPECT_EQ(steps, 20);
  EXPECT_EQ(h.CompletedLoops(), 20);
  // The wider tolerance allows for rounding summed over 615 frames.
  EXPECT_NEAR(box.value, 0.5f, 1e-3f);
  EXPECT_NEAR(h.Elapsed(false), 0.25f, 1e-3f);
  h.Complete();  // no end to jump to
  EXPECT_EQ(completed, 0);
  EXPECT_TRUE(h.IsPlaying());
}

// ---- control --------------------------------------------------------------------------------

TEST_F(TweenTest, KillWithAndWithoutCompleting) {
  for (bool complete : {false, true}) {
    SCOPED_TRACE(complete ? "Kill(true)" : "Kill()");
    Box box;
    int completed = 0, killed = 0;
    TweenHandle h = box.Linear(1.0f, 1.0f).OnComplete([&] { ++completed; }).OnKill([&] { ++killed; });
    Step(30);
    // Kill(true) jumps to the end value and fires OnComplete, while a plain Kill leaves the value
    // where it is. OnKill fires once either way.
    h.Kill(complete);
    EXPECT_EQ(box.value, complete ? 1.0f : 0.5f);
    EXPECT_EQ(completed, complete ? 1 : 0);
    EXPECT_EQ(killed, 1);
    EXPECT_FALSE(h.IsActive());
    h.Kill(true);  // a dead handle is harmless
    h.Restart();
    // Time enough for a whole run, had Restart brought the dead tween back.
    Step(60);
    EXPECT_EQ(box.value, complete ? 1.0f : 0.5f);
    EXPECT_EQ(killed, 1);
  }
}

TEST_F(TweenTest, PausePlayRestartCompleteAndGoto) {
  Box box;
  int completed = 0;
  TweenHandle h = box.Linear(1.0f, 1.0f).SetAutoKill(false).OnComplete([&] { ++completed; });
  Step(15);
  h.Pause();
  EXPECT_FALSE(h.IsPlaying());
  Step(30);
  EXPECT_NEAR(box.value, 0.25f, kTol);
  h.Play();
  // 15 frames before the pause and 45 after it make the full second; the 30 paused frames do not
  // count.
  Step(45);
  EXPECT_EQ(completed, 1);
  EXPECT_TRUE(h.IsActive());  // kept: no auto-kill
  EXPECT_TRUE(h.IsComplete());
  h.Play();  // a completed tween stays complete
  Step(5);
  EXPECT_EQ(box.value, 1.0f);

  h.Restart();
  EXPECT_EQ(box.value, 0.0f);  // back at the start at once
  EXPECT_TRUE(h.IsPlaying());
  Step(30);
  EXPECT_NEAR(box.value, 0.5f, kTol);
  h.Goto(0.75f);  // no callbacks, paused there
  EXPECT_NEAR(box.value, 0.75f, kTol);
  EXPECT_FALSE(h.IsPlaying());
  Step(10);
  EXPECT_NEAR(box.value, 0.75f, kTol);
  // Works on a tween that Goto has left paused. The count of 2 is the natural end plus this call,
  // so Goto itself added none.
  h.Complete();
  EXPECT_EQ(box.value, 1.0f);
  EXPECT_EQ(completed, 2);
  h.Kill();
  EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, CallbacksMayKillRestartOrMakeTweens) {
  Box a, b;
  int aCompleted = 0;
  // Declared ahead of its tween because the callback captures it by reference and uses it only
  // later, once it has been assigned.
  TweenHandle ha;
  // Completes on frames 15, 30 and 45. The third time it does not restart, so the tween rests at
  // 1.
  ha = a.Linear(1.0f, 0.25f).SetAutoKill(false).OnComplete([&] {
    if (++aCompleted < 3) ha.Restart();  // replays itself from its own callback
  });
  TweenHandle hb;
  b.Linear(1.0f, 0.25f).OnComplete([&] { hb = b.Linear(2.0f, 0.25f); });  // chains a new tween
  // The chained tween exists by now but has not advanced in the frame that made it, so b still
  // reads exactly 1. It then needs 15 frames of its own to reach 2.
  Step(15);
  EXPECT_EQ(b.value, 1.0f);
  EXPECT_TRUE(hb.IsActive());
  Step(15);
  EXPECT_NEAR(b.value, 2.0f, kTol);
  Step(30);
  EXPECT_EQ(aCompleted, 3);
  EXPECT_EQ(a.value, 1.0f);

  // A throwing callback is logged; the others keep running.
  Box c;
  c.Linear(1.0f, 0.1f).OnComplete([] { throw std::runtime_error("boom"); });
  Box d;
  int dCompleted = 0;
  // Due on the same frame as the throwing one, so the exception must not cut short the rest of
  // that frame's tweens.
  d.Linear(1.0f, 0.1f).OnComplete([&] { ++dCompleted; });
  Step(10);
  EXPECT_EQ(dCompleted, 1);
  EXPECT_TRUE(Log::Contains("boom", LogLevel::Error));
}

TEST_F(TweenTest, StaleHandleNeverReachesATweenInAReusedSlot) {
  Box box;
  TweenHandle old = box.Linear(1.0f, 0.1f);
  Step(10);  // completed and released
  ASSERT_FALSE(old.IsActive());
  Box other;
  // Made right after the first tween was released, so it can take over the freed slot. A handle
  // that knew only its slot would let old.Kill() end this tween.
  TweenHandle fresh = other.Linear(1.0f, 1.0f);
  old.Kill();
  old.Pause();
  EXPECT_TRUE(fresh.IsPlaying());
  EXPECT_FALSE(old == fresh);
  EXPECT_FALSE(TweenHandle().IsActive());
}

// ---- targets --------------------------------------------------------------------------------

TEST_F(TweenTest, DestroyedTargetEndsItsTweensSilently) {
  Transform* t = MakeObject();
  // One counter for all three callbacks: after the object is gone, even OnKill must stay quiet.
  int calls = 0;
  TweenHandle move =
      DOMove(t, {1, 1, 1}, 1.0f).OnUpdate([&] { ++calls; }).OnComplete([&] { ++calls; }).OnKill([&] { ++calls; });
  // A custom tween tied to the object: its setter would write into what the object owned.
  GameObject* go = t->gameObject();
  int setterCalls = 0;
  // The manager cannot tell what the lambdas touch; SetTarget is what ties this tween to the
  // object's life.
  TweenHandle custom = Tween::To([] { return 0.0f; }, [&](float) { ++setterCalls; }, 1.0f, 1.0f).SetTarget(go);
  Step(10);
  const int callsBefore = calls, settersBefore = setterCalls;
  // Destruction is deferred, so both tweens get one more update in the coming frame, hence the + 1
  // below.
  Component::Destroy(go);
  Step(1);  // destroyed at the end of this frame, after tweens ran
  const int callsAtDestroy = calls, settersAtDestroy = setterCalls;
  EXPECT_EQ(callsAtDestroy, callsBefore + 1);
  EXPECT_EQ(settersAtDestroy, settersBefore + 1);
  // Twice the tweens' duration, so any survivor would have updated and completed by now.
  Step(120);
  EXPECT_EQ(calls, callsAtDestroy);
  EXPECT_EQ(setterCalls, settersAtDestroy);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(custom.IsActive());
  move.Kill(true);  // harmless
  EXPECT_EQ(manager().ActiveCount(), 0);
}

TEST_F(TweenTest, KillAllMatchesTheTargetAndTheComponentsOfAnObject) {
  Transform* a = MakeObject("A");
  Transform* b = MakeObject("B");
  TweenHandle aMove = DOMove(a, {1, 0, 0}, 1.0f);
  TweenHandle aScale = DOScale(a, 2.0f, 1.0f);
  TweenHandle bMove = DOMove(b, {1, 0, 0}, 1.0f);
  EXPECT_TRUE(Tween::IsTweening(a));
  // A GameObject also matches tweens whose target is one of its components, here its transform.
  EXPECT_TRUE(Tween::IsTweening(a->gameObject()));
  // Returns how many tweens matched: the move and the scale of A, not the move of B.
  EXPECT_EQ(Tween::PauseAll(a->gameObject()), 2);
  EXPECT_FALSE(aMove.IsPlaying());
  EXPECT_EQ(Tween::PlayAll(a), 2);
  EXPECT_TRUE(aMove.IsPlaying());
  // Passing true completes the tweens first, so A is at its end values although no frame was
  // stepped.
  EXPECT_EQ(Tween::KillAll(a->gameObject(), true), 2);
  EXPECT_EQ(a->position(), Vector3(1, 0, 0));
  EXPECT_EQ(a->localScale(), Vector3(2, 2, 2));
  EXPECT_FALSE(aScale.IsActive());
  EXPECT_TRUE(bMove.IsActive());
  EXPECT_FALSE(Tween::IsTweening(a));
  EXPECT_EQ(DOKill(b), 1);
  // A null target matches nothing, unlike KillAll() without arguments, which ends every tween.
  EXPECT_EQ(Tween::KillAll(nullptr), 0);
}

TEST_F(TweenTest, NullTransformIsLoudAndHarmless) {
  // The shortcut gives back a dead handle, and the chained setters have to accept it, so callers
  // need no null check in mid-chain.
  TweenHandle h = DOScale(nullptr, 2.0f, 1.0f).SetEase(Ease::OutBack).OnComplete([] {});
  EXPECT_FALSE(h.IsActive());
  EXPECT_TRUE(Log::Contains("DOScale: the transform is null", LogLevel::Error));
  Step(5);
}

// ---- values ---------------------------------------------------------------------------------

TEST_F(TweenTest, TransformShortcutsWriteTheirProperty) {
  Transform* parent = MakeObject("Parent");
  parent->SetPosition({10, 0, 0});
  Transform* t = MakeObject("Child");
  t->SetParent(parent, false);
  DOMove(t, {20, 4, 0}, 0.5f).SetEase(Ease::Linear);  // world space
  DOScaleX(t, 3.0f, 0.5f).SetEase(Ease::Linear);
  Step(30);
  EXPECT_NEAR(t->position().x, 20.0f, kTol);
  // The parent stands at x = 10, so world 20 is local 10. A tween that wrote local space would
  // have put the child at world 30.
  EXPECT_NEAR(t->localPosition().x, 10.0f, kTol);
  EXPECT_EQ(t->localScale(), Vector3(3, 1, 1));

  // Local (10, 4, 0) plus the offset (1, 2, 3) gives (11, 6, 3).
  DOLocalMove(t, {1, 2, 3}, 0.5f).SetRelative();  // offset from where it is
  Step(30);
  EXPECT_NEAR(glm::length(t->localPosition() - Vector3(11, 6, 3)), 0.0f, kTol);
}

TEST_F(TweenTest, FromPlaysTowardsTheCurrentValue) {
  Transform* t = MakeObject();
  t->SetLocalScale(Vector3(2));
  // From swaps the roles: 0 becomes the start and the current scale 2 the end, so halfway reads 1.
  DOScale(t, 0.0f, 0.5f).SetEase(Ease::Linear).From();
  EXPECT_EQ(t->localScale(), Vector3(0));  // jumps to the "from" value at once
  Step(15);
  EXPECT_NEAR(t->localScale().x, 1.0f, kTol);
  Step(15);
  EXPECT_EQ(t->localScale(), Vector3(2));
}

TEST_F(TweenTest, RotationsTakeTheShortWayOrSpinAsAsked) {
  Transform* fast = MakeObject("Fast");
  Transform* spin = MakeObject("Spin");
  DORotate(fast, {0, 90, 0}, 1.0f).SetEase(Ease::Linear);
  // FastBeyond360 keeps the full 720 degrees. Taken the short way, 720 is the same rotation as 0
  // and nothing would turn.
  DOLocalRotate(spin, {0, 720, 0}, 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
  Step(15);
  EXPECT_NEAR(Quat::Angle(fast->rotation(), Quat::Euler(0, 22.5f, 0)), 0.0f, 0.05f);
  EXPECT_NEAR(Quat::Angle(spin->localRotation(), Quat::Euler(0, 180, 0)), 0.0f, 0.05f);  // a quarter of two turns
  Step(15);
  // Half of two turns is 360 degrees, which is back at identity.
  EXPECT_NEAR(Quat::Angle(spin->localRotation(), Quat::identity), 0.0f, 0.05f);
  Step(30);
  EXPECT_NEAR(Quat::Angle(fast->rotation(), Quat::Euler(0, 90, 0)), 0.0f, 0.05f);
  EXPECT_NEAR(Quat::Angle(spin->localRotation(), Quat::identity), 0.0f, 0.05f);

  // Overshooting eases overshoot the rotation too.
  Transform* back = MakeObject("Back");
  DOLocalRotateQuaternion(back, Quat::Euler(0, 90, 0), 1.0f).SetEase(Ease::OutBack);
  // OutBack is at about 1.08 here, so the angle is near 97 degrees; a rotation clamped to its
  // target would stop at 90.
  Step(42);  // ~0.7 s, near the overshoot peak
  EXPECT_GT(back->localEulerAngles().y, 95.0f);
}

TEST_F(TweenTest, GenericToDrivesEveryValueType) {
  Vector2 v2{0, 0};
  Vector3 v3{0, 0, 0};
  Color color = Color::Clear();
  Quaternion q = Quat::identity;
  float counted = -1.0f;
  // The type of the end value has to match what the getter returns and the setter takes. The
  // quaternion is checked by angle, since blending it component by component would not be a plain
  // rotation.
  Tween::To([&] { return v2; }, [&](Vector2 v) { v2 = v; }, Vector2(2, 4), 0.5f).SetEase(Ease::Linear);
  Tween::To([&] { return v3; }, [&](Vector3 v) { v3 = v; }, Vector3(1, 2, 3), 0.5f).SetEase(Ease::Linear);
  Tween::To([&] { return color; }, [&](Color c) { color = c; }, Color::White(), 0.5f).SetEase(Ease::Linear);
  Tween::To([&] { return q; }, [&](Quaternion r) { q = r; }, Quat::Euler(0, 0, 90), 0.5f).SetEase(Ease::Linear);
  // Value takes its start as an argument instead of through a getter, so the -1 in counted plays
  // no part.
  Tween::Value(100.0f, 200.0f, 0.5f, [&](float v) { counted = v; }).SetEase(Ease::Linear);
  Step(15);
  EXPECT_NEAR(v2.y, 2.0f, kTol);
  EXPECT_NEAR(v3.z, 1.5f, kTol);
  EXPECT_NEAR(color.a, 0.5f, kTol);
  EXPECT_NEAR(Quat::Angle(q, Quat::Euler(0, 0, 45)), 0.0f, 0.05f);
  // Floats near 150 are coarser than those near 1, hence the wider bound.
  EXPECT_NEAR(counted, 150.0f, 1e-3f);
  Step(15);
  EXPECT_EQ(v2, Vector2(2, 4));
  EXPECT_EQ(color, Color::White());
  EXPECT_EQ(counted, 200.0f);
}

// An opacity the way UI components will expose theirs.
class Fader : public Component, public IFadeTarget {
 public:
  float GetAlpha() const override { return alpha; }
  void SetAlpha(float a) override { alpha = a; }
  float alpha = 1.0f;
};

TEST_F(TweenTest, FadeDrivesAnyAlphaAndDiesWithItsObject) {
  GameObject* go = GameObject::Create("Panel");
  Fader* fader = go->AddComponent<Fader>();
  int completed = 0;
  DOFade(fader, 0.0f, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
  Step(15);
  EXPECT_NEAR(fader->alpha, 0.5f, kTol);
  // Destroys at once, halfway through the fade. The 30 frames after it outlast the remaining 15,
  // so a surviving tween would have completed and written to a dead component.
  Component::DestroyImmediate(go);
  Step(30);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(manager().ActiveCount(), 0);
}

// ---- sequences ------------------------------------------------------------------------------

TEST_F(TweenTest, PulseSequenceChainsScalesFromWhereTheLastEnded) {
  Transform* t = MakeObject("Button");
  int completed = 0;
  Sequence pulse = Tween::Sequence();
  // Each member reads its start when its turn comes. Read when it was made, the second would run
  // from 1 to 1 and never show 1.025 halfway.
  pulse.Append(DOScale(t, 1.05f, 0.1f).SetEase(Ease::Linear))
      .Append(DOScale(t, 1.0f, 0.1f).SetEase(Ease::Linear))
      .Append(DOScale(t, 1.05f, 0.1f).SetEase(Ease::Linear))
      .Append(DOScale(t, 1.0f, 0.1f).SetEase(Ease::Linear))
      .OnComplete([&] { ++completed; });
  EXPECT_NEAR(pulse.Duration(), 0.4f, 1e-6f);
  const float expected[] = {1.05f, 1.0f, 1.05f, 1.0f};
  for (int i = 0; i < 4; ++i) {
    // Each scale lasts 6 frames, so 3 frames reach the middle, which is 1.025 both growing and
    // shrinking.
    Step(3);
    EXPECT_NEAR(t->localScale().x, 1.025f, 1e-3f) << "halfway through step " << i;
    Step(3);
    EXPECT_NEAR(t->localScale().x, expected[i], 1e-3f) << "end of step " << i;
  }
  EXPECT_EQ(completed, 1);  // on the 24th frame exactly
  EXPECT_FALSE(pulse.IsActive());
  EXPECT_EQ(manager().ActiveCount(), 0);
}

TEST_F(TweenTest, SequenceJoinIntervalCallbacksAndLoops) {
  Transform* a = MakeObject("A");
  Transform* b = MakeObject("B");
  std::vector<int64_t> calledAt;
  int completed = 0;
  Sequence seq = Tween::Sequence();
  // Join runs alongside the last appended tween and adds no length when it is shorter, so one loop
  // is 0.5 + 0.25 = 0.75 s. The callback takes no time and sits at the very end.
  seq.Append(DOLocalMoveX(a, 1.0f, 0.5f).SetEase(Ease::Linear))
      .Join(DOLocalMoveX(b, 2.0f, 0.25f).SetEase(Ease::Linear))
      .AppendInterval(0.25f)
      .AppendCallback([&] { calledAt.push_back(Time::frameCount()); })
      .SetLoops(2, LoopType::Restart)
      .OnComplete([&] { ++completed; });
  const int64_t begin = Time::frameCount();
  EXPECT_NEAR(seq.Duration(false), 0.75f, 1e-6f);
  // 0.25 s: half of A's move and all of B's.
  Step(15);
  EXPECT_NEAR(a->localPosition().x, 0.5f, kTol);
  EXPECT_EQ(b->localPosition().x, 2.0f);  // joined: ran alongside, and done
  Step(30);                               // 0.75 s: end of the first loop
  ASSERT_EQ(calledAt.size(), 1u);
  EXPECT_EQ(calledAt[0] - begin, 45);
  Step(15);                                        // into the second loop: the members were rewound
  EXPECT_NEAR(a->localPosition().x, 0.5f, 1e-3f);  // would still read 1 without the rewind
  // Completes 90 frames, the 1.5 s of both loops, and brings the second callback.
  Step(30);
  EXPECT_EQ(calledAt.size(), 2u);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(a->localPosition().x, 1.0f);
}

TEST_F(TweenTest, YoyoSequencePlaysBackAndMembersCannotBeControlledAlone) {
  Transform* t = MakeObject();
  TweenHandle member = DOLocalMoveX(t, 1.0f, 0.5f).SetEase(Ease::Linear);
  int callbacks = 0;
  Sequence seq = Tween::Sequence();
  // The callback sits at the middle of a 0.5 s loop, so it is passed at 0.25 s going forwards and
  // at 0.75 s coming back.
  seq.Append(member).InsertCallback(0.25f, [&] { ++callbacks; }).SetLoops(2, LoopType::Yoyo);
  member.Kill();  // refused: the sequence owns it
  EXPECT_TRUE(Log::Contains("belongs to a sequence", LogLevel::Error));
  // The member still reaches 1 after 30 frames, so the refused Kill changed nothing.
  Step(30);
  EXPECT_EQ(t->localPosition().x, 1.0f);
  Step(15);
  EXPECT_NEAR(t->localPosition().x, 0.5f, 1e-3f);
  Step(15);
  EXPECT_EQ(t->localPosition().x, 0.0f);
  EXPECT_EQ(callbacks, 2);  // passed once each way
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, SequenceSurvivesAMemberWhoseObjectDied) {
  Transform* gone = MakeObject("Gone");
  Transform* kept = MakeObject("Kept");
  int completed = 0;
  Sequence seq = Tween::Sequence();
  seq.Append(DOLocalMoveX(gone, 1.0f, 0.25f)).Append(DOLocalMoveX(kept, 1.0f, 0.25f)).OnComplete([&] { ++completed; });
  // A third of the way into the first member, which lasts 15 frames, so its tween is running when
  // the object dies.
  Step(5);
  Component::DestroyImmediate(gone->gameObject());
  // 35 frames in total, past the 30 the whole sequence lasts, so the second member has time to
  // finish even if the dead one's share is waited out.
  Step(30);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(kept->localPosition().x, 1.0f);
}

}  // namespace
}  // namespace engine
