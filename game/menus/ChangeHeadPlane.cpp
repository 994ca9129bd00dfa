/*
 * Shows the head pictures as a grid of cells and holds the player's pick until the panel closes.
 * UpdateHeadImageContainer loads the index in use and fills the cells; a clicked cell reports back
 * through the static pointer to OnChooseHeadSprite, which moves only the pending index.
 * OnClickClose then saves that index if it differs.
 */
#include "game/menus/ChangeHeadPlane.h"

#include "engine/core/Instantiate.h"
#include "engine/core/Serialize.h"
#include "game/core/GameUtility.h"
#include "game/core/ResourceManager.h"
#include "game/menus/HeadIconItem.h"
#include "game/menus/SelfProfile.h"
#include "game/online/PlayFabManager.h"
#include "game/persistence/ArchiveData.h"
#include "game/ui/EventTriggerListener.h"

namespace game {

ChangeHeadPlane* ChangeHeadPlane::instacne = nullptr;

void ChangeHeadPlane::Awake() {
  instacne = this;
  FindParts();
  EventTriggerListener::OnClickAddListener(
      GameUtility::FindDeepChild<engine::ui::Button>(transform(), "Button_Back"), [this] { OnClickClose(); }, true);
}

void ChangeHeadPlane::OnDestroy() {
  // Clears the pointer only if it is still this panel, so a newer panel that has registered itself
  // stays reachable.
  if (instacne == this) instacne = nullptr;
}

void ChangeHeadPlane::FindParts() {
  container = GameUtility::FindDeepChild(transform(), "GridLayoutGroup_HeadImageContainer");
}

void ChangeHeadPlane::Serialize(Archive& ar) { ar.Field("cellTemplate", cellTemplate); }

void ChangeHeadPlane::UpdateHeadImageContainer() {
  PlayFabManager* account = PlayFabManager::instance;
  // The account's index is used when PlayFabManager exists, otherwise the archive's; OnClickClose
  // picks where to save by the same test.
  _currentHeadIndex = account ? account->GetHeadIconIndex(false) : ArchiveData::Instance().GetSelfHeadSpriteIndex();
  // Starting with both indices equal means that closing without a pick saves nothing.
  _targetHeadIndex = _currentHeadIndex;
  _headSpriteList = ResourceManager::Instance().GetHeadSprites();
  if (!container || !cellTemplate) {
    Debug::LogError("ChangeHeadPlane: no cell template or no \"GridLayoutGroup_HeadImageContainer\"");
    return;
  }
  // Builds only the shortfall: with 8 cells and 10 pictures, two are added.
  while (_headIconItemList.size() < _headSpriteList.size()) {
    GameObject* go = Instantiate(*cellTemplate.ptr, container);
    auto* cell = go ? go->GetComponent<HeadIconItem>() : nullptr;
    if (!cell) {
      Debug::LogError("ChangeHeadPlane: the cell template has no HeadIconItem");
      if (go) Destroy(go);
      // The list has not grown here, so carrying on would repeat the loop without end.
      return;
    }
    go->transform()->SetLocalScale({1, 1, 1});
    go->transform()->SetLocalPosition({0, 0, 0});
    go->transform()->SetLocalRotation(Quaternion(1, 0, 0, 0));
    _headIconItemList.push_back(cell);
  }
  for (size_t k = 0; k < _headIconItemList.size(); ++k) {
    HeadIconItem* cell = _headIconItemList[k].get();
    if (!cell) continue;
    // Cells beyond the picture count are hidden, not destroyed, and can be used again later.
    const bool used = k < _headSpriteList.size();
    cell->gameObject()->SetActive(used);
    // Cell numbers start at 1, so list entry 0 becomes icon 1.
    if (used) cell->Init(static_cast<int32_t>(k + 1), _headSpriteList[k], _currentHeadIndex);
  }
}

void ChangeHeadPlane::OnChooseHeadSprite(int32_t index) {
  _targetHeadIndex = index;
  // Every cell is told, so the old frame goes off as the new one comes on.
  for (auto& cell : _headIconItemList)
    if (cell) cell->UpdateChoose(_targetHeadIndex);
}

void ChangeHeadPlane::OnClickClose() {
  if (_targetHeadIndex != _currentHeadIndex) {
    if (PlayFabManager::instance)
      PlayFabManager::instance->ChangeHeadIconIndex(_targetHeadIndex);
    else
      ArchiveData::Instance().SetSelfHeadSpriteIndex(_targetHeadIndex);
    // The pick is now the icon in use, so another close does not save it again.
    _currentHeadIndex = _targetHeadIndex;
  }
  if (SelfProfile::instance) SelfProfile::instance->ShowSelfInfoPlane();
  gameObject()->SetActive(false);
}

}  // namespace game
