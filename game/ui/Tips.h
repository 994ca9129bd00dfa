#pragma once
// The toast: a short message that removes itself. Created from
// "UIInterface/Common/Tips" by GameUtility::CreateDoMoveTips (2 s). In the menu
// scene it moves to the pop-up layer so it draws above every window; elsewhere
// it stays where it was made (the template carries its own canvas, so it shows
// there too).
#include "engine/ui/Text.h"
#include "game/core/TipsDisplay.h"

namespace game {

class Tips : public TipsDisplay {
 public:
  Ref<engine::ui::Text> stringContent;  ///< "Text_Content" below the toast

  /// Shows `content`; the toast fades out over its last moments and is
  /// destroyed `waittingTime` seconds from now (at once for 0 or less).
  void ShowTips(const std::string& content, float waittingTime) override;

  void Awake() override;
  void OnEnable() override;

  /// A toast as it was shown, for scripts that check what the player was told.
  struct Shown {
    std::string text;
    double unscaledTime;  ///< the engine's unscaled time when it was shown [s]
  };
  /// The last toasts shown, oldest first (at most kShownKept).
  static const std::vector<Shown>& RecentlyShown();
  static constexpr size_t kShownKept = 16;

  static constexpr const char* kContentName = "Text_Content";
  static constexpr float kFadeOutSeconds = 0.3f;
};

}  // namespace game
