// The player profile as shipped: standings, the name field and its rules, the head-icon panel and the
// weapon overview.
#include "MenusFixture.h"
#include "engine/ui/InputField.h"
#include "game/menus/ChangeHeadPlane.h"
#include "game/menus/ChangeWeaponPlane.h"
#include "game/menus/HeadIconItem.h"
#include "game/menus/SelfProfile.h"
#include "game/menus/UIShop.h"
#include "game/menus/UIWeapon.h"
#include "game/menus/WeaponItem_Profile.h"
#include "game/online/OnlineFixture.h"
#include "game/online/PlayFabManager.h"

namespace game::menus_test {
namespace {

// Runs the shipped profile window in the small menu scene and checks what it shows, what it stores
// and when it sends. Open loads the menu if needed, makes sure an account manager exists, pushes
// the window and steps a frame; tests then tap controls or call row handlers and read the result
// back from the save, the event bus or the window stack. Edits are held by the window and
// committed when it or its panel closes, so the checks come in pairs before and after closing. The
// account is offline unless a test installs its own backend and sets `online` first.
class ProfileTest : public MenusTest {
 protected:
  // The account object is destroyed at once and before the base teardown, while the world it lives
  // in still exists.
  void TearDown() override {
    if (account) engine::Component::DestroyImmediate(account->gameObject());
    MenusTest::TearDown();
  }
  /// The account manager, offline: names and icons are stored, nothing reaches a backend.
  PlayFabManager* Account() {
    // Created on first use and then reused, so a test can call this freely and get the same
    // manager.
    if (!account) {
      // With `online` set the test has already installed a backend client, and replacing it here
      // would cut the test off from its server.
      if (!online) {
        kits::backend::BackendSettings::Overrides o;
        o.offline = true;
        engine->SetService(
            std::make_unique<kits::backend::BackendClient>(*engine, kits::backend::BackendSettings::Load(o)));
      }
      account = GameObject::Create("PlayFabManager")->AddComponent<PlayFabManager>();
    }
    return account;
  }
  SelfProfile* Open() {
    // The menu loads only when there is no controller yet, so a test may call Open several times
    // in a row.
    if (!UIMainController::Instance) LoadMenu();
    // The account must exist before the window is pushed, because the profile works with it.
    Account();
    UIMainController::Instance->Push(UIType::SelfProfile);
    if (SelfProfile::instance) SelfProfile::instance->OnPlaneEnable();
    Step();
    return SelfProfile::instance;
  }
  // Gives null for a missing control; T then yields "<no text>" and V yields false, so a wrong
  // name fails a comparison instead of crashing.
  static GameObject* C(const char* name) { return Control(UIType::SelfProfile, name); }
  static std::string T(const char* name) { return TextOf(UIType::SelfProfile, name); }
  static bool V(const char* name) { return Visible(UIType::SelfProfile, name); }
  // Valid only after Open, since it goes through the live profile instance.
  engine::ui::InputField* Field() { return SelfProfile::instance->InputField_SelfNameInputField; }
  /// Types `name` into the field as a player would: focus, clear, type.
  void TypeName(const std::string& name) {
    Tap(C("InputField_SelfNameInputField"));
    // The field already holds the stored name, and AppendText adds to what is there, so it must be
    // emptied first.
    Field()->SetText("");
    Field()->AppendText(name);
    Step();
  }
  // Not owned through this pointer: the game object belongs to the world and TearDown destroys it.
  PlayFabManager* account = nullptr;
  bool online = false;  ///< a test that set up its own backend
};

TEST_F(ProfileTest, StandingsShowDashesWithoutRowsAndNumbersWithThem) {
  Archive().SetPlayerGold(4321);
  Open();
  EXPECT_EQ(T("Text_SelfCoinNum"), "4321");
  // Without a row for the player the standings read "---", not 0.
  for (const char* standing : {"Text_GlobalHeadShotRank", "Text_GlobalHeadShotNum", "Text_GlobalKillNum"})
    EXPECT_EQ(T(standing), "---") << standing;
  auto shots = std::make_shared<PlayFabPlayerInfo>();
  shots->rank = 17;
  shots->maxRankItemCount = 250;
  auto kills = std::make_shared<PlayFabPlayerInfo>();
  kills->rank = 3;
  kills->maxRankItemCount = 0;  // on the board with nothing yet
  Account()->selfHeadShotRankInfo = shots;
  Account()->selfKillRankInfo = kills;
  // Assigning the rows does not redraw anything by itself; the event does, and its listeners run
  // inside the call, so no frame is stepped before the checks.
  EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent(EventStringEnum::OnSelfInfoChanged);
  EXPECT_EQ(T("Text_GlobalHeadShotRank"), "17");
  EXPECT_EQ(T("Text_GlobalHeadShotNum"), "250");
  // A count of 0 is shown as dashes, just like having no row at all.
  EXPECT_EQ(T("Text_GlobalKillNum"), "---");
}

TEST_F(ProfileTest, ANameIsSentOnCloseOnlyWhenItIsRight) {
  struct Case {
    const char* typed;
    // The counter counts characters and not bytes: "Zoë" takes four bytes in UTF-8 but shows 3/16.
    // Two characters are refused and three are enough.
    const char* counter;
    bool red, sent;
  } cases[] = {{"Al", "2/16", true, false}, {"Alex", "4/16", false, true}, {"Zoë", "3/16", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Both names are reset on each pass, otherwise the name accepted in one case would be the
    // starting point of the next.
    Archive().SetSelfName("Guest");
    Account()->selfDisPlayName.clear();
    SelfProfile* profile = Open();
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(Field()->text(), "Guest");
    EXPECT_EQ(T("Text_InputTips"), "Guest");
    TypeName(c.typed);
    EXPECT_EQ(T("Text_LengthTips"), c.counter);
    const Color color = profile->Text_LengthTips->color;
    // The warning colour is recognised by a low green channel, so an exact shade is not fixed
    // here.
    EXPECT_EQ(color.g < 0.5f, c.red);
    EXPECT_EQ(T("Text_InputTips"), "");  // the field shows the name while it is edited
    Tap(C("Button_Close"));
    EXPECT_TRUE(UIMainController::Instance->windowStack.empty());
    // The refused name is dropped on closing and the stored one stays.
    EXPECT_EQ(Archive().GetSelfName(), c.sent ? c.typed : "Guest");
  }
}

TEST_F(ProfileTest, TheHintBlinksUntilTheFieldIsFocused) {
  Open();
  GameObject* hint = C("Image_Tips");
  ASSERT_NE(hint, nullptr);
  EXPECT_TRUE(hint->activeSelf());
  // 48 steps for 0.8 s means 60 steps a second. The hint is off after 0.8 s and on again after 1.6
  // s.
  Step(48);  // 0.8 s
  EXPECT_FALSE(hint->activeSelf());
  Step(48);
  EXPECT_TRUE(hint->activeSelf());
  Tap(C("InputField_SelfNameInputField"));
  EXPECT_TRUE(SelfProfile::instance->isForced);
  EXPECT_FALSE(hint->activeSelf());
  // 120 steps are 2 s, longer than both stretches above, and the hint must still be off.
  Step(120);
  EXPECT_FALSE(hint->activeSelf());
}

TEST_F(ProfileTest, OnlyTheLastIconPickedIsCommittedWhenThePanelCloses) {
  // Icon numbers start at 1 and cells at 0, so icon 2 is cell 1, and picking cell 2 below stores 3
  // and shows HeadSprite3.
  Archive().SetSelfHeadSpriteIndex(2);
  Open();
  Tap(C("Button_ChangeSelfHead"));
  EXPECT_TRUE(V("ChangeHeadPlane"));
  EXPECT_FALSE(V("SelfInfoPlane"));
  ChangeHeadPlane* panel = ChangeHeadPlane::instacne;
  ASSERT_NE(panel, nullptr);
  const size_t pictures = ResourceManager::Instance().GetHeadSprites().size();
  // Stops here on a mismatch, because the cells are indexed directly further down.
  ASSERT_EQ(pictures, 12u);
  ASSERT_EQ(panel->_headIconItemList.size(), pictures);
  EXPECT_TRUE(panel->_headIconItemList[1]->Image_Choose->activeSelf());  // icon 2 is in use
  int changes = 0;
  auto& bus = EventDispatcher::GetInstance().GetEventManagerInstance();
  // The lambda holds a reference to the local counter, so the listener has to be removed before
  // the test returns.
  auto token = bus.AddEventListener(EventStringEnum::OnSelfInfoChanged, [&] { ++changes; });
  Tap(panel->_headIconItemList[4]->Button_Choose->gameObject());
  Tap(panel->_headIconItemList[2]->Button_Choose->gameObject());
  // Exactly one cell is marked: the second pick took the mark from the first.
  for (size_t k = 0; k < pictures; ++k) EXPECT_EQ(panel->_headIconItemList[k]->Image_Choose->activeSelf(), k == 2);
  EXPECT_EQ(Archive().GetSelfHeadSpriteIndex(), 2);  // nothing committed yet
  Tap(C("Button_Back"));
  EXPECT_EQ(Archive().GetSelfHeadSpriteIndex(), 3);
  // Two picks give one announcement, since the commit happens on leaving the panel.
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(V("SelfInfoPlane"));
  EXPECT_EQ(SelfProfile::instance->Image_SelfHead->sprite()->path, "HeadSprite/HeadSprites/HeadSprite3");
  // Back again with the icon in use still picked: nothing is sent. The cells are the ones built before.
  std::vector<HeadIconItem*> cells;
  // Plain pointers are kept to compare identity later: equal contents would not show that the
  // cells were reused.
  for (auto& cell : panel->_headIconItemList) cells.push_back(cell.get());
  Tap(C("Button_ChangeSelfHead"));
  Tap(C("Button_Back"));
  EXPECT_EQ(changes, 1);
  ASSERT_EQ(panel->_headIconItemList.size(), pictures);
  for (size_t k = 0; k < pictures; ++k) EXPECT_EQ(panel->_headIconItemList[k].get(), cells[k]);
  bus.RemoveEventListener(EventStringEnum::OnSelfInfoChanged, token);
}

TEST_F(ProfileTest, TheWeaponOverviewLeadsToTheWeaponScreenOrTheShop) {
  // Set before the window opens, because the grenade row acts on the number in store.
  Archive().SetGrenadeNum(0);
  Open();
  Tap(C("Button_ShowWeapons"));
  EXPECT_TRUE(V("ChangeWeaponPlane"));
  auto rows = engine->world().FindObjectsOfType<WeaponItem_Profile>();
  ASSERT_EQ(rows.size(), Catalogue().Weapons.size());
  for (WeaponItem_Profile* row : rows) {
    const WeaponItem& w = *row->_currentItem;
    SCOPED_TRACE(w.WeaponName());
    EXPECT_EQ(row->Text_WeaponName->displayedText(), w.WeaponName());
    // The mask follows the weapon's owned flag, but the price also needs it to be a gun, so the
    // grenade never shows one.
    EXPECT_EQ(row->img_BgMask->activeSelf(), !w.owned);
    EXPECT_EQ(row->Image_CostMoney->activeSelf(), w.isGun && !w.owned);
  }
  auto row = [&](const std::string& name) {
    // The cast on the null return gives both returns the same type, which the lambda needs to
    // deduce its result.
    for (WeaponItem_Profile* r : rows)
      if (r->_currentItem->WeaponName() == name) return r;
    return static_cast<WeaponItem_Profile*>(nullptr);
  };
  // An owned weapon's row does nothing.
  row("Desert")->OnClickMoneyCostBuy();
  EXPECT_EQ(UIMainController::Instance->GetCurrentUIType(), UIType::SelfProfile);
  // With no grenades the grenade row opens the shop's equipment tab.
  row("Grenade")->OnClickMoneyCostBuy();
  EXPECT_EQ(UIMainController::Instance->GetCurrentUIType(), UIType::UIShop);
  // The lit child of the tab button shows which shop tab is open.
  Transform* light = Control(UIType::UIShop, "btn_Equip")->transform()->Find("Light");
  EXPECT_TRUE(light->gameObject()->activeSelf());
  // The shop is popped so that the next row is pressed with the profile on top again.
  UIMainController::Instance->Pop();
  // A weapon not owned opens the weapon screen on it.
  row("M249")->OnClickMoneyCostBuy();
  EXPECT_EQ(UIMainController::Instance->GetCurrentUIType(), UIType::UIWeapon);
  ASSERT_NE(UIWeapon::Instance, nullptr);
  EXPECT_EQ(UIWeapon::Instance->_weaponItem->WeaponName(), "M249");
  UIWeapon::Instance->OnCloseClick();
  Step();
  // With grenades in store the grenade row counts as owned and does nothing, though still dimmed.
  Archive().SetGrenadeNum(4);
  // Searched from the weapon panel itself, because the head-icon panel is left through a control
  // of the same name and C takes the first match in the window.
  Tap(SelfProfile::instance->changeWeaponPlane->transform()->FindDeep("Button_Back")->gameObject());
  EXPECT_TRUE(V("SelfInfoPlane"));
  Tap(C("Button_ShowWeapons"));
  EXPECT_TRUE(row("Grenade")->img_BgMask->activeSelf());
  row("Grenade")->OnClickMoneyCostBuy();
  EXPECT_EQ(UIMainController::Instance->GetCurrentUIType(), UIType::SelfProfile);
  // The same count after reopening means no second set was built, which is also why the pointers
  // in `rows` could still be used above.
  EXPECT_EQ(engine->world().FindObjectsOfType<WeaponItem_Profile>().size(), rows.size());  // rows reused
}

// The name goes all the way: typed in the profile, sent when it closes, stored by the local backend.
TEST_F(ProfileTest, AFourCharacterNameReachesTheBackend) {
  auto root = testing_support::MakeTempDir("menus-backend");
  online_test::BackendProcess server(root / "data", root / "content", "DE");
  ASSERT_FALSE(server.url().empty()) << "outbreak-backend did not start";
  kits::backend::BackendSettings::Overrides o;
  o.baseUrl = server.url();
  o.timeoutSeconds = 5;
  // The client goes in before the menu loads and before Account is called, so that the login uses
  // this server.
  engine->SetService(std::make_unique<kits::backend::BackendClient>(*engine, kits::backend::BackendSettings::Load(o)));
  online = true;
  engine::DeviceProfile device = engine::Application::device();
  // The id is fixed so that RawPlayer below, using the same one, reads the same player's record.
  device.deviceUniqueIdentifier = "device-profile-0001";
  engine::Application::SetDeviceProfile(device);
  LoadMenu();
  auto& client = engine->Service<kits::backend::BackendClient>();
  // Steps frames until the condition holds or 15 s of real time have passed. The short sleep
  // leaves time for the separate server process, and the last call to done() decides the result.
  auto pump = [&](const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  };
  Account();
  ASSERT_TRUE(pump([&] { return account->IsLoginedPlayFab(); }));
  // Requests started by the login must finish first, so that the later wait covers just the name
  // change.
  ASSERT_TRUE(pump([&] { return client.pendingRequests() == 0; }));
  Open();
  TypeName("Alex");
  Tap(C("Button_Close"));
  // Closing only starts the request; the backend may be read once nothing is pending.
  ASSERT_TRUE(pump([&] { return client.pendingRequests() == 0; }));
  online_test::RawPlayer sameDevice(server.url(), "device-profile-0001");
  EXPECT_EQ(sameDevice.DisplayName(), "Alex");
  // Two characters are not sent: the backend keeps the name it has.
  Open();
  TypeName("Al");
  Tap(C("Button_Close"));
  ASSERT_TRUE(pump([&] { return client.pendingRequests() == 0; }));
  EXPECT_EQ(sameDevice.DisplayName(), "Alex");
  std::error_code ec;
  // The error_code form does not throw, so files that cannot be removed do not fail the test.
  std::filesystem::remove_all(root, ec);
}

}  // namespace
}  // namespace game::menus_test
