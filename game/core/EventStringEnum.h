/*
 * Gives compile-time names to the text keys of events, so that a misspelt constant fails to
 * compile, whereas a misspelt literal is just another key. The struct holds no state and needs no
 * instance; its members are inline constants, so including the header in many places defines
 * nothing twice. The texts follow no single pattern in case or wording, so a key cannot be worked
 * out from the name of its constant.
 */
#pragma once
// The event names of the bus. Only the strings matter; code may also write them literally.
#include "game/core/GameCommon.h"

namespace game {

struct EventStringEnum {
  // These are plain character pointers: compare them by content, because an equal literal
  // elsewhere may have another address.
  static constexpr const char* OnSensitivityValueChanged = "ON_SENSITIVITY_VALUE_CHANGED_EVENT";
  static constexpr const char* OnChooseMap = "ON_CHOOSE_MAP_EVENT";
  static constexpr const char* OnVolumeChanged = "ON_VOLUME_CHANGED";
  static constexpr const char* OnMoneyNumChanged = "ON_MONEYNUM_CHANGED";
  static constexpr const char* OnGoldNumChanged = "ON_GOLDNUM_CHANGED";
  static constexpr const char* OnPickUpWeaponItem = "ON_PICK_UP_WEAPON_ITEM";
  static constexpr const char* OnPromotionAdsOn = "ON_Promotion_Ads_On";
  static constexpr const char* OnPlayFabLeaderBoardChanged = "On_OnPlayFabLeaderBoardChanged";
  static constexpr const char* OnLeaderboardPlayerInfoChanged = "On_OnLeaderboardPlayerInfoChanged";
  static constexpr const char* OnPlayFabLoginSuccess = "On_OnPlayFabLoginSuccess";
  static constexpr const char* OnSelfInfoChanged = "On_OnSelfInfoChanged";
  // The text ends in Cost, not Money; a literal has to match the text.
  static constexpr const char* OnUnlockMapByMoney = "On_OnUnlockMapByCost";
  static constexpr const char* OnSelectedMapChanged = "On_OnSelectedMapChanged";
  static constexpr const char* OnHighlyRecommentedDataDownload = "On_HighlyRecommentedData_DownLoad";
  static constexpr const char* OnCommonRecommentedIconChanged = "On_Common_Recommented_Icon_Chanegd";
  static constexpr const char* OnHighlyRecommentedIconChanged = "On_Highly_Recommented_Icon_Chanegd";
  static constexpr const char* OnHeadshotEnemy = "On_Headshot_Enemy";
  static constexpr const char* OnGameEnd = "On_Game_End";
  static constexpr const char* OnAWMZoomSelected = "On_AWM_ZOOM_SELECTED";
  static constexpr const char* OnAWMSelected = "On_AWM_SELECTED";
  static constexpr const char* OnWeaponFired = "On_Weapon_Fired";
  static constexpr const char* OnGameStateChanged = "On_Game_State_Changed";
  static constexpr const char* OnSignInDayChanged = "On_SignIn_Day_Changed";
  static constexpr const char* OnGrenadeNumChanged = "On_Grenade_Num_Changed";
  static constexpr const char* OnAndroidBackClose = "On_AndroidBackClose";
};

}  // namespace game
