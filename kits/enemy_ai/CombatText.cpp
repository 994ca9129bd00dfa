#include "kits/enemy_ai/CombatText.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "kits/enemy_ai/EnemyAI.h"

namespace kits::ai {

using namespace engine;
using render::Rect2D;

namespace {

// Seven-segment digits: crisp at any size and no font needed in the world overlay.
// Segments a..g as rectangles in a digit box of height 1: x, y (bottom-left), width, height.
constexpr float kDigitWidth = 0.56f, kStroke = 0.17f, kGap = 0.16f;
constexpr Rect2D kSegments[7] = {
    {0, 1 - kStroke, kDigitWidth, kStroke},            // a, top
    {kDigitWidth - kStroke, 0.5f, kStroke, 0.5f},      // b, upper right
    {kDigitWidth - kStroke, 0, kStroke, 0.5f},         // c, lower right
    {0, 0, kDigitWidth, kStroke},                      // d, bottom
    {0, 0, kStroke, 0.5f},                             // e, lower left
    {0, 0.5f, kStroke, 0.5f},                          // f, upper left
    {0, 0.5f - kStroke * 0.5f, kDigitWidth, kStroke},  // g, middle
};
constexpr uint8_t kDigitSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

constexpr float kReferenceDistance = 8.0f;  // sizes are given for this distance [m]

}  // namespace

float CombatTextEntry::Alpha() const {
  const float t = lifetime > 0.0f ? age / lifetime : 1.0f;
  return t < 0.6f ? 1.0f : Mathf::Clamp01((1.0f - t) / 0.4f);
}

void CombatText::Show(const Vector3& position, float value, bool critical) {
  if (Engine* e = Engine::TryCurrent()) e->Service<EnemyAiSystem>().AddText(position, value, critical);
}

void EnemyAiSystem::Add(EnemyAI* enemy) {
  if (!layersConfigured_) {
    layersConfigured_ = true;
    if (hitboxesOutOfSimulation) {
      // Both: a dead zombie's boxes move to the inactive layer and must stay out of the simulation.
      Physics::SetLayerQueryOnly(kBodyColliderLayer);
      Physics::SetLayerQueryOnly(kBodyColliderInactiveLayer);
    }
  }
  if (std::find(enemies_.begin(), enemies_.end(), enemy) == enemies_.end()) enemies_.push_back(enemy);
}

void EnemyAiSystem::Remove(EnemyAI* enemy) {
  auto it = std::find(enemies_.begin(), enemies_.end(), enemy);
  if (it == enemies_.end()) return;
  *it = enemies_.back();
  enemies_.pop_back();
}

void EnemyAiSystem::AddText(const Vector3& position, float value, bool critical) {
  if (!std::isfinite(value) || !std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z))
    return;
  const long rounded = std::lround(std::min(value, 1e9f));
  if (rounded <= 0) return;
  // Numbers already over this spot: the newest takes the hit while it is young. Otherwise a new one
  // takes a free sideways slot (centre, right, left) and, at the cap, the spot's oldest gives way.
  constexpr float kSlots[CombatText::kMaxPerSpot] = {0.0f, 22.0f, -22.0f};
  auto slotOf = [&](float drift) {
    for (int s = 0; s < CombatText::kMaxPerSpot; ++s)
      if (kSlots[s] == drift) return s;
    return 0;
  };
  int sameSpot = 0, oldestHere = -1;
  unsigned used = 0;
  for (int i = textCount_ - 1; i >= 0; --i) {
    CombatTextEntry& t = TextAt(i);
    const float dx = t.origin.x - position.x, dz = t.origin.z - position.z;
    if (dx * dx + dz * dz > mergeRadius * mergeRadius) continue;
    if (sameSpot == 0 && t.age < mergeWindow) {
      t.value = static_cast<int>(std::min<long>(long(t.value) + rounded, 1000000000L));
      t.critical = t.critical || critical;
      t.pulse = 0.0f;
      return;
    }
    ++sameSpot;
    oldestHere = i;
    used |= 1u << slotOf(t.drift);
  }
  if (sameSpot >= CombatText::kMaxPerSpot) {
    used &= ~(1u << slotOf(TextAt(oldestHere).drift));
    EraseText(oldestHere);
  }
  int slot = 0;
  while (slot < CombatText::kMaxPerSpot - 1 && (used & (1u << slot))) ++slot;
  if (textCount_ == CombatText::kMaxTexts) {  // full: the oldest makes room
    textHead_ = (textHead_ + 1) % CombatText::kMaxTexts;
    --textCount_;
  }
  CombatTextEntry& e = TextAt(textCount_);
  e = CombatTextEntry{};
  e.origin = position;
  e.position = position + Vector3(0.0f, textHeightOffset, 0.0f);
  e.value = static_cast<int>(rounded);
  e.lifetime = std::max(0.05f, textLifetime);
  e.critical = critical;
  e.pulse = 0.0f;
  e.drift = kSlots[slot];
  ++textCount_;
}

void EnemyAiSystem::EraseText(int i) {
  for (int j = i; j + 1 < textCount_; ++j) TextAt(j) = TextAt(j + 1);
  --textCount_;
}

std::vector<CombatTextEntry> EnemyAiSystem::texts() const {
  std::vector<CombatTextEntry> out;
  out.reserve(size_t(textCount_));
  for (int i = 0; i < textCount_; ++i) out.push_back(texts_[(textHead_ + i) % CombatText::kMaxTexts]);
  return out;
}

Transform* EnemyAiSystem::FindTagged(const std::string& tag) {
  const double now = Engine::Current().time().unscaledTime;
  Transform* t = tagged_.get();
  const bool usable = t && t->gameObject()->activeInHierarchy() && t->gameObject()->CompareTag(tag);
  // Looked up again at most twice a second, even when missing, so a horde without a player stays cheap.
  if (tag != taggedName_ || (!usable && (taggedAt_ < 0.0 || now - taggedAt_ >= 0.5))) {
    taggedName_ = tag;
    taggedAt_ = now;
    GameObject* go = GameObject::FindWithTag(tag);
    tagged_ = go ? go->transform() : nullptr;
    t = tagged_.get();
    return t;
  }
  return usable ? t : nullptr;
}

void EnemyAiSystem::OnSceneUnloading() {
  textHead_ = textCount_ = 0;
  tagged_.reset();
  taggedName_.clear();
  taggedAt_ = -1.0;
}

void EnemyAiSystem::LateStep() {
  const float dt = Time::deltaTime();
  for (int i = 0; i < textCount_; ++i) {
    CombatTextEntry& t = TextAt(i);
    t.age += dt;
    t.pulse += dt;
  }
  // Lifetimes are equal, so the expired ones are the oldest.
  while (textCount_ > 0 && texts_[textHead_].age >= texts_[textHead_].lifetime) {
    textHead_ = (textHead_ + 1) % CombatText::kMaxTexts;
    --textCount_;
  }

  list_.Clear();
  list_.sortOrder = sortOrder;
  Camera* camera = Camera::main();
  if (!camera) return;

  for (EnemyAI* e : enemies_) {
    if (!e->healthBarVisible()) continue;
    const Vector3 p = camera->WorldToScreenPoint(e->healthBarPosition());
    if (p.z <= camera->nearClipPlane) continue;
    const float scale = Mathf::Clamp(kReferenceDistance / p.z, 0.45f, 1.6f);
    DrawBar({p.x, p.y}, barPixelWidth * scale, e->healthFraction());
  }
  for (int i = 0; i < textCount_; ++i) {
    const CombatTextEntry& t = texts_[(textHead_ + i) % CombatText::kMaxTexts];
    const Vector3 p = camera->WorldToScreenPoint(t.CurrentPosition(textRise));
    if (p.z <= camera->nearClipPlane) continue;
    const float scale = Mathf::Clamp(kReferenceDistance / p.z, 0.5f, 1.25f);
    // A quick pop as it appears, then its normal size.
    const float pop = 1.0f + 0.35f * std::max(0.0f, 1.0f - t.pulse / 0.12f);
    const float height = textPixelHeight * scale * pop * (t.critical ? 1.35f : 1.0f);
    DrawNumber(t.value, {p.x + t.drift * scale, p.y}, height, t.critical ? criticalColor : textColor, t.Alpha());
  }
  if (!list_.vertices.empty()) Engine::Current().Service<render::Frame2D>().Submit(&list_);
}

void EnemyAiSystem::DrawNumber(int value, Vector2 centre, float height, Color color, float alpha) {
  char digits[12];
  int n = 0;
  do {
    digits[n++] = char(value % 10);
    value /= 10;
  } while (value > 0 && n < 10);
  const float advance = (kDigitWidth + kGap) * height;
  const float total = advance * float(n) - kGap * height;
  const float outline = std::max(1.5f, 0.08f * height);
  const Color dark(0.08f, 0.03f, 0.02f, 0.85f * alpha);
  const Color fill(color.r, color.g, color.b, color.a * alpha);
  for (int pass = 0; pass < 2; ++pass) {  // outlines first, so neighbours never cover a fill
    float x = centre.x - total * 0.5f;
    for (int i = n - 1; i >= 0; --i, x += advance) {
      const uint8_t mask = kDigitSegments[int(digits[i])];
      for (int s = 0; s < 7; ++s) {
        if (!(mask & (1u << s))) continue;
        const Rect2D& r = kSegments[s];
        Rect2D px{x + r.x * height, centre.y + r.y * height, r.width * height, r.height * height};
        if (pass == 0)
          list_.AddRect({px.x - outline, px.y - outline, px.width + 2 * outline, px.height + 2 * outline}, dark);
        else
          list_.AddRect(px, fill);
      }
    }
  }
}

void EnemyAiSystem::DrawBar(Vector2 centre, float width, float fraction) {
  const float h = std::max(4.0f, width * 0.11f);
  const float x = centre.x - width * 0.5f, y = centre.y;
  list_.AddRect({x - 2, y - 2, width + 4, h + 4}, Color(0.05f, 0.03f, 0.03f, 0.75f));
  list_.AddRect({x, y, width, h}, Color(0.25f, 0.06f, 0.05f, 0.9f));
  list_.AddRect({x, y, width * Mathf::Clamp01(fraction), h}, Color(0.86f, 0.14f, 0.09f, 0.95f));
  list_.AddRect({x, y + h * 0.6f, width * Mathf::Clamp01(fraction), h * 0.4f}, Color(1.0f, 0.45f, 0.35f, 0.5f));
}

}  // namespace kits::ai
