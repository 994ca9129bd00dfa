/*
 * Connects the on-screen battle controls to the save, the weapon control and the player kit.
 * Presses reach TouchClick both from the UI buttons and from the touch controls polled in Update,
 * and end in the same handlers, which buy or use grenades and health kits and refresh the
 * counters. LookController and InputController each install a callback in the kit's input while
 * enabled, and the kit reads the touch axes through it. Player moves a character straight from
 * those axes, and PlayerRotation just turns its object.
 */
#include "game/weapons/TouchClick.h"
#include "game/weapons/InputController.h"
#include "game/weapons/LookController.h"
#include "game/weapons/Player.h"
#include "game/weapons/PlayerRotation.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/BattleHud.h"
#include "game/core/EventManager.h"
#include "game/core/EventStringEnum.h"
#include "game/core/GameUtility.h"
#include "game/core/UIBattleData.h"
#include "game/persistence/ArchiveData.h"
#include "game/weapons/MissionControl.h"
#include "game/weapons/WeaponHandleControl.h"
#include "game/weapons/WeaponManager.h"
#include "kits/fps/PlayerController.h"
#include "kits/fps/PlayerEventHandler.h"
#include "kits/touch/TouchControls.h"

namespace game {

namespace {
EventManager& Bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }
constexpr float kTipsFadeSeconds = 0.3f;
}  // namespace

// ---- TouchClick ---------------------------------------------------------------------------

void TouchClick::Awake() {
  Transform* t = transform();
  btn_Grenade = GameUtility::FindDeepChild<engine::ui::Button>(t, "btn_Grenade");
  tx_GrenadeNum = GameUtility::FindDeepChild<engine::ui::Text>(t, "tx_GrenadeNum");
  if (Transform* buy = GameUtility::FindDeepChild(t, "img_GrenadeBuy")) img_GrenadeBuy = buy->gameObject();
  btn_Cure = GameUtility::FindDeepChild<engine::ui::Button>(t, "btn_Cure");
  tx_CureCount = GameUtility::FindDeepChild<engine::ui::Text>(t, "tx_CureCount");
  if (btn_Cure)
    if (Transform* buy = GameUtility::FindDeepChild(btn_Cure->transform(), "img_CureBuy"))
      img_CureBuy = buy->gameObject();
  tx_Ammo = GameUtility::FindDeepChild<engine::ui::Text>(t, "tx_Ammo");
  tx_Clip = GameUtility::FindDeepChild<engine::ui::Text>(t, "tx_Clip");
  trans_Tips = GameUtility::FindDeepChild<engine::ui::CanvasGroup>(t, "trans_Tips");
  if (trans_Tips) trans_Tips->SetAlpha(0.0f);

  // The listeners hold a Ref instead of a raw `this`, so a click arriving after this component is
  // destroyed finds null and does nothing.
  Ref<TouchClick> self(this);
  if (btn_Grenade)
    btn_Grenade->onClick.AddListener([self] {
      if (auto* me = self.get()) me->OnGrenadeClick();
    });
  if (btn_Cure)
    btn_Cure->onClick.AddListener([self] {
      if (auto* me = self.get()) me->OnCureClick();
    });
}

void TouchClick::OnEnable() {
  CureNumUpdate();
  {
    // GrenadeNumUpdate would show the same numbers, but it also updates the battle star on the
    // HUD, which merely enabling the controls must not do.
    int n = ArchiveData::Instance().GetGrenadeNum();
    if (tx_GrenadeNum) {
      tx_GrenadeNum->SetText(std::to_string(n));
      tx_GrenadeNum->gameObject()->SetActive(n > 0);
    }
    if (img_GrenadeBuy) img_GrenadeBuy->SetActive(n <= 0);
  }
  Bus().AddEventListener(EventStringEnum::OnGrenadeNumChanged, this, &TouchClick::GrenadeNumUpdate);
}

void TouchClick::OnDisable() {
  Bus().RemoveEventListener(EventStringEnum::OnGrenadeNumChanged, this, &TouchClick::GrenadeNumUpdate);
}

kits::fps::PlayerEventHandler* TouchClick::FPPlayer() {
  // The result is cached and searched for again only while the reference is empty, for example
  // after the player was destroyed.
  if (!m_FPPlayer) {
    // The player under the same root as these buttons, else the scene's.
    auto* found = transform()->root()->gameObject()->GetComponentInChildren<kits::fps::PlayerEventHandler>(true);
    if (!found) found = engine::FindObjectOfType<kits::fps::PlayerEventHandler>(true);
    m_FPPlayer = found;
  }
  return m_FPPlayer.get();
}

void TouchClick::Update() {
  auto& touch = kits::touch::TouchControls::Get();
  if (touch.GetButtonDown("Grenade")) OnGrenadeClick();
  if (touch.GetButtonDown("Cure")) OnCureClick();
  if (touch.GetButtonDown("ChangeWeapon")) OnChangeWeaponClick();

  auto* p = FPPlayer();
  int ammo = p ? p->CurrentWeaponAmmoCount.Get() : 0;
  int clip = p ? p->CurrentWeaponClipCount.Get() : 0;
  // Texts change only when the numbers do: no string is built in a steady frame.
  if (tx_Ammo && ammo != shownAmmo_) tx_Ammo->SetText(std::to_string(ammo));
  if (tx_Clip && clip != shownClip_) tx_Clip->SetText(std::to_string(clip));
  // Stored after both comparisons: going from 30 to 29 rewrites the text once, and later frames at
  // 29 leave it alone.
  shownAmmo_ = ammo;
  shownClip_ = clip;
}

void TouchClick::ShowTips(float stay) {
  if (!trans_Tips) return;
  // A tip still playing has to stop first, or its fade-out would fight the new fade-in over the
  // same alpha.
  if (tips_) tips_.Kill();
  Ref<engine::ui::CanvasGroup> group(trans_Tips.get());
  auto get = [group] { return group ? group->GetAlpha() : 0.0f; };
  auto set = [group](float a) {
    if (auto* g = group.get()) g->SetAlpha(a);
  };
  engine::Sequence s = engine::Tween::Sequence();
  // Fade in, hold, fade out: a stay of 1 s takes 0.3 + 1 + 0.3 = 1.6 s in all.
  s.Append(engine::Tween::To(get, set, 1.0f, kTipsFadeSeconds))
      .AppendInterval(stay)
      .Append(engine::Tween::To(get, set, 0.0f, kTipsFadeSeconds))
      .SetTarget(trans_Tips.get());
  tips_ = s;
}

void TouchClick::OnGrenadeClick() {
  WeaponHandleControl* control = WeaponHandleControl::Instance;
  // Either one is enough to go on: with only a HUD a grenade can still be bought, but not used.
  if (!control && !BattleHud::Current()) return;
  auto& archive = ArchiveData::Instance();
  WeaponManager* catalogue = WeaponManager::Instance;
  bool hasGrenade = catalogue && catalogue->FindWeapon(catalogue->GrenadeName());
  if (archive.GetGrenadeNum() <= 0 && hasGrenade) {
    int gold = archive.GetPlayerGold();
    // In whole numbers this means at least the price, so a player with exactly that much gold can
    // buy.
    if (gold > kGoldPrice - 1) {
      engine::PlayerPrefs::Batch purchase;  // the gold and the grenade together
      archive.SetPlayerGold(gold - kGoldPrice);
      archive.SetGrenadeNum(1);
      // On a failed commit neither the weapon control nor the counter is told of a grenade.
      if (!purchase.Commit()) return;
      if (control) control->AddBoughtGrenade();
      if (tx_GrenadeNum) {
        tx_GrenadeNum->SetText("1");
        tx_GrenadeNum->gameObject()->SetActive(true);
      }
      if (img_GrenadeBuy) img_GrenadeBuy->SetActive(false);
    } else {
      ShowTips(kTipsFadeSeconds);
    }
  }
  // The count is read again, so a press that has just bought a grenade can go on to use it.
  if (archive.GetGrenadeNum() > 0 && control) control->UseGrenadeWeaponItem();
}

void TouchClick::GrenadeNumUpdate() {
  BattleHud* hud = BattleHud::Current();
  // The flag turns true once the first change has been seen, so the star update runs for that
  // event alone. It is set even when there is no HUD, and the update is not made up later.
  if (!isFirstGrenade) {
    isFirstGrenade = true;
    if (hud) hud->UpdateBattleStar(1);
  }
  if (hud) {
    hud->AddFirstGrenade();
    hud->ShowCurrStarCondition();
  }
  int n = ArchiveData::Instance().GetGrenadeNum();
  if (tx_GrenadeNum) {
    tx_GrenadeNum->SetText(std::to_string(n));
    tx_GrenadeNum->gameObject()->SetActive(n > 0);
  }
  if (img_GrenadeBuy) img_GrenadeBuy->SetActive(n <= 0);
}

void TouchClick::CureNumUpdate() {
  int n = ArchiveData::Instance().GetCureNum();
  if (tx_CureCount) {
    // The number and the buy image exclude each other: at 2 the number shows, at 0 the buy image
    // takes its place.
    tx_CureCount->SetText(std::to_string(n));
    tx_CureCount->gameObject()->SetActive(n > 0);
  }
  if (img_CureBuy) img_CureBuy->SetActive(n <= 0);
}

void TouchClick::OnCureClick() {
  auto& archive = ArchiveData::Instance();
  // With no kit left, the press buys one and carries on to use it, so the saved count goes 0, 1, 0
  // and only the gold has changed at the end.
  if (archive.GetCureNum() <= 0) {
    int gold = archive.GetPlayerGold();
    if (gold < kGoldPrice) {
      ShowTips(1.0f);
      return;
    }
    engine::PlayerPrefs::Batch purchase;  // the gold and the kit together
    archive.SetPlayerGold(gold - kGoldPrice);
    archive.SetCureNum(1);
    if (!purchase.Commit()) return;
  }
  MissionControl* mission = MissionControl::Current();
  auto* p = FPPlayer();
  int maxHealth, health;
  if (mission) {
    maxHealth = mission->GetMaxPlayerHealth();
    health = mission->GetPlayerHealth();
  } else {
    maxHealth = p ? static_cast<int>(p->MaxHealth.Get()) : 0;
    health = p ? static_cast<int>(p->Health.Get()) : 0;
  }
  // Has to be worked out before the healing below, which would make the difference 0. With a
  // maximum of 100 and 35 left, 65 remain for HealBar to play out.
  jiaHealth = std::max(0, maxHealth - health);
  if (mission)
    mission->SetPlayerHealth();
  else if (p)
    p->Health.Set(static_cast<float>(maxHealth));  // no mission controller: heal through the kit
  BattleHud* hud = BattleHud::Current();
  if (hud) hud->UpdatePlayerInfoUI(false);
  // Two running bars would both subtract from jiaHealth and finish too early.
  if (heal_) StopCoroutine(heal_);
  heal_ = StartCoroutine(HealBar());
  archive.SetCureNum(archive.GetCureNum() - 1);
  CureNumUpdate();
  if (hud) hud->ShowHealthTeXiao();
}

// The health itself is already restored when this runs; the loop only feeds the HUD in steps. The
// last step may take jiaHealth below 0, which ends the loop just as 0 does.
Routine TouchClick::HealBar() {
  while (jiaHealth > 0) {
    co_await WaitForSeconds(kHealStepSeconds);
    jiaHealth -= kHealStep;
    if (BattleHud* hud = BattleHud::Current()) hud->UpdatePlayerInfoUI(kHealStep);
  }
  // Emptied so that the next cure does not try to stop a routine that has already ended.
  heal_ = {};
}

void TouchClick::OnChangeWeaponClick() {
  WeaponHandleControl* control = WeaponHandleControl::Instance;
  if (!control) return;
  WeaponItem* current = UIBattleData::Instance().CurrentWeaponItem;
  std::string currentName = current ? current->WeaponName() : std::string();
  // Copied: a switch may refresh the list.
  std::vector<std::string> equipped = UIBattleData::Instance().equipmentWeaponNameList;
  for (const std::string& name : equipped) {
    // With two weapons equipped, the held one is skipped and the other is saved as last used and
    // then selected.
    if (name == currentName) continue;
    ArchiveData::Instance().SetPlayerLastUsedWeaponName(name);
    control->SetWeaponByName(name);
  }
}

// ---- sticks -------------------------------------------------------------------------------

float LookController::GetLook(std::string_view axis) const { return kits::touch::TouchControls::Get().GetAxis(axis); }

void LookController::OnEnable() {
  input_ = engine::FindObjectOfType<kits::fps::FirstPersonInput>(true);
  if (auto* in = input_.get()) {
    Ref<LookController> self(this);
    // The kit pulls values through this function whenever it wants an axis. The Ref makes it
    // answer 0 if the controller has gone without the source being removed.
    in->lookAxisSource = [self](std::string_view axis) {
      auto* me = self.get();
      return me ? me->GetLook(axis) : 0.0f;
    };
  }
}

void LookController::OnDisable() {
  // Leaves the kit with an empty source, so it stops asking a disabled controller.
  if (auto* in = input_.get()) in->lookAxisSource = {};
}

float InputController::GetMove(std::string_view axis) const { return kits::touch::TouchControls::Get().GetAxis(axis); }

void InputController::OnEnable() {
  input_ = engine::FindObjectOfType<kits::fps::FirstPersonInput>(true);
  if (auto* in = input_.get()) {
    Ref<InputController> self(this);
    // Same arrangement as the look source, but in a separate slot, so either controller can be
    // switched off without affecting the other.
    in->moveAxisSource = [self](std::string_view axis) {
      auto* me = self.get();
      return me ? me->GetMove(axis) : 0.0f;
    };
  }
}

void InputController::OnDisable() {
  if (auto* in = input_.get()) in->moveAxisSource = {};
}

// Not scaled by frame time: four frames make a full turn at any frame rate.
void PlayerRotation::Update() { transform()->Rotate(Vector3(0.0f, 90.0f, 0.0f)); }

// ---- test character -----------------------------------------------------------------------

Player* Player::Instance = nullptr;

void Player::Awake() {
  Instance = this;
  animator = gameObject()->GetComponentInChildren<engine::Animator>(true);
  camera = gameObject()->GetComponentInChildren<engine::Camera>(true);
  controller = GetComponent<engine::CharacterController>();
}

void Player::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void Player::Update() {
  auto& touch = kits::touch::TouchControls::Get();
  float h = touch.GetAxis("Horizontal"), v = touch.GetAxis("Vertical");
  // Both axes must be inside the dead zone to count as idle; a push along just one of them still
  // walks.
  if (std::abs(h) < kDeadZone && std::abs(v) < kDeadZone) {
    if (animator) animator->Play("idle1");
    return;
  }
  engine::Camera* view = camera ? camera.get() : engine::Camera::main();
  // Only the yaw is taken, so a camera tilted up or down does not tilt the walking direction.
  float yaw = view ? view->transform()->eulerAngles().y : 0.0f;
  Vector3 direction = engine::Quat::Euler(0.0f, yaw, 0.0f) * Vector3(h, 0.0f, v);
  // Caps diagonals without speeding up small pushes: (1, 1) has length 1.41 and is cut to 1, while
  // (0.5, 0) stays at half speed.
  if (glm::length(direction) > 1.0f) direction = glm::normalize(direction);
  if (glm::length(direction) > 0.0f) {
    Quaternion target = engine::Quat::LookRotation(glm::normalize(direction));
    Quaternion now = transform()->rotation();
    float angle = engine::Quat::Angle(now, target);
    float step = kTurnSpeed * engine::Time::deltaTime();
    // At 60 frames a second the step is 900 / 60 = 15 degrees, so a half turn starts with a Slerp
    // fraction of 15 / 180. Snapping to the target when the angle fits in one step prevents
    // overshoot and also avoids dividing by an angle of 0.
    transform()->SetRotation(angle <= step ? target : engine::Quat::Slerp(now, target, step / angle));
  }
  Vector3 motion = direction * (kMoveSpeed * engine::Time::deltaTime());
  if (controller)
    controller->Move(motion);
  else
    transform()->SetPosition(transform()->position() + motion);
  if (animator) animator->Play("walk");
}

}  // namespace game
