/*
 * Hides the crosshair's name label on creation, then looks up the main camera and the tagged
 * player at start.
 */
#include "game/battle_ui/CrossHairHp.h"

#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/core/GameUtility.h"

namespace game {

void CrossHairHp::Awake() {
  // A label that is already set is kept; the search by name is the fallback.
  if (!nameLable) nameLable = GameUtility::FindDeepChild<engine::ui::Text>(transform(), "Text_Name");
  if (nameLable) nameLable->gameObject()->SetActive(false);
}

void CrossHairHp::Start() {
  m_PlayerCamera = engine::Camera::main();
  Player = GameObject::FindWithTag("Player");
}

}  // namespace game
