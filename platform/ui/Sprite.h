#pragma once

#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector4.h"
#include "platform/render/Texture2D.h"

#include <memory>
#include <string>

namespace platform {

// A named region of a texture (usually an atlas page). Pixel coordinates start bottom-left.
class Sprite {
public:
    Sprite(std::string name, std::shared_ptr<Texture2D> texture, Rect textureRect, Vector4 border = {},
           Vector2 pivot = {0.5f, 0.5f})
        : m_name(std::move(name)), m_texture(std::move(texture)), m_textureRect(textureRect),
          m_border(border), m_pivot(pivot) {}

    const std::string& Name() const { return m_name; }
    const std::shared_ptr<Texture2D>& Texture() const { return m_texture; }
    // In texture pixels.
    Rect TextureRect() const { return m_textureRect; }
    Vector2 Size() const { return {m_textureRect.width, m_textureRect.height}; }
    // Left, bottom, right, top in pixels: the parts a sliced image keeps unscaled.
    Vector4 Border() const { return m_border; }
    Vector2 Pivot() const { return m_pivot; }
    // The texture rectangle normalised to 0..1.
    Rect UvRect() const;

private:
    std::string m_name;
    std::shared_ptr<Texture2D> m_texture;
    Rect m_textureRect;
    Vector4 m_border;
    Vector2 m_pivot;
};

using SpritePtr = std::shared_ptr<const Sprite>;

inline Rect Sprite::UvRect() const {
    if (!m_texture || m_texture->Width() <= 0 || m_texture->Height() <= 0) {
        return {0.0f, 0.0f, 1.0f, 1.0f};
    }
    const float w = static_cast<float>(m_texture->Width());
    const float h = static_cast<float>(m_texture->Height());
    return {m_textureRect.x / w, m_textureRect.y / h, m_textureRect.width / w, m_textureRect.height / h};
}

} // namespace platform
