// The sniper scope on a shipped mission scene: the mission UI's zoom button and scope overlay with
// the real player rig, clicked through the UI's own routing.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include <cmath>
#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/automation/ScriptRunner.h"
#include "game/core/GameUtility.h"
#include "game/mission/GameManager.h"
#include "game/persistence/ArchiveData.h"
#include "game/weapons/WeaponZoom.h"
#include "game/weapons/WeaponZoomBtn.h"
#include "kits/fps/PlayerEventHandler.h"
#include "kits/fps/Weapon.h"
#include "kits/fps/WeaponHandler.h"
#include "kits/touch/TouchControls.h"
#include "tests/game/mission/MissionFixture.h"

namespace {

using namespace game;
using namespace game::mission;

// Plays a mission with the AWM in the hand and checks that a press on the zoom button changes the
// kit's zoom state, the overlay, the gun's renderers and the camera together. Begin comes first in
// the tests because it fills the pointers that the helpers use; a failed ASSERT inside it only
// returns from Begin, so the callers wrap it in ASSERT_NO_FATAL_FAILURE. Presses then go through
// Click, or through raw finger, mouse and key events in the last test, and the state is read back
// after them. A parameterised subclass repeats the layout checks at several screen sizes.
class SniperScopeMission : public mission_test::ShippedMissionTest {
 protected:
  // Changes the size on a copy of the current profile, so the other device settings stay as they
  // were. Call it before Begin, so that the mission starts at that size.
  static void SetScreen(int w, int h) {
    engine::DeviceProfile d = engine::Application::device();
    d.screenWidth = w;
    d.screenHeight = h;
    engine::Application::SetDeviceProfile(d);
  }
  /// Map 0 level 0 on its own scene with the AWM in the hand and the M4A1 in the other slot; no
  /// waves, so nothing interrupts.
  void Begin() {
    // The loadout is stored before BeginMission because the mission starts from it: the last used
    // name is what puts the AWM, not the M4A1, in the hand.
    auto& archive = ArchiveData::Instance();
    archive.SetEquipmentWeapons(0, "AWM");
    archive.SetEquipmentWeapons(1, "M4A1");
    archive.SetPlayerLastUsedWeaponName("AWM");
    archive.SetWeaponBulletCount("AWM", 20);
    archive.SetWeaponBulletCount("M4A1", 120);
    MissionOptions o;
    o.bot = false;
    ASSERT_EQ(BeginMission(o), "") << testing::PrintToString(engine::Log::Errors());
    Step(1);
    gm = GameManager::Instance;
    ASSERT_NE(gm, nullptr);
    // Ends the coroutines running on the manager, so none of them can act while a test runs time
    // forward.
    gm->StopAllCoroutines();
    player = gm->vp_FPPlayer_event.get();
    handler = gm->WeaponHandler.get();
    ASSERT_TRUE(player && handler && handler->camera());
    GameObject* root = GameObject::Find("UIRoot");
    ASSERT_NE(root, nullptr);
    button = GameUtility::FindDeepChild<WeaponZoomBtn>(root->transform(), "ZoomBtn");
    overlay = GameUtility::FindDeepChild<WeaponZoom>(root->transform(), "ZoomOverlay");
    // A renamed node or a missing component stops the test here, before a helper dereferences a
    // null pointer.
    ASSERT_TRUE(button && overlay);
    awm = handler->FindWeapon("AWM");
    ASSERT_NE(awm, nullptr);
  }
  /// Presses the control as a finger would; "" or why it could not be pressed.
  std::string Click(const std::string& name) {
    std::ostringstream out;
    engine::ui::automation::ScriptRunner runner(*engine, *driver, out);
    // On failure the runner's own output becomes the result, so it shows up in the assertion
    // message. Tests use it both ways: equal to "" where the press must land, not equal where it
    // must be refused.
    return runner.Run("click " + name + "\n") == engine::ui::automation::ScriptRunner::kPassed ? "" : out.str();
  }
  // Goes by the icon's enabled flag; a button without an icon counts as hidden.
  bool ButtonShown() const { return button->_zoomImgIcon && button->_zoomImgIcon->enabled(); }
  /// The overlay and its four frame bars, all shown or all hidden; -1 when they disagree.
  int OverlayShown() const {
    int shown = 0;
    auto images = overlay->gameObject()->GetComponentsInChildren<engine::ui::Image>(true);
    for (auto* image : images) shown += image->enabled() ? 1 : 0;
    if (images.size() != 5u) return -1;
    // Five enabled images give 1 and none gives 0. Three of five give -1, which fails a check for
    // shown as well as one for hidden, so a half-switched overlay cannot pass.
    return shown == 5 ? 1 : shown == 0 ? 0 : -1;
  }
  /// How many of the AWM's renderers draw, out of how many it has.
  std::pair<int, int> AwmDrawn() const {
    auto renderers = awm->gameObject()->GetComponentsInChildren<engine::MeshRenderer>(true);
    int drawn = 0;
    for (auto* r : renderers) drawn += r->enabled() ? 1 : 0;
    // The total goes along so that a test can ask for "all drawn" without knowing how many parts
    // the model has.
    return {drawn, static_cast<int>(renderers.size())};
  }
  float FieldOfView() const { return handler->camera()->fieldOfView; }

  // Null until Begin has run. The fixture does not own these objects, so the pointers are good
  // only while the mission's scene lives.
  GameManager* gm = nullptr;
  kits::fps::PlayerEventHandler* player = nullptr;
  kits::fps::WeaponHandler* handler = nullptr;
  kits::fps::Weapon* awm = nullptr;
  WeaponZoomBtn* button = nullptr;
  WeaponZoom* overlay = nullptr;
};

TEST_F(SniperScopeMission, TheButtonZoomsTheAWMAndTheScopeHidesTheGunAndKicksOnAShot) {
  ASSERT_NO_FATAL_FAILURE(Begin());
  ASSERT_EQ(player->CurrentWeaponName.Get(), "AWM");
  ASSERT_TRUE(awm->gameObject()->activeSelf());
  // The two waits bracket the announcement: 0.03 s is short of the 0.05 s delay, and the next 0.05
  // s brings the total to 0.08 s, past it.
  driver->RunFor(0.03f);
  EXPECT_FALSE(ButtonShown()) << "the AWM announces itself 0.05 s after it comes out";
  EXPECT_NE(Click("ZoomBtn"), "") << "a hidden button takes no press";
  driver->RunFor(0.05f);
  ASSERT_TRUE(ButtonShown());
  driver->RunFor(0.3f);  // past the wield time
  EXPECT_TRUE(gm->IsSniper());
  EXPECT_EQ(OverlayShown(), 0);
  // Kept from before the zoom, to prove at the end that the camera returns to the very same view.
  const float normalView = FieldOfView();
  const auto [drawnBefore, renderers] = AwmDrawn();
  // Without this, "0 renderers drawn" further down would also hold for a gun that has none.
  ASSERT_GT(renderers, 0);
  EXPECT_EQ(drawnBefore, renderers);

  ASSERT_EQ(Click("ZoomBtn"), "");
  EXPECT_TRUE(player->Zoom.Active());
  EXPECT_TRUE(gm->IsSniperZoom());
  EXPECT_EQ(OverlayShown(), 1);
  EXPECT_EQ(AwmDrawn().first, 0) << "the gun is not magnified in the lens";
  // The scope switches off the renderers and leaves the object active, so the AWM is still the
  // held weapon.
  EXPECT_TRUE(awm->gameObject()->activeSelf());
  EXPECT_TRUE(ButtonShown()) << "hiding the gun is no weapon change";
  EXPECT_TRUE(gm->IsSniper());
  driver->RunFor(0.3f);
  EXPECT_FLOAT_EQ(FieldOfView(), awm->zoomFieldOfView);

  // A shot through the real bullet path kicks the overlay up and back.
  Transform* t = overlay->transform();
  // The attack lasts a single step so that one shot leaves, which shotsFired confirms.
  ASSERT_TRUE(player->Attack.TryStart());
  Step(1);
  player->Attack.Stop();
  EXPECT_EQ(handler->shotsFired(), 1);
  // 0.08 s after the shot the kick is still visible; 0.25 s later, at about 0.33 s, scale and
  // position must have settled back to 1 and 0.
  driver->RunFor(0.08f);
  EXPECT_GT(t->localScale().y, 1.02f);
  EXPECT_GT(t->localPosition().y, 10.0f);
  driver->RunFor(0.25f);
  EXPECT_NEAR(t->localScale().y, 1.0f, 1e-3);
  EXPECT_NEAR(t->localPosition().y, 0.0f, 1e-2);
  // The next click is meant to leave the scope. If the shot had already dropped it, the same click
  // would zoom in again.
  ASSERT_TRUE(player->Zoom.Active()) << "the bolt has not yet dropped the scope";

  ASSERT_EQ(Click("ZoomBtn"), "");
  EXPECT_FALSE(player->Zoom.Active());
  EXPECT_FALSE(gm->IsSniperZoom());
  EXPECT_EQ(OverlayShown(), 0);
  EXPECT_EQ(AwmDrawn().first, renderers);
  driver->RunFor(0.3f);
  EXPECT_FLOAT_EQ(FieldOfView(), normalView);
}

TEST_F(SniperScopeMission, SwitchingToTheRifleDropsTheScopeAndHidesTheButton) {
  ASSERT_NO_FATAL_FAILURE(Begin());
  driver->RunFor(0.5f);
  ASSERT_EQ(Click("ZoomBtn"), "");
  ASSERT_TRUE(player->Zoom.Active());
  // The second value is the total, so it is right even though the scope hides the renderers at
  // this moment.
  const int renderers = AwmDrawn().second;

  // No step runs between the switch and the checks below, so leaving the zoom and hiding overlay
  // and button must happen within this call.
  ASSERT_TRUE(player->SetWeaponByName.Try("M4A1"));
  EXPECT_FALSE(player->Zoom.Active());
  EXPECT_EQ(OverlayShown(), 0);
  EXPECT_FALSE(ButtonShown());
  EXPECT_FALSE(gm->IsSniper());
  EXPECT_FALSE(awm->gameObject()->activeSelf());
  // AwmDrawn reads the enabled flags, which can be on while the object itself is inactive. Left
  // off, they would bring the gun back invisible.
  EXPECT_EQ(AwmDrawn().first, renderers) << "put away whole, so it comes out whole";
  EXPECT_NE(Click("ZoomBtn"), "");
  EXPECT_FALSE(player->Zoom.Active());

  ASSERT_TRUE(player->SetWeaponByName.Try("AWM"));
  // Long enough for the 0.05 s after which the AWM announces itself again.
  driver->RunFor(0.1f);
  EXPECT_TRUE(ButtonShown());
  EXPECT_EQ(AwmDrawn().first, renderers);
}

struct ScreenSize {
  int w, h;
};

class SniperScopeOnScreens : public SniperScopeMission, public testing::WithParamInterface<ScreenSize> {};

TEST_P(SniperScopeOnScreens, TheScopeFillsTheScreenHeightTheFrameBarsTheRestAndTheControlsStayAbove) {
  const auto [w, h] = GetParam();
  SetScreen(w, h);
  ASSERT_NO_FATAL_FAILURE(Begin());
  driver->RunFor(0.5f);
  ASSERT_EQ(Click("ZoomBtn"), "");
  // Brings the layout up to date, so the rectangles read below are the current ones.
  engine::ui::Canvas::ForceUpdateCanvases();
  auto rectOf = [](Transform* t) { return dynamic_cast<engine::ui::RectTransform*>(t)->screenRect(); };
  const engine::render::Rect2D lens = rectOf(overlay->transform());
  EXPECT_NEAR(lens.height, static_cast<float>(h), 1.0f) << "the lens is as tall as the screen";
  // On 1920x1080 the lens is 2160 wide and runs from -120 to 2040, past both sides. On 2400x1080
  // it is also 2160 wide and runs from 120 to 2280, which leaves 120 pixels on each side for the
  // bars.
  EXPECT_NEAR(lens.width, 2.0f * lens.height, 1.0f);
  EXPECT_NEAR(lens.x + lens.width * 0.5f, w * 0.5f, 1.0f);

  // Whatever the picture leaves of the screen, a frame bar covers.
  auto bar = [&](const char* name) { return rectOf(GameUtility::FindDeepChild(overlay->transform(), name)); };
  const engine::render::Rect2D left = bar("Image_Left"), right = bar("Image_Right");
  const engine::render::Rect2D top = bar("Image_Top"), bottom = bar("Image_Bottom");
  EXPECT_LE(left.x, 0.0f);
  // Overlapping the lens is allowed, a gap is not.
  EXPECT_GE(left.x + left.width, lens.x);
  EXPECT_LE(right.x, lens.x + lens.width);
  EXPECT_GE(right.x + right.width, static_cast<float>(w));
  for (const engine::render::Rect2D& side : {left, right}) {
    EXPECT_LE(side.y, 0.0f);
    EXPECT_GE(side.y + side.height, static_cast<float>(h));
  }
  // y grows upwards here: the bottom bar starts at or below 0 and the top bar reaches the screen
  // height.
  EXPECT_LE(bottom.y, 0.0f);
  EXPECT_GE(bottom.y + bottom.height, lens.y);
  EXPECT_LE(top.y, lens.y + lens.height);
  EXPECT_GE(top.y + top.height, static_cast<float>(h));
  for (const engine::render::Rect2D& edge : {top, bottom}) {
    EXPECT_LE(edge.x, 0.0f);
    EXPECT_GE(edge.x + edge.width, static_cast<float>(w));
  }

  // The controls are drawn over the scope, the zoom button above the fire button and on screen.
  Transform* attack = GameUtility::FindDeepChild(GameObject::Find("UIRoot")->transform(), "Attack");
  ASSERT_NE(attack, nullptr);
  // Later siblings are drawn over earlier ones, so a higher index than the overlay's keeps a
  // control visible.
  EXPECT_GT(attack->GetSiblingIndex(), overlay->transform()->GetSiblingIndex());
  EXPECT_GT(button->transform()->GetSiblingIndex(), overlay->transform()->GetSiblingIndex());
  const engine::render::Rect2D fire = rectOf(attack), zoom = rectOf(button->transform());
  EXPECT_GT(zoom.y, fire.y + fire.height) << "clear of the fire button";
  // Together with the next check this asks for a horizontal overlap, so the zoom button sits over
  // the fire button and not off to one side.
  EXPECT_LT(zoom.x, fire.x + fire.width);
  EXPECT_GT(zoom.x + zoom.width, fire.x);
  EXPECT_LE(zoom.x + zoom.width, static_cast<float>(w));
  EXPECT_LE(zoom.y + zoom.height, static_cast<float>(h));
}

// The reference size, a large screen, a wide phone and an old tablet.
INSTANTIATE_TEST_SUITE_P(Screens, SniperScopeOnScreens,
                         testing::Values(ScreenSize{1334, 750}, ScreenSize{1920, 1080}, ScreenSize{2400, 1080},
                                         ScreenSize{1024, 768}),
                         [](const testing::TestParamInfo<ScreenSize>& screen) {
                           // Gives names such as "1334x750"; GoogleTest accepts only letters,
                           // digits and underscores in them.
                           return std::to_string(screen.param.w) + "x" + std::to_string(screen.param.h);
                         });

}  // namespace

namespace {

TEST_F(SniperScopeMission, AFingerOrClickOnTheZoomButtonIsTheButtonsNotTheLookPadsAndZIsItToo) {
  ASSERT_NO_FATAL_FAILURE(Begin());
  driver->RunFor(0.4f);
  ASSERT_TRUE(ButtonShown());
  auto* rect = dynamic_cast<engine::ui::RectTransform*>(button->transform());
  ASSERT_NE(rect, nullptr);
  const engine::Vector2 at = rect->screenCenter();
  auto& touch = kits::touch::TouchControls::Get();
  // With no look pad, the zero turn checked below would prove nothing.
  ASSERT_NE(touch.Find("LookPad"), nullptr);

  // A finger pressed on the button and dragged across the pad turns nothing.
  auto& input = engine::Input::State();
  input.FingerEvent(1, at, engine::TouchPhase::Began);
  Step(1);
  float turned = 0.0f;
  for (int i = 1; i <= 5; ++i) {
    // Offsets count from the press point, -40, -80 and so on to -200, so the finger travels 40
    // pixels a step.
    input.FingerEvent(1, at + engine::Vector2(-40.0f * i, 0.0f), engine::TouchPhase::Moved);
    Step(1);
    // Absolute values are summed so that a turn to the left cannot cancel one to the right.
    turned += std::fabs(touch.GetAxis("Mouse X"));
  }
  input.FingerEvent(1, at + engine::Vector2(-200.0f, 0.0f), engine::TouchPhase::Ended);
  Step(1);
  EXPECT_EQ(turned, 0.0f) << "the look pad took a finger that pressed a HUD button";

  // A desktop click there presses the button and does not take the cursor.
  input.MouseMove(at);
  // Press and release each get their own step, so the UI sees them in separate frames. The scope
  // can come up here only if the drag before left it down.
  input.KeyEvent(engine::KeyCode::Mouse0, true);
  Step(1);
  input.KeyEvent(engine::KeyCode::Mouse0, false);
  Step(1);
  EXPECT_TRUE(player->Zoom.Active()) << "the click reached the button";
  EXPECT_FALSE(touch.cursorCaptured());

  // On a desktop Z is the same button.
  input.KeyEvent(engine::KeyCode::Z, true);
  Step(1);
  input.KeyEvent(engine::KeyCode::Z, false);
  Step(1);
  EXPECT_FALSE(player->Zoom.Active());
}

}  // namespace
