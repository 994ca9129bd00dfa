/*
 * Builds the store link and the feedback mail link and hands them to the platform to open. The
 * mail's address, subject and body are escaped separately, so an "&" inside the body cannot start
 * a new field.
 */
#include "game/promotion/RateManager.h"

#include "engine/core/Engine.h"
#include "game/promotion/PromotionGameInfo.h"
#include "kits/store/StoreLinks.h"

namespace game {

RateManager& RateManager::GetInstance() {
  static RateManager manager;
  return manager;
}

void RateManager::RateGame() {
  engine::Application::OpenURL(std::string(PromotionGameConfig::gameStore) + engine::Application::identifier);
}

std::string RateManager::MyEscapeURL(std::string_view text) {
  // Form escaping (letters, digits and "-_." stay; a space is "+"), then every "+" as "%20".
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (char c : text) {
    // A plain char may be signed, so the byte is made unsigned before it is split: 0xC3 gives the
    // indices 12 and 3, hence "%C3".
    auto b = static_cast<unsigned char>(c);
    if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || c == '-' || c == '_' || c == '.')
      out += c;
    else if (c == ' ')
      out += '+';
    else {
      out += '%';
      out += hex[b >> 4];
      out += hex[b & 15];
    }
  }
  std::string spaced;
  // A literal plus is already "%2B" here, so a "+" can only be a space: "a+b c" becomes "a%2Bb+c",
  // then "a%2Bb%20c".
  for (char c : out) spaced += c == '+' ? std::string("%20") : std::string(1, c);
  return spaced;
}

void RateManager::SendEmail(std::string_view emailBody) {
  const std::string link = "mailto:" + MyEscapeURL(kits::store::StoreSettings::Load().supportEmail) +
                           "?subject=" + MyEscapeURL("My Subject") + "&body=" + MyEscapeURL(emailBody);
  Debug::Log("url to open : " + link);
  engine::Application::OpenURL(link);
}

}  // namespace game
