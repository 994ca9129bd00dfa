/*
 * Numbers objects from an atomic counter and clears the shared life token on destruction, which
 * empties every Ref.
 */
#include "engine/core/Object.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<int> g_nextInstanceId{1};
}

Object::Object() : instanceId_(g_nextInstanceId.fetch_add(1)), token_(std::make_shared<detail::LifeToken>()) {}

Object::~Object() { token_->alive = false; }

int Object::NextInstanceID() { return g_nextInstanceId.load(); }

}  // namespace engine
