/*
 * Points markers at tracked enemies the camera cannot see, and also holds a weapon lying on the
 * ground and a blinking image. Check drives the markers: it lends one to an enemy that has left
 * the view, refreshes it, and takes it back once the enemy is visible, inactive or gone, or the
 * player is dead. A marker's object name says whether it is free and outScreenMonsters maps enemy
 * ids to lent markers, so the two must change together. Start has to collect the markers before
 * the timed checks run.
 */
#include "game/mission/EnemyInstructions.h"
#include "game/mission/ArrowColor.h"
#include "game/mission/PickUpWeaponItem.h"

#include <cmath>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Instantiate.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "game/core/EventManager.h"
#include "game/core/EventStringEnum.h"
#include "game/mission/GameManager.h"
#include "kits/enemy_ai/EnemyAI.h"
#include "kits/fps/PlayerEventHandler.h"

namespace game::mission {

using engine::Color;
using engine::Transform;
using engine::Vector3;

// The red deepens in thirds of the reference. With a reference of 30, a distance of 25 is above
// 19.8 and gives the palest red, 12 is above 9.9 and gives the middle one, and 5 gives pure red.
Color IndicatorColor(float distance, float reference) {
  if (distance > 0.66f * reference) return {1.0f, 0.42352942f, 0.42352942f, 1.0f};
  if (distance > 0.33f * reference) return {1.0f, 0.18431373f, 0.18431373f, 1.0f};
  return {1.0f, 0.0f, 0.0f, 1.0f};
}

// The arcsine of |x| / length gives 0 to 90 degrees from the vertical, and the signs then pick the
// quadrant. (-1, 0) gives 180 - 90 = 90, (1, 1) gives -45, and (1, -1) gives 180 + 45 = 225, the
// same turn as -135. A zero vector reads as 0.
float IndicatorAngle(float x, float y) {
  const float len = std::sqrt(x * x + y * y);
  if (len <= 0.0f) return 0.0f;
  const float a = std::asin(engine::Mathf::Clamp(std::fabs(x) / len, 0.0f, 1.0f)) * engine::Mathf::Rad2Deg;
  if (x < 0.0f) return y > 0.0f ? a : 180.0f - a;
  return y > 0.0f ? -a : 180.0f + a;
}

// The z test matters because a point behind the camera can still project to x and y between 0 and
// 1.
bool OnScreen(const Vector3& v) { return v.z >= 0.0f && v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f && v.y <= 1.0f; }

// ---- IndicatorMonster ----

void IndicatorMonster::Update() {
  Transform* enemy = monst.get();
  engine::Camera* cam = uiCam.get();
  Transform* marker = indicatorParent.get();
  if (!enemy || !cam || !marker) return;
  Transform* camT = cam->transform();
  // In camera space x is right and y is up, which is what IndicatorAngle expects; depth plays no
  // part in the angle.
  const Vector3 local = engine::Vec3::Normalized(camT->InverseTransformPoint(enemy->position()));
  const float d = engine::Vec3::Distance(camT->position(), enemy->position());
  // Reference: how far the enemy's spawn point is from the camera, so the colour deepens as it closes in.
  const float r = std::max(1.0f, engine::Vec3::Distance(camT->position(), monstBirthPoint));
  // The reference is at least 1, so an enemy born at the camera's place still gets sensible
  // thresholds.
  color = IndicatorColor(d, r);
  if (auto* img = indicator.get()) img->color = color;
  if (auto* img = indicatorSon.get()) img->color = color;
  angle = IndicatorAngle(local.x, local.y);
  rot = Vector3(0.0f, 0.0f, angle);
  marker->SetLocalEulerAngles(rot);
  if (auto* son = indicatorSon.get())
    son->transform()->SetLocalEulerAngles(Vector3(0.0f, 0.0f, local.x <= 0.0f ? -90.0f : 90.0f));
  // Markers share one local position; their turn and colour tell them apart.
  marker->SetLocalPosition(Vector3(0.0f, -4.0f, 0.0f));
}

// ---- EnemyInstructions ----

void EnemyInstructions::Awake() {
  if (GameObject* p = GameObject::Find("Player")) {
    player = p->transform();
    vp_FPPlayer_event = p->GetComponent<kits::fps::PlayerEventHandler>();
  }
  enemyInstructionList.reserve(64);
  scratch_.reserve(64);
}

// Existing children become the first markers. Renaming them to kFreeName is what lets Assign find
// them.
void EnemyInstructions::Start() {
  mainCamera = engine::Camera::main();
  indicatorList.clear();
  for (Transform* child : transform()->children()) {
    child->gameObject()->name = kFreeName;
    indicatorList.emplace_back(child);
  }
  started_ = true;
  Check();
}

void EnemyInstructions::Update() {
  if (!started_) return;
  timer_ += engine::Time::deltaTime();
  if (timer_ < kCheckInterval) return;
  // Subtracting the interval keeps the remainder, so the rate does not drift: a timer at 0.13 goes
  // on from 0.03. A long frame is made up by one check in each following frame.
  timer_ -= kCheckInterval;
  Check();
}

bool EnemyInstructions::NeedsMarker(Transform* enemy) const {
  engine::Camera* cam = mainCamera.get();
  if (!cam || !enemy) return false;
  const Vector3 p = enemy->position();
  // Tests the enemy's origin and a point one unit above it; a marker is needed only when both are
  // out of view.
  return !OnScreen(cam->WorldToViewportPoint(p)) && !OnScreen(cam->WorldToViewportPoint(p + Vector3(0, 1, 0)));
}

void EnemyInstructions::Check() {
  if (!mainCamera) mainCamera = engine::Camera::main();
  const bool dead = vp_FPPlayer_event && vp_FPPlayer_event->Dead.Active();
  // Enemies destroyed by someone else drop out of the list.
  std::erase_if(enemyInstructionList, [](const Ref<Transform>& t) { return !t; });
  for (auto& ref : enemyInstructionList) {
    Transform* enemy = ref.get();
    const int id = enemy->GetInstanceID();
    // A dead player or an inactive enemy, such as one back in the pool, counts as needing no
    // marker, so a lent one is returned below.
    const bool needs = !dead && enemy->gameObject()->activeInHierarchy() && NeedsMarker(enemy);
    auto it = outScreenMonsters.find(id);
    if (!needs) {
      if (it != outScreenMonsters.end()) GiveBack(id);
      continue;
    }
    IndicatorMonster* m = it != outScreenMonsters.end() ? &it->second : Assign(enemy);
    if (m) m->Update();
  }
  // Markers of enemies that left the list (destroyed) go back as well.
  scratch_.clear();
  // Ids are gathered first because GiveBack erases from the map this loop is walking.
  for (auto& [id, m] : outScreenMonsters)
    if (!m.monst || dead) scratch_.push_back(id);
  for (int id : scratch_) GiveBack(id);
}

// Takes the first free marker or clones one, so the set grows to the largest number needed at
// once. Check calls this only for an id not yet in the map, so the emplace at the end inserts.
IndicatorMonster* EnemyInstructions::Assign(Transform* enemy) {
  Transform* marker = nullptr;
  for (auto& t : indicatorList)
    if (t && t->gameObject()->name == kFreeName) {
      marker = t.get();
      break;
    }
  if (!marker) {
    Transform* first = nullptr;
    for (auto& t : indicatorList)
      if (t) {
        first = t.get();
        break;
      }
    if (!first) return nullptr;  // no marker to show or to clone
    GameObject* clone = engine::Instantiate(first->gameObject(), transform());
    if (!clone) return nullptr;
    clone->transform()->SetLocalScale(engine::Vec3::one);
    clone->name = kFreeName;
    indicatorList.emplace_back(clone->transform());
    marker = clone->transform();
  }
  // The new name takes the marker out of the free search until GiveBack restores it.
  marker->gameObject()->name = std::to_string(enemy->GetInstanceID());
  marker->gameObject()->SetActive(true);
  IndicatorMonster m;
  m.indicatorParent = marker;
  if (Transform* img = marker->Find("Image")) m.indicator = img->gameObject()->GetComponent<engine::ui::Image>();
  if (Transform* son = marker->Find("Image/img")) m.indicatorSon = son->gameObject()->GetComponent<engine::ui::Image>();
  m.monst = enemy;
  auto* ai = enemy->gameObject()->GetComponent<kits::ai::EnemyAI>();
  // Without an EnemyAI the enemy's present position stands in as the colour reference.
  m.monstBirthPoint = ai ? ai->birthPoint : enemy->position();
  m.player = player;
  m.uiCam = mainCamera;
  m.parent = transform();
  auto [it, ok] = outScreenMonsters.emplace(enemy->GetInstanceID(), std::move(m));
  return &it->second;
}

// An id with no marker is ignored. The marker is freed before the erase, since the entry holds the
// reference to it.
void EnemyInstructions::GiveBack(int id) {
  auto it = outScreenMonsters.find(id);
  if (it == outScreenMonsters.end()) return;
  if (Transform* marker = it->second.indicatorParent.get()) {
    marker->gameObject()->SetActive(false);
    marker->gameObject()->name = kFreeName;
  }
  outScreenMonsters.erase(it);
}

// Needs a live transform, because the marker is looked up by its instance id.
void EnemyInstructions::RemoveInstruction(Transform* t) {
  if (!t) return;
  std::erase_if(enemyInstructionList, [t](const Ref<Transform>& r) { return r.get() == t || !r; });
  GiveBack(t->GetInstanceID());
}

void EnemyInstructions::Serialize(engine::Archive&) {}

// ---- PickUpWeaponItem ----

void PickUpWeaponItem::Awake() {
  if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
}

void PickUpWeaponItem::OnEnable() {
  // The wait is drawn anew at each enabling, so a reused item gets its own lifetime between
  // lifetime.x and lifetime.y.
  const float wait = rng_.Range(lifetime.x, lifetime.y);
  Invoke(
      [this] {
        if (GameManager::Instance && gameObject()) GameManager::Instance->DespawnToPool(gameObject());
      },
      wait);
}

void PickUpWeaponItem::OnTriggerEnter(engine::Collider* other) {
  if (!other || !other->gameObject()->CompareTag("Player")) return;
  // During a reload the touch is ignored and the item stays. Otherwise the event below leads to
  // GameManager::PickUpWeapon, which also removes the item.
  if (GameManager::Instance && GameManager::Instance->IsPlayerReloadWeapon()) return;
  if (audioSource && pickUpClip) audioSource->PlayOneShot(pickUpClip.ptr);
  EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent(EventStringEnum::OnPickUpWeaponItem,
                                                                        gameObject(), weaponName, weaponIndex);
}

void PickUpWeaponItem::Serialize(engine::Archive& ar) {
  ar.Field("weaponName", weaponName);
  ar.Field("weaponIndex", weaponIndex);
  ar.Field("audioSource", audioSource);
  ar.Field("pickUpClip", pickUpClip);
  ar.Field("lifetime", lifetime);
}

// ---- ArrowColor ----

void ArrowColor::Awake() {
  if (!changeColorImg) changeColorImg = GetComponent<engine::ui::Image>();
}

void ArrowColor::OnEnable() {
  changeTimes = 0;
  timer_ = 0.0f;
}

void ArrowColor::OnDisable() { timer_ = 0.0f; }

void ArrowColor::Update() {
  timer_ += engine::Time::deltaTime();
  if (timer_ < kInterval) return;
  timer_ -= kInterval;
  // The flag shifts the phase by one step: when true, steps 0, 2, 4 are white; when false, steps
  // 1, 3, 5 are. OnEnable resets the count, so the blink starts the same way each time.
  const bool white = isToUnOpaque ? changeTimes % 2 == 0 : changeTimes % 2 == 1;
  if (auto* img = changeColorImg.get()) img->color = white ? Color::White() : kTranslucent;
  ++changeTimes;
}

void ArrowColor::Serialize(engine::Archive& ar) {
  ar.Field("changeColorImg", changeColorImg);
  ar.Field("isToUnOpaque", isToUnOpaque);
}

}  // namespace game::mission
