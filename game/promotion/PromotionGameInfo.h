#pragma once
// One promoted game of the publisher, as the catalogue holds it and the views show it.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/image/Texture.h"
#include "game/core/GameEnums.h"

namespace game {

struct PromotionGameConfig {
  /// The store link prefix; the package id follows.
  static constexpr const char* gameStore = "market://details?id=";
};

/// A small-icon entry: the more-games window and the corner icon.
struct CommonPromotionGameInfo {
  std::shared_ptr<engine::Texture2D> commonGameIconTexture;  ///< the icon; none until it is found or fetched
  std::string gameName;
  std::string commonGamePackageId;
  PromotionTextureFrom iconTexturefrom = PromotionTextureFrom::Local;  ///< Playfab once fetched from the backend
  std::string textureName;                                             ///< the icon's file name
  int32_t showWeight = 0;                                              ///< the entry's 0-based position in its message
};

/// A featured entry: the large picture of the featured-game pop-up and the map screen.
struct HighlyPromotionGameInfo {
  std::shared_ptr<engine::Texture2D> highlyGameIconTexture;
  std::string gameName;
  std::string highlyGamePackageId;
  PromotionTextureFrom iconTexturefrom = PromotionTextureFrom::Local;
  std::string textureName;
  int32_t showWeight = 0;  ///< the entry's "DisplayWeight"
};

using CommonPromotionGameInfoPtr = std::shared_ptr<CommonPromotionGameInfo>;
using HighlyPromotionGameInfoPtr = std::shared_ptr<HighlyPromotionGameInfo>;

}  // namespace game
