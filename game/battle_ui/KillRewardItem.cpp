#include "game/battle_ui/KillRewardItem.h"

#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameUtility.h"
#include "game/startup/LoadingOnces.h"

namespace game {

namespace {
// The canvas height when there is no boot object (a mission started directly) [canvas units].
constexpr float kReferenceHeight = 750.0f;
}  // namespace

void KillRewardItem::Awake() {
  if (!killRewardTxt) killRewardTxt = GameUtility::FindDeepChild<engine::ui::Text>(transform(), "Text_KillRewardNum");
}

float KillRewardItem::RiseHeight() {
  float height = LoadingOnces::Instance ? LoadingOnces::Instance->screenHeight : 0.0f;
  if (!(height > 0.0f)) height = kReferenceHeight;
  return height * 0.5f + 100.0f;
}

void KillRewardItem::InitReward(int32_t rewardNum) {
  // A copy of the inactive template has not woken yet: find its text here.
  if (!killRewardTxt) killRewardTxt = GameUtility::FindDeepChild<engine::ui::Text>(transform(), "Text_KillRewardNum");
  if (killRewardTxt) killRewardTxt->SetText("+" + std::to_string(rewardNum));
  gameObject()->SetActive(true);
  Ref<GameObject> self(gameObject());
  engine::DOLocalMoveY(transform(), RiseHeight(), doMoveTime).SetEase(engine::Ease::Linear).OnComplete([self] {
    if (GameObject* go = self.get()) Destroy(go);
  });
}

void KillRewardItem::Serialize(Archive& ar) { ar.Field("doMoveTime", doMoveTime); }
}  // namespace game
