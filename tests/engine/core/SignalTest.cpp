/*
 * Exercises Signal: raising without allocation, errors in listeners, changes to the list during a
 * raise, nested raises and the tokens that identify listeners. Listeners append to local vectors
 * or counters, so each test reads the exact order of calls afterwards. AddListener returns a
 * token, which is the only thing RemoveListener needs. The fixture supplies the engine and the log
 * in which listener errors are checked.
 */
#include "engine/core/Signal.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "support/AllocationCounter.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using SignalTest = testing_support::EngineTest;

TEST_F(SignalTest, RaisingAllocatesNothingEvenForLargeListeners) {
  Signal<int, const std::string&> changed{"Test.changed"};
  std::array<char, 256> big{};  // too big for a function's small buffer: copying it would allocate
  long long sum = 0;
  for (int i = 0; i < 8; ++i)
    changed.AddListener(
        [big, &sum](int v, const std::string& s) { sum += v + static_cast<long long>(s.size()) + big[0]; });
  const std::string text = "some text long enough not to fit a short string";
  changed.Invoke(1, text);  // warm
  EXPECT_EQ(testing_support::CountAllocations([&] {
              for (int i = 0; i < 100; ++i) changed.Invoke(i, text);
            }),
            0);
  // Shows that the listeners really ran while allocations were being counted.
  EXPECT_GT(sum, 0);
}

TEST_F(SignalTest, AThrowingListenerIsLoggedByNameAndTheOthersRun) {
  GameObject* go = GameObject::Create("Hud");
  auto* owner = go->AddComponent<MonoBehaviour>();
  // The owner is what adds "on 'Hud'" to the messages.
  Signal<> clicked{"Button.onClick", owner};
  std::vector<std::string> calls;
  clicked.AddListener([&] { calls.push_back("first"); });
  clicked.AddListener([] { throw std::runtime_error("boom"); }, "buy handler");
  // Throws an int and has no name, so the message falls back to the token's number and to wording
  // for a type that is not a std::exception.
  const ListenerToken anonymous = clicked.AddListener([] { throw 7; });
  clicked.AddListener([&] { calls.push_back("last"); });
  clicked.Invoke();
  // Two listeners throw between these calls, and the last one still runs.
  EXPECT_THAT(calls, ElementsAre("first", "last"));
  EXPECT_THAT(Log::Errors(), ElementsAre("Exception in listener 'buy handler' of Button.onClick on 'Hud': boom",
                                         "Exception in listener #" + std::to_string(anonymous) +
                                             " of Button.onClick on 'Hud': an exception of no standard type"));
}

TEST_F(SignalTest, ChangesDuringARaise) {
  // An earlier listener removes a later one and adds a new one while the signal raises.
  struct Case {
    SignalRemoval removal;
    std::vector<std::string> first, second;
  } cases[] = {
      {SignalRemoval::Immediate, {"a"}, {"a", "added"}},
      {SignalRemoval::AfterRaise, {"a", "b"}, {"a", "added"}},
  };
  for (const Case& c : cases) {
    Signal<> s{"Test.signal", nullptr, c.removal};
    std::vector<std::string> calls;
    // Declared before the first listener, which captures it by reference and needs its value only
    // once the raise begins.
    ListenerToken b = 0;
    bool once = false;
    s.AddListener([&] {
      calls.push_back("a");
      if (once) return;
      once = true;
      // Removal succeeds in both modes, even where b still gets its call in the current raise:
      // Immediate gives just "a", AfterRaise gives "a" then "b".
      EXPECT_TRUE(s.RemoveListener(b));
      // A listener added during a raise is first called on the next one.
      s.AddListener([&] { calls.push_back("added"); });
    });
    b = s.AddListener([&] { calls.push_back("b"); });
    s.Invoke();
    EXPECT_EQ(calls, c.first) << static_cast<int>(c.removal);
    calls.clear();
    s.Invoke();
    EXPECT_EQ(calls, c.second) << static_cast<int>(c.removal);
    // Two remain in both modes: the first listener and the added one.
    EXPECT_EQ(s.listenerCount(), 2u);
  }
}

TEST_F(SignalTest, NestedRaisesAndSelfRemovalAreSafe) {
  Signal<int> s{"Test.nested"};
  std::vector<int> seen;
  ListenerToken self = 0;
  self = s.AddListener([&](int depth) {
    seen.push_back(depth);
    // The nested raise runs to its end before the outer one moves on. Depths 0, 1 and 2 are seen
    // first, then the second listener reports 102, 101 and 100 as the raises unwind.
    if (depth < 2) s.Invoke(depth + 1);
    // The listener removes itself while its own call is still running, and the outer raise must
    // still go on to the second listener.
    if (depth == 0) s.RemoveListener(self);
  });
  s.AddListener([&](int depth) { seen.push_back(100 + depth); });
  s.Invoke(0);
  EXPECT_THAT(seen, ElementsAre(0, 1, 2, 102, 101, 100));
  seen.clear();
  s.Invoke(0);
  EXPECT_THAT(seen, ElementsAre(100));
}

TEST_F(SignalTest, TokensBelongToOneListenerOfOneSignal) {
  Signal<> a{"A"}, b{"B"};
  int aCalls = 0, bCalls = 0;
  const ListenerToken ta = a.AddListener([&] { ++aCalls; });
  b.AddListener([&] { ++bCalls; });
  // Each signal has had a single listener added, yet the token of one means nothing to the other,
  // so tokens are not plain positions in a list.
  EXPECT_FALSE(b.RemoveListener(ta)) << "another signal's token";
  EXPECT_FALSE(b.RemoveListener(0));
  // Zero stands for "no listener", which is why removing 0 above also returns false.
  EXPECT_EQ(a.AddListener({}), 0u) << "an empty function adds nothing";
  b.Invoke();
  a.Invoke();
  EXPECT_EQ(aCalls, 1);
  EXPECT_EQ(bCalls, 1);
  EXPECT_TRUE(a.RemoveListener(ta));
  // A token is used up by its removal; a second try reports false and changes nothing.
  EXPECT_FALSE(a.RemoveListener(ta));
  EXPECT_TRUE(a.empty());
}

}  // namespace
}  // namespace engine
