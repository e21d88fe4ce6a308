#pragma once

#include "platform/render/PropertySheet.h"

#include <memory>

namespace platform {

// Per-renderer shader values layered over the material. A plain value: a renderer keeps a copy of the
// block it is given, so later edits to the caller's block show only after the next SetPropertyBlock.
class MaterialPropertyBlock : public PropertySheet {};

// For renderers that must share one live block (edits show on all of them at the next frame without
// setting it again): give each renderer the same handle with Renderer::SetSharedPropertyBlock.
using SharedPropertyBlock = std::shared_ptr<MaterialPropertyBlock>;

inline SharedPropertyBlock MakeSharedPropertyBlock(const MaterialPropertyBlock& initial = {}) {
    return std::make_shared<MaterialPropertyBlock>(initial);
}

} // namespace platform
