#pragma once

#include "platform/sdl/UiAtlasLayout.h"

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>

namespace platform {
class Texture;
class Texture2D;
} // namespace platform

namespace platform::sdl {

// The UI's small clamped, bilinear images gathered on large pages, so that markers and panels of
// different images draw in one call. A texture goes onto a page when first drawn and is copied again when
// its version changes; repeating, nearest-sampled and large textures stay on their own.
class GlUiAtlas {
public:
    static constexpr int kPageSize = 2 * (1024 + 2 * UiAtlasShelves::kGutter);
    static constexpr int kMaxSide = 1024;
    // When this many pages are full, everything is placed afresh at the next frame, if some texture on
    // them went unused.
    static constexpr std::size_t kMaxPages = 4;

    // Smaller pages, fewer of them, for tests.
    explicit GlUiAtlas(int pageSize = kPageSize, std::size_t maxPages = kMaxPages)
        : m_pageSize(pageSize), m_maxPages(maxPages) {}
    ~GlUiAtlas();
    GlUiAtlas(const GlUiAtlas&) = delete;
    GlUiAtlas& operator=(const GlUiAtlas&) = delete;

    static bool Suits(const Texture& texture);
    // The texture's place on a page, current with its pixels; none when it stays on its own.
    std::optional<UiAtlasRegion> Find(const Texture* texture);
    GLuint PageTexture(std::uint32_t page) const { return m_pages[page].Name; }
    std::size_t PageCount() const { return m_pages.size(); }
    // Called between frames: a full atlas empties, so that what a frame queued keeps its texels.
    void BeginFrame();
    void Forget(std::uint64_t textureId);

private:
    struct Page {
        GLuint Name = 0;
        UiAtlasShelves Shelves;
    };
    struct Entry {
        std::uint32_t Page = 0;
        UiAtlasSlot Slot;
        std::uint64_t Version = 0;
        bool Uploaded = false;
        std::uint64_t LastFrame = 0;
    };

    std::optional<Entry> Allocate(int width, int height);
    void NewPage();
    void Upload(const Entry& entry, const Texture2D& texture);

    int m_pageSize;
    std::size_t m_maxPages;
    std::vector<Page> m_pages;
    std::unordered_map<std::uint64_t, Entry> m_entries;
    std::uint64_t m_frame = 0;
    // Some texture found no room this frame.
    bool m_full = false;
    // Some texture left the pages since they were last emptied.
    bool m_forgotten = false;
};

} // namespace platform::sdl
