/*
 * Works out the aiming state the HUD shows from the weapon, camera and activities of the player it
 * sits on. OnShot raises bloom_ and Update drains it, so spread() falls back to the weapon's own
 * value between shots. Update then casts a ray from the eye to refresh target_, while visible()
 * relies on the event handler looked up once in Awake.
 */
#include "kits/fps/Crosshair.h"

#include <algorithm>

#include "engine/core/Serialize.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "kits/fps/Damage.h"
#include "kits/fps/PlayerEventHandler.h"
#include "kits/fps/Weapon.h"
#include "kits/fps/WeaponHandler.h"

namespace kits::fps {

void Crosshair::Awake() { handler_ = PlayerEventHandler::Of(gameObject()); }

// A missing weapon handler, weapon or shooter leaves the base at 0, so the bloom alone is
// returned.
float Crosshair::spread() const {
  float base = 0.0f;
  if (auto* weapons = gameObject()->GetComponentInParent<WeaponHandler>())
    if (Weapon* w = weapons->currentWeapon())
      if (ProjectileShooter* s = w->shooter()) base = s->spread;
  return base + bloom_;
}

bool Crosshair::visible() const {
  if (!handler_) return true;
  return !handler_->Reload.Active() && !handler_->Zoom.Active() && !handler_->Dead.Active();
}

void Crosshair::OnShot() { bloom_ = std::min(maxBloom, bloom_ + bloomPerShot); }

void Crosshair::Update() {
  // With the defaults one shot's 1 degree is gone after 1 / 8 = 0.125 s.
  bloom_ = std::max(0.0f, bloom_ - recovery * engine::Time::deltaTime());
  // Cleared before the early return, so neither a miss nor switching trackTargets off leaves an
  // old target behind.
  target_ = nullptr;
  if (!trackTargets) return;
  engine::Camera* cam = gameObject()->GetComponentInChildren<engine::Camera>();
  if (!cam) cam = gameObject()->GetComponentInParent<engine::Camera>();
  const engine::Transform* eye = cam ? cam->transform() : transform();
  engine::RaycastHit hit;
  if (engine::Physics::Raycast(eye->position(), eye->forward(), hit, trackRange, trackMask,
                               engine::QueryTriggerInteraction::Ignore) &&
      hit.collider) {
    // IDamageReceiver does not derive from Component, so the cast crosses over to the component
    // that implements it to reach its object.
    if (auto* r = dynamic_cast<engine::Component*>(hit.collider->gameObject()->GetComponentInParent<IDamageReceiver>()))
      target_ = r->gameObject();
  }
}

void Crosshair::Serialize(engine::Archive& ar) {
  ar.Field("bloomPerShot", bloomPerShot);
  ar.Field("maxBloom", maxBloom);
  ar.Field("recovery", recovery);
  ar.Field("trackTargets", trackTargets);
  ar.Field("trackRange", trackRange);
  ar.Field("trackMask", trackMask);
  // Negating the passing case makes NaN fail too.
  if (ar.IsReading() && !(bloomPerShot >= 0.0f && maxBloom >= 0.0f && recovery >= 0.0f && trackRange > 0.0f))
    throw engine::SerializeError(ar.where() + ": bloomPerShot, maxBloom and recovery must be >= 0, trackRange > 0");
}

}  // namespace kits::fps
