#pragma once
// The OpenGL ES 3.0 backend. Needs a current GLES 3 context (the platform layer makes one).
#include <memory>
#include <string>

#include "engine/render/RenderBackend.h"

namespace engine::render {

/// Compiles the shaders and makes the shared buffers; nullptr (and the reason) when the context
/// cannot run them. The backend must go before the context does.
std::unique_ptr<RenderBackend> CreateGles3Backend(std::string* error = nullptr);

}  // namespace engine::render
