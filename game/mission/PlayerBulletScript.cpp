#include "game/mission/PlayerBulletScript.h"
#include "game/mission/BulletTrack.h"
#include "game/mission/ShootEffectScript.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Instantiate.h"
#include "engine/render/Camera.h"
#include "engine/render/Effects.h"
#include "game/core/BattleHud.h"
#include "game/core/EventManager.h"
#include "game/core/EventStringEnum.h"
#include "game/core/ResourceManager.h"
#include "game/core/UIBattleData.h"
#include "game/mission/AIPlayer.h"
#include "game/mission/BombHealth.h"
#include "game/mission/GameManager.h"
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

void PlayerBulletScript::OnDisable() {
  pending_ = false;
  muzzlePoint.reset();
}

void PlayerBulletScript::DoTryHit() {
  // The tracer leaves the gun's barrel; the ray leaves the camera, so the crosshair stays honest.
  _startPosition = muzzlePoint.value_or(transform()->position());
  muzzleUsed_ = muzzlePoint.has_value();
  muzzlePoint.reset();
  if (GameManager* gm = GameManager::Instance)
    gm->DespawnToPool(gameObject(), _lifeTime);
  else
    Destroy(gameObject(), _lifeTime);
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
        if (auto* ai = enemy->enemyAISystem()) {
          ai->ShowHealthBar(1.5f);
          ai->StopMovement();
        }
      } else {
        if (gm && gm->EnemyLiveCount() == 1) gm->SetTimeScale(0.2f);
        enemy->isHeadShot = part->IsHead();
        if (enemy->isHeadShot) {
          if (gm) gm->SetHeadShotEnemyNum(gm->HeadShotEnemyNum() + 1);
          auto& map = UIMapData::Instance();
          const int32_t heads = gm ? gm->HeadShotEnemyNum() : 0;
          if (BattleHud* hud = BattleHud::Current()) {
            if (!hud->IsFirstStarLight() && heads >= map.mapHeadshots + map.currentMapLevel) {
              hud->UpdateBattleStar(0);
              hud->SetFirstStarLight(true);
            }
            hud->ShowCurrStarCondition();
          }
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
    const Vector3 push = transform()->forward() * rng_.Range(3.0f, 5.0f);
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
  // Turned before it comes out of the pool: its particles burst as it is enabled, in the
  // direction it faces then. Blood keeps the bullet's rotation; the rest face into the surface.
  Quaternion facing = rotation;
  const Vector3 into = (hit.point - hit.normal) - position;
  if (&effect != _bulletHitBloodEffect.get() && glm::dot(into, into) > 1e-12f) facing = Quat::LookRotation(into);
  GameObject* go = gm ? gm->SpawnFromPool(effect, position, facing) : engine::Instantiate(effect, position, facing);
  if (!go) return;
  go->transform()->SetPositionAndRotation(position, facing);
  if (auto* fx = go->GetComponent<ShootEffectScript>())
    fx->DesSpawn(1.0f);
  else if (gm)
    gm->DespawnToPool(go, 1.0f);  // an effect without the script would stay out of the pool for good
}

void PlayerBulletScript::CreateBulletTrack() {
  if (!_bulletTrack) return;
  if (!_bulletTrack->root.is_object()) return;
  // A gun pushed into a wall has its barrel tip past the hit: a tracer from there would run
  // backwards out of the wall, so it starts at the bullet instead.
  if (muzzleUsed_ && glm::dot(_endPositon - _startPosition, transform()->forward()) <= 0.0f)
    _startPosition = transform()->position();
  // Tracers come from the pool like the bullets: one is made per shot, and building a template per
  // shot is most of what a firefight would allocate.
  GameManager* gm = GameManager::Instance;
  GameObject* go = gm ? gm->SpawnFromPool(*_bulletTrack.get(), _startPosition, Quaternion(1, 0, 0, 0))
                      : engine::Instantiate(*_bulletTrack.get());
  if (!go) return;
  if (auto* track = go->GetComponent<BulletTrack>())
    track->DoMove(_startPosition, _endPositon);
  else if (gm)
    gm->DespawnToPool(go);
  else
    Destroy(go);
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
  direction = engine::Vec3::Normalized(end - start);
  isCanDoMove = true;
  // The head leaves a streak ahead of the start, so the frame of the shot already shows the
  // tracer coming out of the barrel.
  travelled_ = streakLength;
  transform()->SetPosition(engine::Vec3::MoveTowards(start, end, travelled_));
  if (auto* line = GetComponent<engine::LineRenderer>()) {
    line->useWorldSpace = true;
    DrawStreak();
    line->SetEnabled(true);
  }
  if (auto* trail = GetComponent<engine::TrailRenderer>()) {
    trail->Clear();
    trail->emitting = true;
    trail->SetEnabled(true);
  }
  if (GameManager* gm = GameManager::Instance)
    gm->DespawnToPool(gameObject(), destryTime);
  else
    Destroy(gameObject(), destryTime);
}

Vector3 BulletTrack::tail() const {
  const float length = engine::Vec3::Distance(_startPositon, _endPosition);
  return _startPositon + direction * std::clamp(travelled_ - streakLength, 0.0f, length);
}

void BulletTrack::DrawStreak() {
  auto* line = GetComponent<engine::LineRenderer>();
  if (!line) return;
  line->positions.resize(2);  // kept between uses: no allocation once pooled
  line->positions[0] = tail();
  line->positions[1] = head();
}

void BulletTrack::DestroyObj() {
  isCanDoMove = false;
  if (GameManager* gm = GameManager::Instance)
    gm->DespawnToPool(gameObject());
  else
    Destroy(gameObject());
}

void BulletTrack::Update() {
  if (!isCanDoMove) return;
  // The head stops at the end point; the tail goes on until it gets there too.
  const float step = moveSpeed * engine::Time::deltaTime();
  travelled_ += step;
  transform()->SetPosition(engine::Vec3::MoveTowards(transform()->position(), _endPosition, step));
  DrawStreak();
  // Done when the tail has caught up with the hit: the streak runs into it rather than vanishing
  // a streak short.
  if (engine::Vec3::Distance(tail(), _endPosition) < 0.3f) {
    isCanDoMove = false;
    DestroyObj();
  }
}

void BulletTrack::Serialize(engine::Archive& ar) {
  ar.Field("moveSpeed", moveSpeed);
  ar.Field("destryTime", destryTime);
  ar.Field("streakLength", streakLength);
  if (ar.IsReading() && !(streakLength >= 0.0f))
    throw engine::SerializeError(ar.where() + ".streakLength: expected a number >= 0 (metres)");
}

// ---- ShootEffectScript ----

void ShootEffectScript::DesSpawn(float targetTime) {
  if (targetTime == 0.0f)
    targetTime = hitParticleDuration;
  else
    hitParticleDuration = targetTime;
  if (GameManager* gm = GameManager::Instance)
    gm->DespawnToPool(gameObject(), targetTime);
  else
    Destroy(gameObject(), targetTime);
}

void ShootEffectScript::Serialize(engine::Archive& ar) { ar.Field("hitParticleDuration", hitParticleDuration); }

}  // namespace game::mission
