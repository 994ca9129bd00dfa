#pragma once
// A fresh engine over the packaged content (sources and the pictures the build made), the
// attribute table loaded and the weapon types registered. Singletons touched by the weapon code
// are put back after every test.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/UI.h"
#include "game/audio/AudioManager.h"
#include "game/core/ResourceManager.h"
#include "game/core/UIBattleData.h"
#include "game/core/UIWeaponData.h"
#include "game/mission/Register.h"
#include "game/weapons/MissionControl.h"
#include "game/weapons/WeaponHandleControl.h"
#include "game/weapons/WeaponManager.h"
#include "game/weapons/WeaponsModule.h"
#include "kits/fps/PlayerEventHandler.h"
#include "kits/fps/PlayerInventory.h"
#include "kits/fps/Register.h"
#include "kits/fps/Weapon.h"
#include "kits/fps/WeaponHandler.h"
#include "kits/touch/TouchControls.h"
#include "support/EngineFixture.h"
#include "support/RecordingHud.h"

namespace game::testing {

class WeaponTest : public testing_support::EngineTest {
 protected:
  std::vector<std::filesystem::path> ContentRoots() override {
    return {std::filesystem::path(OUTBREAK_TEST_FIXTURE_DIR) / "weapons" / "content", OUTBREAK_TEST_CONTENT_DIR,
            OUTBREAK_TEST_GENERATED_CONTENT_DIR};
  }
  void SetUp() override {
    EngineTest::SetUp();
    ResourceManager::Instance().ClearCache();
    engine::RegisterRenderComponents();
    engine::RegisterPhysicsComponents();
    engine::RegisterAudioComponents();
    engine::RegisterTweenComponents();
    engine::ui::RegisterUIComponents();
    kits::fps::RegisterFpsComponents();
    kits::touch::RegisterTouchComponents();
    RegisterGameAudioComponents();  // the pick-ups' sounds follow the sound switch
    RegisterWeaponComponents();
    game::mission::RegisterMissionComponents();
    ASSERT_TRUE(ResourceManager::Instance().LoadWeaponAttributes());
  }
  void TearDown() override {
    UIBattleData::Instance().CurrentWeaponItem = nullptr;
    UIBattleData::Instance().equipmentWeaponNameList.clear();
    UIBattleData::Instance().isStarLight = {false, false, false};
    UIWeaponData::Instance().weaponAttributeDic.clear();
    ResourceManager::Instance().ClearCache();
    EngineTest::TearDown();
  }

  /// The boot object with the catalogue; Start (ownership, upgrades) runs on the next frame.
  WeaponManager* MakeCatalogue(bool start = true) {
    GameObject* boot = GameObject::Create("LoadingOnces");
    auto* manager = boot->AddComponent<WeaponManager>();
    if (start) Step();
    return manager;
  }
  /// Instantiates a template by path, failing the test when it does not build.
  GameObject* Spawn(const std::string& path) {
    auto t = engine::Resources::Load<engine::Template>(path);
    EXPECT_TRUE(t) << path;
    if (!t) return nullptr;
    GameObject* go = engine::Instantiate(*t);
    EXPECT_NE(go, nullptr) << path;
    return go;
  }
  static std::string StoredOwnership() { return PlayerPrefs::GetString(WeaponManager::kOwnedWeaponKey, "<none>"); }
};

/// A mission: the catalogue, the test player (Desert, MP5K, M4A1, AWM, Grenade below its camera)
/// and the weapon bridge, started with the equipment slots as stored.
class MissionTest : public WeaponTest {
 protected:
  void StartMission() {
    catalogue = MakeCatalogue();
    UIBattleData::Instance().EquipmentWeaponList();
    playerObject = Spawn("WeaponsTest/Player");
    ASSERT_NE(playerObject, nullptr);
    player = playerObject->GetComponent<kits::fps::PlayerEventHandler>();
    inventory = playerObject->GetComponent<kits::fps::PlayerInventory>();
    handler = playerObject->GetComponent<kits::fps::WeaponHandler>();
    control = GameObject::Create("WeaponHandleControl")->AddComponent<WeaponHandleControl>();
    Step();
  }
  kits::fps::Weapon* KitWeapon(std::string_view name) const { return handler->FindWeapon(name); }
  int Spare(std::string_view name) const {
    kits::fps::Weapon* w = KitWeapon(name);
    return w ? inventory->GetUnitCount(w->unitType().get()) : -1;
  }

  WeaponManager* catalogue = nullptr;
  GameObject* playerObject = nullptr;
  kits::fps::PlayerEventHandler* player = nullptr;
  kits::fps::PlayerInventory* inventory = nullptr;
  kits::fps::WeaponHandler* handler = nullptr;
  WeaponHandleControl* control = nullptr;
};

/// Records what the weapon code asked of the mission controller and the HUD; each part is there
/// once installed, and both go with the recorder.
struct HookRecorder : testing_support::RecordingHud, MissionControl {
  bool isSniper = false;
  bool isSniperZoom = false;
  int tryReloads = 0;
  int health = 100, maxHealth = 100;

  ~HookRecorder() override { MissionControl::Unregister(this); }
  void InstallMission() { MissionControl::Register(this); }
  void InstallHud() { RecordingHud::Register(); }

  bool IsSniper() const override { return isSniper; }
  void SetIsSniper(bool v) override { isSniper = v; }
  void SetIsSniperZoom(bool v) override { isSniperZoom = v; }
  void TryReload() override { ++tryReloads; }
  void SetPlayerHealth() override { health = maxHealth; }
  int32_t GetPlayerHealth() const override { return health; }
  int32_t GetMaxPlayerHealth() const override { return maxHealth; }
};

}  // namespace game::testing
