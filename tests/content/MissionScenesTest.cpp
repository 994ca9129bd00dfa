// The shipped scenes as the game uses them: every object the mission looks up by name exists, the
// spawn points follow the naming rules, and every spawn point of every level can walk to that level's
// start point on the baked navmesh (4 maps x 12 levels).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "app/runtime/GameRuntime.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/image/Texture.h"
#include "engine/nav/NavComponents.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "game/mission/GameManager.h"
#include "game/mission/bot/MissionRun.h"
#include "game/weapons/WeaponHandleControl.h"
#include "game/weapons/WeaponZoom.h"
#include "game/weapons/ZoomReload.h"
#include "kits/fps/Weapon.h"
#include "kits/pool/SpawnPool.h"
#include "kits/touch/TouchControls.h"
#include "support/EngineFixture.h"

namespace {

using namespace engine;

constexpr int kLevels = 12;
constexpr uint32_t kStatic = (1u << 12) | (1u << 13) | (1u << 14);  // Ground, Wall, Prop

void RegisterEverything() {
  static bool done = false;
  if (done) return;
  done = true;
  // The scenes carry the game's own components (player rig, controller, UI, boot) too.
  outbreak::RegisterGameRuntime();
}

bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

enum class Kind { Patrol, Jump, Chase, Waypoint };

// How the spawner reads a child of a level node.
Kind KindOf(const std::string& name) {
  if (Contains(name, "waypoint")) return Kind::Waypoint;
  if (Contains(name, "SpawnPos")) return Kind::Patrol;
  if (Contains(name, "SpawnJump")) return Kind::Jump;
  return Kind::Chase;
}

struct Level {
  Transform* start = nullptr;
  std::vector<Transform*> spawns;  // in child order
  std::vector<Transform*> waypoints;
};

// Where an enemy from this spawn point first stands on the ground: jumpers land on the curve's end.
Vector3 GroundPoint(Transform* spawn) {
  if (KindOf(spawn->gameObject()->name) == Kind::Jump && spawn->childCount() == 4)
    return spawn->GetChild(3)->position();
  return spawn->position();
}

float YawOf(Transform* t) {
  const Vector3 f = t->rotation() * Vector3(0, 0, 1);
  return std::atan2(f.x, f.z) * 57.29578f;
}

float AngleBetween(float a, float b) {
  float d = std::fmod(a - b + 540.0f, 360.0f) - 180.0f;
  return std::fabs(d);
}

class SceneTest : public testing_support::EngineTest {
 protected:
  std::vector<std::filesystem::path> ContentRoots() override {
    return {OUTBREAK_TEST_CONTENT_DIR, OUTBREAK_TEST_GENERATED_CONTENT_DIR};
  }

  void Load(const std::string& name) {
    RegisterEverything();
    // Bake fresh from the scene rather than from a cache another run left behind.
    engine->Service<NavSystem>().useCache = false;
    ASSERT_TRUE(engine->scenes().LoadScene(name)) << name;
    ASSERT_TRUE(Log::Errors().empty()) << name << ": " << Log::Errors().front();
  }
  // A mission scene is loaded the way a mission starts (tables, catalogue, map selection), so its
  // controller wakes on real data; level 0, no bot.
  void LoadMission(const std::string& name) {
    RegisterEverything();
    engine->Service<NavSystem>().useCache = false;
    static const std::vector<std::string> kMaps = {"Scene12", "Scene23", "Scene42", "Scene44"};
    game::mission::MissionOptions o;
    o.map = static_cast<int>(std::find(kMaps.begin(), kMaps.end(), name) - kMaps.begin());
    o.bot = false;
    o.scene = name;
    ASSERT_EQ(game::mission::BeginMission(o), "") << name;
    ASSERT_TRUE(Log::Errors().empty()) << name << ": " << Log::Errors().front();
  }
};

class MissionSceneTest : public SceneTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    LoadMission(GetParam());
    Transform* starts = Find("PlayerPosition");
    Transform* enemies = Find("EnemyPosition");
    ASSERT_TRUE(starts && enemies);
    ASSERT_EQ(starts->childCount(), kLevels);
    ASSERT_EQ(enemies->childCount(), kLevels);
    for (int i = 0; i < kLevels; ++i) {
      Level level;
      level.start = starts->GetChild(i);
      Transform* node = enemies->GetChild(i);
      for (int c = 0; c < node->childCount(); ++c) {
        Transform* p = node->GetChild(c);
        (KindOf(p->gameObject()->name) == Kind::Waypoint ? level.waypoints : level.spawns).push_back(p);
      }
      levels.push_back(level);
    }
  }

  Transform* Find(const char* path) {
    GameObject* go = GameObject::Find(path);
    return go ? go->transform() : nullptr;
  }

  std::string Where(int level, Transform* t) const {
    return std::string(GetParam()) + " level " + std::to_string(level + 1) + " " + (t ? t->gameObject()->name : "");
  }

  std::vector<Level> levels;
};

// Every sound a scene or template plays (impacts, pick-ups, charges, grenades) follows the player's
// sound or music switch. The audio manager's own sources follow it through the manager, and the
// enemy kit's zombies get their follower when the mission spawns them.
TEST(ContentSounds, EveryAudioSourceFollowsASetting) {
  namespace fs = std::filesystem;
  std::vector<std::string> unswitched;
  std::function<void(const nlohmann::json&, const std::string&, bool)> walk =
      [&](const nlohmann::json& node, const std::string& where, bool managed) {
        bool source = false, follows = false;
        for (const auto& c : node.value("components", nlohmann::json::array())) {
          const std::string type = c.value("type", "");
          source |= type == "AudioSource";
          follows |= type == "AudioVolumeRunTimeManager";
          managed |= type == "AudioManager" || type == "EnemyAI";
        }
        const std::string here = where + "/" + node.value("name", node.value("template", "?"));
        if (source && !follows && !managed) unswitched.push_back(here);
        for (const auto& child : node.value("children", nlohmann::json::array())) walk(child, here, managed);
      };
  for (const auto& entry : fs::recursive_directory_iterator(OUTBREAK_TEST_CONTENT_DIR)) {
    const auto ext = entry.path().extension();
    if (ext != ".prefab" && ext != ".scene") continue;
    std::ifstream in(entry.path());
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << entry.path();
    const std::string file = fs::relative(entry.path(), OUTBREAK_TEST_CONTENT_DIR).generic_string();
    if (doc.contains("objects"))
      for (const auto& object : doc["objects"]) walk(object, file, false);
    else
      walk(doc, file, false);
  }
  EXPECT_TRUE(unswitched.empty()) << "plays whatever the sound switch says: " << testing::PrintToString(unswitched);
}

TEST_P(MissionSceneTest, HasEveryObjectTheMissionLooksUp) {
  for (const char* path : {"Player", "GameManager", "Spawn Pool", "LookPad", "UIRoot/EnemyInstructions",
                           "UIRoot/UICrosshair", "UIRoot/UIRootMain", "PlayerPosition", "EnemyPosition"})
    EXPECT_NE(GameObject::Find(path), nullptr) << GetParam() << ": no " << path;
  // The reload ring waits hidden until a reload; it is looked up below the UI root, hidden or not.
  GameObject* ui = GameObject::Find("UIRoot");
  ASSERT_NE(ui, nullptr);
  EXPECT_NE(ui->transform()->Find("ReloadTime/FillImage"), nullptr) << GetParam() << ": no UIRoot/ReloadTime/FillImage";
  // The mission's parts as the scene carries them.
  GameObject* controller = GameObject::Find("GameManager");
  ASSERT_NE(controller, nullptr);
  EXPECT_NE(controller->GetComponent<game::mission::GameManager>(), nullptr);
  EXPECT_NE(game::WeaponHandleControl::Instance, nullptr);
  GameObject* rig = GameObject::Find("Player");
  ASSERT_NE(rig, nullptr);
  EXPECT_NE(rig->GetComponent<game::ZoomReload>(), nullptr) << "the player's inventory";
  for (const char* control : {"LookPad", "Attack", "MoveStick"})
    EXPECT_NE(kits::touch::TouchControls::Get().Find(control), nullptr)
        << GetParam() << ": no touch control " << control;
  GameObject* pool = GameObject::Find("Spawn Pool");
  ASSERT_NE(pool, nullptr);
  EXPECT_NE(pool->GetComponent<kits::SpawnPool>(), nullptr);
  EXPECT_EQ(pool->transform()->parent(), nullptr) << "the pool is a root object";

  // The player stands on the first start point and sees through its own camera.
  GameObject* player = GameObject::Find("Player");
  ASSERT_NE(player, nullptr);
  Camera* main = Camera::main();
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->transform()->parent(), player->transform());
  EXPECT_EQ(main->gameObject()->name, "Main Camera");
  EXPECT_LT(glm::length(player->transform()->position() - levels[0].start->position()), 0.01f);

  EXPECT_NE(engine->world().FindObjectOfType<Light>(), nullptr);
  const Json& settings = engine->scenes().activeScene().settings;
  for (const char* key : {"fog", "ambient", "sky"}) EXPECT_TRUE(settings.contains(key)) << key;
}

TEST_P(MissionSceneTest, LevelsFollowTheSpawnNamingRules) {
  for (int i = 0; i < kLevels; ++i) {
    const Level& level = levels[i];
    EXPECT_GE(level.spawns.size(), 4u) << Where(i, nullptr);
    EXPECT_LE(level.spawns.size(), 8u) << Where(i, nullptr);
    std::set<Kind> kinds;
    for (Transform* s : level.spawns) {
      const std::string& name = s->gameObject()->name;
      kinds.insert(KindOf(name));
      if (KindOf(name) == Kind::Patrol) {
        // The patrol takes the first waypoint whose name contains the spawn point's name.
        Transform* match = nullptr;
        for (Transform* w : level.waypoints)
          if (!match && Contains(w->gameObject()->name, name.c_str())) match = w;
        ASSERT_NE(match, nullptr) << Where(i, s) << " has no waypoint";
        EXPECT_GT(glm::length(match->position() - s->position()), 4.0f) << Where(i, s) << ": waypoint on top of it";
      }
      if (KindOf(name) == Kind::Jump) {
        ASSERT_EQ(s->childCount(), 4) << Where(i, s) << ": a jump needs start, two control points and end";
        EXPECT_GT(s->GetChild(0)->position().y, s->GetChild(3)->position().y + 1.5f) << Where(i, s) << ": no drop";
      }
      // The mission limits the view to +-90 degrees around the start's yaw: enemies come from in front.
      const Vector3 from = level.start->position(), to = GroundPoint(s);
      const float yaw = std::atan2(to.x - from.x, to.z - from.z) * 57.29578f;
      EXPECT_LT(AngleBetween(yaw, YawOf(level.start)), 90.0f) << Where(i, s) << " is behind the player";
      const float d = glm::length(Vector3(to.x - from.x, 0, to.z - from.z));
      EXPECT_GE(d, 12.0f) << Where(i, s) << " is too close to the start";
      EXPECT_LE(d, 45.0f) << Where(i, s) << " is too far from the start";
    }
    EXPECT_EQ(kinds.size(), 3u) << Where(i, nullptr) << ": wants patrol, jump and chase spawns";
    EXPECT_EQ(KindOf(level.spawns.front()->gameObject()->name), Kind::Chase)
        << Where(i, nullptr) << ": the boss comes out of the first spawn point; keep a ground chase point there";
  }
}

TEST_P(MissionSceneTest, EveryPointStandsOnTheNavMeshInTheOpen) {
  auto check = [&](int level, Transform* t, const Vector3& p) {
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition(p, hit, 0.5f))
        << Where(level, t) << " is off the navmesh at " << p.x << ", " << p.y << ", " << p.z;
    // Chest height of a body standing there touches no level geometry.
    const auto inside = Physics::OverlapSphere(p + Vector3(0, 1.0f, 0), 0.3f, kStatic);
    EXPECT_TRUE(inside.empty()) << Where(level, t) << " is inside " << inside.front()->transform()->GetPath();
  };
  ASSERT_TRUE(engine->Service<NavSystem>().hasMesh());
  for (int i = 0; i < kLevels; ++i) {
    check(i, levels[i].start, levels[i].start->position());
    for (Transform* s : levels[i].spawns) check(i, s, GroundPoint(s));
    for (Transform* w : levels[i].waypoints) check(i, w, w->position());
  }
}

TEST_P(MissionSceneTest, EverySpawnPointReachesItsLevelsStart) {
  for (int i = 0; i < kLevels; ++i) {
    const Vector3 start = levels[i].start->position();
    std::vector<Transform*> points = levels[i].spawns;
    points.insert(points.end(), levels[i].waypoints.begin(), levels[i].waypoints.end());
    for (Transform* s : points) {
      NavMeshPath path;
      ASSERT_TRUE(NavMesh::CalculatePath(GroundPoint(s), start, NavMesh::AllAreas, path)) << Where(i, s);
      EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete) << Where(i, s) << " cannot walk to the start";
      ASSERT_FALSE(path.corners.empty());
      EXPECT_LT(glm::length(path.corners.back() - start), 0.6f) << Where(i, s);
    }
  }
}

TEST_P(MissionSceneTest, JumpCurvesStayClearOfGeometry) {
  int jumps = 0;
  for (int i = 0; i < kLevels; ++i) {
    for (Transform* s : levels[i].spawns) {
      if (KindOf(s->gameObject()->name) != Kind::Jump || s->childCount() != 4) continue;
      ++jumps;
      Vector3 p[4];
      for (int k = 0; k < 4; ++k) p[k] = s->GetChild(k)->position();
      EXPECT_LT(glm::length(p[0] - s->position()), 0.01f) << Where(i, s) << ": the curve starts where it spawns";
      // The body's centre follows the curve the spawner samples (60 steps); it must not cross a wall.
      const Vector3 lift(0, 0.9f, 0);
      Vector3 prev = p[0];
      for (int k = 1; k <= 60; ++k) {
        const float t = float(k) / 60.0f, u = 1.0f - t;
        const Vector3 q = u * u * u * p[0] + 3 * u * u * t * p[1] + 3 * u * t * t * p[2] + t * t * t * p[3];
        RaycastHit hit;
        EXPECT_FALSE(Physics::Linecast(prev + lift, q + lift, hit, kStatic))
            << Where(i, s) << " jumps through " << hit.transform->GetPath() << " at step " << k;
        prev = q;
      }
    }
  }
  EXPECT_GE(jumps, kLevels);
}

TEST_P(MissionSceneTest, SurfacesAndObjectivesAreTaggedAndSolid) {
  auto& world = engine->world();
  // A surface tag only works on something a bullet can hit.
  for (const char* tag : {"Wood", "Iron", "IceWall", "Barrel", "NullCollider"}) {
    auto tagged = world.FindAllWithTag(tag);
    EXPECT_FALSE(tagged.empty()) << GetParam() << ": nothing tagged " << tag;
    for (GameObject* go : tagged)
      EXPECT_NE(go->GetComponent<Collider>(), nullptr)
          << go->transform()->GetPath() << " is tagged " << tag << " but has no collider";
  }
  const auto barrels = world.FindAllWithTag("Barrel");
  EXPECT_GE(barrels.size(), 4u);
  EXPECT_LE(barrels.size(), 8u);
  const auto c4 = world.FindAllWithTag("C4Point");
  EXPECT_GE(c4.size(), 6u);
  EXPECT_LE(c4.size(), 10u);
  for (GameObject* point : c4) {
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition(point->transform()->position(), hit, 0.5f)) << point->name;
  }
  // Level geometry sits on the level layers, where bullets, blasts and the navmesh bake look for it.
  for (Collider* c : world.FindObjectsOfType<Collider>()) {
    if (c->transform()->root()->gameObject()->name == "Player") continue;  // the player's body, on its own layer
    const int layer = c->gameObject()->layer;
    EXPECT_TRUE(layer >= 12 && layer <= 14) << c->transform()->GetPath() << " is on layer " << layer;
  }
}

INSTANTIATE_TEST_SUITE_P(Maps, MissionSceneTest, ::testing::Values("Scene12", "Scene23", "Scene42", "Scene44"));

// What the player sees of every weapon the rig holds: the gun right of and below the crosshair, in a
// hand, and nothing of it or of the arms that could be in view nearer than the near plane (which
// would show as a cut-open part in front of the eye).
TEST_F(SceneTest, HeldWeaponsSitLowerRightInHandAndClearOfTheNearPlane) {
  ASSERT_NO_FATAL_FAILURE(LoadMission("Scene12"));
  Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  const float tanHalf = std::tan(cam->fieldOfView * 0.5f * Mathf::Deg2Rad);
  const Matrix4x4 toCamera = cam->transform()->worldToLocalMatrix();
  int weapons = 0;
  for (Transform* w : cam->transform()->children()) {
    if (!w->gameObject()->GetComponent<kits::fps::Weapon>()) continue;
    ++weapons;
    SCOPED_TRACE(w->gameObject()->name);
    Transform* gun = w->Find("Model/Model");
    ASSERT_NE(gun, nullptr) << "the model's template keeps its root Model child";
    EXPECT_NE(w->Find("Model/HandRight"), nullptr);
    Vector3 lo(1e9f), hi(-1e9f);
    for (MeshRenderer* r : w->gameObject()->GetComponentsInChildren<MeshRenderer>(true)) {
      ASSERT_NE(r->mesh, nullptr) << r->transform()->GetPath();
      const render::Bounds b = r->mesh->bounds().Transformed(toCamera * r->transform()->localToWorldMatrix());
      // A part reaching nearer than twice the near plane must be wholly below the view over its depth.
      if (b.min().z < 2.0f * cam->nearClipPlane) {
        EXPECT_LT(b.max().y, -b.max().z * tanHalf) << r->transform()->GetPath() << " comes to " << b.min().z << " m";
      }
      if (r->transform()->IsChildOf(gun)) {
        lo = glm::min(lo, b.min());
        hi = glm::max(hi, b.max());
      }
    }
    const Vector3 centre = (lo + hi) * 0.5f;
    EXPECT_GT(centre.x, 0.0f);
    EXPECT_LT(centre.y, 0.0f);
  }
  EXPECT_EQ(weapons, 11);
}

class FrontSceneTest : public SceneTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FrontSceneTest, LoadsWithACameraALightAndItsRoots) {
  Load(GetParam());
  EXPECT_NE(Camera::main(), nullptr);
  EXPECT_NE(engine->world().FindObjectOfType<Light>(), nullptr);
  EXPECT_FALSE(engine->world().FindObjectsOfType<MeshRenderer>().empty()) << "a backdrop to look at";
  const std::string name = GetParam();
  const std::vector<const char*> roots =
      name == "Loading" ? std::vector<const char*>{"SplashCanvas"}
                        : std::vector<const char*>{"UIController", "UIMain", "UIRootBack", "UIRootFront", "UIRootHelp"};
  for (const char* root : roots) {
    GameObject* go = GameObject::Find(root);
    ASSERT_NE(go, nullptr) << name << ": no " << root;
    EXPECT_EQ(go->transform()->parent(), nullptr) << root << " is a root object";
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, FrontSceneTest, ::testing::Values("Loading", "Start"));

}  // namespace
