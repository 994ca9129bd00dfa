// The --showcase horde: the flag's value, and the zombies it places in the shipped mission scenes,
// alone and as a running mission's own enemies.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>

#include "app/Showcase.h"
#include "app/runtime/GameRuntime.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/nav/NavComponents.h"
#include "game/mission/GameManager.h"
#include "game/mission/bot/MissionBot.h"
#include "game/mission/bot/MissionRun.h"
#include "kits/enemy_ai/EnemyAI.h"
#include "support/EngineFixture.h"

namespace {

using namespace engine;
using kits::ai::EnemyAI;

// Each case parses into a count preset to -1, a value the table never expects, so a parser that
// writes before it refuses is caught. "12x" and "1.5" begin with digits: reading only the leading
// number would let them through as 12 and 1. The pairs 0/1 and 500/501 pin both ends of the range.
TEST(ShowcaseFlag, AcceptsOnlyAWholeCountInRange) {
  struct Case {
    const char* text;
    bool ok;
    int count;
  } cases[] = {{"12", true, 12}, {"1", true, 1},    {"500", true, 500}, {"0", false, 0},   {"501", false, 0},
               {"-3", false, 0}, {"12x", false, 0}, {"", false, 0},     {"abc", false, 0}, {"1.5", false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    int count = -1;
    std::string error;
    EXPECT_EQ(outbreak::ParseShowcaseCount(c.text, count, error), c.ok);
    if (c.ok) {
      EXPECT_EQ(count, c.count);
    } else {
      EXPECT_EQ(count, -1) << "a refused value must not change the count";
      EXPECT_NE(error.find("--showcase"), std::string::npos) << error;
    }
  }
}

// The match is exact, case included: "Scene44" is map 3, while "scene44" gives -1 like a scene
// that has no map.
TEST(ShowcaseFlag, KnowsTheFourMissionScenes) {
  const std::map<std::string, int> cases = {{"Scene12", 0},     {"Scene23", 1},  {"Scene42", 2}, {"Scene44", 3},
                                            {"RenderDemo", -1}, {"scene44", -1}, {"", -1}};
  for (const auto& [scene, map] : cases) EXPECT_EQ(outbreak::MapIndexOfScene(scene), map) << scene;
}

class ShowcaseTest : public testing_support::EngineTest {
 protected:
  std::vector<std::filesystem::path> ContentRoots() override {
    return {OUTBREAK_TEST_CONTENT_DIR, OUTBREAK_TEST_GENERATED_CONTENT_DIR};
  }
  // Registration comes after the base set-up and before a test loads a scene, because the scenes'
  // components must be known by the time they are loaded.
  void SetUp() override {
    EngineTest::SetUp();
    outbreak::RegisterGameRuntime();  // the scenes carry the player's kit, the controller and the HUD
  }
  // The scene without its mission: the controller is switched off before its first frame.
  void Load(const char* scene) {
    ASSERT_TRUE(SceneManager::LoadScene(scene));
    // Only the tests that go through Load run without the mission; the mission test starts its
    // scene another way and keeps the controller on. Clearing the log afterwards means a later
    // look at Log::Errors() sees what the spawning and the frames reported, not the load.
    if (auto* gm = game::mission::GameManager::Instance) gm->SetEnabled(false);
    Log::Clear();
  }
};

TEST_F(ShowcaseTest, PlacesTheMapsOwnZombiesOnFootAroundTheStartAndSendsThemAtThePlayer) {
  Load("Scene44");
  outbreak::ShowcaseOptions o;
  o.count = 24;
  o.nearest = 6.0f;
  o.farthest = 20.0f;
  auto r = outbreak::SpawnShowcase(o);
  ASSERT_EQ(r.error, "");
  ASSERT_EQ(r.zombies.size(), 24u);
  ASSERT_NE(r.player, nullptr);
  EXPECT_EQ(r.player->position(), Vector3(0, 0, -38));  // PlayerPos1 of the level

  // Map 3's table, level 0: five types and the boss, with the table's health.
  const std::map<std::string, float> health = {{"ZombieScientist", 295}, {"ZombieRunner", 206},
                                               {"ZombieSoldier", 590},   {"ZombieHazmat", 974},
                                               {"ZombieMutant", 1180},   {"BossAbomination", 4720}};
  std::set<std::string> seen;
  int bosses = 0;
  float before = 0;
  for (EnemyAI* ai : r.zombies) {
    // The type is the object's name up to the first '('. With no '(' find gives npos and substr
    // keeps the whole name.
    std::string type = ai->gameObject()->name.substr(0, ai->gameObject()->name.find('('));
    SCOPED_TRACE(type);
    // This has to stop the test before health.at below, which throws on a type missing from the
    // table.
    ASSERT_TRUE(health.count(type));
    seen.insert(type);
    // rfind with position 0 is a prefix test; its bool adds 1 for a boss and 0 for the rest.
    bosses += type.rfind("Boss", 0) == 0;
    EXPECT_FLOAT_EQ(ai->startHealth, health.at(type));
    EXPECT_EQ(ai->combatTarget(), r.player);
    // Distances are taken on the ground plane, so a difference in height between zombie and player
    // does not count.
    Vector3 d = ai->transform()->position() - r.player->position();
    float flat = std::hypot(d.x, d.z);
    EXPECT_GE(flat, 6.0f - 1.5f);  // snapping onto the mesh may move a point by its search radius
    EXPECT_LE(flat, 20.0f + 1.5f);
    before += flat;
  }
  // Every type seen is already known to be in the table, so equal sizes mean that all six turned
  // up among the 24.
  EXPECT_EQ(seen.size(), health.size());
  EXPECT_EQ(bosses, 1);
  EXPECT_TRUE(Log::Errors().empty()) << Log::Errors().front();

  Step(180);  // three seconds: they come
  float after = 0;
  for (EnemyAI* ai : r.zombies) {
    Vector3 d = ai->transform()->position() - r.player->position();
    after += std::hypot(d.x, d.z);
  }
  // The sum over the horde must shrink by more than 24 * 2 = 48 metres, so a single zombie held up
  // on its way does not fail the test.
  EXPECT_LT(after, before - 24 * 2.0f) << "on average each should have closed in by a couple of metres";
}

TEST_F(ShowcaseTest, TheLevelPicksTheStartPointAndTheSameSeedTheSameHorde) {
  Load("Scene12");
  outbreak::ShowcaseOptions o;
  o.count = 6;
  o.level = 3;
  auto first = outbreak::SpawnShowcase(o);
  ASSERT_EQ(first.error, "");
  // The level counts from 0 and the start points from 1, so level 3 begins at PlayerPos4.
  Transform* start = GameObject::Find("PlayerPosition")->transform()->Find("PlayerPos4");
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(first.player->position(), start->position());
  std::vector<Vector3> placed;
  for (EnemyAI* ai : first.zombies) placed.push_back(ai->birthPoint);  // the reload destroys them

  Load("Scene12");
  auto second = outbreak::SpawnShowcase(o);
  ASSERT_EQ(second.zombies.size(), placed.size());
  // The same options go into both calls, so the points must agree exactly and in the same order,
  // with no tolerance.
  for (size_t i = 0; i < placed.size(); ++i) EXPECT_EQ(second.zombies[i]->birthPoint, placed[i]) << i;
}

TEST_F(ShowcaseTest, RefusesWhatItCannotShowAndPlacesNothing) {
  struct Case {
    const char* scene;
    int count;
    bool dropPlayer;
    const char* error;
  } cases[] = {
      {"", 5, false, "not a mission scene"},  // first: nothing loaded yet
      {"Scene23", 5, true, "no object tagged Player"},
      {"Scene23", 0, false, "count must be"},
      {"Scene23", outbreak::kMaxShowcase + 1, false, "count must be"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " " + std::to_string(c.count));
    // Loading anew for each case brings back the player that an earlier case removed, so the count
    // cases fail on their count alone.
    if (*c.scene) Load(c.scene);
    if (c.dropPlayer) Component::DestroyImmediate(GameObject::FindWithTag("Player"));
    outbreak::ShowcaseOptions o;
    o.count = c.count;
    auto r = outbreak::SpawnShowcase(o);
    EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    EXPECT_TRUE(r.zombies.empty());
    // Searching the scene as well catches zombies that were created but left out of the result.
    EXPECT_TRUE(FindObjectsOfType<EnemyAI>().empty());
  }
}

TEST_F(ShowcaseTest, InAMissionTheHordeIsTheMissionsOwnAndTheBotFightsIt) {
  outbreak::ShowcaseOptions o;
  o.count = 10;
  auto r = outbreak::StartShowcaseMission("Scene23", o);
  ASSERT_EQ(r.error, "");
  ASSERT_EQ(r.zombies.size(), 10u);
  auto* gm = game::mission::GameManager::Instance;
  ASSERT_NE(gm, nullptr);
  EXPECT_EQ(r.player, gm->playerObject->transform());
  EXPECT_EQ(gm->spawnedCount(), 10);  // before the first frame the mission has made none of its own
  // Equal figures mean that none of the mission's enemies counts as dead at the start.
  EXPECT_EQ(gm->EnemyLiveCount(), gm->EnemiesCount());
  for (EnemyAI* ai : r.zombies) EXPECT_EQ(ai->combatTarget(), r.player);
  EXPECT_NE(FindObjectOfType<game::mission::MissionBot>(), nullptr);
  EXPECT_EQ(GameObject::Find("ShowcasePoint"), nullptr) << "the placement helper is left behind";

  Step(120);
  // The bot is looked up again after the frames instead of keeping a pointer from before them.
  auto* bot = FindObjectOfType<game::mission::MissionBot>();
  ASSERT_NE(bot, nullptr);
  // A grouped horde may well get a grenade first; either way the bot is fighting it.
  EXPECT_GT(bot->shotsAimed + bot->grenadesThrown, 0) << "two seconds in, the bot should be fighting the horde";
}

TEST_F(ShowcaseTest, AMissionNeedsAMissionScene) {
  outbreak::ShowcaseOptions o;
  auto r = outbreak::StartShowcaseMission("RenderDemo", o);
  EXPECT_NE(r.error.find("not a mission scene"), std::string::npos) << r.error;
  // With no manager and no active scene, the refusal must have come before anything was loaded.
  EXPECT_EQ(game::mission::GameManager::Instance, nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "");
}

}  // namespace
