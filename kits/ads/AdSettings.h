#pragma once
// How the ad network behaves and where its pictures come from. Values come, highest first, from
// explicit overrides (the game's --ads option), the environment (OUTBREAK_ADS_APP_KEY,
// OUTBREAK_ADS), then the defaults below. A bad value is logged with its source and skipped.
#include <optional>
#include <string>
#include <string_view>

namespace kits::ads {

/// What the network does when asked for ads: the inventory a test or a player gets.
enum class FillMode {
  Fill,    ///< videos available; watched to the end they reward
  NoFill,  ///< no video and no banner is ever available
  Close,   ///< videos available, but every showing is closed before it rewards
  Fail,    ///< videos available, but every showing fails to start
};

/// "fill", "nofill", "close", "fail"; false for anything else.
bool ParseFillMode(std::string_view text, FillMode& mode);
const char* FillModeName(FillMode mode);

struct AdSettings {
  std::string appKey = "3b2e5a1f";  ///< the application key the game initialises the network with
  FillMode fill = FillMode::Fill;
  float loadSeconds = 1.0f;        ///< a video or banner takes this long to load. [s, unscaled; >= 0]
  float rewardSeconds = 5.0f;      ///< a video rewards once it has played this long. [s, unscaled; > 0]
  float earlyCloseSeconds = 1.5f;  ///< Close mode: the showing ends this long after it opened. [s, unscaled]
  std::string videoLayout = "UIInterface/Ads/HouseAdVideo";    ///< template of the full-screen video
  std::string bannerLayout = "UIInterface/Ads/HouseAdBanner";  ///< template of the banner strip

  struct Overrides {
    std::optional<std::string> appKey;
    std::optional<FillMode> fill;
    std::optional<float> loadSeconds;
    std::optional<float> rewardSeconds;
  };
  /// Defaults <- environment <- overrides. Never throws.
  static AdSettings Load(const Overrides& overrides = {});
};

}  // namespace kits::ads
