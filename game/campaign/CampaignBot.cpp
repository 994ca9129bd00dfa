/*
 * Plays the campaign through the game's own screens and reports each mission as one line of text.
 * Run repeats one round until a limit is met: pick the next unwon level from the save, shop, play
 * the level, settle the result and return to the start screen, where the next round has to begin.
 * Screens are worked by script lines handed to Do, while the save is read directly, both to decide
 * what to do and to check that a press had its effect. A step that fails returns false up to Run,
 * which prints the first recorded error and ends with 1.
 */
#include "game/campaign/CampaignBot.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/automation/ScriptRunner.h"
#include "game/core/GameConst.h"
#include "game/core/UIBattleData.h"
#include "game/core/UIShopData.h"
#include "game/core/UIWeaponData.h"
#include "game/menus/UIWeapon.h"
#include "game/menus/UIWeaponItemToggle.h"
#include "game/mission/GameManager.h"
#include "game/persistence/ArchiveData.h"
#include "game/persistence/UIMapData.h"
#include "game/startup/GameAutomation.h"
#include "game/startup/LoadingScenesManager.h"
#include "game/weapons/WeaponItem.h"
#include "game/weapons/WeaponManager.h"
#include "kits/ads/AdNetwork.h"

namespace game::campaign {

namespace {

using engine::ui::automation::ScriptRunner;

constexpr int kTopLevel = 5;  // the last upgrade level
// A second upper bound for the level in the options, applied beside the map data's own level
// count.
constexpr int kLevelsPerMapMax = 12;

// What the weapon screen shows of a weapon, as a player compares them: damage and rate of fire.
float Power(const WeaponDataAttributes& a, int level) {
  // The rate list may be shorter than the attack list, so its index is capped separately. With
  // attacks {10, 12, 15}, rates {2, 3} and level 5, the attack index becomes 2 and the rate index
  // 1, giving 15 * 3 = 45. A gun with either list empty counts as 0.
  if (a.weaponAttackList.empty() || a.weaponRateList.empty()) return 0;
  const size_t l = static_cast<size_t>(std::clamp(level, 0, static_cast<int>(a.weaponAttackList.size()) - 1));
  const size_t r = std::min(l, a.weaponRateList.size() - 1);
  return static_cast<float>(a.weaponAttackList[l]) * static_cast<float>(a.weaponRateList[r]);
}

struct MissionResult {
  bool win = false;
  int kills = 0, headshots = 0;
  double seconds = 0;  // game time from the level's load to the end of the settlement
  int paid = -1;       // the result window's cash total (after a doubling); -1 without the window
  bool doubled = false;
};

// "12,450" as the result window shows it; -1 when it is no number.
int ShownNumber(const std::string& text) {
  // Commas are skipped wherever they stand: "12,450" builds up 1, 12, 124, 1245, 12450. A sign, a
  // space or a letter ends the read with -1.
  int value = 0;
  bool digits = false;
  for (char c : text) {
    if (c == ',') continue;
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
    digits = true;
  }
  // Empty text, or commas alone, has set no digit and must not pass for a payment of 0.
  return digits ? value : -1;
}

// One run from the start screen to the closing summary. The log, the error and the shop totals are
// shared by its methods, and a failed step is meant to end the run rather than be retried.
class Campaign {
 public:
  // runner_ is handed log_ and writes its messages there, so log_ has to be declared before
  // runner_: members are built in declaration order, whatever this list says.
  Campaign(engine::Engine& engine, engine::HeadlessDriver& driver, const CampaignOptions& options, std::ostream& out)
      : engine_(engine), options_(options), out_(out), runner_(engine, driver, log_) {
    AttachGameAutomation(runner_);
  }

  int Run();

 private:
  // ---- pressing and looking, the script runner's way ----
  bool Do(const std::string& line) {
    // Empties the log first, so that a failure message holds the output of this one script line
    // and not that of earlier ones. clear() resets the stream's state flags, not its text.
    log_.str("");
    log_.clear();
    if (runner_.Run(line, "campaign") == ScriptRunner::kPassed) return true;
    std::string what = log_.str();
    while (!what.empty() && (what.back() == '\n' || what.back() == ' ')) what.pop_back();
    return Fail(what.empty() ? line + ": failed" : what);
  }
  bool Fail(const std::string& why) {
    // The first reason is kept, because callers higher up may add vaguer ones while the failure
    // travels back. Code that tolerates a failure must therefore empty error_ afterwards, or a
    // later failure would be reported with the old text.
    if (error_.empty()) error_ = why;
    return false;
  }
  GameObject* Find(const std::string& name) const { return runner_.FindControl(name); }
  bool Visible(const std::string& name) const {
    GameObject* go = Find(name);
    return go && ScriptRunner::IsVisible(go);
  }
  // The condition is never true, so this steps the game for the full time instead of sleeping;
  // animations and delayed work go on meanwhile.
  void Wait(float seconds) {
    runner_.StepUntil([] { return false; }, seconds);
  }
  // The message, with its list of open windows, is built only after the wait has run out, so it
  // describes the screen at that moment.
  bool WaitFor(const std::function<bool()>& done, float seconds, const std::string& what) {
    return runner_.StepUntil(done, seconds) || Fail("waited " + std::to_string(static_cast<int>(seconds)) + " s for " +
                                                    what + " (open: " + runner_.DescribeRoots() + ")");
  }

  // ---- the flow ----
  bool ReachStart();
  bool HandlePopUps();
  bool CollectSignIn();
  bool WatchVideo();
  bool Shop();
  bool PlayLevel(int map, int level, MissionResult& result);
  bool Fight(MissionResult& result);
  bool Settle(MissionResult& result);
  bool CloseRating();

  // ---- the weapon screen and the shop ----
  bool OpenWeaponScreen();
  bool CloseWeaponScreen();
  bool SelectWeapon(const WeaponItem& record);
  bool BuyWeapon(const WeaponItem& record, bool withGold);
  bool UpgradeWeapon(const WeaponItem& record);
  bool BuyMagazines(const WeaponItem& record, int wanted);
  bool EquipBest();
  bool BuyGrenades();

  // ---- reading the save ----
  struct Target {
    int map = 0, level = 0;
  };
  Target NextTarget() const;
  int LevelsDone() const;
  std::string EquippedText() const;
  float EquippedPower() const;
  float TeamPower(const std::vector<std::pair<const WeaponItem*, int>>& owned) const;
  int Level(const WeaponItem& w) const { return ArchiveData::Instance().GetWeaponUpgradeLevel(w.WeaponName()); }
  // Null when the table has no entry for the weapon; callers skip such a weapon or filter it out
  // beforehand.
  const WeaponDataAttributes* Attributes(const WeaponItem& w) const {
    auto& table = UIWeaponData::Instance().weaponAttributeDic;
    auto it = table.find(w.WeaponName());
    return it == table.end() ? nullptr : &it->second;
  }
  // The pointers are borrowed from the catalogue's shared_ptr entries and are valid as long as it
  // keeps them. Without a catalogue the list is empty.
  std::vector<const WeaponItem*> Guns() const {
    std::vector<const WeaponItem*> guns;
    if (WeaponManager* catalogue = WeaponManager::Instance)
      for (const auto& w : catalogue->Weapons)
        if (w && w->isGun && !w->isGrenade && w->WeaponName() != catalogue->GrenadeName()) guns.push_back(w.get());
    return guns;
  }

  engine::Engine& engine_;
  CampaignOptions options_;
  std::ostream& out_;
  std::ostringstream log_;
  ScriptRunner runner_;
  std::string error_;
  int spentCash_ = 0;  // in the shop before the next mission
  int spentGold_ = 0;
};

// ---------------------------------------------------------------- the save

// The first level not won yet, map by map: a map's levels up to the one reached, then its last
// level, which the reached level (capped at the last) cannot tell apart from won: its stars can.
Campaign::Target Campaign::NextTarget() const {
  auto& map = UIMapData::Instance();
  const auto& names = map.GoNameList();
  auto& archive = ArchiveData::Instance();
  Target t;
  for (int i = 0; i < static_cast<int>(names.size()); ++i) {
    // Despite its name, a true result is taken here as "this map is open"; the walk ends at the
    // first map that gives false. PlayLevel reads it the same way.
    if (!GameConst::GetInstance().CheckIsLocked(i)) break;
    const std::string& name = names[static_cast<size_t>(i)];
    t = {i, archive.GetMapLevel(name)};
    // With 10 levels per map, a reached level of 4 is returned at once (4 < 9). A reached level of
    // 9 is returned only while it has no star; with one, the walk moves on to the next map.
    if (t.level < map.eachMapLevelCount - 1 || archive.GetMapLevelStar(name, t.level) == 0) return t;
  }
  // Reached when the last level of each open map has a star: the result is then the last open
  // map's last level, or map 0 level 0 if no map was open. Run compares LevelsDone with the total
  // before it asks.
  return t;
}

// Levels won: a win always lights at least one star, and stored stars never go.
int Campaign::LevelsDone() const {
  auto& map = UIMapData::Instance();
  int done = 0;
  for (const std::string& name : map.GoNameList())
    for (int level = 0; level < map.eachMapLevelCount; ++level)
      if (ArchiveData::Instance().GetMapLevelStar(name, level) > 0) ++done;
  return done;
}

// Gives "name:level" pairs joined by commas, in slot order, for the mission line.
std::string Campaign::EquippedText() const {
  std::string text;
  for (const std::string& name : UIBattleData::Instance().equipmentWeaponNameList) {
    if (!text.empty()) text += ",";
    text += name + ":" + std::to_string(ArchiveData::Instance().GetWeaponUpgradeLevel(name));
  }
  return text;
}

// Adds the equipped guns at full weight, unlike TeamPower, which halves the second. This figure
// goes into the report and plays no part in what the shop buys.
float Campaign::EquippedPower() const {
  float power = 0;
  if (WeaponManager* catalogue = WeaponManager::Instance)
    for (const std::string& name : UIBattleData::Instance().equipmentWeaponNameList)
      if (const WeaponItem* w = catalogue->FindWeapon(name))
        if (const WeaponDataAttributes* a = Attributes(*w)) power += Power(*a, Level(*w));
  return power;
}

// The strength of the two best guns: the one the bot holds most, and the one it falls back on.
float Campaign::TeamPower(const std::vector<std::pair<const WeaponItem*, int>>& owned) const {
  std::vector<float> powers;
  for (const auto& [w, level] : owned)
    if (const WeaponDataAttributes* a = Attributes(*w)) powers.push_back(Power(*a, level));
  // Sorting through reverse iterators puts the largest first. Powers 60, 100 and 40 give 100 + 0.5
  // * 60 = 130; the third gun adds nothing, so buying or upgrading one that stays third is worth 0
  // to the shop.
  std::sort(powers.rbegin(), powers.rend());
  float total = 0;
  if (!powers.empty()) total += powers[0];
  if (powers.size() > 1) total += 0.5f * powers[1];
  return total;
}

// ---------------------------------------------------------------- screens

bool Campaign::ReachStart() {
  if (!Do("wait-scene Start 30")) return false;
  Wait(0.5f);
  return HandlePopUps();
}

// Whatever the start offers over the main screen: the daily sign-in (collected), the featured
// game, the rating window (closed).
bool Campaign::HandlePopUps() {
  // Each round deals with one window and then looks again, since closing one may bring up another.
  // The first round that finds none ends the loop early, and the bound of four keeps a returning
  // window from holding the bot here forever.
  for (int round = 0; round < 4; ++round) {
    Wait(0.6f);
    if (Visible("SignInPlane")) {
      if (!CollectSignIn()) return false;
      continue;
    }
    if (Visible("AdHighlyRecommented/Button_Close")) {
      if (!Do("click AdHighlyRecommented/Button_Close")) return false;
      continue;
    }
    if (Visible("RatePlane/Button_Close")) {
      if (!Do("click RatePlane/Button_Close")) return false;
      continue;
    }
    return true;
  }
  return true;
}

bool Campaign::CollectSignIn() {
  Wait(0.3f);
  for (int day = 1; day <= 7; ++day) {
    const std::string item = "Day" + std::to_string(day);
    // The day to collect is the one whose selection mark is visible; the others are passed over.
    // If no day has the mark, the loop falls through to the plain close button.
    if (!Visible(item + "/Image_Selected")) continue;
    // Taken before the click so that the report can show what the gift added as a difference.
    const int cash = ArchiveData::Instance().GetPlayerCash(), grenades = ArchiveData::Instance().GetGrenadeNum();
    if (!Do("click " + item) || !Do("wait-visible Button_CloseGift 3")) return false;
    Wait(0.6f);
    out_ << "sign-in: day " << day << " cash+" << ArchiveData::Instance().GetPlayerCash() - cash << " grenades+"
         << ArchiveData::Instance().GetGrenadeNum() - grenades << "\n";
    if (!Do("click Button_CloseGift")) return false;
    return WaitFor([this] { return !Visible("SignInPlane"); }, 3, "the sign-in to close");
  }
  // Nothing to collect today.
  if (!Do("click SignInPlane/Button_Close")) return false;
  return WaitFor([this] { return !Visible("SignInPlane"); }, 3, "the sign-in to close");
}

// A rewarded video on screen plays to its end and is closed as a viewer does.
bool Campaign::WatchVideo() {
  auto& network = kits::ads::AdNetwork::Instance();
  // A video that does not start within 2 seconds counts as success, so a missing advertisement
  // does not end the campaign. Callers that care about the reward have to check for it themselves,
  // as Settle does with the cash.
  if (!runner_.StepUntil([&] { return network.videoShowing(); }, 2)) return true;  // it never started
  // The wait outlasts the reward time slightly, so the close button is pressed after the reward is
  // due. The press is skipped if the video has gone by then.
  Wait(network.settings().rewardSeconds + 0.3f);
  if (network.videoShowing() && !Do("click " + std::string(kits::ads::AdNetwork::kVideoClose))) return false;
  return WaitFor([&] { return !network.videoShowing(); }, 3, "the video to close");
}

bool Campaign::OpenWeaponScreen() {
  if (!Do("click btn_Weapon") || !Do("wait-visible UIWeapon 3")) return false;
  Wait(0.5f);
  return true;
}

bool Campaign::CloseWeaponScreen() {
  if (!Do("click UIWeapon/btn_Close")) return false;
  // Waits for the window object itself to be gone, not just hidden, so the next click meets the
  // main screen.
  return WaitFor([this] { return !UIWeapon::Instance; }, 3, "the weapon screen to close");
}

// Turns on the weapon's card, scrolling the list by dragging it when the card is out of view.
bool Campaign::SelectWeapon(const WeaponItem& record) {
  UIWeapon* screen = UIWeapon::Instance;
  if (!screen) return Fail("the weapon screen is not open");
  // The weapon is already selected, so neither a click nor a drag is needed. This is the usual
  // case when the same gun is bought for or upgraded repeatedly.
  if (screen->_weaponItem && screen->_weaponItem->weaponIndex == record.weaponIndex) return true;
  int card = -1;
  const auto& weapons =
      WeaponManager::Instance ? WeaponManager::Instance->Weapons : std::vector<std::shared_ptr<WeaponItem>>{};
  // A card knows its weapon by index into the catalogue. The record is matched by address, and the
  // card's position in the list, not the weapon's index, becomes the "#" number in the control
  // name.
  for (size_t k = 0; k < screen->weaponItemList.size(); ++k) {
    UIWeaponItemToggle* item = screen->weaponItemList[k].get();
    if (item && item->itemIndex >= 0 && static_cast<size_t>(item->itemIndex) < weapons.size() &&
        weapons[static_cast<size_t>(item->itemIndex)].get() == &record)
      card = static_cast<int>(k);
  }
  if (card < 0) return Fail("the weapon screen has no card for " + record.WeaponName());
  const std::string name = "WeaponContent/WeaponItem#" + std::to_string(card);
  // The first try uses the list as it stands. Three drags one way then move it by up to 780 in
  // total, and five drags back pass the starting point and end 520 on its other side, so cards on
  // both sides get a turn.
  const float drags[] = {0, 260, 260, 260, -260, -260, -260, -260, -260};
  for (float dy : drags) {
    if (dy != 0) {
      Do("drag WeaponContent 0 " + std::to_string(static_cast<int>(dy)));
      Wait(0.4f);
      // A drag that fails is tolerated, and its error must not mask the reason for a later
      // failure.
      error_.clear();
    }
    GameObject* go = Find(name);
    if (go && ScriptRunner::IsVisible(go) && Do("click " + name)) {
      Wait(0.2f);
      // The click alone proves nothing: the card counts as selected once the screen itself names
      // this weapon as its current one. Otherwise the next drag is tried.
      if (screen->_weaponItem && screen->_weaponItem->weaponIndex == record.weaponIndex) return true;
    }
    error_.clear();
  }
  return Fail("could not select " + record.WeaponName() + " on the weapon screen");
}

bool Campaign::BuyWeapon(const WeaponItem& record, bool withGold) {
  auto& archive = ArchiveData::Instance();
  // Both balances are noted before the purchase; what was spent is the difference afterwards, so
  // the currency that was not used adds 0.
  const int cash = archive.GetPlayerCash(), gold = archive.GetPlayerGold();
  if (!SelectWeapon(record)) return false;
  if (!Do(withGold ? "click btn_GoldBuy" : "click btn_CoreBuy") || !Do("wait-visible TureBuyTanChuang 2") ||
      !Do("click btn_TureBuyTure"))
    return false;
  Wait(0.3f);
  // The record is the live catalogue entry, so its owned flag shows whether the sale went through.
  if (!record.owned) return Fail("the weapon screen did not sell " + record.WeaponName());
  spentCash_ += cash - archive.GetPlayerCash();
  spentGold_ += gold - archive.GetPlayerGold();
  out_ << "shop: bought " << record.WeaponName() << " for "
       << (withGold ? std::to_string(gold - archive.GetPlayerGold()) + " gold"
                    : std::to_string(cash - archive.GetPlayerCash()) + " cash")
       << "\n";
  return true;
}

bool Campaign::UpgradeWeapon(const WeaponItem& record) {
  auto& archive = ArchiveData::Instance();
  const int cash = archive.GetPlayerCash(), level = Level(record);
  if (!SelectWeapon(record) || !Do("click btn_Upgrade")) return false;
  Wait(1.2f);  // the upgrade effect; the button takes presses again after it
  // The level must have risen by exactly one; a press that was ignored, for example for lack of
  // cash, ends the run here.
  if (Level(record) != level + 1) return Fail("the weapon screen did not upgrade " + record.WeaponName());
  spentCash_ += cash - archive.GetPlayerCash();
  out_ << "shop: upgraded " << record.WeaponName() << " to level " << level + 1 << " for "
       << cash - archive.GetPlayerCash() << " cash\n";
  return true;
}

bool Campaign::BuyMagazines(const WeaponItem& record, int wanted) {
  auto& archive = ArchiveData::Instance();
  const std::string& name = record.WeaponName();
  const int cash = archive.GetPlayerCash(), before = archive.GetWeaponBulletCount(name);
  if (!SelectWeapon(record)) return false;
  int bought = 0;
  // Buys one magazine per press and compares the rounds before and after. The first press that
  // adds none ends the loop, and getting fewer than wanted, or none at all, is not a failure: the
  // mission is then played with what there is.
  for (; bought < wanted; ++bought) {
    const int count = archive.GetWeaponBulletCount(name);
    if (!Do("click btn_AddBullet")) return false;
    Wait(0.1f);
    if (archive.GetWeaponBulletCount(name) <= count) break;  // out of cash: the screen said so
  }
  if (bought == 0) return true;
  spentCash_ += cash - archive.GetPlayerCash();
  out_ << "shop: " << bought << " magazines for " << name << " (" << before << " to "
       << archive.GetWeaponBulletCount(name) << " rounds) for " << cash - archive.GetPlayerCash() << " cash\n";
  return true;
}

// The two strongest owned guns go into the two slots, the strongest into slot 1 (the one held first).
bool Campaign::EquipBest() {
  std::vector<const WeaponItem*> owned;
  for (const WeaponItem* w : Guns())
    if (w->owned && Attributes(*w)) owned.push_back(w);
  // With fewer than two usable guns there is nothing to arrange, and the code below needs two
  // picks.
  if (owned.size() < 2) return true;
  // The comparison dereferences Attributes without a check, which relies on the filter above
  // having dropped guns without table data. A stable sort keeps catalogue order between guns of
  // equal strength.
  std::stable_sort(owned.begin(), owned.end(), [this](const WeaponItem* a, const WeaponItem* b) {
    return Power(*Attributes(*a), Level(*a)) > Power(*Attributes(*b), Level(*b));
  });
  // Held by reference, so the second pick sees the slots as the first one left them.
  auto& slots = UIBattleData::Instance().equipmentWeaponNameList;
  auto equipped = [&](const WeaponItem* w) {
    return std::find(slots.begin(), slots.end(), w->WeaponName()) != slots.end();
  };
  for (int pick = 0; pick < 2; ++pick) {
    const WeaponItem* w = owned[static_cast<size_t>(pick)];
    // A pick that already sits in either slot stays there.
    if (equipped(w)) continue;
    // Replace the slot that does not hold the other pick.
    const WeaponItem* other = owned[static_cast<size_t>(1 - pick)];
    // With slots {A, B} and picks C and A, the pick C finds A in slot 0 and so replaces B in slot
    // 1, giving {A, C}. If neither slot holds the other pick, slot 0 is used.
    const int slot = slots.size() > 1 && slots[1] == other->WeaponName()
                         ? 0
                         : (slots.empty() || slots[0] == other->WeaponName() ? 1 : 0);
    if (!SelectWeapon(*w) || !Do("click UIWeapon/btn_Equip") || !Do("wait-visible EquipTanChuang 2")) return false;
    Wait(0.3f);
    if (!Do(slot == 0 ? "click btn_LeftEquipWeapon" : "click btn_RightEquipWeapon")) return false;
    Wait(0.2f);
    if (!Do("click btn_CloseEquipTanChuang")) return false;
    Wait(0.3f);
    if (ArchiveData::Instance().GetEquipmentWeapons(slot) != w->WeaponName())
      return Fail("the weapon screen did not equip " + w->WeaponName());
    out_ << "shop: equipped " << w->WeaponName() << " in slot " << slot << "\n";
  }
  return true;
}

// Grenades from the shop's equipment tab (gold) when few are left: the smallest pack.
bool Campaign::BuyGrenades() {
  auto& archive = ArchiveData::Instance();
  const auto& tabs = UIShopData::Instance().ShopItemDic;
  auto tab = tabs.find(2);
  if (tab == tabs.end() || tab->second.empty()) return true;
  const ShopDataItem& pack = tab->second.front();
  // Skips the shop with 3 or more grenades in stock, or when the purchase would leave less than 10
  // gold: a pack at 20 needs 30.
  if (archive.GetGrenadeNum() >= 3 || archive.GetPlayerGold() < static_cast<int>(pack.shopPrice) + 10) return true;
  const int gold = archive.GetPlayerGold(), grenades = archive.GetGrenadeNum();
  if (!Do("click btn_Add") || !Do("wait-visible UIShop 3")) return false;
  Wait(0.5f);
  if (!Do("click UIShop/btn_Equip")) return false;
  Wait(0.4f);
  if (!Do("click UIShop/btn_Buy#0") || !Do("wait-visible TanChuang 2")) return false;
  Wait(0.3f);
  if (!Do("click btn_Ture")) return false;
  Wait(0.3f);
  // The stock in the save decides whether the sale worked, since the clicks can pass without one.
  if (archive.GetGrenadeNum() <= grenades) return Fail("the shop did not sell grenades");
  spentGold_ += gold - archive.GetPlayerGold();
  out_ << "shop: " << archive.GetGrenadeNum() - grenades << " grenades for " << gold - archive.GetPlayerGold()
       << " gold\n";
  if (!Do("click UIShop/btn_Close")) return false;
  Wait(0.5f);
  return true;
}

// Between missions: supplies first (rounds for the equipped guns, grenades), then, as long as
// something is affordable, the purchase or upgrade that adds the most strength per cash.
bool Campaign::Shop() {
  auto& archive = ArchiveData::Instance();
  if (!BuyGrenades()) return false;
  if (!OpenWeaponScreen()) return false;
  // Rounds: at least three magazines' worth of each equipped gun, kept affordable.
  if (WeaponManager* catalogue = WeaponManager::Instance) {
    // A copy, so a change to the equipped list while the purchases step the game cannot disturb
    // this loop.
    const std::vector<std::string> slots = UIBattleData::Instance().equipmentWeaponNameList;
    for (const std::string& name : slots) {
      const WeaponItem* w = catalogue->FindWeapon(name);
      const WeaponDataAttributes* a = w ? Attributes(*w) : nullptr;
      if (!a || a->weaponClipList.empty()) continue;
      const int clip = a->weaponClipList[static_cast<size_t>(std::clamp(Level(*w), 0, kTopLevel))];
      const int have = archive.GetWeaponBulletCount(name);
      // Rounds the shortfall up to whole magazines. With a clip of 30 and 50 rounds in stock, (90
      // - 50 + 29) / 30 = 2, which brings the stock to 110. With 95 rounds the result is 0, and
      // with 200 it is negative; both are skipped below.
      const int wanted = (3 * clip - have + clip - 1) / clip;
      if (wanted > 0 && !BuyMagazines(*w, wanted)) return false;
    }
  }
  // Each pass makes at most one purchase and then judges all guns afresh, because the purchase
  // changes the cash, the levels and which two guns are strongest. The bound of 20 limits one
  // visit.
  for (int purchases = 0; purchases < 20; ++purchases) {
    std::vector<std::pair<const WeaponItem*, int>> owned;
    for (const WeaponItem* w : Guns())
      if (w->owned) owned.emplace_back(w, Level(*w));
    const float now = TeamPower(owned);
    const int cash = archive.GetPlayerCash(), gold = archive.GetPlayerGold();
    // Cash kept back for rounds in the next mission.
    const int reserve = 300;
    const WeaponItem* best = nullptr;
    bool upgrade = false, withGold = false;
    float bestRatio = 0;
    for (const WeaponItem* w : Guns()) {
      const WeaponDataAttributes* a = Attributes(*w);
      if (!a) continue;
      std::vector<std::pair<const WeaponItem*, int>> after = owned;
      int price = 0;
      bool isUpgrade = w->owned;
      float pathRatio = 0;  // an upgrade that only pays off on the way to the top level
      if (isUpgrade) {
        const int level = Level(*w);
        // The price list is indexed by the level to be reached, so the upgrade from 2 to 3 costs
        // entry 3. A gun at the top level, or without an entry for the next one, has nothing to
        // offer.
        if (level >= kTopLevel || static_cast<size_t>(level + 1) >= a->weaponUpgradePriceList.size()) continue;
        price = a->weaponUpgradePriceList[static_cast<size_t>(level + 1)];
        int pathCost = 0;
        for (size_t l = static_cast<size_t>(level + 1); l < a->weaponUpgradePriceList.size(); ++l)
          pathCost += a->weaponUpgradePriceList[l];
        std::vector<std::pair<const WeaponItem*, int>> top = owned;
        for (auto& [ow, l] : top)
          if (ow == w) l = kTopLevel;
        // Guns at 100 and 60 give 130 now. A third gun at 40 gains nothing from its next level if
        // it stays third, but if it would reach 200 at the top, the team would stand at 200 + 50 =
        // 250. At 900 cash for the remaining levels, that is 120 / 900, about 0.13 per cash, which
        // can justify the first step.
        pathRatio = (TeamPower(top) - now) / static_cast<float>(std::max(pathCost, 1));
        for (auto& [ow, l] : after)
          if (ow == w) ++l;
      } else {
        // A new gun is judged by what it becomes with its upgrades, against all it costs.
        price = w->cashPrice;
        after.emplace_back(w, kTopLevel);
      }
      float gain = TeamPower(after) - now;
      if (!isUpgrade) {
        int total = price;
        for (size_t l = 1; l < a->weaponUpgradePriceList.size(); ++l) total += a->weaponUpgradePriceList[l];
        // Scaled so that the later division by the price yields gain per total cost. For a gun at
        // 1000 with 1500 of upgrades and a gain of 50: 50 * 1000 / 2500 = 20, and 20 / 1000 =
        // 0.02, the same as 50 / 2500.
        gain *= static_cast<float>(price) / static_cast<float>(std::max(total, 1));
      }
      if (gain <= 0 && pathRatio <= 0) continue;
      // A weapon paid in gold when the gold covers it (gold buys nothing else here but grenades).
      const bool gold_ok = !isUpgrade && w->goldPrice > 0 && gold >= w->goldPrice + 30;
      if (!gold_ok && (price <= 0 || cash - price < reserve)) continue;
      // The large constant lifts a gold purchase far above the cash ratios, so it goes first. An
      // upgrade takes the better of its immediate worth and its worth on the way to the top level.
      const float ratio = gold_ok ? 1e9f + gain : std::max(gain / static_cast<float>(std::max(price, 1)), pathRatio);
      if (ratio > bestRatio) {
        bestRatio = ratio;
        best = w;
        upgrade = isUpgrade;
        withGold = gold_ok;
      }
    }
    // Nothing affordable improves the team any more, which is the normal end of the shopping.
    if (!best) break;
    if (!(upgrade ? UpgradeWeapon(*best) : BuyWeapon(*best, withGold))) return false;
  }
  // Comes after the purchases, so that new and upgraded guns compete for the slots, and before
  // closing, because equipping works on the weapon screen.
  if (!EquipBest()) return false;
  return CloseWeaponScreen();
}

bool Campaign::PlayLevel(int map, int level, MissionResult& result) {
  auto& data = UIMapData::Instance();
  // The play button opens the last open map; an earlier one opens from its own button.
  int lastOpen = 0;
  for (int i = 0; i < static_cast<int>(data.GoNameList().size()); ++i)
    if (GameConst::GetInstance().CheckIsLocked(i)) lastOpen = i;
  static const char* const kMapButtons[] = {"btn_MapOne", "btn_MapTwo", "btn_MapThree", "btn_MapFour"};
  // The test for 4 and above also keeps the index inside the table of four buttons.
  const std::string open = map == lastOpen || map >= 4 ? std::string("btn_Play") : kMapButtons[map];
  if (!Do("click " + open) || !Do("wait-visible UIMap 3")) return false;
  Wait(0.8f);
  // The map screen picks the level itself, so its choice is compared with the one derived from the
  // save. On a mismatch the mission would be reported under the wrong level.
  if (data.currentMap != map || data.currentMapLevel != level)
    return Fail("the map screen chose map " + std::to_string(data.currentMap) + " level " +
                std::to_string(data.currentMapLevel) + ", the save says map " + std::to_string(map) + " level " +
                std::to_string(level));
  // GetSceneName takes no map or level, so it is asked only after the current selection has been
  // confirmed.
  const std::string scene = data.GetSceneName();
  if (!Do("click UIMap/btn_Play") || !Do("wait-scene " + scene + " 60")) return false;
  const double start = engine_.time().unscaledTime;
  if (!Fight(result) || !Settle(result)) return false;
  // Settle ends back on the start screen, so this span covers the result window, a doubling video
  // and the way back as well as the fight.
  result.seconds = engine_.time().unscaledTime - start;
  return true;
}

bool Campaign::Fight(MissionResult& result) {
  // 1800 seconds of unscaled time, so a slowed or stopped time scale does not stretch the limit.
  const double limit = engine_.time().unscaledTime + 30 * 60;
  int frames = 0;
  for (;;) {
    // Fetched anew in each pass, because the frame stepped below may create or remove it. The
    // fighting itself is left to the bot that Run switched on; this loop steps frames and watches
    // for the end.
    mission::GameManager* gm = mission::GameManager::Instance;
    if (gm && gm->endSequenceDone()) {
      result.win = gm->gameResult == GameResult::Win;
      result.kills = gm->KillEnemyNum();
      result.headshots = gm->HeadShotEnemyNum();
      return true;
    }
    if (engine_.time().unscaledTime > limit) return Fail("the mission did not end within 30 minutes");
    runner_.Step(1);
    // A revival offered for a video is taken, as a player would.
    if (++frames % 15 == 0 && Visible("Button_Revival")) {
      if (!Do("click Button_Revival") || !WatchVideo()) return false;
    }
  }
}

bool Campaign::CloseRating() {
  // An absent window counts as closed, so Settle can call this before each press the window might
  // cover.
  if (!Visible("RatePlane/Button_Close")) return true;
  if (!Do("click RatePlane/Button_Close")) return false;
  return WaitFor([this] { return !Visible("RatePlane"); }, 3, "the rating window to close");
}

bool Campaign::Settle(MissionResult& result) {
  if (!runner_.StepUntil([this] { return Visible("Settlement"); }, 5)) {
    // No result window in this build: back to the menu the way its quit button goes.
    LoadingScenesManager::GetInstance().LoadStartScene();
    return ReachStart();
  }
  Wait(3.0f);  // the count-ups, the stars, and the rating window that may come after 2.5 s
  if (!CloseRating()) return false;
  auto& network = kits::ads::AdNetwork::Instance();
  if (result.win && Visible("Button_DoubleReward") && network.IsRewardedVideoAvailable()) {
    const int cash = ArchiveData::Instance().GetPlayerCash();
    if (!Do("click Button_DoubleReward") || !WatchVideo()) return false;
    Wait(1.5f);  // the totals count up to twice the reward
    // Judged by the cash, not by the click: a video that did not start passes WatchVideo but pays
    // nothing, and this then stays false.
    result.doubled = ArchiveData::Instance().GetPlayerCash() > cash;
  }
  if (!CloseRating()) return false;
  std::string total;
  // Read after the doubling, so the figure includes it. If the text is missing or cannot be read,
  // paid keeps its -1.
  if (GameObject* text = Find("tx_TotalCashReward"); text && ScriptRunner::ReadText(text, total))
    result.paid = ShownNumber(total);
  if (!CloseRating() || !Do("click btn_Quit")) return false;
  return ReachStart();
}

int Campaign::Run() {
  auto& archive = ArchiveData::Instance();
  auto fail = [this] {
    out_ << "campaign: FAILED: " << error_ << "\n";
    return 1;
  };
  if (!Do("bot on") || !ReachStart()) return fail();
  const int maps = static_cast<int>(UIMapData::Instance().GoNameList().size());
  // The total covers all maps, open or not, so the campaign is complete only when the last map is
  // won too.
  const int total = maps * UIMapData::Instance().eachMapLevelCount;
  int missions = 0, losses = 0, attempts = 0;
  Target last{-1, -1};
  std::string stop;
  while (missions < options_.maxMissions) {
    if (LevelsDone() >= total) break;
    const Target t = NextTarget();
    // Attempts count tries at one level in a row. With maxAttempts at 3, the third loss brings the
    // same target back with attempts at 3, and the run stops before a fourth try; a new target
    // starts again at 0.
    if (t.map != last.map || t.level != last.level) attempts = 0;
    last = t;
    if (attempts >= options_.maxAttempts) {
      stop = "a wall at map " + std::to_string(t.map) + " level " + std::to_string(t.level);
      break;
    }
    spentCash_ = spentGold_ = 0;
    if (!Shop()) return fail();
    // Taken after the shopping, so the reward figures in the report hold what the mission brought,
    // while spent and goldspent hold what the shop took.
    const int cash = archive.GetPlayerCash(), gold = archive.GetPlayerGold();
    const std::string weapons = EquippedText();
    const float power = EquippedPower();
    MissionResult r;
    if (!PlayLevel(t.map, t.level, r)) return fail();
    ++missions;
    ++attempts;
    if (!r.win) ++losses;
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f", r.seconds);
    out_ << "mission " << missions << ": map=" << t.map << " level=" << t.level << " attempt=" << attempts
         << " result=" << (r.win ? "Win" : "Fail") << " kills=" << r.kills << " headshots=" << r.headshots
         << " paid=" << r.paid << " doubled=" << (r.doubled ? "yes" : "no") << " spent=" << spentCash_
         << " reward=" << archive.GetPlayerCash() - cash << " cash=" << archive.GetPlayerCash()
         << " gold=" << archive.GetPlayerGold() << " goldspent=" << spentGold_
         << " goldreward=" << archive.GetPlayerGold() - gold << " weapons=" << weapons
         << " power=" << static_cast<int>(power) << " time=" << seconds << "s\n";
    // Finished missions are then readable while a long run is still going, or if it breaks off.
    out_.flush();
    // The goal level ends the run when it is won in this run; a star it already had beforehand
    // does not.
    if (r.win && t.map == options_.untilMap && t.level == options_.untilLevel) break;
  }
  if (!stop.empty()) out_ << "campaign: stopped at " << stop << " after " << attempts << " attempts\n";
  out_ << "campaign: levels=" << LevelsDone() << "/" << total << " missions=" << missions << " losses=" << losses
       << " cash=" << archive.GetPlayerCash() << " gold=" << archive.GetPlayerGold() << "\n";
  // Stopping at a wall, at the mission limit or at the goal is a regular result and gives 0; 1 is
  // kept for a step that failed.
  return 0;
}

}  // namespace

std::string ValidateCampaignOptions(const CampaignOptions& o) {
  // Both values negative means no goal level. If just one is negative, the checks below reject it:
  // map 1 with level -1 reports that level -1 is outside the range. An empty string means the
  // options are accepted.
  if (o.untilMap < 0 && o.untilLevel < 0) return "";
  auto& map = UIMapData::Instance();
  const int maps = static_cast<int>(map.GoNameList().size());
  if (o.untilMap < 0 || o.untilMap >= maps)
    return "map " + std::to_string(o.untilMap) + " is outside 0.." + std::to_string(maps - 1);
  if (o.untilLevel < 0 || o.untilLevel >= map.eachMapLevelCount || o.untilLevel >= kLevelsPerMapMax)
    return "level " + std::to_string(o.untilLevel) + " is outside 0.." + std::to_string(map.eachMapLevelCount - 1);
  return "";
}

// Does not check the options itself: a goal level that does not exist would simply never match,
// and the run would go on to one of its other ends.
int RunCampaign(engine::Engine& engine, engine::HeadlessDriver& driver, const CampaignOptions& options,
                std::ostream& out) {
  Campaign campaign(engine, driver, options, out);
  return campaign.Run();
}

}  // namespace game::campaign
