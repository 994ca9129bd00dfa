/*
 * Builds object trees from JSON nodes, and copies live objects by writing them to such JSON and
 * building from that. BuildOne makes a tree through the recursive BuildNode and ReadComponents
 * while it is suspended; Finish then runs the scopes' deferred work and activates the roots,
 * whereas Abandon destroys what was made before an error. current_ is the scope in force: a
 * template instance gets its own, and the surrounding one is put back afterwards. In Instantiate,
 * a SerializeError ends as a log line and a null result.
 */
#include "engine/core/Instantiate.h"

#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// A node key outside this set is an error, so a misspelt key is reported rather than ignored.
const std::unordered_set<std::string> kNodeKeys = {"name",     "tag",   "layer",    "active",     "position", "euler",
                                                   "rotation", "scale", "children", "components", "template"};
// Counts templates inside templates, not children. A template that contains itself is entered at
// depths 0 to 15 and throws at depth 16.
constexpr int kMaxTemplateDepth = 16;
}  // namespace

// One scope per template instance (and one for a scene): references resolve from its root.
class ObjectBuilder::Context : public SerializeContext {
 public:
  Context(ObjectBuilder& b, bool scene) : builder(b), sceneScope(scene) {}
  // Turns a stored reference into an object: {"external": id} names a live object by instance id,
  // and a string is a path. Paths work only after the build, since roots_ and root are filled in
  // once a tree is complete.
  GameObject* Resolve(const Json& ref) override {
    if (ref.is_object()) {
      // A live copy pointing outside itself keeps pointing at the same object.
      if (ref.contains("external") && ref["external"].is_number_integer())
        return dynamic_cast<GameObject*>(builder.world_.FindByInstanceId(ref["external"].get<int>()));
      return nullptr;
    }
    std::string path = ref.get<std::string>();
    if (sceneScope) {
      // In a scene the first path segment picks the root: "Canvas/Panel/Ok" looks for "Panel/Ok"
      // below a root named "Canvas". If several roots share the name, the search goes on to the
      // next one when the rest of the path is not found.
      auto slash = path.find('/');
      std::string first = path.substr(0, slash);
      for (GameObject* r : builder.roots_) {
        if (r->name != first) continue;
        if (slash == std::string::npos) return r;
        if (Transform* t = r->transform()->Find(path.substr(slash + 1))) return t->gameObject();
      }
      return nullptr;
    }
    if (!root) return nullptr;
    // "." is how WriteContext writes the root itself.
    Transform* t = root->transform()->Find(path == "." ? "" : path);
    return t ? t->gameObject() : nullptr;
  }
  // The builder's archives only read, so there is no reference to write here.
  Json ReferenceTo(const GameObject*) override { return nullptr; }
  ObjectBuilder& builder;
  bool sceneScope;
  GameObject* root = nullptr;
};

ObjectBuilder::ObjectBuilder(World& world, std::string source) : world_(world), source_(std::move(source)) {}

// The scopes stay in scopes_ until the builder goes, because Finish still runs their deferred work
// long after current_ has moved on. Holding them by pointer keeps their addresses stable as the
// list grows.
ObjectBuilder::Context* ObjectBuilder::NewScope(bool scene) {
  auto scope = std::make_unique<Context>(*this, scene);
  scope->onWarning = [this](const std::string& field, const std::string& message) {
    Log::Write(LogLevel::Error, source_ + ": " + field + ": " + message);
  };
  scope->loadResource = [](std::type_index type, const std::string& path) -> std::shared_ptr<void> {
    return Resources::Store().LoadAs(type, path);
  };
  scopes_.push_back(std::move(scope));
  return scopes_.back().get();
}

// Defined here because scopes_ owns Context objects, and that type is complete only in this file.
ObjectBuilder::~ObjectBuilder() = default;

std::vector<GameObject*> ObjectBuilder::BuildRoots(const Json& nodes, bool sceneScope) {
  if (!nodes.is_array()) throw SerializeError("objects: expected a list of objects");
  // The scope stays current for the whole loop, so the roots share it and can refer to each other.
  current_ = NewScope(sceneScope);
  for (size_t i = 0; i < nodes.size(); ++i) BuildOne(nodes[i], nullptr);
  return roots_;
}

GameObject* ObjectBuilder::BuildOne(const Json& node, Transform* parent) {
  std::string where = node.is_object() && node.contains("name") && node["name"].is_string()
                          ? node["name"].get<std::string>()
                          : "objects[" + std::to_string(roots_.size()) + "]";
  Context* outer = current_;
  // Without a scope from BuildRoots, the tree gets its own and its paths start at this object.
  if (!current_) current_ = NewScope(false);
  Context* scope = current_;
  GameObject* go = BuildNode(node, nullptr, where, 0);
  if (!scope->sceneScope) scope->root = go;
  current_ = outer;
  roots_.push_back(go);
  // The call in BuildNode came when the root had no children yet; this one covers the finished
  // tree.
  world_.SuspendTree(go);
  if (parent) go->transform()->SetParent(parent, false);
  return go;
}

GameObject* ObjectBuilder::BuildNode(const Json& node, Transform* parent, const std::string& where, int depth) {
  if (!node.is_object()) throw SerializeError(where + ": expected an object node");
  for (auto it = node.begin(); it != node.end(); ++it)
    if (!kNodeKeys.count(it.key())) throw SerializeError(where + "." + it.key() + ": unknown key");

  GameObject* go = nullptr;
  if (node.contains("template")) {
    if (!node["template"].is_string()) throw SerializeError(where + ".template: expected a resource path");
    if (depth >= kMaxTemplateDepth) throw SerializeError(where + ".template: templates nest too deep (a cycle?)");
    std::string path = node["template"].get<std::string>();
    auto tmpl = Resources::Store().Load<Template>(path);
    if (!tmpl) throw SerializeError(where + ".template: no template at \"" + path + "\"");
    // The template's own references resolve inside the instance; the node's additions outside it.
    Context* outer = current_;
    // Inside the template, paths start at the instance's root. The name, components and children
    // that the node itself adds are read below, with the outer scope back in force.
    current_ = NewScope(false);
    Context* scope = current_;
    go = BuildNode(tmpl->root, parent, where + "<" + path + ">", depth + 1);
    scope->root = go;
    current_ = outer;
  } else {
    std::string name = "GameObject";
    if (node.contains("name")) {
      if (!node["name"].is_string()) throw SerializeError(where + ".name: expected a string");
      name = node["name"].get<std::string>();
    }
    go = world_.CreateObject(name);
    if (!parent) {
      world_.SuspendTree(go);  // nothing may wake before the tree is whole
      // Recorded at once, so that Abandon can find the tree even if a later node throws.
      built_.emplace_back(go);
    }
    if (parent) go->transform()->SetParent(parent, false);
  }
  // For a template instance, this replaces the name that came from the template.
  if (node.contains("name")) {
    if (!node["name"].is_string()) throw SerializeError(where + ".name: expected a string");
    go->name = node["name"].get<std::string>();
  }
  Json& mutableNode = const_cast<Json&>(node);
  Archive ar(Archive::Mode::Read, mutableNode, current_, where);
  // Seeded with the object's present values, which a template may already have set, so that the
  // node acts as a set of overrides.
  std::string tag = go->tag;
  int layer = go->layer;
  bool active = go->activeSelf();
  ar.Field("tag", tag);
  ar.Field("layer", layer);
  ar.Field("active", active);
  if (layer < 0 || layer > 31) throw SerializeError(where + ".layer: expected 0 to 31, got " + std::to_string(layer));
  go->tag = tag;
  go->layer = layer;
  // Written directly because SetActive would notify the world, and activation has to wait for
  // Finish.
  go->activeSelf_ = active;
  // With no pose key on the node, a template's own pose is left alone.
  if (node.contains("position") || node.contains("euler") || node.contains("rotation") || node.contains("scale")) {
    Archive tr(Archive::Mode::Read, mutableNode, current_, where);
    go->transform()->Serialize(tr);
  }
  if (node.contains("components")) ReadComponents(go, node["components"], where);
  if (node.contains("children")) {
    const Json& children = node["children"];
    if (!children.is_array()) throw SerializeError(where + ".children: expected a list");
    for (size_t i = 0; i < children.size(); ++i) {
      std::string childName = children[i].is_object() && children[i].contains("name") && children[i]["name"].is_string()
                                  ? children[i]["name"].get<std::string>()
                                  : "children[" + std::to_string(i) + "]";
      // These children come on top of those a template brought. The depth is passed on unchanged,
      // so only template nesting uses up the limit.
      BuildNode(children[i], go->transform(), where + "/" + childName, depth);
    }
  }
  return go;
}

void ObjectBuilder::ReadComponents(GameObject* go, const Json& list, const std::string& where) {
  if (!list.is_array()) throw SerializeError(where + ".components: expected a list");
  auto& registry = ComponentRegistry::Instance();
  for (size_t i = 0; i < list.size(); ++i) {
    const Json& c = list[i];
    std::string at = where + ".components[" + std::to_string(i) + "]";
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
      throw SerializeError(at + ".type: expected a component type name");
    std::string type = c["type"].get<std::string>();
    at += " (" + type + ")";
    auto component = registry.Create(type);
    if (!component) throw SerializeError(at + ": unknown component type");
    Archive ar(Archive::Mode::Read, const_cast<Json&>(c), current_, at);
    if (registry.IsTransformType(type)) {
      auto* replacement = static_cast<Transform*>(component.release());
      // The swap comes before Serialize because ReplaceTransform copies the old pose into the new
      // transform and would overwrite values read earlier.
      Transform* t = go->ReplaceTransform(std::unique_ptr<Transform>(replacement));
      t->Serialize(ar);
    } else {
      // Fields are read before attaching, so the world is handed a component that already has its
      // data.
      component->Serialize(ar);
      Component* attached = go->AttachComponent(std::move(component));
      (void)attached;
    }
    // Has to follow Serialize, which is what consumes the keys; whatever is left over is a field
    // the component does not know.
    auto unused = ar.UnusedKeys({"type", "enabled"});
    if (!unused.empty()) throw SerializeError(at + "." + unused.front() + ": unknown field");
    if (c.contains("enabled")) {
      if (!c["enabled"].is_boolean()) throw SerializeError(at + ".enabled: expected true or false");
      go->components().back()->enabled_ = c["enabled"].get<bool>();
    }
  }
}

void ObjectBuilder::Finish() {
  // The deferred work of all scopes finishes before the first root is activated, so no component
  // wakes while another tree still has work pending.
  for (auto& scope : scopes_) scope->RunDeferred();
  for (GameObject* root : roots_) world_.ActivateTree(root);
}

// Goes through built_ rather than roots_: a tree that threw halfway was never added to roots_.
// Entries whose object is already gone are skipped.
void ObjectBuilder::Abandon() {
  for (auto& go : built_)
    if (go) world_.DestroyImmediate(go.get());
  built_.clear();
  roots_.clear();
}

// ---- Instantiate --------------------------------------------------------------------------

namespace {

GameObject* BuildFrom(const Json& node, const std::string& source, Transform* parent, const Vector3* position,
                      const Quaternion* rotation, const char* suffix) {
  World& world = Engine::Current().world();
  ObjectBuilder builder(world, source);
  GameObject* go = nullptr;
  try {
    go = builder.BuildOne(node, nullptr);
  } catch (const SerializeError& e) {
    Log::Write(LogLevel::Error, source + ": " + e.what());
    builder.Abandon();
    return nullptr;
  }
  go->name += suffix;
  // The pose is set while the object is still a root, where local and world values coincide, so a
  // given position is a world position. SetParent is then passed true only if there was one.
  if (position) go->transform()->SetLocalPosition(*position);
  if (rotation) go->transform()->SetLocalRotation(*rotation);
  if (parent) go->transform()->SetParent(parent, position != nullptr);
  builder.Finish();
  return go;
}

class WriteContext : public SerializeContext {
 public:
  explicit WriteContext(const GameObject* root) : root_(root) {}
  GameObject* Resolve(const Json&) override { return nullptr; }
  // Objects inside the copied tree become paths without the root's name, so they lead to the
  // copy's own parts: below Tank, the barrel of its turret is "Turret/Barrel", and Tank itself is
  // ".".
  Json ReferenceTo(const GameObject* target) override {
    if (!target) return nullptr;
    if (target->transform()->IsChildOf(root_->transform())) {
      std::string path;
      for (const Transform* t = target->transform(); t != root_->transform(); t = t->parent())
        path = path.empty() ? t->gameObject()->name : t->gameObject()->name + "/" + path;
      return path.empty() ? "." : path;
    }
    // Context::Resolve looks this id up among live objects, so the JSON is of use only while the
    // target exists in this run.
    return Json{{"external", target->GetInstanceID()}};
  }

 private:
  const GameObject* root_;
};

Json WriteNode(const GameObject* go, WriteContext& ctx) {
  Json node = Json::object();
  node["name"] = go->name;
  // Tag, layer and active are written only where they differ from a new object's defaults, which
  // BuildNode falls back on.
  if (go->tag != "Untagged") node["tag"] = go->tag;
  if (go->layer != 0) node["layer"] = go->layer;
  if (!go->activeSelf()) node["active"] = false;
  auto& registry = ComponentRegistry::Instance();
  Json components = Json::array();
  for (auto& c : go->components()) {
    Transform* t = dynamic_cast<Transform*>(c.get());
    // A registered transform type goes into the components list instead, from where ReadComponents
    // swaps it in.
    if (t && !registry.NameOf(typeid(*c))) {  // a plain transform: its pose sits on the node
      Archive ar(Archive::Mode::Write, node, &ctx, go->name);
      t->Serialize(ar);
      continue;
    }
    const std::string* type = registry.NameOf(typeid(*c));
    // The reader creates components by registered name, so one without a name fails the whole copy
    // instead of being dropped from it.
    if (!type)
      throw SerializeError("'" + go->transform()->GetPath() + "': component " + c->TypeName() +
                           " is not registered, so it cannot be copied");
    Json cj = Json::object();
    cj["type"] = *type;
    if (!c->enabled()) cj["enabled"] = false;
    Archive ar(Archive::Mode::Write, cj, &ctx, go->name);
    c->Serialize(ar);
    components.push_back(std::move(cj));
  }
  if (!components.empty()) node["components"] = std::move(components);
  if (go->transform()->childCount() > 0) {
    Json children = Json::array();
    for (Transform* child : go->transform()->children()) children.push_back(WriteNode(child->gameObject(), ctx));
    node["children"] = std::move(children);
  }
  return node;
}

}  // namespace

Json SerializeTree(const GameObject* root) {
  WriteContext ctx(root);
  return WriteNode(root, ctx);
}

GameObject* Instantiate(const Template& original, Transform* parent) {
  return BuildFrom(original.root, original.path.empty() ? "template" : original.path, parent, nullptr, nullptr, "");
}

GameObject* Instantiate(const Template& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
  return BuildFrom(original.root, original.path.empty() ? "template" : original.path, parent, &position, &rotation, "");
}

namespace {
GameObject* CopyLive(const GameObject* original, Transform* parent, const Vector3* position,
                     const Quaternion* rotation) {
  // Null in gives null out, with nothing logged.
  if (!original) return nullptr;
  Json node;
  try {
    node = SerializeTree(original);
  } catch (const SerializeError& e) {
    Log::Write(LogLevel::Error, std::string("Instantiate: ") + e.what());
    return nullptr;
  }
  // Taken before the build, because BuildFrom activates the copy and the code that then runs may
  // rename or destroy the original.
  std::string name = original->name;
  GameObject* go =
      BuildFrom(node, "copy of '" + original->transform()->GetPath() + "'", parent, position, rotation, "");
  if (go) go->name = name + "(Clone)";
  return go;
}
}  // namespace

GameObject* Instantiate(const GameObject* original, Transform* parent) {
  return CopyLive(original, parent, nullptr, nullptr);
}

GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
  return CopyLive(original, parent, &position, &rotation);
}

}  // namespace engine
