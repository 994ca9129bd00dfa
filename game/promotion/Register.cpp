/*
 * Ties the class names used by layouts and scenes to the promotion component types, so that the
 * registry can resolve them.
 */
#include "game/promotion/Register.h"

#include "engine/core/Serialize.h"
#include "game/promotion/AdHighlyRecommented.h"
#include "game/promotion/AdIronSourcesManager.h"
#include "game/promotion/AdsPromotionIcon.h"
#include "game/promotion/BlingGif.h"
#include "game/promotion/MoreGameItem.h"
#include "game/promotion/MoreGamePlane.h"
#include "game/promotion/OpenGoogleStore.h"
#include "game/promotion/PromotionGameManager.h"
#include "game/promotion/RatePlane.h"

namespace game {

void RegisterPromotionComponents() {
  // Each string is the lookup key for its type, so renaming one here without changing the layouts
  // breaks the match. RateButton needs no include of its own because RatePlane.h declares it.
  auto& registry = ComponentRegistry::Instance();
  registry.Register<AdIronSourcesManager>("AdIronSourcesManager");
  registry.Register<PromotionGameManager>("PromotionGameManager");
  registry.Register<AdsPromotionIcon>("AdsPromotionIcon");
  registry.Register<BlingGif>("BlingGif");
  registry.Register<MoreGamePlane>("MoreGamePlane");
  registry.Register<MoreGameItem>("MoreGameItem");
  registry.Register<MoreGameBtn>("MoreGameBtn");
  registry.Register<AdHighlyRecommented>("AdHighlyRecommented");
  registry.Register<RatePlane>("RatePlane");
  registry.Register<RateButton>("RateButton");
}

}  // namespace game
