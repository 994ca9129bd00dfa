#pragma once
// The battle HUD's and the result window's tests share this: a shipped mission scene with the boot
// object's audio (recorded, silent), the real input for scripts and, when a test asks, the ad network.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/automation/ScriptRunner.h"
#include "game/audio/AudioManager.h"
#include "game/battle_ui/UIBattle.h"
#include "game/core/GameUtility.h"
#include "game/mission/GameManager.h"
#include "game/promotion/AdIronSourcesManager.h"
#include "game/ui/UIAutomation.h"
#include "kits/ads/AdNetwork.h"
#include "kits/fps/PlayerDamageHandler.h"
#include "kits/fps/PlayerEventHandler.h"
#include "tests/game/audio/AudioTestSupport.h"
#include "tests/game/mission/MissionFixture.h"

namespace battle_ui_test {

using namespace game;
using namespace game::mission;
using engine::ui::automation::ScriptRunner;

class BattleUiTest : public mission_test::ShippedMissionTest {
 protected:
  void SetUp() override {
    ShippedMissionTest::SetUp();
    auto backend = std::make_unique<audio_test::RecordingBackend>(engine::AudioSystem::kVoiceCount);
    sounds = backend.get();
    engine->Service<engine::AudioSystem>().UseBackend(std::move(backend));
  }
  /// The map's scene at `level`, nobody playing, its first frames run; with the boot object's audio.
  void Start(int map = 0, int level = 0) {
    GameObject* audio = GameObject::Create("Audio");
    for (const char* source : {AudioManager::kMusicSourceName, AudioManager::kSoundSourceName}) {
      GameObject* child = GameObject::Create(source);
      child->transform()->SetParent(audio->transform(), false);
      child->AddComponent<engine::AudioSource>()->playOnAwake = false;
    }
    audio->AddComponent<AudioManager>();
    engine::DontDestroyOnLoad(audio);
    MissionOptions o;
    o.map = map;
    o.level = level;
    o.bot = false;
    ASSERT_EQ(BeginMission(o), "");
    gm = GameManager::Instance;
    hud = UIBattle::Instance;
    ASSERT_NE(hud, nullptr) << "the mission scene carries the HUD";
    driver->Step(3);
  }
  std::string Script(const std::string& text) {
    std::ostringstream out;
    ScriptRunner runner(*engine, *driver, out);
    AttachWindowAutomation(runner);
    return runner.Run(text) == ScriptRunner::kPassed ? "" : out.str();
  }
  /// The ad network answering as `mode`, and the ad manager on its own surviving object (as on the
  /// boot object). Call before Start.
  AdIronSourcesManager* UseAds(kits::ads::FillMode mode) {
    kits::ads::AdSettings settings;
    settings.fill = mode;
    settings.loadSeconds = 0.2f;
    engine->SetService(std::make_unique<kits::ads::AdNetwork>(*engine, settings));
    GameObject* go = GameObject::Create("AdIronSourcesManager");
    engine::DontDestroyOnLoad(go);
    return go->AddComponent<AdIronSourcesManager>();
  }
  std::string Text(const char* name) {
    auto* t = GameUtility::FindDeepChild<engine::ui::Text>(hud->transform(), name);
    return t ? t->text() : "<no " + std::string(name) + ">";
  }
  kits::fps::PlayerDamageHandler& damage() { return *gm->vp_FPPlayer_damage; }
  kits::fps::PlayerEventHandler& player() { return *gm->vp_FPPlayer_event; }

  audio_test::RecordingBackend* sounds = nullptr;
  GameManager* gm = nullptr;
  UIBattle* hud = nullptr;
};

}  // namespace battle_ui_test
