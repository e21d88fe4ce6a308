#include "platform/sdl/GlOpaqueArea.h"

#include "platform/render/Texture2D.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace platform::sdl {

namespace {

// Past this many answers the cache starts over: rectangles of textures long gone would pile up.
constexpr std::size_t kMaxAnswers = 4096;
// A tap at texel coordinate t reads the texels around t - 0.5; this much more is kept for rounding.
constexpr float kSlack = 0.25f;

struct TexelRange {
    int First = 0;
    int Last = -1;
};

// The texels a bilinear tap in [uv0, uv1] may read along one axis, clamped to the texture.
TexelRange Reach(float uv0, float uv1, int size) {
    const float scale = static_cast<float>(size);
    const int first = static_cast<int>(std::floor(uv0 * scale - 0.5f - kSlack));
    const int last = static_cast<int>(std::floor(uv1 * scale - 0.5f + kSlack)) + 1;
    return {std::clamp(first, 0, size - 1), std::clamp(last, 0, size - 1)};
}

// The texture coordinates, within [uv0, uv1], whose taps can reach texels first to last.
void Keep(int first, int last, int size, float& uv0, float& uv1) {
    const float scale = static_cast<float>(size);
    uv0 = std::max(uv0, (static_cast<float>(first) - 0.5f - kSlack) / scale);
    uv1 = std::min(uv1, (static_cast<float>(last) + 1.5f + kSlack) / scale);
}

} // namespace

std::size_t GlOpaqueArea::KeyHash::operator()(const Key& key) const {
    std::size_t hash = key.Texture * 1000003u + key.Version;
    for (const float value : {key.Box.Min.x, key.Box.Min.y, key.Box.Max.x, key.Box.Max.y}) {
        hash = hash * 31 + std::bit_cast<std::uint32_t>(value);
    }
    return hash;
}

std::optional<UvBox> GlOpaqueArea::Find(const Texture2D& texture, const UvBox& box) {
    const Key key{texture.Id(), texture.Version(), box};
    if (auto found = m_found.find(key); found != m_found.end()) {
        return found->second;
    }
    if (m_found.size() >= kMaxAnswers) {
        m_found.clear();
    }
    return m_found.emplace(key, Scan(texture, box)).first->second;
}

std::optional<UvBox> GlOpaqueArea::Scan(const Texture2D& texture, const UvBox& box) {
    const int width = texture.Width();
    const int height = texture.Height();
    const std::vector<Color32>& pixels = texture.GetPixels32();
    if (texture.Wrap() == WrapMode::Repeat || width <= 0 || height <= 0 ||
        pixels.size() != static_cast<std::size_t>(width) * height || box.Empty() ||
        !std::isfinite(box.Min.x + box.Min.y + box.Max.x + box.Max.y)) {
        return std::nullopt;
    }
    const TexelRange columns = Reach(box.Min.x, box.Max.x, width);
    const TexelRange rows = Reach(box.Min.y, box.Max.y, height);
    TexelRange seenX{width, -1};
    TexelRange seenY{height, -1};
    for (int y = rows.First; y <= rows.Last; ++y) {
        const Color32* row = pixels.data() + static_cast<std::size_t>(y) * width;
        for (int x = columns.First; x <= columns.Last; ++x) {
            if (row[x].a != 0) {
                seenX = {std::min(seenX.First, x), std::max(seenX.Last, x)};
                seenY = {std::min(seenY.First, y), std::max(seenY.Last, y)};
            }
        }
    }
    if (seenX.Last < 0) {
        return UvBox{box.Min, box.Min};
    }
    UvBox kept = box;
    Keep(seenX.First, seenX.Last, width, kept.Min.x, kept.Max.x);
    Keep(seenY.First, seenY.Last, height, kept.Min.y, kept.Max.y);
    return kept;
}

} // namespace platform::sdl
