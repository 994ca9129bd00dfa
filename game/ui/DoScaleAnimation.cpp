#include "game/ui/DoScaleAnimation.h"

#include <algorithm>

#include "engine/core/Instantiate.h"
#include "engine/core/Serialize.h"
#include "engine/tween/Tween.h"
#include "game/ui/UIFade.h"

namespace game {

void DoScaleAnimation::Awake() {
  if (transform()->childCount() > 1)
    createImg = transform()->GetChild(1)->gameObject()->GetComponent<engine::ui::Image>();
  if (!createImg)
    Debug::LogWarning("DoScaleAnimation on '" + transform()->GetPath() + "': no image on child 1 to ripple");
}

void DoScaleAnimation::OnEnable() {
  // Routines stop when the object goes inactive, so the ripples start again
  // with it.
  if (createImg) StartCoroutine(Run());
}

void DoScaleAnimation::Serialize(Archive& ar) {
  ar.Field("time", time);
  ar.Field("alphaNum", alphaNum);
  ar.Field("targetScale", targetScale);
  ar.Field("invokeTime", invokeTime);
  if (ar.IsReading() && ar.Has("targetEase") && ar.node()["targetEase"].is_string()) {
    std::string name;
    ar.Field("targetEase", name);
    auto ease = ParseEase(name);
    if (!ease) throw SerializeError(ar.where() + ".targetEase: unknown ease \"" + name + "\"");
    targetEase = *ease;
  } else {
    ar.Field("targetEase", targetEase);
  }
}

Routine DoScaleAnimation::Run() {
  // A zero period would start a ripple every frame and pile them up.
  const float period = std::max(invokeTime, 0.05f);
  while (true) {
    co_await WaitForSeconds(period);
    Ripple();
  }
}

GameObject* DoScaleAnimation::Ripple() {
  engine::ui::Image* source = createImg.get();
  if (!source) return nullptr;
  Transform* parent = source->transform()->parent();
  GameObject* copy = Instantiate(source->gameObject(), parent);
  if (!copy) return nullptr;
  // Right above the picture it copies, so labels later in the list stay on top.
  copy->transform()->SetSiblingIndex(source->transform()->GetSiblingIndex() + 1);
  copy->SetActive(true);
  auto* image = copy->GetComponent<engine::ui::Image>();
  image->SetEnabled(true);
  copy->transform()->SetLocalPosition(Vector3(0.0f));
  copy->transform()->SetLocalScale(Vector3(1.0f));
  copy->transform()->SetLocalRotation(Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
  image->SetColor(Color(1.0f, 1.0f, 1.0f, alphaNum));
  const float life = std::max(time, 0.0f);
  DOScale(copy->transform(), targetScale, life).SetEase(targetEase);
  DOFadeUI(copy, 0.0f, life).SetEase(Ease::Linear);
  Component::Destroy(copy, life);
  return copy;
}

}  // namespace game
