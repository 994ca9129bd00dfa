/*
 * Instantiates templates loaded from content and checks the objects that come out: field values,
 * references, lifecycle calls and the errors for bad data. Linker holds many kinds of field, so
 * one instance covers numbers, an enum, a list, object references and an asset. The fixture
 * registers the component types before each test body, since instantiating looks them up by name,
 * and empties the shared journal. One test copies a live object instead of a template and compares
 * the two serialised trees; another looks up resources by path and by folder.
 */
#include <gtest/gtest.h>

#include "RecorderComponent.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "support/EngineFixture.h"

using namespace engine;
using test_core::Journal;
using test_core::Recorder;

namespace {

enum class Mode { A = 0, B = 1, C = 2 };

// The defaults differ from what the crate test expects (count 0 against 3, Mode::A against
// Mode::C, an empty list against two points), so a field that was never read cannot pass by luck.
struct Linker : MonoBehaviour {
  int count = 0;
  float speed = 0;
  bool flag = false;
  Mode mode = Mode::A;
  std::string title;
  Color tint;
  std::vector<Vector3> points;
  Ref<GameObject> target;
  Ref<Transform> self;
  Ref<Recorder> recorder;
  Asset<TextAsset> note;
  // The keys are the names used in content and in error messages: the bad-data test expects
  // ".count" in its text. Renaming a key here means changing the template files too.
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

class Templates : public testing_support::EngineTest {
 protected:
  // The journal is cleared last, because it outlives a single test and the crate test compares its
  // whole content.
  void SetUp() override {
    EngineTest::SetUp();
    test_core::RegisterTestComponents();
    ComponentRegistry::Instance().Register<Linker>("Linker");
    Journal().clear();
  }
};

TEST_F(Templates, InstantiateReadsFieldsAndResolvesReferences) {
  auto tmpl = Resources::Load<Template>("Game/Things/Crate");
  ASSERT_TRUE(tmpl);
  GameObject* crate = Instantiate(*tmpl, Vector3(5, 0, 0), Quat::identity);
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(crate->name, "Crate");
  EXPECT_EQ(crate->tag, "Prop");
  EXPECT_EQ(crate->layer, 8);
  EXPECT_FLOAT_EQ(crate->transform()->position().x, 5.0f);

  auto* link = crate->GetComponent<Linker>();
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->count, 3);
  EXPECT_FLOAT_EQ(link->speed, 1.5f);
  EXPECT_TRUE(link->flag);
  EXPECT_EQ(link->mode, Mode::C);
  EXPECT_EQ(link->title, "wooden crate");
  // Green is 128 of 255, about 0.502 and not 0.5, so the expected value is built by the same
  // division.
  EXPECT_EQ(link->tint, Color(1, 128 / 255.0f, 0, 1));
  ASSERT_EQ(link->points.size(), 2u);
  EXPECT_EQ(link->points[1], Vector3(1, 2, 3));
  // The handle is looked up in the new hierarchy and compared by pointer, which shows that the
  // reference leads to this instance's own child.
  EXPECT_EQ(link->target.get(), crate->transform()->Find("Lid/Handle")->gameObject());
  EXPECT_EQ(link->self.get(), crate->transform());
  EXPECT_EQ(link->recorder.get(), crate->GetComponent<Recorder>());
  ASSERT_TRUE(link->note);
  EXPECT_EQ(link->note->text, "hello note");
  // An inactive object can still be the target of a reference, and Find reaches it as well.
  EXPECT_FALSE(link->target->activeSelf());

  // Awake/OnEnable ran for the enabled recorder only, after every field was in place.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"crate.Awake", "crate.OnEnable", "label.Awake"}));
}

TEST_F(Templates, LiveCopyRoundTripsAndPointsIntoItself) {
  auto tmpl = Resources::Load<Template>("Game/Things/Crate");
  GameObject* original = Instantiate(*tmpl);
  GameObject* outsider = GameObject::Create("Outsider");
  // The original is changed after it was instantiated, so the copy has to come from live state: a
  // cleared reference, one that leads outside the tree and a new scale are all absent from the
  // template.
  original->GetComponent<Linker>()->recorder.reset();
  original->GetComponent<Linker>()->self = outsider->transform();
  original->transform()->Find("Lid")->SetLocalScale({2, 2, 2});

  GameObject* copy = Instantiate(original);
  ASSERT_NE(copy, nullptr);
  auto* link = copy->GetComponent<Linker>();
  EXPECT_EQ(link->target.get(), copy->transform()->Find("Lid/Handle")->gameObject())
      << "inner references follow the copy";
  EXPECT_EQ(link->self.get(), outsider->transform()) << "outer references stay";
  EXPECT_FALSE(link->recorder);
  EXPECT_EQ(link->count, 3);
  EXPECT_EQ(copy->transform()->Find("Lid")->localScale(), Vector3(2, 2, 2));
  EXPECT_FALSE(copy->transform()->Find("Label")->gameObject()->GetComponent<Recorder>()->enabled());

  // Writing the copy gives the same data as writing the original, but for the name and the outside id.
  Json a = SerializeTree(original), b = SerializeTree(copy);
  // erase takes the key from the root object alone; the names of children stay in the comparison.
  a.erase("name");
  b.erase("name");
  EXPECT_EQ(a, b);
}

TEST_F(Templates, NestedTemplatesAndOverrides) {
  auto tmpl = Resources::Load<Template>("Game/Things/Nested");
  GameObject* stack = Instantiate(*tmpl);
  ASSERT_NE(stack, nullptr);
  Transform* top = stack->transform()->Find("Top");
  ASSERT_NE(top, nullptr);
  EXPECT_FLOAT_EQ(top->localPosition().y, 1.0f) << "the override wins over the template's own position";
  EXPECT_NE(top->gameObject()->GetComponent<Linker>(), nullptr);
  // The reference inside the nested template resolves from Top, the nested root, and not from the
  // outer stack object.
  EXPECT_EQ(top->gameObject()->GetComponent<Linker>()->target.get(), top->Find("Lid/Handle")->gameObject());
}

TEST_F(Templates, BadDataNamesTheFileAndTheField) {
  struct Case {
    const char* path;
    const char* fragment;
  };
  const Case cases[] = {
      {"Game/Things/BadField", "Bad/Inner.components[0] (Linker).count: expected a whole number"},
      {"Game/Things/UnknownType", "NoSuchComponent): unknown component type"},
      {"Game/Things/Typo", "speeed: unknown field"},
      {"Game/Things/SelfNest", "nest too deep"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // Clearing for each case makes the last error belong to this path and not to the one before.
    Log::Clear();
    auto tmpl = Resources::Load<Template>(c.path);
    // These files load without trouble; their faults come to light when they are instantiated.
    // BadJson below differs, as it already fails in Load.
    ASSERT_TRUE(tmpl);
    // The world's object count is taken just before the call, so equality afterwards proves that a
    // failure part of the way through removes what it had created.
    size_t before = engine->world().objectCount();
    EXPECT_EQ(Instantiate(*tmpl), nullptr);
    EXPECT_EQ(engine->world().objectCount(), before) << "nothing half-built is left behind";
    ASSERT_FALSE(Log::Errors().empty());
    EXPECT_NE(Log::Errors().back().find(c.path), std::string::npos) << Log::Errors().back();
    EXPECT_NE(Log::Errors().back().find(c.fragment), std::string::npos) << Log::Errors().back();
  }
  Log::Clear();
  EXPECT_EQ(Resources::Load<Template>("Game/Things/BadJson"), nullptr);
  // A parse failure is reported once, with the file name including its extension and the line in
  // the file.
  ASSERT_EQ(Log::Errors().size(), 1u);
  EXPECT_NE(Log::Errors()[0].find("BadJson.prefab"), std::string::npos) << Log::Errors()[0];
  EXPECT_NE(Log::Errors()[0].find("line 3"), std::string::npos) << Log::Errors()[0];
}

TEST_F(Templates, ResourcesByPathAndFolder) {
  EXPECT_EQ(Resources::Load<TextAsset>("Text/Nope"), nullptr);
  EXPECT_EQ(Resources::Load<Template>("Text/Note"), nullptr) << "the type decides which files count";
  auto all = Resources::LoadAll<TextAsset>("Text/Folder/");
  std::vector<std::string> names;
  for (auto& t : all) names.push_back(t->path);
  // The folder is searched with its subfolders and the result is in byte order of the path:
  // "Sub/c" comes before "a" because capital S (0x53) sorts before small a (0x61). That is why
  // all[1] is "a".
  EXPECT_EQ(names, (std::vector<std::string>{"Text/Folder/Sub/c", "Text/Folder/a", "Text/Folder/b", "Text/Folder/d"}));
  EXPECT_EQ(all[1]->name, "a");
  // A leading slash makes no difference to the lookup: both spellings give the same loaded asset.
  EXPECT_EQ(Resources::Load<TextAsset>("Text/Note"), Resources::Load<TextAsset>("/Text/Note")) << "cached";
}

}  // namespace
