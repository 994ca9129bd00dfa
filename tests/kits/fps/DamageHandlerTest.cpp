/*
 * Checks how a player loses health, dies and comes back. Damage enters either through the damage
 * handler or by writing the Health value, and the results are read from Health, the Dead activity,
 * dying() and the hits recorded by the fixture. Between health running out and Dead starting there
 * is a dying phase, in which a registered decider may answer at once or keep its continuation for
 * later.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "tests/kits/fps/FpsRig.h"

namespace fps_test {
namespace {

using kits::fps::HitSide;
using kits::fps::PlayerDamageHandler;
using kits::fps::PlayerHit;

class DamageHandlerTest : public testing_support::EngineTest {
 protected:
  // The rifle is handed over so that Attack has a weapon to start with, and the step lets the
  // player live one frame before a test hurts it.
  void SetUp() override {
    EngineTest::SetUp();
    rig = BuildPlayer();
    rig.events->AddItem.Try(rig.rifle, 1);
    rig.damage->onDamaged = [this](const PlayerHit& hit) { hits.push_back(hit); };
    Step();
  }
  Rig rig;
  std::vector<PlayerHit> hits;
};

// Each row deals 60 twice to a player with 100 health: the first hit leaves 40 and must not ask
// the decider, the second empties the health and must ask it exactly once.
TEST_F(DamageHandlerTest, DeathIsDecidedByTheRegisteredCallback) {
  struct Case {
    const char* what;
    bool hasDecider;
    std::optional<bool> answer;  ///< nullopt: the decider keeps the continuation for later
    bool deadAfter;
    float healthAfter;
  } cases[] = {
      {"no decider: the death stands", false, std::nullopt, true, 0.0f},
      {"decider refuses a revival", true, false, true, 0.0f},
      {"decider revives", true, true, false, 100.0f},
  };
  for (const auto& c : cases) {
    // The rows share one player, so the death left by the row before has to be undone first.
    rig.damage->Revive(100.0f);
    int asked = 0;
    // The previous row's decider refers to that row's own counter, which is gone by now, so it
    // must be dropped before more damage is dealt.
    rig.damage->deathDecider = {};
    if (c.hasDecider)
      rig.damage->deathDecider = [&](PlayerDamageHandler::DeathContinuation done) {
        ++asked;
        // The question is put while the player is dying but not yet dead, which is what lets a
        // revival skip Dead altogether.
        EXPECT_TRUE(rig.damage->dying()) << c.what;
        EXPECT_FALSE(rig.events->Dead.Active()) << c.what;
        if (c.answer) done(*c.answer);
      };
    rig.damage->Damage(60.0f);
    EXPECT_FLOAT_EQ(rig.events->Health.Get(), 40.0f) << c.what;
    rig.damage->Damage(60.0f);
    EXPECT_EQ(asked, c.hasDecider ? 1 : 0) << c.what;
    EXPECT_EQ(rig.events->Dead.Active(), c.deadAfter) << c.what;
    EXPECT_FLOAT_EQ(rig.events->Health.Get(), c.healthAfter) << c.what;
    EXPECT_FALSE(rig.damage->dying()) << c.what;
  }
}

TEST_F(DamageHandlerTest, DyingPlayerWaitsForTheAnswerAndOnlyTheFirstCounts) {
  PlayerDamageHandler::DeathContinuation kept;
  rig.damage->deathDecider = [&](PlayerDamageHandler::DeathContinuation done) { kept = std::move(done); };
  rig.events->Attack.TryStart();
  rig.damage->Damage(150.0f);
  // Ends the test here if the decider was not asked, before an empty continuation gets called
  // below.
  ASSERT_TRUE(kept);
  EXPECT_TRUE(rig.damage->dying());
  EXPECT_FALSE(rig.events->Attack.Active());  // dying stops the fight...
  EXPECT_FALSE(rig.events->Attack.TryStart());
  EXPECT_FALSE(rig.events->Reload.TryStart());
  size_t hitsBefore = hits.size();
  rig.damage->Damage(10.0f);  // ...and takes no more damage
  EXPECT_EQ(hits.size(), hitsBefore);

  // The game set full health (a rewarded revival), then answered twice (button and countdown).
  rig.events->Health.Set(100.0f);
  kept(true);
  // Were this late refusal counted, it would kill the player just revived.
  kept(false);
  EXPECT_FALSE(rig.events->Dead.Active());
  EXPECT_FLOAT_EQ(rig.events->Health.Get(), 100.0f);
  EXPECT_TRUE(rig.events->Attack.TryStart());

  // An answer to a death that Revive() already ended is ignored too.
  rig.damage->Damage(150.0f);
  // The decider is still installed, so the second death has put a new continuation into kept; this
  // copy belongs to that death, not to the first one.
  PlayerDamageHandler::DeathContinuation stale = kept;
  rig.damage->Revive(50.0f);
  stale(false);
  EXPECT_FALSE(rig.events->Dead.Active());
  EXPECT_FLOAT_EQ(rig.events->Health.Get(), 50.0f);
}

TEST_F(DamageHandlerTest, HealthValueSetToZeroKillsAndReviveBringsBack) {
  rig.events->Health.Set(0.0f);
  EXPECT_TRUE(rig.events->Dead.Active());
  rig.events->Health.Set(80.0f);  // a number only: the dead stay dead
  EXPECT_TRUE(rig.events->Dead.Active());
  rig.damage->Revive(500.0f);
  EXPECT_FALSE(rig.events->Dead.Active());
  EXPECT_FLOAT_EQ(rig.events->Health.Get(), 100.0f);  // clamped to the maximum
}

TEST_F(DamageHandlerTest, BadDamageAmountsChangeNothing) {
  // NaN compares false with everything, so a plain test for amounts of zero or less would let it
  // through and spoil the health for good.
  for (float bad : {-20.0f, 0.0f, std::numeric_limits<float>::quiet_NaN()}) {
    rig.damage->Damage(bad);
    EXPECT_FLOAT_EQ(rig.events->Health.Get(), 100.0f) << bad;
  }
  rig.events->Health.Set(std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(rig.events->Health.Get(), 100.0f);
  EXPECT_TRUE(hits.empty());
}

// The player stands at the origin, so a source's position is also its direction. {2, 0, 3} lies
// about 56 degrees to the left and reports Left, while {5, 0, 0.5} is about 6 degrees off the view
// and reports None.
TEST_F(DamageHandlerTest, ReportsTheSideTheDamageCameFrom) {
  // The player faces +X (yaw 90): its left is +Z, its right -Z.
  rig.player->transform()->SetEulerAngles({0, 90, 0});
  struct Case {
    engine::Vector3 source;
    HitSide side;
  } cases[] = {
      {{0, 0, 5}, HitSide::Left},  {{0, 0, -5}, HitSide::Right},
      {{2, 0, 3}, HitSide::Left},  {{5, 0, 0.5f}, HitSide::None},  // nearly straight ahead
      {{-5, 0, 0}, HitSide::None},                                 // straight behind
  };
  for (const auto& c : cases) {
    // Emptied per case, so hits[0] is the hit just dealt.
    hits.clear();
    EXPECT_EQ(rig.damage->Damage(1.0f, c.source), c.side) << c.source.x << "," << c.source.z;
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].side, c.side);
  }
  EXPECT_EQ(rig.damage->Damage(1.0f), HitSide::None);
}

}  // namespace
}  // namespace fps_test
