#pragma once
// The profile's head-icon panel: a grid of every head picture; the pick is committed only when the
// panel is closed with its back button. Cells are built once and reused on later visits.
#include "engine/core/Serialize.h"
#include "engine/image/Texture.h"
#include "game/core/GameCommon.h"

namespace game {

class HeadIconItem;

class ChangeHeadPlane : public MonoBehaviour {
 public:
  static ChangeHeadPlane* instacne;

  Asset<Template> cellTemplate;  ///< set in the layout
  Ref<Transform> container;      ///< "GridLayoutGroup_HeadImageContainer"
  std::vector<Ref<HeadIconItem>> _headIconItemList;
  std::vector<std::shared_ptr<Sprite>> _headSpriteList;
  int32_t _currentHeadIndex = -1;  ///< the icon in use (1-based)
  int32_t _targetHeadIndex = -1;   ///< the icon picked

  void UpdateHeadImageContainer();
  void OnChooseHeadSprite(int32_t index);
  void OnClickClose();

  void Awake() override;
  void OnDestroy() override;
  void Serialize(Archive& ar) override;

 private:
  void FindParts();
};

}  // namespace game
