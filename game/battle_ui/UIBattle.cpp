/*
 * Drives the in-mission HUD: player health, enemy count, held weapon, star conditions, short
 * effects and the offer to revive. Awake finds the widgets and registers the HUD, OnEnable resets
 * the star state and listens for headshots, and Start fills in the first values. After that Update
 * polls the weapon and times the hurt overlay, while the other displays change when their methods
 * are called. The healing effect and the alert keep routine handles so that a repeat restarts
 * their time. A revival offer holds its caller's callback until EndRevival answers it, and
 * ShowSettlement hands the outcome to the result window.
 */
#include "game/battle_ui/UIBattle.h"

#include <algorithm>

#include "engine/core/Instantiate.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/battle_ui/KillRewardItem.h"
#include "game/battle_ui/Settlement.h"
#include "game/core/EventManager.h"
#include "game/core/EventStringEnum.h"
#include "game/core/GameUtility.h"
#include "game/core/ResourceManager.h"
#include "game/core/UIBattleData.h"
#include "game/mission/GameManager.h"
#include "game/online/PlayFabManager.h"
#include "game/persistence/ArchiveData.h"
#include "game/persistence/UIMapData.h"
#include "game/promotion/AdIronSourcesManager.h"
#include "game/startup/LoadingOnces.h"
#include "game/ui/EventTriggerListener.h"
#include "game/ui/UIFade.h"
#include "game/ui/UIGameController.h"
#include "game/ui/UIWindowManager.h"
#include "game/weapons/WeaponHandleControl.h"

namespace game {

UIBattle* UIBattle::Instance = nullptr;

namespace {

using mission::GameManager;

EventManager& Bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }

constexpr engine::Color kSuccess{124 / 255.0f, 179 / 255.0f, 66 / 255.0f, 1.0f};  // #7CB342
constexpr engine::Color kDanger{229 / 255.0f, 57 / 255.0f, 53 / 255.0f, 1.0f};    // #E53935
constexpr engine::Color kConditionDone = kSuccess;
constexpr engine::Color kConditionOpen = engine::Color::White();
constexpr engine::Color kHealthy = kSuccess;
constexpr engine::Color kLowHealth = kDanger;

void PlaySound(SoundType type) {
  if (AudioManager* audio = AudioManager::instance) audio->PlayEffect(type);
}

template <class T>
T* Child(Transform* root, std::string_view name) {
  return GameUtility::FindDeepChild<T>(root, name);
}

GameObject* ChildObject(Transform* root, std::string_view name) {
  Transform* t = GameUtility::FindDeepChild(root, name);
  return t ? t->gameObject() : nullptr;
}

void SetActive(const Ref<GameObject>& go, bool active) {
  if (GameObject* g = go.get()) g->SetActive(active);
}

}  // namespace

// ---- lifetime ---------------------------------------------------------------------------------

void UIBattle::Awake() {
  Instance = this;
  FindChildren();
  SetActive(img_hurt, false);
  if (headshotAnimation) headshotAnimation->gameObject()->SetActive(false);
  if (killRewardItem) killRewardItem->gameObject()->SetActive(false);
  Ref<UIBattle> self(this);
  auto bind = [self](engine::ui::Button* button, void (UIBattle::*handler)()) {
    EventTriggerListener::OnClickAddListener(
        button,
        [self, handler] {
          if (UIBattle* me = self.get()) (me->*handler)();
        },
        true);
  };
  bind(btn_changeWeapon.get(), &UIBattle::OnClickChangeWeapon);
  bind(gamePauseBtn.get(), &UIBattle::OnClickPause);
  bind(revivalBtn.get(), &UIBattle::OnClickRevival);
  BattleHud::Register(this);
}

void UIBattle::FindChildren() {
  Transform* t = transform();
  bar_EnemyCount = Child<engine::ui::Scrollbar>(t, "Bar_EnemyCount");
  enemyCountTxt = Child<engine::ui::Text>(t, "Text_EnemyCount");
  weaponNameTxt = Child<engine::ui::Text>(t, "Text_WeaponName");
  img_weaponIcon = Child<engine::ui::Image>(t, "Image_Weapon");
  hpSliderImg = Child<engine::ui::Image>(t, "Image_HPSlider");
  hpPulse = ChildObject(t, "Image_HPPulse");
  img_hurt = ChildObject(t, "Image_Hurt");
  if (img_hurt) {
    img_HurtLeft = ChildObject(img_hurt->transform(), "img_HurtLeft");
    img_HurtRight = ChildObject(img_hurt->transform(), "img_HurtRight");
  }
  btn_changeWeapon = Child<engine::ui::Button>(t, "btn_ChangeWeapon");
  gamePauseBtn = Child<engine::ui::Button>(t, "Button_Pause");
  headshotAnimation = Child<engine::TweenAnimation>(t, "Image_Headshot");
  revivalPlayPlane = GameUtility::FindDeepChild(t, "RevivalPlane");
  if (revivalPlayPlane) {
    revivalPlayFillImg = Child<engine::ui::Image>(revivalPlayPlane.get(), "Image_RevivalPlaying");
    revivalBtn = Child<engine::ui::Button>(revivalPlayPlane.get(), "Button_Revival");
  }
  weaponChooseInGame = ChildObject(t, "WeaponChooseInGame");
  killRewardItem = Child<KillRewardItem>(t, "KillReward");
  trans_Alert = GameUtility::FindDeepChild(t, "trans_Alert");
  go_BuyBulletShow = ResourceManager::Instance().GetBuyBulletItem();
  trans_ShowBullet = GameUtility::FindDeepChild(t, "trans_ShowBullet");
  trans_ShowStar = GameUtility::FindDeepChild(t, "trans_ShowStar");
  if (trans_ShowStar) {
    tx_ShowHeadshots = Child<engine::ui::Text>(trans_ShowStar.get(), "tx_ShowHeadshots");
    tx_CurrHeadshots = Child<engine::ui::Text>(trans_ShowStar.get(), "tx_CurrHeadshots");
    tx_CurrGrenade = Child<engine::ui::Text>(trans_ShowStar.get(), "tx_CurrGrenade");
  }
  trans_huifu = ChildObject(t, "huifu1");
}

void UIBattle::Start() {
  UpdatePlayerInfoUI(true);
  UpdateEnemyInfoUI();
  // The stripe's pictures: every child of the banner's first child, then of its second.
  alertImageList.clear();
  // Both limits apply, so a banner with one child or none is fine, and children without a RawImage
  // are left out. AlertScroll moves the pictures gathered here.
  if (Transform* alert = trans_Alert.get())
    for (int i = 0; i < 2 && i < alert->childCount(); ++i)
      for (Transform* c : alert->GetChild(i)->children())
        if (auto* raw = c->gameObject()->GetComponent<engine::ui::RawImage>()) alertImageList.emplace_back(raw);
}

void UIBattle::OnEnable() {
  // Each enable starts with unlit stars and progress texts at zero; with a goal of 5 the headshot
  // text reads (0/5).
  UIBattleData::Instance().isStarLight = {false, false, false};
  if (revivalPlayPlane) revivalPlayPlane->gameObject()->SetActive(false);
  const int32_t goal = HeadshotGoal();
  if (tx_ShowHeadshots) tx_ShowHeadshots->SetText(AllLanguageHeadshots() + std::to_string(goal));
  if (tx_CurrHeadshots) tx_CurrHeadshots->SetText("(0/" + std::to_string(goal) + ")");
  if (tx_CurrGrenade) tx_CurrGrenade->SetText("(0/1)");
  Bus().AddEventListener(EventStringEnum::OnHeadshotEnemy, this, &UIBattle::OnHeadshot);
}

void UIBattle::OnDisable() { Bus().RemoveEventListener(EventStringEnum::OnHeadshotEnemy, this, &UIBattle::OnHeadshot); }

void UIBattle::OnDestroy() {
  BattleHud::Unregister(this);
  // If a newer HUD has already put itself here in its Awake, this one must not clear it.
  if (Instance == this) Instance = nullptr;
}

void UIBattle::Update() {
  // The held weapon: its picture and name, shown only while it has a picture.
  if (WeaponHandleControl* control = WeaponHandleControl::Instance) {
    std::shared_ptr<engine::Sprite> sprite = control->GetWeaponItemSprite();
    // Compares pointers with the picture last shown, so the widgets are touched only on a change.
    // A change to a null picture hides both the icon and the name.
    if (sprite != shownSprite_) {
      shownSprite_ = sprite;
      if (img_weaponIcon) {
        img_weaponIcon->SetSprite(sprite);
        img_weaponIcon->gameObject()->SetActive(sprite != nullptr);
      }
      if (weaponNameTxt) weaponNameTxt->gameObject()->SetActive(sprite != nullptr);
    }
    std::string name = control->GetCurrentWeaponName();
    if (name != shownWeapon_) {
      if (weaponNameTxt) weaponNameTxt->SetText(name);
      shownWeapon_ = std::move(name);
    }
  }
  if (isShowHurtImage) {
    // The test comes before the subtraction: with 0.02 s left and frames of 0.016 s, two frames
    // use up the time and the third hides the image.
    if (middleHurtTime <= 0.0f) {
      SetActive(img_hurt, false);
      isShowHurtImage = false;
    }
    middleHurtTime -= engine::Time::deltaTime();
  }
}

// ---- player ---------------------------------------------------------------------------------

void UIBattle::UpdatePlayerInfoUI(bool isBool) {
  // isBool decides only whether the bar's length is refreshed; colour, pulse and heartbeat are
  // handled either way. The casts avoid integer division, so 30 of 100 gives a fill of 0.3, not 0.
  GameManager* gm = GameManager::Instance;
  const int32_t health = gm ? gm->GetPlayerHealth() : 0;
  if (isBool && hpSliderImg && gm && gm->MaxPlayerHealth > 0)
    hpSliderImg->SetFillAmount(static_cast<float>(health) / static_cast<float>(gm->MaxPlayerHealth));
  // Needs the manager: without it health is 0 here and would count as low. At 0 health the pulse
  // is off though the bar keeps the danger colour.
  const bool low = gm && health <= kHeartbeatHealth;
  if (hpSliderImg) hpSliderImg->SetColor(low ? kLowHealth : kHealthy);
  SetActive(hpPulse, low && health > 0);
  // isXinTiao lets the heartbeat sound start once instead of at each update with low health; a
  // granted revival clears it.
  if (low && !isXinTiao) {
    isXinTiao = true;
    PlaySound(SoundType::XinTiao);
  }
}

// Here health is an amount added to the current health: 20 on top of 50 out of 100 fills the bar
// to 0.7. Colour, pulse and sound are left alone. A bool argument picks the other overload, so the
// argument's type matters.
void UIBattle::UpdatePlayerInfoUI(int32_t health) {
  GameManager* gm = GameManager::Instance;
  if (!hpSliderImg || !gm || gm->MaxPlayerHealth <= 0) return;
  hpSliderImg->SetFillAmount(static_cast<float>(health + gm->GetPlayerHealth()) /
                             static_cast<float>(gm->MaxPlayerHealth));
}

void UIBattle::ShowHurtImage() {
  SetActive(img_hurt, true);
  middleHurtTime = hurtShowTime;
  isShowHurtImage = true;
}

void UIBattle::ShowHurtLeftRight(bool isLeft) {
  SetActive(img_HurtLeft, isLeft);
  SetActive(img_HurtRight, !isLeft);
}

void UIBattle::NoShowHurtLeftRight() {
  SetActive(img_HurtLeft, false);
  SetActive(img_HurtRight, false);
}

void UIBattle::ShowHealthTeXiao() {
  if (!trans_huifu) return;
  trans_huifu->SetActive(true);
  // Drops the hide still waiting from an earlier heal; otherwise it would cut the new effect
  // short.
  if (healingHide_) StopCoroutine(healingHide_);
  Ref<GameObject> effect = trans_huifu;
  healingHide_ = Invoke(
      [effect] {
        if (GameObject* e = effect.get()) e->SetActive(false);
      },
      kHealingSeconds);
}

// ---- revival --------------------------------------------------------------------------------

void UIBattle::RevivalPlaying(std::function<void(bool)> callBack) {
  AdIronSourcesManager* ads = AdIronSourcesManager::Instance;
  // Each refusal answers false at once, so the caller is not left waiting. isRevivalPlaying is set
  // by a granted revival and blocks a further offer.
  if (!ads || !ads->IsRewardVideoLoaded() || isRevivalPlaying || !revivalPlayPlane) {
    if (callBack) callBack(false);
    return;
  }
  revivalCallBack = std::move(callBack);
  revivalSlideMiddleNum = revivalSliderTime;
  if (revivalPlayFillImg) revivalPlayFillImg->SetFillAmount(1.0f);
  revivalPlayPlane->gameObject()->SetActive(true);
  if (revivalRoutine_) StopCoroutine(revivalRoutine_);
  revivalRoutine_ = StartCoroutine(RevivalCountdown());
}

Routine UIBattle::RevivalCountdown() {
  // The time that passed each frame, not a fixed tick per frame: five seconds last five seconds at any
  // frame rate.
  while (revivalSlideMiddleNum > 0.0f) {
    co_await NextFrame{};
    revivalSlideMiddleNum -= engine::Time::deltaTime();
    // The fill is the share of time left: with 5 s in total and 2 s left, 1 - (5 - 2) / 5 = 0.4.
    if (revivalPlayFillImg)
      revivalPlayFillImg->SetFillAmount(1.0f - (revivalSliderTime - revivalSlideMiddleNum) / revivalSliderTime);
  }
  // Cleared before the answer, because the callback may open a new offer, and RevivalPlaying would
  // then try to stop the routine that is still running here.
  revivalRoutine_ = {};
  EndRevival(false);
}

void UIBattle::OnClickRevival() {
  // The countdown stops before the video starts; left running, it could answer false while the
  // player is watching.
  if (revivalRoutine_) {
    StopCoroutine(revivalRoutine_);
    revivalRoutine_ = {};
  }
  if (!revivalCallBack) return;  // the offer already ended
  AdIronSourcesManager* ads = AdIronSourcesManager::Instance;
  // The video was ready when the offer opened but may be gone by now. With the countdown stopped,
  // the offer has to be ended here or it would stay open.
  if (!ads || !ads->IsRewardVideoLoaded()) {
    EndRevival(false);
    return;
  }
  Ref<UIBattle> self(this);
  ads->ShowRewardVideo([self](bool rewarded) {
    UIBattle* me = self.get();
    if (!me) return;
    // The revival comes before the refresh, so the bar reads the health that follows it. The
    // heartbeat latch is freed after the refresh, which keeps a latch already set from letting the
    // sound play again here.
    if (rewarded) {
      me->isRevivalPlaying = true;
      if (PlayFabManager* online = PlayFabManager::instance) online->TriggerCustomEvent(Analytics::revivalSuccess);
      if (GameManager* gm = GameManager::Instance) gm->PlayerRevival();
      me->UpdatePlayerInfoUI(true);
      me->isXinTiao = false;
    }
    me->EndRevival(rewarded);
  });
}

void UIBattle::EndRevival(bool revived) {
  if (revivalPlayPlane) revivalPlayPlane->gameObject()->SetActive(false);
  // Forgotten before it runs: whatever the continuation does, it is answered once.
  std::function<void(bool)> answer = std::move(revivalCallBack);
  // A moved-from std::function may still hold something, so it is emptied explicitly;
  // OnClickRevival takes an empty callback to mean that the offer is over.
  revivalCallBack = nullptr;
  if (answer) answer(revived);
}

// ---- mission progress ---------------------------------------------------------------------

void UIBattle::UpdateEnemyInfoUI() {
  GameManager* gm = GameManager::Instance;
  if (!gm || gm->EnemiesCount() <= 0) return;
  // With 20 enemies and 14 alive, 6 are down: the bar's size is 0.3 and the text 6/20. The early
  // return above keeps a count of 0 out of the division.
  const int32_t killed = gm->EnemiesCount() - gm->EnemyLiveCount();
  if (bar_EnemyCount) bar_EnemyCount->SetSize(static_cast<float>(killed) / static_cast<float>(gm->EnemiesCount()));
  if (enemyCountTxt) enemyCountTxt->SetText(std::to_string(killed) + "/" + std::to_string(gm->EnemiesCount()));
}

void UIBattle::ShowKillReward(int32_t rewardNum) {
  // The widget hidden in Awake serves as a pattern: each call makes its own copy at the same
  // place, so several rewards can be on screen together.
  KillRewardItem* original = killRewardItem.get();
  if (!original) return;
  Transform* at = original->transform();
  GameObject* copy = engine::Instantiate(original->gameObject(), at->parent());
  auto* item = copy ? copy->GetComponent<KillRewardItem>() : nullptr;
  if (!item) return;
  copy->transform()->SetLocalPosition(at->localPosition());
  copy->transform()->SetLocalRotation(engine::Quat::identity);
  copy->transform()->SetLocalScale(engine::Vec3::one);
  item->InitReward(rewardNum);
}

void UIBattle::BuyBulletShowUI(const std::string& text) {
  if (!go_BuyBulletShow || !trans_ShowBullet) return;
  GameObject* pop = engine::Instantiate(*go_BuyBulletShow, trans_ShowBullet.get());
  if (!pop) return;
  Transform* t = pop->transform();
  t->SetLocalPosition(engine::Vector3(0.0f));
  t->SetLocalScale(engine::Vec3::one);
  if (auto* label = Child<engine::ui::Text>(t, "Text")) label->SetText(text);
  // Fade and rise are given the same duration, so the pop is destroyed as both end. The Ref covers
  // a pop that is gone before then.
  DOFadeUI(pop, 1.0f, kBulletPopSeconds);
  Ref<GameObject> ref(pop);
  engine::DOLocalMoveY(t, kBulletPopHeight, kBulletPopSeconds).OnComplete([ref] {
    if (GameObject* g = ref.get()) Destroy(g);
  });
}

void UIBattle::SetShowAlert() {
  if (!trans_Alert) return;
  trans_Alert->gameObject()->SetActive(true);
  isShowAlert = true;
  PlaySound(SoundType::Alert);
  // A second alert replaces both routines: two scrollers would move the stripe at double speed,
  // and the old timer would hide the banner early.
  if (alertRoutine_) StopCoroutine(alertRoutine_);
  alertRoutine_ = StartCoroutine(AlertScroll());
  if (alertHide_) StopCoroutine(alertHide_);
  alertHide_ = Invoke(
      [this] {
        if (trans_Alert) trans_Alert->gameObject()->SetActive(false);
        isShowAlert = false;
        if (alertRoutine_) StopCoroutine(alertRoutine_);
        alertRoutine_ = {};
        alertHide_ = {};
      },
      kAlertSeconds);
}

Routine UIBattle::AlertScroll() {
  while (isShowAlert) {
    co_await WaitForSeconds(kAlertStepSeconds);
    for (auto& ref : alertImageList)
      if (engine::ui::RawImage* image = ref.get()) {
        // For example, with a step of 0.1 and a wrap of 0.5, 0.45 becomes 0.55 and then 0.05, so
        // the overshoot is kept and the motion stays even. A wrap of 0 or less skips the loop,
        // which could otherwise not end.
        engine::render::Rect2D uv = image->uvRect;
        // Pictures are not tiled: the tape holds a few periods more than it shows, and the window slides back
        // by whole periods, which looks the same.
        uv.x += kAlertStep;
        while (alertWrap > 0.0f && uv.x >= alertWrap) uv.x -= alertWrap;
        image->uvRect = uv;
      }
  }
}

// ---- stars ----------------------------------------------------------------------------------

int32_t UIBattle::HeadshotGoal() {
  const UIMapData& map = UIMapData::Instance();
  // A base of 3 at map level 2 asks for 5 headshots. The texts and the colour test share this sum,
  // so they agree on the goal.
  return map.mapHeadshots + map.currentMapLevel;
}

std::string UIBattle::AllLanguageHeadshots() {
  return AllLanguageHeadshots(LoadingOnces::Instance ? LoadingOnces::Instance->currentGameLanguage
                                                     : GameLanguage::English);
}

std::string UIBattle::AllLanguageHeadshots(GameLanguage language) {
  switch (language) {
    case GameLanguage::ChineseSimplified: return "爆头数 x ";
    case GameLanguage::ChineseTraditional: return "爆頭數 x ";
    case GameLanguage::Japanese: return "ヘッドショット x ";
    default: return kHeadshotsEnglish;
  }
}

void UIBattle::SetStarSprite(int32_t index, const std::shared_ptr<engine::Sprite>& sprite) {
  // The index is a child position under trans_ShowStar. A missing sprite keeps the old picture,
  // yet the pop animation still restarts.
  if (!trans_ShowStar || index < 0 || index >= trans_ShowStar->childCount()) return;
  Transform* star = trans_ShowStar->GetChild(index);
  if (auto* image = star->gameObject()->GetComponent<engine::ui::Image>(); image && sprite) image->SetSprite(sprite);
  if (auto* pop = star->gameObject()->GetComponent<engine::TweenAnimation>()) pop->DORestart();
}

void UIBattle::UpdateBattleStar(int32_t index) {
  auto& stars = UIBattleData::Instance().isStarLight;
  // Tested as a signed number, since a negative index cast to size_t would become huge. The flag
  // is set even when the layout has no star row.
  if (index < 0 || index >= static_cast<int32_t>(stars.size())) return;
  stars[static_cast<size_t>(index)] = true;
  SetStarSprite(index, huangStarSprite.ptr);
}

void UIBattle::ShowCurrStarCondition() {
  GameManager* gm = GameManager::Instance;
  const int32_t goal = HeadshotGoal();
  const int32_t heads = gm ? gm->HeadShotEnemyNum() : 0;
  if (tx_CurrHeadshots) {
    tx_CurrHeadshots->SetText("(" + std::to_string(heads) + "/" + std::to_string(goal) + ")");
    // Testing gm matters if the goal is 0: without a manager heads is 0 too, and the condition
    // would show as met.
    tx_CurrHeadshots->SetColor(gm && heads >= goal ? kConditionDone : kConditionOpen);
  }
  if (tx_CurrGrenade) {
    tx_CurrGrenade->SetText("(" + std::to_string(int_firstGrenade) + "/1)");
    tx_CurrGrenade->SetColor(int_firstGrenade > 0 ? kConditionDone : kConditionOpen);
  }
}

void UIBattle::OnHeadshot() {
  PlaySound(SoundType::Sound_HeadShoot);
  engine::TweenAnimation* banner = headshotAnimation.get();
  // A headshot that falls while the banner is up adds its sound but does not restart the
  // animation; the timer below allows the next showing.
  if (!banner || headshotShowing_) return;
  headshotShowing_ = true;
  banner->gameObject()->SetActive(true);
  banner->DORestart();
  headshotHide_ = Invoke(
      [this] {
        if (headshotAnimation) headshotAnimation->gameObject()->SetActive(false);
        headshotShowing_ = false;
        headshotHide_ = {};
      },
      banner->TotalDuration() + kHeadshotExtraSeconds);
}

// ---- buttons --------------------------------------------------------------------------------

void UIBattle::OnClickPause() {
  engine::Time::SetTimeScale(0.0f);
  if (UIGameController* windows = UIGameController::Instance) windows->Push(UIType::Setting);
}

void UIBattle::OnClickChangeWeapon() {
  WeaponHandleControl* control = WeaponHandleControl::Instance;
  if (!control) return;
  const WeaponItem* current = UIBattleData::Instance().CurrentWeaponItem;
  const std::string currentName = current ? current->WeaponName() : std::string();
  // Takes the first equipped name that differs from the current one, so with A and B equipped each
  // click goes to the other. With nothing else equipped the click has no effect.
  for (const std::string& name : UIBattleData::Instance().equipmentWeaponNameList) {
    if (name == currentName) continue;
    const std::string other = name;  // the switch may rebuild the list
    ArchiveData::Instance().SetPlayerLastUsedWeaponName(other);
    control->SetWeaponByName(other);
    return;
  }
}

void UIBattle::OnClickGrenadeBtn() {
  WeaponHandleControl* control = WeaponHandleControl::Instance;
  if (control && ArchiveData::Instance().GetGrenadeNum() > 0) control->UseGrenadeWeaponItem();
}

// ---- the mission's end ----------------------------------------------------------------------

void UIBattle::ShowSettlement(bool isWin) {
  UIGameController* windows = UIGameController::Instance;
  if (!windows) {
    Debug::LogError("UIBattle: no mission window controller; the result window cannot open");
    return;
  }
  // The window has to be pushed before it can be looked up. The cast gives null for a missing
  // window or one of another type, and then the outcome is not passed on.
  windows->Push(UIType::Settlement);
  if (auto* result = dynamic_cast<Settlement*>(UIWindowManager::GetInstance().GetWindow(UIType::Settlement)))
    result->SetGameEndValue(isWin);
}

void UIBattle::Serialize(Archive& ar) {
  ar.Field("baiStarSprite", baiStarSprite);
  ar.Field("huangStarSprite", huangStarSprite);
  ar.Field("hurtShowTime", hurtShowTime);
  ar.Field("alertWrap", alertWrap);
  ar.Field("revivalSliderTime", revivalSliderTime);
  // The negated test refuses NaN as well as 0 and negative values, because RevivalCountdown
  // divides by this number. It applies to reading alone, so it cannot stop a save.
  if (ar.IsReading() && !(revivalSliderTime > 0.0f))
    throw SerializeError(ar.where() + ".revivalSliderTime: must be more than 0 seconds");
}

}  // namespace game
