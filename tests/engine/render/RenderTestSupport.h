/*
 * Supplies the fixture for the render tests. Setup swaps in a backend that copies each camera's
 * pass into plain vectors; a test then creates objects with the Make helpers, steps the engine and
 * reads back the latest frame. The renderer owns that backend and the fixture keeps just a raw
 * pointer to it.
 */
#pragma once
// Shared by the render tests: an engine over the real content and a backend that keeps what
// the renderer handed it, so tests can assert on culling, batching and ordering without a GPU.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/image/Texture.h"
#include "engine/render/Renderer.h"
#include "support/EngineFixture.h"

namespace render_test {

// The vectors are copies taken during the draw call, so tests read these and not the lists inside
// pass. Its environment is still reached through a pointer to data held elsewhere.
struct RecordedPass {
  engine::render::CameraPass pass;
  std::vector<engine::render::InstanceData> instances;
  std::vector<engine::render::MeshBatch> opaque, transparent;
  std::vector<engine::render::ShadowDisc> shadows;
  std::vector<engine::render::LineVertex> lines;
  std::vector<engine::render::Billboard> billboards;
  std::vector<engine::render::BillboardBatch> billboardBatches;
};

class RecordingBackend : public engine::render::RenderBackend {
 public:
  bool BeginFrame(int w, int h) override {
    // What is recorded covers one frame. References into passes go stale as soon as the next frame
    // begins.
    passes.clear();
    lists.clear();
    width = w;
    height = h;
    ++frames;
    return true;
  }
  void DrawPass(const engine::render::CameraPass& p) override {
    RecordedPass r;
    r.pass = p;
    r.instances.assign(p.instances.begin(), p.instances.end());
    r.opaque.assign(p.opaque.begin(), p.opaque.end());
    r.transparent.assign(p.transparent.begin(), p.transparent.end());
    r.shadows.assign(p.shadows.begin(), p.shadows.end());
    r.lines.assign(p.lines.begin(), p.lines.end());
    r.billboards.assign(p.billboards.begin(), p.billboards.end());
    r.billboardBatches.assign(p.billboardBatches.begin(), p.billboardBatches.end());
    passes.push_back(std::move(r));
  }
  void Draw2D(std::span<const engine::render::DrawList2D* const> l, int, int) override {
    // Just the pointers are kept, so the lists themselves must outlive the checks made on them.
    lists.assign(l.begin(), l.end());
  }
  std::vector<RecordedPass> passes;
  std::vector<const engine::render::DrawList2D*> lists;
  int width = 0, height = 0, frames = 0;
};

class RenderTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    // SetUp runs for every test, but the static initialiser registers the types once per process,
    // and does so ahead of the base class's setup.
    static bool registered = [] {
      engine::RegisterImageResources();
      engine::RegisterRenderComponents();
      return true;
    }();
    (void)registered;
    EngineTest::SetUp();
    renderer = &engine->Service<engine::Renderer>();
    auto b = std::make_unique<RecordingBackend>();
    // Taken before ownership moves to the renderer. Once a test sets another backend, this pointer
    // must not be used.
    backend = b.get();
    renderer->SetBackend(std::move(b));
    renderer->SetScreenSize(800, 600);
  }
  std::vector<std::filesystem::path> ContentRoots() override { return {OUTBREAK_TEST_CONTENT_DIR}; }

  /// A camera at `position` looking along +Z (or as rotated).
  engine::Camera* MakeCamera(engine::Vector3 position = {0, 0, -10}, engine::Vector3 euler = {0, 0, 0}) {
    auto* go = engine::GameObject::Create("Camera");
    go->tag = "MainCamera";
    go->transform()->SetPosition(position);
    go->transform()->SetEulerAngles(euler);
    return go->AddComponent<engine::Camera>();
  }
  engine::MeshRenderer* MakeMesh(const std::string& mesh, engine::Vector3 position,
                                 std::shared_ptr<engine::Material> material = nullptr) {
    auto* go = engine::GameObject::Create(mesh);
    go->transform()->SetPosition(position);
    auto* r = go->AddComponent<engine::MeshRenderer>();
    // An unknown mesh name fails the test, yet the renderer is still returned.
    EXPECT_TRUE(r->SetMesh(mesh));
    r->material = std::move(material);
    return r;
  }
  // Expects exactly one pass in the latest frame. If there is none, the test fails but gets an
  // empty pass to read, so it does not touch the front of an empty vector. Do not hold the
  // reference across a Step.
  const RecordedPass& OnlyPass() {
    EXPECT_EQ(backend->passes.size(), 1u);
    static RecordedPass empty;
    return backend->passes.empty() ? empty : backend->passes.front();
  }

  engine::Renderer* renderer = nullptr;
  RecordingBackend* backend = nullptr;
};

}  // namespace render_test
