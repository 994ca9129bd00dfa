/*
 * Simulates an ad network on the engine's frame clock, showing house ads taken from a callback.
 * Requests set a load time or open a view; BeginFrame compares those times with the unscaled
 * clock, finishes loads, advances the video on screen and then delivers notifications. Results
 * reach the listeners through one queue, which keeps their order and keeps callbacks out of the
 * requesting call. A video goes from Idle to Playing to Finished and back to Idle, and each
 * showing uses up the loaded video. Init must come before any load or showing can succeed.
 */
#include "kits/ads/AdNetwork.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <typeindex>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/image/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "kits/localization/LocalizationManager.h"

namespace kits::ads {

namespace {

// The layouts name their parts; a part may sit anywhere below the view's root.
engine::Transform* FindPart(engine::Transform* root, std::string_view name) {
  if (!root) return nullptr;
  for (engine::Transform* child : root->children()) {
    // The search is depth first: a child's whole subtree is searched before its next sibling, and
    // the first match wins if a name occurs twice.
    if (child->gameObject()->name == name) return child;
    if (engine::Transform* found = FindPart(child, name)) return found;
  }
  return nullptr;
}

// Returns null when the root, the named part or the component on it is missing. Callers test the
// result, which is what makes every part of a layout optional.
template <class T>
T* Part(engine::GameObject* root, std::string_view name) {
  engine::Transform* t = root ? FindPart(root->transform(), name) : nullptr;
  return t ? t->gameObject()->GetComponent<T>() : nullptr;
}

// The layout's box is the most the picture may cover; the picture keeps its own proportions in it.
void FitPicture(engine::ui::RawImage* image, const engine::Texture2D* texture) {
  auto* rect = dynamic_cast<engine::ui::RectTransform*>(image->gameObject()->transform());
  if (!rect || !texture || texture->width() <= 0 || texture->height() <= 0) return;
  const engine::Vector2 box = rect->sizeDelta();
  if (box.x <= 0 || box.y <= 0) return;
  // The wider of picture and box decides which side is filled. In a 400 x 200 box (ratio 2), an
  // 800 x 200 picture has aspect 4 and becomes 400 x 100; a 300 x 300 picture has aspect 1 and
  // becomes 200 x 200.
  const float aspect = static_cast<float>(texture->width()) / static_cast<float>(texture->height());
  rect->SetSizeDelta(aspect > box.x / box.y ? engine::Vector2{box.x, box.x / aspect}
                                            : engine::Vector2{box.y * aspect, box.y});
}

// Falls back to the English text when there is no localization manager or it lacks the term, so
// the ads work without translations.
std::string Term(const char* term, const char* english) {
  auto* loc = loc::LocalizationManager::TryInstance();
  return loc && loc->HasTerm(term) ? loc->GetTranslation(term) : english;
}

std::string CountdownText(int seconds) {
  std::string text = Term(AdNetwork::kCountdownTerm, "Reward in {0} s");
  // Only the first "{0}" is replaced, and a translation without one is shown as it stands. With 4
  // seconds left the English text becomes "Reward in 4 s".
  if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, std::to_string(seconds));
  return text;
}

}  // namespace

AdNetwork::AdNetwork() : AdNetwork(engine::Engine::Current(), AdSettings::Load()) {}

AdNetwork::AdNetwork(engine::Engine& engine, AdSettings settings) : engine_(engine), settings_(std::move(settings)) {}

AdNetwork::~AdNetwork() = default;

AdNetwork& AdNetwork::Instance() { return engine::Engine::Current().Service<AdNetwork>(); }

// Takes effect at once, also for a video that is playing: switching to Close can end it at the
// next update. NoFill does not end a showing in progress.
void AdNetwork::SetFillMode(FillMode mode) {
  settings_.fill = mode;
  if (mode == FillMode::NoFill) {
    // The inventory is gone: a video held for a showing goes with it.
    videoLoadsAt_ = -1;
    if (videoAvailable_) {
      videoAvailable_ = false;
      // The listener hears of a loss only if a video had been on offer, so it gets no repeated
      // "false".
      Queue([this] {
        if (videoListener_.availabilityChanged) videoListener_.availabilityChanged(false);
      });
    }
    return;
  }
  // Inventory came back: load a video as a network does once it has something to offer.
  if (initialised_ && !videoAvailable_ && videoLoadsAt_ < 0 && phase_ == VideoPhase::Idle)
    videoLoadsAt_ = Now() + settings_.loadSeconds;
}

double AdNetwork::Now() const { return engine_.time().unscaledTime; }

// Nothing runs here; BeginFrame empties the queue in the order it was filled.
void AdNetwork::Queue(std::function<void()> notification) { queued_.push_back(std::move(notification)); }

std::string AdNetwork::GetAdvertiserId() const {
  // Made from the install's device id, so it stays the same across runs as a phone's does.
  std::string hex;
  // Keeps the hexadecimal digits, in lower case, and drops separators and other characters.
  for (char c : engine_.app().device.deviceUniqueIdentifier)
    if (std::isxdigit(static_cast<unsigned char>(c)))
      hex += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Cuts or zero-pads to exactly 32 digits, which the substr calls below rely on. A device id of
  // "AB-12" gives "ab120000-0000-0000-0000-000000000000".
  hex.resize(32, '0');
  return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-" +
         hex.substr(20, 12);
}

// Only logs; a MISSING line does not stop the network from starting.
void AdNetwork::ValidateIntegration() const {
  auto line = [](const std::string& what, bool ok) {
    Debug::Log(std::string("Ad network integration: ") + what + (ok ? " - VERIFIED" : " - MISSING"));
  };
  auto& store = engine_.resources();
  const auto templateType = std::type_index(typeid(engine::Template));
  line("application key", !settings_.appKey.empty());
  line("client-side reward callbacks", clientSideCallbacks_);
  line("video layout " + settings_.videoLayout, store.Exists(templateType, settings_.videoLayout));
  line("banner layout " + settings_.bannerLayout, store.Exists(templateType, settings_.bannerLayout));
  line("source of house ads", static_cast<bool>(source_));
  Debug::Log(std::string("Ad network fill mode: ") + FillModeName(settings_.fill));
}

void AdNetwork::Init(std::string appKey) {
  if (initialised_) {
    Debug::LogWarning("Ad network: Init was called again; the first one stands");
    return;
  }
  initialised_ = true;
  appKey_ = std::move(appKey);
  Debug::Log("Ad network: initialised for app key " + appKey_ + (userId_.empty() ? "" : ", user " + userId_));
  // Under NoFill no load is scheduled; a later SetFillMode to another mode starts it instead.
  if (settings_.fill != FillMode::NoFill) videoLoadsAt_ = Now() + settings_.loadSeconds;
}

void AdNetwork::OnApplicationPause(bool paused) {
  Debug::Log(std::string("Ad network: application ") + (paused ? "paused" : "resumed"));
}

Creative AdNetwork::NextCreative() {
  std::vector<Creative> all = source_ ? source_() : std::vector<Creative>{};
  // With no source or an empty list the ad is blank: the view is still built, without a picture,
  // and a click opens nothing.
  if (all.empty()) return {};
  // One game after the other, so a player who watches several videos sees the whole catalogue.
  Creative pick = all[rotation_ % all.size()];
  // Videos and banners share this counter, so a banner load also moves the next video on. With
  // three ads the picks run 0, 1, 2, 0; the modulo also copes with a list whose length changes
  // between calls.
  ++rotation_;
  return pick;
}

// Builds a view from its layout template and fills in the parts it finds. Returns null when the
// template cannot be loaded or instantiated, which callers report as kNoLayout.
engine::GameObject* AdNetwork::BuildView(const std::string& layout, const Creative& creative, bool video) {
  auto tpl = engine_.resources().Load<engine::Template>(layout);
  if (!tpl) return nullptr;
  engine::GameObject* view = engine::Instantiate(*tpl);
  if (!view) return nullptr;
  view->name = video ? "HouseAdVideo" : "HouseAdBanner";
  // Without this a scene load would take the view away in the middle of a showing.
  engine::DontDestroyOnLoad(view);

  auto* picture = Part<engine::ui::RawImage>(view, video ? kVideoPicture : kBannerPicture);
  if (picture) {
    picture->SetTexture(creative.picture);
    // An ad without a picture hides the image object, so no empty box is drawn.
    picture->gameObject()->SetActive(creative.picture != nullptr);
    FitPicture(picture, creative.picture.get());
  }
  if (auto* name = Part<engine::ui::Text>(view, video ? kVideoName : kBannerName)) name->SetText(creative.gameName);
  if (auto* install = Part<engine::ui::Button>(view, video ? kVideoInstall : kBannerInstall)) {
    // The ad is captured by value, so the button keeps opening the ad it shows even after the
    // member holding the current one is replaced.
    install->onClick.AddListener([this, video, creative] {
      if (video) {
        Debug::Log("Ad network: video clicked (" + creative.packageId + ")");
        Queue([this] {
          if (videoListener_.clicked) videoListener_.clicked(placement_);
        });
      } else {
        Debug::Log("Ad network: banner clicked (" + creative.packageId + ")");
        Queue([this] {
          if (bannerListener_.clicked) bannerListener_.clicked();
          if (bannerListener_.leftApplication) bannerListener_.leftApplication();
        });
      }
      // The link opens during the click itself, while the listener hears of the click later
      // through the queue.
      OpenClick(creative);
    });
  }
  if (video)
    if (auto* close = Part<engine::ui::Button>(view, kVideoClose)) close->onClick.AddListener([this] { CloseVideo(); });
  return view;
}

void AdNetwork::OpenClick(const Creative& creative) {
  if (!creative.clickUrl.empty()) engine::Application::OpenURL(creative.clickUrl);
}

// ---- banner ----------------------------------------------------------------------------------

void AdNetwork::LoadBanner(BannerSize, BannerPosition) {
  if (!initialised_) {
    Queue([this] {
      if (bannerListener_.loadFailed) bannerListener_.loadFailed({kNotInitialised, "the network is not initialised"});
    });
    return;
  }
  if (bannerLoadsAt_ >= 0) return;  // one load at a time; its answer covers this request too
  // The old banner goes as soon as a new load starts, so none is held until the load finishes.
  DestroyBanner();
  bannerLoadsAt_ = Now() + settings_.loadSeconds;
}

// Has no effect before a banner has loaded; a request made too early is not remembered.
void AdNetwork::DisplayBanner() {
  if (banner_) banner_->SetActive(true);
}

void AdNetwork::HideBanner() {
  if (banner_) banner_->SetActive(false);
}

void AdNetwork::DestroyBanner() {
  if (banner_) engine::Component::Destroy(banner_.get());
  banner_.reset();
}

bool AdNetwork::bannerLoaded() const { return static_cast<bool>(banner_); }

bool AdNetwork::bannerShown() const { return banner_ && banner_->activeSelf(); }

// ---- rewarded video --------------------------------------------------------------------------

bool AdNetwork::videoShowing() const { return phase_ != VideoPhase::Idle; }

// Each refusal is logged and queued as showFailed, and nothing is reported from inside the call.
// The first three checks leave the state untouched; past them the loaded video is spent, so every
// later failure must schedule the next load itself.
void AdNetwork::ShowRewardedVideo(const std::string& placementName) {
  auto fail = [this](AdError error) {
    Debug::LogWarning("Ad network: the video cannot show: " + error.description);
    Queue([this, error] {
      if (videoListener_.showFailed) videoListener_.showFailed(error);
    });
  };
  if (!initialised_) return fail({kNotInitialised, "the network is not initialised"});
  // Tested before availability because no video is held during a showing; the other order would
  // report kNoFill instead of kAlreadyShowing.
  if (phase_ != VideoPhase::Idle) return fail({kAlreadyShowing, "a video is already showing"});
  if (!videoAvailable_) return fail({kNoFill, "no video is available"});

  // A showing uses up the loaded video, whatever happens to it; the next one loads afterwards.
  videoAvailable_ = false;
  Queue([this] {
    if (videoListener_.availabilityChanged) videoListener_.availabilityChanged(false);
  });
  if (settings_.fill == FillMode::Fail) {
    videoLoadsAt_ = Now() + settings_.loadSeconds;
    return fail({kShowFailed, "the video could not be played"});
  }
  videoCreative_ = NextCreative();
  engine::GameObject* view = BuildView(settings_.videoLayout, videoCreative_, true);
  if (!view) {
    videoLoadsAt_ = Now() + settings_.loadSeconds;
    return fail({kNoLayout, "no video layout at " + settings_.videoLayout});
  }
  video_ = view;
  placement_ = Placement{};
  placement_.placementName = placementName;
  phase_ = VideoPhase::Playing;
  videoOpenedAt_ = Now();
  // No real count-down value is negative, so -1 forces the first update to write the text.
  shownSeconds_ = -1;
  Debug::Log("Ad network: showing a video of " +
             (videoCreative_.gameName.empty() ? "the publisher" : videoCreative_.gameName));
  // Sets the bar and count-down now, so the view does not appear with the template's own values
  // until the next frame.
  UpdateVideo();
  Queue([this] {
    if (videoListener_.opened) videoListener_.opened();
    if (videoListener_.started) videoListener_.started();
  });
}

void AdNetwork::UpdateVideo() {
  if (phase_ == VideoPhase::Idle) return;
  const double played = Now() - videoOpenedAt_;
  // Half of rewardSeconds caps the early close, so it comes before the reward even for short
  // videos: with 1.5 and 5 s it is 1.5 s, with 1.5 and 2 s it is 1 s. This test precedes the
  // reward test, so one long frame that passes both times still ends without a reward.
  if (phase_ == VideoPhase::Playing && settings_.fill == FillMode::Close &&
      played >= std::min<double>(settings_.earlyCloseSeconds, settings_.rewardSeconds * 0.5)) {
    Debug::Log("Ad network: the viewer left the video before its end");
    EndVideo();
    return;
  }
  if (phase_ == VideoPhase::Playing && played >= settings_.rewardSeconds) {
    // Leaving Playing is what limits the reward to one per showing. The view stays open until it
    // is closed.
    phase_ = VideoPhase::Finished;
    Debug::Log("Ad network: the video played to its end");
    Queue([this] {
      if (videoListener_.ended) videoListener_.ended();
      if (videoListener_.rewarded) videoListener_.rewarded(placement_);
    });
  }
  engine::GameObject* view = video_.get();
  if (!view) {
    // The view went (a scene tore it down with force): the showing ends as a close.
    EndVideo();
    return;
  }
  // Held at 1 once the video has finished, since played time keeps growing while the view stays
  // open. The division needs a rewardSeconds above zero.
  const float progress = static_cast<float>(std::clamp(played / settings_.rewardSeconds, 0.0, 1.0));
  if (auto* bar = Part<engine::ui::Image>(view, kVideoProgress)) bar->SetFillAmount(progress);
  // Rounding up keeps the display at 1 or more until the reward: with 5 s in all, 0.3 s played
  // shows 5 and 4.2 s played shows 1.
  const int left = phase_ == VideoPhase::Finished ? 0 : static_cast<int>(std::ceil(settings_.rewardSeconds - played));
  // The text changes about once a second, so it is looked up and set only when the number differs.
  if (left != shownSeconds_) {
    shownSeconds_ = left;
    if (auto* countdown = Part<engine::ui::Text>(view, kVideoCountdown))
      countdown->SetText(left > 0 ? CountdownText(left) : Term(kRewardedTerm, "Reward earned!"));
  }
}

void AdNetwork::CloseVideo() {
  // A second click, or one after the showing has ended, must not queue another closed
  // notification.
  if (phase_ == VideoPhase::Idle) return;
  EndVideo();
}

// Common end of every showing, whether finished, left early or with its view gone. If the reward
// was earned, ended and rewarded were queued earlier and so arrive before closed.
void AdNetwork::EndVideo() {
  phase_ = VideoPhase::Idle;
  if (video_) engine::Component::Destroy(video_.get());
  video_.reset();
  Queue([this] {
    if (videoListener_.closed) videoListener_.closed();
  });
  // The next video starts loading from this moment, not from when the last one opened.
  if (settings_.fill != FillMode::NoFill) videoLoadsAt_ = Now() + settings_.loadSeconds;
}

// ---- the network's clock ---------------------------------------------------------------------

void AdNetwork::BeginFrame() {
  const double now = Now();
  if (videoLoadsAt_ >= 0 && now >= videoLoadsAt_) {
    // The time is cleared first, so each scheduled load completes once.
    videoLoadsAt_ = -1;
    if (settings_.fill != FillMode::NoFill && !videoAvailable_) {
      videoAvailable_ = true;
      Queue([this] {
        if (videoListener_.availabilityChanged) videoListener_.availabilityChanged(true);
      });
    }
  }
  if (bannerLoadsAt_ >= 0 && now >= bannerLoadsAt_) {
    bannerLoadsAt_ = -1;
    engine::GameObject* view = nullptr;
    // The mode is read when the load completes, so switching to NoFill during the load turns it
    // into a kNoFill failure.
    if (settings_.fill != FillMode::NoFill) {
      bannerCreative_ = NextCreative();
      view = BuildView(settings_.bannerLayout, bannerCreative_, false);
    }
    if (view) {
      // A banner stays hidden until DisplayBanner is called.
      view->SetActive(false);
      banner_ = view;
      Queue([this] {
        if (bannerListener_.loaded) bannerListener_.loaded();
      });
    } else {
      AdError error = settings_.fill == FillMode::NoFill
                          ? AdError{kNoFill, "no banner is available"}
                          : AdError{kNoLayout, "no banner layout at " + settings_.bannerLayout};
      Queue([this, error] {
        if (bannerListener_.loadFailed) bannerListener_.loadFailed(error);
      });
    }
  }
  // Runs before delivery, so an end or reward reached in this frame is also reported in it.
  UpdateVideo();

  // Deliver what is due; notifications queued by a listener go out next frame.
  std::vector<std::function<void()>> due;
  // Swapping lets listeners queue more notifications without changing the vector being walked.
  due.swap(queued_);
  for (auto& notify : due) {
    // An exception from one notification is logged, and those after it still go out.
    try {
      notify();
    } catch (const std::exception& e) {
      Debug::LogError(std::string("Ad network: a listener failed: ") + e.what());
    }
  }
}

}  // namespace kits::ads
