/*
 * Ties the player's activities to the one weapon held in current_: Awake binds values, attempts,
 * conditions and listeners on the event handler, and each Update moves the zoom, finishes a due
 * reload and then fires. SetWeapon and Unwield change the held weapon, stopping the running
 * activities first. Waiting is done with absolute game times (wieldDoneAt_, reloadDoneAt_,
 * nextFire_, nextDryFire_) compared with Now(). Call-backs can switch weapons or stop activities
 * midway, so the firing and automatic reload paths look at the state again after them. OnDestroy
 * takes the bindings back, because their lambdas capture this.
 */
#include "kits/fps/WeaponHandler.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Effects.h"
#include "engine/render/MeshRenderer.h"
#include "kits/fps/Crosshair.h"
#include "kits/fps/PlayerEventHandler.h"
#include "kits/fps/PlayerInventory.h"

namespace kits::fps {

namespace {
double Now() { return engine::Time::time(); }

// Every component that draws something of a weapon; a zoom hides these and nothing else.
template <class... Kind>
std::vector<engine::Component*> Renderers(engine::GameObject* go, bool withChildren) {
  std::vector<engine::Component*> out;
  // The fold below calls this once per Kind, so the result is grouped by component type in the
  // order of the template arguments, not by place in the hierarchy.
  auto add = [&out](const auto& found) { out.insert(out.end(), found.begin(), found.end()); };
  (add(withChildren ? go->GetComponentsInChildren<Kind>(true) : go->GetComponents<Kind>()), ...);
  return out;
}
}  // namespace

std::vector<Weapon*> WeaponHandler::weapons() const {
  std::vector<Weapon*> out;
  for (auto& w : weapons_)
    if (w) out.push_back(w.get());
  return out;
}

Weapon* WeaponHandler::FindWeapon(std::string_view name) const {
  // When two weapons share a name, the first in the list wins and the other cannot be reached by
  // name.
  for (auto& w : weapons_)
    if (w && w->weaponName() == name) return w.get();
  return nullptr;
}

engine::Camera* WeaponHandler::camera() const { return camera_.get(); }

bool WeaponHandler::wielded() const { return current_ && Now() >= wieldDoneAt_; }

void WeaponHandler::RefreshWeapons() {
  crosshair_ = gameObject()->GetComponentInChildren<Crosshair>(true);
  weapons_.clear();
  for (Weapon* w : gameObject()->GetComponentsInChildren<Weapon>(true)) {
    // Skipped weapons stay out of weapons_, so FindWeapon and SetWeapon cannot pick them.
    if (!w->itemType) {
      Debug::LogError("Weapon on \"" + w->gameObject()->name + "\" has no itemType: it cannot be wielded");
      continue;
    }
    // Only a negative count is filled up: -1 with a capacity of 30 becomes 30, while 0 stays an
    // empty magazine. Collecting again at run time therefore leaves part-used magazines as they
    // are.
    if (w->ammoCount < 0) w->ammoCount = w->capacity();
    weapons_.push_back(w);
    // Only the held weapon's object is out.
    if (w != current_.get() && w->gameObject() != gameObject()) w->gameObject()->SetActive(false);
  }
}

void WeaponHandler::Awake() {
  handler_ = PlayerEventHandler::Require(*this);
  inventory_ = GetComponent<PlayerInventory>();
  if (!inventory_) inventory_ = gameObject()->GetComponentInParent<PlayerInventory>();
  if (!inventory_)
    Debug::LogError("WeaponHandler on \"" + gameObject()->name +
                    "\" found no PlayerInventory: add one to the player; no weapon can be wielded without it");
  camera_ = gameObject()->GetComponentInChildren<engine::Camera>(true);
  // A positive value from the data wins over the camera's. The negated test also replaces NaN.
  if (camera_ && !(defaultFieldOfView > 0.0f)) defaultFieldOfView = camera_->fieldOfView;
  RefreshWeapons();
  if (!handler_) return;
  PlayerEventHandler& h = *handler_;

  h.CurrentWeaponName.Bind([this] { return current_ ? current_->weaponName() : std::string(); });
  // Writes are clamped to the magazine: with a capacity of 30, setting 40 stores 30 and setting -5
  // stores 0.
  h.CurrentWeaponAmmoCount.Bind([this] { return current_ ? current_->ammoCount : 0; },
                                [this](const int& v) {
                                  if (current_) current_->ammoCount = std::clamp(v, 0, current_->capacity());
                                });
  h.CurrentWeaponMaxAmmoCount.Bind([this] { return current_ ? current_->capacity() : 0; });
  h.CurrentWeaponClipCount.Bind(
      [this] { return current_ && inventory_ ? inventory_->GetUnitCount(current_->unitType().get()) : 0; },
      [this](const int& v) {
        if (current_ && inventory_) inventory_->SetUnitCount(current_->unitType(), v);
      });
  h.CurrentWeaponReloadDuration.Bind([this] { return current_ ? current_->reloadDuration : 0.0f; });
  h.CurrentWeaponWielded.Bind([this] { return wielded(); });
  h.SetWeaponByName.Bind([this](const std::string& name) { return SetWeapon(name); });
  h.AutoReload.Bind([this] { return AutoReloadAttempt(); });

  // Ammunition is not asked for here: an attack with an empty magazine has to start so that
  // FireReady can try AutoReload.
  ids_.push_back(h.Attack.AddStartCondition([this] { return current_ != nullptr; }));
  ids_.push_back(h.Reload.AddStartCondition([this] {
    if (!current_ || !wielded() || !inventory_) return false;
    if (current_->ammoCount >= current_->capacity()) return false;
    return inventory_->GetUnitCount(current_->unitType().get()) > 0;
  }));
  ids_.push_back(h.Zoom.AddStartCondition(
      [this] { return current_ && current_->zoomFieldOfView > 0.0f && !handler_->Reload.Active(); }));
  ids_.push_back(h.Reload.AddStartListener([this] {
    if (!current_) return;
    // A reload of 1.5 s started at 12.0 completes in the first Update at or after 13.5.
    reloadDoneAt_ = Now() + current_->reloadDuration;
    handler_->Zoom.Stop();
    Weapon& w = *current_;
    if (onReloadStarted) onReloadStarted(w);
  }));
  // Taking the later time keeps a shot still due in the future, so tapping attack cannot beat the
  // fire rate. At 8 shots per second a shot due at 2.0 puts the next at 2.125, and a press at 2.05
  // still waits for it.
  ids_.push_back(h.Attack.AddStartListener([this] {
    // Idle since the last shot: the first shot goes at once.
    nextFire_ = std::max(nextFire_, Now());
  }));
  ids_.push_back(h.Zoom.AddStartListener([this] { HideWeaponForZoom(); }));
  ids_.push_back(h.Zoom.AddStopListener([this] { ShowHiddenWeapon(); }));
  ids_.push_back(h.Dead.AddStartListener([this] {
    handler_->Attack.Stop();
    handler_->Reload.Stop();
    handler_->Zoom.Stop();
  }));
}

void WeaponHandler::Start() {
  if (!startWeapon.empty() && !SetWeapon(startWeapon))
    Debug::LogWarning("WeaponHandler: start weapon \"" + startWeapon + "\" is not owned or not below the player");
  started_ = true;
  if (onStarted_) onStarted_(*this);
}

void WeaponHandler::SetStartedCallback(std::function<void(WeaponHandler&)> fn) {
  onStarted_ = std::move(fn);
  if (started_ && onStarted_) onStarted_(*this);
}

void WeaponHandler::OnDestroy() {
  ShowHiddenWeapon();
  if (!handler_) return;
  PlayerEventHandler& h = *handler_;
  // ids_ does not record which activity gave out a token, so each one is offered to all four.
  for (int id : ids_)
    for (Activity* a : {&h.Attack, &h.Reload, &h.Zoom, &h.Dead}) a->Remove(id);
  h.CurrentWeaponName.Unbind();
  h.CurrentWeaponAmmoCount.Unbind();
  h.CurrentWeaponMaxAmmoCount.Unbind();
  h.CurrentWeaponClipCount.Unbind();
  h.CurrentWeaponReloadDuration.Unbind();
  h.CurrentWeaponWielded.Unbind();
  h.SetWeaponByName.Unbind();
  h.AutoReload.Unbind();
}

bool WeaponHandler::SetWeapon(std::string_view name) {
  if (handler_ && handler_->Dead.Active()) return false;
  Weapon* w = FindWeapon(name);
  if (!w || !inventory_ || !inventory_->HaveItem(w->itemType.get())) return false;
  // Choosing the held weapon again succeeds without restarting its wield time or stopping a
  // reload.
  if (w == current_.get()) return true;
  // Must run while current_ is still the old weapon, since it is that weapon's object that gets
  // switched off.
  Unwield();
  current_ = w;
  if (w->gameObject() != gameObject()) w->gameObject()->SetActive(true);
  wieldDoneAt_ = Now() + w->wieldDuration;
  return true;
}

void WeaponHandler::Unwield() {
  if (handler_) {
    handler_->Attack.Stop();
    handler_->Reload.Stop();
    handler_->Zoom.Stop();
  }
  // A weapon on the handler's own object is never deactivated, as that would switch off the
  // handler with it.
  if (current_ && current_->gameObject() != gameObject()) current_->gameObject()->SetActive(false);
  current_ = nullptr;
}

bool WeaponHandler::AutoReloadAttempt() {
  if (!autoReload || !current_) return false;
  Weapon& w = *current_;
  if (beforeAutoReload) beforeAutoReload(w);
  // The call-back may have switched weapons or refilled the magazine.
  if (!current_ || current_->ammoCount > 0) return false;
  return handler_ && handler_->Reload.TryStart();
}

void WeaponHandler::CompleteReload() {
  // The rounds move before the activity stops, so listeners to the stop already see the new count.
  if (current_ && inventory_) inventory_->RefillMagazine(*current_);
  handler_->Reload.Stop();
}

void WeaponHandler::FireReady() {
  Weapon& w = *current_;
  double now = Now();
  // The floor keeps the division finite: a rate of 8 gives 0.125 s, a rate of 0 gives 100 s. A
  // shot overdue by more than both the interval and the frame time counts as a pause; without that
  // restart, the time spent reloading would come out as a burst.
  double interval = 1.0 / std::max(0.01f, w.fireRate);
  // Keep the cadence while firing continuously; after a pause (reload, wield), start afresh.
  if (now - nextFire_ > std::max(interval, static_cast<double>(engine::Time::deltaTime()))) nextFire_ = now;
  ProjectileShooter* shooter = w.shooter();
  engine::Transform* aim = camera_ ? camera_->transform() : transform();
  // Fast weapons on slow frames fire several shots in one frame, up to a bound.
  for (int burst = 0; burst < 8 && now >= nextFire_ && current_.get() == &w; ++burst) {
    if (w.ammoCount <= 0) {
      if (now >= nextDryFire_) {
        // Moved on before the attempt, so a failing reload is tried once per interval and not
        // every frame.
        nextDryFire_ = now + interval;
        handler_->AutoReload.Try();
      }
      return;
    }
    if (!inventory_ || !inventory_->TryRemoveUnits(w, 1)) return;
    // Adding to the due time, not to now, carries the remainder over. With an interval of 0.125, a
    // due time of 1.0 and a frame of 0.4 s ending at 1.3, three shots go (1.0, 1.125, 1.25) and
    // the next is due at 1.375.
    nextFire_ += interval;
    ++shotsFired_;
    // Read before OnShot, so a shot's own effect on the crosshair does not widen that same shot.
    float bloom = crosshair_ ? crosshair_->bloom() : 0.0f;
    if (shooter) shooter->Fire(*aim, bloom, createShot, gameObject());
    if (crosshair_) crosshair_->OnShot();
    // A call-back may have stopped the attack or switched weapons.
    if (!handler_->Attack.Active()) return;
  }
}

void WeaponHandler::HideWeaponForZoom() {
  // Restores anything still hidden first, so the list only ever holds renderers of one weapon.
  ShowHiddenWeapon();
  if (!hideWeaponWhileZoomed || !current_) return;
  engine::GameObject* go = current_->gameObject();
  // A weapon on the player's own object: its children are the camera and the other weapons.
  const bool withChildren = go != gameObject();
  for (engine::Component* c : Renderers<engine::MeshRenderer, engine::LineRenderer, engine::TrailRenderer,
                                        engine::ParticleSystem, engine::BlobShadow>(go, withChildren)) {
    if (!c->enabled()) continue;  // off for its own reasons: it stays off afterwards
    c->SetEnabled(false);
    hiddenRenderers_.emplace_back(c);
  }
}

void WeaponHandler::ShowHiddenWeapon() {
  for (auto& c : hiddenRenderers_)
    if (c) c->SetEnabled(true);
  hiddenRenderers_.clear();
}

void WeaponHandler::UpdateZoom() {
  if (!camera_) return;
  float target = defaultFieldOfView;
  if (handler_->Zoom.Active() && current_ && current_->zoomFieldOfView > 0.0f) target = current_->zoomFieldOfView;
  if (target != zoomTarget_) {
    // Every transition, in or out, takes zoomTransitionTime whatever its size.
    zoomTarget_ = target;
    // Speed comes from the distance left at the moment the target changes. With 0.2 s, going from
    // 60 to 20 runs at 200 degrees/s; turning back at 40 runs at 100. A speed of 0 makes the
    // camera jump straight to the target.
    zoomSpeed_ = zoomTransitionTime > 0.0f ? std::abs(target - camera_->fieldOfView) / zoomTransitionTime : 0.0f;
  }
  if (camera_->fieldOfView == target) return;
  camera_->fieldOfView = zoomSpeed_ > 0.0f ? engine::Mathf::MoveTowards(camera_->fieldOfView, target,
                                                                        zoomSpeed_ * engine::Time::deltaTime())
                                           : target;
}

void WeaponHandler::Update() {
  if (!handler_) return;
  PlayerEventHandler& h = *handler_;
  // Comes before the check for a held weapon, so the view still returns to normal after the weapon
  // was put away.
  UpdateZoom();
  if (!current_) return;
  // Finishing the reload first lets an attack that is still running fire in the same frame.
  if (h.Reload.Active() && Now() >= reloadDoneAt_) CompleteReload();
  if (!h.Attack.Active() || !wielded() || h.Reload.Active()) return;
  FireReady();
}

void WeaponHandler::Serialize(engine::Archive& ar) {
  ar.Field("autoReload", autoReload);
  ar.Field("startWeapon", startWeapon);
  ar.Field("zoomTransitionTime", zoomTransitionTime);
  ar.Field("defaultFieldOfView", defaultFieldOfView);
  ar.Field("hideWeaponWhileZoomed", hideWeaponWhileZoomed);
  // Written as a negation so that NaN is rejected along with negative numbers.
  if (ar.IsReading() && !(zoomTransitionTime >= 0.0f))
    throw engine::SerializeError(ar.where() + ".zoomTransitionTime: expected a number >= 0");
}

}  // namespace kits::fps
