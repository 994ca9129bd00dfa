#pragma once
// The UI framework in one include, and its start-up registration.
#include "game/ui/AssetCoin.h"
#include "game/ui/ButtonPressScale.h"
#include "game/ui/DoScaleAnimation.h"
#include "game/ui/EventTriggerListener.h"
#include "game/ui/GameUIRoot.h"
#include "game/ui/Tips.h"
#include "game/ui/UIAdaptation.h"
#include "game/ui/UIBaseWindow.h"
#include "game/ui/UIFade.h"
#include "game/ui/UIGameController.h"
#include "game/ui/UIMainController.h"
#include "game/ui/UIResourceDefines.h"
#include "game/ui/UIWindowManager.h"
#include "game/ui/UIWindowPanel.h"
#include "game/ui/WindowOpenMotion.h"

namespace game {

/// Registers the framework's components for layouts and scenes, with the engine
/// UI and tween components they build on (the UI cameras come with the render
/// components). Safe to call more than once.
void RegisterGameUIComponents();

}  // namespace game
