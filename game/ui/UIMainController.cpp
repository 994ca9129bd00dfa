/*
 * Keeps two lists of window types in step with the layer objects that display them. Opening a main
 * window moves the previous top from the front layer to the back one, and closing it brings that
 * window forward again, so the last entry of windowStack names what belongs in front. Pop-ups have
 * their own list and use the help layer, leaving the main stack alone. Operations on the layers go
 * through FindParts first, which retries whatever was not found earlier. Update watches the back
 * key, which raises the close event and counts presses towards quitting.
 */
#include "game/ui/UIMainController.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Serialize.h"
#include "engine/input/Input.h"
#include "game/core/EventManager.h"
#include "game/core/EventStringEnum.h"
#include "game/core/GameUtility.h"
#include "game/ui/GameUIRoot.h"
#include "game/ui/UIBaseWindow.h"
#include "game/ui/UIWindowManager.h"

namespace game {

UIMainController* UIMainController::Instance = nullptr;
std::function<void()> UIMainController::beforeQuit;

namespace {
// Gives null both when no such object is found and when it carries no GameUIRoot; FindParts treats
// the two alike and tries again on its next run.
GameUIRoot* RootNamed(const char* name) {
  GameObject* go = GameObject::Find(name);
  return go ? go->GetComponent<GameUIRoot>() : nullptr;
}
// May build the window, since GetWindow does so when none is cached. OnBackKey uses FindWindow
// instead, so a key press never creates one.
UIBaseWindow* WindowOf(UIType type) { return UIWindowManager::GetInstance().GetWindow(type); }
}  // namespace

void UIMainController::Awake() {
  Instance = this;
  FindParts();
}

void UIMainController::Start() {
  // Roots activated after this object in the same scene load are found now.
  FindParts();
}

void UIMainController::OnDestroy() {
  // If a newer controller has already run Awake, the old one's destruction must not wipe its
  // registration.
  if (Instance == this) Instance = nullptr;
}

void UIMainController::Serialize(Archive& ar) {
  ar.Field("uiParticleLayer", uiParticleLayer);
  ar.Field("countDown", _countDown);
}

// Only empty references are searched for, so repeated calls cost little once everything is found.
// The cameras do not affect the result: the stacks work without them, and CameraShowUIParticle
// tests each one itself.
bool UIMainController::FindParts() {
  if (!uiRootBack) uiRootBack = RootNamed(kBackRootName);
  if (!uiRootFrontMain) uiRootFrontMain = RootNamed(kFrontRootName);
  if (!uiRootHelp) uiRootHelp = RootNamed(kHelpRootName);
  if (!frontUICamera) frontUICamera = GameUtility::FindDeepChild<Camera>(transform(), kFrontCameraName);
  if (!backUICamera) backUICamera = GameUtility::FindDeepChild<Camera>(transform(), kBackCameraName);
  return uiRootBack && uiRootFrontMain && uiRootHelp;
}

bool UIMainController::Holds(const std::vector<UIType>& stack, UIType type) const {
  return std::find(stack.begin(), stack.end(), type) != stack.end();
}

// ---- main stack
// ------------------------------------------------------------------------------

void UIMainController::Push(UIType type) {
  // With [UIMap, UIWeapon, UIShop] open, pushing UIMap closes the two above it instead of adding a
  // second entry.
  if (Holds(windowStack, type)) {
    PopTo(type);  // a type is never on the stack twice
    return;
  }
  if (!FindParts()) {
    Debug::LogError(
        "UIMainController: the scene lacks one of the layers "
        "\"UIRootBack\", \"UIRootFront\", \"UIRootHelp\"");
    return;
  }
  // Build first: a window that cannot be built must leave both layers and the
  // stack as they were.
  if (!WindowOf(type)) return;
  if (!windowStack.empty()) {
    UIType top = windowStack.back();
    uiRootFrontMain->Pop(false);
    uiRootBack->Push(top, false);
    if (UIBaseWindow* below = WindowOf(top)) below->OnWindowExit();
  }
  uiRootFrontMain->Push(type, true);
  windowStack.push_back(type);
}

void UIMainController::Pop() {
  if (!FindParts()) return;
  // The list shrinks before the layers move, so back() already names the window to bring forward:
  // [UIMap, UIWeapon] becomes [UIMap], and UIMap then goes from the back layer to the front.
  if (!windowStack.empty()) windowStack.pop_back();
  uiRootFrontMain->Pop(true);
  if (windowStack.empty()) return;
  uiRootBack->Pop(false);
  uiRootFrontMain->Push(windowStack.back(), false);
  if (UIBaseWindow* top = WindowOf(windowStack.back())) top->OnWindowEnter();
}

void UIMainController::PopTo(UIType type) {
  // Push and PopTo call each other, but on opposite answers from Holds, so the hand-over happens
  // once and does not loop.
  if (!Holds(windowStack, type)) {
    Push(type);
    return;
  }
  // Bounded by the depth, in case an enter handler pushes again.
  for (size_t left = windowStack.size(); left > 0 && GetCurrentUIType() != type; --left) Pop();
}

void UIMainController::Replace(UIType type) {
  if (!FindParts() || !WindowOf(type)) return;
  uiRootFrontMain->Replace(type);
  if (!windowStack.empty()) windowStack.pop_back();
  windowStack.push_back(type);
}

void UIMainController::Clear() {
  windowStack.clear();
  if (!FindParts()) return;
  uiRootFrontMain->Clear();
  uiRootBack->Clear();
  // The pop-ups go too: left open with an empty pop-up stack, their close
  // buttons (HttpPop) could never take them down.
  HttpClear();
}

UIType UIMainController::GetCurrentUIType() const { return windowStack.empty() ? UIType::UnKnown : windowStack.back(); }

// ---- pop-up stack
// ----------------------------------------------------------------------------

void UIMainController::HttpPush(UIType type) {
  if (Holds(httpWindowStack, type)) {
    PopToHttp(type);
    return;
  }
  if (!FindParts()) {
    Debug::LogError("UIMainController: the scene has no \"UIRootHelp\" layer for pop-ups");
    return;
  }
  // The type is listed only when the layer accepted it; otherwise a later HttpPop would remove an
  // entry that has no pop-up behind it.
  if (uiRootHelp->Push(type, true)) httpWindowStack.push_back(type);
}

void UIMainController::HttpPop() {
  if (httpWindowStack.empty() || !FindParts()) return;
  httpWindowStack.pop_back();
  uiRootHelp->Pop(true);
}

void UIMainController::PopToHttp(UIType type) {
  if (!Holds(httpWindowStack, type)) {
    HttpPush(type);
    return;
  }
  for (size_t left = httpWindowStack.size(); left > 0 && GetCurrentHTTPUIType() != type; --left) HttpPop();
}

void UIMainController::HttpClear() {
  httpWindowStack.clear();
  if (FindParts()) uiRootHelp->Clear();
}

UIType UIMainController::GetCurrentHTTPUIType() const {
  return httpWindowStack.empty() ? UIType::UnKnown : httpWindowStack.back();
}

// ---- cameras
// ---------------------------------------------------------------------------------

void UIMainController::CameraShowUIParticle(bool isShow) {
  // Must come before the shift below: shifting a 32-bit value by a negative amount or by 32 or
  // more is undefined.
  if (uiParticleLayer < 0 || uiParticleLayer > 31) {
    Debug::LogError("UIMainController: uiParticleLayer " + std::to_string(uiParticleLayer) + " is not a layer (0..31)");
    return;
  }
  FindParts();
  const uint32_t bit = 1u << uiParticleLayer;
  Camera* shows = isShow ? frontUICamera.get() : backUICamera.get();
  Camera* hides = isShow ? backUICamera.get() : frontUICamera.get();
  if (shows) shows->cullingMask |= bit;
  if (hides) hides->cullingMask &= ~bit;
}

// ---- back key
// --------------------------------------------------------------------------------

void UIMainController::Update() {
  // The key is handled before the expiry test, so a press in the very frame where the pending one
  // runs out still counts as the second.
  if (Input::GetKeyDown(KeyCode::Escape)) OnBackKey();
  if (_isFirstClick && Time::time() - _endTime >= 0.0f) _isFirstClick = false;
}

void UIMainController::OnBackKey() {
  // A luck-draw spin in progress must not be cut short by a quit.
  UIBaseWindow* luckDraw = UIWindowManager::GetInstance().FindWindow(UIType::LuckDrawPlane);
  if (!luckDraw || luckDraw->AllowsBackKeyQuit()) {
    if (_isFirstClick) {
      // Further presses during the quit delay must not run beforeQuit or schedule the quit again.
      if (!quitScheduled_) {
        quitScheduled_ = true;
        if (beforeQuit) beforeQuit();
        Invoke([] { Application::Quit(); }, kQuitDelay);
      }
    } else {
      _isFirstClick = true;
      _endTime = Time::time() + _countDown;
    }
  }
  // Raised on every press, even when the luck draw kept the press from counting towards a quit.
  EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent(EventStringEnum::OnAndroidBackClose,
                                                                        std::string());
}

}  // namespace game
