#include "game/promotion/OpenGoogleStore.h"

#include "engine/core/Engine.h"
#include "engine/ui/Selectable.h"
#include "game/promotion/PromotionGameInfo.h"
#include "game/ui/EventTriggerListener.h"

namespace game {

void OpenGoogleStore::OpenGameCompany() { Application::OpenURL(kPublisherPage); }

void OpenGoogleStore::OpenSelfGame() { OpenGamePage(Application::identifier); }

std::string OpenGoogleStore::ReferrerLink(std::string_view packageId, std::string_view medium) {
  const std::string self = Application::identifier;
  // Inside the referrer value "=" is written %3D and "&" is written %26, so the three utm fields
  // stay one query parameter; a bare "&" would end it after utm_source.
  return std::string(PromotionGameConfig::gameStore) + std::string(packageId) + "&referrer=utm_source%3D" + self +
         "%26utm_medium%3D" + std::string(medium) + "%26utm_campaign%3D" + self;
}

void OpenGoogleStore::OpenReferrerLink(std::string_view packageId, std::string_view medium) {
  Application::OpenURL(ReferrerLink(packageId, medium));
}

void OpenGoogleStore::OpenGamePage(std::string_view packageId) {
  Application::OpenURL(std::string(PromotionGameConfig::gameStore) + std::string(packageId));
}

void MoreGameBtn::Awake() {
  EventTriggerListener::OnClickAddListener(
      gameObject()->GetComponent<engine::ui::Button>(), [] { OpenGoogleStore::OpenGameCompany(); }, true);
}

}  // namespace game
