#pragma once
// Registration of the daily rewards' components for layouts.
namespace game {

/// Registers the sign-in and luck-draw windows, their day items, boards and cells. Safe to call
/// more than once.
void RegisterRewardComponents();

}  // namespace game
