/*
 * Carries out the mission's explosions and runs the props that cause them. One shared blast
 * routine spawns the effects, gathers the colliders in range and hurts enemies and the player,
 * sparing the explosive's own root and, by its settings, targets in cover or already hit. A barrel
 * gets there through its health: a hit that uses it up lights a fuse, and the fuse sets off the
 * explosion. A timed charge gets there by a timer started when it is enabled, and C4Manage drops
 * such charges near the player. Each explosive owns its set of hit roots and lends it to the
 * blast. The end of the game stops charges and drops, while barrels do not listen for it.
 */
#include "game/mission/Demolition.h"
#include "game/mission/BombExplosion.h"
#include "game/mission/BombHealth.h"
#include "game/mission/C4Explosion.h"
#include "game/mission/C4Manage.h"

#include <array>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Instantiate.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/audio/AudioManager.h"
#include "game/core/EventManager.h"
#include "game/core/EventStringEnum.h"
#include "game/core/ResourceManager.h"
#include "game/mission/AIPlayer.h"
#include "game/mission/GameManager.h"
#include "game/persistence/UIMapData.h"
#include "kits/fps/Layers.h"
#include "kits/fps/PlayerController.h"
#include "kits/fps/PlayerDamageHandler.h"

namespace game::mission {

using engine::Collider;
using engine::Transform;
using engine::Vector3;

namespace {

// Size of the fixed result array in DoExplode; colliders beyond this number are not hurt.
constexpr int kMaxBlastColliders = 512;

EventManager& Bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }

// True when the first thing the ray meets (the blast's own prop aside) belongs to the target's root.
bool Sees(const Vector3& origin, const Vector3& to, float length, const Transform* targetRoot,
          const Transform* selfRoot) {
  // Kept between calls so that its memory is reused, with one list per thread.
  static thread_local std::vector<engine::RaycastHit> hits;
  const Vector3 dir = to - origin;
  // A point at the origin gives no direction to cast in and counts as seen.
  if (glm::length(dir) < 1e-5f) return true;
  engine::Physics::RaycastNonAlloc(origin, dir, hits, length, kits::fps::kExplosionMask,
                                   engine::QueryTriggerInteraction::Ignore);
  // Takes the first foreign hit as the nearest, so it relies on the hits being in order of
  // distance. Passing over the explosive's own root keeps a barrel from shielding others from its
  // own blast.
  for (const auto& h : hits) {
    if (!h.collider) continue;
    const Transform* root = h.collider->transform()->root();
    if (root == selfRoot) continue;
    return root == targetRoot;
  }
  // Meeting nothing within the length counts as not seen, which InCover takes as blocked.
  return false;
}

void PlaySound(SoundType type) {
  if (AudioManager::instance) AudioManager::instance->PlayEffect(type);
}

}  // namespace

// Casts to the centre of the target's bounds and, if that is blocked, to the top. Both must be
// blocked, so a low wall that hides the middle does not protect a head that shows above it.
bool InCover(const Vector3& origin, float radius, Collider* target, const Transform* selfRoot) {
  const engine::Bounds b = target->bounds();
  const Transform* root = target->transform()->root();
  // A collider that just touches the sphere has its centre outside it; the extra metre lets the
  // ray get that far.
  const float length = radius + 1.0f;
  if (Sees(origin, b.center, length, root, selfRoot)) return false;
  const Vector3 top(b.center.x, b.max().y, b.center.z);
  return !Sees(origin, top, length, root, selfRoot);
}

// Returns the number of times damage was dealt, not the number of victims. With AllowMultiDamage
// an enemy with three colliders in range is hurt three times and adds 3; without it, it adds 1.
// Roots already in hitRoots are then spared, so a set used again carries over from one blast to
// the next.
int DoExplode(const Vector3& origin, const engine::Quaternion& rotation, const BlastSettings& settings,
              const BlastDamage& damage, const Transform* selfRoot, std::unordered_set<const Transform*>& hitRoots) {
  // The look of the blast stays while its particles fly, then goes.
  for (const auto& fx : settings.effects)
    if (fx) engine::Component::Destroy(engine::Instantiate(*fx.get(), origin, rotation), kBlastEffectSeconds);

  std::array<Collider*, kMaxBlastColliders> found{};
  const int n = engine::Physics::OverlapSphereNonAlloc(origin, settings.Radius, found, kits::fps::kExplosionMask,
                                                       engine::QueryTriggerInteraction::Ignore);
  const Vector3 forward = rotation * engine::Vec3::forward;
  int damaged = 0;
  for (int i = 0; i < n; ++i) {
    Collider* c = found[static_cast<size_t>(i)];
    if (!c || !c->gameObject()) continue;
    Transform* root = c->transform()->root();
    if (root == selfRoot) continue;
    // Level geometry takes nothing: only enemies and the player are hurt by a blast.
    auto* enemy = root->gameObject()->GetComponentInChildren<AIPlayer>();
    auto* player = root->gameObject()->GetComponent<kits::fps::PlayerDamageHandler>();
    if (!enemy && !player) continue;
    // Cover is tested per collider and before the root is recorded. Recording it first would spare
    // an enemy whose first collider is hidden while another is in full view.
    if (settings.AllowCover && InCover(origin, settings.Radius, c, selfRoot)) continue;
    if (!settings.AllowMultiDamage) {
      if (hitRoots.count(root)) continue;
      hitRoots.insert(root);
    }
    if (enemy) {
      enemy->ApplyDamageGrenade(forward, damage.enemyDamage);
      ++damaged;
    } else if (player) {
      if (auto* look = root->gameObject()->GetComponent<kits::fps::PlayerLook>()) look->ShakeCamera(damage.cameraShake);
      // During a mission the manager takes the player's damage; the handler is called directly
      // only where there is no manager.
      if (GameManager::Instance)
        GameManager::Instance->DamagePlayerHealth(damage.playerDamage);
      else
        player->Damage(damage.playerDamage);
      ++damaged;
    }
  }
  return damaged;
}

namespace {
// Shared by barrels and charges, so both store their blast under the same field names.
void SerializeBlast(engine::Archive& ar, BlastSettings& s) {
  ar.Field("Radius", s.Radius);
  ar.Field("AllowCover", s.AllowCover);
  ar.Field("AllowMultiDamage", s.AllowMultiDamage);
  ar.Field("effects", s.effects);
}
}  // namespace

// ---- BombExplosion ----

void BombExplosion::Awake() { m_RootTransformsHitByThisExplosion.reserve(50); }

int BombExplosion::DoExplode() {
  // Set here as well as checked in DoBoom, so a direct call also keeps a burning fuse from setting
  // off a second blast.
  m_HaveExploded = true;
  return mission::DoExplode(transform()->position(), transform()->rotation(), settings, kDamage, transform()->root(),
                            m_RootTransformsHitByThisExplosion);
}

void BombExplosion::DoBoom() {
  // Several fuses may burn out in one frame; the prop blows up once.
  if (m_HaveExploded) return;
  DoExplode();
  PlaySound(SoundType::Explosion_One_Shot);
  Destroy(gameObject());
}

void BombExplosion::Serialize(engine::Archive& ar) { SerializeBlast(ar, settings); }

// ---- BombHealth ----

void BombHealth::Awake() {
  if (!meshRender) meshRender = gameObject()->GetComponentInChildren<engine::MeshRenderer>(true);
  if (!bombExplosion) bombExplosion = GetComponent<BombExplosion>();
}

// maxHealth itself counts down. Starting at 4, hits of 1 bring it to 0 on the fourth, which lights
// the 0.2 s fuse; a single hit of 100 lights the 0.8 s one.
void BombHealth::Damage(const Vector3& force, int damage) {
  maxHealth -= damage;
  if (maxHealth <= 0) {
    ++fuses_;
    // Each further hit lights another fuse and the first to burn out wins, so a bullet after a
    // heavy hit can bring the explosion forward.
    Invoke(
        [this] {
          if (auto* b = bombExplosion.get()) b->DoBoom();
        },
        damage <= 4 ? kShortFuse : kLongFuse);
  }
  // A hit during the blinking leaves the pulse alone; starting over each time would hold the prop
  // near white under rapid fire.
  if (!isBling) {
    middleNum = 255.0f;
    isBling = true;
    isAddBlingBum = false;
  }
  Tint();
  if (isAddForce)
    if (auto* rb = GetComponent<engine::Rigidbody>()) rb->AddForce(force, engine::ForceMode::Impulse);
}

void BombHealth::Tint() {
  auto* r = meshRender.get();
  if (!r) return;
  if (!ownMaterial_) {
    // A copy of its own, so one barrel's flush does not tint every barrel sharing the material.
    const engine::Material& src = r->effectiveMaterial();
    // Copied field by field, so a material property not listed here falls back to its default once
    // the prop is hit.
    ownMaterial_ = std::make_shared<engine::Material>();
    ownMaterial_->color = src.color;
    ownMaterial_->emission = src.emission;
    ownMaterial_->mainTexture = src.mainTexture;
    ownMaterial_->shading = src.shading;
    ownMaterial_->transparent = src.transparent;
    ownMaterial_->noise = src.noise;
    ownMaterial_->noiseScale = src.noiseScale;
    r->material = ownMaterial_;
  }
  // Red stays full while green and blue follow the level: 127.5 gives (1, 0.5, 0.5), and 0 gives
  // pure red.
  ownMaterial_->color = engine::Color(1.0f, middleNum / 255.0f, middleNum / 255.0f, 1.0f);
}

void BombHealth::Update() {
  if (!isBling) return;
  // A hit prop pulses between white and red until it blows.
  const float step = blinkSpeed * engine::Time::deltaTime();
  // At 1020 levels per second the way from 255 to 0 takes 0.25 s and a full pulse 0.5 s. A long
  // frame is cut off at either end, where the direction turns.
  middleNum += isAddBlingBum ? step : -step;
  if (middleNum <= 0.0f) {
    middleNum = 0.0f;
    isAddBlingBum = true;
  } else if (middleNum >= 255.0f) {
    middleNum = 255.0f;
    isAddBlingBum = false;
  }
  Tint();
}

void BombHealth::Serialize(engine::Archive& ar) {
  ar.Field("maxHealth", maxHealth);
  ar.Field("isAddForce", isAddForce);
  ar.Field("meshRender", meshRender);
  ar.Field("blinkSpeed", blinkSpeed);
}

// ---- C4Explosion ----

void C4Explosion::OnEnable() {
  m_RootTransformsHitByThisExplosion.reserve(50);
  Bus().AddEventListener(EventStringEnum::OnGameStateChanged, this, &C4Explosion::OnGameStateChanged);
  fuse_ = Invoke([this] { Blow(); }, c4StayTime);
}

void C4Explosion::OnDisable() {
  Bus().RemoveEventListener(EventStringEnum::OnGameStateChanged, this, &C4Explosion::OnGameStateChanged);
}

// Looping and the clip go too, so a later Play has nothing to start.
void C4Explosion::Silence() {
  if (auto* src = GetComponent<engine::AudioSource>()) {
    src->loop = false;
    src->Stop();
    src->SetClip(nullptr);
  }
}

void C4Explosion::Blow() {
  Silence();
  m_HaveExploded = true;
  mission::DoExplode(transform()->position(), transform()->rotation(), settings, kDamage, transform()->root(),
                     m_RootTransformsHitByThisExplosion);
  PlaySound(SoundType::Explosion_One_Shot);
  // No mini-map kit in this build: the charge has no marker to remove.
  Destroy(gameObject());
}

void C4Explosion::OnGameStateChanged(GameState state) {
  if (state != GameState::GameEnd) return;
  // Invoke gives a routine handle, so this cancels the blast. The charge stays in the scene,
  // silent.
  StopCoroutine(fuse_);
  Silence();
}

void C4Explosion::Serialize(engine::Archive& ar) {
  SerializeBlast(ar, settings);
  ar.Field("c4StayTime", c4StayTime);
}

// ---- C4Manage ----

void C4Manage::Awake() {
  // The points are gathered once, before OnEnable checks whether there are any; points added to
  // the scene later are not considered.
  listParent.clear();
  for (GameObject* go : GameObject::FindGameObjectsWithTag(c4PointTag)) listParent.emplace_back(go);
  charge = ResourceManager::Instance().GetC4Explosion();
}

void C4Manage::OnEnable() {
  // The comparison is strict: level 120 drops nothing, level 121 does.
  if (!listParent.empty() && UIMapData::Instance().currentMapLevel > kFirstC4Level)
    cycle_ = StartCoroutine(DropCycle());
  Bus().AddEventListener(EventStringEnum::OnGameStateChanged, this, &C4Manage::OnGameStateChanged);
}

void C4Manage::OnDisable() {
  Bus().RemoveEventListener(EventStringEnum::OnGameStateChanged, this, &C4Manage::OnGameStateChanged);
}

bool C4Manage::cycleRunning() const { return cycle_ && engine::Engine::Current().routines().IsRunning(cycle_); }

GameObject* C4Manage::NearestPoint() const {
  GameObject* player = GameObject::Find("Player");
  // Without a player the distance is measured from the world origin.
  const Vector3 from = player ? player->transform()->root()->position() : Vector3(0.0f);
  GameObject* best = nullptr;
  float bestDistance = 0.0f;
  for (const auto& ref : listParent) {
    GameObject* p = ref.get();
    if (!p) continue;
    const float d = engine::Vec3::Distance(from, p->transform()->position());
    if (!best || d < bestDistance) {
      best = p;
      bestDistance = d;
    }
  }
  return best;
}

engine::Routine C4Manage::DropCycle() {
  for (;;) {
    // Waiting comes first in each pass, so every continue below still leads to a pause; a pass
    // without one would loop forever without giving control back. With the defaults the first
    // charge falls 10 to 20 s after the start.
    co_await engine::WaitForSeconds(rng_.Range(minWaitTime, maxWaitTime));
    GameManager* gm = GameManager::Instance;
    if (gm && gm->GetCurrentGameState() == GameState::GameEnd) continue;
    GameObject* point = NearestPoint();
    if (!point || !charge) continue;
    if (GameObject* c4 = engine::Instantiate(*charge, point->transform())) {
      // The charge is a child of the point, so clearing its local values puts it exactly there,
      // with the point's rotation and scale.
      c4->transform()->SetLocalPosition(engine::Vec3::zero);
      c4->transform()->SetLocalScale(engine::Vec3::one);
      c4->transform()->SetLocalRotation(engine::Quat::identity);
    }
  }
}

void C4Manage::OnGameStateChanged(GameState state) {
  if (state == GameState::GameEnd) StopCoroutine(cycle_);
}

// The points and the template are not stored; Awake finds them again, using c4PointTag.
void C4Manage::Serialize(engine::Archive& ar) {
  ar.Field("c4PointTag", c4PointTag);
  ar.Field("minWaitTime", minWaitTime);
  ar.Field("maxWaitTime", maxWaitTime);
}

}  // namespace game::mission
