// Misuse inside the code stops a checked build at once, with a message that says what to do.
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

class AssertTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
#if !(defined(OUTBREAK_ASSERTS) && OUTBREAK_ASSERTS)
    GTEST_SKIP() << "asserts are off in this build";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EngineTest::SetUp();
  }
};

TEST_F(AssertTest, AnEmptyHandleDereferencedNamesTheCheck) {
  Ref<GameObject> gone = GameObject::Create("Zombie");
  Component::DestroyImmediate(gone.get());
  Ref<GameObject> never;
  EXPECT_DEATH((void)gone->name, "dereferenced an empty Ref .*test it with `if \\(ref\\)` first");
  EXPECT_DEATH((void)(*never).name, "dereferenced an empty Ref");
}

TEST_F(AssertTest, ObjectsMadeOffTheMainThreadPointToPost) {
  EXPECT_DEATH(
      {
        std::thread worker([] { GameObject::Create("FromAWorker"); });
        worker.join();
      },
      "called off the main thread: hand the work to the main thread with Engine::Post");
  engine->Post([] { GameObject::Create("Posted"); });  // the way that works
  Step();
  EXPECT_NE(GameObject::Find("Posted"), nullptr);
}

}  // namespace
}  // namespace engine
