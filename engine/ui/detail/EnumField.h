/*
 * Archives an enum through a name table indexed by the enumerator's value, and a read that throws
 * SerializeError leaves the caller's value as it was.
 */
#pragma once
// Enums in layout files: written by name, read by name or number, so layouts stay readable.
#include <array>
#include <string>

#include "engine/core/Serialize.h"

namespace engine::ui::detail {

// The names must follow the enumerators from 0 without gaps, because a name's position is the
// value it stands for.
template <class E, size_t N>
void EnumField(Archive& ar, const char* key, E& value, const std::array<const char*, N>& names) {
  if (!ar.IsReading()) {
    auto i = static_cast<size_t>(value);
    std::string name = i < N ? names[i] : std::to_string(i);
    ar.Field(key, name);
    return;
  }
  if (!ar.Has(key)) {
    ar.Field(key, value);  // marks the key as known
    return;
  }
  std::string list;
  for (size_t i = 0; i < N; ++i) list += (i ? ", " : "") + std::string(names[i]);
  if (ar.node()[key].is_string()) {
    std::string name;
    ar.Field(key, name);
    for (size_t i = 0; i < N; ++i)
      if (name == names[i]) {
        value = static_cast<E>(i);
        return;
      }
    throw SerializeError(ar.where() + "." + key + ": unknown value \"" + name + "\" (one of " + list + ")");
  }
  E read = value;
  ar.Field(key, read);
  // The signed type keeps a negative enumerator negative, so with N = 3 both -1 and 3 throw while
  // 2 is stored.
  auto i = static_cast<long long>(read);
  if (i < 0 || i >= static_cast<long long>(N))
    throw SerializeError(ar.where() + "." + key + ": " + std::to_string(i) + " is out of range (one of " + list + ")");
  value = read;
}

}  // namespace engine::ui::detail
