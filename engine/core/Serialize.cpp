/*
 * Holds the parts of reading that need no templates: the colour reader behind Archive::Field, and
 * the registry that turns a type name from data into a new component. Entries arrive through
 * Register and Add; Create, Has and IsTransformType look them up by name, NameOf by C++ type.
 */
#include "engine/core/Serialize.h"

namespace engine {

void Archive::Read(const Json& j, Color& c, const std::string& f) {
  if (j.is_string()) {
    // "#RRGGBB" or "#RRGGBBAA"
    std::string s = j.get<std::string>();
    auto hex = [&](size_t i) -> float {
      int v = 0;
      for (size_t k = i; k < i + 2; ++k) {
        char ch = s[k];
        int d = ch >= '0' && ch <= '9'   ? ch - '0'
                : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                         : -1;
        if (d < 0) Fail(f, "a colour \"#RRGGBB[AA]\"", j);
        v = v * 16 + d;
      }
      return v / 255.0f;
    };
    // The length is checked before hex runs, so its two-character reads at 1, 3, 5 and 7 stay
    // inside the string. "#FF8000" gives 1, 128 / 255 = 0.502, 0 and alpha 1.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') Fail(f, "a colour \"#RRGGBB[AA]\"", j);
    c = Color(hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f);
    return;
  }
  if (!j.is_array() || (j.size() != 3 && j.size() != 4)) Fail(f, "a colour [r, g, b, a] or \"#RRGGBB\"", j);
  float v[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) Fail(f, "a colour [r, g, b, a]", j);
    v[i] = j[i].get<float>();
  }
  c = Color(v[0], v[1], v[2], v[3]);
}

ComponentRegistry& ComponentRegistry::Instance() {
  static ComponentRegistry registry;
  return registry;
}

void ComponentRegistry::SetCallbacks(Component& c, unsigned mask) { c.callbacks_ = mask; }

void ComponentRegistry::Add(std::type_index type, Entry entry) {
  // A type registered under two names can be created by either, but NameOf gives the later one;
  // registering a name again replaces its entry.
  names_[type] = entry.name;
  std::string name = entry.name;
  byName_[name] = std::move(entry);
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& name) const {
  auto it = byName_.find(name);
  if (it == byName_.end()) return nullptr;
  return it->second.create();
}

bool ComponentRegistry::IsTransformType(const std::string& name) const {
  auto it = byName_.find(name);
  return it != byName_.end() && it->second.isTransform;
}

bool ComponentRegistry::Has(const std::string& name) const { return byName_.count(name) > 0; }

const std::string* ComponentRegistry::NameOf(std::type_index type) const {
  auto it = names_.find(type);
  return it == names_.end() ? nullptr : &it->second;
}

}  // namespace engine
