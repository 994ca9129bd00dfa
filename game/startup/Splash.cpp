#include "game/startup/Splash.h"

#include "engine/core/Instantiate.h"
#include "game/core/GameUtility.h"
#include "game/persistence/ArchiveData.h"
#include "game/startup/LoadingOnces.h"
#include "game/startup/LoadingScenesManager.h"
#include "game/ui/UIMainController.h"
#include "game/ui/UIResourceDefines.h"

namespace game {

Splash* Splash::instance = nullptr;

void Splash::Awake() {
  instance = this;
  bottomGrid = dynamic_cast<engine::ui::RectTransform*>(transform());
  if (LoadingOnces::Instance) return;  // a second splash finds the boot object and makes no other
  auto boot = Resources::Load<Template>(LoadingOnces::kResourcePath);
  if (!boot) {
    Debug::LogError(std::string("Splash: no boot object at ") + LoadingOnces::kResourcePath);
    return;
  }
  if (GameObject* go = Instantiate(*boot)) go->name = LoadingOnces::kObjectName;
}

void Splash::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void Splash::LoadScene() { StartCoroutine(LoadingStartScene()); }

Routine Splash::LoadingStartScene() {
  co_await WaitForSeconds(0);  // one frame: the panel has its size by then
  if (LoadingOnces* boot = LoadingOnces::Instance) {
    if (engine::ui::RectTransform* rt = bottomGrid.get()) {
      boot->screenWidth = rt->rect().width;
      boot->screenHeight = rt->rect().height;
    }
  }
  LoadingScenesManager::GetInstance().LoadStartSceneMap([](const engine::Scene&) { CheckSignInOnSceneLoaded(); });
}

void Splash::CheckSignInOnSceneLoaded() {
  const int32_t stamp = ArchiveData::Instance().GetLastSignInTimeStamp();
  bool signedInToday = false;
  if (stamp > 0) {
    DateTime last = GameUtility::TimeStampToDateTime(stamp);
    Debug::Log("Time Stamp " + std::to_string(stamp) + "   " + last.ToString());
    // The whole local date: the 5th of January is not the 5th of February.
    signedInToday = last.SameDate(GameUtility::Now());
  }
  UIMainController* menu = UIMainController::Instance;
  if (signedInToday || !menu) return;
  // The sign-in window is its own screen; until its layout is packaged there is nothing to offer.
  const std::string layout = UIResourceDefines::GetUIPrefabPath(UIType::SignInPlane);
  if (!Resources::Store().Exists(std::type_index(typeid(Template)), layout)) {
    Debug::Log("Sign-in due, but the game has no sign-in window (" + layout + ")");
    return;
  }
  menu->Push(UIType::SignInPlane);
}

}  // namespace game
