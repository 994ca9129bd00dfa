/*
 * Exercises the event bus that carries named events from whoever raises them to the listeners
 * registered under that name. The bus comes from a dispatcher that hands out one shared instance,
 * so listeners left by one test would reach the next; both fixtures clear it when a test ends. A
 * test registers member functions, lambdas or function pointers, raises the name and compares what
 * the listeners recorded. The first listener's argument types bind the name until its last
 * listener leaves, and a mismatch throws an EventException. An exception thrown by a listener is
 * logged instead.
 */
#include "game/core/EventManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/core/EventStringEnum.h"
#include "support/AllocationCounter.h"
#include "support/EngineFixture.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

/// A listener owner that is not an engine object.
struct Counter {
  // Entries are appended in call order with the argument in the text, so one comparison checks the
  // number of calls, their order and their values. OnFloat leaves its argument out.
  std::vector<std::string> calls;
  void OnNone() { calls.push_back("none"); }
  void OnInt(int v) { calls.push_back("int " + std::to_string(v)); }
  void OnText(const std::string& s) { calls.push_back("text " + s); }
  void OnFloat(float) { calls.push_back("float"); }
};

class EventManagerTest : public ::testing::Test {
 protected:
  // The log outlives a test just as the bus does. Old entries would spoil the tests that compare
  // the whole error list, and the echo is off because some tests provoke errors on purpose.
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Log::Clear();
    bus().Clear();
  }
  void TearDown() override {
    bus().Clear();
    engine::Log::SetEcho(true);
  }
  static EventManager& bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }

  // Turns the expected exception into its text, so a missing throw shows up as "<no error>" in the
  // comparison. Only EventException is caught; another type passes through and fails the test.
  template <class F>
  static std::string ErrorOf(F&& f) {
    try {
      f();
    } catch (const EventException& e) {
      return e.what();
    }
    return "<no error>";
  }
};

TEST_F(EventManagerTest, DispatcherHandsOutOneBus) {
  EXPECT_EQ(&EventDispatcher::GetInstance(), &EventDispatcher::GetInstance());
  EXPECT_EQ(&bus(), &EventDispatcher::GetInstance().GetEventManagerInstance());
}

TEST_F(EventManagerTest, RaisingWithoutListenersIsSilent) {
  Counter c;
  EXPECT_NO_THROW(bus().TriggerEvent("Never_Registered"));
  EXPECT_NO_THROW(bus().TriggerEvent("Never_Registered", 1, 2.0f));
  EXPECT_FALSE(bus().IsContainsEvent("Never_Registered"));

  // The entry is made by an int listener, yet the string raised below is no mismatch: with the
  // list empty there is no signature left to compare with.
  bus().AddEventListener("Emptied", &c, &Counter::OnInt);
  bus().RemoveEventListener("Emptied", &c, &Counter::OnInt);
  // An emptied entry stays, and raising it with any arguments does nothing.
  EXPECT_TRUE(bus().IsContainsEvent("Emptied"));
  EXPECT_NO_THROW(bus().TriggerEvent("Emptied", std::string("other type")));
  EXPECT_TRUE(c.calls.empty());
  EXPECT_TRUE(engine::Log::Errors().empty());
}

TEST_F(EventManagerTest, SameListenerTwiceIsCalledTwiceAndRemovedOneAtATime) {
  Counter c;
  bus().AddEventListener(EventStringEnum::OnMoneyNumChanged, &c, &Counter::OnInt);
  bus().AddEventListener(EventStringEnum::OnMoneyNumChanged, &c, &Counter::OnInt);
  bus().TriggerEvent(EventStringEnum::OnMoneyNumChanged, 5);
  EXPECT_THAT(c.calls, ElementsAre("int 5", "int 5"));

  c.calls.clear();
  // Both registrations match this owner and method, but one call takes out one of them, so the 6
  // arrives once.
  bus().RemoveEventListener(EventStringEnum::OnMoneyNumChanged, &c, &Counter::OnInt);
  bus().TriggerEvent(EventStringEnum::OnMoneyNumChanged, 6);
  EXPECT_THAT(c.calls, ElementsAre("int 6"));
}

TEST_F(EventManagerTest, RemovalMatchesOwnerAndMethod) {
  Counter a, b;
  bus().AddEventListener("E", &a, &Counter::OnNone);
  bus().AddEventListener("E", &b, &Counter::OnNone);
  // The method is the same for a and b, so only the owner can tell the two listeners apart.
  bus().RemoveEventListener("E", &b, &Counter::OnNone);
  bus().TriggerEvent("E");
  EXPECT_THAT(a.calls, ElementsAre("none"));
  EXPECT_TRUE(b.calls.empty());
}

TEST_F(EventManagerTest, RemovingWhatWasNeverAddedIsSilent) {
  Counter c;
  // An unknown name has no signature to check, and the attempt must not create an entry for it.
  EXPECT_NO_THROW(bus().RemoveEventListener("Unknown_Name", &c, &Counter::OnInt));
  EXPECT_FALSE(bus().IsContainsEvent("Unknown_Name"));
  bus().AddEventListener("E", &c, &Counter::OnNone);
  Counter other;
  // Here the name exists and the signature fits, but the owner does not; the listener of c has to
  // stay.
  EXPECT_NO_THROW(bus().RemoveEventListener("E", &other, &Counter::OnNone));
  bus().TriggerEvent("E");
  EXPECT_THAT(c.calls, ElementsAre("none"));
}

TEST_F(EventManagerTest, FirstListenerFixesTheSignature) {
  Counter c;
  bus().AddEventListener("On_Game_End", &c, &Counter::OnNone);
  EXPECT_EQ(ErrorOf([&] { bus().AddEventListener("On_Game_End", &c, &Counter::OnInt); }),
            "trying to add incorrect eventCode Is On_Game_End  need Listener eventCode Is Callback , given listener "
            "eventCode Is Callback<int>.");
  // Removal checks the signature before anything else counts: OnInt was never added here, yet this
  // throws, while removing an unknown listener of the right signature is silent.
  EXPECT_EQ(ErrorOf([&] { bus().RemoveEventListener("On_Game_End", &c, &Counter::OnInt); }),
            "trying to remove incorrect eventCode Is On_Game_End  need Listener eventCode Is Callback , given listener "
            "eventCode Is Callback<int>.");

  // Once every listener is gone, another signature may take the name.
  bus().RemoveEventListener("On_Game_End", &c, &Counter::OnNone);
  EXPECT_NO_THROW(bus().AddEventListener("On_Game_End", &c, &Counter::OnInt));
  bus().TriggerEvent("On_Game_End", 3);
  EXPECT_THAT(c.calls, ElementsAre("int 3"));
}

TEST_F(EventManagerTest, RaisingWithOtherArgumentsGivesTheMismatchText) {
  struct Case {
    std::function<void()> raise;
    std::string text;
  };
  const std::string head = "triggerEvnet E error : eventCode of parameters are not match.";
  // One row for each argument count from none to four, raised against a float listener. Texts are
  // compared whole, spacing and spelling included. The int 1 is a mismatch although C++ would
  // convert it to float, and the four-argument row expects the same text as the three-argument
  // one.
  std::vector<Case> cases = {
      {[] { bus().TriggerEvent("E"); }, head},
      {[] { bus().TriggerEvent("E", 1); }, head + " Needed type Callback<float>, given p1 type int."},
      {[] { bus().TriggerEvent("E", 1, true); },
       head + " Needed typeCallback<float>, given p1 p2 type [int], [typebool]."},
      {[] { bus().TriggerEvent("E", 1, true, "x"); },
       head + " Needed typeCallback<float>, given p1 p2 p3 type [int], [typebool],[4]."},
      {[] { bus().TriggerEvent("E", 1, true, "x", 2.0f); },
       head + " Needed typeCallback<float>, given p1 p2 p3 type [int], [typebool],[4]."},
  };
  Counter c;
  // Must be registered before the loop: without a listener the raises would be silent and give
  // "<no error>".
  bus().AddEventListener("E", &c, &Counter::OnFloat);
  for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(ErrorOf(cases[i].raise), cases[i].text) << "case " << i;
  EXPECT_TRUE(c.calls.empty());

  Counter none;
  bus().AddEventListener("N", &none, &Counter::OnNone);
  EXPECT_EQ(ErrorOf([] { bus().TriggerEvent("N", 1); }),
            "triggerEvnet N error : eventCode of parameters are not match. Needed type Callback, given p1 type int.");
}

TEST_F(EventManagerTest, StringLiteralsMatchStringListeners) {
  Counter c;
  bus().AddEventListener(EventStringEnum::OnSelectedMapChanged, &c, &Counter::OnText);
  // A literal is a const char array, not a std::string, so the bus has to treat it as text for the
  // signature to match. The named string below takes the direct way.
  bus().TriggerEvent(EventStringEnum::OnSelectedMapChanged, "ChooseMapBtn2");
  std::string name = "ChooseMapBtn3";
  bus().TriggerEvent(EventStringEnum::OnSelectedMapChanged, name);
  EXPECT_THAT(c.calls, ElementsAre("text ChooseMapBtn2", "text ChooseMapBtn3"));
}

TEST_F(EventManagerTest, AFailingListenerDoesNotStopTheOthers) {
  std::vector<std::string> calls;
  bus().AddEventListener("E", [&](int) { calls.push_back("first"); });
  // The throwing listener sits between two others, which proves that the raise goes on after it.
  // Its message ends up as the only error in the log.
  bus().AddEventListener("E", [](int) { throw std::runtime_error("listener broke"); });
  bus().AddEventListener("E", [&](int v) { calls.push_back("third " + std::to_string(v)); });
  EXPECT_NO_THROW(bus().TriggerEvent("E", 7));
  EXPECT_THAT(calls, ElementsAre("first", "third 7"));
  EXPECT_THAT(engine::Log::Errors(), ElementsAre("listener broke"));
}

TEST_F(EventManagerTest, RaisingAllocatesNothing) {
  Counter c;
  int sum = 0;
  bus().AddEventListener(EventStringEnum::OnMoneyNumChanged, &c, &Counter::OnInt);
  bus().AddEventListener(EventStringEnum::OnMoneyNumChanged, [&](int v) { sum += v; });
  // A first raise outside the measurement, so that one-time setup would not be counted.
  bus().TriggerEvent(EventStringEnum::OnMoneyNumChanged, 1);
  // Room for the recorded strings is made beforehand; otherwise the vector's own growth would be
  // counted as the bus allocating.
  c.calls.reserve(64);
  EXPECT_EQ(testing_support::CountAllocations([&] {
              for (int i = 0; i < 10; ++i) bus().TriggerEvent(EventStringEnum::OnMoneyNumChanged, i);
            }),
            0);
  // One raise before the measurement and ten inside it. The sum is 1 + (0 + 1 + ... + 9) = 46.
  EXPECT_EQ(c.calls.size(), 11u);
  EXPECT_EQ(sum, 46);
}

TEST_F(EventManagerTest, ARaiseUsesTheListenersItStartedWith) {
  std::vector<std::string> calls;
  ListenerToken self;
  std::function<void()> late = [&] { calls.push_back("late"); };
  // The lambda captures the token by reference, because the token gets its value only when this
  // call returns. That is before the first raise, so the listener can remove itself by it.
  self = bus().AddEventListener("E", [&] {
    calls.push_back("self");
    bus().RemoveEventListener("E", self);
    bus().AddEventListener("E", late);
  });
  bus().AddEventListener("E", [&] { calls.push_back("second"); });

  bus().TriggerEvent("E");
  // The removal and the addition made during the raise do not change that raise: "late" is not
  // called yet, and "second" is not skipped when the entry before it goes away.
  EXPECT_THAT(calls, ElementsAre("self", "second"));
  calls.clear();
  bus().TriggerEvent("E");
  EXPECT_THAT(calls, ElementsAre("second", "late"));
}

TEST_F(EventManagerTest, ClearDuringARaiseIsSafe) {
  int calls = 0;
  bus().AddEventListener("E", [&] {
    ++calls;
    bus().Clear();
  });
  bus().AddEventListener("E", [&] { ++calls; });
  bus().TriggerEvent("E");
  // The second listener still runs after the first has cleared the bus, since the raise keeps the
  // listeners it began with.
  EXPECT_EQ(calls, 2);
  // Clear drops the name itself, whereas removing the last listener leaves an empty entry behind.
  EXPECT_FALSE(bus().IsContainsEvent("E"));
}

TEST_F(EventManagerTest, TokensAndFunctionPointersRemoveTheirOwnListener) {
  // A local struct's function cannot use the test's ordinary locals, so the counter is static. It
  // is reset because it would keep its value if the test ran again in the same process.
  static int staticCalls = 0;
  staticCalls = 0;
  struct Free {
    static void OnBool(bool) { ++staticCalls; }
  };
  int lambdaCalls = 0;
  auto token = bus().AddEventListener(EventStringEnum::OnPromotionAdsOn, [&](bool) { ++lambdaCalls; });
  bus().AddEventListener(EventStringEnum::OnPromotionAdsOn, &Free::OnBool);
  bus().TriggerEvent(EventStringEnum::OnPromotionAdsOn, true);
  bus().RemoveEventListener(EventStringEnum::OnPromotionAdsOn, token);
  bus().RemoveEventListener(EventStringEnum::OnPromotionAdsOn, token);  // a second time is harmless
  bus().TriggerEvent(EventStringEnum::OnPromotionAdsOn, false);
  bus().RemoveEventListener(EventStringEnum::OnPromotionAdsOn, &Free::OnBool);
  bus().TriggerEvent(EventStringEnum::OnPromotionAdsOn, false);
  // The lambda hears only the first raise. The static function hears the first two and is removed
  // before the third, which reaches nobody.
  EXPECT_EQ(lambdaCalls, 1);
  EXPECT_EQ(staticCalls, 2);
  EXPECT_EQ(bus().EventDict().at(EventStringEnum::OnPromotionAdsOn).size(), 0u);
}

TEST_F(EventManagerTest, FourArgumentsArriveInOrder) {
  std::string seen;
  // Four different types, so swapped arguments could not go unnoticed. std::to_string prints a
  // float with six decimals, hence 2.500000.
  bus().AddEventListener("Four", [&](int a, float b, const std::string& c, bool d) {
    seen = std::to_string(a) + "|" + std::to_string(b) + "|" + c + "|" + (d ? "true" : "false");
  });
  bus().TriggerEvent("Four", 1, 2.5f, "three", true);
  EXPECT_EQ(seen, "1|2.500000|three|true");
}

// A component that forgot to remove its listener is never called once it is destroyed.
class Screen : public engine::MonoBehaviour {
 public:
  int calls = 0;
  void OnBack(const std::string&) { ++calls; }
};

class EventManagerOwnerTest : public testing_support::EngineTest {
 protected:
  // The bus is not owned by the engine, so it is emptied while the engine still exists; otherwise
  // listeners of this test's components would remain in it.
  void TearDown() override {
    EventDispatcher::GetInstance().GetEventManagerInstance().Clear();
    EngineTest::TearDown();
  }
};

TEST_F(EventManagerOwnerTest, ListenersOfDestroyedComponentsAreSkipped) {
  auto& bus = EventDispatcher::GetInstance().GetEventManagerInstance();
  auto* go = engine::GameObject::Create("Screen");
  auto* screen = go->AddComponent<Screen>();
  bus.AddEventListener(EventStringEnum::OnAndroidBackClose, screen, &Screen::OnBack);
  bus.TriggerEvent(EventStringEnum::OnAndroidBackClose, "");
  EXPECT_EQ(screen->calls, 1);

  // The listener is deliberately left registered. From here on screen points to a destroyed object
  // and must not be read, so the check relies on the logged warning instead of the call count.
  engine::Component::DestroyImmediate(go);
  EXPECT_NO_THROW(bus.TriggerEvent(EventStringEnum::OnAndroidBackClose, ""));
  EXPECT_TRUE(engine::Log::Contains("belongs to a destroyed object", engine::LogLevel::Warning));
}

}  // namespace
}  // namespace game
