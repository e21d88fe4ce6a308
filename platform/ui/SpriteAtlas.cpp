/*
 * Packs sprite images into square texture pages, shelf by shelf, and keeps the sprites by name.
 * Add reserves a padded cell through Allocate, which tries the pages in order with TryPlace and
 * opens a new one when none has room; it then writes the pixels, applies the texture and records
 * the sprite. Room is not given back, so replacing a name takes a fresh cell.
 */
#include "platform/ui/SpriteAtlas.h"

#include "platform/scene/Engine.h"
#include "platform/scene/Log.h"

#include <algorithm>

namespace platform {

SpriteAtlas::SpriteAtlas(int pageSize) : m_pageSize(std::max(64, pageSize)) {}

SpriteAtlas& SpriteAtlas::Of(Engine& engine) {
    return engine.Services().GetOrCreate<SpriteAtlas>();
}

SpriteAtlas& SpriteAtlas::Current() {
    return Of(Engine::Require());
}

// Keeps m_pages and m_pageSlots in step, one entry each per page. The returned reference lasts
// only until the next NewPage, which may move the vector's elements.
SpriteAtlas::Page& SpriteAtlas::NewPage(int size) {
    Page page;
    page.Texture = Texture2D::Create(size, size);
    page.Texture->SetName("SpriteAtlas" + std::to_string(m_pageSlots.size()));
    m_pages.push_back(page.Texture);
    m_pageSlots.push_back(std::move(page));
    return m_pageSlots.back();
}

// First fit. A shelf's height is set by the cell that opens it: on an empty 1024 page a 104x54
// cell opens a shelf at y 0, a 50x40 cell then lands at x 104 on it, and a 50x60 cell opens the
// next shelf at y 54.
bool SpriteAtlas::TryPlace(Page& page, int width, int height, int& x, int& y) const {
    const int size = page.Texture->Width();
    for (Shelf& shelf : page.Shelves) {
        if (height <= shelf.Height && shelf.NextX + width <= size) {
            x = shelf.NextX;
            y = shelf.Y;
            shelf.NextX += width;
            return true;
        }
    }
    if (page.NextShelfY + height > size || width > size) {
        return false;
    }
    page.Shelves.push_back({page.NextShelfY, height, width});
    x = 0;
    y = page.NextShelfY;
    page.NextShelfY += height;
    return true;
}

SpriteAtlas::Placement SpriteAtlas::Allocate(int width, int height) {
    for (size_t i = 0; i < m_pageSlots.size(); ++i) {
        int x = 0;
        int y = 0;
        if (TryPlace(m_pageSlots[i], width, height, x, y)) {
            return {i, x, y};
        }
    }
    // The new page is at least as large as the cell on both sides, so placing on it succeeds and
    // the result needs no check. Room left on an oversized page stays open to later sprites.
    const int size = std::max({m_pageSize, width, height});
    Page& page = NewPage(size);
    int x = 0;
    int y = 0;
    TryPlace(page, width, height, x, y);
    return {m_pageSlots.size() - 1, x, y};
}

SpritePtr SpriteAtlas::Add(std::string name, const SpriteImage& image, Vector4 border, Vector2 pivot) {
    // Returns before the map is touched, so a sprite already held under this name stays.
    if (image.Empty()) {
        Log::Error("Sprite " + name + " has no pixels");
        return nullptr;
    }
    const Placement placement = Allocate(image.Width + 2 * kPadding, image.Height + 2 * kPadding);
    Texture2D& texture = *m_pageSlots[placement.Page].Texture;
    const int left = placement.X + kPadding;
    const int bottom = placement.Y + kPadding;
    texture.SetPixels32(left, bottom, image.Width, image.Height, image.Pixels);
    texture.Apply();
    const Rect rect(static_cast<float>(left), static_cast<float>(bottom), static_cast<float>(image.Width),
                    static_cast<float>(image.Height));
    // The name is copied here because the next statement moves it into the map. The rectangle
    // leaves out the padding.
    auto sprite =
        std::make_shared<const Sprite>(name, m_pageSlots[placement.Page].Texture, rect, border, pivot);
    m_sprites[std::move(name)] = sprite;
    return sprite;
}

SpritePtr SpriteAtlas::AddFile(std::string name, const std::string& path, Vector4 border) {
    const auto image = SpriteImage::LoadFile(path);
    if (!image) {
        return nullptr;
    }
    return Add(std::move(name), *image, border);
}

SpritePtr SpriteAtlas::Find(std::string_view name) const {
    const auto it = m_sprites.find(name);
    return it == m_sprites.end() ? nullptr : it->second;
}

SpritePtr SpriteAtlas::Require(std::string_view name) const {
    SpritePtr sprite = Find(name);
    if (!sprite) {
        Log::Warning("Sprite not found: " + std::string(name));
    }
    return sprite;
}

} // namespace platform
