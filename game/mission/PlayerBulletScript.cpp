#include "game/mission/PlayerBulletScript.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Instantiate.h"
#include "engine/render/Camera.h"
#include "engine/render/Effects.h"
#include "game/core/EventManager.h"
#include "game/core/EventStringEnum.h"
#include "game/core/ResourceManager.h"
#include "game/core/UIBattleData.h"
#include "game/mission/AIPlayer.h"
#include "game/mission/Demolition.h"
#include "game/mission/GameManager.h"
#include "game/mission/MissionHooks.h"
#include "game/persistence/UIMapData.h"
#include "game/weapons/WeaponItem.h"
#include "kits/enemy_ai/EnemyAI.h"
#include "kits/fps/PlayerController.h"
#include "kits/fps/PlayerDamageHandler.h"

namespace game::mission {

using engine::GameObject;
using engine::RaycastHit;

// ---- PlayerBulletScript ----

void PlayerBulletScript::Awake() {
  if (!_audioSource) _audioSource = GetComponent<engine::AudioSource>();
  auto& rm = ResourceManager::Instance();
  _bulletHitWoodEffect = rm.WoodEffect();
  _bulletHitIronEffect = rm.IronEffect();
  _bulletHitBloodEffect = rm.BloodEffect();
  _bulletHitGroundEffect = rm.GroundEffect();
}

void PlayerBulletScript::OnDisable() { pending_ = false; }

void PlayerBulletScript::DoTryHit() {
  _startPosition = transform()->position();
  if (GameManager* gm = GameManager::Instance) gm->DespawnToPool(gameObject(), _lifeTime);
  else Destroy(gameObject(), _lifeTime);
  pending_ = true;
  BulletHitPass::Get().Add(this);
}

void PlayerBulletScript::ResolvePending() {
  if (!pending_) return;
  pending_ = false;
  if (TryHit()) {
    TrySpawnFX();
  } else {
    engine::Camera* cam = engine::Camera::main();
    const Vector3 ahead = cam ? cam->transform()->forward() : transform()->forward();
    _endPositon = transform()->position() + ahead * 1000.0f;
    CreateBulletTrack();
  }
}

bool PlayerBulletScript::TryHit() {
  LayerMask = isFromEnemy ? IgnoreWalkThru_EnemyTeam : ExternalBlockers;
  m_Hit = RaycastHit{};
  return engine::Physics::Raycast(transform()->position(), transform()->forward(), m_Hit, Range, LayerMask) &&
         m_Hit.collider;
}

void PlayerBulletScript::Play(const Asset<engine::AudioClip>& clip) {
  if (_audioSource && clip) _audioSource->PlayOneShot(clip.ptr);
}

void PlayerBulletScript::TrySpawnFX() {
  const RaycastHit hit = m_Hit;
  _endPositon = hit.point;
  CreateBulletTrack();
  GameObject* hitObject = hit.collider->gameObject();
  GameObject* root = hitObject->transform()->root()->gameObject();
  GameManager* gm = GameManager::Instance;

  if (root->GetComponent<kits::fps::PlayerDamageHandler>()) {
    if (gm) gm->DamagePlayerHealth(damage * static_cast<float>(damageSpace));
    if (auto* look = root->GetComponent<kits::fps::PlayerLook>()) look->ShakeCamera(0.01f);
    return;
  }

  if (kits::ai::BodyPartHitbox* part = kits::ai::BodyPartHitbox::FromCollider(hit.collider)) {
    AIPlayer* enemy = root->GetComponentInChildren<AIPlayer>(true);
    if (enemy && enemy->IsAIDead()) return;
    if (enemy) {
      // The held catalogue weapon's damage; a kit weapon outside the catalogue uses its own.
      const WeaponItem* held = UIBattleData::Instance().CurrentWeaponItem;
      const float base = held ? static_cast<float>(held->Damage) : shotDamage;
      // The hit box's factor is added to the doubled weapon damage, not multiplied.
      const float amount = part->damageFactor + 2.0f * base;
      const float remaining = enemy->ApplyDamage(amount);
      if (remaining > 0.0f && !enemy->IsAIDead()) {
        if (auto* ai = enemy->emeraldAISystem()) {
          ai->ShowHealthBar(1.5f);
          ai->StopMovement();
        }
      } else {
        if (gm && gm->EnemyLiveCount() == 1) gm->SetTimeScale(0.2f);
        enemy->isHeadShot = part->IsHead();
        if (enemy->isHeadShot) {
          if (gm) gm->SetHeadShotEnemyNum(gm->HeadShotEnemyNum() + 1);
          auto& hud = MissionHooks::Get().hud;
          auto& map = UIMapData::Instance();
          const int32_t heads = gm ? gm->HeadShotEnemyNum() : 0;
          if (hud.getFirstStarLight && !hud.getFirstStarLight() && heads >= map.mapHeadshots + map.currentMapLevel) {
            if (hud.updateBattleStar) hud.updateBattleStar(0);
            if (hud.setFirstStarLight) hud.setFirstStarLight(true);
          }
          if (hud.showCurrStarCondition) hud.showCurrStarCondition();
          EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent(EventStringEnum::OnHeadshotEnemy);
        }
        enemy->SetIsAIDead(true);
      }
    } else {
      Debug::LogError("error");
    }
    if (_bulletHitBloodEffect) SpawnObj(hit.point, transform()->rotation(), *_bulletHitBloodEffect, hit);
    return;
  }

  const std::string& tag = hitObject->tag;
  if (tag == _woodTag) {
    if (_bulletHitWoodEffect) SpawnObj(hit.point, transform()->rotation(), *_bulletHitWoodEffect, hit);
    Play(_woodClip);
  } else if (tag == _ironTag) {
    if (_bulletHitIronEffect) SpawnObj(hit.point, transform()->rotation(), *_bulletHitIronEffect, hit);
    Play(_ironClip);
  } else if (tag == _iceWallTag) {
    if (_bulletHitGroundEffect) SpawnObj(hit.point, transform()->rotation(), *_bulletHitGroundEffect, hit);
    Play(_wallClip);
  } else if (tag == _barrelTag) {
    Play(_ironClip);
    const Vector3 push = transform()->forward() * std::uniform_real_distribution<float>(3.0f, 5.0f)(rng_);
    if (auto* bomb = hitObject->GetComponent<BombHealth>())
      bomb->Damage(push, static_cast<int>(damage * static_cast<float>(damageSpace)));
  } else if (tag == _nullCollider) {
    // Invisible blockers: the tracer stops there, nothing else.
  } else {
    if (_bulletHitGroundEffect) SpawnObj(hit.point, transform()->rotation(), *_bulletHitGroundEffect, hit);
    Play(_wallClip);
  }
}

void PlayerBulletScript::SpawnObj(const Vector3& position, const Quaternion& rotation, const engine::Template& effect,
                                  const RaycastHit& hit) {
  GameManager* gm = GameManager::Instance;
  GameObject* go = gm ? gm->SpawnFromPool(effect, position, rotation) : engine::Instantiate(effect, position, rotation);
  if (!go) return;
  go->transform()->SetPosition(position);
  if (&effect == _bulletHitBloodEffect.get()) go->transform()->SetRotation(rotation);
  else go->transform()->LookAt(hit.point - hit.normal);  // forward into the surface
  if (auto* fx = go->GetComponent<ShootEffectScript>()) fx->DesSpawn(1.0f);
  else if (gm) gm->DespawnToPool(go, 1.0f);  // an effect without the script would stay out of the pool for good
}

void PlayerBulletScript::CreateBulletTrack() {
  if (!_bulletTrack) return;
  if (!_bulletTrack->root.is_object()) return;
  // Tracers come from the pool like the bullets: one is made per shot, and building a template per
  // shot is most of what a firefight would allocate.
  GameManager* gm = GameManager::Instance;
  GameObject* go = gm ? gm->SpawnFromPool(*_bulletTrack.get(), _startPosition, Quaternion(1, 0, 0, 0))
                      : engine::Instantiate(*_bulletTrack.get());
  if (!go) return;
  if (auto* track = go->GetComponent<BulletTrack>()) track->DoMove(_startPosition, _endPositon);
  else if (gm) gm->DespawnToPool(go);
  else Destroy(go);
}

void PlayerBulletScript::Serialize(engine::Archive& ar) {
  ar.Field("_audioSource", _audioSource);
  ar.Field("_woodClip", _woodClip);
  ar.Field("_ironClip", _ironClip);
  ar.Field("_wallClip", _wallClip);
  ar.Field("isAWM", isAWM);
  ar.Field("isFromEnemy", isFromEnemy);
  ar.Field("damage", damage);
  ar.Field("force", force);
  ar.Field("isShotGun", isShotGun);
  ar.Field("damageSpace", damageSpace);
  ar.Field("Range", Range);
  ar.Field("_lifeTime", _lifeTime);
  ar.Field("_bulletTrack", _bulletTrack);
}

// ---- BulletHitPass ----

BulletHitPass& BulletHitPass::Get() {
  auto& engine = engine::Engine::Current();
  if (auto* pass = engine.FindService<BulletHitPass>()) return *pass;
  auto& pass = engine.SetService(std::make_unique<BulletHitPass>());
  pass.pending_.reserve(64);
  pass.running_.reserve(64);
  return pass;
}

void BulletHitPass::Add(PlayerBulletScript* bullet) { pending_.emplace_back(bullet); }

void BulletHitPass::LateStep() {
  if (pending_.empty()) return;
  // Hits may place more bullets (a blast, say): those wait for the next frame's pass.
  running_.swap(pending_);
  for (auto& ref : running_)
    if (PlayerBulletScript* b = ref.get(); b && b->isActiveAndEnabled()) b->ResolvePending();
  running_.clear();
}

// ---- BulletTrack ----

void BulletTrack::DoMove(const Vector3& start, const Vector3& end) {
  _startPositon = start;
  _endPosition = end;
  transform()->SetLocalScale(engine::Vec3::one);
  transform()->SetPosition(start);
  direction = engine::Vec3::Normalized(end - start);
  isCanDoMove = true;
  if (auto* trail = GetComponent<engine::TrailRenderer>()) {
    trail->Clear();
    trail->SetEnabled(true);
  }
  if (GameManager* gm = GameManager::Instance) gm->DespawnToPool(gameObject(), destryTime);
  else Destroy(gameObject(), destryTime);
}

void BulletTrack::DestroyObj() {
  isCanDoMove = false;
  if (GameManager* gm = GameManager::Instance) gm->DespawnToPool(gameObject());
  else Destroy(gameObject());
}

void BulletTrack::Update() {
  if (!isCanDoMove) return;
  transform()->SetPosition(
      engine::Vec3::MoveTowards(transform()->position(), _endPosition, moveSpeed * engine::Time::deltaTime()));
  if (engine::Vec3::Distance(transform()->position(), _endPosition) < 0.3f) {
    isCanDoMove = false;
    DestroyObj();
  }
}

void BulletTrack::Serialize(engine::Archive& ar) {
  ar.Field("moveSpeed", moveSpeed);
  ar.Field("destryTime", destryTime);
}

// ---- ShootEffectScript ----

void ShootEffectScript::DesSpawn(float targetTime) {
  if (targetTime == 0.0f) targetTime = hitParticleDuration;
  else hitParticleDuration = targetTime;
  if (GameManager* gm = GameManager::Instance) gm->DespawnToPool(gameObject(), targetTime);
  else Destroy(gameObject(), targetTime);
}

void ShootEffectScript::Serialize(engine::Archive& ar) { ar.Field("hitParticleDuration", hitParticleDuration); }

}  // namespace game::mission
