/*
 * Checks mesh data and materials from three sides: the built-in primitive shapes, the mesh maths
 * and validation on their own, and files loaded through the resource system. The first two need no
 * engine and use plain tests. The last uses a fixture that adds a temporary content folder to the
 * real content, where a test writes a file and then loads it by its path without the extension.
 * Bad input is expected to give a null result together with a logged error that names the culprit.
 */
#include <fstream>

#include "RenderTestSupport.h"
#include "engine/core/Instantiate.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

using namespace engine;
using render::Bounds;

namespace {

struct PrimitiveCase {
  const char* name;
  Vector3 size;  ///< of the bounds
};

// Expected full sizes, not half extents; a zero marks the axis along which a shape is flat. Each
// row is compared at all detail levels of its shape.
const PrimitiveCase kPrimitives[] = {
    {"Cube", {1, 1, 1}}, {"Sphere", {1, 1, 1}}, {"Capsule", {1, 2, 1}}, {"Cylinder", {1, 2, 1}}, {"Plane", {10, 0, 10}},
    {"Quad", {1, 1, 0}}, {"Cone", {1, 1, 1}},   {"Wedge", {1, 1, 1}},   {"Prism", {1, 1, 1}},
};

TEST(MeshPrimitives, EveryShapeIsValidSizedAndWindsOutwards) {
  // A primitive added without a row here changes the count and stops the test, so no shape goes
  // unchecked.
  ASSERT_EQ(Mesh::PrimitiveNames().size(), std::size(kPrimitives));
  for (const auto& c : kPrimitives) {
    // Each coarser stand-in down the chain is as valid and as big as the shape, with fewer vertices.
    std::shared_ptr<Mesh> finer;
    int level = 0;
    // Level 0 enters the body even when the lookup gave null, so a missing shape fails the assert
    // inside instead of skipping the loop. Later levels end quietly at the first null. The step
    // must save m in finer before moving on to the coarser mesh.
    for (std::shared_ptr<Mesh> m = Mesh::Primitive(c.name); level == 0 || m; finer = m, m = m->lowDetail, ++level) {
      SCOPED_TRACE(testing::Message() << c.name << " detail level " << level);
      ASSERT_TRUE(m);
      if (finer) {
        // A level that saves no vertices would add a switch without any gain.
        EXPECT_LT(m->vertices.size(), finer->vertices.size());
      }
      std::string why;
      EXPECT_TRUE(m->Validate(&why)) << why;
      Vector3 size = m->bounds().size();
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(size[k], c.size[k], 1e-3f);
      // Shapes are centred on the origin, so an object's position is the middle of its mesh and
      // not its base.
      EXPECT_NEAR(glm::length(m->bounds().center), 0.0f, 1e-3f);
      for (const auto& n : m->normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-3f);
      // Front faces wind clockwise seen from outside: cross(p1 - p0, p2 - p0) follows the normals.
      int checked = 0;
      for (size_t i = 0; i < m->triangles.size(); i += 3) {
        uint32_t a = m->triangles[i], b = m->triangles[i + 1], d = m->triangles[i + 2];
        Vector3 face = glm::cross(m->vertices[b] - m->vertices[a], m->vertices[d] - m->vertices[a]);
        if (glm::length(face) < 1e-6f) continue;  // the cone's tip
        // On curved shapes the three vertex normals differ, so their sum is used as the general
        // outward direction of the triangle.
        Vector3 n = m->normals[a] + m->normals[b] + m->normals[d];
        EXPECT_GT(glm::dot(face, n), 0.0f) << "triangle " << i / 3;
        ++checked;
      }
      // Guards against a mesh whose triangles were all skipped as degenerate, which would
      // otherwise pass without one winding check.
      EXPECT_GT(checked, 0);
    }
  }
}

TEST(MeshPrimitives, AreSharedAndUnknownNamesGiveNothing) {
  // The pointers are compared, not the contents: both calls must hand out the same object, so an
  // edit to a primitive would show wherever it is used.
  EXPECT_EQ(Mesh::Primitive("Cube").get(), Mesh::Primitive("Cube").get());
  // Names are case-sensitive.
  EXPECT_EQ(Mesh::Primitive("cube"), nullptr);
  EXPECT_EQ(Mesh::Primitive(""), nullptr);
}

TEST(MeshBounds, FollowRotationAndScale) {
  Bounds unit{{0, 0, 0}, {0.5f, 0.5f, 0.5f}};
  // Read from right to left: the box is scaled, then turned, then moved. Another order would shear
  // the box or shift its centre.
  Matrix4x4 m = glm::translate(Matrix4x4(1), Vector3(1, 2, 3)) * glm::mat4_cast(Quat::Euler(0, 45, 0)) *
                glm::scale(Matrix4x4(1), Vector3(2, 1, 1));
  // The result is again aligned to the axes, so it has to grow to enclose the turned box.
  Bounds b = unit.Transformed(m);
  EXPECT_NEAR(b.center.x, 1, 1e-5f);
  EXPECT_NEAR(b.center.z, 3, 1e-5f);
  // The scaled half sizes are 1 and 0.5. At 45 degrees each adds its share times 0.707 to both x
  // and z, so half is 1.5 * 0.707 = 1.06.
  float half = (1.0f + 0.5f) * std::sqrt(0.5f);  // a 2 x 1 footprint turned 45 degrees
  EXPECT_NEAR(b.extents.x, half, 1e-4f);
  EXPECT_NEAR(b.extents.z, half, 1e-4f);
  EXPECT_NEAR(b.extents.y, 0.5f, 1e-5f);
}

TEST(MeshValidate, ReportsBadIndexAndCounts) {
  Mesh m;
  m.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  // Three vertices allow indices 0 to 2, so 3 is the first one out of range.
  m.triangles = {0, 1, 3};
  // This also gives the mesh its three normals, which the passing check further down needs.
  m.RecalculateNormals();  // must not read past the vertices
  std::string why;
  EXPECT_FALSE(m.Validate(&why));
  EXPECT_NE(why.find("index 3"), std::string::npos) << why;
  // Two indices do not make up a whole triangle.
  m.triangles = {0, 1};
  EXPECT_FALSE(m.Validate(&why));
  m.triangles = {0, 1, 2};
  EXPECT_TRUE(m.Validate(&why));
  // Normals must match the vertices in number; now there are two for three.
  m.normals.pop_back();
  EXPECT_FALSE(m.Validate(&why));
}

// Puts a writable folder ahead of the real content, so tests can add their own files and still
// load the shipped ones.
class RenderResourceTest : public render_test::RenderTest {
 protected:
  // Sets root as a side effect. Write and TearDown depend on it, so this has to run before either
  // of them.
  std::vector<std::filesystem::path> ContentRoots() override {
    root = testing_support::MakeTempDir("render-content");
    return {root, OUTBREAK_TEST_CONTENT_DIR};
  }
  void TearDown() override {
    // The engine side is taken down first, while its content folder still exists.
    RenderTest::TearDown();
    std::filesystem::remove_all(root);
  }
  // Creates the missing folders on the way to rel. The stream is a temporary that is flushed and
  // closed at the end of its statement, so the rescan after it finds the complete file.
  void Write(const std::string& rel, const std::string& text) {
    auto file = root / rel;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
    engine->resources().Rescan();
  }
  std::filesystem::path root;
};

TEST_F(RenderResourceTest, ContentMaterialsAllLoad) {
  auto all = engine->resources().LoadAll<Material>("Materials");
  EXPECT_GE(all.size(), 7u);
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(Log::Errors().empty()) << Log::Errors().front();
  auto brick = Resources::Load<Material>("Materials/Brick");
  ASSERT_TRUE(brick);
  EXPECT_GT(brick->color.r, brick->color.b);
  auto lamp = Resources::Load<Material>("Materials/LampGlow");
  ASSERT_TRUE(lamp);
  EXPECT_EQ(lamp->shading, Shading::Unlit);
}

TEST_F(RenderResourceTest, BadMaterialsAreReportedWithFileAndField) {
  struct Case {
    const char* text;
    const char* fragment;
  } cases[] = {
      {R"({"color": "#12"})", "color"},
      {R"({"shading": "shiny"})", "shading"},
      {R"({"colour": "#ffffff"})", "colour: unknown field"},
      {R"({"noise": 3})", "noise"},
      {R"([1, 2])", "material object"},
      {R"({"color": )", "invalid JSON"},
  };
  int i = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Log::Clear();
    // A file name of its own per case means the name check below can be met only by an error about
    // this very file.
    std::string name = "Materials/Bad" + std::to_string(i++);
    Write(name + ".material", c.text);
    EXPECT_EQ(Resources::Load<Material>(name), nullptr);
    EXPECT_TRUE(Log::Contains(c.fragment, LogLevel::Error)) << (Log::Errors().empty() ? "" : Log::Errors().front());
    EXPECT_TRUE(Log::Contains(name, LogLevel::Error));
  }
}

TEST_F(RenderResourceTest, MeshFilesLoadAndBadOnesAreRejected) {
  Write("Meshes/Tri.mesh", R"({"vertices": [[0,0,0],[0,1,0],[1,0,0]], "triangles": [0,1,2]})");
  auto tri = Resources::Load<Mesh>("Meshes/Tri");
  ASSERT_TRUE(tri);
  // The file gives no normals, so loading has to work them out.
  EXPECT_EQ(tri->normals.size(), 3u);
  // The edges are (0, 1, 0) and (1, 0, 0), and their cross product is (0, 0, -1).
  EXPECT_NEAR(tri->normals[0].z, -1.0f, 1e-5f);  // clockwise from -Z: faces -Z
  EXPECT_NEAR(tri->bounds().size().x, 1.0f, 1e-5f);

  Write("Meshes/Bad.mesh", R"({"vertices": [[0,0,0]], "triangles": [0,0,7]})");
  EXPECT_EQ(Resources::Load<Mesh>("Meshes/Bad"), nullptr);
  EXPECT_TRUE(Log::Contains("index 7", LogLevel::Error));
  // Indices are stored unsigned, where -1 would turn into a huge number, so the file must be
  // refused.
  Write("Meshes/Neg.mesh", R"({"vertices": [[0,0,0]], "triangles": [-1,0,0]})");
  EXPECT_EQ(Resources::Load<Mesh>("Meshes/Neg"), nullptr);
}

TEST_F(RenderResourceTest, MeshRendererReadsPrimitivesPathsAndInlineMaterials) {
  Write("Meshes/Tri.mesh", R"({"vertices": [[0,0,0],[0,1,0],[1,0,0]], "triangles": [0,1,2]})");
  Template t;
  // Three children cover a primitive with a missing material, a mesh file with an inline material,
  // and an unknown mesh name.
  t.root = Json::parse(R"({"name": "Props", "children": [
    {"name": "A", "components": [{"type": "MeshRenderer", "mesh": "Cube", "material": "Materials/Rust"}]},
    {"name": "B", "components": [{"type": "MeshRenderer", "mesh": "Meshes/Tri",
                                   "material": {"color": "#ff0000", "shading": "unlit", "transparent": true}}]},
    {"name": "C", "components": [{"type": "MeshRenderer", "mesh": "Teapot"}]}
  ]})");
  Log::Clear();
  GameObject* go = Instantiate(t);
  // A missing asset leaves a null pointer on its renderer and an error in the log, but the
  // template as a whole still instantiates.
  ASSERT_TRUE(go);
  auto* a = go->transform()->Find("A")->gameObject()->GetComponent<MeshRenderer>();
  auto* b = go->transform()->Find("B")->gameObject()->GetComponent<MeshRenderer>();
  auto* c = go->transform()->Find("C")->gameObject()->GetComponent<MeshRenderer>();
  EXPECT_EQ(a->mesh, Mesh::Primitive("Cube"));
  EXPECT_EQ(a->material, nullptr);  // no such material: reported, drawn with the default
  EXPECT_TRUE(Log::Contains("Materials/Rust", LogLevel::Error));
  ASSERT_TRUE(b->mesh);
  EXPECT_EQ(b->mesh->triangles.size(), 3u);
  ASSERT_TRUE(b->material);
  EXPECT_EQ(b->material->color, Color(1, 0, 0, 1));
  EXPECT_EQ(b->material->shading, Shading::Unlit);
  EXPECT_TRUE(b->material->transparent);
  EXPECT_EQ(c->mesh, nullptr);
  EXPECT_TRUE(Log::Contains("A/MeshRenderer", LogLevel::Error) || Log::Contains("Teapot", LogLevel::Error));

  // A clone carries mesh and material through serialisation.
  GameObject* copy = Instantiate(go->transform()->Find("B")->gameObject());
  ASSERT_TRUE(copy);
  auto* cb = copy->GetComponent<MeshRenderer>();
  ASSERT_TRUE(cb->mesh);
  ASSERT_TRUE(cb->material);
  EXPECT_EQ(cb->material->color, Color(1, 0, 0, 1));
  EXPECT_TRUE(cb->material->transparent);
}

TEST_F(RenderResourceTest, InlineMaterialWithUnknownKeyFailsTheTemplate) {
  Template t;
  t.root = Json::parse(R"({"name": "X", "components": [{"type": "MeshRenderer", "mesh": "Cube",
                            "material": {"colour": "#ff0000"}}]})");
  Log::Clear();
  // Unlike a missing asset, a malformed inline material is an error in the template itself, so
  // nothing is created. The log gives the nested path to the key.
  EXPECT_EQ(Instantiate(t), nullptr);
  EXPECT_TRUE(Log::Contains("material.colour", LogLevel::Error));
}

}  // namespace
