#pragma once
// Makes the mission's components known to scenes and templates. Call once at start-up.

namespace game::mission {

/// Registers GameManager, AIPlayer, BezierScript, EnemyManager, BombHealth, BombExplosion,
/// C4Manage, C4Explosion, PickUpWeaponItem, EnemyInstructions, ArrowColor, ArrowAt, UIArrow,
/// CArrowLockAt, RandomPlayerPosition,
/// PlayerBulletScript, BulletTrack, ShootEffectScript and MissionBot. Safe to call again.
void RegisterMissionComponents();

}  // namespace game::mission
