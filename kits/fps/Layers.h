#pragma once
// The physics layers the kit's shots and blasts care about, on the engine's default layer table
// (engine/physics/Physics.h). Game code that names the kit's masks uses these.
#include <cstdint>

namespace kits::fps {

namespace layers {
inline constexpr int kIgnoreRaycast = 2;
inline constexpr int kWater = 4;
inline constexpr int kUI = 5;
inline constexpr int kPlayer = 8;
inline constexpr int kBodyColliderInactive = 11;
inline constexpr int kPickup = 15;
inline constexpr int kUIParticle = 18;
}  // namespace layers

/// Layers shots and blasts pass straight through.
inline constexpr uint32_t kWalkThroughLayers = (1u << layers::kIgnoreRaycast) | (1u << layers::kWater) |
                                               (1u << layers::kUI) | (1u << layers::kBodyColliderInactive) |
                                               (1u << layers::kPickup) | (1u << layers::kUIParticle);
/// What a blast reaches (the player included).
inline constexpr uint32_t kExplosionMask = ~kWalkThroughLayers;
/// What the player's own shots hit: never the player.
inline constexpr uint32_t kPlayerShotMask = ~(kWalkThroughLayers | (1u << layers::kPlayer));

}  // namespace kits::fps
