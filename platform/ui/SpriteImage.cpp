/*
 * Builds RGBA images on the CPU from shapes, gradients, text and decoded files, with row 0 at the
 * bottom. Shapes go through Paint, whose callback measures a signed distance from each pixel
 * centre to the edge, turns it into coverage and blends the colour. Blend clips, skips invisible
 * sources and reuses its last result when the inputs repeat, leaving the arithmetic to SourceOver.
 * Gradients write pixels with Set instead, and Text blends glyph bitmaps after turning their rows
 * over.
 */
#include "platform/ui/SpriteImage.h"

#include "platform/render/Font.h"
#include "platform/scene/Log.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <fstream>
#include <iterator>

#include <stb_image.h>

namespace platform {

namespace {

// What hypotf computes (in double, rounded once), without the library call's special-case checks: the
// arguments here are small and finite.
float Hypot(float x, float y) {
    const double dx = x;
    const double dy = y;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

// Coverage of a pixel from the signed distance of its centre to a shape's edge (negative inside).
float CoverageFromDistance(float distance) {
    // The edge ramp is one pixel wide: a centre on the edge gives 0.5, one 0.25 inside gives 0.75,
    // and half a pixel or more either way gives 1 or 0.
    return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

// The point is relative to the box centre, and fabs folds the four corners into one. qx and qy are
// then measured from the centre of that corner's arc. With half sizes 10 and radius 4, the point
// (10, 0) gives qx 4 and qy -6, so distance 0; the corner (10, 10) gives about 5.66 - 4 = 1.66,
// outside; the centre gives -10.
float RoundedBoxDistance(float px, float py, float halfW, float halfH, float radius) {
    const float qx = std::fabs(px) - halfW + radius;
    const float qy = std::fabs(py) - halfH + radius;
    const float outside = Hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// Passes pixel centres, not corners: a width of 4 samples 0.5 to 3.5, evenly about the middle at
// 2. The loops use the image's clamped size, so a zero or negative size calls no shader.
template <class Shade>
SpriteImage Paint(int width, int height, Shade shade) {
    SpriteImage image(width, height);
    for (int y = 0; y < image.Height; ++y) {
        for (int x = 0; x < image.Width; ++x) {
            shade(image, x, y, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
        }
    }
    return image;
}

} // namespace

// Pixels is sized from the clamped members, so Width and Height must be declared before it. The
// product is taken in size_t to keep it from overflowing int.
SpriteImage::SpriteImage(int width, int height, Color32 fill)
    : Width(std::max(0, width)), Height(std::max(0, height)),
      Pixels(static_cast<size_t>(Width) * static_cast<size_t>(Height), fill) {}

namespace {

// Source-over of a colour with alpha `srcA` (in (0, 1]) over `under`.
Color32 SourceOver(Color color, float srcA, Color32 under) {
    // The two common cases, with the general formula's exact results: an opaque source replaces the
    // pixel, and over a clear pixel only the source's own terms remain.
    if (srcA >= 1.0f) {
        return Color(color.r, color.g, color.b, 1.0f);
    }
    // The multiply and divide look redundant but may round, so they are kept to match the general
    // formula, where a clear pixel makes outA equal srcA.
    if (under.a == 0) {
        const auto alone = [srcA](float s) {
            return (s * srcA) / srcA;
        };
        return Color(alone(color.r), alone(color.g), alone(color.b), srcA);
    }
    // Colours are stored without alpha multiplied in, hence the division by outA. White at 0.5
    // over black at 0.5 gives outA 0.75 and a channel of 0.5 / 0.75, about 0.67.
    const Color dst = under;
    const float outA = srcA + dst.a * (1.0f - srcA);
    if (outA <= 0.0f) {
        return under;
    }
    const auto channel = [&](float s, float d) {
        return (s * srcA + d * dst.a * (1.0f - srcA)) / outA;
    };
    return Color(channel(color.r, dst.r), channel(color.g, dst.g), channel(color.b, dst.b), outA);
}

// Comparing bit patterns makes a match mean identical inputs, so a reused result is the one that
// would be computed again.
std::uint32_t Bits(float value) {
    return std::bit_cast<std::uint32_t>(value);
}

} // namespace

// Points outside the image are ignored, so callers can draw past the edges without clipping.
void SpriteImage::Blend(int x, int y, Color color, float coverage) {
    if (x < 0 || y < 0 || x >= Width || y >= Height) {
        return;
    }
    const float srcA = std::clamp(color.a * coverage, 0.0f, 1.0f);
    if (srcA <= 0.0f) {
        return;
    }
    Color32& pixel = Pixels[static_cast<size_t>(y * Width + x)];
    // Flat areas repeat the same colour over the same old pixel, so remembering one result spares
    // most of their arithmetic. The key must hold everything SourceOver reads, including the old
    // pixel. Because the remembered entry is shared, two threads must not blend into one image,
    // even at different pixels.
    const std::uint32_t key[5] = {Bits(color.r), Bits(color.g), Bits(color.b), Bits(srcA), pixel.ToRGBA()};
    if (std::equal(key, key + 5, m_lastBlend.Key)) {
        pixel = m_lastBlend.Result;
        return;
    }
    pixel = SourceOver(color, srcA, pixel);
    std::copy(key, key + 5, m_lastBlend.Key);
    m_lastBlend.Result = pixel;
}

// A clear pixel of the stamp leaves the image as it is and an opaque one replaces the pixel with its own
// bytes, as the blend would (a byte read as a float and rounded back is the same byte).
void SpriteImage::Stamp(const SpriteImage& other, int x, int y) {
    for (int sy = 0; sy < other.Height; ++sy) {
        for (int sx = 0; sx < other.Width; ++sx) {
            const Color32 source = other.At(sx, sy);
            const int tx = x + sx;
            const int ty = y + sy;
            // The offset may be negative or run past the far edges; only the overlap is drawn. The
            // check also guards Set, which is called here without Blend's clipping.
            if (source.a == 0 || tx < 0 || ty < 0 || tx >= Width || ty >= Height) {
                continue;
            }
            if (source.a == 255) {
                Set(tx, ty, source);
            } else {
                Blend(tx, ty, source, 1.0f);
            }
        }
    }
}

SpriteImage SpriteImage::Rectangle(int width, int height, Color fill) {
    return SpriteImage(width, height, fill);
}

SpriteImage SpriteImage::RoundedRectangle(int width, int height, float radius, Color fill, float borderWidth,
                                          Color border) {
    const float halfW = static_cast<float>(width) * 0.5f;
    const float halfH = static_cast<float>(height) * 0.5f;
    // A radius beyond half the shorter side would break the distance formula. A 40x20 box with
    // radius 50 gets 10, which makes a capsule.
    radius = std::clamp(radius, 0.0f, std::min(halfW, halfH));
    return Paint(width, height, [&](SpriteImage& image, int x, int y, float cx, float cy) {
        const float distance = RoundedBoxDistance(cx - halfW, cy - halfH, halfW, halfH, radius);
        image.Blend(x, y, fill, CoverageFromDistance(distance));
        if (borderWidth > 0.0f) {
            // The border lies inside the edge, from -borderWidth to 0. With width 2, distance -1
            // gives ring -1 and full coverage, while -3 gives ring 1 and none. Multiplying by the
            // shape's own coverage fades the border along with the outer edge.
            const float ring = std::fabs(distance + borderWidth * 0.5f) - borderWidth * 0.5f;
            image.Blend(x, y, border, CoverageFromDistance(ring) * CoverageFromDistance(distance));
        }
    });
}

SpriteImage SpriteImage::Circle(int diameter, Color fill) {
    const float radius = static_cast<float>(diameter) * 0.5f;
    return Paint(diameter, diameter, [&](SpriteImage& image, int x, int y, float cx, float cy) {
        image.Blend(x, y, fill, CoverageFromDistance(Hypot(cx - radius, cy - radius) - radius));
    });
}

SpriteImage SpriteImage::Ring(int diameter, float thickness, Color color) {
    const float radius = static_cast<float>(diameter) * 0.5f;
    return Paint(diameter, diameter, [&](SpriteImage& image, int x, int y, float cx, float cy) {
        // Measured from the middle of the band, so the outer edge touches the image bounds.
        // Diameter 20 and thickness 4 put the middle at 8 and the band between 6 and 10.
        const float distance = std::fabs(Hypot(cx - radius, cy - radius) - (radius - thickness * 0.5f));
        image.Blend(x, y, color, CoverageFromDistance(distance - thickness * 0.5f));
    });
}

SpriteImage SpriteImage::Triangle(int width, int height, Color fill) {
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    // Edges of the triangle (0,0)-(w,0)-(w/2,h) as inward-facing lines.
    const float slopeLength = Hypot(w * 0.5f, h);
    return Paint(width, height, [&](SpriteImage& image, int x, int y, float cx, float cy) {
        // Each value is a signed distance to one edge, negative inside; dividing by slopeLength
        // turns the slanted ones into pixels. The largest decides, since a point is inside only
        // when all three are negative. For a 6x4 triangle slopeLength is 5, and the point (3, 1)
        // gives -1, -1.8 and -1.8, so it is fully covered.
        const float bottom = -cy;
        const float left = (h * (0.0f - cx) + (w * 0.5f) * cy) / slopeLength;
        const float right = (h * (cx - w) + (w * 0.5f) * cy) / slopeLength;
        image.Blend(x, y, fill, CoverageFromDistance(std::max({bottom, left, right})));
    });
}

SpriteImage SpriteImage::LinearGradient(int width, int height, Color from, Color to, bool vertical) {
    return Paint(width, height, [&](SpriteImage& image, int x, int y, float cx, float cy) {
        const float span = static_cast<float>(vertical ? height : width);
        // Sampling at centres keeps t off both ends: four pixels give 0.125, 0.375, 0.625 and
        // 0.875. A vertical gradient starts with `from` at the bottom.
        const float t = span > 0.0f ? (vertical ? cy : cx) / span : 0.0f;
        image.Set(x, y, Color::Lerp(from, to, t));
    });
}

SpriteImage SpriteImage::RadialGradient(int diameter, Color center, Color edge) {
    const float radius = static_cast<float>(diameter) * 0.5f;
    return Paint(diameter, diameter, [&](SpriteImage& image, int x, int y, float cx, float cy) {
        const float distance = Hypot(cx - radius, cy - radius);
        // The ratio passes 1 towards the corners of the square, where the coverage below takes
        // alpha down to 0.
        Color color = Color::Lerp(center, edge, radius > 0.0f ? distance / radius : 1.0f);
        color.a *= CoverageFromDistance(distance - radius);
        image.Set(x, y, color);
    });
}

SpriteImage SpriteImage::Text(const Font& font, std::string_view utf8, float pixelSize, Color color,
                              int padding) {
    const float ascent = font.Ascent(pixelSize);
    const float descent = font.Descent(pixelSize);
    const int width = static_cast<int>(std::ceil(font.MeasureWidth(utf8, pixelSize))) + 2 * padding;
    // Subtracting descent treats it as negative below the baseline.
    const int height = static_cast<int>(std::ceil(ascent - descent)) + 2 * padding;
    SpriteImage image(width, height);
    float pen = static_cast<float>(padding);
    const float baselineFromTop = static_cast<float>(padding) + ascent;
    size_t index = 0;
    while (index < utf8.size()) {
        // This call has to move index on, since nothing else in the loop does.
        const char32_t codepoint = Font::NextCodepoint(utf8, index);
        const GlyphBitmap glyph = font.RasterizeGlyph(codepoint, pixelSize);
        // The pen keeps its fraction and is floored only for placing, so rounding does not build
        // up. With no padding, advances of 7.4 place glyphs at 0, 7, 14 and 22, where flooring
        // each advance would give 21 for the last.
        const int left = static_cast<int>(std::floor(pen)) + glyph.OffsetX;
        const int top = static_cast<int>(std::floor(baselineFromTop)) + glyph.OffsetY;
        for (int gy = 0; gy < glyph.Height; ++gy) {
            for (int gx = 0; gx < glyph.Width; ++gx) {
                const float coverage = glyph.Alpha[static_cast<size_t>(gy * glyph.Width + gx)] / 255.0f;
                // Bitmap rows run top down, image rows bottom up.
                image.Blend(left + gx, height - 1 - (top + gy), color, coverage);
            }
        }
        pen += font.GlyphAdvance(codepoint, pixelSize);
    }
    return image;
}

SpriteImage SpriteImage::FlipVertical() const {
    SpriteImage flipped(Width, Height);
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            flipped.Set(x, Height - 1 - y, At(x, y));
        }
    }
    return flipped;
}

std::optional<SpriteImage> SpriteImage::LoadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Log::Error("Sprite image not found: " + path);
        return std::nullopt;
    }
    // Stream buffer iterators read raw bytes without skipping whitespace. The extra parentheses
    // stop the line from being parsed as a function declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return LoadMemory(bytes, path);
}

std::optional<SpriteImage> SpriteImage::LoadMemory(const std::vector<std::uint8_t>& bytes,
                                                   const std::string& name) {
    int width = 0;
    int height = 0;
    int channels = 0;
    // The final 4 asks for RGBA whatever the file holds, which is why the copy below steps by four
    // bytes; channels receives the file's own count and does not affect the copy.
    stbi_uc* data =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (data == nullptr) {
        Log::Error("Sprite image unreadable: " + name + " (" + stbi_failure_reason() + ")");
        return std::nullopt;
    }
    SpriteImage image(width, height);
    for (int y = 0; y < height; ++y) {
        // Files store rows top down.
        const stbi_uc* row = data + static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) * 4;
        for (int x = 0; x < width; ++x) {
            const stbi_uc* p = row + static_cast<size_t>(x) * 4;
            image.Set(x, y, Color32(p[0], p[1], p[2], p[3]));
        }
    }
    // The decoder allocated this buffer, and row points into it, so it is released only after the
    // last row is copied.
    stbi_image_free(data);
    return image;
}

} // namespace platform
