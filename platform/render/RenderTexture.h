#pragma once

#include "platform/render/Texture.h"

#include <memory>

namespace platform {

// An off-screen colour target with an optional depth buffer (0, 16 or 24 bits). The backend allocates it
// on first use; Release frees the storage and a later use allocates it again.
class RenderTexture final : public Texture {
public:
    static std::shared_ptr<RenderTexture> Create(int width, int height, int depthBits = 0);

    RenderTexture(int width, int height, int depthBits);

    TextureKind Kind() const override { return TextureKind::RenderTexture; }

    int DepthBits() const { return m_depthBits; }
    bool IsCreated() const { return m_created; }
    // Called by the backend when it allocates the storage.
    void MarkCreated() { m_created = true; }
    void Release();

private:
    int m_depthBits = 0;
    bool m_created = false;
};

} // namespace platform
