// Lines every zombie template up on a street and saves a screenshot: how we look at the roster.
//   zombie_lineup [--out /tmp/zombies.png] [--size 1280x720] [--seconds 1.2] [--camera x,y,z,pitch,yaw]
//                 [--pose idle|walk|fallen]
// "fallen" kills every other zombie into its ragdoll and damages the rest, to look at the fall,
// the health bars and the damage numbers. Exit code 77 means "no display here".
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "kits/enemy_ai/CombatText.h"
#include "kits/enemy_ai/EnemyAI.h"
#include "support/ShotTool.h"

namespace {

using namespace engine;

// Positions are box centres and scales are full edge lengths, so a prop standing on the ground
// gets half its height as y: the barrel is 0.9 high and sits at 0.45. Euler angles default to no
// rotation.
GameObject* Cube(const std::string& name, Vector3 at, Vector3 scale, const std::string& material, Vector3 euler = {}) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetPosition(at);
  go->transform()->SetEulerAngles(euler);
  go->transform()->SetLocalScale(scale);
  auto* r = go->AddComponent<MeshRenderer>();
  r->SetMesh("Cube");
  r->material = Resources::Load<Material>(material);
  return go;
}

// The props stand behind the rows as the default camera sees them: zombies are placed at z 0.3 to
// 4.6, the props start at 5.5 and the wall closes the view at 11. Curb, sidewalk and wall overlap
// a little in z, so no gap shows between them.
void Street() {
  GameObject* ground = GameObject::Create("Ground");
  ground->transform()->SetLocalScale({4, 1, 4});
  auto* g = ground->AddComponent<MeshRenderer>();
  g->SetMesh("Plane");
  g->material = Resources::Load<Material>("Materials/Asphalt");
  Cube("Curb", {0, 0.08f, 7.5f}, {40, 0.16f, 0.3f}, "Materials/Concrete");
  Cube("Sidewalk", {0, 0.07f, 9.2f}, {40, 0.14f, 3.2f}, "Materials/Sidewalk");
  Cube("Wall", {0, 2.5f, 11}, {40, 5, 0.5f}, "Materials/BrickDark");
  Cube("Barrel", {-7.6f, 0.45f, 5.5f}, {0.6f, 0.9f, 0.6f}, "Materials/BarrelRed");
  Cube("Crate", {7.4f, 0.4f, 6.2f}, {0.8f, 0.8f, 0.8f}, "Materials/Wood", {0, 20, 0});
  GameObject* sun = GameObject::Create("Sun");
  sun->transform()->SetEulerAngles({38, 150, 0});
  auto* light = sun->AddComponent<Light>();
  light->color = Color(1.0f, 0.78f, 0.6f, 1);
  light->intensity = 1.1f;
}

}  // namespace

// Options come first, then the display check, and only then the engine, the scene and the windowed
// run that takes the picture. Returns 2 for arguments that do not parse, 1 when the run fails or
// an error was logged, and 0 otherwise.
int main(int argc, char** argv) {
  std::string pose = "idle";
  testing_support::ShotOptions shot;
  shot.out = "/tmp/zombies.png";
  shot.seconds = 1.2f;
  // Claims only --pose and hands back false for other names. The word is not checked: one that is
  // neither walk nor fallen gives the same picture as idle.
  const bool parsed = shot.Parse("zombie_lineup", argc, argv, [&](const std::string& a, const std::string& v) {
    if (a != "--pose") return false;
    pose = v;
    return true;
  });
  if (!parsed) return 2;
  if (!testing_support::HasDisplayOrSayWhy("zombie_lineup")) return testing_support::kSkipped;
  // Templates name their components as text, so the kit's types have to be known before the first
  // zombie is instantiated.
  kits::ai::RegisterEnemyAiComponents();
  EngineConfig config;
  config.contentRoots = {OUTBREAK_TEST_CONTENT_DIR, OUTBREAK_TEST_GENERATED_CONTENT_DIR};
  config.dataDir = std::filesystem::temp_directory_path() / "outbreak-zombie-lineup";
  config.headless = false;
  Engine engine(config);
  // Fog begins at 16 while the farthest boss stands less than 11 m from the default camera, so the
  // roster itself stays unfogged.
  engine.Service<Renderer>().ApplySceneSettings(
      Json::parse(R"({"fog": {"color": "#5a4c58", "start": 16, "end": 60}, "ambient": "#58608a",
                      "ambientGround": "#3a2e2a", "sky": "#262a4e", "skyHorizon": "#c8785a"})"));
  Street();

  GameObject* cam = GameObject::Create("Main Camera");
  cam->tag = "MainCamera";
  cam->transform()->SetPositionAndRotation({0, 1.75f, -5.0f}, Quat::Euler(7, 0, 0));
  cam->AddComponent<Camera>()->fieldOfView = 62;
  // Comes after the default placement, so that a place given with --camera wins.
  shot.PlaceCamera(cam->transform());

  // Front row: the ten regulars; back row: the four bosses.
  const char* regulars[] = {"ZombieWalker",  "ZombieRunner", "ZombieWorker", "ZombiePolice",    "ZombieSoldier",
                            "ZombieArmored", "ZombieHazmat", "ZombieBrute",  "ZombieScientist", "ZombieMutant"};
  const char* bosses[] = {"BossButcher", "BossJuggernaut", "BossWarlord", "BossAbomination"};
  // Filled in placement order, regulars before bosses. The fallen pose picks its victims by index
  // here, so a zombie that failed to load shifts the roles of those after it.
  std::vector<kits::ai::EnemyAI*> all;
  // A template that does not load, or does not instantiate, leaves a hole in the row and the run
  // goes on; the count printed at the end shows it. Zombies left of centre get yaw 208, the others
  // 152.
  auto place = [&](const char* name, Vector3 at) {
    auto tpl = Resources::Load<Template>(std::string("Game/Zombies/") + name);
    if (!tpl) return;
    // Turned a little, so arms reaching for the camera still read.
    GameObject* z = Instantiate(*tpl, at, Quat::Euler(0, 180.0f + (at.x < 0 ? 28.0f : -28.0f), 0));
    if (!z) return;
    if (auto* ai = z->GetComponent<kits::ai::EnemyAI>()) all.push_back(ai);
    if (pose == "walk")
      if (auto* anim = z->GetComponent<Animator>()) anim->SetBool("Walk", true);
  };
  // Ten places 1.1 apart run from x -4.95 to 4.95, centred on the camera. Odd ones stand 0.6
  // further back, so neighbours overlap less.
  for (int i = 0; i < 10; ++i) place(regulars[i], {-4.95f + 1.1f * float(i), 0, 0.3f + float(i % 2) * 0.6f});
  for (int i = 0; i < 4; ++i) place(bosses[i], {-4.8f + 3.2f * float(i), 0, 4.6f});

  if (pose == "fallen") {
    engine.Service<kits::ai::EnemyAiSystem>().textLifetime = 4.0f;  // still up when the picture is taken
    // Runs one frame between placing the zombies and hurting them.
    engine.Tick(1.0f / 30.0f);
    for (size_t i = 0; i < all.size(); ++i) {
      const Vector3 at = all[i]->transform()->position();
      if (i % 2 == 0) {
        all[i]->ApplyDamage(1e6f, at + Vector3(0.3f, 0, -1), 400.0f);
      } else {
        // Takes two fifths of the current health, so that the bar shows a gap. The bar's 10
        // seconds outlast the default run of 1.2.
        all[i]->ApplyDamage(all[i]->health * 0.4f, at + Vector3(0, 0, -3), 400.0f);
        all[i]->ShowHealthBar(10.0f);
        // The number is a fixed sample, not the damage dealt above. Its last argument is true for
        // indices 1, 5, 9 and 13, so both variants appear in one picture.
        kits::ai::CombatText::Show(at, 54.0f, i % 4 == 1);
      }
    }
  }

  Application::SetTargetFrameRate(0);
  int code = RunWindowed(engine, shot.Window());
  const RenderStats& s = engine.Service<Renderer>().stats();
  std::printf("zombie_lineup: %zu zombies -> %s (code %d): %d renderers, %d visible, %d draw calls\n", all.size(),
              shot.out.c_str(), code, s.renderers, s.visible, s.drawCalls);
  for (const std::string& e : Log::Errors()) std::fprintf(stderr, "error: %s\n", e.c_str());
  // A picture may well have been saved when this returns 1: one logged error is enough to fail the
  // run.
  return code == 0 && Log::Errors().empty() ? 0 : 1;
}
