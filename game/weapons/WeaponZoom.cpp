/*
 * Runs the sniper scope on the HUD, along with the reload ring and the automatic reload of an
 * empty weapon. WeaponZoomSelected announces over the event bus that its weapon came or went,
 * WeaponZoomBtn shows or hides its icon in response, and a press goes on to WeaponHandleControl.
 * WeaponZoom listens for the zoom and shot events to show the overlay and kick it. The parts share
 * no pointers to each other and meet through events, MissionControl and static instances, most of
 * which are tested for null before use.
 */
#include "game/weapons/WeaponZoom.h"
#include "game/weapons/ReloadTimeLookPad.h"
#include "game/weapons/WeaponZoomBtn.h"
#include "game/weapons/WeaponZoomSelected.h"
#include "game/weapons/ZoomReload.h"

#include "engine/core/Application.h"
#include "engine/core/Serialize.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/core/BattleHud.h"
#include "game/core/BootState.h"
#include "game/core/EventManager.h"
#include "game/core/EventStringEnum.h"
#include "game/core/GameUtility.h"
#include "game/persistence/ArchiveData.h"
#include "game/weapons/MissionControl.h"
#include "game/weapons/WeaponHandleControl.h"
#include "game/weapons/WeaponManager.h"
#include "kits/fps/PlayerEventHandler.h"
#include "kits/fps/Weapon.h"
#include "kits/touch/TouchControls.h"

namespace game {

namespace {
EventManager& Bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }

void SetShown(engine::ui::Image* image, bool shown) {
  // Images are looked up by name or component and may not be found, so a null one is simply passed
  // over.
  if (image) image->SetEnabled(shown);
}

// The screen's height in the units of the root canvas above `t`: what a full-screen panel
// measures, whatever the scaler makes of the pixels.
float ScreenHeightInCanvasUnits(const Transform* t) {
  // Pixels are divided by the canvas scale: a screen 2160 pixels high at scale 2 measures 1080
  // units. Without an enabled scaler, or with a scale that is not positive, the pixel height is
  // returned.
  const Vector2 screen(static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()));
  engine::ui::Canvas* root = nullptr;
  // The walk goes on to the top and overwrites root at each canvas, so the outermost one wins over
  // nested canvases.
  for (const Transform* p = t; p; p = p->parent())
    if (auto* canvas = p->gameObject()->GetComponent<engine::ui::Canvas>()) root = canvas;
  auto* scaler = root ? root->GetComponent<engine::ui::CanvasScaler>() : nullptr;
  const float scale = scaler && scaler->enabled() ? scaler->ComputeScale(screen) : 1.0f;
  return scale > 0.0f ? screen.y / scale : screen.y;
}
}  // namespace

// ---- WeaponZoomSelected -------------------------------------------------------------------

void WeaponZoomSelected::OnEnable() { wait_ = StartCoroutine(Announce()); }

Routine WeaponZoomSelected::Announce() {
  co_await WaitForSeconds(kAnnounceDelay);
  // Cleared before the event goes out, so a listener that disables this object does not make
  // OnDisable stop the coroutine that is still running.
  wait_ = {};
  Bus().TriggerEvent(EventStringEnum::OnAWMSelected, true, gameObject()->name);
}

// The hide is sent at once and even when the delayed show was cancelled, so listeners must cope
// with a hide that had no show before it.
void WeaponZoomSelected::OnDisable() {
  if (wait_) StopCoroutine(wait_);
  wait_ = {};
  Bus().TriggerEvent(EventStringEnum::OnAWMSelected, false, gameObject()->name);
}

// ---- WeaponZoomBtn ------------------------------------------------------------------------

void WeaponZoomBtn::Awake() {
  _zoomBtn = GetComponent<engine::ui::Button>();
  // The icon is found through the pulse animation. Without such a child both stay empty, and the
  // button works with no icon or pulse.
  if (auto* pulse = gameObject()->GetComponentInChildren<engine::TweenAnimation>(true)) {
    _doScale = pulse;
    _zoomImgIcon = pulse->gameObject()->GetComponent<engine::ui::Image>();
  }
  if (_zoomBtn) {
    Ref<WeaponZoomBtn> self(this);
    _zoomBtn->onClick.AddListener([self] {
      if (auto* me = self.get()) me->OnClikZoomBtn();
    });
  }
}

void WeaponZoomBtn::OnEnable() {
  ShowZoomBtn(false, "");
  Bus().AddEventListener(EventStringEnum::OnAWMSelected, this, &WeaponZoomBtn::ShowZoomBtn);
}

void WeaponZoomBtn::OnDisable() {
  Bus().RemoveEventListener(EventStringEnum::OnAWMSelected, this, &WeaponZoomBtn::ShowZoomBtn);
}

// The name decides whose hide counts: after show A, show B, hide A, the button stays, and hide B
// then removes it.
void WeaponZoomBtn::ShowZoomBtn(bool isShow, const std::string& name) {
  if (isShow) {
    _usedName = name;
  } else if (!_usedName.empty() && _usedName != name) {
    return;  // another sniper weapon's hide must not hide the current one's button
  }
  _isCanZoom = isShow;
  // ZoomReload later asks the mission for this flag to choose its reload delay, so it has to
  // follow the held weapon.
  if (MissionControl* mission = MissionControl::Current()) mission->SetIsSniper(isShow);
  if (isShow) {
    SetShown(_zoomImgIcon.get(), true);
    if (_doScale) _doScale->DORestart();
    // The old timer must go before a new one starts. With animationDuration 1, a second show 1.5 s
    // after the first would otherwise have its pulse paused after only 0.5 s.
    if (pulse_) StopCoroutine(pulse_);
    pulse_ = StartCoroutine(StopPulseLater());
  } else {
    SetShown(_zoomImgIcon.get(), false);
    if (pulse_) StopCoroutine(pulse_);
    pulse_ = {};
    if (_doScale && _doScale->tween().IsPlaying()) _doScale->DOPause();
  }
}

// Pauses the pulse after twice animationDuration and leaves the icon visible. The handle is
// cleared first so that a later hide does not try to stop a finished coroutine.
Routine WeaponZoomBtn::StopPulseLater() {
  co_await WaitForSeconds(2.0f * animationDuration);
  pulse_ = {};
  if (_doScale) _doScale->DOPause();
}

// Hiding disables only the icon image and not the Button component, so _isCanZoom is what turns
// away a press while no sniper weapon is held.
void WeaponZoomBtn::OnClikZoomBtn() {
  if (_isCanZoom && WeaponHandleControl::Instance) WeaponHandleControl::Instance->OnAWMZoom();
}

void WeaponZoomBtn::Update() {
  if (_isCanZoom && kits::touch::TouchControls::Get().GetButtonDown("Zoom")) OnClikZoomBtn();
}

void WeaponZoomBtn::Serialize(engine::Archive& ar) { ar.Field("animationDuration", animationDuration); }

// ---- WeaponZoom ---------------------------------------------------------------------------

void WeaponZoom::Awake() {
  _zoomImg = GetComponent<engine::ui::Image>();
  _leftFrameImg = GameUtility::FindDeepChild<engine::ui::Image>(transform(), "Image_Left");
  _rightFrameImg = GameUtility::FindDeepChild<engine::ui::Image>(transform(), "Image_Right");
  _topFrameImg = GameUtility::FindDeepChild<engine::ui::Image>(transform(), "Image_Top");
  _bottomFrameImg = GameUtility::FindDeepChild<engine::ui::Image>(transform(), "Image_Bottom");
}

void WeaponZoom::OnEnable() {
  // Without the boot object (a mission scene started on its own) the screen is measured here, in
  // canvas units as the boot measures it: pixels would oversize the scope on a large screen.
  const BootState* boot = BootState::Current();
  // A boot object that has not measured yet (0) is no better than none.
  float height = boot && boot->ScreenHeight() > 0.0f ? boot->ScreenHeight() : ScreenHeightInCanvasUnits(transform());
  if (auto* rect = dynamic_cast<engine::ui::RectTransform*>(transform())) {
    // The overlay is made twice as wide as it is high: a height of 1080 units gives 2160 by 1080.
    rect->SetSizeWithCurrentAnchors(0, 2.0f * height);
    rect->SetSizeWithCurrentAnchors(1, height);
  }
  // Starts with the scope closed, which also clears the mission's zoom flag.
  OnZoom(false);
  Bus().AddEventListener(EventStringEnum::OnAWMZoomSelected, this, &WeaponZoom::OnZoom);
  Bus().AddEventListener(EventStringEnum::OnWeaponFired, this, &WeaponZoom::OnWeaponFired);
}

void WeaponZoom::OnDisable() {
  Bus().RemoveEventListener(EventStringEnum::OnAWMZoomSelected, this, &WeaponZoom::OnZoom);
  Bus().RemoveEventListener(EventStringEnum::OnWeaponFired, this, &WeaponZoom::OnWeaponFired);
  if (_doScaleY) _doScaleY.Kill();
  _doScaleY = {};
}

// Shows or hides the scope by switching its five images, not the object, because a disabled object
// would drop its event listeners and miss the next zoom.
void WeaponZoom::OnZoom(bool isZoom) {
  if (MissionControl* mission = MissionControl::Current()) mission->SetIsSniperZoom(isZoom);
  _isZooming = isZoom;
  transform()->SetLocalScale(Vector3(1.0f));
  for (auto* image :
       {_zoomImg.get(), _leftFrameImg.get(), _rightFrameImg.get(), _topFrameImg.get(), _bottomFrameImg.get()})
    SetShown(image, isZoom);
}

void WeaponZoom::OnWeaponFired() { DoAnimation(); }

// A kick has two halves of 0.1 s: up to scale 1.05 and height 20, then back to scale 1 and height
// 0. The way back always ends at local height 0, so the overlay has to rest there. Shots fired
// while the scope is closed do nothing.
void WeaponZoom::DoAnimation() {
  if (!_isZooming || !_zoomImg || !_zoomImg->enabled()) return;
  Transform* t = transform();
  // The transform may be gone by the time the first half ends, so the callback goes through a Ref
  // instead of the raw pointer.
  Ref<Transform> ref(t);
  _doScaleY = engine::DOScaleY(t, kKickScale, kKickSeconds).OnComplete([ref] {
    if (Transform* back = ref.get()) {
      engine::DOLocalMoveY(back, 0.0f, kKickSeconds);
      engine::DOScaleY(back, 1.0f, kKickSeconds);
    }
  });
  // Lasts as long as the stretch above, whose completion callback starts the way back for both
  // height and scale.
  engine::DOLocalMoveY(t, kKickHeight, kKickSeconds);
}

// ---- ReloadTimeLookPad --------------------------------------------------------------------

ReloadTimeLookPad* ReloadTimeLookPad::Instance = nullptr;

void ReloadTimeLookPad::Awake() {
  Instance = this;
  // The widgets are found by name once. Any that is missing stays empty and is skipped later,
  // while the countdown itself still runs.
  if (GameObject* root = GameObject::Find("UIRoot")) {
    trans_Crosshair = GameUtility::FindDeepChild(root->transform(), "UICrosshair");
    trans_ReloadTime = GameUtility::FindDeepChild(root->transform(), "ReloadTime");
  }
  if (trans_ReloadTime)
    m_FillImage = GameUtility::FindDeepChild<engine::ui::Image>(trans_ReloadTime.get(), "FillImage");
}

void ReloadTimeLookPad::OnDestroy() {
  // A pad that has already been replaced must not clear the newer one's entry.
  if (Instance == this) Instance = nullptr;
}

void ReloadTimeLookPad::OnStartReload() {
  WeaponHandleControl* control = WeaponHandleControl::Instance;
  // With no weapon control the duration is 0, and the method leaves below without touching the
  // crosshair.
  float d = control ? control->GetCurrentWeaponReloadDuration() : 0.0f;
  // An instant reload has no ring to show (and 1 / 0 would be the step).
  if (!(d > 0.0f)) return;
  time_weapon = d;
  float_amount = 1.0f;
  // The share of the ring removed per frame. At an assumed rate of 60, for example, a 2 s reload
  // would take 1/120 off each frame.
  OneUpdateAmount = 1.0f / (d * kAssumedFrameRate);
  if (trans_Crosshair) trans_Crosshair->gameObject()->SetActive(false);
  if (trans_ReloadTime) trans_ReloadTime->gameObject()->SetActive(true);
  if (m_FillImage) m_FillImage->SetFillAmount(1.0f);
  // Despite its name, isOver is true while the countdown runs; Update does nothing when it is
  // false.
  isOver = true;
}

void ReloadTimeLookPad::Update() {
  if (!isOver) return;
  time_weapon -= engine::Time::deltaTime();
  float_amount -= OneUpdateAmount;
  if (m_FillImage) m_FillImage->SetFillAmount(float_amount);
  // The remaining time, not the fill of the ring, decides when the crosshair comes back.
  if (time_weapon <= 0.0f) {
    if (trans_Crosshair) trans_Crosshair->gameObject()->SetActive(true);
    if (trans_ReloadTime) trans_ReloadTime->gameObject()->SetActive(false);
    isOver = false;
  }
}

// With a capacity of 30, GetCurrentWeaponItemAmmoClipCount() at 0 and GetWeaponItemAmmoCount() at
// 12, a press tries to buy and on success shows "-60". A first count of 1 or a second of 30 ends
// it before any purchase.
void ReloadTimeLookPad::OnPointerDown(engine::ui::PointerEventData&) {
  WeaponHandleControl* control = WeaponHandleControl::Instance;
  if (!control) return;
  int cap = control->GetCurrentWeaponMaxAmmoCount();
  if (cap <= 0) return;  // nothing held
  // The pad is where the player aims: a press buys a magazine only when the held weapon needs a
  // reload its spare rounds cannot pay for. A full magazine or rounds in reserve cost nothing.
  if (control->GetCurrentWeaponItemAmmoClipCount() > 0 || control->GetWeaponItemAmmoCount() >= cap) return;
  // The price shows only when it was paid.
  if (!UIBattleAmmo::BuyBullet()) return;
  if (BattleHud* hud = BattleHud::Current()) hud->BuyBulletShowUI("-" + std::to_string(2 * cap));
}

// ---- ZoomReload ---------------------------------------------------------------------------

bool ZoomReload::DoRemoveUnits(kits::fps::Weapon& bank, int amount) {
  // Tested before the units are taken, so the call that uses the last round schedules nothing; the
  // next call, which finds the weapon empty, does.
  if (bank.ammoCount <= 0) {
    auto* player = kits::fps::PlayerEventHandler::Of(gameObject());
    bool sniper;
    if (const MissionControl* mission = MissionControl::Current()) {
      sniper = mission->IsSniper();
    } else {
      // With no mission running, the catalogue record decides; a weapon it does not know counts as
      // not a sniper.
      WeaponItem* record = WeaponManager::Instance ? WeaponManager::Instance->FindWeapon(bank.weaponName()) : nullptr;
      sniper = record && record->weaponType == WeaponType::Sniper;
    }
    // Non-sniper weapons use one delay, and snipers use another that depends on whether the player
    // is zoomed in. A missing player counts as not zoomed.
    float delay =
        !sniper ? kReloadDelay : (player && player->Zoom.Active() ? kSniperZoomedReloadDelay : kSniperReloadDelay);
    // The reload runs after the delay, when the player may no longer exist, so the callback checks
    // the Ref first.
    Ref<kits::fps::PlayerEventHandler> ref(player);
    Invoke(
        [ref] {
          if (auto* p = ref.get()) p->AutoReload.Try();
        },
        delay);
  }
  // The base class handles the removal in every case; the scheduled reload does not affect the
  // result returned here.
  return PlayerInventory::DoRemoveUnits(bank, amount);
}

}  // namespace game
