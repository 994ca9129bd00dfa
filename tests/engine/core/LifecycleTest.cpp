/*
 * Pins down the order and number of lifecycle callbacks by letting Recorder components write to
 * the shared journal and comparing it with exact lists. Tests build small object trees, advance
 * frames with Step or driver->RunFor, and clear the journal whenever setup noise would blur the
 * next check. They cover activation, enabling, immediate and delayed destruction, exceptions in
 * Update, components added mid-frame and lookup by name or tag. Ref handles show when an object is
 * really gone.
 */
#include <gtest/gtest.h>

#include "RecorderComponent.h"
#include "engine/core/GameObject.h"
#include "support/EngineFixture.h"

using namespace engine;
using test_core::Journal;
using test_core::Only;
using test_core::Recorder;
using Strings = std::vector<std::string>;

namespace {

class Lifecycle : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The journal is one static vector for the whole process, so entries of an earlier test would
    // otherwise leak into this one.
    Journal().clear();
  }
  Recorder* Make(GameObject* go, const std::string& label) {
    auto* r = go->AddComponent<Recorder>();
    r->label = label;
    return r;
  }
};

TEST_F(Lifecycle, FrameOrderFromCreationToDestruction) {
  GameObject* go = GameObject::Create("A");
  // Awake and OnEnable run inside AddComponent, before the label is set.
  Make(go, "a");
  // Drops the two entries written under the default label "?".
  Journal().clear();
  // The expected lists hold exactly one FixedUpdate for each Step, so the fixed step is set here
  // and not left at its default.
  engine->time().fixedDeltaTime = 1.0f / 60.0f;
  Step();
  EXPECT_EQ(Journal(), (Strings{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
  Journal().clear();
  // Destroy only queues the object. It still gets its full set of calls in the next frame, and the
  // teardown calls come after LateUpdate.
  Component::Destroy(go);
  EXPECT_TRUE(Journal().empty()) << "destruction waits for the end of the frame";
  Step();
  EXPECT_EQ(Journal(), (Strings{"a.FixedUpdate", "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(Lifecycle, AwakeWaitsForActivationAndStartRunsOnce) {
  GameObject* parent = GameObject::Create("P");
  parent->SetActive(false);
  GameObject* child = GameObject::Create("C");
  child->transform()->SetParent(parent->transform());
  auto* r = child->AddComponent<Recorder>();
  // The label is set before Awake here, because an inactive parent holds Awake back; that is why
  // the journal later shows "c.Awake" and not "?.Awake".
  r->label = "c";
  EXPECT_TRUE(Journal().empty()) << "no callbacks while the parent is inactive";
  Step();
  EXPECT_TRUE(Journal().empty());

  parent->SetActive(true);
  EXPECT_EQ(Journal(), (Strings{"c.Awake", "c.OnEnable"}));
  Step();
  // Switching off and on between frames adds one OnDisable and one OnEnable, but repeats neither
  // Awake nor Start. The two Updates come from the two steps taken while active.
  parent->SetActive(false);
  parent->SetActive(true);
  Step();
  EXPECT_EQ(Only("Awake").size(), 1u);
  EXPECT_EQ(Only("Start").size(), 1u);
  EXPECT_EQ(Only("OnEnable").size(), 2u);
  EXPECT_EQ(Only("OnDisable").size(), 1u);
  EXPECT_EQ(Only("Update").size(), 2u);
}

TEST_F(Lifecycle, ActivationTableAndHierarchyOrder) {
  // root -> mid -> leaf; deactivating any ancestor silences the leaf.
  GameObject* root = GameObject::Create("root");
  GameObject* mid = GameObject::Create("mid");
  GameObject* leaf = GameObject::Create("leaf");
  mid->transform()->SetParent(root->transform());
  leaf->transform()->SetParent(mid->transform());
  Make(root, "root");
  Make(mid, "mid");
  Make(leaf, "leaf");
  Step();
  Journal().clear();

  root->SetActive(false);
  EXPECT_EQ(Journal(), (Strings{"root.OnDisable", "mid.OnDisable", "leaf.OnDisable"})) << "parent first";
  // An object's own flag and its effective state are separate: the leaf is still active itself,
  // but an ancestor is off.
  EXPECT_FALSE(leaf->activeInHierarchy());
  EXPECT_TRUE(leaf->activeSelf());

  Journal().clear();
  mid->SetActive(false);  // while root is off: nothing changes for anyone
  EXPECT_TRUE(Journal().empty());
  // Only root wakes, because mid's own flag was cleared in the meantime and keeps the leaf silent
  // as well.
  root->SetActive(true);
  EXPECT_EQ(Journal(), (Strings{"root.OnEnable"}));
  EXPECT_FALSE(leaf->activeInHierarchy());
  Journal().clear();
  mid->SetActive(true);
  EXPECT_EQ(Journal(), (Strings{"mid.OnEnable", "leaf.OnEnable"}));

  // Moving under an inactive parent deactivates; moving out reactivates.
  GameObject* off = GameObject::Create("off");
  off->SetActive(false);
  // The leaf was enabled by the step before, so the list must start empty to show the reparenting
  // alone.
  Journal().clear();
  leaf->transform()->SetParent(off->transform());
  EXPECT_EQ(Journal(), (Strings{"leaf.OnDisable"}));
  leaf->transform()->SetParent(nullptr);
  EXPECT_EQ(Journal(), (Strings{"leaf.OnDisable", "leaf.OnEnable"}));
}

TEST_F(Lifecycle, DisabledComponentSkipsUpdatesButStillAwakes) {
  GameObject* go = GameObject::Create("A");
  go->SetActive(false);
  auto* r = go->AddComponent<Recorder>();
  r->label = "a";
  // Disabled before its first activation: Awake follows the object's state, while OnEnable and
  // Start also wait for the component's own flag.
  r->SetEnabled(false);
  go->SetActive(true);
  EXPECT_EQ(Journal(), (Strings{"a.Awake"}));
  Step(3);
  EXPECT_EQ(r->updates, 0);
  r->SetEnabled(true);
  Step();
  // The fixed step is left at its default here, so the number of FixedUpdate calls in one frame is
  // not part of what is checked.
  std::erase(Journal(), "a.FixedUpdate");
  EXPECT_EQ(Journal(), (Strings{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(Lifecycle, DestroyDuringFrameKeepsObjectUntilEndAndHandlesGoEmpty) {
  GameObject* go = GameObject::Create("Victim");
  GameObject* child = GameObject::Create("Child");
  child->transform()->SetParent(go->transform());
  Make(go, "v");
  Make(child, "c");
  // Both handles are taken while the objects live, one to an object and one to a component of its
  // child, to show that destroying the parent empties both.
  Ref<GameObject> handle = go;
  Ref<Recorder> childRecorder = child->GetComponent<Recorder>();
  Step();

  // A component destroys another object during its Update: that object still gets this frame's Update.
  struct Killer : MonoBehaviour {
    Ref<GameObject> target;
    void Update() override {
      // The killer goes on updating after the victim is gone. The test on the Ref stops it from
      // using an empty handle in the later frame.
      if (target) Destroy(target.get());
    }
  };
  GameObject* killerObject = GameObject::Create("Killer");
  auto* killer = killerObject->AddComponent<Killer>();
  killer->target = go;
  Journal().clear();
  Step();
  EXPECT_EQ(Only("Update"), (Strings{"v.Update", "c.Update"})) << "the victim still gets this frame";
  EXPECT_FALSE(handle);
  EXPECT_FALSE(childRecorder);
  EXPECT_EQ(GameObject::Find("Victim"), nullptr);
  // The two teardown calls run in opposite directions: OnDisable goes down the tree and OnDestroy
  // comes up, so a child can still reach its parent in its own OnDestroy.
  EXPECT_EQ(Only("OnDestroy"), (Strings{"c.OnDestroy", "v.OnDestroy"})) << "children first";
  EXPECT_EQ(Only("OnDisable"), (Strings{"v.OnDisable", "c.OnDisable"})) << "parent first";
  Journal().clear();
  Step();
  EXPECT_EQ(Only("Update").size(), 0u) << "destroyed objects get no more updates";
}

TEST_F(Lifecycle, DelayedDestroyFollowsScaledTime) {
  GameObject* go = GameObject::Create("Later");
  Ref<GameObject> handle = go;
  Component::Destroy(go, 0.5f);
  // The checks fall at 0.45 s and 0.55 s, on either side of the 0.5 s delay and clear of frame
  // rounding.
  driver->RunFor(0.45f);
  EXPECT_TRUE(handle);
  driver->RunFor(0.1f);
  EXPECT_FALSE(handle);

  // Several waiting at once go each at its own time, in any order of asking; one destroyed
  // meanwhile by other means drops out quietly.
  std::vector<Ref<GameObject>> later;
  for (float delay : {0.3f, 0.1f, 0.5f, 0.2f}) {
    GameObject* o = GameObject::Create("Later");
    later.emplace_back(o);
    Component::Destroy(o, delay);
  }
  // This one had 0.5 s to wait. It goes at the end of the next frame, and its pending timer must
  // then find nothing to do.
  Component::Destroy(later[2].get());
  driver->RunFor(0.15f);
  // At 0.15 s the 0.1 s object has expired and the third was destroyed directly. The 0.2 s object
  // goes by 0.25 s and the 0.3 s object by 0.35 s.
  EXPECT_EQ((std::vector<bool>{bool(later[0]), bool(later[1]), bool(later[2]), bool(later[3])}),
            (std::vector<bool>{true, false, false, true}));
  driver->RunFor(0.1f);
  EXPECT_TRUE(later[0]);
  EXPECT_FALSE(later[3]);
  driver->RunFor(0.1f);
  EXPECT_FALSE(later[0]);
  // A timer whose object is already gone must not be reported as an error.
  EXPECT_TRUE(Log::Errors().empty());
}

TEST_F(Lifecycle, ExceptionIsLoggedWithObjectAndComponentAndFrameGoesOn) {
  GameObject* bad = GameObject::Create("Bad");
  GameObject* parent = GameObject::Create("Parent");
  // The parent is there so that the logged name can be checked as a full path, "Parent/Bad".
  bad->transform()->SetParent(parent->transform());
  auto* thrower = Make(bad, "bad");
  thrower->throwInUpdate = true;
  auto* good = Make(GameObject::Create("Good"), "good");
  Step(2);
  EXPECT_EQ(good->updates, 2);
  // Recorder counts before it throws, so 2 means that the component was called again after its
  // first exception and was not switched off.
  EXPECT_EQ(thrower->updates, 2);
  auto errors = Log::Errors();
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("Recorder"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("Update"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("Parent/Bad"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("boom"), std::string::npos) << errors[0];
}

TEST_F(Lifecycle, ComponentsAddedDuringUpdateStartNextFrameAndOnlyOverriddenHooksRun) {
  struct Spawner : MonoBehaviour {
    bool done = false;
    void Update() override {
      if (done) return;
      done = true;
      auto* r = gameObject()->AddComponent<Recorder>();
      r->label = "late";
    }
  };
  GameObject* go = GameObject::Create("S");
  go->AddComponent<Spawner>();
  Step();
  Journal().clear();
  Step();
  // Start comes ahead of the other calls of the frame, so it must be the first entry. The clear
  // above removed the entries made inside AddComponent.
  EXPECT_EQ(Journal().front(), "late.Start");

  // A component without per-frame hooks never enters the frame lists.
  struct Quiet : MonoBehaviour {};
  // The mask is worked out per type: a class that overrides no hook gets 0.
  EXPECT_EQ(CallbackMaskOf<Quiet>::Get(), 0u);
  EXPECT_NE(CallbackMaskOf<Recorder>::Get(), 0u);
}

TEST_F(Lifecycle, FindByNamePathAndTag) {
  GameObject* ui = GameObject::Create("UIRoot");
  GameObject* ind = GameObject::Create("EnemyInstructions");
  ind->transform()->SetParent(ui->transform());
  ind->tag = "Indicator";
  EXPECT_EQ(GameObject::Find("UIRoot/EnemyInstructions"), ind);
  EXPECT_EQ(GameObject::Find("EnemyInstructions"), ind);
  EXPECT_EQ(GameObject::FindWithTag("Indicator"), ind);
  // A path must match to its last part; finding UIRoot alone is not enough.
  EXPECT_EQ(GameObject::Find("UIRoot/Nope"), nullptr);
  ind->SetActive(false);
  EXPECT_EQ(GameObject::Find("EnemyInstructions"), nullptr) << "Find sees active objects only";
  EXPECT_EQ(ui->transform()->Find("EnemyInstructions")->gameObject(), ind) << "Transform.Find sees all";
}

}  // namespace
