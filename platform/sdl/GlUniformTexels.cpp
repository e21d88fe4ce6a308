#include "platform/sdl/GlUniformTexels.h"

#include "platform/render/Texture2D.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace platform::sdl {

namespace {

// Past this many answers the cache starts over: rectangles of textures long gone would pile up.
constexpr std::size_t kMaxAnswers = 4096;
// Sample points on a rectangle's edge may round either way.
constexpr float kEdgeSlack = 1e-3f;

// The texels a bilinear tap anywhere in [uv0, uv1] reads along one axis of `size` texels; a nearest tap
// reads one of them. False when the taps reach past the edge of a repeating texture.
bool Footprint(float uv0, float uv1, int size, bool repeats, int& first, int& last) {
    const float scale = static_cast<float>(size);
    first = static_cast<int>(std::floor(uv0 * scale - 0.5f - kEdgeSlack));
    last = static_cast<int>(std::floor(uv1 * scale - 0.5f + kEdgeSlack)) + 1;
    if (repeats && (first < 0 || last > size - 1)) {
        return false;
    }
    first = std::clamp(first, 0, size - 1);
    last = std::clamp(last, 0, size - 1);
    return true;
}

} // namespace

std::size_t GlUniformTexels::KeyHash::operator()(const Key& key) const {
    std::size_t hash = key.Texture * 1000003u + key.Version;
    for (const float value : {key.U0, key.V0, key.U1, key.V1}) {
        hash = hash * 31 + std::bit_cast<std::uint32_t>(value);
    }
    return hash;
}

std::optional<Color32> GlUniformTexels::Find(const Texture2D& texture, Vector2 uvMin, Vector2 uvMax) {
    const Key key{texture.Id(), texture.Version(), uvMin.x, uvMin.y, uvMax.x, uvMax.y};
    if (auto found = m_found.find(key); found != m_found.end()) {
        return found->second;
    }
    if (m_found.size() >= kMaxAnswers) {
        m_found.clear();
    }
    return m_found.emplace(key, Scan(texture, uvMin, uvMax)).first->second;
}

std::optional<Color32> GlUniformTexels::Scan(const Texture2D& texture, Vector2 uvMin, Vector2 uvMax) {
    const int width = texture.Width();
    const int height = texture.Height();
    const std::vector<Color32>& pixels = texture.GetPixels32();
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<std::size_t>(width) * height ||
        !std::isfinite(uvMin.x + uvMin.y + uvMax.x + uvMax.y)) {
        return std::nullopt;
    }
    const bool repeats = texture.Wrap() == WrapMode::Repeat;
    int x0 = 0;
    int x1 = 0;
    int y0 = 0;
    int y1 = 0;
    if (!Footprint(uvMin.x, uvMax.x, width, repeats, x0, x1) ||
        !Footprint(uvMin.y, uvMax.y, height, repeats, y0, y1)) {
        return std::nullopt;
    }
    const Color32 first = pixels[static_cast<std::size_t>(y0) * width + x0];
    for (int y = y0; y <= y1; ++y) {
        const Color32* row = pixels.data() + static_cast<std::size_t>(y) * width;
        for (int x = x0; x <= x1; ++x) {
            if (!(row[x] == first)) {
                return std::nullopt;
            }
        }
    }
    return first;
}

} // namespace platform::sdl
