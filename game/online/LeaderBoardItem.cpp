/*
 * Draws one leaderboard row from a shared player record. SetInfo only stores the place and the
 * record, so UpdatePlayFabInfo has to follow before anything changes on screen. While the row is
 * enabled it listens on the event bus, and a changed record with the same player id replaces its
 * own and triggers a redraw.
 */
#include "game/online/LeaderBoardItem.h"

#include <algorithm>

#include "game/core/EventManager.h"
#include "game/core/EventStringEnum.h"
#include "game/core/GameUtility.h"
#include "game/core/ResourceManager.h"
#include "game/online/LeaderBoard.h"
#include "game/online/PlayFabManager.h"

namespace game {

namespace {

EventManager& Bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }

}  // namespace

void LeaderBoardItem::FindParts() {
  Transform* root = transform();
  rankNumTxt = GameUtility::FindDeepChild<engine::ui::Text>(root, "Text_Rank");
  playerNameTxt = GameUtility::FindDeepChild<engine::ui::Text>(root, "Text_Name");
  rankItemCountTxt = GameUtility::FindDeepChild<engine::ui::Text>(root, "Text_Count");
  headImg = GameUtility::FindDeepChild<engine::ui::Image>(root, "Image_Head");
  countryImg = GameUtility::FindDeepChild<engine::ui::Image>(root, "Image_Country");
  itemBgImg = gameObject()->GetComponent<engine::ui::Image>();
}

void LeaderBoardItem::Awake() { FindParts(); }

void LeaderBoardItem::OnEnable() {
  Bus().AddEventListener(EventStringEnum::OnLeaderboardPlayerInfoChanged, this, &LeaderBoardItem::OnPlayerInfoChanged);
}

// Must name the same event, object and method as OnEnable, or the listener would stay registered
// for a disabled row.
void LeaderBoardItem::OnDisable() {
  Bus().RemoveEventListener(EventStringEnum::OnLeaderboardPlayerInfoChanged, this,
                            &LeaderBoardItem::OnPlayerInfoChanged);
}

void LeaderBoardItem::SetInfo(int32_t rank, PlayFabPlayerInfoPtr info) {
  itemRank = rank;
  playFabPlayerInfo = std::move(info);
}

void LeaderBoardItem::UpdatePlayFabInfo() {
  const PlayFabPlayerInfo* info = playFabPlayerInfo.get();
  if (rankNumTxt) rankNumTxt->SetText(std::to_string(itemRank));
  // Without a record only the place is drawn; the other parts keep what they showed.
  if (!info) return;
  if (playerNameTxt) playerNameTxt->SetText(info->displayName);
  if (rankItemCountTxt) rankItemCountTxt->SetText(std::to_string(info->maxRankItemCount));
  auto& resources = ResourceManager::Instance();
  if (countryImg) {
    const auto& codes = resources.GetCountryCodeList();
    // Only codes in the resource list get a flag. For others the image object is hidden, since a
    // reused row could still show the previous player's flag.
    const bool known = std::find(codes.begin(), codes.end(), info->countryCode) != codes.end();
    if (known) countryImg->SetSprite(resources.GetPlayerCountryImg(info->countryCode));
    countryImg->gameObject()->SetActive(known);
  }
  if (headImg) {
    PlayFabManager* online = PlayFabManager::instance;
    // The id is empty until login has been answered, so an empty id must not count as a match with
    // the player.
    if (online && !info->playFabId.empty() && info->playFabId == online->GetSelfPlayFabId()) {
      headImg->SetSprite(resources.GetHeadSprite(online->GetHeadIconIndex(false)));
    } else if (info->playerHeadSprite) {
      // A player's own avatar, once it has arrived, in place of the picture picked from the id.
      headImg->SetSprite(info->playerHeadSprite);
    } else {
      const int count = static_cast<int>(resources.GetHeadSprites().size());
      headImg->SetSprite(resources.GetHeadSprite(LeaderBoard::HeadIndexFromId(info->playFabId, count)));
    }
  }
}

void LeaderBoardItem::Clear() {
  for (auto* t : {rankNumTxt.get(), playerNameTxt.get(), rankItemCountTxt.get()})
    if (t) t->SetText("");
}

void LeaderBoardItem::OnPlayerInfoChanged(PlayFabPlayerInfoPtr info) {
  // The event reaches each enabled row, so the id decides whose record this is.
  if (!info || !playFabPlayerInfo || info->playFabId != playFabPlayerInfo->playFabId) return;
  playFabPlayerInfo = std::move(info);
  UpdatePlayFabInfo();
}

void LeaderBoardItem::Serialize(Archive&) {}

}  // namespace game
