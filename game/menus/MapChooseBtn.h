#pragma once
// A map card that knows its map: selected when "On_OnSelectedMapChanged" names it, its name shown
// while the map is open and its lock while it is closed.
#include <cstdint>
#include <string>

#include "engine/core/Serialize.h"
#include "game/core/GameCommon.h"

namespace game {

class MapChooseBtn : public MonoBehaviour {
 public:
  int32_t mapIndex = 1;       ///< the map this card stands for (layout)
  Ref<GameObject> lockedImg;  ///< shown while the map is closed (layout); may be empty
  const std::string& Mapname() const { return _mapName; }
  bool IsSelected() const { return _isSelected; }
  bool IsLocked() const { return _isLocked; }

  /// Announces this card's map as the selected one (bound in the layout).
  void OnClickMapBtn();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Serialize(Archive& ar) override;

 private:
  void OnSelectedMapChanged(const std::string& name);
  void CheckLock();
  std::string _mapName;
  bool _isSelected = false;
  bool _isLocked = false;
};

}  // namespace game
