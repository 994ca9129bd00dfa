#pragma once
// The links of the rating window: the game's own store page, and a feedback mail to support.
#include <string>
#include <string_view>

namespace game {

class RateManager {
 public:
  static RateManager& GetInstance();

  /// Opens "market://details?id=" + this game's package id.
  void RateGame();
  /// Opens "mailto:<support>?subject=My Subject&body=<body>", each part escaped; logs the link.
  void SendEmail(std::string_view emailBody);
  /// URL escaping with spaces as "%20" (mail clients do not read "+" as a space).
  static std::string MyEscapeURL(std::string_view text);
  /// Fewer than 4 stars is feedback, not a rating.
  static bool ChceckIsNeedSendEmail(int starNum) { return starNum < 4; }

 private:
  RateManager() = default;
};

}  // namespace game
