// Counts heap allocations made while tweens run.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/EngineFixture.h"

namespace engine {
namespace {

using testing_support::CountAllocations;
using TweenAllocationTest = testing_support::EngineTest;

TEST_F(TweenAllocationTest, SteadyPlayAndTweenChurnDoNotAllocate) {
  std::string probe;
  // 200 characters do not fit a string's inline buffer, so this has to allocate. Without the
  // check, a counter that records nothing would let the zero counts below pass.
  ASSERT_GT(CountAllocations([&] { probe.assign(200, 'x'); }), 0) << "the counter sees nothing";
  TweenManager& manager = TweenManager::Get();
  std::vector<Transform*> objects;
  for (int i = 0; i < 64; ++i) objects.push_back(GameObject::Create("T")->transform());
  int completions = 0;
  for (int i = 0; i < 64; ++i) {
    DOLocalMove(objects[i], {1, 2, 3}, 0.5f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::OutBack);
    DORotate(objects[i], {0, 90, 0}, 0.7f).SetLoops(-1, LoopType::Incremental);
  }
  // One loop lasts 0.2 s, so the 240 frames (4 s) measured below finish about 20 loops, well over
  // the 10 asked for.
  Sequence seq = Tween::Sequence();
  seq.Append(DOScale(objects[0], 1.05f, 0.1f)).Append(DOScale(objects[0], 1.0f, 0.1f)).SetLoops(-1);
  seq.AppendCallback([&completions] { ++completions; });
  // Kept outside the count, because only steady playing has to be free of allocations, not the
  // first frame of a tween.
  manager.Advance(1 / 60.0f, 1 / 60.0f);  // starts everything

  EXPECT_EQ(CountAllocations([&] {
              for (int f = 0; f < 240; ++f) manager.Advance(1 / 60.0f, 1 / 60.0f);
            }),
            0);
  EXPECT_GT(completions, 10);

  // Short tweens made and finished every frame reuse their slots once the pool has grown.
  auto churn = [&] {
    // Zero-length tweens are done after a single Advance, so each frame takes and gives back 32
    // slots.
    for (int f = 0; f < 30; ++f) {
      for (int i = 0; i < 32; ++i) DOScale(objects[i], 2.0f, 0.0f);
      manager.Advance(1 / 60.0f, 1 / 60.0f);
    }
  };
  // The first run is not counted: it lets the pool grow to the size the second, counted run needs.
  churn();
  EXPECT_EQ(CountAllocations(churn), 0);
}

}  // namespace
}  // namespace engine
