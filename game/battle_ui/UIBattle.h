#pragma once
// The mission's heads-up display (layout "UIInterface/UIBattle", part of every mission scene through
// the mission UI template; never pushed on a stack). UIBattle::Instance while it exists.
//
// It shows the player's health (a red pulse and a heartbeat at 15 or less), the held weapon, the
// share of enemies killed, the level's three star conditions, hurt flashes and hit-side hints,
// the headshot banner, floating kill rewards and magazine prices, the wave alert and the healing
// effect; its buttons pause, switch weapons and, when the player dies, offer one revival per
// mission for a rewarded video. The mission and the weapons reach it as the BattleHud it registers
// while it exists.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Serialize.h"
#include "engine/image/Texture.h"
#include "game/core/BattleHud.h"
#include "game/core/GameEnums.h"
#include "game/ui/UIBaseWindow.h"

namespace engine {
class Template;
class TweenAnimation;
namespace ui {
class Button;
class Image;
class RawImage;
class Scrollbar;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

class KillRewardItem;

class UIBattle : public UIBaseWindow, public BattleHud {
 public:
  static UIBattle* Instance;

  static constexpr int32_t kHeartbeatHealth = 15;       ///< health at or below which the heartbeat starts
  static constexpr float kHeadshotExtraSeconds = 0.5f;  ///< the banner stays this long after its tween [s]
  static constexpr float kHealingSeconds = 2.0f;        ///< the healing effect [s]
  static constexpr float kAlertSeconds = 3.05f;         ///< the wave alert [s]
  static constexpr float kAlertStepSeconds = 0.02f;     ///< the stripe moves this often [s]
  static constexpr float kAlertStep = 0.01f;            ///< texture widths per step
  static constexpr float kBulletPopSeconds = 1.0f;      ///< the magazine price fades in and rises [s]
  static constexpr float kBulletPopHeight = 80.0f;      ///< [canvas units]

  // Children, found by name when the window is created.
  Ref<engine::ui::Scrollbar> bar_EnemyCount;           ///< "Bar_EnemyCount": its size is the share killed
  Ref<engine::ui::Text> enemyCountTxt;                 ///< "Text_EnemyCount": killed / all, when the layout has it
  Ref<engine::ui::Text> weaponNameTxt;                 ///< "Text_WeaponName"
  Ref<engine::ui::Image> img_weaponIcon;               ///< "Image_Weapon"
  Ref<engine::ui::Image> hpSliderImg;                  ///< "Image_HPSlider": health as its fill
  Ref<GameObject> hpPulse;                             ///< "Image_HPPulse": the red pulse at low health
  Ref<GameObject> img_hurt;                            ///< "Image_Hurt": the red vignette
  Ref<GameObject> img_HurtLeft, img_HurtRight;         ///< its children: the hit-side hints
  Ref<engine::ui::Button> btn_changeWeapon;            ///< "btn_ChangeWeapon"
  Ref<engine::ui::Button> gamePauseBtn;                ///< "Button_Pause"
  Ref<engine::TweenAnimation> headshotAnimation;       ///< on "Image_Headshot"
  Ref<Transform> revivalPlayPlane;                     ///< "RevivalPlane"
  Ref<engine::ui::Image> revivalPlayFillImg;           ///< its "Image_RevivalPlaying": the countdown ring
  Ref<engine::ui::Button> revivalBtn;                  ///< "Button_Revival"
  Ref<GameObject> weaponChooseInGame;                  ///< "WeaponChooseInGame", when the layout has one
  Ref<KillRewardItem> killRewardItem;                  ///< "KillReward": the floating reward's template
  Ref<Transform> trans_Alert;                          ///< "trans_Alert": the wave alert banner
  std::shared_ptr<engine::Template> go_BuyBulletShow;  ///< the magazine price pop-up
  Ref<Transform> trans_ShowBullet;                     ///< "trans_ShowBullet": where price pop-ups appear
  Ref<Transform> trans_ShowStar;                       ///< "trans_ShowStar": children 0-2 are the star pictures
  Ref<engine::ui::Text> tx_ShowHeadshots, tx_CurrHeadshots, tx_CurrGrenade;  ///< under trans_ShowStar
  Ref<GameObject> trans_huifu;                                               ///< "huifu1": the healing effect

  // Layout data.
  Asset<engine::Sprite> baiStarSprite;    ///< a star not (yet) earned
  Asset<engine::Sprite> huangStarSprite;  ///< a star earned

  float alertWrap = 1.0f;     ///< the alert tape's period as a share of its texture: its scroll wraps by this
  float hurtShowTime = 0.3f;  ///< the hurt flash stays this long [s]
  float middleHurtTime = 0.0f;
  bool isShowHurtImage = false;
  float revivalSlideMiddleNum = 0.0f;  ///< [s] left of the revival offer
  float revivalSliderTime = 5.0f;      ///< [s]
  bool isFirstStarLight = false;       ///< the headshot star was lit this mission
  std::vector<Ref<engine::ui::RawImage>> alertImageList;
  bool isXinTiao = false;  ///< the low-health heartbeat has played
  bool isShowAlert = false;
  int32_t int_firstGrenade = 0;  ///< grenades thrown this mission
  std::function<void(bool)> revivalCallBack;
  bool isRevivalPlaying = false;  ///< the mission's one revival was granted

  // What the mission and the weapons call (BattleHud).
  void UpdatePlayerInfoUI(bool isBool) override;
  void UpdatePlayerInfoUI(int32_t health) override;
  void UpdateEnemyInfoUI() override;
  void UpdateBattleStar(int32_t index) override;
  void ShowCurrStarCondition() override;
  void BuyBulletShowUI(const std::string& text) override;
  void ShowHurtImage() override;
  void ShowHurtLeftRight(bool isLeft) override;
  void NoShowHurtLeftRight() override;
  void ShowHealthTeXiao() override;
  void SetShowAlert() override;
  void ShowKillReward(int32_t rewardNum) override;
  void RevivalPlaying(std::function<void(bool)> callBack) override;
  void UpdateTimeUI() override {}
  bool IsFirstStarLight() const override { return isFirstStarLight; }
  void SetFirstStarLight(bool lit) override { isFirstStarLight = lit; }
  void AddFirstGrenade() override { ++int_firstGrenade; }
  void ShowSettlement(bool isWin) override;

  /// "Headshots x " in the current language.
  static std::string AllLanguageHeadshots();
  static std::string AllLanguageHeadshots(GameLanguage language);

  // Buttons.
  void OnClickPause();
  void OnClickChangeWeapon();
  void OnClickGrenadeBtn();
  void OnClickRevival();

  /// The head-shot goal of this level: map base + level index.
  static int32_t HeadshotGoal();

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnDestroy() override;
  void Serialize(Archive& ar) override;

  static constexpr const char* kHeadshotsEnglish = "Headshots x ";

 private:
  void FindChildren();
  void OnHeadshot();
  void SetStarSprite(int32_t index, const std::shared_ptr<engine::Sprite>& sprite);
  void EndRevival(bool revived);
  Routine RevivalCountdown();
  Routine AlertScroll();

  engine::RoutineHandle revivalRoutine_, alertRoutine_;
  engine::RoutineHandle headshotHide_, healingHide_, alertHide_;
  bool headshotShowing_ = false;
  std::string shownWeapon_;
  std::shared_ptr<engine::Sprite> shownSprite_;
};

}  // namespace game
