/*
 * Exercises the three building blocks of the player's event handler on their own, without a
 * player: Activity, which starts and stops under conditions, Value, which reads and writes through
 * bound functions, and Attempt, which asks a handler to do something. Listeners count their calls
 * in local variables, and those counts are what the tests compare.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "kits/fps/Events.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/EngineFixture.h"

namespace fps_test {
namespace {

using kits::fps::Activity;

class EventsTest : public testing_support::EngineTest {};

TEST_F(EventsTest, ActivityStartsOnlyWhenAllowedAndTellsItsListeners) {
  Activity a("Attack");
  bool allow = false;
  int starts = 0, stops = 0;
  // The condition reads allow by reference, so the test can change the answer later. The returned
  // id is what Remove needs.
  int condition = a.AddStartCondition([&] { return allow; });
  a.AddStartListener([&] { ++starts; });
  a.AddStopListener([&] { ++stops; });

  EXPECT_FALSE(a.TryStart());
  allow = true;
  EXPECT_TRUE(a.TryStart());
  EXPECT_TRUE(a.TryStart());  // already running: no second start
  EXPECT_EQ(starts, 1);
  // The argument blocks a new start for that many seconds. The Stop after it finds nothing running
  // and tells no listener.
  a.Stop(1.0f);
  a.Stop();
  EXPECT_EQ(stops, 1);
  EXPECT_FALSE(a.TryStart());  // blocked for a second
  driver->RunFor(1.05f);
  EXPECT_TRUE(a.TryStart());

  a.Stop();
  allow = false;
  // With its only condition gone the activity may start although allow is false; removing the same
  // id again reports false.
  EXPECT_TRUE(a.Remove(condition));
  EXPECT_FALSE(a.Remove(condition));
  EXPECT_TRUE(a.TryStart());
  a.Stop();
  a.Start();  // forced, whatever the conditions
  EXPECT_TRUE(a.Active());
}

TEST_F(EventsTest, ListenerRemovedDuringACallIsStillSafe) {
  Activity a("Zoom");
  int calls = 0, id = 0;
  // The id is captured by reference because it is known only after the listener has been added.
  id = a.AddStartListener([&] {
    ++calls;
    a.Remove(id);
  });
  a.Start();
  a.Stop();
  a.Start();
  EXPECT_EQ(calls, 1);
}

TEST_F(EventsTest, AFailingListenerOrConditionIsLoggedAndCallsAllocateNothing) {
  Activity a("Reload");
  kits::fps::Value<int> ammo("CurrentWeaponAmmoCount");
  int stored = 0, starts = 0, heard = 0;
  ammo.Bind([&] { return stored; }, [&](const int& v) { stored = v; });
  const auto broken = a.AddStartListener([] { throw std::runtime_error("reload listener broke"); });
  a.AddStartListener([&] { ++starts; });
  ammo.AddListener([&](const int& v) { heard += v; });
  a.Start();
  EXPECT_EQ(starts, 1) << "the listener after the failing one still runs";
  EXPECT_TRUE(engine::Log::Contains("of Reload: reload listener broke", engine::LogLevel::Error));
  a.Stop();
  a.Remove(broken);  // a failure allocates its exception and log line; the calls themselves must not
  // The loop covers start, stop and a value change with listeners attached, since these run during
  // play.
  EXPECT_EQ(testing_support::CountAllocations([&] {
              for (int i = 1; i <= 10; ++i) {
                a.Start();
                a.Stop();
                ammo.Set(i);
              }
            }),
            0);
  // The sum of 1 to 10, which proves that the value's listener ran inside the counted loop.
  EXPECT_EQ(heard, 55);

  Activity zoom("Zoom");
  // The return type is spelled out because a lambda that only throws would otherwise return void.
  zoom.AddStartCondition([]() -> bool { throw std::runtime_error("no scope"); });
  EXPECT_FALSE(zoom.TryStart()) << "a condition that fails says no";
  EXPECT_TRUE(engine::Log::Contains("\"Zoom\" threw: no scope", engine::LogLevel::Error));
}

// With nothing bound, a read gives the default value, a write reaches no listener and an attempt
// fails. With only a getter bound, a write leaves the source as it was.
TEST_F(EventsTest, UnboundEntriesAreHarmless) {
  kits::fps::Value<int> v("CurrentWeaponAmmoCount");
  kits::fps::Attempt<bool(const std::string&)> wield("SetWeaponByName");
  int heard = 0;
  v.AddListener([&](const int&) { ++heard; });
  EXPECT_EQ(v.Get(), 0);
  v.Set(5);
  EXPECT_EQ(heard, 0);
  EXPECT_FALSE(wield.Try("MP5K"));
  int stored = 0;
  v.Bind([&] { return stored; });  // read-only
  v.Set(3);
  EXPECT_EQ(stored, 0);
}

}  // namespace
}  // namespace fps_test
