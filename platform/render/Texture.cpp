/*
 * Obtains an id from the resource registry at construction and gives it back in the destructor.
 */
#include "platform/render/Texture.h"

#include "platform/render/RenderResources.h"

#include <cassert>

namespace platform {

Texture::Texture(int width, int height)
    : m_id(RenderResources::Register(RenderResourceKind::Texture)), m_width(width), m_height(height) {
    assert(width >= 0 && height >= 0 && "texture size must not be negative");
}

Texture::~Texture() {
    RenderResources::Unregister(RenderResourceKind::Texture, m_id);
}

// Leaves the version as it is; a subclass that needs a new upload also calls BumpVersion.
void Texture::SetSize(int width, int height) {
    assert(width >= 0 && height >= 0 && "texture size must not be negative");
    m_width = width;
    m_height = height;
}

} // namespace platform
