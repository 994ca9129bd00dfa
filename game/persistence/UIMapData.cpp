/*
 * Holds the single map-selection object, created on first use, and turns the selected map's object
 * name into its scene name; an unset name gives "Scene1".
 */
#include "game/persistence/UIMapData.h"

namespace game {

UIMapData& UIMapData::Instance() {
  static UIMapData* instance = new UIMapData();  // never freed: used during shutdown too
  return *instance;
}

std::string UIMapData::GetSceneName() const {
  if (currentMapName == "ChooseMapBtn1") return "Scene12";
  if (currentMapName == "ChooseMapBtn2") return "Scene23";
  if (currentMapName == "ChooseMapBtn3") return "Scene42";
  if (currentMapName == "ChooseMapBtn4") return "Scene44";
  return "Scene1";
}

}  // namespace game
