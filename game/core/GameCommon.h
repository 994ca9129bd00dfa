#pragma once
// Included by every game header: the engine's types are used unqualified inside `game`.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"

namespace game {
using namespace engine;
}  // namespace game
