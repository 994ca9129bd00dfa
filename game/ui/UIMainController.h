#pragma once
// The menu scene's window controller. The main stack shows its top window on
// the front layer and keeps the windows below it, still active, on the back
// layer; the pop-up stack (quit prompt, more games) lives on the help layer
// above both. An empty main stack means the main menu, which is part of the
// scene, is the screen the player sees.
//
// It also owns the back key (Escape): every press raises "On_AndroidBackClose"
// (each open window closes itself on it), and a second press within 0.5 s quits
// the game 0.1 s later.
#include <functional>
#include <vector>

#include "engine/render/Camera.h"
#include "game/core/GameCommon.h"
#include "game/core/GameEnums.h"

namespace game {

class GameUIRoot;

class UIMainController : public MonoBehaviour {
 public:
  /// The live controller: set when it is created, cleared when it goes.
  static UIMainController* Instance;
  /// Runs just before the quit is scheduled (the online module drops its
  /// session here).
  static std::function<void()> beforeQuit;

  Ref<GameUIRoot> uiRootBack;           ///< "UIRootBack": the windows under the top one
  Ref<GameUIRoot> uiRootFrontMain;      ///< "UIRootFront": the top window of the main stack
  Ref<GameUIRoot> uiRootHelp;           ///< "UIRootHelp": pop-ups
  Ref<Camera> frontUICamera;            ///< child "UICameraFront", at any depth
  Ref<Camera> backUICamera;             ///< child "UICameraBack"
  std::vector<UIType> httpWindowStack;  ///< pop-up stack, top last
  std::vector<UIType> windowStack;      ///< main stack, top last
  int32_t uiParticleLayer = 18;         ///< render layer of UI particle effects [Limit: 0..31]
  float _countDown = 0.5f;              ///< the quit double-press window [s]
  bool _isFirstClick = false;           ///< a first back press is pending
  float _endTime = 0.0f;                ///< game time at which the pending press expires [s]

  // Main stack.
  void Push(UIType type);
  void Pop();
  void PopTo(UIType type);
  void Replace(UIType type);
  void Clear();
  UIType GetCurrentUIType() const;

  // Pop-up stack.
  void HttpPush(UIType type);
  void HttpPop();
  void PopToHttp(UIType type);
  void HttpClear();
  UIType GetCurrentHTTPUIType() const;

  /// Draws UI particles (layer uiParticleLayer) with the front camera (true) or
  /// the back one.
  void CameraShowUIParticle(bool isShow);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void Serialize(Archive& ar) override;

  static constexpr const char* kBackRootName = "UIRootBack";
  static constexpr const char* kFrontRootName = "UIRootFront";
  static constexpr const char* kHelpRootName = "UIRootHelp";
  static constexpr const char* kFrontCameraName = "UICameraFront";
  static constexpr const char* kBackCameraName = "UICameraBack";
  static constexpr float kQuitDelay = 0.1f;  ///< [s] of game time

 private:
  /// Finds the layers and cameras; run again on use while one is missing (scene
  /// load order).
  bool FindParts();
  bool Holds(const std::vector<UIType>& stack, UIType type) const;
  void OnBackKey();
  bool quitScheduled_ = false;
};

}  // namespace game
