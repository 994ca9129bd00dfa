#pragma once

namespace game {

/// Registers the ad manager, the promotion catalogue, its views and the rating window for
/// layouts and scenes. Safe to call more than once.
void RegisterPromotionComponents();

}  // namespace game
