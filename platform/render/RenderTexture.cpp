/*
 * Tracks whether the target's storage exists: the backend sets the flag through MarkCreated, and
 * Release clears it and bumps the version.
 */
#include "platform/render/RenderTexture.h"

#include <cassert>

namespace platform {

std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height, int depthBits) {
    return std::make_shared<RenderTexture>(width, height, depthBits);
}

RenderTexture::RenderTexture(int width, int height, int depthBits)
    : Texture(width, height), m_depthBits(depthBits) {
    assert((depthBits == 0 || depthBits == 16 || depthBits == 24) && "depth buffer must be 0, 16 or 24 bits");
}

void RenderTexture::Release() {
    // A repeated Release stops here, so the version moves only when created storage is dropped.
    if (!m_created) {
        return;
    }
    m_created = false;
    BumpVersion();
}

} // namespace platform
