// Sniper zoom: the button follows the sniper weapon in the hand, the overlay follows the kit's
// zoom and kicks on sniper shots, the reload ring, the look-pad purchase and the reload delays.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/core/EventManager.h"
#include "game/core/EventStringEnum.h"
#include "game/core/GameUtility.h"
#include "game/persistence/ArchiveData.h"
#include "game/weapons/ReloadTimeLookPad.h"
#include "game/weapons/WeaponZoom.h"
#include "game/weapons/WeaponZoomBtn.h"
#include "game/weapons/ZoomReload.h"
#include "tests/game/weapons/WeaponTestSupport.h"

namespace game::testing {
namespace {

EventManager& Bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }

class WeaponZoomTest : public MissionTest {
 protected:
  void SetUp() override {
    MissionTest::SetUp();
    hooks.InstallMission();
    hooks.InstallHud();
  }
  void TearDown() override {
    Bus().Clear();
    MissionTest::TearDown();
  }
  void StartWithHud(const char* held, const char* slot1 = "AWM") {
    ArchiveData::Instance().SetEquipmentWeapons(1, slot1);
    ArchiveData::Instance().SetPlayerLastUsedWeaponName(held);
    hud = Spawn("WeaponsTest/Hud");
    hud->name = "UIRoot";  // as in the mission scene, which renames its instance
    StartMission();
    zoomBtn = Find<WeaponZoomBtn>("ZoomBtn");
    overlay = Find<WeaponZoom>("ZoomOverlay");
    pad = Find<ReloadTimeLookPad>("LookPad");
    pad->Awake();  // again, now that "UIRoot" can be found
  }
  template <class T>
  T* Find(const char* name) {
    return GameUtility::FindDeepChild<T>(hud->transform(), name);
  }
  bool ButtonShown() { return zoomBtn->_zoomImgIcon->enabled(); }

  HookRecorder hooks;
  GameObject* hud = nullptr;
  WeaponZoomBtn* zoomBtn = nullptr;
  WeaponZoom* overlay = nullptr;
  ReloadTimeLookPad* pad = nullptr;
};

TEST_F(WeaponZoomTest, ButtonFollowsTheSniperWeaponInTheHand) {
  StartWithHud("Desert");
  EXPECT_FALSE(ButtonShown());
  ASSERT_TRUE(control->SetWeaponByName("AWM"));
  Step();
  EXPECT_FALSE(ButtonShown());  // announced 0.05 s after the weapon comes out
  driver->RunFor(0.1f);
  EXPECT_TRUE(ButtonShown());
  EXPECT_TRUE(hooks.isSniper);
  EXPECT_TRUE(zoomBtn->_doScale->tween().IsPlaying());
  driver->RunFor(2.1f);
  EXPECT_FALSE(zoomBtn->_doScale->tween().IsPlaying());  // the pulse plays for 2 s

  ASSERT_TRUE(control->SetWeaponByName("Desert"));  // a non-sniper weapon: the same name hides
  EXPECT_FALSE(ButtonShown());
  EXPECT_FALSE(hooks.isSniper);
}

TEST_F(WeaponZoomTest, AnotherSniperWeaponsHideIsIgnored) {
  StartWithHud("Desert");
  struct Step {
    bool show;
    const char* name;
    bool shownAfter;
  };
  // Switching between two sniper weapons: the new one shows before the old one's hide arrives.
  for (Step s :
       {Step{true, "AWM", true}, Step{true, "AWM2", true}, Step{false, "AWM", true}, Step{false, "AWM2", false}}) {
    Bus().TriggerEvent(EventStringEnum::OnAWMSelected, s.show, std::string(s.name));
    EXPECT_EQ(ButtonShown(), s.shownAfter) << s.show << " " << s.name;
    EXPECT_EQ(hooks.isSniper, s.shownAfter);
  }
}

TEST_F(WeaponZoomTest, ButtonTogglesTheScopeAndTheOverlayFollows) {
  StartWithHud("AWM");
  driver->RunFor(0.5f);
  ASSERT_TRUE(ButtonShown());
  auto images = overlay->gameObject()->GetComponentsInChildren<engine::ui::Image>();
  EXPECT_EQ(images.size(), 5u);
  zoomBtn->_zoomBtn->onClick.Invoke();
  EXPECT_TRUE(player->Zoom.Active());
  EXPECT_TRUE(hooks.isSniperZoom);
  for (auto* image : overlay->gameObject()->GetComponentsInChildren<engine::ui::Image>()) EXPECT_TRUE(image->enabled());
  zoomBtn->_zoomBtn->onClick.Invoke();
  EXPECT_FALSE(player->Zoom.Active());
  EXPECT_FALSE(hooks.isSniperZoom);
  for (auto* image : overlay->gameObject()->GetComponentsInChildren<engine::ui::Image>())
    EXPECT_FALSE(image->enabled());
  // The overlay is twice as wide as the screen is high.
  auto* rect = dynamic_cast<engine::ui::RectTransform*>(overlay->transform());
  ASSERT_NE(rect, nullptr);
  EXPECT_FLOAT_EQ(rect->sizeDelta().x, 2.0f * rect->sizeDelta().y);
}

TEST_F(WeaponZoomTest, SniperShotsKickTheOverlayOnlyWhileZoomed) {
  StartWithHud("AWM");
  Transform* t = overlay->transform();
  Bus().TriggerEvent(EventStringEnum::OnWeaponFired);  // not zoomed
  driver->RunFor(0.1f);
  EXPECT_FLOAT_EQ(t->localScale().y, 1.0f);
  EXPECT_FLOAT_EQ(t->localPosition().y, 0.0f);

  overlay->OnZoom(true);
  Bus().TriggerEvent(EventStringEnum::OnWeaponFired);
  driver->RunFor(0.1f);
  EXPECT_NEAR(t->localScale().y, WeaponZoom::kKickScale, 1e-3);
  EXPECT_NEAR(t->localPosition().y, WeaponZoom::kKickHeight, 1e-2);
  driver->RunFor(0.15f);
  EXPECT_NEAR(t->localScale().y, 1.0f, 1e-3);
  EXPECT_NEAR(t->localPosition().y, 0.0f, 1e-2);
}

TEST_F(WeaponZoomTest, ReloadRingEmptiesAtSixtyFramesPerSecond) {
  StartWithHud("Desert");  // reload time 2 s in the test player
  GameObject* crosshair = Find<Transform>("UICrosshair")->gameObject();
  GameObject* ring = GameUtility::FindDeepChild(hud->transform(), "ReloadTime")->gameObject();
  auto* fill = Find<engine::ui::Image>("FillImage");
  pad->OnStartReload();
  EXPECT_FALSE(crosshair->activeSelf());
  EXPECT_TRUE(ring->activeSelf());
  EXPECT_FLOAT_EQ(fill->fillAmount(), 1.0f);
  Step(60);
  EXPECT_NEAR(fill->fillAmount(), 0.5f, 0.01f);
  Step(61);
  EXPECT_NEAR(fill->fillAmount(), 0.0f, 0.01f);
  EXPECT_FALSE(ring->activeSelf());
  EXPECT_TRUE(crosshair->activeSelf());
  EXPECT_FALSE(pad->isOver);
}

TEST_F(WeaponZoomTest, ReloadRingFollowsRealTimeAtThirtyFramesPerSecond) {
  StartWithHud("Desert");
  driver = std::make_unique<engine::HeadlessDriver>(*engine, 1.0f / 30.0f);
  GameObject* ring = GameUtility::FindDeepChild(hud->transform(), "ReloadTime")->gameObject();
  auto* fill = Find<engine::ui::Image>("FillImage");
  pad->OnStartReload();
  Step(61);
  EXPECT_FALSE(ring->activeSelf());              // hidden after 2 s ...
  EXPECT_NEAR(fill->fillAmount(), 0.5f, 0.02f);  // ... still half full
}

// Every aiming touch lands on the pad: it buys only when a reload is due and the spare rounds
// cannot pay for it, and the HUD shows a price only when it was paid.
TEST_F(WeaponZoomTest, PadBuysAMagazineOnlyWhenAReloadNeedsOne) {
  struct Case {
    const char* label;
    int loaded, spare, cash;
    bool bought;
  };
  // MP5K: magazine 30, price 60.
  const Case cases[] = {
      {"FullMagazineSpareLeft", 30, 50, 1000, false},
      {"FullMagazineNoSpare", 30, 0, 1000, false},
      {"PartlyLoadedWithSpare", 12, 50, 1000, false},
      {"OutOfSpare", 12, 0, 1000, true},
      {"Empty", 0, 0, 1000, true},
      {"CashExactlyThePrice", 12, 0, 60, false},
      {"TooLittleCash", 12, 0, 59, false},
  };
  StartWithHud("MP5K", "MP5K");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    hooks.bulletTexts.clear();
    KitWeapon("MP5K")->ammoCount = c.loaded;
    player->CurrentWeaponClipCount.Set(c.spare);
    ArchiveData::Instance().SetPlayerCash(c.cash);
    engine::ui::PointerEventData e;
    pad->OnPointerDown(e);
    EXPECT_EQ(hooks.bulletTexts, c.bought ? std::vector<std::string>{"-60"} : std::vector<std::string>{});
    EXPECT_EQ(Spare("MP5K"), c.bought ? c.spare + 30 : c.spare);
    EXPECT_EQ(ArchiveData::Instance().GetPlayerCash(), c.bought ? c.cash - 60 : c.cash);
  }
}

TEST_F(WeaponZoomTest, EmptyMagazineReloadWaitsLongerForASniper) {
  struct Case {
    const char* weapon;
    bool zoomed;
    float delay;
  };
  for (Case c :
       {Case{"Desert", false, ZoomReload::kReloadDelay}, Case{"AWM", true, ZoomReload::kSniperZoomedReloadDelay},
        Case{"AWM", false, ZoomReload::kSniperReloadDelay}}) {
    SCOPED_TRACE(std::string(c.weapon) + (c.zoomed ? " zoomed" : ""));
    StartWithHud(c.weapon);
    driver->RunFor(0.3f);
    hooks.isSniper = std::string(c.weapon) == "AWM";
    if (c.zoomed) {
      ASSERT_TRUE(player->Zoom.TryStart());
    }
    kits::fps::Weapon* w = KitWeapon(c.weapon);
    w->ammoCount = 0;
    player->CurrentWeaponClipCount.Set(10);
    EXPECT_FALSE(inventory->TryRemoveUnits(*w, 1));  // nothing to take; the reload is scheduled
    driver->RunFor(c.delay - 0.05f);
    EXPECT_FALSE(player->Reload.Active());
    driver->RunFor(0.1f);
    EXPECT_TRUE(player->Reload.Active());
    Component::DestroyImmediate(hud);
    Component::DestroyImmediate(playerObject);
    Component::DestroyImmediate(control->gameObject());
    Component::DestroyImmediate(catalogue->gameObject());
    Bus().Clear();
  }
}

}  // namespace
}  // namespace game::testing
