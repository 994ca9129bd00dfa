#pragma once
// The settlement's weapon-trial panel ("TryWeaponPlane"): a weapon not owned yet, offered for a
// rewarded video. A granted trial stores the weapon's name (and gives 5 grenades for the grenade);
// nothing lends the weapon for play, so the name is only shown again at the next offer.
#include <cstdint>

#include "game/core/GameCommon.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace game {

class Settlement;
class WeaponItem;

class TryWeaponPlane : public MonoBehaviour {
 public:
  static constexpr int32_t kTrialGrenades = 5;  ///< what a grenade trial gives
  static constexpr float kCongratulationsScale = 3.0f;
  static constexpr float kCongratulationsSeconds = 0.7f;

  Ref<engine::ui::Image> weaponIcon;      ///< "Image_WeaponIcon"
  Ref<engine::ui::Text> weaponName;       ///< "Text_WeaponName"
  Ref<engine::ui::Text> congratulations;  ///< "Text_Congratulations"
  Ref<engine::ui::Text> grenadeNumTxt;    ///< "Text_GrenadeNum"
  Ref<engine::ui::Button> watchAdsBtn;    ///< "Button_WatchAds"
  WeaponItem* weaponItem = nullptr;       ///< the weapon offered; owned by the catalogue
  float middleAmount = 5.0f;
  float totalWaitTime = 5.0f;
  bool isTryWeapon = false;  ///< the trial was granted

  /// Offers `weapon`: with `isNoUseWeapon` (a trial already granted) its picture, else the video button.
  void SetTryWeaponIndex(WeaponItem* weapon, bool isNoUseWeapon);
  void OnClickWatchAds();

  void Awake() override;
};

}  // namespace game
