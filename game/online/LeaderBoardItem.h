#pragma once
// One row of the leaderboard window: place, head picture, flag, name and value. The row takes a
// player's avatar when it arrives later ("On_OnLeaderboardPlayerInfoChanged").
#include <cstdint>

#include "engine/core/Serialize.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/core/GameCommon.h"
#include "game/online/PlayFabPlayerInfo.h"

namespace game {

class LeaderBoardItem : public MonoBehaviour {
 public:
  Ref<engine::ui::Text> rankNumTxt, playerNameTxt, rankItemCountTxt;  ///< "Text_Rank", "Text_Name", "Text_Count"
  Ref<engine::ui::Image> headImg, countryImg, itemBgImg;  ///< "Image_Head", "Image_Country", the row's own image
  int32_t itemRank = 1;                                   ///< the place shown
  PlayFabPlayerInfoPtr playFabPlayerInfo;                 ///< the row shown

  void SetInfo(int32_t rank, PlayFabPlayerInfoPtr info);
  /// Redraws the texts, the flag and the head picture.
  void UpdatePlayFabInfo();
  /// Empties the three texts.
  void Clear();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Serialize(Archive& ar) override;

 private:
  void FindParts();
  void OnPlayerInfoChanged(PlayFabPlayerInfoPtr info);
};

}  // namespace game
