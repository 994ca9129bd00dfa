#pragma once
// The store links of the promotion views. Each goes through the engine's open-URL call, which
// hands it to the device's store (the web store on a desktop).
#include <string>
#include <string_view>

#include "game/core/GameCommon.h"

namespace game {

class OpenGoogleStore {
 public:
  static constexpr const char* kPublisherPage = "market://search?q=pub:Brassmoor";
  /// The publisher's page in the store.
  static void OpenGameCompany();
  /// The running game's own page.
  static void OpenSelfGame();
  /// The store page of a promoted game with the install attributed to this game: `medium` is
  /// "Common" (corner icon) or "Highly" (featured pop-up).
  static void OpenReferrerLink(std::string_view packageId, std::string_view medium);
  /// "market://details?id={0}&referrer=utm_source%3D{1}%26utm_medium%3D{2}%26utm_campaign%3D{3}".
  static std::string ReferrerLink(std::string_view packageId, std::string_view medium);
  /// "market://details?id=" + the package id.
  static void OpenGamePage(std::string_view packageId);
};

/// A button that opens the publisher's page when clicked.
class MoreGameBtn : public MonoBehaviour {
 public:
  void Awake() override;
};

}  // namespace game
