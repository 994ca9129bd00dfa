/*
 * Hands out the mission's weapons, runs grenade throws and ammunition purchases, and keeps the
 * saved counts in step with the first-person kit. Access to the kit goes through Bind, which finds
 * it and registers callbacks; these split the stored rounds into magazine and spare, save the
 * total at reload start and try a purchase before an automatic reload. A throw spans several
 * frames: UseGrenade asks the kit for the grenade, Update attacks once it is in hand,
 * GrenadeNumDeal lowers the saved count when the grenade object wakes, and EndGrenadeThrow brings
 * back the weapon recorded in UIBattleData. UseGrenade leaves that record alone, so the throw
 * itself does not change which weapon returns.
 */
#include "game/weapons/WeaponHandleControl.h"
#include "game/weapons/GrenadeNumDeal.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/audio/AudioManager.h"
#include "game/core/EventManager.h"
#include "game/core/EventStringEnum.h"
#include "game/core/UIBattleData.h"
#include "game/persistence/ArchiveData.h"
#include "game/persistence/GamePlayData.h"
#include "game/weapons/MissionControl.h"
#include "game/weapons/ReloadTimeLookPad.h"
#include "game/weapons/WeaponManager.h"
#include "game/weapons/WeaponZoom.h"
#include "kits/fps/PlayerEventHandler.h"
#include "kits/fps/PlayerInventory.h"
#include "kits/fps/Weapon.h"
#include "kits/fps/WeaponHandler.h"

namespace game {

WeaponHandleControl* WeaponHandleControl::Instance = nullptr;

namespace {
EventManager& Bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }
}  // namespace

void WeaponHandleControl::Awake() {
  Instance = this;
  // Early, so the kit's start-up point is registered before the weapon handler starts.
  Bind();
}

void WeaponHandleControl::Start() { InitWeapon(); }

void WeaponHandleControl::OnDestroy() {
  Unbind();
  // The check matters when a second component has already put itself into Instance: destroying the
  // older one must not clear the newer one's entry.
  if (Instance == this) Instance = nullptr;
}

// Cheap to call repeatedly: once both references are live it returns at once, and until then each
// call searches again. Nothing is stored or registered before both the handler and its event
// handler are found, so a failed attempt leaves no half-made binding.
bool WeaponHandleControl::Bind() {
  if (_vpWeaponHandle && m_Player) return true;
  auto* handler = engine::FindObjectOfType<kits::fps::WeaponHandler>(true);
  if (!handler) return false;
  auto* player = kits::fps::PlayerEventHandler::Of(handler->gameObject());
  if (!player) return false;
  _vpWeaponHandle = handler;
  m_Player = player;
  auto* inventory = handler->GetComponent<kits::fps::PlayerInventory>();
  // The inventory may sit on a parent of the handler's object. It can also be absent: binding
  // still succeeds, only without the callback for removed rounds, so users of playerInventory must
  // check it.
  if (!inventory) inventory = handler->gameObject()->GetComponentInParent<kits::fps::PlayerInventory>();
  playerInventory = inventory;

  // The callbacks hold a Ref and test it on each call, because the kit's objects may still invoke
  // them after this component is gone; a captured raw pointer would dangle then.
  Ref<WeaponHandleControl> self(this);
  zoomStartId_ = player->Zoom.AddStartListener([] { Bus().TriggerEvent(EventStringEnum::OnAWMZoomSelected, true); });
  zoomStopId_ = player->Zoom.AddStopListener([] { Bus().TriggerEvent(EventStringEnum::OnAWMZoomSelected, false); });
  handler->SetStartedCallback([self](kits::fps::WeaponHandler& h) {
    if (auto* me = self.get()) me->OnHandlerStarted(h);
  });
  handler->onReloadStarted = [self](kits::fps::Weapon& w) {
    if (auto* me = self.get()) me->OnReloadStarted(w);
  };
  handler->beforeAutoReload = [self](kits::fps::Weapon& w) {
    if (auto* me = self.get()) me->BeforeAutoReload(w);
  };
  if (inventory)
    inventory->onUnitsRemoved = [self](kits::fps::Weapon& w, int amount) {
      if (auto* me = self.get()) me->OnUnitsRemoved(w, amount);
    };
  return true;
}

// Works on the stored references and not on the accessors, since those call Bind and could
// register everything again during destruction. The zoom listeners are removed by their tokens,
// which leaves listeners added by others in place.
void WeaponHandleControl::Unbind() {
  if (auto* player = m_Player.get()) {
    player->Zoom.Remove(zoomStartId_);
    player->Zoom.Remove(zoomStopId_);
  }
  if (auto* handler = _vpWeaponHandle.get()) {
    handler->SetStartedCallback({});
    handler->onReloadStarted = {};
    handler->beforeAutoReload = {};
  }
  if (auto* inventory = playerInventory.get()) inventory->onUnitsRemoved = {};
}

kits::fps::WeaponHandler* WeaponHandleControl::VpWeaponHandle() { return Bind() ? _vpWeaponHandle.get() : nullptr; }
kits::fps::PlayerEventHandler* WeaponHandleControl::FPPlayer() { return Bind() ? m_Player.get() : nullptr; }
kits::fps::PlayerInventory* WeaponHandleControl::Inventory() { return Bind() ? playerInventory.get() : nullptr; }

WeaponItem* WeaponHandleControl::Lookup(const std::string& name) const {
  return WeaponManager::Instance ? WeaponManager::Instance->GetWeaponItemByName(name) : nullptr;
}

bool WeaponHandleControl::IsPlayerDead() {
  auto* p = FPPlayer();
  return p && p->Dead.Active();
}

// ---- requests -----------------------------------------------------------------------------

bool WeaponHandleControl::SetWeaponByName(const std::string& name) {
  auto* p = FPPlayer();
  if (!p || p->Dead.Active()) return false;
  if (!p->SetWeaponByName.Try(name)) return false;
  // Reached only after the kit accepted the switch, so a refused request leaves the record on the
  // former weapon. EndGrenadeThrow later reads this record to choose what to take out.
  UIBattleData::Instance().CurrentWeaponItem = Lookup(name);
  return true;
}

void WeaponHandleControl::UseGrenadeWeaponItem() {
  if (WeaponItem* grenade = GrenadeWeaponItem()) UseGrenade(grenade->WeaponName());
}

void WeaponHandleControl::UseGrenade(const std::string& name) {
  auto* p = FPPlayer();
  if (!p || p->Dead.Active()) return;
  // Stores the kit's answer, so a refused switch leaves no request pending and Update does
  // nothing. The throw itself starts later, in Update.
  isUseGrenade = p->SetWeaponByName.Try(name);
}

void WeaponHandleControl::AddWeaponUnits(const WeaponItem& weapon, int addNum) {
  if (addNum <= 0) return;
  auto* p = FPPlayer();
  bool ok = p && p->GiveUnits.Try(weapon._bulletType, addNum);
  Debug::Log(std::string("<color=green>Is add units success   ") + (ok ? "True" : "False") + " </color>");
}

void WeaponHandleControl::UpdateWeaponItemState(const WeaponItem& weapon) {
  Debug::Log("UpdateWeaponItemState" + weapon.WeaponName());
  if (auto* p = FPPlayer()) p->AddItem.Try(weapon.type, 1);
}

WeaponItem* WeaponHandleControl::GrenadeWeaponItem() {
  // Only a successful lookup is cached; while the catalogue or the record is not there, the next
  // call tries again. The pointer is not owned here.
  if (!grenadeWeaponItem && WeaponManager::Instance) grenadeWeaponItem = Lookup(WeaponManager::Instance->GrenadeName());
  return grenadeWeaponItem;
}

void WeaponHandleControl::DealGrenadeState() {
  WeaponItem* grenade = GrenadeWeaponItem();
  if (!grenade) return;
  // Splits the stored count between hand and spare on the first call with stock: with 3 stored,
  // one counts as held and 2 are given as spare; with 1 stored, n drops to 0 and no spare is
  // given. The saved number itself does not change here, only ReduceGrenadeNum lowers it.
  int stored = ArchiveData::Instance().GetGrenadeNum();
  int n = stored;
  if (n > 0 && !_isAddOwned) {
    _isAddOwned = true;
    n -= 1;  // the one the kit holds ready in the hand
  }
  Debug::Log((grenade->_bulletType ? grenade->_bulletType->displayName : std::string()) + "   grenade Num " +
             std::to_string(n));
  if (n > 0) AddWeaponUnits(*grenade, n);
  auto* p = FPPlayer();
  if (p) p->AddItem.Try(grenade->type, 1);
  // With none stored the hand is empty too: the kit's weapon starts with a full magazine.
  if (stored <= 0)
    if (auto* h = VpWeaponHandle())
      if (auto* w = h->FindWeapon(grenade->WeaponName())) w->ammoCount = 0;
}

void WeaponHandleControl::AddBoughtGrenade() {
  WeaponItem* grenade = GrenadeWeaponItem();
  auto* h = VpWeaponHandle();
  if (!grenade || !h) return;
  if (auto* p = FPPlayer()) p->AddItem.Try(grenade->type, 1);
  kits::fps::Weapon* w = h->FindWeapon(grenade->WeaponName());
  // A weapon the handler cannot find is treated like a full hand, so the grenade goes to the spare
  // ones. The saved count is not touched on either path.
  if (w && w->ammoCount < w->capacity()) {
    w->ammoCount += 1;
    _isAddOwned = true;
  } else {
    AddWeaponUnits(*grenade, 1);
  }
}

void WeaponHandleControl::ReduceGrenadeNum() {
  {
    auto& archive = ArchiveData::Instance();
    engine::PlayerPrefs::Batch batch;  // the grenade and the save version it raises, together
    archive.SetGrenadeNum(std::max(0, archive.GetGrenadeNum() - 1));
    GamePlayData::AddLocalDataVersion();
  }
  // Update keeps calling Attack.TryStart until EndGrenadeThrow clears the request 1.1 s after the
  // first try. The 2 s block outlasts that period, so those repeated calls cannot throw a second
  // grenade.
  if (auto* p = FPPlayer()) {
    p->Attack.Stop();
    p->Attack.SetNextAllowedStartTime(engine::Time::time() + kGrenadeAttackBlockSeconds);
  }
}

void WeaponHandleControl::OnAWMZoom() {
  auto* p = FPPlayer();
  if (!p) return;
  if (p->Zoom.Active())
    p->Zoom.Stop();
  else
    p->Zoom.TryStart();
}

// ---- values -------------------------------------------------------------------------------

std::string WeaponHandleControl::GetCurrentWeaponName() {
  auto* p = FPPlayer();
  if (!p || p->Dead.Active()) return "";
  return p->CurrentWeaponName.Get();
}

int WeaponHandleControl::GetCurrentWeaponItemAmmoClipCount() {
  auto* p = FPPlayer();
  if (!p || p->Dead.Active()) return 0;
  return p->CurrentWeaponClipCount.Get();
}

int WeaponHandleControl::GetWeaponItemAmmoCount() {
  auto* p = FPPlayer();
  return p ? p->CurrentWeaponAmmoCount.Get() : 0;
}

int WeaponHandleControl::GetCurrentWeaponMaxAmmoCount() {
  auto* p = FPPlayer();
  return p ? p->CurrentWeaponMaxAmmoCount.Get() : 0;
}

float WeaponHandleControl::GetCurrentWeaponReloadDuration() {
  auto* p = FPPlayer();
  return p ? p->CurrentWeaponReloadDuration.Get() : 0.0f;
}

std::shared_ptr<engine::Sprite> WeaponHandleControl::GetWeaponItemSprite() {
  auto* p = FPPlayer();
  std::string name = p ? p->CurrentWeaponName.Get() : std::string();
  // The lookup runs only when the held weapon's name changes. If the record or its icon is absent,
  // the name is not remembered: the previous sprite is returned and the next call looks again. An
  // empty name also keeps the previous sprite.
  if (!name.empty() && name != _currentWeaponName) {
    WeaponItem* w = Lookup(name);
    if (w && w->type && w->type->icon) {
      _currentWeaponName = name;
      _currentWeaponSprite = w->whiteGunSprite;
    }
  }
  return _currentWeaponSprite;
}

void WeaponHandleControl::SetCurrentWeaponClipCount() {
  auto* p = FPPlayer();
  if (!p) return;
  std::string name = p->CurrentWeaponName.Get();
  if (name.empty()) return;
  int total = ArchiveData::Instance().GetWeaponBulletCount(name);
  // Counts one full magazine as loaded, whatever is really in it: a stored total of 75 with a
  // magazine of 30 gives 45 spare, and a total of 20 gives 0 instead of -10.
  p->CurrentWeaponClipCount.Set(std::max(0, total - p->CurrentWeaponMaxAmmoCount.Get()));
  UIBattleData::Instance().CurrentWeaponItem = Lookup(name);
}

// ---- mission start ------------------------------------------------------------------------

void WeaponHandleControl::InitWeapon() {
  auto* p = FPPlayer();
  if (!p) {
    Debug::LogError("WeaponHandleControl: the scene has no first-person weapon handler; no weapons were given");
    return;
  }
  if (!WeaponManager::Instance) {
    Debug::LogError("WeaponHandleControl: there is no weapon catalogue (WeaponManager); no weapons were given");
    return;
  }
  auto& battle = UIBattleData::Instance();
  auto& archive = ArchiveData::Instance();
  const std::string& grenadeName = WeaponManager::Instance->GrenadeName();
  const auto& equipped = battle.equipmentWeaponNameList;

  std::string last = archive.GetPlayerLastUsedWeaponName();
  bool found = std::find(equipped.begin(), equipped.end(), last) != equipped.end();
  if (found) {
    // The last used weapon is handed out ahead of the others, but only if it is still equipped; a
    // grenade needs at least one in stock as well.
    if ((!last.empty() && last != grenadeName) || (last == grenadeName && archive.GetGrenadeNum() > 0)) {
      WeaponItem* w = Lookup(last);
      if (w) p->AddItem.Try(w->type, 1);
      battle.CurrentWeaponItem = w;
    }
  }
  for (size_t k = 0; k < equipped.size(); ++k) {
    WeaponItem* w = Lookup(equipped[k]);
    if (w) p->AddItem.Try(w->type, 1);
    // When the last used weapon is not among the equipped ones, the first entry of the list
    // becomes current instead.
    if (!found && k == 0) battle.CurrentWeaponItem = w;
  }
  // Grenades are set up from the catalogue and not from the equipped list, so the player gets them
  // even when they are not equipped. Records without a type are logged and skipped.
  for (const auto& w : WeaponManager::Instance->Weapons) {
    if (!w->type) {
      Debug::LogError("Add " + w->name + " weapon Type");
      continue;
    }
    if (w->WeaponName() == grenadeName) DealGrenadeState();
  }
}

// ---- kit points ---------------------------------------------------------------------------

void WeaponHandleControl::OnHandlerStarted(kits::fps::WeaponHandler& handler) {
  auto* inventory = playerInventory.get();
  for (const std::string& name : UIBattleData::Instance().equipmentWeaponNameList) {
    kits::fps::Weapon* w = handler.FindWeapon(name);
    if (!w) continue;
    int capacity = w->capacity();
    int total = ArchiveData::Instance().GetWeaponBulletCount(name);
    int spare = 0;
    // With a magazine of 30, a stored total of 75 becomes 30 loaded and 45 spare, while 12 becomes
    // 12 loaded and 0 spare. The spare count is set, not added, so rounds the kit held before are
    // replaced.
    if (total < capacity) {
      w->ammoCount = std::max(0, total);
    } else {
      w->ammoCount = capacity;
      spare = total - capacity;
    }
    if (inventory && w->unitType()) inventory->SetUnitCount(w->unitType(), spare);
  }
}

void WeaponHandleControl::OnReloadStarted(kits::fps::Weapon& weapon) {
  if (ReloadTimeLookPad::Instance) ReloadTimeLookPad::Instance->OnStartReload();
  // A reload only moves rounds from spare to magazine, so the sum is already right at its start: 5
  // loaded and 40 spare are saved as 45, which OnHandlerStarted would later split into 30 and 15
  // for a magazine of 30.
  int spare = playerInventory ? playerInventory->GetUnitCount(weapon.unitType().get()) : 0;
  ArchiveData::Instance().SetWeaponBulletCount(weapon.weaponName(), weapon.ammoCount + spare);
}

// A purchase raises the spare count and not the magazine, which gives the reload that follows
// something to load.
void WeaponHandleControl::BeforeAutoReload(kits::fps::Weapon&) { UIBattleAmmo::BuyBulletInBattle(); }

void WeaponHandleControl::OnUnitsRemoved(kits::fps::Weapon&, int) {
  if (MissionControl* mission = MissionControl::Current()) mission->TryReload();
}

// ---- grenade throw ------------------------------------------------------------------------

void WeaponHandleControl::Update() {
  // Reads the stored reference directly, so a scene without the kit is not searched on every
  // frame.
  auto* p = m_Player.get();
  if (!p || !isUseGrenade || !WeaponManager::Instance) return;
  // The request can be pending while the kit is still changing weapons; attacking before the
  // grenade is the held weapon would fire the gun.
  if (p->CurrentWeaponName.Get() != WeaponManager::Instance->GrenadeName()) return;
  p->Attack.TryStart();
  // Attack.TryStart repeats on each frame of the throw, but this flag lets only the first pass
  // start the switch-back timer.
  if (!isFirstGrenade) {
    isFirstGrenade = true;
    Invoke([this] { EndGrenadeThrow(); }, kGrenadeSwitchBackSeconds);
  }
}

void WeaponHandleControl::EndGrenadeThrow() {
  if (auto* p = FPPlayer())
    if (WeaponItem* current = UIBattleData::Instance().CurrentWeaponItem) p->SetWeaponByName.Try(current->WeaponName());
  // Both flags are cleared even when there is no weapon to return to; otherwise Update would go on
  // attacking and no later throw could start its timer.
  isFirstGrenade = false;
  isUseGrenade = false;
  Bus().TriggerEvent(EventStringEnum::OnGrenadeNumChanged);
}

// ---- thrown grenade -----------------------------------------------------------------------

void GrenadeNumDeal::OnEnable() {
  // Every activation is a throw: the pool builds its spare grenades asleep and wakes one only to
  // throw it, and without a pool each throw builds a new one.
  if (WeaponHandleControl* control = WeaponHandleControl::Instance) {
    // The saved count falls when the grenade object wakes, not when the throw is requested, so an
    // attack the kit refuses costs no grenade.
    control->ReduceGrenadeNum();
    ++i;
  }
  if (AudioManager::instance) AudioManager::instance->PlayEffect(SoundType::Sound_FireInTheHole);
}

// ---- ammunition purchases -----------------------------------------------------------------

bool UIBattleAmmo::BuyBullet() {
  WeaponHandleControl* control = WeaponHandleControl::Instance;
  auto* p = control ? control->FPPlayer() : nullptr;
  if (!p) return false;
  int capacity = p->CurrentWeaponMaxAmmoCount.Get();
  std::string name = p->CurrentWeaponName.Get();
  // Nothing held costs nothing and buys nothing; grenades are bought with gold on their button.
  if (capacity <= 0 || name.empty()) return false;
  if (WeaponManager::Instance && name == WeaponManager::Instance->GrenadeName()) return false;
  int price = 2 * capacity;
  auto& archive = ArchiveData::Instance();
  // For a magazine of 30 the price is 60: with 60 cash the purchase is refused, with 61 it goes
  // through and leaves 1.
  if (!(price < archive.GetPlayerCash())) return false;
  {
    // The cash and the rounds it buys land together or not at all.
    engine::PlayerPrefs::Batch purchase;
    archive.UsePlayerCash(price, true);
    // The stored total covers loaded, spare and bought rounds: 5 loaded, 10 spare and a magazine
    // of 30 give 45.
    archive.SetWeaponBulletCount(name, p->CurrentWeaponAmmoCount.Get() + p->CurrentWeaponClipCount.Get() + capacity);
    if (!purchase.Commit()) return false;
  }
  // The kit's spare count grows only after the commit succeeded, so a failed save gives no rounds
  // in the running mission.
  p->CurrentWeaponClipCount.Set(p->CurrentWeaponClipCount.Get() + capacity);
  return true;
}

bool UIBattleAmmo::BuyBulletInBattle() {
  WeaponHandleControl* control = WeaponHandleControl::Instance;
  if (!control) return false;
  if (control->GetWeaponItemAmmoCount() + control->GetCurrentWeaponItemAmmoClipCount() != 0) return false;
  return BuyBullet();
}

}  // namespace game
