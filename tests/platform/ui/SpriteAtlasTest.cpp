/*
 * Sprites are added to an atlas from generated images and from files, then read back through their
 * page texture and their rectangle in it. The tests cover packing, lookup by name, the messages
 * logged on failure and the drawing functions that supply the images. A small PNG encoder provides
 * file input with known pixels, so the file test needs no picture stored beside it. Images and
 * textures count rows from the bottom, while PNG files store the top row first, and several checks
 * depend on that difference.
 */
#include "platform/ui/SpriteAtlas.h"

#include "platform/render/Font.h"
#include "platform/scene/Log.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

namespace platform {
namespace {

// A PNG of RGBA pixels (rows top to bottom, as files store them) with one uncompressed deflate block.
std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<Color32>& topDownPixels) {
    std::vector<std::uint8_t> raw;
    for (int y = 0; y < height; ++y) {
        // PNG puts a filter byte before each row, and 0 leaves the row unfiltered. A 2 x 2 image
        // therefore gives 2 * (1 + 8) = 18 raw bytes.
        raw.push_back(0);
        for (int x = 0; x < width; ++x) {
            const Color32 p = topDownPixels[static_cast<size_t>(y * width + x)];
            raw.insert(raw.end(), {p.r, p.g, p.b, p.a});
        }
    }
    const auto crc = [](const std::vector<std::uint8_t>& bytes) {
        std::uint32_t c = 0xFFFFFFFFu;
        for (std::uint8_t byte : bytes) {
            c ^= byte;
            for (int k = 0; k < 8; ++k) {
                // The subtraction makes a mask of all ones when the low bit is set and zero
                // otherwise, so the polynomial is applied without a branch.
                c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
            }
        }
        return c ^ 0xFFFFFFFFu;
    };
    const auto be32 = [](std::vector<std::uint8_t>& out, std::uint32_t v) {
        out.insert(out.end(), {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
                               static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)});
    };
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The length counts the data alone, while the checksum covers the type and the data but not
    // the length. That is why the type and data are gathered in one buffer first.
    const auto chunk = [&](const char* type, const std::vector<std::uint8_t>& data) {
        be32(png, static_cast<std::uint32_t>(data.size()));
        std::vector<std::uint8_t> body(type, type + 4);
        body.insert(body.end(), data.begin(), data.end());
        png.insert(png.end(), body.begin(), body.end());
        be32(png, crc(body));
    };
    std::vector<std::uint8_t> header;
    be32(header, static_cast<std::uint32_t>(width));
    be32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0});
    chunk("IHDR", header);
    // The stream holds a single stored block, marked as the last. Its length field has 16 bits, so
    // the raw rows must not exceed 65535 bytes.
    std::vector<std::uint8_t> zlib = {0x78, 0x01, 0x01};
    const auto length = static_cast<std::uint16_t>(raw.size());
    // Deflate stores the length low byte first, unlike the PNG fields around it, and follows it
    // with its complement; a decoder rejects the block if the two disagree.
    zlib.insert(zlib.end(), {static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(length >> 8),
                             static_cast<std::uint8_t>(~length), static_cast<std::uint8_t>(~length >> 8)});
    zlib.insert(zlib.end(), raw.begin(), raw.end());
    // This is the Adler-32 checksum that ends a zlib stream. It is taken over the raw rows, not
    // over the block header, and must be appended before the chunk is written, because the chunk's
    // own checksum covers it.
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (std::uint8_t byte : raw) {
        a = (a + byte) % 65521u;
        b = (b + a) % 65521u;
    }
    be32(zlib, (b << 16) | a);
    chunk("IDAT", zlib);
    chunk("IEND", {});
    return png;
}

TEST(SpriteAtlasTest, PacksGeneratedImagesIntoPagesWithoutOverlap) {
    // Three 70-pixel images fit across 256 pixels and a fourth would need 280, so a page takes
    // three rows of three. Twelve images fill one page and put three on a second.
    SpriteAtlas atlas(256);
    std::vector<SpritePtr> sprites;
    for (int i = 0; i < 12; ++i) {
        sprites.push_back(atlas.Add("shape" + std::to_string(i), SpriteImage::Circle(70, Color::White())));
    }
    EXPECT_EQ(atlas.Count(), 12u);
    EXPECT_EQ(atlas.Pages().size(), 2u) << "a 256 page holds nine padded 70 x 70 images";
    for (size_t i = 0; i < sprites.size(); ++i) {
        for (size_t j = i + 1; j < sprites.size(); ++j) {
            // Rectangles are relative to their page, so two sprites may share coordinates if their
            // textures differ. Only pairs on the same page can collide.
            if (sprites[i]->Texture() == sprites[j]->Texture()) {
                EXPECT_FALSE(sprites[i]->TextureRect().Overlaps(sprites[j]->TextureRect()))
                    << i << " and " << j;
            }
        }
    }
    const Sprite& last = *atlas.Find("shape11");
    const Rect rect = last.TextureRect();
    // The rectangle's origin has to be added to reach the sprite's pixels within the page; 35 is
    // the middle of a 70-pixel circle.
    EXPECT_EQ(last.Texture()->GetPixel32(static_cast<int>(rect.x + 35), static_cast<int>(rect.y + 35)),
              Color32(255, 255, 255, 255));
    EXPECT_EQ(last.Texture()->GetPixel32(static_cast<int>(rect.x), static_cast<int>(rect.y)).a, 0)
        << "the corner of a circle is clear";

    const SpritePtr big = atlas.Add("banner", SpriteImage::Rectangle(300, 40, Color::Red()));
    EXPECT_GE(big->Texture()->Width(), 300) << "an image larger than a page gets its own";
}

TEST(SpriteAtlasTest, LooksUpByNameAndWarnsOnlyWhenRequired) {
    SpriteAtlas atlas;
    atlas.Add("coin", SpriteImage::Ring(32, 4, Color::Yellow()));
    LogCapture log;
    EXPECT_NE(atlas.Find("coin"), nullptr);
    EXPECT_EQ(atlas.Find("gem"), nullptr);
    // This count is checked before the call to Require, so it shows that the failed Find above
    // logged nothing.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
    EXPECT_EQ(atlas.Require("gem"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Sprite not found: gem"));
}

TEST(SpriteAtlasTest, FindOrAddDrawsOnlyAMissingSprite) {
    SpriteAtlas atlas;
    int draws = 0;
    const auto draw = [&] {
        ++draws;
        return SpriteImage::Circle(16, Color::Red());
    };
    const SpritePtr first = atlas.FindOrAdd("dot", draw, Vector4(3, 3, 3, 3));
    // No border is passed this time. The call must return the stored sprite without drawing, and
    // the border given the first time must survive.
    const SpritePtr again = atlas.FindOrAdd("dot", draw);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(again, first);
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(atlas.Count(), 1u);
    EXPECT_EQ(first->Border(), Vector4(3, 3, 3, 3));
}

TEST(SpriteAtlasTest, GeneratorsDrawWhatTheySay) {
    const SpriteImage gradient = SpriteImage::LinearGradient(2, 10, Color::Black(), Color::White(), true);
    // The gradient runs from black at row 0 to white at row 9. The bounds leave some room because
    // the end rows need not hit the end colours exactly.
    EXPECT_LT(gradient.At(0, 0).r, 20);
    EXPECT_GT(gradient.At(0, 9).r, 235) << "rows run bottom to top";
    const SpriteImage triangle = SpriteImage::Triangle(20, 20, Color::White());
    // A pixel low in the middle is filled and one high at the left is clear, so the triangle
    // points up.
    EXPECT_EQ(triangle.At(10, 1).a, 255);
    EXPECT_EQ(triangle.At(1, 18).a, 0);
    const SpriteImage glyph = SpriteImage::Text(Font::Default(), "A", 32, Color::White());
    EXPECT_GT(glyph.Width, 10);
    int inked = 0;
    for (const Color32& pixel : glyph.Pixels) {
        // The glyph's shape depends on the font, so the test only asks for a fair number of mostly
        // opaque pixels instead of naming positions.
        inked += pixel.a > 128 ? 1 : 0;
    }
    EXPECT_GT(inked, 20);
}

TEST(SpriteAtlasTest, ReadsPngFilesBottomRowFirstAndReportsBadOnes) {
    // The process id keeps test processes running at the same time out of each other's directory.
    const auto dir =
        std::filesystem::temp_directory_path() / ("ui-sprite-atlas-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto path = (dir / "two.png").string();
    {
        // Top row red, bottom row blue.
        const auto bytes =
            EncodePng(2, 2, {Color32(255, 0, 0), Color32(255, 0, 0), Color32(0, 0, 255), Color32(0, 0, 255)});
        // The stream is a temporary that closes at the end of this statement, so the bytes are in
        // the file before the atlas opens it.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    SpriteAtlas atlas;
    const SpritePtr sprite = atlas.AddFile("two", path);
    ASSERT_NE(sprite, nullptr);
    const Rect rect = sprite->TextureRect();
    // The bottom row of the file is blue and must be the sprite's row 0; red, first in the file,
    // must come one row above it.
    EXPECT_EQ(sprite->Texture()->GetPixel32(static_cast<int>(rect.x), static_cast<int>(rect.y)),
              Color32(0, 0, 255));
    EXPECT_EQ(sprite->Texture()->GetPixel32(static_cast<int>(rect.x), static_cast<int>(rect.y) + 1),
              Color32(255, 0, 0));

    LogCapture log;
    EXPECT_EQ(atlas.AddFile("missing", (dir / "missing.png").string()), nullptr);
    EXPECT_TRUE(log.ContainsPrefix("Sprite image not found: "));
    // This file exists but cannot be decoded, so it must give a different message from the missing
    // one. Only the prefixes are compared, which keeps the temporary path out of the test.
    std::ofstream(dir / "junk.png") << "not a picture";
    EXPECT_EQ(atlas.AddFile("junk", (dir / "junk.png").string()), nullptr);
    EXPECT_TRUE(log.ContainsPrefix("Sprite image unreadable: "));
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace platform
