/*
 * Copies small UI textures, each with a gutter around it, onto shared GL pages and tells where
 * each one lies. Find looks a texture up by id, allocates a slot if it has none, and uploads the
 * pixels when they are new or their version differs. A failed allocation is only noted;
 * BeginFrame, which has to run between frames, then decides whether to empty the pages. Emptying
 * drops the slots but keeps the page textures for reuse.
 */
#include "platform/sdl/GlUiAtlas.h"

#include "platform/render/Texture2D.h"

#include <algorithm>

namespace platform::sdl {

GlUiAtlas::~GlUiAtlas() {
    for (const Page& page : m_pages) {
        glDeleteTextures(1, &page.Name);
    }
}

bool GlUiAtlas::Suits(const Texture& texture) {
    if (texture.Kind() != TextureKind::Texture2D || texture.Wrap() != WrapMode::Clamp ||
        texture.Filter() != FilterMode::Bilinear || texture.Width() <= 0 || texture.Height() <= 0 ||
        texture.Width() > kMaxSide || texture.Height() > kMaxSide) {
        return false;
    }
    // The array must hold one entry per texel, since Upload passes it on together with the
    // texture's width and height.
    const auto& pixels = static_cast<const Texture2D&>(texture).GetPixels32();
    return pixels.size() ==
           static_cast<std::size_t>(texture.Width()) * static_cast<std::size_t>(texture.Height());
}

std::optional<UiAtlasRegion> GlUiAtlas::Find(const Texture* texture) {
    constexpr int g = UiAtlasShelves::kGutter;
    if (texture == nullptr || !Suits(*texture) || texture->Width() + 2 * g > m_pageSize ||
        texture->Height() + 2 * g > m_pageSize) {
        return std::nullopt;
    }
    auto found = m_entries.find(texture->Id());
    // A texture whose size changed needs another slot. The shelves are not told, so the old place
    // stays taken until the pages are emptied.
    if (found != m_entries.end() &&
        (found->second.Slot.Width != texture->Width() || found->second.Slot.Height != texture->Height())) {
        m_entries.erase(found);
        found = m_entries.end();
    }
    if (found == m_entries.end()) {
        std::optional<Entry> entry = Allocate(texture->Width(), texture->Height());
        if (!entry) {
            return std::nullopt;
        }
        found = m_entries.emplace(texture->Id(), *entry).first;
    }
    Entry& entry = found->second;
    // BeginFrame reads this to tell whether emptying the pages could win back room.
    entry.LastFrame = m_frame;
    if (!entry.Uploaded || entry.Version != texture->Version()) {
        entry.Uploaded = true;
        entry.Version = texture->Version();
        Upload(entry, static_cast<const Texture2D&>(*texture));
    }
    return UiAtlasRegion(entry.Page, entry.Slot, m_pageSize, m_pageSize);
}

std::optional<GlUiAtlas::Entry> GlUiAtlas::Allocate(int width, int height) {
    for (std::uint32_t i = 0; i < m_pages.size(); ++i) {
        if (const std::optional<UiAtlasSlot> slot = m_pages[i].Shelves.Place(width, height)) {
            return Entry{i, *slot};
        }
    }
    // No entry is stored for the texture, so Find tries again each time it is asked, and the
    // caller draws from the texture itself meanwhile.
    if (m_pages.size() >= m_maxPages) {
        m_full = true;
        return std::nullopt;
    }
    NewPage();
    if (const std::optional<UiAtlasSlot> slot = m_pages.back().Shelves.Place(width, height)) {
        return Entry{static_cast<std::uint32_t>(m_pages.size() - 1), *slot};
    }
    return std::nullopt;
}

void GlUiAtlas::BeginFrame() {
    ++m_frame;
    if (!m_full) {
        return;
    }
    // Room is only won back from textures gone or left undrawn by the last frame; when it drew them all,
    // the ones that did not fit keep drawing on their own rather than the pages being copied every frame.
    m_full = false;
    // The frame count has just gone up, so a texture drawn in the last frame is not stale: at
    // frame 8, a last use in 7 is current and one in 6 is stale.
    const bool stale = std::any_of(m_entries.begin(), m_entries.end(),
                                   [&](const auto& entry) { return entry.second.LastFrame + 1 < m_frame; });
    if (!stale && !m_forgotten) {
        return;
    }
    // Textures still in use find a place again when next drawn.
    m_forgotten = false;
    for (Page& page : m_pages) {
        page.Shelves.Clear();
    }
    m_entries.clear();
}

void GlUiAtlas::NewPage() {
    Page& page = m_pages.emplace_back(Page{0, UiAtlasShelves(m_pageSize, m_pageSize)});
    glGenTextures(1, &page.Name);
    glBindTexture(GL_TEXTURE_2D, page.Name);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, m_pageSize, m_pageSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void GlUiAtlas::Upload(const Entry& entry, const Texture2D& texture) {
    constexpr int g = UiAtlasShelves::kGutter;
    const std::vector<Color32> pixels = WithGutter(texture.GetPixels32(), texture.Width(), texture.Height());
    glBindTexture(GL_TEXTURE_2D, m_pages[entry.Page].Name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // The slot's X and Y name the image's own first texel, so the copy starts one gutter before it
    // and is two gutters larger each way.
    glTexSubImage2D(GL_TEXTURE_2D, 0, entry.Slot.X - g, entry.Slot.Y - g, entry.Slot.Width + 2 * g,
                    entry.Slot.Height + 2 * g, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
}

void GlUiAtlas::Forget(std::uint64_t textureId) {
    // The erase stands first so that it runs even when the flag is already set. An unknown id
    // leaves the flag as it was.
    m_forgotten = m_entries.erase(textureId) > 0 || m_forgotten;
}

} // namespace platform::sdl
