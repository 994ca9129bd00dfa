/*
 * Runs coroutines on the frame loop and checks when they resume, in what order, and what stops
 * them. Routines are started on a plain MonoBehaviour made by Owner(), then the driver advances
 * time or Step advances single frames. The routines report through locals that they hold by
 * pointer or reference, so those locals have to outlive the frames in which a routine can still
 * resume. Stopping, destroying or deactivating the owner, and throwing, are each checked for their
 * effect on routines.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class Routines : public testing_support::EngineTest {
 protected:
  MonoBehaviour* Owner(const char* name = "Owner") { return GameObject::Create(name)->AddComponent<MonoBehaviour>(); }
};

// The arguments are copied into the coroutine's frame, but firedAt still points at the caller's
// variable.
Routine WaitThenMark(float seconds, double* firedAt) {
  co_await WaitForSeconds(seconds);
  *firedAt = Time::realtimeSinceStartup();
}

TEST_F(Routines, ScaledWaitsAtTimeScaleOneFifthAndZero) {
  // A 1 s wait ends after 1 s of real time at scale 1, 5 s at scale 0.2, never at scale 0.
  struct Case {
    float scale;
    double expectedRealSeconds;  // < 0: never
  };
  for (Case c : {Case{1.0f, 1.0}, Case{0.2f, 5.0}, Case{0.0f, -1.0}}) {
    SCOPED_TRACE(c.scale);
    Time::SetTimeScale(c.scale);
    // -1 marks "not fired". The start is taken after the scale is set and before the routine
    // begins, so the difference is the wait itself in real time.
    double firedAt = -1, startedAt = Time::realtimeSinceStartup();
    Owner()->StartCoroutine(WaitThenMark(1.0f, &firedAt));
    // Seven real seconds leave room for the longest wait that ends, 1 / 0.2 = 5 s.
    driver->RunFor(7.0f);
    if (c.expectedRealSeconds < 0) {
      EXPECT_EQ(firedAt, -1);
    } else {
      ASSERT_GE(firedAt, 0);
      // One and a half frames at 60 per second, 25 ms, since a wait can only end on a frame.
      EXPECT_NEAR(firedAt - startedAt, c.expectedRealSeconds, 1.5 / 60.0);
    }
  }
}

TEST_F(Routines, RealtimeWaitIgnoresTimeScale) {
  Time::SetTimeScale(0.0f);
  bool fired = false;
  auto* owner = Owner();
  owner->InvokeRealtime([&] { fired = true; }, 0.5f);
  // Time scale is zero, so only real time can bring the call; the checks at 0.45 s and 0.55 s
  // bracket the 0.5 s delay.
  driver->RunFor(0.45f);
  EXPECT_FALSE(fired);
  driver->RunFor(0.1f);
  EXPECT_TRUE(fired);
}

TEST_F(Routines, RunsAtOnceUpToFirstWaitAndResumesInOrder) {
  std::vector<std::string> steps;
  // A lambda coroutine reads its captures from the closure object, not from its own frame, so the
  // closure is kept in a named variable until the routine is done.
  auto body = [&]() -> Routine {
    steps.push_back("begin f" + std::to_string(Time::frameCount()));
    co_await NextFrame{};
    steps.push_back("next f" + std::to_string(Time::frameCount()));
    co_await EndOfFrame{};
    steps.push_back("end f" + std::to_string(Time::frameCount()));
    // Asked again on later frames: false in frames 3 and 4, true in frame 5.
    co_await WaitUntil([&] { return Time::frameCount() >= 5; });
    steps.push_back("until f" + std::to_string(Time::frameCount()));
  };
  Step();  // frame 1
  Owner()->StartCoroutine(body());
  EXPECT_EQ(steps, (std::vector<std::string>{"begin f1"}));
  Step(5);
  EXPECT_EQ(steps, (std::vector<std::string>{"begin f1", "next f2", "end f2", "until f5"}));
}

TEST_F(Routines, NestedRoutineRunsToItsEndFirst) {
  std::vector<int> order;
  auto inner = [&]() -> Routine {
    order.push_back(1);
    co_await WaitForSeconds(0.1f);
    order.push_back(2);
  };
  auto outer = [&]() -> Routine {
    order.push_back(0);
    // The outer routine stays suspended until the inner one has ended, including its 0.1 s wait,
    // so 3 can only follow 2.
    co_await inner();
    order.push_back(3);
  };
  Owner()->StartCoroutine(outer());
  driver->RunFor(0.5f);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(Routines, StoppedByHandleByDestructionAndByDeactivation) {
  int fired = 0;
  auto* a = Owner("A");
  auto* b = Owner("B");
  auto* c = Owner("C");
  // The three calls are identical and differ only in how they are stopped: by handle, by
  // destroying the object, by deactivating it.
  auto handle = a->Invoke([&] { ++fired; }, 0.5f);
  b->Invoke([&] { ++fired; }, 0.5f);
  c->Invoke([&] { ++fired; }, 0.5f);
  a->StopCoroutine(handle);
  Component::Destroy(b->gameObject());
  c->gameObject()->SetActive(false);
  driver->RunFor(1.0f);
  EXPECT_EQ(fired, 0);
  // The routines are gone from the scheduler, not merely held back.
  EXPECT_EQ(engine->routines().ActiveCount(), 0u);
  // Reactivation does not bring a stopped routine back.
  c->gameObject()->SetActive(true);
  driver->RunFor(1.0f);
  EXPECT_EQ(fired, 0);
  // Disabling only the component leaves its routines running.
  c->Invoke([&] { ++fired; }, 0.1f);
  c->SetEnabled(false);
  driver->RunFor(0.5f);
  EXPECT_EQ(fired, 1);
}

TEST_F(Routines, ExceptionEndsOnlyThatRoutineAndInactiveOwnerIsRefused) {
  auto* owner = Owner("Thrower");
  auto bad = []() -> Routine {
    // Waits first, so the exception comes out of a resume by the scheduler and not out of
    // StartCoroutine.
    co_await NextFrame{};
    throw std::runtime_error("routine failed");
  };
  int fired = 0;
  owner->StartCoroutine(bad());
  owner->Invoke([&] { ++fired; }, 0.1f);
  driver->RunFor(0.5f);
  EXPECT_EQ(fired, 1);
  EXPECT_TRUE(Log::Contains("routine failed", LogLevel::Error));
  EXPECT_TRUE(Log::Contains("Thrower", LogLevel::Error));

  owner->gameObject()->SetActive(false);
  // The refused call returns a handle that tests false and logs an error; nothing is queued.
  EXPECT_FALSE(owner->Invoke([&] { ++fired; }, 0.1f));
  EXPECT_TRUE(Log::Contains("inactive", LogLevel::Error));
}

TEST_F(Routines, StoppingItselfFromInsideIsSafe) {
  auto* owner = Owner();
  int after = 0;
  auto self = [&]() -> Routine {
    co_await NextFrame{};
    // The running body goes on to its next wait even though it has just stopped itself. It is
    // never resumed from there, so after stays 0.
    owner->StopAllCoroutines();
    co_await NextFrame{};
    ++after;
  };
  owner->StartCoroutine(self());
  Step(5);
  EXPECT_EQ(after, 0);
}

}  // namespace
