#pragma once
// The player profile (window UIType::SelfProfile, layout "UIInterface/SelfProfile"): head icon,
// editable display name, gold and the global standings (head-shot rank and count, kills), with the
// head-icon panel and the weapon overview. Built once per menu scene and reused; whoever pushes it
// calls OnPlaneEnable to refresh it:
//
//   UIMainController::Instance->Push(UIType::SelfProfile);
//   if (SelfProfile::instance) SelfProfile::instance->OnPlaneEnable();
//
// The name is sent (through the account's rules) when another window covers the profile or when it
// closes, and only when it is 3 to limit characters long.
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/ui/UIBaseWindow.h"

namespace game {

class ChangeHeadPlane;
class ChangeWeaponPlane;

class SelfProfile : public UIBaseWindow {
 public:
  /// The live profile, or nullptr.
  static SelfProfile* instance;

  Ref<engine::ui::Image> Image_SelfHead;
  Ref<engine::ui::Button> Button_ChangeSelfHead, Button_Close;
  Ref<engine::ui::InputField> InputField_SelfNameInputField;
  Ref<engine::ui::Text> Text_SelfCoinNum, Text_GlobalHeadShotRank, Text_GlobalKillNum, Text_GlobalHeadShotNum;
  Ref<engine::ui::Text> Text_InputTips;   ///< mirrors the name, sized to it
  Ref<engine::ui::Text> Text_LengthTips;  ///< "length/limit", red for a wrong name
  Ref<GameObject> Image_Tips;             ///< the blinking edit hint
  Ref<GameObject> SelfInfoPlane;          ///< the main panel
  Ref<ChangeHeadPlane> changeHeadPlane;
  Ref<ChangeWeaponPlane> changeWeaponPlane;
  bool isForced = false;  ///< the name field was focused since the window opened
  float blinkSeconds = 0.8f;

  /// Refreshes and resets the window; call after every push.
  void OnPlaneEnable();
  /// Shows the main panel again (the sub-panels call it when they close).
  void ShowSelfInfoPlane();
  /// Head picture, gold and standings.
  void UpdateSelfInfo();
  void OnValueChanged(const std::string& text);
  /// Sends the name unless it is wrong.
  void SureNameInput();
  /// Shorter than 3 characters or longer than the field's limit.
  bool IsWrongInput(const std::string& text) const;

  void OnClickChangeHeadBtn();
  void OnClickCloseBtn();

  void OnWindowExit() override;
  void OnWindwoDisable() override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnDestroy() override;

  static constexpr int kMinNameChars = 3;
  static constexpr const char* kNoValue = "---";

 private:
  void FindParts();
  void OnSelfInfoChanged();
  void OnAndroidBackClose(const std::string&);
  void ShingTipsImg();
  void FitInputTips();
  RoutineHandle blink_;
};

}  // namespace game
