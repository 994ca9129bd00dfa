/*
 * Plays a looping sprite sequence on an image. BlingBling, called directly or by event, switches
 * it on or off, and Update advances one frame whenever the wait has passed.
 */
#include "game/promotion/BlingGif.h"

#include <algorithm>

#include "game/core/EventManager.h"
#include "game/core/EventStringEnum.h"

namespace game {

BlingGif* BlingGif::instance = nullptr;

namespace {
EventManager& Bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }
}  // namespace

void BlingGif::Awake() {
  instance = this;
  blingImage = gameObject()->GetComponent<engine::ui::Image>();
  gifSpriteList = Resources::LoadAll<Sprite>(kFramesFolder);
  // Names compare as text, so "10" sorts before "2"; numbered frames need leading zeros to play in
  // order.
  std::sort(gifSpriteList.begin(), gifSpriteList.end(), [](const auto& a, const auto& b) { return a->name < b->name; });
  if (blingImage) blingImage->SetEnabled(false);
}

void BlingGif::OnEnable() {
  isDisable = false;
  Bus().AddEventListener(EventStringEnum::OnPromotionAdsOn, this, &BlingGif::BlingBling);
}

void BlingGif::OnDisable() {
  isDisable = true;
  Bus().RemoveEventListener(EventStringEnum::OnPromotionAdsOn, this, &BlingGif::BlingBling);
}

void BlingGif::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void BlingGif::BlingBling(bool isLoadOk) {
  // Without frames it never starts, which keeps Update from indexing an empty list or dividing by
  // zero. gifIndex is not reset, so a restart continues where the last run stopped.
  isBlingBling = isLoadOk && !gifSpriteList.empty();
  if (blingImage) blingImage->SetEnabled(isBlingBling);
  if (isBlingBling) nextChangeTime = Time::time();
}

void BlingGif::Update() {
  if (!isBlingBling || !blingImage || Time::time() < nextChangeTime) return;
  blingImage->SetSprite(gifSpriteList[static_cast<size_t>(gifIndex)]);
  nextChangeTime = Time::time() + eachWaitingTime;
  gifIndex = (gifIndex + 1) % static_cast<int32_t>(gifSpriteList.size());
}

}  // namespace game
