/*
 * Runs the player's profile window: head picture, coins, standings and an editable name. Awake
 * finds the parts and binds the input, and OnPlaneEnable must follow it at each opening to fill
 * the window and restart the blinking hint. Figures are refreshed on OnSelfInfoChanged, while the
 * name goes one way, from the field to the account when the window is left. isForced and blink_
 * together control the hint: it blinks until the name field first gets focus.
 */
#include "game/menus/SelfProfile.h"

#include "engine/core/Serialize.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Utf8.h"
#include "game/core/EventManager.h"
#include "game/core/EventStringEnum.h"
#include "game/core/GameUtility.h"
#include "game/core/ResourceManager.h"
#include "game/menus/ChangeHeadPlane.h"
#include "game/menus/ChangeWeaponPlane.h"
#include "game/online/PlayFabManager.h"
#include "game/persistence/ArchiveData.h"
#include "game/ui/EventTriggerListener.h"
#include "game/ui/UIMainController.h"

namespace game {

SelfProfile* SelfProfile::instance = nullptr;

namespace {

using engine::ui::Button;
using engine::ui::Text;

EventManager& Bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }

// Zero and below count as no standing: 7 gives "7", 0 gives kNoValue.
std::string Standing(int32_t value) { return value > 0 ? std::to_string(value) : SelfProfile::kNoValue; }

const Color kWrongName{0.898f, 0.224f, 0.208f, 1};  // the danger red

}  // namespace

void SelfProfile::Awake() {
  instance = this;
  FindParts();
  EventTriggerListener::OnClickAddListener(
      Button_ChangeSelfHead, [this] { OnClickChangeHeadBtn(); }, true);
  EventTriggerListener::OnClickAddListener(
      Button_Close, [this] { OnClickCloseBtn(); }, true);
  // This button is used only here, so it has no field of its own. It swaps the info plane for the
  // weapon plane; ShowSelfInfoPlane is the way back.
  EventTriggerListener::OnClickAddListener(
      GameUtility::FindDeepChild<Button>(transform(), "Button_ShowWeapons"),
      [this] {
        if (SelfInfoPlane) SelfInfoPlane->SetActive(false);
        if (changeWeaponPlane) changeWeaponPlane->gameObject()->SetActive(true);
      },
      true);
  if (InputField_SelfNameInputField)
    InputField_SelfNameInputField->onValueChanged.AddListener([this](const std::string& t) { OnValueChanged(t); });
}

// Parts are matched by name, and one that is not found leaves its field null, which is why the
// other methods test each before use.
void SelfProfile::FindParts() {
  Transform* t = transform();
  auto go = [t](const char* name) -> GameObject* {
    Transform* found = GameUtility::FindDeepChild(t, name);
    return found ? found->gameObject() : nullptr;
  };
  auto text = [t](const char* name) { return GameUtility::FindDeepChild<Text>(t, name); };
  Image_SelfHead = GameUtility::FindDeepChild<engine::ui::Image>(t, "Image_SelfHead");
  Button_ChangeSelfHead = GameUtility::FindDeepChild<Button>(t, "Button_ChangeSelfHead");
  Button_Close = GameUtility::FindDeepChild<Button>(t, "Button_Close");
  InputField_SelfNameInputField =
      GameUtility::FindDeepChild<engine::ui::InputField>(t, "InputField_SelfNameInputField");
  Text_SelfCoinNum = text("Text_SelfCoinNum");
  Text_GlobalHeadShotRank = text("Text_GlobalHeadShotRank");
  Text_GlobalKillNum = text("Text_GlobalKillNum");
  Text_GlobalHeadShotNum = text("Text_GlobalHeadShotNum");
  Text_InputTips = text("Text_InputTips");
  Text_LengthTips = text("Text_LengthTips");
  Image_Tips = go("Image_Tips");
  SelfInfoPlane = go("SelfInfoPlane");
  changeHeadPlane = GameUtility::FindDeepChild<ChangeHeadPlane>(t, "ChangeHeadPlane");
  changeWeaponPlane = GameUtility::FindDeepChild<ChangeWeaponPlane>(t, "ChangeWeaponPlane");
}

void SelfProfile::OnEnable() {
  Bus().AddEventListener(EventStringEnum::OnSelfInfoChanged, this, &SelfProfile::OnSelfInfoChanged);
  Bus().AddEventListener(EventStringEnum::OnAndroidBackClose, this, &SelfProfile::OnAndroidBackClose);
}

void SelfProfile::OnDisable() {
  Bus().RemoveEventListener(EventStringEnum::OnSelfInfoChanged, this, &SelfProfile::OnSelfInfoChanged);
  Bus().RemoveEventListener(EventStringEnum::OnAndroidBackClose, this, &SelfProfile::OnAndroidBackClose);
}

void SelfProfile::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void SelfProfile::OnSelfInfoChanged() { UpdateSelfInfo(); }
// The event's text is ignored; the back key takes the same route as the close button.
void SelfProfile::OnAndroidBackClose(const std::string&) { OnClickCloseBtn(); }

void SelfProfile::OnPlaneEnable() {
  UpdateSelfInfo();
  isForced = false;
  std::string name =
      PlayFabManager::instance ? PlayFabManager::instance->GetSelfDisPlayName() : ArchiveData::Instance().GetSelfName();
  // Set without notifying, because OnValueChanged would blank Text_InputTips and write a character
  // count before the player has typed anything.
  if (InputField_SelfNameInputField) InputField_SelfNameInputField->SetTextWithoutNotify(name);
  if (Text_InputTips) {
    Text_InputTips->SetText(name);
    if (auto* rect = Text_InputTips->rectTransform())
      rect->SetSizeWithCurrentAnchors(0, Text_InputTips->preferredWidth());
  }
  if (Text_LengthTips) Text_LengthTips->SetText("");
  // The width is checked against the field 0.1 s later. The window may be gone by then, so the
  // callback holds a Ref and tests it; without GameUtility::ist the check runs at once.
  if (GameUtility::ist) {
    Ref<SelfProfile> self(this);
    GameUtility::ist->DelayTime(
        0.1f,
        [self] {
          if (self) self->FitInputTips();
        },
        false);
  } else {
    FitInputTips();
  }
  // A pending blink from an earlier opening is stopped first. ShingTipsImg keeps rescheduling
  // itself, so two chains would otherwise toggle the same image.
  if (blink_) StopCoroutine(blink_);
  blink_ = {};
  if (Image_Tips) Image_Tips->SetActive(true);
  blink_ = Invoke([this] { ShingTipsImg(); }, blinkSeconds);
  ShowSelfInfoPlane();
}

// Caps the width OnPlaneEnable gave the mirror text. In a field 300 wide, a name of 420 is cut
// back to 300, while one of 180 keeps its 180.
void SelfProfile::FitInputTips() {
  if (!Text_InputTips || !InputField_SelfNameInputField) return;
  auto* mirror = Text_InputTips->rectTransform();
  auto* field = InputField_SelfNameInputField->gameObject()->transform();
  auto* fieldRect = engine::ui::RectTransform::Of(field);
  if (!mirror || !fieldRect) return;
  // A name wider than the field stops growing at the field's edge.
  if (Text_InputTips->preferredWidth() >= fieldRect->rect().width)
    mirror->SetSizeWithCurrentAnchors(0, fieldRect->rect().width);
}

// Flips the hint and books its own next run, so the blinking lasts until isForced is set or blink_
// is stopped.
void SelfProfile::ShingTipsImg() {
  if (isForced) return;
  if (Image_Tips) Image_Tips->SetActive(!Image_Tips->activeSelf());
  blink_ = Invoke([this] { ShingTipsImg(); }, blinkSeconds);
}

// Focus is polled each frame. The first time it is seen, isForced latches and the hint goes away
// for good, even if focus is lost again; only OnPlaneEnable rearms it.
void SelfProfile::Update() {
  if (isForced || !InputField_SelfNameInputField || !InputField_SelfNameInputField->isFocused()) return;
  isForced = true;
  if (blink_) StopCoroutine(blink_);
  blink_ = {};
  if (Image_Tips) Image_Tips->SetActive(false);
}

// Called at each opening, so the window starts on the info plane even if it was left on the head
// or weapon plane.
void SelfProfile::ShowSelfInfoPlane() {
  if (SelfInfoPlane) SelfInfoPlane->SetActive(true);
  if (changeHeadPlane) changeHeadPlane->gameObject()->SetActive(false);
  if (changeWeaponPlane) changeWeaponPlane->gameObject()->SetActive(false);
}

// The head comes from the account when there is one and from the local archive otherwise; coins
// are read from the archive in both cases. Without an account or a rank entry the figures fall to
// 0, which Standing turns into kNoValue.
void SelfProfile::UpdateSelfInfo() {
  PlayFabManager* account = PlayFabManager::instance;
  int32_t head = account ? account->GetHeadIconIndex(false) : ArchiveData::Instance().GetSelfHeadSpriteIndex();
  if (Image_SelfHead) Image_SelfHead->SetSprite(ResourceManager::Instance().GetHeadSprite(head));
  if (Text_SelfCoinNum) Text_SelfCoinNum->SetText(std::to_string(ArchiveData::Instance().GetPlayerGold()));
  PlayFabPlayerInfoPtr shots = account ? account->GetSelfHeadShotRankInfo() : nullptr;
  PlayFabPlayerInfoPtr kills = account ? account->GetSelfKillRankInfo() : nullptr;
  if (Text_GlobalHeadShotRank) Text_GlobalHeadShotRank->SetText(Standing(shots ? shots->rank : 0));
  if (Text_GlobalHeadShotNum) Text_GlobalHeadShotNum->SetText(Standing(shots ? shots->maxRankItemCount : 0));
  if (Text_GlobalKillNum) Text_GlobalKillNum->SetText(Standing(kills ? kills->maxRankItemCount : 0));
}

// Length is taken through utf8::Length because size() counts bytes, and "é" takes two in UTF-8. A
// limit of 0 means no upper bound; with a limit of 12, 12 characters pass and 13 do not.
bool SelfProfile::IsWrongInput(const std::string& text) const {
  size_t length = engine::ui::utf8::Length(text);
  int limit = InputField_SelfNameInputField ? InputField_SelfNameInputField->characterLimit() : 0;
  return length < static_cast<size_t>(kMinNameChars) || (limit > 0 && length > static_cast<size_t>(limit));
}

void SelfProfile::OnValueChanged(const std::string& text) {
  if (Text_InputTips) Text_InputTips->SetText("");
  if (!Text_LengthTips) return;
  int limit = InputField_SelfNameInputField ? InputField_SelfNameInputField->characterLimit() : 0;
  // Five characters with a limit of 12 read "5/12"; the colour below follows the same test that
  // decides whether the name is sent.
  Text_LengthTips->SetText(std::to_string(engine::ui::utf8::Length(text)) + "/" + std::to_string(limit));
  Text_LengthTips->color = IsWrongInput(text) ? kWrongName : Color::White();
}

void SelfProfile::SureNameInput() {
  if (!InputField_SelfNameInputField) return;
  const std::string& text = InputField_SelfNameInputField->text();
  // A name of the wrong length is dropped without a message, and the account is not called.
  if (IsWrongInput(text)) return;
  if (PlayFabManager::instance) PlayFabManager::instance->UpdateDisplayName(text, false);
}

void SelfProfile::OnClickChangeHeadBtn() {
  if (SelfInfoPlane) SelfInfoPlane->SetActive(false);
  if (!changeHeadPlane) return;
  changeHeadPlane->gameObject()->SetActive(true);
  changeHeadPlane->UpdateHeadImageContainer();
}

// Only pops the window. The name is not sent here but from the two window hooks below, so leaving
// by another route that reaches them submits it as well.
void SelfProfile::OnClickCloseBtn() {
  if (UIMainController::Instance) UIMainController::Instance->Pop();
}

void SelfProfile::OnWindowExit() { SureNameInput(); }
void SelfProfile::OnWindwoDisable() { SureNameInput(); }

}  // namespace game
