#pragma once
// One level of the map screen's grid (the template "Map/Toggle_Map"): its number ("1-3"), its
// stars, and whether it is passed (selectable, stars shown), current (selected) or ahead (locked).
#include <cstdint>

#include "engine/core/Serialize.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/GameCommon.h"

namespace game {

class MapLevelToggle : public MonoBehaviour {
 public:
  Ref<engine::ui::Toggle> _mapToggle;
  Ref<GameObject> img_Normal;     ///< "img_Normal": the frame of a level not selected
  Ref<GameObject> img_NormalSon;  ///< its child "Image"
  Ref<engine::ui::Text> Text_Level;
  Ref<Transform> Stars;  ///< a row of star images
  Ref<GameObject> Image_Selected;
  Ref<GameObject> img_Lock;
  Asset<Sprite> bai_Sprite, huang_Sprite;  ///< empty and earned star (template)

  int32_t MapLevelIndex() const { return _mapLevelIndex; }
  void MapLevelIndex(int32_t index) { _mapLevelIndex = index; }

  /// Draws the level against the map's reached level `now`; the current one turns on.
  void SetMapNowLevel(int32_t now);
  /// The stored stars of this level on the stars row, then the row shown.
  void SetStars();
  /// Selects (or deselects) this level: UIMapData's level, the toggle, the head-shot caption.
  void IsOn(bool value);

  void Awake() override;
  void Serialize(Archive& ar) override;

 private:
  void FindParts();
  void OnToggleChanged(bool isOn);
  int32_t _mapLevelIndex = 0;
};

}  // namespace game
