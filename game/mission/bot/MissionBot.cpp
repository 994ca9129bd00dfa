#include "game/mission/bot/MissionBot.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "game/mission/AIPlayer.h"
#include "game/mission/GameManager.h"
#include "game/mission/PlayerBulletScript.h"
#include "game/persistence/ArchiveData.h"
#include "game/weapons/ReloadTimeLookPad.h"
#include "game/weapons/WeaponHandleControl.h"
#include "game/weapons/WeaponZoom.h"
#include "kits/enemy_ai/EnemyAI.h"
#include "kits/fps/Crosshair.h"
#include "kits/fps/PlayerController.h"
#include "kits/fps/PlayerDamageHandler.h"
#include "kits/fps/PlayerEventHandler.h"
#include "kits/fps/PlayerInventory.h"
#include "kits/fps/WeaponHandler.h"

namespace game::mission {

using engine::Vector3;

namespace {

constexpr const char* kGrenadeName = "Grenade";

float WrapDegrees(float a) {
  a = std::fmod(a + 180.0f, 360.0f);
  if (a < 0.0f) a += 360.0f;
  return a - 180.0f;
}

engine::Collider* ColliderOf(kits::ai::BodyPartHitbox* h) {
  return h ? h->gameObject()->GetComponent<engine::Collider>() : nullptr;
}

}  // namespace

bool MissionBot::Bind() {
  if (events_ && look_ && input_) return true;
  GameManager* gm = GameManager::Instance;
  GameObject* player = gm && gm->playerObject ? gm->playerObject.get() : GameObject::Find("Player");
  if (!player) return false;
  input_ = player->GetComponent<kits::fps::FirstPersonInput>();
  events_ = player->GetComponent<kits::fps::PlayerEventHandler>();
  look_ = player->GetComponent<kits::fps::PlayerLook>();
  inventory_ = player->GetComponent<kits::fps::PlayerInventory>();
  weapons_ = player->GetComponent<kits::fps::WeaponHandler>();
  camera_ = look_ ? look_->camera() : nullptr;
  if (!camera_) camera_ = engine::Camera::main();
  if (input_ && !idle && !installed_) {
    // The bot's hand on the look pad: the kit reads these as the look axes.
    installed_ = true;
    input_->lookAxisSource = [this](std::string_view axis) -> float {
      if (!input_) return 0.0f;
      if (axis == input_->lookAxisX) return lookX_;
      if (axis == input_->lookAxisY) return lookY_;
      return 0.0f;
    };
  }
  return events_ && look_ && input_;
}

void MissionBot::Start() { Bind(); }

void MissionBot::OnDestroy() {
  if (installed_ && input_) input_->lookAxisSource = nullptr;
}

void MissionBot::ReleaseAttack() {
  if (firing_ && events_) events_->Attack.Stop();
  firing_ = false;
}

bool MissionBot::AimPoint(AIPlayer* enemy, Vector3& point, bool& visible, int& raysLeft) const {
  auto* ai = enemy->enemyAISystem();
  if (!ai) return false;
  kits::ai::BodyPartHitbox *head = nullptr, *chest = nullptr;
  for (auto* h : ai->hitboxes()) {
    if (h->bodyPart == kits::ai::kHead && !head) head = h;
    if (h->bodyPart == kits::ai::kChest && !chest) chest = h;
  }
  const Vector3 eye = camera_->transform()->position();
  const float distance = engine::Vec3::Distance(eye, enemy->transform()->position());
  kits::ai::BodyPartHitbox* order[2] = {distance <= headRange ? head : chest, distance <= headRange ? chest : head};
  const engine::Transform* root = enemy->transform()->root();
  bool any = false;
  for (auto* h : order) {
    engine::Collider* c = ColliderOf(h);
    if (!c) continue;
    const Vector3 p = c->bounds().center;
    if (!any) {
      point = p;
      any = true;
    }
    if (raysLeft <= 0) break;
    --raysLeft;
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(eye, p - eye, hit, range, PlayerBulletScript::ExternalBlockers) && hit.collider &&
        hit.collider->transform()->root() == root) {
      point = p;
      visible = true;
      return true;
    }
  }
  if (!any) point = enemy->transform()->position() + Vector3(0, 1.2f, 0);
  return true;
}

void MissionBot::PickTarget() {
  GameManager* gm = GameManager::Instance;
  target_.reset();
  targetVisible_ = false;
  if (!gm || !camera_) return;
  const Vector3 eye = camera_->transform()->position();
  int raysLeft = maxSightRays;
  // Nearest living enemy that can be seen; the nearest at all when none can.
  AIPlayer* fallback = nullptr;
  Vector3 fallbackPoint(0.0f);
  float fallbackDistance = 1e30f;
  for (int pass = 0; pass < 2 && !targetVisible_; ++pass) {
    float best = 1e30f;
    for (auto& ref : gm->goList) {
      GameObject* go = ref.get();
      if (!go || !go->activeInHierarchy()) continue;
      auto* enemy = go->GetComponent<AIPlayer>();
      if (!enemy || enemy->IsAIDead() || !Reachable(go->transform()->position())) continue;
      const float d = engine::Vec3::Distance(eye, go->transform()->position());
      if (pass == 0) {
        if (d < fallbackDistance) {
          fallbackDistance = d;
          fallback = enemy;
        }
        continue;
      }
      if (d >= best || raysLeft <= 0) continue;
      Vector3 p;
      bool visible = false;
      if (AimPoint(enemy, p, visible, raysLeft) && visible) {
        best = d;
        target_ = enemy;
        aim_ = p;
        targetVisible_ = true;
      }
    }
    if (pass == 0 && fallback) {
      bool visible = false;
      AimPoint(fallback, fallbackPoint, visible, raysLeft);
      if (visible) {
        target_ = fallback;
        aim_ = fallbackPoint;
        targetVisible_ = true;
      }
    }
  }
  if (!target_ && fallback) {
    target_ = fallback;
    aim_ = fallbackPoint;
  }
}

bool MissionBot::Reachable(const Vector3& point) const {
  // The level limits how far the view turns; an enemy outside that window cannot be aimed at.
  const Vector2 limit = look_->yawLimit;
  if (limit.y - limit.x >= 360.0f) return true;
  const Vector3 dir = point - camera_->transform()->position();
  const float want = look_->yaw() + WrapDegrees(std::atan2(dir.x, dir.z) * engine::Mathf::Rad2Deg - look_->yaw());
  // A body is about half a metre wide: one just past the edge can still be hit on its near side.
  const float flat = std::max(0.3f, std::sqrt(dir.x * dir.x + dir.z * dir.z));
  const float margin = std::atan(0.2f / flat) * engine::Mathf::Rad2Deg;
  return want >= limit.x - margin && want <= limit.y + margin;
}

bool MissionBot::SpreadAllows() {
  // Burst fire: the crosshair opens with each shot; past what the target's size forgives, let it
  // close again instead of spraying. Far targets get short bursts, close ones a long one.
  if (!crosshair_) crosshair_ = camera_->gameObject()->GetComponentInParent<kits::fps::Crosshair>();
  if (!crosshair_) crosshair_ = events_->gameObject()->GetComponentInChildren<kits::fps::Crosshair>();
  kits::fps::Crosshair* c = crosshair_.get();
  if (!c) return true;
  const float d = std::max(1.0f, engine::Vec3::Distance(camera_->transform()->position(), aim_));
  const float forgiven = engine::Mathf::Clamp(std::atan(0.3f / d) * engine::Mathf::Rad2Deg * 2.0f, 0.8f, 5.0f);
  const float spread = c->spread();
  if (pausing_) {
    if (spread <= forgiven * 0.4f) pausing_ = false;
  } else if (spread > forgiven) {
    pausing_ = true;
  }
  return !pausing_;
}

bool MissionBot::OnTarget(bool headOnly) const {
  // Trigger discipline: fire when a shot along the view would meet a living enemy.
  engine::RaycastHit hit;
  Transform* eye = camera_->transform();
  if (!engine::Physics::Raycast(eye->position(), eye->forward(), hit, range, PlayerBulletScript::ExternalBlockers) ||
      !hit.collider)
    return false;
  kits::ai::BodyPartHitbox* part = kits::ai::BodyPartHitbox::FromCollider(hit.collider);
  if (!part || (headOnly && part->bodyPart != kits::ai::kHead)) return false;
  auto* enemy = hit.collider->transform()->root()->gameObject()->GetComponentInChildren<AIPlayer>();
  return enemy && !enemy->IsAIDead();
}

void MissionBot::Steer(const Vector3& point, float& errorDegrees) {
  const Vector3 eye = camera_->transform()->position();
  const Vector3 dir = point - eye;
  const float flat = std::sqrt(dir.x * dir.x + dir.z * dir.z);
  const float wantYaw = std::atan2(dir.x, dir.z) * engine::Mathf::Rad2Deg;
  const float wantPitch = std::atan2(dir.y, flat) * engine::Mathf::Rad2Deg;
  const float dYaw = WrapDegrees(wantYaw - look_->yaw());
  const float dPitch = wantPitch - look_->pitch();
  const float maxStep = turnRate * std::max(engine::Time::deltaTime(), 1e-4f);
  const float stepYaw = engine::Mathf::Clamp(dYaw, -maxStep, maxStep);
  const float stepPitch = engine::Mathf::Clamp(dPitch, -maxStep, maxStep);
  const Vector2 sens = look_->sensitivity;
  lookX_ = std::fabs(sens.x) > 1e-4f ? stepYaw / sens.x : 0.0f;
  lookY_ = std::fabs(sens.y) > 1e-4f ? stepPitch / sens.y : 0.0f;
  errorDegrees = engine::Vec3::Angle(camera_->transform()->forward(), dir);
}

bool MissionBot::ThreatWithin(float meters) const {
  GameManager* gm = GameManager::Instance;
  if (!gm || !camera_) return false;
  const Vector3 eye = camera_->transform()->position();
  for (auto& ref : gm->goList)
    if (GameObject* go = ref.get(); go && go->activeInHierarchy())
      if (auto* e = go->GetComponent<AIPlayer>();
          e && !e->IsAIDead() && engine::Vec3::Distance(eye, go->transform()->position()) < meters)
        return true;
  return false;
}

void MissionBot::ManageAmmo() {
  auto* ev = events_.get();
  if (!ev || ev->Reload.Active()) return;
  const std::string held = ev->CurrentWeaponName.Get();
  if (held.empty() || held == kGrenadeName) return;
  const int loaded = ev->CurrentWeaponAmmoCount.Get();
  const int spare = ev->CurrentWeaponClipCount.Get();
  const int capacity = ev->CurrentWeaponMaxAmmoCount.Get();
  if (loaded <= 0 && spare > 0) {
    if (ev->Reload.TryStart()) ++reloads;
    return;
  }
  if (loaded <= 0 && spare <= 0) {
    // Dry: the automatic reload buys a magazine with cash first. Only when the cash is gone too
    // is another weapon worth the switch.
    ReleaseAttack();
    const int cashBefore = ArchiveData::Instance().GetPlayerCash();
    if (ev->AutoReload.Try()) {
      ++reloads;
      if (ArchiveData::Instance().GetPlayerCash() < cashBefore) ++magazinesBought;
      return;
    }
    SwitchToLoadedWeapon(held);
    return;
  }
  // Early reloads keep a full magazine for the next rush; the closer they are, the emptier the
  // magazine must be before spending the reload time.
  const bool close = ThreatWithin(closeRange);
  const bool lull = !targetVisible_ && !close;
  if (spare > 0 && loaded < capacity) {
    const bool low = loaded * 4 < capacity;  // under a quarter
    const bool half = loaded * 2 < capacity;
    if ((lull && loaded < capacity) || (!close && half) || (close && low && loaded < 3)) {
      ReleaseAttack();
      if (ev->Reload.TryStart()) ++reloads;
    }
    return;
  }
  // The spare bank is empty: in a lull, buy the next magazine on the reload pad, as a player would.
  if (spare <= 0 && lull && loaded * 2 < capacity)
    if (ReloadTimeLookPad* pad = ReloadTimeLookPad::Instance; pad && pad->isActiveAndEnabled()) {
      const int cashBefore = ArchiveData::Instance().GetPlayerCash();
      engine::ui::PointerEventData press;
      pad->OnPointerDown(press);
      if (ArchiveData::Instance().GetPlayerCash() < cashBefore) ++magazinesBought;
    }
}

void MissionBot::SwitchToLoadedWeapon(const std::string& held) {
  auto* ev = events_.get();
  if (!ev || !weapons_ || !inventory_) return;
  for (auto* w : weapons_->weapons()) {
    if (w->weaponName() == held || w->weaponName() == kGrenadeName) continue;
    if (!inventory_->HaveItem(w->itemType.get())) continue;
    const int units = w->unitType() ? inventory_->GetUnitCount(w->unitType().get()) : 0;
    if (w->ammoCount + units <= 0) continue;
    if (ev->SetWeaponByName.Try(w->weaponName())) {
      // The switch is the player's choice: the game keeps it as the last used weapon.
      if (WeaponHandleControl::Instance) WeaponHandleControl::Instance->SetWeaponByName(w->weaponName());
      break;
    }
  }
}

int MissionBot::GroupAround(const Vector3& point, float radius) const {
  GameManager* gm = GameManager::Instance;
  int n = 0;
  if (!gm) return 0;
  for (auto& ref : gm->goList)
    if (GameObject* go = ref.get(); go && go->activeInHierarchy())
      if (auto* e = go->GetComponent<AIPlayer>();
          e && !e->IsAIDead() && engine::Vec3::Distance(go->transform()->position(), point) < radius)
        ++n;
  return n;
}

bool MissionBot::HasGrenade() const {
  if (!weapons_ || !inventory_) return false;
  kits::fps::Weapon* grenade = weapons_->FindWeapon(kGrenadeName);
  if (!grenade || !inventory_->HaveItem(grenade->itemType.get())) return false;
  const int units = grenade->unitType() ? inventory_->GetUnitCount(grenade->unitType().get()) : 0;
  return grenade->ammoCount + units > 0;
}

void MissionBot::MaybeThrowGrenade(const Vector3& targetPoint) {
  auto* ev = events_.get();
  GameManager* gm = GameManager::Instance;
  const double now = engine::Time::time();
  if (grenadeBackAt_ >= 0.0) {
    // Throwing: hold the attack until the throw is out, then take the gun back.
    if (ev->CurrentWeaponName.Get() == kGrenadeName && !ev->Attack.Active()) ev->Attack.TryStart();
    if (now >= grenadeBackAt_) {
      grenadeBackAt_ = -1.0;
      ev->Attack.Stop();
      if (!weaponBeforeGrenade_.empty()) ev->SetWeaponByName.Try(weaponBeforeGrenade_);
    }
    return;
  }
  if (now < nextGrenade_ || !gm || !weapons_ || !inventory_) return;
  if (ev->Reload.Active()) return;
  // Worth a grenade: two or more together, far enough off not to catch the thrower.
  const float d = engine::Vec3::Distance(camera_->transform()->position(), targetPoint);
  // The blast reaches 6 m: never nearer than that to the thrower.
  if (d < 7.5f || d > 25.0f) return;
  if (GroupAround(targetPoint, 5.0f) < 2) return;
  if (!HasGrenade()) return;
  nextGrenade_ = now + grenadeInterval;
  if (WeaponHandleControl* bridge = WeaponHandleControl::Instance) {
    // The game's own grenade throw: it switches, throws and switches back by itself.
    ReleaseAttack();
    bridge->UseGrenadeWeaponItem();
    if (bridge->isUseGrenade) ++grenadesThrown;
    return;
  }
  weaponBeforeGrenade_ = ev->CurrentWeaponName.Get();
  ReleaseAttack();
  if (ev->SetWeaponByName.Try(kGrenadeName)) {
    ++grenadesThrown;
    grenadeBackAt_ = now + 1.1;
  }
}

void MissionBot::Update() {
  lookX_ = lookY_ = 0.0f;
  if (idle) return;
  if (!Bind()) return;
  GameManager* gm = GameManager::Instance;
  if (!gm || gm->GetCurrentGameState() != GameState::Gaming || !input_->allowGameplayInput || events_->Dead.Active() ||
      !camera_) {
    ReleaseAttack();
    return;
  }
  PickTarget();
  AIPlayer* enemy = target_.get();
  if (grenadeBackAt_ >= 0.0 || (enemy && targetVisible_)) {
    if (enemy) MaybeThrowGrenade(aim_);
    WeaponHandleControl* bridge = WeaponHandleControl::Instance;
    // The game's throw runs on its own: keep the hands off the attack and aim the lob.
    if (grenadeBackAt_ >= 0.0 || (bridge && bridge->isUseGrenade)) {
      if (enemy) {
        float err = 0.0f;
        Steer(aim_ + Vector3(0, 1.5f, 0), err);  // lob a little high
      }
      return;
    }
  }
  ManageAmmo();
  if (!enemy) {
    ReleaseAttack();
    return;
  }
  float error = 180.0f;
  Steer(aim_, error);
  // A head takes well over twice a body's damage: within head range, only a shot that meets a
  // head goes, unless one is already at arm's length.
  const float d = engine::Vec3::Distance(camera_->transform()->position(), enemy->transform()->position());
  const bool headsOnly = d <= headRange && d > 2.5f;
  const bool aimed = headsOnly ? OnTarget(true) : (targetVisible_ && error <= fireCone) || OnTarget(false);
  // An empty gun with nothing to reload from only clicks.
  const bool loaded = events_->CurrentWeaponAmmoCount.Get() > 0;
  if (aimed && loaded && !events_->Reload.Active() && SpreadAllows()) {
    // The kit stops the attack on its own (weapon switch, empty magazine): press again then.
    if (!events_->Attack.Active()) {
      if (events_->Attack.TryStart()) {
        firing_ = true;
        ++shotsAimed;
      }
    }
  } else {
    ReleaseAttack();
  }
}

void MissionBot::Serialize(engine::Archive& ar) {
  ar.Field("idle", idle);
  ar.Field("turnRate", turnRate);
  ar.Field("fireCone", fireCone);
  ar.Field("range", range);
  ar.Field("headRange", headRange);
  ar.Field("grenadeInterval", grenadeInterval);
}

}  // namespace game::mission
