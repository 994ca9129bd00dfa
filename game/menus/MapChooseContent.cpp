/*
 * Passes three cards round in a ring so that the current map sits between its neighbours. The map
 * index lives in UIMapData and is only read here, so currentMap has to be changed before
 * SetLeftMapChoose or SetRightMapChoose is called. Each of these marks the dot, moves one card to
 * the other end of the list, refills the cards and starts a slide; isActive turns further calls
 * away until that slide has ended.
 */
#include "game/menus/MapChooseContent.h"

#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "game/core/EventManager.h"
#include "game/core/EventStringEnum.h"
#include "game/core/GameConst.h"
#include "game/core/GameUtility.h"
#include "game/persistence/UIMapData.h"

namespace game {

MapChooseContent* MapChooseContent::Instance = nullptr;

namespace {

EventManager& Bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }

}  // namespace

// In C++ the remainder keeps the sign of the dividend, so n is added before the second %: -1
// becomes 3 and gives {2, 3, 0}, while 0 gives {3, 0, 1}.
std::array<int, 3> MapChooseContent::GetInts(int current) {
  const int n = 4;
  const int c = ((current % n) + n) % n;
  return {(c + n - 1) % n, c, (c + 1) % n};
}

void MapChooseContent::Awake() {
  Instance = this;
  if (m_BelowImageList.empty()) {
    if (Transform* below = GameUtility::FindDeepChild(transform(), "BelowPL"))
      for (Transform* dot : below->children())
        if (auto* image = dot->gameObject()->GetComponent<engine::ui::Image>()) m_BelowImageList.emplace_back(image);
  }
  if (m_mapNameList.empty()) m_mapNameList = UIMapData::Instance().m_mapNameList;
}

void MapChooseContent::OnEnable() {
  Bus().AddEventListener(EventStringEnum::OnUnlockMapByMoney, this, &MapChooseContent::OnUnlockMapByCost);
  // The map window may wake before the carousel does, so the carousel starts itself on the map.
  SetInitMapChoose();
}

void MapChooseContent::OnDisable() {
  Bus().RemoveEventListener(EventStringEnum::OnUnlockMapByMoney, this, &MapChooseContent::OnUnlockMapByCost);
}

void MapChooseContent::OnDestroy() {
  // Cleared only while it still points here, so a carousel that woke later keeps its place.
  if (Instance == this) Instance = nullptr;
}

void MapChooseContent::OnUnlockMapByCost() {
  // The lock state of the current map is read again; the cards show it through their own buttons.
  (void)GameConst::GetInstance().CheckIsLocked(UIMapData::Instance().currentMap);
}

void MapChooseContent::SelectDot() {
  const int map = UIMapData::Instance().currentMap;
  auto sprite = [this](size_t i) { return i < m_ImageSpriteList.size() ? m_ImageSpriteList[i].ptr : nullptr; };
  // The old dot is cleared before the new one is set, so selecting the same map twice still leaves
  // its dot selected.
  if (old_Img) old_Img->SetSprite(sprite(1));
  if (map >= 0 && map < static_cast<int>(m_BelowImageList.size())) {
    old_Img = m_BelowImageList[static_cast<size_t>(map)];
    if (old_Img) old_Img->SetSprite(sprite(0));
  }
}

void MapChooseContent::FillCards() {
  const auto around = GetInts(UIMapData::Instance().currentMap);
  for (size_t k = 0; k < m_MapGoList.size() && k < around.size(); ++k) {
    Transform* card = m_MapGoList[k].get();
    if (!card) continue;
    const size_t map = static_cast<size_t>(around[k]);
    if (auto* picture = GameUtility::FindDeepChild<engine::ui::Image>(card, "Image"))
      if (map < m_mapSpriteList.size()) picture->SetSprite(m_mapSpriteList[map].ptr);
    if (auto* name = GameUtility::FindDeepChild<engine::ui::Text>(card, "Text_MapName"))
      if (map < m_mapNameList.size()) name->SetTerm(m_mapNameList[map]);
  }
}

// Moves the two cards at list places `first` and `second`. Both tweens share one counter starting
// at 2, and whichever brings it to 0 ends the slide; an empty card counts itself off at once, or
// isActive would stay true. Targets are offsets from the present position, so starting during
// another slide would leave the cards off their places.
void MapChooseContent::Slide(float by, int first, int second) {
  isActive = true;
  int running = 2;
  auto done = std::make_shared<int>(running);
  Ref<MapChooseContent> self(this);
  for (int k : {first, second}) {
    Transform* card = m_MapGoList[static_cast<size_t>(k)].get();
    if (!card) {
      if (--*done == 0) isActive = false;
      continue;
    }
    DOLocalMoveX(card, card->localPosition().x + by, kSlideTime).OnComplete([self, done] {
      if (--*done == 0 && self) self->isActive = false;
    });
  }
}

void MapChooseContent::SetLeftMapChoose() {
  if (isActive || m_MapGoList.size() < 3) return;
  SelectDot();
  // The right card jumps round to the far left and becomes the first; all slide right by one.
  Ref<Transform> right = m_MapGoList[2];
  if (right) {
    Vector3 p = right->localPosition();
    right->SetLocalPosition({-kSlideDistance, p.y, 0});
  }
  // The list [left, centre, right] becomes [right, left, centre]. Going from map 1 to map 0, the
  // cards showed 0, 1, 2 and now get 3, 0, 1: the two that slide keep their pictures and only the
  // card that jumped changes.
  m_MapGoList.erase(m_MapGoList.begin() + 2);
  m_MapGoList.insert(m_MapGoList.begin(), right);
  if (m_MapGoList[1]) m_MapGoList[1]->SetSiblingIndex(2);
  FillCards();
  Slide(kSlideDistance, 1, 2);
}

void MapChooseContent::SetRightMapChoose() {
  if (isActive || m_MapGoList.size() < 3) return;
  SelectDot();
  Ref<Transform> left = m_MapGoList[0];
  if (left) {
    Vector3 p = left->localPosition();
    left->SetLocalPosition({kSlideDistance, p.y, 0});
  }
  // The mirror case: [left, centre, right] becomes [centre, right, left], and places 0 and 1 slide
  // left.
  m_MapGoList.erase(m_MapGoList.begin());
  m_MapGoList.push_back(left);
  if (m_MapGoList[1]) m_MapGoList[1]->SetSiblingIndex(2);
  FillCards();
  Slide(-kSlideDistance, 0, 1);
}

void MapChooseContent::SetInitMapChoose() {
  SelectDot();
  FillCards();
}

void MapChooseContent::Serialize(Archive& ar) {
  ar.Field("m_mapSpriteList", m_mapSpriteList);
  ar.Field("m_MapGoList", m_MapGoList);
  ar.Field("m_ImageSpriteList", m_ImageSpriteList);
  ar.Field("m_mapNameList", m_mapNameList);
  ar.Field("m_BelowImageList", m_BelowImageList);
}

}  // namespace game
