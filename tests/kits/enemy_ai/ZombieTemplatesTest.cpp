// Every zombie template under Game/Zombies builds without errors and carries what the game and the
// kit expect of an enemy; every name the enemy tables use has a template.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/nav/NavComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/Effects.h"
#include "engine/render/MeshRenderer.h"
#include "kits/enemy_ai/EnemyAI.h"
#include "kits/enemy_ai/Ragdoll.h"
#include "support/EngineFixture.h"

namespace {

using namespace engine;
using namespace kits::ai;

// Checks the zombie content itself rather than its behaviour. The template files found on disk
// become the test parameters, so a new one is tested without being listed here; each is built,
// stepped twice and then inspected for components, hit boxes, meshes and culling sphere. A
// separate test reads the enemy tables and compares the names they use with the same list of
// files.
const std::filesystem::path kZombies = std::filesystem::path(OUTBREAK_TEST_CONTENT_DIR) / "Game" / "Zombies";

// The name is the file name without its extension. Sorting matters because a directory is listed
// in no fixed order, and the tests should run in the same order everywhere.
std::vector<std::string> TemplateNames() {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(kZombies))
    if (e.path().extension() == ".prefab") names.push_back(e.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

class ZombieTemplate : public testing_support::EngineTest, public testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterEnemyAiComponents();
  }
  std::vector<std::filesystem::path> ContentRoots() override {
    return {OUTBREAK_TEST_CONTENT_DIR, OUTBREAK_TEST_GENERATED_CONTENT_DIR};
  }
};

// Pointers used further down are asserted, so a missing part ends the test there; the other checks
// carry on and report all that is wrong with one template in a single run.
TEST_P(ZombieTemplate, BuildsWithEverythingAnEnemyNeeds) {
  const std::string name = GetParam();
  auto tpl = Resources::Load<Template>("Game/Zombies/" + name);
  ASSERT_NE(tpl, nullptr);
  GameObject* z = Instantiate(*tpl, Vector3(0.0f), Quat::identity);
  ASSERT_NE(z, nullptr) << testing::PrintToString(Log::Errors());
  Step(2);
  EXPECT_TRUE(Log::Errors().empty()) << testing::PrintToString(Log::Errors());
  // The parameter comes from the file name, so this holds the file name and the name of the root
  // object together.
  EXPECT_EQ(z->name, name) << "the game finds a template by its root's name";
  EXPECT_EQ(z->tag, "Enemy");
  EXPECT_EQ(z->layer, kEnemyLayer);

  auto* ai = z->GetComponent<EnemyAI>();
  ASSERT_NE(ai, nullptr);
  EXPECT_GT(ai->startHealth, 0.0f);
  EXPECT_GT(ai->attackRange, 0.5f);
  EXPECT_NE(z->GetComponent<Ragdoll>(), nullptr);
  EXPECT_NE(z->GetComponent<NavMeshAgent>(), nullptr);
  auto* anim = z->GetComponent<Animator>();
  ASSERT_NE(anim, nullptr);
  ASSERT_TRUE(anim->controller);
  for (const char* p :
       {"Walk", "Run", "StraightRun", "Attack", "Jump01", "Jump02", "Jump03", "Walk Backwards", "Dead", "Faint"})
    EXPECT_TRUE(anim->HasParameter(p)) << p;
  EXPECT_NE(z->GetComponent<AudioSource>(), nullptr);
  auto* sounds = z->GetComponent<EnemySounds>();
  ASSERT_NE(sounds, nullptr);
  EXPECT_TRUE(sounds->hurtClip) << sounds->hurtClip.path;
  EXPECT_TRUE(sounds->deathClip) << sounds->deathClip.path;
  // Searching backwards from position 0 can match only at the very start, so this asks whether the
  // path begins with the given text.
  EXPECT_EQ(sounds->hurtClip.path.rfind("Sounds/Zombies/Hurt", 0), 0u);
  EXPECT_EQ(sounds->deathClip.path.rfind("Sounds/Zombies/Death", 0), 0u);

  Transform* shadow = z->transform()->Find("yinying");
  ASSERT_NE(shadow, nullptr) << "the shadow child the game switches off on death";
  EXPECT_NE(shadow->gameObject()->GetComponent<BlobShadow>(), nullptr);

  auto* ragdoll = z->GetComponent<Ragdoll>();
  for (int b = 0; b < kBoneCount; ++b) EXPECT_NE(ragdoll->bone(Bone(b)), nullptr) << BoneName(Bone(b));

  // Hit boxes: on the body layer, each with a collider; one head, scoring more than any other part.
  const auto& boxes = ai->hitboxes();
  EXPECT_GE(boxes.size(), 10u);
  int heads = 0;
  float headFactor = 0.0f, otherMax = 0.0f;
  // A set, because several boxes may share one part: at least ten boxes cover exactly seven parts.
  std::set<int> parts;
  for (BodyPartHitbox* h : boxes) {
    EXPECT_EQ(h->gameObject()->layer, kBodyColliderLayer) << h->gameObject()->name;
    EXPECT_NE(h->gameObject()->GetComponent<Collider>(), nullptr) << h->gameObject()->name;
    EXPECT_EQ(h->Owner(), ai);
    EXPECT_GE(h->damageFactor, 0.0f);
    parts.insert(h->bodyPart);
    if (h->IsHead()) {
      ++heads;
      headFactor = h->damageFactor;
      EXPECT_EQ(h->transform()->parent(), ragdoll->bone(Bone::Head));
    } else {
      otherMax = std::max(otherMax, h->damageFactor);
    }
  }
  EXPECT_EQ(heads, 1);
  EXPECT_GE(headFactor, 15.0f);
  // If the best other part scored 1.6, the head would need more than 16, even though 15 meets the
  // check above.
  EXPECT_GT(headFactor, otherMax * 10.0f);
  EXPECT_EQ(parts, (std::set<int>{kPelvis, kChest, kHead, kArmL, kArmR, kLegL, kLegR}));
  // One ragdoll part for each hit box.
  EXPECT_EQ(ragdoll->parts().size(), boxes.size());

  // Built from primitives, and a real figure rather than a box: dozens of pieces and lit eyes.
  const auto renderers = z->GetComponentsInChildren<MeshRenderer>();
  EXPECT_GE(renderers.size(), 25u);
  int glowing = 0;
  for (MeshRenderer* r : renderers) {
    EXPECT_NE(r->mesh, nullptr) << r->gameObject()->name;
    const Color e = r->effectiveMaterial().emission;
    // The three channels are added up, so a glow of any colour counts, while a faint one of 0.1 in
    // each channel does not.
    if (e.r + e.g + e.b > 0.3f) ++glowing;
  }
  EXPECT_GE(glowing, 2);

  // Culled as one figure: its sphere holds every corner of every part as it stands, with room to spare
  // for the poses the sphere must also hold (arms up, a lunge, the fall).
  auto* group = z->GetComponent<LodGroup>();
  ASSERT_NE(group, nullptr);
  const Vector3 scale = z->transform()->lossyScale();
  // A sphere stays a sphere only under one factor, so the largest axis is taken: a radius of 1.2
  // under a scale of (1, 1.1, 1) becomes 1.32.
  const float radius = group->radius * std::max(scale.x, std::max(scale.y, scale.z));
  const Vector3 centre = z->transform()->TransformPoint(group->center);
  float farthest = 0.0f;
  for (MeshRenderer* r : renderers) {
    const render::Bounds b = r->mesh->bounds();
    const Matrix4x4& m = r->transform()->localToWorldMatrix();
    for (int corner = 0; corner < 8; ++corner) {
      // The three bits of the counter choose the side on each axis, so 0 to 7 visits all corners:
      // 5 is binary 101 and gives (1, -1, 1).
      const Vector3 sign(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1);
      // The 1 in the fourth place lets the matrix move the point as well as turn and scale it, so
      // it can be compared with the centre in world space.
      const Vector3 p(m * Vector4(b.center + sign * b.extents, 1.0f));
      farthest = std::max(farthest, glm::length(p - centre));
    }
  }
  // The room to spare is 30 percent: parts that reach 1 m need a radius above 1.3 m.
  EXPECT_LT(farthest * 1.3f, radius) << "the parts reach " << farthest << " m from the middle";
}

// The test is named after its template. Google Test accepts only letters, digits and underscores
// here, so a template file named with a space or a hyphen would break the suite.
INSTANTIATE_TEST_SUITE_P(Zombies, ZombieTemplate, testing::ValuesIn(TemplateNames()),
                         [](const testing::TestParamInfo<std::string>& p) { return p.param; });

TEST(ZombieRoster, EveryEnemyTableNameHasATemplate) {
  const std::vector<std::string> names = TemplateNames();
  const std::set<std::string> have(names.begin(), names.end());
  std::set<std::string> used;
  for (int map = 0; map < 4; ++map) {
    const auto file =
        std::filesystem::path(OUTBREAK_TEST_CONTENT_DIR) / "TextEnemy" / ("TextEnemy" + std::to_string(map) + ".json");
    std::ifstream in(file);
    // Stops at a missing table, before the parser would throw on an empty stream.
    ASSERT_TRUE(in) << file;
    const auto table = nlohmann::json::parse(in);
    for (const auto& level : table.at("items")) {
      std::stringstream list(level.at("enemyStr").get<std::string>());
      // Names are split at commas and kept exactly as written: a space after a comma would become
      // part of the name and match no template.
      for (std::string name; std::getline(list, name, ',');) used.insert(name);
    }
  }
  for (const std::string& name : used) EXPECT_TRUE(have.count(name)) << name << " has no template";
  // The count is exact, so adding or removing a template means changing it here too.
  EXPECT_EQ(have.size(), 14u);
}

}  // namespace
