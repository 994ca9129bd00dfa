/*
 * Shows weapon models on a separate stage whose camera draws into a texture, which a raw image in
 * the menu displays. SetTargetTransform is the way in: it makes sure the stage exists, takes the
 * model from the dictionary or builds it, and swaps it with the one shown. Update and the drag
 * handlers then act on _target alone and do nothing while it is empty. Disabling empties _target,
 * so a model has to be chosen again after the viewer returns.
 */
#include "game/menus/RotateModel.h"

#include <cmath>

#include "engine/core/Instantiate.h"
#include "engine/core/Serialize.h"
#include "engine/core/Time.h"
#include "game/core/GameUtility.h"
#include "game/core/ResourceManager.h"

namespace game {

// The image and the texture are fetched first because EnsureStage connects them to the camera. A
// missing texture is logged, but the stage is still built.
void RotateModel::Awake() {
  _targetShowRawImg = GameUtility::FindDeepChild<engine::ui::RawImage>(transform(), kRawImageName);
  _cameraRenderTexture = ResourceManager::Instance().GetUIWeaponRendertexture<RenderTexture>();
  if (!_cameraRenderTexture)
    Debug::LogError(std::string("RotateModel: no render target \"") + ResourceManager::kUIWeaponRenderTexture + "\"");
  EnsureStage();
}

bool RotateModel::EnsureStage() {
  if (!_targetTransParent) {
    std::shared_ptr<Template> stage = ResourceManager::Instance().Get3DModelCamera();
    if (!stage) {
      Debug::LogError(std::string("RotateModel: no model stage \"") + ResourceManager::k3DModelCamera + "\"");
      return false;
    }
    GameObject* go = Instantiate(*stage, Vector3(kStageX, 0, 0), Quaternion(1, 0, 0, 0));
    if (!go) return false;
    go->transform()->SetLocalScale({1, 1, 1});
    _targetTransParent = go;
    _targetCamera = GameUtility::FindDeepChild<Camera>(go->transform(), kCameraName);
    if (!_targetCamera) Debug::LogError(std::string("RotateModel: the model stage has no \"") + kCameraName + "\"");
    // Models built for an earlier stage went with it.
    _targetDictionary.clear();
    _target.reset();
  }
  // Done on every call, not just after building, so an existing stage is connected and switched on
  // again too.
  if (_targetCamera) _targetCamera->targetTexture = _cameraRenderTexture;
  if (_targetShowRawImg) _targetShowRawImg->SetTexture(_cameraRenderTexture);
  _targetTransParent->SetActive(true);
  return true;
}

void RotateModel::OnEnable() {
  if (_targetTransParent) _targetTransParent->SetActive(true);
}

void RotateModel::SetTargetTransform(const std::string& weaponName) {
  if (!EnsureStage()) return;
  Debug::Log(weaponName);
  GameObject* model = nullptr;
  auto it = _targetDictionary.find(weaponName);
  if (it != _targetDictionary.end()) model = it->second.get();
  // Empty both for a name not seen yet and for an entry whose model has been destroyed; either way
  // the model is built and the entry written anew.
  if (!model) {
    std::shared_ptr<Template> source = ResourceManager::Instance().GetUIWeaponItem(weaponName);
    if (source) model = Instantiate(*source, _targetTransParent->transform());
    if (!model) {
      Debug::LogError("RotateModel: no weapon model \"" + std::string(ResourceManager::kUIWeaponFolder) + weaponName +
                      "\"");
      if (_target) _target->SetActive(false);
      _target.reset();
      return;
    }
    model->name = weaponName;
    model->transform()->SetLocalPosition({0, 0, 0});
    model->transform()->SetLocalEulerAngles(_targetEulerAngles);
    model->transform()->SetLocalScale(_targetScale);
    _targetDictionary[weaponName] = model;
  }
  // Choosing the weapon already shown skips the swap, so it is not hidden and keeps its rotation.
  if (_target.get() != model) {
    if (_target) _target->SetActive(false);
    _target = model;
  }
  model->SetActive(true);
}

void RotateModel::Update() {
  if (!_isCanSelfRotate || !_target) return;
  _target->transform()->Rotate({0, _selfRotateSpeed * Time::deltaTime(), 0}, true);
}

void RotateModel::OnBeginDrag(engine::ui::PointerEventData&) { _isCanSelfRotate = false; }

void RotateModel::OnDrag(engine::ui::PointerEventData& e) {
  if (!_target) return;
  Transform* t = _target->transform();
  // With the default gain of 1, a move of 20 pixels to the right gives 20 * -0.5 = -10 degrees.
  // The spin's sign is set below to match: negative after a move to the right.
  float degrees = e.delta.x * kDragDegreesPerPixel * _dragRotateSpeed;
  // Multiplying from the left turns the model about its parent's up axis, even if
  // _targetEulerAngles has tilted it.
  t->SetLocalRotation(Quat::AngleAxis(degrees, Vector3(0, 1, 0)) * t->localRotation());
  // The idle spin carries on the way the player dragged.
  _selfRotateSpeed = e.delta.x > 0 ? -std::fabs(_selfRotateSpeed) : std::fabs(_selfRotateSpeed);
}

void RotateModel::OnEndDrag(engine::ui::PointerEventData&) { _isCanSelfRotate = true; }

void RotateModel::OnDisable() {
  // Hidden before the reference is dropped; otherwise it would still be active under the stage and
  // appear beside the next model chosen.
  if (_target) _target->SetActive(false);
  _target.reset();
  if (_targetTransParent) _targetTransParent->SetActive(false);
}

void RotateModel::OnDestroy() {
  // The stage belongs to this viewer: the next weapon screen builds its own.
  if (_targetTransParent) Destroy(_targetTransParent.get());
  if (_targetCamera) _targetCamera->targetTexture.reset();
}

void RotateModel::Serialize(Archive& ar) {
  ar.Field("selfRotateSpeed", _selfRotateSpeed);
  ar.Field("dragRotateSpeed", _dragRotateSpeed);
  ar.Field("targetScale", _targetScale);
  ar.Field("targetEulerAngles", _targetEulerAngles);
}

}  // namespace game
