/*
 * Loads scenes by name, at once or in the background, and checks what is replaced, what survives
 * and when callbacks run. SetUp registers the component types before a load, since scene data
 * refers to them by name, and counts finished loads through a listener. Recorder components in the
 * scenes write to the shared journal, which shows the wake and destroy order. Failed loads are
 * checked to leave the current scene as it was.
 */
#include <gtest/gtest.h>

#include "RecorderComponent.h"
#include "engine/core/SceneManager.h"
#include "support/EngineFixture.h"

using namespace engine;
using test_core::Journal;

namespace {

struct Linker : MonoBehaviour {
  Ref<GameObject> target;
  void Serialize(Archive& ar) override { ar.Field("target", target); }
};
// Holds the fields without reading them. The type that does read them is local to SetUp, so tests
// reach the component through this base.
struct Dummy : MonoBehaviour {
  int count = 0, mode = 0;
  float speed = 0;
  bool flag = false;
  std::string title;
  Color tint;
  std::vector<Vector3> points;
  Ref<GameObject> target, self, recorder;
  Asset<TextAsset> note;
};

class Scenes : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    test_core::RegisterTestComponents();
    // The crate template uses more fields; a scene-local Linker reads them all.
    struct FullLinker : Dummy {
      void Serialize(Archive& ar) override {
        ar.Field("count", count);
        ar.Field("speed", speed);
        ar.Field("flag", flag);
        ar.Field("mode", mode);
        ar.Field("title", title);
        ar.Field("tint", tint);
        ar.Field("points", points);
        ar.Field("target", target);
        ar.Field("self", self);
        ar.Field("recorder", recorder);
        ar.Field("note", note);
      }
    };
    // The scene data asks for "Linker", so the local type is registered under that name.
    ComponentRegistry::Instance().Register<FullLinker>("Linker");
    Journal().clear();
    loads = 0;
    engine->scenes().AddSceneLoaded([this](const Scene& s) {
      ++loads;
      lastLoaded = s.name;
    });
  }
  int loads = 0;
  std::string lastLoaded;
};

TEST_F(Scenes, SyncLoadReplacesSceneButKeepsSurvivors) {
  // Called outside a frame, the load is applied before the call returns, so the new scene can be
  // checked at once.
  ASSERT_TRUE(SceneManager::LoadScene("Alpha"));
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Alpha");
  EXPECT_EQ(SceneManager::GetActiveScene().settings["fog"][0], 0.5);
  EXPECT_EQ(loads, 1);
  ASSERT_NE(GameObject::Find("Manager"), nullptr);
  auto* link = GameObject::Find("Manager")->GetComponent<Dummy>();
  EXPECT_EQ(link->target.get(), GameObject::Find("Player/Camera")) << "scene references start at a root";

  GameObject* boot = GameObject::Create("Boot");
  DontDestroyOnLoad(boot);
  // Held across the load to show that the old scene's object is really destroyed and not just
  // impossible to find by name.
  Ref<GameObject> player = GameObject::Find("Player");

  // Requested inside a frame: applied at its end.
  struct Loader : MonoBehaviour {
    void Update() override {
      if (!asked) SceneManager::LoadScene("Beta");
      // The loader sits on an object that survives the load, so without this flag it would ask for
      // Beta again in each later frame.
      asked = true;
    }
    bool asked = false;
  };
  boot->AddComponent<Loader>();
  Step();
  EXPECT_EQ(lastLoaded, "Beta");
  EXPECT_FALSE(player);
  EXPECT_NE(GameObject::Find("Boot"), nullptr);
  EXPECT_NE(GameObject::Find("Sun"), nullptr);
  EXPECT_EQ(test_core::Only("OnDestroy"),
            (std::vector<std::string>{"player.OnDestroy", "label.OnDestroy", "crate.OnDestroy"}))
      << "a disabled component that woke also gets OnDestroy";
}

TEST_F(Scenes, AsyncLoadHoldsAtNinetyPercentUntilAllowed) {
  SceneManager::LoadScene("Alpha");
  auto op = SceneManager::LoadSceneAsync("Beta");
  // Set before the first frame runs, so the load cannot activate the scene on its own.
  op->allowSceneActivation = false;
  int completions = 0;
  op->completed = [&](AsyncOperation&) { ++completions; };
  Step(10);
  // Ten frames later the progress is still 0.9, and Alpha remains the active scene with its
  // objects alive.
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Alpha");
  EXPECT_NE(GameObject::Find("Player"), nullptr);

  op->allowSceneActivation = true;
  Step();
  EXPECT_TRUE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 1.0f);
  // The callback fires once, on activation, and not when the loading part reaches 0.9.
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Beta");
  EXPECT_EQ(GameObject::Find("Player"), nullptr);
  // The new scene's components wake on activation and start on the next frame.
  EXPECT_EQ(test_core::Only("Awake").back(), "sun.Awake");
  Step();
  EXPECT_EQ(test_core::Only("Start").back(), "sun.Start");
}

TEST_F(Scenes, BrokenOrMissingSceneLeavesTheCurrentOneStanding) {
  SceneManager::LoadScene("Alpha");
  // Alpha's own messages are dropped, so the last error read below belongs to the broken scene.
  Log::Clear();
  EXPECT_FALSE(SceneManager::LoadScene("Broken"));
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Alpha");
  EXPECT_NE(GameObject::Find("Player"), nullptr);
  EXPECT_EQ(GameObject::Find("Ok"), nullptr) << "the broken scene's good part is not left over";
  ASSERT_FALSE(Log::Errors().empty());
  EXPECT_NE(Log::Errors().back().find("Broken.scene"), std::string::npos) << Log::Errors().back();
  // The error names both the file and the object with its field, which is what is needed to find
  // the bad entry.
  EXPECT_NE(Log::Errors().back().find("Bad.layer"), std::string::npos) << Log::Errors().back();

  EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
  auto op = SceneManager::LoadSceneAsync("Nowhere");
  // A scene that cannot be found yields an operation that is already done and marked failed, so
  // code waiting on isDone does not hang.
  EXPECT_TRUE(op->isDone);
  EXPECT_TRUE(op->failed);
  // Only Alpha counted: neither the broken scene nor the two failed requests raised the loaded
  // event.
  EXPECT_EQ(loads, 1);
}

}  // namespace
