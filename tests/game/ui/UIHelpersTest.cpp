// Click handlers and their sound, toasts, the cash display, the ripple, the
// scaler adaptation and the packaged templates.
#include <gmock/gmock.h>

#include <cmath>

#include "GameUITest.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Instantiate.h"
#include "engine/image/Texture.h"
#include "engine/tween/Tween.h"
#include "engine/ui/automation/ScriptRunner.h"
#include "game/audio/AudioManager.h"
#include "game/core/ResourceManager.h"
#include "game/persistence/ArchiveData.h"

namespace game::ui_test {
namespace {

using ::testing::ElementsAre;
using namespace engine::ui;

// Plays silently and remembers which clips started.
class RecordingBackend : public engine::SilentBackend {
 public:
  explicit RecordingBackend(int voices) : SilentBackend(voices) {}
  // The base class decides whether the voice starts, and the clip's name is recorded only when it
  // reports success. A refused start leaves no trace, so the list holds clips that really began.
  bool Start(int voice, const std::shared_ptr<const engine::AudioClip>& clip,
             const engine::VoiceStart& start) override {
    bool ok = SilentBackend::Start(voice, clip, start);
    if (ok) started.push_back(clip->name);
    return ok;
  }
  // Clip names in start order. Nothing trims the list, so a test that looks at one tap alone
  // clears it first.
  std::vector<std::string> started;
};

// Shared set-up for the helper tests. Controls and audio are built on request, so a test that
// loads a whole scene or wants no audio manager simply leaves those calls out.
class HelpersTest : public GameUITest {
 protected:
  /// A canvas with one button and one toggle, laid out for taps.
  void MakeControls() {
    GameObject* root = GameObject::Create("Canvas");
    root->AddComponent<Canvas>();
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    // The two centres lie 400 units apart and each control is 160 wide, which leaves 240 units
    // between them. A tap at the middle of one cannot land on the other.
    button = MakeControl(root, "btn_Buy", {-200, 0})->AddComponent<Button>();
    toggle = MakeControl(root, "tg_Music", {200, 0})->AddComponent<Toggle>();
  }
  // The RectTransform is put in place before parenting, because the size and position below are
  // set through it. Static, so it needs no fixture state and also serves to add children such as
  // the ripple's picture.
  static GameObject* MakeControl(GameObject* parent, const char* name, Vector2 pos) {
    GameObject* go = GameObject::Create(name);
    auto* rt = go->UseTransform<RectTransform>();
    go->transform()->SetParent(parent->transform(), false);
    rt->SetSizeDelta({160, 80});
    rt->SetAnchoredPosition(pos);
    go->AddComponent<Image>();
    return go;
  }
  /// The packaged audio manager set-up, playing on a recording backend.
  RecordingBackend* UseRecordingAudio() {
    // Registration comes before Instantiate because the template names its components by type
    // string.
    RegisterGameAudioComponents();
    auto backend = std::make_unique<RecordingBackend>(engine::AudioSystem::kVoiceCount);
    // The raw pointer has to be taken before the move empties the unique_ptr. The audio system
    // owns the backend from then on, so the returned pointer is good only while that backend stays
    // in use.
    RecordingBackend* recorder = backend.get();
    engine->Service<engine::AudioSystem>().UseBackend(std::move(backend));
    // Both sources have playOnAwake off, so neither starts a clip by itself and the recorder
    // begins with an empty list.
    Template t;
    t.root = Json::parse(
        R"({"name": "AudioManager", "components": [{"type": "AudioManager"}], "children": [
        {"name": "AudioSource_Music", "components": [{"type": "AudioSource", "playOnAwake": false}]},
        {"name": "AudioSource_Sound", "components": [{"type": "AudioSource", "playOnAwake": false}]}]})");
    EXPECT_NE(Instantiate(t), nullptr);
    // No frame has run yet: the manager must have set its instance during Instantiate.
    EXPECT_NE(AudioManager::instance, nullptr);
    return recorder;
  }
  // Null until MakeControls runs. The canvas hierarchy holds the component, this is only a way to
  // reach it.
  Button* button = nullptr;
  Toggle* toggle = nullptr;
};

// ---- EventTriggerListener
// --------------------------------------------------------------------

TEST_F(HelpersTest, TheClickSoundPlaysBeforeTheHandlerOnlyWhenAsked) {
  RecordingBackend* audio = UseRecordingAudio();
  MakeControls();
  // Copied from inside the handler, not read after the tap. A sound started after the handler
  // would leave this copy empty, although the recorder's final list would look the same.
  std::vector<std::string> heardByHandler;
  EventTriggerListener::OnClickAddListener(
      button, [&] { heardByHandler = audio->started; }, true);
  Tap(button->gameObject());
  EXPECT_THAT(heardByHandler, ElementsAre("Sound_Button")) << "the sound had started when the handler ran";

  // Placed 200 units above the other two controls. With heights of 80 that leaves 120 units clear,
  // so the tap reaches this button only.
  GameObject* quiet = MakeControl(button->transform()->parent()->gameObject(), "btn_Quiet", {0, 200});
  int quietClicks = 0;
  EventTriggerListener::OnClickAddListener(
      quiet->AddComponent<Button>(), [&] { ++quietClicks; }, false);
  // Without this wait the silence checked below could come from the repeat window instead of from
  // the false flag.
  driver->RunFor(1.0f);  // past the audio manager's repeat window
  audio->started.clear();
  Tap(quiet);
  EXPECT_EQ(quietClicks, 1);
  EXPECT_TRUE(audio->started.empty());

  // The toggle starts off, so two taps report true and then false. The flag passed is true, yet
  // the recorder must stay empty.
  std::vector<bool> states;
  EventTriggerListener::OnToggleValueChangedListener(
      toggle, [&](bool on) { states.push_back(on); }, true);
  Tap(toggle->gameObject());
  Tap(toggle->gameObject());
  EXPECT_THAT(states, ElementsAre(true, false));
  EXPECT_TRUE(audio->started.empty()) << "toggles change state silently, whatever the flag";
}

TEST_F(HelpersTest, WithoutAnAudioManagerAClickStillRunsItsHandler) {
  MakeControls();
  // The listener below asks for a sound while there is no manager to play it, and the handler must
  // run all the same.
  ASSERT_EQ(AudioManager::instance, nullptr);
  int clicks = 0;
  EventTriggerListener::OnClickAddListener(
      button, [&] { ++clicks; }, true);
  Tap(button->gameObject());
  EXPECT_EQ(clicks, 1);
  // The streamed front() is evaluated only when the check fails, which means the list has an
  // entry, so an empty list is not read.
  EXPECT_TRUE(Log::Errors().empty()) << Log::Errors().front();
}

TEST_F(HelpersTest, CapturedValuesAreHandedBackAndNullControlsIgnored) {
  MakeControls();
  int sounds = 0;
  // Replaces the player behind the click sound, so a sound can be counted without any audio
  // set-up.
  EventTriggerListener::SetClickSoundPlayer([&] { ++sounds; });
  std::vector<std::string> calls;
  int slot = 2;
  EventTriggerListener::OnClickAddListener(
      button, std::function<void(int)>([&](int i) { calls.push_back("one " + std::to_string(i)); }), slot);
  slot = 5;  // captured when attached, not when clicked
  EventTriggerListener::OnClickAddListener<int, std::string>(
      button, [&](int i, std::string s) { calls.push_back("two " + std::to_string(i) + " " + s); }, 7, "AK47");
  EventTriggerListener::OnClickAddListener<int, int, bool>(
      button, [&](int a, int b, bool c) { calls.push_back("three " + std::to_string(a + b) + (c ? " y" : " n")); }, 1,
      2, true);
  // One tap runs all three listeners in the order they were attached. The first still gets 2
  // although slot is now 5, the third adds 1 + 2 to get 3 and turns true into "y".
  Tap(button->gameObject());
  EXPECT_THAT(calls, ElementsAre("one 2", "two 7 AK47", "three 3 y"));
  EXPECT_EQ(sounds, 0) << "the value forms play no sound";

  // With a null control each helper must return without logging, and Get must give back null
  // because there is no object to put a relay on.
  EventTriggerListener::OnClickAddListener(
      nullptr, [] {}, true);
  EventTriggerListener::OnToggleValueChangedListener(
      nullptr, [](bool) {}, true);
  EventTriggerListener::AddEventListener(EventTriggerType::PointerDown, nullptr, [] {});
  EXPECT_EQ(EventTriggerListener::Get(nullptr), nullptr);
  EXPECT_TRUE(Log::Errors().empty());
}

TEST_F(HelpersTest, PointerEventsReachTriggerEntriesAndTheRelay) {
  MakeControls();
  GameObject* pad = button->gameObject();
  std::vector<std::string> seen;
  // Both entries below go to the same object and must share one EventTrigger, the second call
  // finding the component the first one added.
  EventTriggerListener::AddEventListener(EventTriggerType::PointerDown, pad, [&] { seen.push_back("down"); });
  EventTriggerListener::AddEventListener<int>(
      EventTriggerType::PointerUp, pad, [&](int n) { seen.push_back("up " + std::to_string(n)); }, 4);
  EXPECT_EQ(pad->GetComponents<EventTrigger>().size(), 1u) << "one trigger component, added once";

  // Get returns the same relay on repeated calls, so the position and callbacks set here sit on
  // the component that receives the events.
  EventTriggerListener* relay = EventTriggerListener::Get(pad);
  EXPECT_EQ(EventTriggerListener::Get(pad), relay);
  relay->pos = 9;
  relay->onClick = [&](GameObject* go, int pos) { seen.push_back("click " + go->name + " " + std::to_string(pos)); };
  relay->onPointDown = [&](GameObject*, int pos) { seen.push_back("relay down " + std::to_string(pos)); };
  Tap(pad);
  // The trigger component was added before the relay and hears the press first. The click follows
  // the release, and both relay callbacks hand back the stored pos of 9.
  EXPECT_THAT(seen, ElementsAre("down", "relay down 9", "up 4", "click btn_Buy 9"));
}

// ---- Tips
// ------------------------------------------------------------------------------------

TEST_F(HelpersTest, ToastsLastTheirOwnTimeOnThePopUpLayer) {
  UIMainController* menu = LoadMenu();
  ASSERT_NE(GameUtility::ist, nullptr);
  GameUtility::ist->CreateDoMoveTips("first");
  // A Ref turns empty when its object is destroyed, so it can still be tested after the toast is
  // gone. A raw pointer would dangle by then.
  Ref<GameObject> first = GameObject::Find("Tips");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->transform()->parent(), menu->uiRootHelp->transform()) << "drawn above every window";
  // Moving the toast under the menu's layer must not leave a compensating scale on it.
  EXPECT_EQ(first->transform()->localScale(), Vector3(1.0f));
  EXPECT_EQ(first->GetComponent<Tips>()->stringContent->text(), "first");

  driver->RunFor(1.0f);
  GameUtility::ist->CreateDoMoveTips("second");
  // Both toasts may carry the same name, so Find could return the first again. The newest one is
  // the last child of the help layer.
  Ref<GameObject> second =
      menu->uiRootHelp->transform()->GetChild(menu->uiRootHelp->transform()->childCount() - 1)->gameObject();
  ASSERT_NE(second.get(), first.get());
  driver->RunFor(0.1f);  // past the fade-in
  EXPECT_TRUE(engine::ui::automation::ScriptRunner::IsVisible(first.get()));
  EXPECT_TRUE(engine::ui::automation::ScriptRunner::IsVisible(second.get()));

  // The first toast is now 1.0 + 0.1 + 0.95 = 2.05 s old and the second 1.05 s, so only the first
  // has passed its 2 s.
  driver->RunFor(0.95f);  // 2.05 s after the first
  EXPECT_FALSE(first) << "the first toast went after 2 s";
  EXPECT_TRUE(second);
  // Brings the second toast to 2.05 s as well.
  driver->RunFor(1.0f);
  EXPECT_FALSE(second) << "and the second 1 s later";
}

TEST_F(HelpersTest, WithoutAMenuAToastStaysWhereItWasMadeAndStillShows) {
  LoadScene("GameUIMission");
  GameUtility::ist->CreateDoMoveTips("Grenade ready");
  GameObject* toast = GameObject::Find("Tips");
  ASSERT_NE(toast, nullptr);
  // A null parent means the toast is a root object, as this scene offers no help layer to move it
  // to.
  EXPECT_EQ(toast->transform()->parent(), nullptr);
  Step();
  EXPECT_TRUE(engine::ui::automation::ScriptRunner::IsVisible(toast)) << "it carries its own canvas";

  // A toast told to last no time (or nonsense) goes at once instead of never.
  for (float life : {0.0f, -3.0f, std::nanf("")}) {
    // Built straight from the template so that ShowTips can be given the odd lifetimes. NaN
    // compares false with every number, so a plain test for zero or less would let it through.
    GameObject* go = Instantiate(*ResourceManager::Instance().GetTips());
    Ref<GameObject> ref = go;
    go->GetComponent<Tips>()->ShowTips("x", life);
    Step();
    EXPECT_FALSE(ref) << life;
  }
}

// ---- AssetCoin
// -------------------------------------------------------------------------------

class AssetCoinTest : public HelpersTest {
 protected:
  void SetUp() override {
    HelpersTest::SetUp();
    // The balance is stored before the menu loads because the display reads it when it starts.
    // Every test here begins from 500.
    ArchiveData::Instance().SetPlayerCash(500);
    LoadMenu();
    coin = GameObject::Find("AssetCoin")->GetComponent<AssetCoin>();
    ASSERT_NE(coin, nullptr);
  }
  std::string Shown() const { return coin->_coinNumTxt->text(); }
  /// Changes the stored cash as the archive does and announces it.
  static void ChangeCash(int to) {
    // The event carries only the old balance. The new one therefore has to be in the archive
    // before the event goes out, and the old one has to be read before it is overwritten.
    int old = ArchiveData::Instance().GetPlayerCash();
    ArchiveData::Instance().SetPlayerCash(to);
    EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent(EventStringEnum::OnMoneyNumChanged, old);
  }
  /// What the display shows each frame until the count ends.
  std::vector<int> CountFrames() {
    std::vector<int> shown;
    // The limit of 200 frames makes a count that does not end fail its test instead of hanging it.
    // The result is empty when no count was running on entry.
    for (int i = 0; i < 200 && coin->IsCounting(); ++i) {
      Step();
      shown.push_back(std::stoi(Shown()));
    }
    return shown;
  }
  AssetCoin* coin = nullptr;
};

TEST_F(AssetCoinTest, CountsFromTheOldBalanceToTheNewInFiftySteps) {
  EXPECT_EQ(Shown(), "500") << "the stored balance when it starts";
  EXPECT_EQ(coin->currentDisplay, 500);
  ChangeCash(1000);
  std::vector<int> shown = CountFrames();
  // A change of 500 in 50 steps is 10 a frame, so index 0 shows 510 and index 49 shows 1000. The
  // size check also keeps the loop below inside the vector.
  ASSERT_GE(shown.size(), 50u);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(shown[i], 510 + 10 * i) << "frame " << i;
  EXPECT_EQ(coin->currentDisplay, 1000);
  EXPECT_EQ(coin->addTo, 1000);

  ChangeCash(1000000);
  CountFrames();
  EXPECT_EQ(Shown(), "1000000") << "plain digits, no grouping";
}

TEST_F(AssetCoinTest, ASmallSpendStillArrives) {
  ChangeCash(470);  // 30 down: rounding the step up would give 0
  // -30 / 50 is -0.6, yet the first frame shows 499, a step of -1. Going on at that pace takes 30
  // frames, well inside the limit of CountFrames.
  std::vector<int> shown = CountFrames();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), 470);
  EXPECT_EQ(shown.front(), 499);
  EXPECT_EQ(coin->currentDisplay, 470);

  // Going down from 470 at 9 a frame, 52 steps leave 2. The last step must stop at the target, as
  // a full one would show -7.
  ChangeCash(0);
  shown = CountFrames();
  EXPECT_EQ(shown.front(), 461) << "ceil(-470 / 50) = -9";
  EXPECT_EQ(shown.back(), 0);
}

TEST_F(AssetCoinTest, HiddenItStopsListeningAndLandsACountInProgress) {
  ChangeCash(1000);
  // Five frames at 10 each have brought the display to about 550, so the count is still under way
  // when the object is hidden.
  Step(5);
  coin->gameObject()->SetActive(false);
  // Checked without another frame: hiding finishes the count on the spot, so no half-way figure is
  // left for when it is shown again.
  EXPECT_EQ(Shown(), "1000");
  EXPECT_EQ(coin->currentDisplay, 1000);
  ChangeCash(2000);  // not listening
  EXPECT_EQ(coin->addTo, 1000);
  coin->gameObject()->SetActive(true);
  // The old balance announced here is 2000, a figure the display missed while hidden. It must
  // still end on the new one.
  ChangeCash(2500);
  CountFrames();
  EXPECT_EQ(Shown(), "2500");
}

TEST_F(AssetCoinTest, ItsAddButtonOnlyClicks) {
  int sounds = 0;
  EventTriggerListener::SetClickSoundPlayer([&] { ++sounds; });
  // The display's own listener was attached with the default player; a fresh
  // one shows the flag.
  GameObject* copy = Instantiate(coin->gameObject(), coin->transform()->parent());
  // Gives the copy a frame to start up before it is tapped.
  Step();
  int before = ArchiveData::Instance().GetPlayerCash();
  Tap(copy->transform()->FindDeep("Button_Add")->gameObject());
  EXPECT_EQ(sounds, 1);
  // The button plays its sound and leaves the balance alone.
  EXPECT_EQ(ArchiveData::Instance().GetPlayerCash(), before);
}

// ---- DoScaleAnimation
// ------------------------------------------------------------------------

TEST_F(HelpersTest, RipplesStartEverySecondGrowFadeAndGo) {
  MakeControls();
  GameObject* host = button->gameObject();
  // The label becomes child 0 and the ring child 1, the place where the component looks for its
  // picture.
  MakeControl(host, "Label", {0, 0});
  GameObject* ring = MakeControl(host, "Ripple", {0, 0});
  // The original is hidden, so a visible copy shows that the component switches its copies on.
  ring->SetActive(false);
  auto* ripple = host->AddComponent<DoScaleAnimation>();
  ASSERT_TRUE(ripple->createImg);
  // Counts by the clone's name, which leaves out the label and the original ring.
  auto copies = [&] {
    int n = 0;
    for (Transform* c : host->transform()->children()) n += c->gameObject()->name == "Ripple(Clone)" ? 1 : 0;
    return n;
  };

  driver->RunFor(0.9f);
  EXPECT_EQ(copies(), 0);
  driver->RunFor(0.2f);  // 1.1 s
  ASSERT_EQ(copies(), 1);
  GameObject* first = nullptr;
  for (Transform* c : host->transform()->children())
    if (c->gameObject()->name == "Ripple(Clone)") first = c->gameObject();
  EXPECT_TRUE(first->activeSelf());
  // The label has index 0 and the ring index 1, so a copy placed directly after the ring gets 2.
  EXPECT_EQ(first->transform()->GetSiblingIndex(), 2) << "right above the picture it copies";
  // The copy is only about 0.1 s into its 1.5 s, so it should have grown a little and lost a
  // little alpha. Ranges are used because the exact frame it started on may vary.
  float scale = first->transform()->localScale().x;
  float alpha = first->GetComponent<Image>()->color.a;
  EXPECT_GT(scale, 1.0f);
  EXPECT_LT(scale, 1.2f);
  EXPECT_LT(alpha, 0.5f);
  EXPECT_GT(alpha, 0.3f);

  driver->RunFor(1.0f);  // 2.1 s: the second started, the first still fading
  EXPECT_EQ(copies(), 2);
  // The first copy, started at 1 s, ends at 2.5 s. The second, from 2 s, is still fading and the
  // third is not due until 3 s.
  driver->RunFor(0.5f);  // 2.6 s: the first lived its 1.5 s
  EXPECT_EQ(copies(), 1);

  // The host is destroyed while a ripple is still running. The next 2 s would show any repeat or
  // animation that goes on touching the destroyed objects as a logged error.
  Ref<GameObject> hostRef = host;
  Component::Destroy(host);
  driver->RunFor(2.0f);
  EXPECT_FALSE(hostRef);
  EXPECT_TRUE(Log::Errors().empty()) << Log::Errors().front();
}

TEST_F(HelpersTest, ARippleWithoutAPictureWarnsAndDoesNothing) {
  MakeControls();
  // The button has no children here, so there is no child 1. Running for 2 s passes the time at
  // which a first ripple would have appeared.
  button->gameObject()->AddComponent<DoScaleAnimation>();
  driver->RunFor(2.0f);
  EXPECT_TRUE(Log::Contains("no image on child 1", LogLevel::Warning));
  EXPECT_EQ(button->transform()->childCount(), 0);
}

// ---- UIAdaptation
// ----------------------------------------------------------------------------

struct Screen {
  int width, height;
  // The expected scaler match: 1 scales by height, 0 by width.
  float match;
  // Found by GoogleTest through the argument's type, so a failing case prints its size instead of
  // raw bytes.
  friend void PrintTo(const Screen& s, std::ostream* os) { *os << s.width << " x " << s.height; }
};

class AdaptationTest : public GameUITest, public ::testing::WithParamInterface<Screen> {};

TEST_P(AdaptationTest, WiderThanTheReferenceMatchesHeight) {
  const Screen& s = GetParam();
  SetScreen(s.width, s.height);
  EXPECT_EQ(UIAdaptation::MatchFor(s.width, s.height), s.match);
  GameObject* root = GameObject::Create("UIRoot");
  root->UseTransform<RectTransform>();
  auto* canvas = root->AddComponent<Canvas>();
  auto* scaler = root->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
  // Starts at a value no case expects, so a scaler that was not adapted fails for every screen.
  scaler->matchWidthOrHeight = 0.5f;
  root->AddComponent<UIAdaptation>();
  Step();
  EXPECT_EQ(scaler->matchWidthOrHeight, s.match);
  // For 2340 x 1080 the scale is 1080 / 750 = 1.44, giving a canvas of 1625 x 750. For 1024 x 768
  // it is 1024 / 1334, about 0.768, giving 1334 x 1000.5.
  const float scale = s.match == 1.0f ? s.height / 750.0f : s.width / 1334.0f;
  EXPECT_NEAR(UIAdaptation::ScaleFactor(), scale, 1e-4f);
  EXPECT_NEAR(canvas->scaleFactor(), scale, 1e-4f);
  EXPECT_NEAR(UIAdaptation::Width(), s.width / scale, 0.01f);
  EXPECT_NEAR(UIAdaptation::Height(), s.height / scale, 0.01f);
  // Hiding the object withdraws it as the default manager, and the static size then reads 0
  // instead of keeping the last screen's value.
  root->SetActive(false);
  EXPECT_EQ(UIAdaptation::defaultManager, nullptr);
  EXPECT_EQ(UIAdaptation::Width(), 0.0f);
}

// The reference ratio is 1334 / 750, about 1.779. The case with exactly that ratio fixes the
// comparison as strict: equal counts as not wider and matches width.
INSTANTIATE_TEST_SUITE_P(Screens, AdaptationTest,
                         ::testing::Values(Screen{2340, 1080, 1.0f},  // 2.1667
                                           Screen{1334, 750, 0.0f},   // exactly the reference: not wider
                                           Screen{1024, 768, 0.0f},   // 1.3333
                                           Screen{750, 1334, 0.0f}),
                         [](const auto& param) {
                           // Test names may not contain spaces, so the form PrintTo writes cannot
                           // be used here.
                           return std::to_string(param.param.width) + "x" + std::to_string(param.param.height);
                         });

// ---- packaged templates
// ----------------------------------------------------------------------

TEST_F(GameUITest, ThePackagedWrapperAndToastTemplatesAreComplete) {
  auto panel = ResourceManager::Instance().GetUIWindowPanelPrefab();
  ASSERT_TRUE(panel);
  GameObject* wrapper = Instantiate(*panel);
  ASSERT_NE(wrapper, nullptr);
  auto* component = wrapper->GetComponent<UIWindowPanel>();
  ASSERT_NE(component, nullptr);
  ASSERT_TRUE(component->bgImage);
  EXPECT_LT(component->bgImage->color.a, 1.0f) << "a translucent backdrop";
  // Only the image component is switched off. The window sits inside this wrapper, so deactivating
  // the object would take the window with it.
  component->HideBg();
  EXPECT_TRUE(wrapper->activeSelf()) << "hiding the backdrop never hides the window";
  EXPECT_FALSE(component->bgImage->enabled());
  component->ShowBg();
  EXPECT_TRUE(component->bgImage->enabled());

  GameObject* toast = Instantiate(*ResourceManager::Instance().GetTips());
  ASSERT_NE(toast, nullptr);
  auto* tips = toast->GetComponent<Tips>();
  ASSERT_NE(tips, nullptr);
  ASSERT_TRUE(tips->stringContent);
  EXPECT_EQ(tips->stringContent->gameObject()->name, "Text_Content");
  auto* group = toast->GetComponent<CanvasGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_FALSE(group->blocksRaycasts) << "a toast never eats a tap";
  // Read before any frame has run, so this is the alpha the fade begins with. Half a second later
  // it must be complete.
  EXPECT_LT(group->alpha(), 0.5f) << "it fades in";
  driver->RunFor(0.5f);
  EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
  EXPECT_TRUE(Log::Errors().empty()) << Log::Errors().front();
}

TEST_F(GameUITest, ThePanelSpriteKeepsItsBorderFromTheSourceSideFile) {
  // The build writes the PNG into its own content folder; the border file stays
  // in content/.
  auto sprite = Resources::Load<Sprite>("UIInterface/Sprites/Panel_Rounded");
  ASSERT_TRUE(sprite) << "build the outbreak_content target";
  EXPECT_EQ(sprite->texture->width(), 64);
  // Borders of 22 on both sides of a 64 pixel width leave 20 in the middle to stretch.
  EXPECT_EQ(sprite->border, Vector4(22, 22, 22, 22));
  auto button = Resources::Load<Sprite>("UIInterface/Sprites/Button_Rounded");
  ASSERT_TRUE(button);
  EXPECT_EQ(button->border, Vector4(20, 20, 20, 20));
}

}  // namespace
}  // namespace game::ui_test
