#pragma once
// One leaderboard row, or the player's own standing on a board.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/image/Texture.h"
#include "game/core/GameCommon.h"

namespace game {

struct PlayFabPlayerInfo {
  int32_t rank = -1;             ///< 1-based position on the board
  int32_t maxRankItemCount = 0;  ///< the statistic value
  std::string playFabId;
  std::string countryCode = "CN";  ///< two-letter code, or "UnKnown"
  std::string displayName = "Guest";
  std::string textureUrl;                    ///< not used
  std::shared_ptr<Sprite> playerHeadSprite;  ///< the downloaded avatar, or none
  int32_t displayHeadIndex = -1;             ///< not used
};

/// Rows are shared: the boards, the own rows and the screens hold the same objects, so an avatar
/// that arrives later shows wherever the row is.
using PlayFabPlayerInfoPtr = std::shared_ptr<PlayFabPlayerInfo>;

}  // namespace game
