#pragma once
// The engine's JSON value, for code above the engine that reads or writes JSON text (title data,
// cloud records, catalogues): the one door to the JSON library, so game code includes no
// third-party header of its own.
#include <nlohmann/json.hpp>

namespace engine {
using Json = nlohmann::json;
}  // namespace engine
