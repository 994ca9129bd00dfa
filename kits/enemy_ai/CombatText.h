#pragma once
// Floating combat text and the kit's per-frame overlay.
//
// CombatText::Show puts a damage number in the world that rises and fades. EnemyAiSystem (one per
// engine, made on first use) keeps those numbers, the live enemies and the object they notice by
// tag, and each frame draws the numbers and the visible health bars above the enemies through the
// engine's 2D pass, seen from the main camera. Without a main camera nothing is drawn; the numbers
// and bars are still there for a HUD to read (texts(), EnemyAI::healthBarVisible()).
#include <array>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Draw2D.h"

namespace kits::ai {

class EnemyAI;

struct CombatTextEntry {
  engine::Vector3 position{0.0f};  ///< where it started, already raised above the point given [m]
  int value = 0;                   ///< shown rounded
  float age = 0.0f;                ///< [s]
  float lifetime = 0.9f;           ///< [s]
  bool critical = false;           ///< bigger and red (head shots)
  float drift = 0.0f;              ///< sideways offset so numbers in a row do not cover each other [px]
  engine::Vector3 origin{0.0f};    ///< the point given to Show: hits near it merge into this number
  float pulse = 1.0f;              ///< time since the last hit merged in [s]; drives the pop
  /// Position now: risen by `rise` metres over its life.
  engine::Vector3 CurrentPosition(float rise) const { return position + engine::Vector3(0, rise * age / lifetime, 0); }
  /// Opacity now: solid, then fading over the last 40% of its life.
  float Alpha() const;
};

class CombatText {
 public:
  static constexpr int kMaxTexts = 48;   ///< the oldest goes first when full
  static constexpr int kMaxPerSpot = 3;  ///< live numbers over one enemy; its oldest goes first
  /// Shows `value` (rounded) floating up from `position` + heightOffset. Values that round to 0 or
  /// below, or are not finite, show nothing. Without an engine it does nothing.
  static void Show(const engine::Vector3& position, float value, bool critical = false);
};

class EnemyAiSystem : public engine::EngineSystem {
 public:
  // Look of the overlay.
  float textHeightOffset = 2.0f;  ///< above the point given to Show [m]
  float textRise = 0.9f;          ///< [m] over a number's life
  float textLifetime = 0.9f;      ///< [s]
  float textPixelHeight = 26.0f;  ///< digit height at 8 m [px]
  engine::Color textColor{1.0f, 0.86f, 0.32f, 1.0f};
  engine::Color criticalColor{1.0f, 0.25f, 0.18f, 1.0f};
  /// Rapid fire would stack a number per bullet into an unreadable block: a hit within mergeWindow of
  /// a number's first hit, and within mergeRadius of it on the ground, adds to that number instead.
  float mergeWindow = 0.3f;     ///< [s]
  float mergeRadius = 0.5f;     ///< [m], horizontal
  float barPixelWidth = 64.0f;  ///< health bar width at 8 m [px]
  int sortOrder = -10;          ///< below the HUD's lists
  /// Hit boxes are for rays and overlaps only. When the first enemy appears, the two body layers are
  /// made query-only (queries see them, the simulation never does), so a horde of moving hit boxes
  /// costs only bounds updates. Clear before the first enemy to leave the layers as they are.
  bool hitboxesOutOfSimulation = true;

  void Add(EnemyAI* enemy);
  void Remove(EnemyAI* enemy);
  const std::vector<EnemyAI*>& enemies() const { return enemies_; }

  void AddText(const engine::Vector3& position, float value, bool critical);
  /// Live texts, oldest first.
  std::vector<CombatTextEntry> texts() const;
  int textCount() const { return textCount_; }

  /// The active object tagged `tag`, looked up at most twice a second.
  engine::Transform* FindTagged(const std::string& tag);

  /// The overlay as last built (empty without a main camera).
  const engine::render::DrawList2D& overlay() const { return list_; }

  void LateStep() override;
  void OnSceneUnloading() override;

 private:
  void DrawNumber(int value, engine::Vector2 centre, float height, engine::Color color, float alpha);
  void DrawBar(engine::Vector2 centre, float width, float fraction);
  CombatTextEntry& TextAt(int i) { return texts_[(textHead_ + i) % CombatText::kMaxTexts]; }
  void EraseText(int i);

  std::vector<EnemyAI*> enemies_;
  bool layersConfigured_ = false;
  std::array<CombatTextEntry, CombatText::kMaxTexts> texts_{};
  int textHead_ = 0, textCount_ = 0;
  std::string taggedName_;
  engine::Ref<engine::Transform> tagged_;
  double taggedAt_ = -1.0;
  engine::render::DrawList2D list_;
};

}  // namespace kits::ai
