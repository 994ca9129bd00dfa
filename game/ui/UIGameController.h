#pragma once
// The mission scene's window controller: one layer ("UIRootMain"), one stack,
// no back layer. A window pushed over another leaves it active below. The back
// key raises the usual event (from the menu controller, where one exists); here
// it asks for the quit prompt when there is a menu controller and does nothing
// otherwise.
#include <string>
#include <vector>

#include "game/core/GameCommon.h"
#include "game/core/GameEnums.h"

namespace game {

class GameUIRoot;

class UIGameController : public MonoBehaviour {
 public:
  /// The live controller: set when it is created, cleared when it goes.
  static UIGameController* Instance;

  Ref<GameUIRoot> UIFrontMain;      ///< child "UIRootMain", at any depth
  std::vector<UIType> windowStack;  ///< top last

  void Push(UIType type);
  void Pop();
  void Replace(UIType type);
  void Clear();
  UIType GetCurrentUIType() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  static constexpr const char* kRootName = "UIRootMain";

 private:
  void OnAndroidBackClose(const std::string& unused);
  bool FindRoot();
};

}  // namespace game
