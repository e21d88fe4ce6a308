/*
 * Renders small canvases in a real window and checks two things about each: how many draw calls
 * the UI pass took, and which colours ended up at chosen pixels. The two belong together, since
 * merging draws is only right if overlapping images still blend in their order. The fixture opens
 * a window with frame timings on, a camera with a plain backdrop and a root canvas; each test adds
 * nodes, captures a frame, then reads the counters and the image. Positions are in pixels from the
 * lower-left corner, so the expected colours can be worked out from the rectangles.
 */
#include "DesktopWindowFixture.h"
#include "ScreenNodes.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/sdl/GlFrameTimings.h"
#include "platform/sdl/GlRenderBackend.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace platform::sdl {
namespace {

using platform::testing::Near;
using platform::testing::ScreenImage;
using platform::testing::ScreenNode;

// Opaque and grey, so a half-transparent image over it gives a colour that differs from both the
// image and the bare background.
constexpr Color kBackdrop{0.2f, 0.2f, 0.2f, 1.0f};

// A texture of `width` x 1 texels: the left half one colour, the right half another.
std::shared_ptr<Texture2D> Halves(int width, Color left, Color right, WrapMode wrap = WrapMode::Clamp) {
    auto texture = Texture2D::Create(width, 1);
    texture->SetWrap(wrap);
    // Starts with every texel in the right colour, then overwrites the first width / 2. With width
    // 8, texels 0 to 3 are left and 4 to 7 right; an odd width would give the extra texel to the
    // right.
    std::vector<Color32> pixels(static_cast<std::size_t>(width), Color32(right));
    std::fill(pixels.begin(), pixels.begin() + width / 2, Color32(left));
    texture->SetPixels32(pixels);
    texture->Apply();
    return texture;
}

// Source-alpha blending onto an opaque surface, which is why the result's alpha is fixed at 1. Red
// at alpha 0.5 over the backdrop of 0.2 gives (0.6, 0.1, 0.1). Stacked images are worked out by
// nesting the calls, lowest image innermost.
Color Over(Color top, Color under) {
    return {top.r * top.a + under.r * (1.0f - top.a), top.g * top.a + under.g * (1.0f - top.a),
            top.b * top.a + under.b * (1.0f - top.a), 1.0f};
}

// The window with frame timings, which count the UI pass's draw calls.
class GlUiRendererTest : public platform::testing::DesktopWindowFixture {
protected:
    void SetUp() override {
        DesktopWindowFixture::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be checked here before the desktop is used.
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        // The base class's desktop is released before its replacement is created, so the two never
        // exist side by side.
        m_desktop.reset();
        DesktopOptions options = platform::testing::TestWindowOptions();
        // UiDraws and the overdraw check read Timings(), so this must be set before the desktop is
        // created.
        options.FrameTimings = true;
        m_desktop = DesktopBackend::Create(options);
        ASSERT_NE(m_desktop, nullptr);
        ASSERT_TRUE(m_desktop->IsInstalled());
        m_camera = GameObject::Create("Camera")->AddComponent<Camera>();
        m_camera->SetClearFlags(CameraClearFlags::SolidColor);
        m_camera->SetBackgroundColor(kBackdrop);
        m_root = GameObject::Create("Canvas")->AddComponent<Canvas>()->GetTransform();
    }

    // Always 100 x 100 pixels. The position is measured from the lower-left corner of the parent,
    // or of the root canvas when no parent is given.
    Image* AddImage(const std::string& name, Vector2 position, Color color, Transform* parent = nullptr) {
        return ScreenImage(name, parent != nullptr ? parent : m_root, position, {100.0f, 100.0f}, color);
    }
    // A mean over the timed frames, not the count of the last one. It equals the draws of one
    // frame only while every frame so far drew the same; a test that changes the scene midway must
    // work from totals instead.
    double UiDraws() const { return m_desktop->Renderer()->Timings()->PassDraws(GlPass::Ui); }
    // An image of the whole texture, white-tinted with the given alpha.
    Image* AddTextured(const std::string& name, Vector2 position, Vector2 size,
                       const std::shared_ptr<Texture2D>& texture, float alpha = 1.0f) {
        Image* image = ScreenImage(name, m_root, position, size, Color(1.0f, 1.0f, 1.0f, alpha));
        // The sprite's rectangle is in texels, so the whole texture runs from 0 to its width and
        // height whatever size the image has on screen.
        const Rect whole(0.0f, 0.0f, static_cast<float>(texture->Width()),
                         static_cast<float>(texture->Height()));
        image->SetSprite(std::make_shared<const Sprite>(name, texture, whole));
        return image;
    }

    Camera* m_camera = nullptr;
    Transform* m_root = nullptr;
};

TEST_F(GlUiRendererTest, ItemsSharingATextureAndClipDrawAsOneCallAndStillBlendInTheirOrder) {
    // Three half-transparent images of one (white) texture overlapping in a row, a text, two more images
    // and a mask's own image, then an image clipped by the mask: the images after the text overlap none of
    // it, so they join the first ones' draw; the text and the clip each need one.
    constexpr Color kRed{1.0f, 0.0f, 0.0f, 0.5f};
    constexpr Color kBlue{0.0f, 0.0f, 1.0f, 0.5f};
    // The three cover x 20 to 120, 70 to 170 and 120 to 220. That leaves a strip of the first
    // alone, one of each overlapping pair and one of the third alone, and each strip is sampled
    // below.
    AddImage("First", {20.0f, 20.0f}, kRed);
    AddImage("Second", {70.0f, 20.0f}, kBlue);
    AddImage("Third", {120.0f, 20.0f}, kRed);
    auto* label =
        ScreenNode("Label", m_root, {20.0f, 300.0f}, {300.0f, 60.0f})->GetGameObject()->AddComponent<Text>();
    label->SetText("Batched");
    label->SetFontSize(40);
    AddImage("Fourth", {400.0f, 20.0f}, Color::Green());
    AddImage("Fifth", {520.0f, 20.0f}, Color::Green());
    // The mask clips its child but not itself, so its own black image can still join the first
    // draw. Only the child, with a different clip, needs a new one.
    Image* mask = AddImage("Mask", {400.0f, 200.0f}, Color::Black());
    mask->GetGameObject()->AddComponent<Mask>();
    // The child's place is relative to the mask: half of it sticks out.
    AddImage("Clipped", {50.0f, 50.0f}, Color::Cyan(), mask->GetTransform());

    const platform::testing::PngImage png = RenderAndCapture(3, "ui_batches.png");
    ASSERT_FALSE(png.Empty());
    EXPECT_DOUBLE_EQ(UiDraws(), 3.0) << "every image with the mask's own, the text, the mask's clipped child";

    const auto over = [](Color top, Color under) {
        return Color(top.r * top.a + under.r * (1.0f - top.a), top.g * top.a + under.g * (1.0f - top.a),
                     top.b * top.a + under.b * (1.0f - top.a), 1.0f);
    };
    const Color red = over(kRed, kBackdrop);
    const Color blueOverRed = over(kBlue, red);
    // Order matters in these values: blue over red over the backdrop is (0.3, 0.05, 0.55), while
    // red over blue would be (0.55, 0.05, 0.3). A merged draw that swapped two images would fail
    // here.
    const struct {
        const char* What;
        Vector2 Point;
        Color Expected;
    } checks[] = {
        {"first alone", {40.0f, 70.0f}, red},
        {"second over first", {100.0f, 70.0f}, blueOverRed},
        {"third over second", {140.0f, 70.0f}, over(kRed, over(kBlue, kBackdrop))},
        {"third alone", {200.0f, 70.0f}, red},
        {"an image after the text", {570.0f, 70.0f}, Color::Green()},
        {"the clipped child inside the mask", {480.0f, 280.0f}, Color::Cyan()},
        {"the clipped child outside the mask", {530.0f, 330.0f}, kBackdrop},
    };
    for (const auto& check : checks) {
        const Color actual = png.At(check.Point);
        EXPECT_TRUE(Near(actual, check.Expected, kTolerance))
            << check.What << ": " << actual.r << " " << actual.g << " " << actual.b;
    }
}

TEST_F(GlUiRendererTest, AnImageOverATextDrawsAfterItAndOneBesideItJoinsTheImagesBefore) {
    AddImage("Before", {20.0f, 20.0f}, Color::Green());
    auto* label =
        ScreenNode("Label", m_root, {200.0f, 200.0f}, {200.0f, 60.0f})->GetGameObject()->AddComponent<Text>();
    label->SetText("Hidden");
    label->SetFontSize(40);
    label->SetColor(Color::White());
    // Reaches 10 pixels past the label on each side. It is an untextured image like the first one,
    // but it lies over the text, so going back into the draw before the text would leave the
    // glyphs on top.
    ScreenImage("Cover", m_root, {190.0f, 190.0f}, {220.0f, 80.0f}, Color::Blue());
    // Overlaps neither the label nor the cover, so it can share an image draw that is already
    // queued and the count stays at three.
    AddImage("Beside", {600.0f, 20.0f}, Color::Green());

    const platform::testing::PngImage png = RenderAndCapture(2, "ui_cover.png");
    ASSERT_FALSE(png.Empty());
    EXPECT_DOUBLE_EQ(UiDraws(), 3.0) << "both green images, the text, the cover";
    // Not one glyph pixel shows through the cover.
    for (float x = 195.0f; x < 405.0f; x += 3.0f) {
        for (float y = 195.0f; y < 265.0f; y += 3.0f) {
            const Color actual = png.At(Vector2{x, y});
            ASSERT_TRUE(Near(actual, Color::Blue(), kTolerance))
                << "at " << x << ", " << y << ": " << actual.r << " " << actual.g << " " << actual.b;
        }
    }
    EXPECT_TRUE(Near(png.At(Vector2{650.0f, 70.0f}), Color::Green(), kTolerance));
}

TEST_F(GlUiRendererTest, ScreenCanvasesInARowGoOnInOneDrawAndAWorldCanvasBetweenThemStartsAnother) {
    AddImage("On the first canvas", {20.0f, 20.0f}, Color::Green());
    auto* second = GameObject::Create("Second canvas")->AddComponent<Canvas>();
    second->SetSortOrder(1);
    AddImage("On the second canvas", {200.0f, 20.0f}, Color::Cyan(), second->GetTransform());

    platform::testing::PngImage png = RenderAndCapture(2, "ui_canvases.png");
    ASSERT_FALSE(png.Empty());
    EXPECT_DOUBLE_EQ(UiDraws(), 1.0) << "two screen canvases, one texture";
    EXPECT_TRUE(Near(png.At({70.0f, 70.0f}), Color::Green(), kTolerance));
    EXPECT_TRUE(Near(png.At({250.0f, 70.0f}), Color::Cyan(), kTolerance));

    GameObject* board = GameObject::Create("Board");
    auto* world = board->AddComponent<Canvas>();
    world->SetRenderMode(CanvasRenderMode::WorldSpace);
    world->SetWorldCamera(m_camera);
    world->SetSortOrder(0);
    // Moves the second canvas behind the world canvas in the sort order, so that the world canvas
    // splits what was a single run of screen canvases.
    second->SetSortOrder(2);
    AddImage("On the board", {0.0f, 0.0f}, Color::Yellow(), board->GetTransform());
    // Mean times frame count gives the total so far, and the difference of two totals leaves out
    // the frames before the board existed. For example, 2 frames of 1 draw and then 2 of 3 draws
    // give totals of 2 and 8, so (8 - 2) / 2 = 3, while the plain mean would read 2.
    const double before = UiDraws() * m_desktop->Renderer()->Timings()->Frames();
    m_engine.RunFrames(2);
    const double after = UiDraws() * m_desktop->Renderer()->Timings()->Frames();
    EXPECT_DOUBLE_EQ((after - before) / 2.0, 3.0) << "screen, world, screen";
}

TEST_F(GlUiRendererTest, OverlappingImagesOfDifferentSmallTexturesShareADrawAndStillBlendInTheirOrder) {
    // Markers of two images overlapping in turn, as over a crowd of cars: their textures share an atlas
    // page, so they draw as one. A repeating texture keeps its own, so the image over it needs another.
    const auto first = Halves(8, Color::Red(), Color::Green());
    const auto second = Halves(8, Color::Blue(), Color::Yellow());
    AddTextured("First", {20.0f, 20.0f}, {100.0f, 100.0f}, first);
    AddTextured("Second", {70.0f, 20.0f}, {100.0f, 100.0f}, second, 0.5f);
    AddTextured("Third", {120.0f, 20.0f}, {100.0f, 100.0f}, first, 0.5f);
    AddTextured("Repeating", {400.0f, 20.0f}, {100.0f, 100.0f},
                Halves(8, Color::Cyan(), Color::Magenta(), WrapMode::Repeat));
    // Uses the same texture as the second marker, yet it cannot go back into the markers' draw: it
    // covers x 450 to 550 and the repeating image 400 to 500, so it has to be drawn after that
    // one.
    AddTextured("Over the repeating one", {450.0f, 20.0f}, {100.0f, 100.0f}, second);

    const platform::testing::PngImage png = RenderAndCapture(2, "ui_atlas_batches.png");
    ASSERT_FALSE(png.Empty());
    EXPECT_DOUBLE_EQ(UiDraws(), 3.0) << "the three markers, the repeating image, the image over it";
    const Color half{1.0f, 1.0f, 1.0f, 0.5f};
    // The images are tinted white with alpha 0.5 and the texels are opaque, so the tint changes
    // only the alpha of the texel's colour.
    const auto tinted = [&](Color color) {
        return Color(color.r, color.g, color.b, half.a);
    };
    // Each image is 100 pixels wide and changes colour in the middle. The first turns at x 70, the
    // second at 120 and the third at 170, so each point lies well inside one combination of
    // halves, away from the filtered seam.
    const struct {
        const char* What;
        Vector2 Point;
        Color Expected;
    } checks[] = {
        {"the first's left half", {45.0f, 70.0f}, Color::Red()},
        {"the second's left over the first's right",
         {95.0f, 70.0f},
         Over(tinted(Color::Blue()), Color::Green())},
        {"the third's left over the second's right",
         {145.0f, 70.0f},
         Over(tinted(Color::Red()), Over(tinted(Color::Yellow()), kBackdrop))},
        {"the third's right alone", {195.0f, 70.0f}, Over(tinted(Color::Green()), kBackdrop)},
        {"the repeating image", {425.0f, 70.0f}, Color::Cyan()},
        {"the image over it", {475.0f, 70.0f}, Color::Blue()},
    };
    for (const auto& check : checks) {
        const Color actual = png.At(check.Point);
        EXPECT_TRUE(Near(actual, check.Expected, kTolerance))
            << check.What << ": " << actual.r << " " << actual.g << " " << actual.b;
    }
}

TEST_F(GlUiRendererTest, AnImageOnTheAtlasSamplesItsEdgesClampedAndShowsItsTexturesNewPixels) {
    // The neighbour goes onto the page first, just left of the image's texture: without the gutter the
    // image's left edge would filter half of its green in.
    AddTextured("Neighbour", {20.0f, 300.0f}, {100.0f, 100.0f}, Halves(4, Color::Green(), Color::Green()));
    const auto texture = Halves(2, Color::Red(), Color::Blue());
    // Two texels over 200 pixels put their centres at x 250 and 350. Between them the colour is a
    // linear mix: x 300 is half and half, and x 275 is a quarter of the way, giving 0.75 red and
    // 0.25 blue. Outside the centres, as at 200.5 and 399.5, clamping must give the pure end
    // colour.
    AddTextured("Edges", {200.0f, 300.0f}, {200.0f, 100.0f}, texture);

    platform::testing::PngImage png = RenderAndCapture(2, "ui_atlas_edges.png");
    ASSERT_FALSE(png.Empty());
    const struct {
        const char* What;
        Vector2 Point;
        Color Expected;
    } edges[] = {
        {"the left edge, clamped", {200.5f, 350.0f}, Color::Red()},
        {"the middle, filtered", {300.0f, 350.0f}, Color(0.5f, 0.0f, 0.5f, 1.0f)},
        {"the right edge, clamped", {399.5f, 350.0f}, Color::Blue()},
        {"the bottom row", {275.0f, 300.5f}, Color(0.75f, 0.0f, 0.25f, 1.0f)},
    };
    for (const auto& check : edges) {
        const Color actual = png.At(check.Point);
        EXPECT_TRUE(Near(actual, check.Expected, kTolerance))
            << check.What << ": " << actual.r << " " << actual.g << " " << actual.b;
    }

    // Only the texture's pixels change; the image and its sprite stay as they are. The copy on the
    // atlas page therefore has to be refreshed from the texture, without disturbing the neighbour
    // on the same page.
    texture->SetPixels32(std::vector<Color32>{Color32(Color::Yellow()), Color32(Color::Blue())});
    texture->Apply();
    png = RenderAndCapture(2, "ui_atlas_refresh.png");
    ASSERT_FALSE(png.Empty());
    EXPECT_TRUE(Near(png.At({200.5f, 350.0f}), Color::Yellow(), kTolerance)) << "the new left texel";
    EXPECT_TRUE(Near(png.At({70.0f, 350.0f}), Color::Green(), kTolerance)) << "the neighbour unchanged";
}

TEST_F(GlUiRendererTest, AnImageWithTransparentMarginsShadesOnlyItsVisiblePartAndLooksTheSame) {
    // A 16 x 16 badge, opaque over texels 5 to 10 with a gradient, transparent black around: drawn
    // clamped (trimmed, on the atlas) and repeating (as it is), the two look the same texel for texel,
    // while the trimmed one shades about a sixth of its square.
    const auto badge = [](WrapMode wrap) {
        auto texture = Texture2D::Create(16, 16);
        texture->SetWrap(wrap);
        std::vector<Color32> pixels(256, Color32(0, 0, 0, 0));
        for (int y = 5; y < 11; ++y) {
            for (int x = 5; x < 11; ++x) {
                // Red grows with x and blue with y, from 40 at texel 5 to 240 at texel 10, which
                // still fits a byte. A trimmed image that was shifted or stretched would thus
                // differ from the whole one, which a flat colour could hide.
                pixels[static_cast<size_t>(y * 16 + x)] =
                    Color32(static_cast<std::uint8_t>(40 * (x - 4)), 90,
                            static_cast<std::uint8_t>(40 * (y - 4)), 255);
            }
        }
        texture->SetPixels32(pixels);
        texture->Apply();
        return texture;
    };
    // 16 pixels for each of the 16 texels, so the filtered rim around the opaque part is many
    // pixels wide and a trim that cut into it would show.
    constexpr float kSide = 256.0f;
    AddTextured("Trimmed", {40.0f, 40.0f}, {kSide, kSide}, badge(WrapMode::Clamp));
    AddTextured("Whole", {400.0f, 40.0f}, {kSide, kSide}, badge(WrapMode::Repeat));

    const platform::testing::PngImage png = RenderAndCapture(2, "ui_trimmed.png");
    ASSERT_FALSE(png.Empty());
    for (int y = 40; y < 40 + static_cast<int>(kSide); ++y) {
        for (int x = 40; x < 40 + static_cast<int>(kSide); ++x) {
            const Color trimmed = png.At(x, y);
            // The second square starts 360 pixels to the right of the first, at 400 against 40, so
            // this is the same place in the badge.
            const Color whole = png.At(x + 360, y);
            // Allows two steps of an 8-bit channel, as the two images reach their texels through
            // different coordinates.
            ASSERT_TRUE(Near(trimmed, whole, 2.0f / 255.0f))
                << "at " << x << ", " << y << ": " << trimmed.r << " " << trimmed.g << " " << trimmed.b
                << " against " << whole.r << " " << whole.g << " " << whole.b;
        }
    }
    const double fragments = m_desktop->Renderer()->Timings()->PassOverdraw(GlPass::Ui, 1);
    // The repeating image alone accounts for kSide * kSide, which leaves the trimmed one at most
    // 0.3 of its square. The opaque 6 of 16 texels a side are about 0.14 of it, so there is room
    // for a filtered rim, while an untrimmed image would bring the sum to 2.
    EXPECT_LT(fragments, kSide * kSide * 1.3)
        << "the whole square of one, a little over a third of the other's side";
}

} // namespace
} // namespace platform::sdl
