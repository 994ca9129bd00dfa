#pragma once
// The player's health: damage, death and revival. Death goes through a decision the game may
// register (a revival offer): when health reaches 0 the handler calls deathDecider with a
// continuation; continuation(false) lets the death stand (the Dead activity starts),
// continuation(true) revives (at full health unless the game set some meanwhile). Until then the
// player is dying: health 0, no damage taken, no attack, reload or zoom. Only the first call of a
// continuation counts. Without a decider the death stands at once.
//
// Binds the Health and MaxHealth values. Setting Health to 0 or less kills; setting it while dead
// changes the number only: Revive() brings the player back.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "kits/fps/Damage.h"

namespace kits::fps {

class PlayerEventHandler;

/// Where damage came from, seen from the player's facing (for the HUD's hit hints).
enum class HitSide { None, Left, Right };

struct PlayerHit {
  float amount = 0.0f;  ///< health taken
  HitSide side = HitSide::None;
  float healthAfter = 0.0f;
};

class PlayerDamageHandler : public engine::Component, public IDamageReceiver {
 public:
  float maxHealth = 100.0f;  ///< [Limit: > 0]
  float health = -1.0f;      ///< current; data may leave it out (-1) for full health
  /// Sources within this angle of straight ahead or behind report HitSide::None [degrees].
  float sideDeadAngle = 20.0f;

  using DeathContinuation = std::function<void(bool revived)>;
  /// Called when health reaches 0; decides through the continuation (see above).
  std::function<void(DeathContinuation)> deathDecider;
  /// Called for every damage taken (not while dying or dead).
  std::function<void(const PlayerHit&)> onDamaged;

  /// Takes `amount` (>= 0) with no known source. Returns HitSide::None.
  HitSide Damage(float amount);
  /// Takes `amount` from a source at `sourcePosition` (world); returns its side.
  HitSide Damage(float amount, const engine::Vector3& sourcePosition);
  /// Blasts and shots: the source is info.source's position, else where the damage came from.
  void ApplyDamage(const DamageInfo& info) override;

  /// Ends death or dying: health = `newHealth` (clamped to 1..maxHealth), the Dead activity stops.
  void Revive(float newHealth);
  /// Sets health; 0 or less kills through the decision.
  void SetHealth(float value);
  bool dying() const { return dying_; }
  bool dead() const;
  bool alive() const { return !dying_ && !dead(); }
  /// Side of a world point relative to the player's facing.
  HitSide SideOf(const engine::Vector3& worldPoint) const;

  void Awake() override;
  void OnDestroy() override;
  void Serialize(engine::Archive& ar) override;

 private:
  HitSide Take(float amount, HitSide side);
  void BeginDeath();
  void Decide(unsigned decision, bool revived);

  engine::Ref<PlayerEventHandler> handler_;
  std::vector<engine::ListenerToken> ids_;
  unsigned decision_ = 0;  ///< bumps per death, so a late continuation of an old one is ignored
  bool dying_ = false;
};

}  // namespace kits::fps
