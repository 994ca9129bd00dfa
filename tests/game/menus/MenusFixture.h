#pragma once
// The weapon screen, the shop and the profile as the game ships them: the real layouts, templates,
// tables and weapon records, in a small menu scene (window layers, controller, weapon catalogue).
// Taps go through the real touch input.
#include <gtest/gtest.h>

#include <string>

#include "app/runtime/GameRuntime.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "engine/ui/UISystem.h"
#include "game/core/EventManager.h"
#include "game/core/EventStringEnum.h"
#include "game/core/GameConst.h"
#include "game/core/NumberText.h"
#include "game/core/ResourceManager.h"
#include "game/core/UIBattleData.h"
#include "game/core/UIShopData.h"
#include "game/core/UIWeaponData.h"
#include "game/persistence/ArchiveData.h"
#include "game/ui/EventTriggerListener.h"
#include "game/ui/Tips.h"
#include "game/ui/UIBaseWindow.h"
#include "game/ui/UIMainController.h"
#include "game/ui/UIWindowManager.h"
#include "game/weapons/WeaponManager.h"
#include "support/EngineFixture.h"

namespace game::menus_test {

class MenusTest : public testing_support::EngineTest {
 protected:
  std::vector<std::filesystem::path> ContentRoots() override {
    return {std::filesystem::path(OUTBREAK_TEST_FIXTURE_DIR) / "menus" / "content", OUTBREAK_TEST_CONTENT_DIR,
            OUTBREAK_TEST_GENERATED_CONTENT_DIR};
  }
  void SetUp() override {
    EngineTest::SetUp();
    static bool registered = [] {
      outbreak::RegisterGameRuntime();
      return true;
    }();
    (void)registered;
    ResourceManager::Instance().ClearCache();
    auto& resources = ResourceManager::Instance();
    ASSERT_TRUE(resources.LoadWeaponMessageThings());
    ASSERT_TRUE(resources.LoadShopText());
    ASSERT_TRUE(resources.LoadWeaponAttributes());
    EventTriggerListener::SetClickSoundPlayer([] {});
    GameConst::SetLanguageSource([this] { return language; });
    testing_support::SetScreenSize(1334, 750);
  }
  void TearDown() override {
    EventTriggerListener::SetClickSoundPlayer({});
    GameConst::SetLanguageSource({});
    UIBattleData::Instance().equipmentWeaponNameList.clear();
    EngineTest::TearDown();
    EventDispatcher::GetInstance().GetEventManagerInstance().Clear();
    UIWeaponData::Instance().weaponAttributeDic.clear();
    UIShopData::Instance().ShopItemDic.clear();
  }

  /// Loads the menu scene and runs its first frames; the equipped weapons come from the save.
  UIMainController* LoadMenu() {
    EXPECT_TRUE(engine::SceneManager::LoadScene("WeaponScreensMenu"));
    Step(2);
    UIBattleData::Instance().EquipmentWeaponList();
    return UIMainController::Instance;
  }
  /// The catalogue of the menu scene (loaded first when it is not).
  WeaponManager& Catalogue() {
    if (!WeaponManager::Instance) LoadMenu();
    return *WeaponManager::Instance;
  }
  WeaponItem& Weapon(const std::string& name) { return *Catalogue().FindWeapon(name); }
  ArchiveData& Archive() { return ArchiveData::Instance(); }

  /// Taps the centre of a control through the touch input, as a player would.
  void Tap(GameObject* control) {
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(control->activeInHierarchy()) << control->name << " is hidden";
    engine::ui::UISystem::Get().Refresh();
    auto* rect = engine::ui::RectTransform::Of(control->transform());
    ASSERT_NE(rect, nullptr);
    Vector2 p = rect->screenCenter();
    auto& input = engine->Service<engine::InputState>();
    input.FingerEvent(3, p, TouchPhase::Began);
    Step();
    input.FingerEvent(3, p, TouchPhase::Ended);
    Step();
  }
  /// A control of an open window by name (the first one in Transform::FindDeep's order).
  static GameObject* Control(UIType window, const char* name) {
    UIBaseWindow* w = UIWindowManager::GetInstance().FindWindow(window);
    Transform* found = w ? w->transform()->FindDeep(name) : nullptr;
    return found ? found->gameObject() : nullptr;
  }
  static std::string TextOf(GameObject* go) {
    auto* t = go ? go->GetComponent<engine::ui::Text>() : nullptr;
    return t ? t->displayedText() : std::string("<no text>");
  }
  static std::string TextOf(UIType window, const char* name) { return TextOf(Control(window, name)); }
  static bool Visible(UIType window, const char* name) {
    GameObject* go = Control(window, name);
    return go && go->activeInHierarchy();
  }
  /// The message of the newest toast, or "".
  std::string LastToast() {
    std::string last;
    for (Tips* tip : engine->world().FindObjectsOfType<Tips>())
      if (tip->stringContent && !tip->gameObject()->IsDestroyQueued()) last = tip->stringContent->displayedText();
    return last;
  }

  GameLanguage language = GameLanguage::English;
};

}  // namespace game::menus_test
