#pragma once
// The weapon screen's model viewer: a small stage far from the menu ("3DModelCalmera/3DModelCalmera",
// placed at (3000, 0, 0)) whose camera "Camera_UIWeapon" draws into the render target
// "RenderTexture/UIWeaponTexture"; the raw image "RawImage_UIWeapon" below this object shows it.
// The selected weapon's model ("UIWeapon/" + name) turns slowly about the up axis; a horizontal drag
// turns it by hand, and on release it keeps spinning the way it was dragged.
//
// The stage and every model built for it live as long as this viewer; leaving the screen hides them.
#include <map>

#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "game/core/GameCommon.h"

namespace game {

class RotateModel : public MonoBehaviour,
                    public engine::ui::IBeginDragHandler,
                    public engine::ui::IDragHandler,
                    public engine::ui::IEndDragHandler {
 public:
  Ref<GameObject> _target;                      ///< the model shown now, or none
  Ref<engine::ui::RawImage> _targetShowRawImg;  ///< "RawImage_UIWeapon"
  Ref<GameObject> _targetTransParent;           ///< the stage
  Ref<Camera> _targetCamera;                    ///< "Camera_UIWeapon" on the stage
  std::shared_ptr<RenderTexture> _cameraRenderTexture;
  float _selfRotateSpeed = 10.0f;  ///< idle spin [degrees/s]; the sign is the direction
  float _dragRotateSpeed = 1.0f;   ///< drag gain
  bool _isCanSelfRotate = true;
  Vector3 _targetScale{1, 1, 1};        ///< of a newly built model
  Vector3 _targetEulerAngles{0, 0, 0};  ///< of a newly built model [degrees]
  /// Models built so far, by weapon name; they stay under the stage, hidden while not shown.
  std::map<std::string, Ref<GameObject>> _targetDictionary;

  /// Shows the model of `weaponName`, building it the first time; a name without a model hides the
  /// one shown (and says so in the log).
  void SetTargetTransform(const std::string& weaponName);

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnBeginDrag(engine::ui::PointerEventData& e) override;
  void OnDrag(engine::ui::PointerEventData& e) override;
  void OnEndDrag(engine::ui::PointerEventData& e) override;
  void Serialize(Archive& ar) override;

  static constexpr const char* kRawImageName = "RawImage_UIWeapon";
  static constexpr const char* kCameraName = "Camera_UIWeapon";
  static constexpr float kStageX = 3000.0f;  ///< the stage's world x [m], far from anything in the menu
  static constexpr float kDragDegreesPerPixel = -0.5f;

 private:
  /// Builds the stage when it is missing (first use, or destroyed with its scene); false when the
  /// stage template is missing.
  bool EnsureStage();
};

}  // namespace game
