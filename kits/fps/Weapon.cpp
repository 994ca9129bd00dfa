/*
 * Holds a weapon's data and display settings and turns one trigger pull into a shot.
 * ProjectileShooter finds or builds the muzzle flash ahead of time, and Fire then spreads the aim,
 * shows the flash and either calls the given callback, spawns a projectile or casts a ray that
 * deals damage. MuzzleFlash switches itself off after a short time. Weapon and shooter search the
 * hierarchy through the same helper, which keeps each weapon to its own objects.
 */
#include "kits/fps/Weapon.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "kits/fps/Damage.h"
#include "kits/fps/Explosion.h"

namespace kits::fps {

using engine::Vector3;

namespace {
// Visits the objects below `t` that belong to this weapon, parents first, leaving out other
// weapons and cameras (a weapon on the player's own object would otherwise claim the whole
// player). Stops as soon as `visit` returns true.
template <class Visit>
bool VisitOwn(const engine::Transform& t, Visit& visit) {
  for (engine::Transform* child : t.children()) {
    engine::GameObject* go = child->gameObject();
    // Skips the whole branch and not just this object, so nothing under a nested weapon or camera
    // is reached.
    if (go->GetComponent<Weapon>() || go->GetComponent<engine::Camera>()) continue;
    if (visit(*go) || VisitOwn(*child, visit)) return true;
  }
  return false;
}

void SetViewModel(engine::GameObject& go, bool on) {
  for (auto* r : go.GetComponents<engine::MeshRenderer>()) r->viewModel = on;
}
}  // namespace

const std::string& Weapon::weaponName() const {
  if (itemType && !itemType->displayName.empty()) return itemType->displayName;
  return gameObject()->name;
}

int Weapon::capacity() const { return itemType ? std::max(0, itemType->capacity) : 0; }

const std::shared_ptr<ItemType>& Weapon::unitType() const {
  // The function returns a reference, so the empty case needs an object that outlives the call.
  static const std::shared_ptr<ItemType> none;
  return itemType ? itemType->unitType : none;
}

ProjectileShooter* Weapon::shooter() const { return GetComponent<ProjectileShooter>(); }

void Weapon::SetItemType(std::shared_ptr<ItemType> type) {
  // The path is copied before the pointer is moved, as type is null afterwards.
  itemType.path = type ? type->path : std::string();
  itemType.ptr = std::move(type);
}

void Weapon::ApplyViewModel() {
  // VisitOwn starts with the children, so the weapon's own object is handled separately.
  SetViewModel(*gameObject(), viewModel);
  auto mark = [this](engine::GameObject& go) {
    SetViewModel(go, viewModel);
    // Returning false keeps the walk going through all of the weapon's objects.
    return false;
  };
  VisitOwn(*transform(), mark);
}

void Weapon::Awake() { ApplyViewModel(); }

void Weapon::Serialize(engine::Archive& ar) {
  ar.Field("itemType", itemType);
  ar.Field("ammoCount", ammoCount);
  ar.Field("fireRate", fireRate);
  ar.Field("reloadDuration", reloadDuration);
  ar.Field("zoomFieldOfView", zoomFieldOfView);
  ar.Field("wieldDuration", wieldDuration);
  ar.Field("viewModel", viewModel);
  if (!ar.IsReading()) return;
  const std::string& w = ar.where();
  if (itemType && itemType->kind != ItemKind::UnitBank)
    throw engine::SerializeError(w + ".itemType: \"" + itemType.path + "\" is not a UnitBank item type");
  // -1 is accepted as well as the whole numbers from 0 up; RefillMagazine counts it as empty.
  if (ammoCount < -1) throw engine::SerializeError(w + ".ammoCount: expected a whole number >= 0");
  if (!(fireRate > 0.0f)) throw engine::SerializeError(w + ".fireRate: expected a number > 0 (shots per second)");
  if (!(reloadDuration >= 0.0f)) throw engine::SerializeError(w + ".reloadDuration: expected a number >= 0");
  if (!(zoomFieldOfView == 0.0f || (zoomFieldOfView >= 1.0f && zoomFieldOfView <= 179.0f)))
    throw engine::SerializeError(w + ".zoomFieldOfView: expected 0 (no zoom) or 1 to 179 degrees");
  if (!(wieldDuration >= 0.0f)) throw engine::SerializeError(w + ".wieldDuration: expected a number >= 0");
}

// ---- MuzzleFlash ----

void MuzzleFlash::Awake() {
  baseScale_ = transform()->localScale();
  scaleKnown_ = true;
}

void MuzzleFlash::Show() {
  engine::Transform* t = transform();
  // Show may come before Awake on an object that has been inactive, so the original scale is
  // captured by whichever runs first.
  if (!scaleKnown_) {
    baseScale_ = t->localScale();
    scaleKnown_ = true;
  }
  roll_ = rng_.Value() * 360.0f;
  // A draw of 0.5 gives the normal size; with sizeJitter 0.2, a draw of 0.75 gives 1.1.
  const float size = 1.0f + (2.0f * rng_.Value() - 1.0f) * sizeJitter;
  hideAt_ = engine::Time::time() + duration;
  if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
  t->SetLocalRotation(engine::Quat::AngleAxis(roll_, engine::Vec3::forward));
  // Scales from the stored original, so jitter does not build up from shot to shot.
  t->SetLocalScale(baseScale_ * size);
}

bool MuzzleFlash::showing() const { return gameObject()->activeInHierarchy() && engine::Time::time() < hideAt_; }

void MuzzleFlash::Update() {
  if (engine::Time::time() >= hideAt_) gameObject()->SetActive(false);
}

void MuzzleFlash::OnDisable() {
  // Put away with the weapon: brought out again, it must not show the last shot's flash.
  hideAt_ = -1.0;
  // When the weapon above is put away, this object is still active in itself and would come back
  // with it; switching it off here prevents that. The check skips the case where it was switched
  // off directly.
  if (gameObject()->activeSelf()) gameObject()->SetActive(false);
}

void MuzzleFlash::Serialize(engine::Archive& ar) {
  ar.Field("duration", duration);
  ar.Field("sizeJitter", sizeJitter);
  if (!ar.IsReading()) return;
  if (!(duration > 0.0f)) throw engine::SerializeError(ar.where() + ".duration: expected a number > 0 (seconds)");
  // The upper bound keeps the flash at a tenth of its normal size or more.
  if (!(sizeJitter >= 0.0f && sizeJitter <= 0.9f))
    throw engine::SerializeError(ar.where() + ".sizeJitter: expected 0 to 0.9");
}

// ---- ProjectileShooter ----

void ProjectileShooter::Awake() { RefreshMuzzle(); }

// Can be called again after the model changes: the marker and the flash are searched afresh, and
// builtFlash_ keeps a second flash from being built while the first exists.
void ProjectileShooter::RefreshMuzzle() {
  engine::Transform* found = nullptr;
  auto findMuzzle = [&found](engine::GameObject& go) {
    if (go.name == "Muzzle") found = go.transform();
    return found != nullptr;
  };
  VisitOwn(*transform(), findMuzzle);
  muzzlePoint_ = found;
  // A flash already below the weapon serves (content's own, or one copied along with a cloned
  // weapon); otherwise one is built from the template, once.
  MuzzleFlash* flash = nullptr;
  auto findFlash = [&flash](engine::GameObject& go) {
    flash = go.GetComponent<MuzzleFlash>();
    return flash != nullptr;
  };
  VisitOwn(*transform(), findFlash);
  // Without a marker the flash hangs on the weapon's own transform.
  engine::Transform* at = found ? found : transform();
  if (!flash && muzzleFlash && !builtFlash_) {
    if (engine::GameObject* go = engine::Instantiate(*muzzleFlash.get(), at)) {
      builtFlash_ = go;
      // Hidden until the first Show.
      go->SetActive(false);
      flash = go->GetComponent<MuzzleFlash>();
      if (!flash)
        Debug::LogError("ProjectileShooter on \"" + gameObject()->name + "\": muzzleFlash \"" + muzzleFlash.path +
                        "\" has no MuzzleFlash on its root; the weapon fires without a flash");
      // The new flash was not there when the weapon marked its renderers, so the marking is
      // repeated to include it.
      if (auto* weapon = GetComponent<Weapon>()) weapon->ApplyViewModel();
    }
  }
  // The flash built here follows the marker when the model changes.
  if (flash && flash->gameObject() == builtFlash_.get() && flash->transform()->parent() != at)
    flash->transform()->SetParent(at, false);
  flash_ = flash;
}

engine::Quaternion ProjectileShooter::Deviate(const engine::Quaternion& aim, float degrees) {
  if (!(degrees > 0.0f)) return aim;
  // Uniform over the cone's cap: cos of the angle uniform between cos(spread) and 1.
  float cosMax = std::cos(degrees * engine::Mathf::Deg2Rad);
  // Drawing the angle itself evenly would crowd shots towards the centre. For a 10 degree cone, a
  // draw of 0.5 gives about 7.1 degrees and a draw of 1 gives the full 10.
  float cosA = 1.0f - rng_.Value() * (1.0f - cosMax);
  // The clamp keeps rounding from pushing the value outside what acos accepts.
  float angle = std::acos(engine::Mathf::Clamp(cosA, -1.0f, 1.0f)) * engine::Mathf::Rad2Deg;
  float roll = rng_.Value() * 360.0f;
  // Tilt about a local axis perpendicular to forward, picked by the roll.
  Vector3 axis = engine::Quat::AngleAxis(roll, engine::Vec3::forward) * engine::Vec3::right;
  // Multiplied on the right, so the tilt is made in the aim's own frame whichever way it points.
  return aim * engine::Quat::AngleAxis(angle, axis);
}

engine::GameObject* ProjectileShooter::Fire(const engine::Transform& aim, float extraSpread, const ShotCallback& create,
                                            engine::GameObject* shooter) {
  // The muzzle setting moves the starting point only; the direction still comes from aim.
  const engine::Transform& from = muzzle ? *muzzle.get() : aim;
  ShotRequest shot;
  shot.projectile = projectile.get();
  shot.position = from.position();
  // Extra spread can widen the cone but not narrow it: 2 with an extra 3 gives 5, and 2 with -1
  // stays 2.
  shot.spread = std::min(45.0f, spread + std::max(0.0f, extraSpread));
  shot.rotation = Deviate(aim.rotation(), shot.spread);
  shot.damage = damage;
  shot.range = range;
  shot.launchSpeed = launchSpeed;
  shot.weapon = GetComponent<Weapon>();
  shot.shooter = shooter;
  // This is information for the callback; the projectile and the ray below start from
  // shot.position.
  if (const engine::Transform* tip = muzzlePoint_.get()) shot.muzzlePoint = tip->position();
  if (MuzzleFlash* f = flash_.get()) f->Show();

  engine::GameObject* made = nullptr;
  // The callback takes over completely: if it returns null, neither the projectile nor the ray is
  // used instead.
  if (create) {
    made = create(shot);
  } else if (shot.projectile) {
    made = engine::Instantiate(*shot.projectile, shot.position, shot.rotation);
  } else {
    Vector3 dir = shot.rotation * engine::Vec3::forward;
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(shot.position, dir, hit, shot.range, hitMask,
                                 engine::QueryTriggerInteraction::Ignore) &&
        hit.collider) {
      // The receiver may sit on a parent of the collider that was hit, so a limb can pass damage
      // to its character.
      if (auto* receiver = hit.collider->gameObject()->GetComponentInParent<IDamageReceiver>()) {
        DamageInfo info;
        info.amount = shot.damage;
        info.point = hit.point;
        info.direction = dir;
        info.source = shooter;
        receiver->ApplyDamage(info);
      }
    }
  }
  // Applies to objects from the callback as well as to projectiles made here, so a blast can be
  // traced to its shooter.
  if (made)
    if (auto* blast = made->GetComponent<Explosion>()) blast->instigator = shooter;
  // At launchSpeed 0 the object keeps whatever velocity it was made with.
  if (made && launchSpeed > 0.0f)
    if (auto* rb = made->GetComponent<engine::Rigidbody>())
      rb->SetVelocity(shot.rotation * engine::Vec3::forward * launchSpeed);
  // Null after a ray shot, whether or not it hit, so null does not mean that the shot failed.
  return made;
}

void ProjectileShooter::Serialize(engine::Archive& ar) {
  ar.Field("projectile", projectile);
  ar.Field("damage", damage);
  ar.Field("spread", spread);
  ar.Field("range", range);
  ar.Field("launchSpeed", launchSpeed);
  ar.Field("hitMask", hitMask);
  ar.Field("muzzle", muzzle);
  ar.Field("muzzleFlash", muzzleFlash);
  // The limits apply to loading. Most are written as negated comparisons, which turns NaN away
  // too.
  if (!ar.IsReading()) return;
  const std::string& w = ar.where();
  if (!(damage >= 0.0f)) throw engine::SerializeError(w + ".damage: expected a number >= 0");
  if (!(spread >= 0.0f && spread <= 45.0f)) throw engine::SerializeError(w + ".spread: expected 0 to 45 degrees");
  if (!(range > 0.0f)) throw engine::SerializeError(w + ".range: expected a number > 0");
  if (!(launchSpeed >= 0.0f)) throw engine::SerializeError(w + ".launchSpeed: expected a number >= 0");
}

}  // namespace kits::fps
