#pragma once
// The map screen's carousel: three cards (left, centre, right) showing the previous, current and
// next map, which slide by 1920 units in 0.2 s when the arrows change the map, and one dot per map.
// A press while a slide runs changes the map but does not slide again.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Serialize.h"
#include "engine/ui/Graphic.h"
#include "game/core/GameCommon.h"

namespace game {

class MapChooseContent : public MonoBehaviour {
 public:
  static MapChooseContent* Instance;

  std::vector<Asset<Sprite>> m_mapSpriteList;            ///< one picture per map
  std::vector<Ref<Transform>> m_MapGoList;               ///< the three cards: left, centre, right
  std::vector<Asset<Sprite>> m_ImageSpriteList;          ///< [0] selected dot, [1] unselected dot
  std::vector<std::string> m_mapNameList;                ///< display names (terms), as in UIMapData
  std::vector<Ref<engine::ui::Image>> m_BelowImageList;  ///< the children of "BelowPL"
  Ref<engine::ui::Image> old_Img;                        ///< the dot last selected
  bool isActive = false;                                 ///< a slide is running

  /// [previous, current, next] map indices around `current`, wrapping over four maps.
  static std::array<int, 3> GetInts(int current);
  void SetLeftMapChoose();
  void SetRightMapChoose();
  /// Selects the dot of the current map and fills the cards, without sliding.
  void SetInitMapChoose();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Serialize(Archive& ar) override;

  static constexpr float kSlideDistance = 1920.0f;  ///< [canvas units]
  static constexpr float kSlideTime = 0.2f;         ///< [s]

 private:
  void SelectDot();
  void FillCards();
  void Slide(float by, int first, int second);
  void OnUnlockMapByCost();
};

}  // namespace game
