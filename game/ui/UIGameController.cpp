/*
 * Keeps the mission's stack of window types in step with the windows held by its root layer. Push,
 * Pop, Replace and Clear each change both sides, and GetCurrentUIType reads the types alone. The
 * back-key event is heard only while the controller is enabled.
 */
#include "game/ui/UIGameController.h"

#include "game/core/EventManager.h"
#include "game/core/EventStringEnum.h"
#include "game/core/GameUtility.h"
#include "game/ui/GameUIRoot.h"
#include "game/ui/UIBaseWindow.h"
#include "game/ui/UIMainController.h"
#include "game/ui/UIWindowManager.h"

namespace game {

UIGameController* UIGameController::Instance = nullptr;

namespace {
EventManager& Bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }
}  // namespace

void UIGameController::Awake() {
  Instance = this;
  FindRoot();
}

void UIGameController::OnDestroy() {
  // A newer controller that has already taken over is left in place.
  if (Instance == this) Instance = nullptr;
}

void UIGameController::OnEnable() {
  Bus().AddEventListener(EventStringEnum::OnAndroidBackClose, this, &UIGameController::OnAndroidBackClose);
}

void UIGameController::OnDisable() {
  Bus().RemoveEventListener(EventStringEnum::OnAndroidBackClose, this, &UIGameController::OnAndroidBackClose);
}

bool UIGameController::FindRoot() {
  // The search runs again while the reference is empty, so a layer that appears after Awake is
  // still found.
  if (!UIFrontMain) UIFrontMain = GameUtility::FindDeepChild<GameUIRoot>(transform(), kRootName);
  if (!UIFrontMain)
    Debug::LogError(
        "UIGameController: no \"UIRootMain\" layer with a "
        "GameUIRoot below the controller");
  return static_cast<bool>(UIFrontMain);
}

void UIGameController::Push(UIType type) {
  if (!FindRoot()) return;
  // Only a window that was built goes on the stack, so the stack and the layer
  // stay in step.
  if (UIFrontMain->Push(type, true)) windowStack.push_back(type);
}

void UIGameController::Pop() {
  if (!windowStack.empty()) windowStack.pop_back();
  if (!FindRoot()) return;
  UIFrontMain->Pop(true);
  // The uncovered window is told it is on top again; Replace and Clear send no such call from
  // here.
  if (!windowStack.empty())
    if (UIBaseWindow* top = UIWindowManager::GetInstance().GetWindow(windowStack.back())) top->OnWindowEnter();
}

void UIGameController::Replace(UIType type) {
  // The new window is obtained before anything is removed, so if it cannot be built the current
  // one stays up.
  if (!FindRoot() || !UIWindowManager::GetInstance().GetWindow(type)) return;
  // Only the top type is swapped: stack A, B replaced with C becomes A, C. On an empty stack, C is
  // simply added.
  if (!windowStack.empty()) windowStack.pop_back();
  UIFrontMain->Replace(type);
  // The shown window's type goes on the stack, or the next Pop would take down
  // the wrong one.
  windowStack.push_back(type);
}

void UIGameController::Clear() {
  windowStack.clear();
  if (FindRoot()) UIFrontMain->Clear();
}

UIType UIGameController::GetCurrentUIType() const { return windowStack.empty() ? UIType::UnKnown : windowStack.back(); }

void UIGameController::OnAndroidBackClose(const std::string&) {
  // The quit window belongs to the menu's pop-up stack, so without a menu controller the key does
  // nothing here.
  if (UIMainController* menu = UIMainController::Instance) menu->HttpPush(UIType::QuitGame);
}

}  // namespace game
