// The shipped mission scenes played headless by the bot: the scene alone must carry the player rig,
// the controller, the UI and the pool, with nothing from the test fixtures on the search path.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/nav/NavComponents.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Effects.h"
#include "game/battle_ui/Settlement.h"
#include "game/mission/AIPlayer.h"
#include "game/mission/BezierScript.h"
#include "game/mission/GameManager.h"
#include "game/mission/LevelTables.h"
#include "game/mission/bot/MissionBot.h"
#include "game/persistence/ArchiveData.h"
#include "kits/enemy_ai/EnemyAI.h"
#include "kits/enemy_ai/Ragdoll.h"
#include "kits/fps/PlayerEventHandler.h"
#include "kits/fps/PlayerInventory.h"
#include "kits/fps/Weapon.h"
#include "kits/fps/WeaponHandler.h"
#include "kits/pool/SpawnPool.h"
#include "tests/game/mission/MissionFixture.h"

namespace {

using namespace game;
using namespace game::mission;

// The tests here either let the bot play a mission through RunMission and read the outcome and the
// archive, or start one with BeginMission and drive a zombie by hand. Both go through
// GameManager::Instance, which still holds the mission's state after it has ended.
class MissionScene : public mission_test::ShippedMissionTest {
 protected:
  static MissionOptions Map(int map, int level, bool idle = false) {
    MissionOptions o;
    o.map = map;
    o.level = level;
    o.idle = idle;
    return o;  // no scene: the map table picks it
  }
  // What the kit holds of a weapon now: loaded plus spare.
  static int Held(GameManager& gm, const std::string& name) {
    // The -1 keeps a missing weapon or inventory apart from a weapon that has simply run dry,
    // which gives 0. Spare rounds are looked up by unit type, not by weapon, so weapons sharing a
    // type would both count them.
    kits::fps::Weapon* w = gm.WeaponHandler ? gm.WeaponHandler->FindWeapon(name) : nullptr;
    if (!w || !gm.playerInventory) return -1;
    return w->ammoCount + gm.playerInventory->GetUnitCount(w->unitType().get());
  }
};

TEST_F(MissionScene, BotWinsMapZeroLevelZeroOnItsSceneAndTheArchiveKeepsTheProgress) {
  MissionOutcome out = RunMission(*driver, Map(0, 0));
  // Stops here if the mission never ended, since the checks below read the state a finished
  // mission leaves; the logged errors are printed to show why.
  ASSERT_TRUE(out.ended) << out.error << "\n" << testing::PrintToString(engine::Log::Errors());
  EXPECT_EQ(out.result, GameResult::Win) << FormatOutcome(out);
  EXPECT_EQ(out.kills, 26);
  GameManager* gm = GameManager::Instance;
  ASSERT_NE(gm, nullptr);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Scene12");
  // The wave counter starts at zero, so 3 stands for the fourth wave.
  EXPECT_EQ(gm->enemiesWave, 3) << "four waves";
  ASSERT_EQ(gm->spawnedCount(), 26);
  EXPECT_EQ(gm->enemyLiveCount, 0) << "every enemy made was killed";

  auto& archive = ArchiveData::Instance();
  // Winning level 0 raises this entry to 1; the idle test below reads the same key after a loss
  // and finds 0.
  EXPECT_EQ(archive.GetMapLevel("ChooseMapBtn1"), 1) << "level 1 opened";
  // The equipped weapons' rounds were written as the kit held them when the mission ended.
  for (const char* name : {"MP5K", "Desert"}) {
    // The key is checked besides the count, because a count that fell back to some default would
    // not show that anything was written.
    EXPECT_TRUE(engine::PlayerPrefs::HasKey(std::string("WeaponBullet_") + name)) << name;
    EXPECT_EQ(archive.GetWeaponBulletCount(name), Held(*gm, name)) << name;
  }
  // The two counts are compared as a sum against 180 + 70 = 250, so it does not matter which of
  // the guns the bot fired.
  EXPECT_LT(archive.GetWeaponBulletCount("MP5K") + archive.GetWeaponBulletCount("Desert"), 180 + 70) << "the bot fired";
  EXPECT_TRUE(engine::Log::Errors().empty()) << testing::PrintToString(engine::Log::Errors());
  auto bots = engine::FindObjectsOfType<MissionBot>();
  ASSERT_EQ(bots.size(), 1u);
  std::printf("%s peak=%d grenades=%d reloads=%d\n", FormatOutcome(out).c_str(), out.peakLive, bots[0]->grenadesThrown,
              bots[0]->reloads);
}

TEST_F(MissionScene, BotBuysMagazinesWithCashAndThrowsGrenadesToWinMapOneLevelZero) {
  // Has to be read before the run, as both the purchases and the reward change the stored cash.
  const int cashBefore = ArchiveData::Instance().GetPlayerCash();
  MissionOutcome out = RunMission(*driver, Map(1, 0));
  ASSERT_TRUE(out.ended) << out.error << "\n" << testing::PrintToString(engine::Log::Errors());
  EXPECT_EQ(out.result, GameResult::Win) << FormatOutcome(out);
  auto bots = engine::FindObjectsOfType<MissionBot>();
  ASSERT_EQ(bots.size(), 1u);
  MissionBot& bot = *bots[0];
  // The stored 180 rounds do not last the level: the automatic reload bought the rest.
  EXPECT_GT(bot.magazinesBought, 0);
  // The result window pays the mission's reward on top.
  ASSERT_NE(Settlement::instance, nullptr) << "the win opened the result window";
  // With 3 magazines bought, for example, 2 * 30 * 3 = 180 comes off the starting cash and the
  // window's totalCash is added. Any other spending during the mission breaks the equality.
  EXPECT_EQ(ArchiveData::Instance().GetPlayerCash(),
            cashBefore - 2 * 30 * bot.magazinesBought + Settlement::instance->totalCash)
      << "each magazine costs twice its size, nothing else was spent";
  EXPECT_GT(bot.grenadesThrown, 0);
  GameManager* gm = GameManager::Instance;
  ASSERT_NE(gm, nullptr);
  EXPECT_EQ(gm->vp_FPPlayer_event->CurrentWeaponName.Get(), "MP5K") << "kept the gun while cash lasted";
  EXPECT_TRUE(engine::Log::Errors().empty()) << testing::PrintToString(engine::Log::Errors());
  std::printf("%s bought=%d grenades=%d reloads=%d\n", FormatOutcome(out).c_str(), bot.magazinesBought,
              bot.grenadesThrown, bot.reloads);
}

TEST_F(MissionScene, IdleBotLosesMapZeroLevelZeroAndOpensNothing) {
  MissionOutcome out = RunMission(*driver, Map(0, 0, true));
  ASSERT_TRUE(out.ended) << out.error;
  EXPECT_EQ(out.result, GameResult::Fail) << FormatOutcome(out);
  EXPECT_EQ(out.kills, 0);
  EXPECT_EQ(ArchiveData::Instance().GetMapLevel("ChooseMapBtn1"), 0) << "a loss opens nothing";
  EXPECT_TRUE(engine::Log::Errors().empty()) << testing::PrintToString(engine::Log::Errors());
  std::printf("%s\n", FormatOutcome(out).c_str());
}

TEST_F(MissionScene, ZombiesComeFromThePreloadedPoolAndOneTakenAgainAfterItsDeathComesBackWhole) {
  MissionOptions o = Map(0, 0);
  // With no bot nobody shoots, so the zombie below dies only when the test kills it. BeginMission
  // returns an error text, and an empty one means the mission started.
  o.bot = false;
  ASSERT_EQ(BeginMission(o), "");
  GameManager* gm = GameManager::Instance;
  ASSERT_NE(gm, nullptr);
  kits::SpawnPool* pool = gm->spawnPool.get();
  ASSERT_NE(pool, nullptr);
  // A wave spawning later would take zombies out of the pool and upset the idle counts and kill
  // numbers compared below.
  gm->StopAllCoroutines();  // the waves stay out of it
  driver->Step(1);

  // The level's whole plan waits in the pool, type by type, before the first spawn.
  const auto types = static_cast<int32_t>(gm->enemyDataItemList.size());
  std::vector<int> planned(static_cast<size_t>(types), 0);
  // The plan is worked out again from the level's own enemy and type counts, so the comparison
  // relies on PlanLevel giving the same types for the same arguments.
  for (const WavePlan& wave : PlanLevel(gm->enemiesCount, types))
    for (int32_t type : wave.types) ++planned[static_cast<size_t>(type)];
  int total = 0;
  for (int32_t k = 0; k < types; ++k) {
    EXPECT_EQ(pool->InactiveCount(*gm->enemyDataItemList[static_cast<size_t>(k)].enemyObject), planned[size_t(k)])
        << "type " << k;
    total += planned[size_t(k)];
  }
  // Also catches an empty enemy list, for which the loop above would compare nothing and leave the
  // total at 0.
  EXPECT_EQ(total, 26);

  const engine::Template& walker = *gm->enemyDataItemList[0].enemyObject;
  const int idleBefore = pool->InactiveCount(walker);
  engine::Transform* chase = nullptr;
  engine::Transform* jump = nullptr;
  // Takes the first point of each kind; the kind is read from the object's name, so renaming spawn
  // points in the scene can leave one of the two unset.
  for (auto& p : gm->enemiesPosition) {
    if (!p) continue;
    if (SpawnKindOf(p->gameObject()->name) == SpawnKind::Chase && !chase) chase = p.get();
    if (SpawnKindOf(p->gameObject()->name) == SpawnKind::Jump && !jump) jump = p.get();
  }
  ASSERT_TRUE(chase && jump);
  // The 0 is the index into enemyDataItemList, the same entry the walker template was taken from.
  engine::GameObject* z = gm->CreateEnemy(chase, 0);
  ASSERT_NE(z, nullptr);
  EXPECT_TRUE(pool->IsSpawned(z));
  EXPECT_EQ(pool->InactiveCount(walker), idleBefore - 1) << "taken from the preloaded ones, none built";
  EXPECT_EQ(z->transform()->parent(), nullptr) << "at the top of the scene, as an instantiated one";
  auto* enemy = z->GetComponent<AIPlayer>();
  auto* ai = z->GetComponent<kits::ai::EnemyAI>();
  auto* agent = z->GetComponent<engine::NavMeshAgent>();
  auto* anim = z->GetComponent<engine::Animator>();
  auto* ragdoll = z->GetComponent<kits::ai::Ragdoll>();
  auto shadows = z->GetComponentsInChildren<engine::BlobShadow>(true);
  ASSERT_TRUE(enemy && ai && agent && anim && ragdoll && !shadows.empty());
  const engine::AnimatorStateInfo first = anim->GetCurrentAnimatorStateInfo();
  // Kept by value before any frame runs, so the state after reuse can be compared with that of a
  // fresh zombie.
  const int firstState = first.shortNameHash;
  driver->RunFor(1.0f);

  // A kill as a bullet makes it: the body falls, the kit switches off what a corpse has no use for.
  const int killsBefore = gm->KillEnemyNum();
  // The same two calls make the second kill at the end, where the count is read with no frame
  // between, so the kill has to be counted within them.
  enemy->ApplyDamage(1e6f);
  enemy->SetIsAIDead(true);
  driver->RunFor(3.0f);
  EXPECT_TRUE(ragdoll->isRagdoll());
  EXPECT_FALSE(anim->enabled());
  EXPECT_FALSE(agent->enabled());
  EXPECT_FALSE(shadows[0]->enabled()) << "the kit switches the dead body's shadow off";
  for (auto* h : ai->hitboxes()) EXPECT_EQ(h->gameObject()->layer, kits::ai::kBodyColliderInactiveLayer);
  // Three seconds have passed since the death, so this also shows that a lying corpse is not
  // counted again.
  EXPECT_EQ(gm->KillEnemyNum(), killsBefore + 1);

  // Back to the pool and out again at a jump point: the same zombie, as good as new.
  gm->DespawnToPool(z);
  EXPECT_FALSE(z->activeSelf());
  // The pointers fetched above are used again from here on, which works because it is the same
  // object. If other walkers are idle too, this needs the pool to hand out the one returned last.
  ASSERT_EQ(gm->CreateEnemy(jump, 0), z) << "the idle one is reused";
  EXPECT_FALSE(enemy->IsAIDead());
  EXPECT_EQ(enemy->AI_Player.get(), z);
  // No frame has run since CreateEnemy, so this and the checks down to the agent see what spawning
  // itself resets, not what a later update repairs.
  EXPECT_EQ(ai->health, static_cast<float>(gm->enemyDataItemList[0].health));
  EXPECT_FALSE(ai->isDead());
  EXPECT_FALSE(ragdoll->isRagdoll());
  EXPECT_TRUE(anim->enabled());
  EXPECT_EQ(anim->GetCurrentAnimatorStateInfo().shortNameHash, firstState) << "the animator starts over";
  EXPECT_TRUE(shadows[0]->enabled());
  EXPECT_FALSE(ai->healthBarVisible());
  for (auto* h : ai->hitboxes()) EXPECT_EQ(h->gameObject()->layer, kits::ai::kBodyColliderLayer);
  EXPECT_LT(engine::Vec3::Distance(z->transform()->position(), jump->position()), 0.01f) << "where it was spawned";
  // A dot product above 0.999 allows a lean of about 2.5 degrees.
  EXPECT_GT(glm::dot(z->transform()->up(), engine::Vec3::up), 0.999f) << "standing";
  auto* leap = z->GetComponent<BezierScript>();
  ASSERT_NE(leap, nullptr);
  EXPECT_EQ(leap->controlPoints.size(), 4u) << "this point's curve only";
  EXPECT_TRUE(ai->manualControl()) << "the leap has the body";
  // Agent and manual control go together: while the curve moves the body the agent is off, and
  // after landing both are expected the other way round.
  EXPECT_FALSE(agent->enabled());

  // It leaps, lands under the AI again and goes for the player; a second kill counts again.
  driver->RunFor(6.0f);
  EXPECT_FALSE(ai->manualControl());
  EXPECT_TRUE(agent->isActiveAndEnabled());
  EXPECT_EQ(ai->combatTarget(), gm->playerObject->transform());
  enemy->ApplyDamage(1e6f);
  enemy->SetIsAIDead(true);
  // Two kills of one object count as two, so the count must not depend on which instance died.
  EXPECT_EQ(gm->KillEnemyNum(), killsBefore + 2);
  EXPECT_TRUE(engine::Log::Errors().empty()) << testing::PrintToString(engine::Log::Errors());
}

}  // namespace
