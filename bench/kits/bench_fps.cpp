// A steady player frame: a finger dragging on the look pad, another holding the stick, the fire
// button held on a weapon with ammunition to spare, shots handed to a call-back. Measured per
// frame (Engine::Tick at 60 fps); the kits' share of a mission frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "kits/fps/PlayerController.h"
#include "kits/fps/PlayerDamageHandler.h"
#include "kits/fps/PlayerEventHandler.h"
#include "kits/fps/PlayerInventory.h"
#include "kits/fps/WeaponHandler.h"
#include "kits/touch/TouchControls.h"

namespace {

using namespace engine;

// Builds the touch controls and the player in code, puts three fingers down and ticks once before
// the timed loop, so that setup and the frame that takes in the new touches stay out of the
// measurement.
void BM_PlayerFrame(benchmark::State& state) {
  Log::SetEcho(false);
  EngineConfig config;
  config.dataDir = std::filesystem::temp_directory_path() / "outbreak-bench-fps";
  Engine eng(config);

  auto addControl = [](const char* name, kits::touch::ControlKind kind, Vector2 lo, Vector2 hi) {
    auto* c = GameObject::Create(name)->AddComponent<kits::touch::TouchControl>();
    c->kind = kind;
    c->offsetMin = lo;
    c->offsetMax = hi;
  };
  // The finger positions further down depend on these rectangles: (900, 400) falls in LookPad,
  // (150, 150) is the middle of MoveStick and (1184, 150) the middle of Attack, which itself lies
  // within LookPad's area.
  addControl("LookPad", kits::touch::ControlKind::Pad, {667, 0}, {1334, 750});
  addControl("MoveStick", kits::touch::ControlKind::Joystick, {50, 50}, {250, 250});
  addControl("Attack", kits::touch::ControlKind::Button, {1084, 50}, {1284, 250});

  auto ammo = kits::fps::ItemType::Make("Ammo", kits::fps::ItemKind::Unit);
  auto rifle = kits::fps::ItemType::Make("Rifle", kits::fps::ItemKind::UnitBank, 1000000, ammo);
  GameObject* player = GameObject::Create("Player");
  // Kept inactive until the components, the camera and the gun are in place, so that none of them
  // starts on a half-built player.
  player->SetActive(false);
  auto* events = player->AddComponent<kits::fps::PlayerEventHandler>();
  auto* inventory = player->AddComponent<kits::fps::PlayerInventory>();
  GameObject* eye = GameObject::Create("FPSCamera");
  eye->transform()->SetParent(player->transform(), false);
  eye->AddComponent<Camera>();
  GameObject* gun = GameObject::Create("Rifle");
  gun->transform()->SetParent(eye->transform(), false);
  gun->AddComponent<kits::fps::Weapon>()->SetItemType(rifle);
  gun->GetComponent<kits::fps::Weapon>()->fireRate = 10;
  gun->AddComponent<kits::fps::ProjectileShooter>();
  auto* weapons = player->AddComponent<kits::fps::WeaponHandler>();
  player->AddComponent<kits::fps::PlayerDamageHandler>();
  player->AddComponent<kits::fps::PlayerLook>();
  player->AddComponent<kits::fps::FirstPersonInput>();
  player->SetActive(true);
  inventory->TryAddItem(rifle, 1);
  int shots = 0;
  // Counts the shot and returns null: no projectile object is made here, so none pile up as the
  // loop runs.
  weapons->createShot = [&](const kits::fps::ShotRequest&) {
    ++shots;
    return static_cast<GameObject*>(nullptr);
  };

  InputState& input = Input::State();
  input.FingerEvent(1, {900, 400}, TouchPhase::Began);
  input.FingerEvent(2, {150, 150}, TouchPhase::Began);
  input.FingerEvent(3, {1184, 150}, TouchPhase::Began);
  eng.Tick(1.0f / 60.0f);
  float x = 900;
  for (auto _ : state) {
    // Drags right by 3 a frame up to 1203, then jumps back to 900: a cycle of 102 frames that
    // stays within the pad's 667 to 1334.
    x = x > 1200 ? 900 : x + 3;
    input.FingerEvent(1, {x, 400}, TouchPhase::Moved);
    // Finger 3 gets no event after Began, so the fire button stays held.
    input.FingerEvent(2, {200, 180}, TouchPhase::Moved);
    eng.Tick(1.0f / 60.0f);
  }
  state.counters["shots"] = shots;
  benchmark::DoNotOptimize(events->CurrentWeaponAmmoCount.Get());
}
BENCHMARK(BM_PlayerFrame);

}  // namespace
