#pragma once

#include "platform/math/Color.h"
#include "platform/math/Color32.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Font;

// An RGBA picture on the CPU, rows bottom to top, that the sprite atlas packs into a page. The generators
// draw anti-aliased shapes so content can make its icons and panels without image files.
struct SpriteImage {
    int Width = 0;
    int Height = 0;
    std::vector<Color32> Pixels;

    SpriteImage() = default;
    SpriteImage(int width, int height, Color32 fill = Color32(0, 0, 0, 0));

    bool Empty() const { return Width <= 0 || Height <= 0; }
    Color32 At(int x, int y) const { return Pixels[static_cast<size_t>(y * Width + x)]; }
    void Set(int x, int y, Color32 color) { Pixels[static_cast<size_t>(y * Width + x)] = color; }
    // Source-over blend of a colour with extra coverage (0..1).
    void Blend(int x, int y, Color color, float coverage);
    // Draws `other` with its bottom-left corner at (x, y), blended over this image.
    void Stamp(const SpriteImage& other, int x, int y);

    static SpriteImage Rectangle(int width, int height, Color fill);
    // With an optional outline of `borderWidth` pixels inside the edge.
    static SpriteImage RoundedRectangle(int width, int height, float radius, Color fill,
                                        float borderWidth = 0.0f, Color border = Color::Clear());
    static SpriteImage Circle(int diameter, Color fill);
    static SpriteImage Ring(int diameter, float thickness, Color color);
    // Pointing up; flip with FlipVertical.
    static SpriteImage Triangle(int width, int height, Color fill);
    static SpriteImage LinearGradient(int width, int height, Color from, Color to, bool vertical);
    static SpriteImage RadialGradient(int diameter, Color center, Color edge);
    // A glyph (or short text) in white-tinted coverage of `color`, cropped to its ink with `padding`.
    static SpriteImage Text(const Font& font, std::string_view utf8, float pixelSize, Color color,
                            int padding = 1);

    SpriteImage FlipVertical() const;

    // PNG (or any format stb_image reads); logs an error and returns nullopt on failure.
    static std::optional<SpriteImage> LoadFile(const std::string& path);
    static std::optional<SpriteImage> LoadMemory(const std::vector<std::uint8_t>& bytes,
                                                 const std::string& name);

private:
    // The last blend's inputs and result. The inside of a shape blends one colour at one coverage over
    // one colour, pixel after pixel, so most blends repeat the one before and take its result.
    struct BlendMemo {
        // The bits of the source's red, green, blue and alpha-times-coverage, and the pixel under it. The
        // first holds -1 as the alpha, which no blend has.
        std::uint32_t Key[5] = {0, 0, 0, 0xBF800000u, 0};
        Color32 Result;
    };
    BlendMemo m_lastBlend;
};

} // namespace platform
