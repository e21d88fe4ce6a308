/*
 * Draws small scenes in a desktop window, captures the picture and compares single pixels with
 * colours worked out beforehand. The helpers build cameras, tiles, quads and a lamp; the fixture's
 * RenderAndCapture then renders some frames and returns the image. Probe points for objects in the
 * world come from ScreenOf, so they follow the camera, while interface elements are probed at
 * fixed window pixels. The scene must be complete before a capture, and a test that changes it
 * captures again afterwards. Drawing paths covered include image effects, lighting, batched
 * copies, bloom and canvases.
 */
#include "DesktopWindowFixture.h"
#include "ScreenNodes.h"
#include "platform/math/Quaternion.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/ImageEffectSettings.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PostEffect.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Shader.h"
#include "platform/render/TextMesh.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace platform::sdl {
namespace {

using platform::testing::Near;
using platform::testing::PngImage;
using platform::testing::ScreenImage;
using platform::testing::ScreenNode;

// The three channels all differ, so a picture with channels swapped or tinted does not pass for
// the plain sky.
constexpr Color kSky{0.45f, 0.65f, 0.9f, 1.0f};
constexpr Color kBackdrop{0.2f, 0.2f, 0.2f, 1.0f};
constexpr Color kMagenta{1.0f, 0.0f, 1.0f, 1.0f};
// The white frame is an off-white mount, as nothing in the game's art is pure white.
constexpr Color kFramePaper{0.96f, 0.95f, 0.92f, 1.0f};

// Copies the camera's picture through a material that halves the blue channel.
class TintedCopy : public Copyable<TintedCopy, PostEffect> {
public:
    std::shared_ptr<Material> Tint;
    // The destination is a pointer that is handed on as it comes. Tint has to be set before the
    // first frame, which the test does right after adding the component.
    void OnRenderImage(RenderTexture& source, RenderTexture* destination) override {
        Graphics::Blit(source, destination, Tint.get());
    }
};

// The camera looks down by 25 degrees, so the middle of the picture meets the plane z = 0 at a
// height of about 6 - 10 * tan(25) = 1.3. The test objects are grouped around that point.
Camera* MakeCamera(Color background) {
    GameObject* object = GameObject::Create("Camera");
    object->SetTag(Camera::kMainCameraTag);
    object->GetTransform()->SetPositionAndRotation({0.0f, 6.0f, -10.0f},
                                                   Quaternion::Euler(25.0f, 0.0f, 0.0f));
    auto* camera = object->AddComponent<Camera>();
    camera->SetClearFlags(CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(background);
    return camera;
}

// A camera looking straight ahead from 12 units before the origin, for scenes of flat tiles.
Camera* MakeFrontCamera(Color background) {
    Camera* camera = MakeCamera(background);
    // Replaces the raised and tilted pose that MakeCamera has just set. Looking straight along z
    // keeps rows and columns of flat tiles even on the screen.
    camera->GetGameObject()->GetTransform()->SetPositionAndRotation({0.0f, 0.0f, -12.0f},
                                                                    Quaternion::Identity());
    return camera;
}

// The meshes drawn with it have white vertices, so the main colour reaches the screen unchanged
// and can serve as the expected value.
std::shared_ptr<Material> TintedMaterial(const char* name, Color color) {
    auto material = Material::Create(Shader::Find("Unlit/VertexColor"), name);
    material->SetMainColor(color);
    return material;
}

// Mesh and material are shared and not copied per tile, which makes many tiles copies of one
// model. The object is returned for tests that move or destroy it later.
GameObject* AddTile(const std::shared_ptr<Mesh>& mesh, Vector3 position,
                    const std::shared_ptr<Material>& tint) {
    GameObject* tile = GameObject::Create("Tile");
    tile->GetTransform()->SetPosition(position);
    tile->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    tile->AddComponent<MeshRenderer>()->SetSharedMaterial(tint);
    return tile;
}

// A camera whose picture glows around what is bright.
Camera* MakeBloomCamera(Color background) {
    Camera* camera = MakeCamera(background);
    auto* settings = camera->GetGameObject()->AddComponent<ImageEffectSettings>();
    settings->BloomEnabled = true;
    settings->BloomIntensity = 1.0f;
    return camera;
}

// A white bar 4 units wide and 2 high, centred 3 units up and 1 unit deep: bright enough to glow.
LineRenderer* AddLamp() {
    auto* lamp = GameObject::Create("Lamp")->AddComponent<LineRenderer>();
    // With a width of 2 the bar reaches from y = 2 to y = 4, and the bloom tests place their
    // probes just above that upper edge.
    lamp->SetPositions({{-2.0f, 3.0f, 1.0f}, {2.0f, 3.0f, 1.0f}});
    lamp->SetWidth(2.0f, 2.0f);
    lamp->SetColors(Color::White(), Color::White());
    lamp->SetSharedMaterial(Material::Create(Shader::Find("Unlit/VertexColor")));
    return lamp;
}

Vector2 ScreenOf(const Camera& camera, Vector3 world) {
    const Vector3 screen = camera.WorldToScreenPoint(world);
    return {screen.x, screen.y};
}

// The square is half open, so a half size of 40 covers 80 x 80 = 6400 pixels. It is not clipped to
// the picture, so the centre must lie at least that far from the edges.
int CountNear(const PngImage& png, Vector2 centre, int halfSize, Color color, float tolerance) {
    int count = 0;
    for (int y = static_cast<int>(centre.y) - halfSize; y < static_cast<int>(centre.y) + halfSize; ++y) {
        for (int x = static_cast<int>(centre.x) - halfSize; x < static_cast<int>(centre.x) + halfSize; ++x) {
            count += Near(png.At(x, y), color, tolerance) ? 1 : 0;
        }
    }
    return count;
}

class DesktopDrawPathsTest : public platform::testing::DesktopWindowFixture {};

TEST_F(DesktopDrawPathsTest, LinesTextParticlesAndImageEffects) {
    Camera* camera = MakeCamera(kSky);
    auto* settings = camera->GetGameObject()->AddComponent<ImageEffectSettings>();
    settings->FrameEnabled = true;
    auto* copy = camera->GetGameObject()->AddComponent<TintedCopy>();
    copy->Tint = Material::Create(Shader::Find("Hidden/TintedCopy"));
    // Red and green pass unchanged and blue is halved. The red line, green particles and black
    // text hold no blue, so the copy leaves their expected colours alone.
    copy->Tint->SetMainColor({1.0f, 1.0f, 0.5f, 1.0f});
    const auto unlit = Material::Create(Shader::Find("Unlit/VertexColor"));

    auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
    line->SetPositions({{-3.0f, 3.5f, 1.0f}, {3.0f, 3.5f, 1.0f}});
    line->SetWidth(0.4f, 0.4f);
    line->SetColors(Color::Red(), Color::Red());
    line->SetSharedMaterial(unlit);

    GameObject* label = GameObject::Create("Label");
    label->GetTransform()->SetPosition({0.0f, 0.5f, 1.0f});
    auto* text = label->AddComponent<TextMesh>();
    text->SetText("WWWW");
    text->SetAnchor(TextAnchor::MiddleCenter);
    text->SetTextColor(Color::Black());

    GameObject* sparks = GameObject::Create("Sparks");
    sparks->GetTransform()->SetPosition({-4.0f, 1.0f, 1.0f});
    auto* particles = sparks->AddComponent<ParticleSystem>();
    // With no speed and a point as the source, all 30 particles stay stacked in one spot. Their
    // long lifetime keeps them alive through the capture.
    particles->Main.StartSpeed = 0.0f;
    particles->Main.StartSize = 2.0f;
    particles->Main.StartLifetime = 100.0f;
    particles->Main.StartColor = Color::Green();
    particles->Shape.Type = ParticleShapeType::Point;
    particles->Emission.RateOverTime = 0.0f;
    particles->Emission.SetSingleBurst(30);
    particles->Play();

    // Created after the scene and just before rendering, so the count covers errors logged while
    // drawing.
    LogCapture log;
    const PngImage png = RenderAndCapture(3, "desktop_world_paths.png");
    ASSERT_FALSE(png.Empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);

    const Color tintedSky(kSky.r, kSky.g, kSky.b * 0.5f, 1.0f);
    EXPECT_TRUE(Near(png.At(400, 560), tintedSky, kTolerance))
        << "the post effect's tinted copy reached the screen";
    // The paper's blue stays at 0.92 and is not halved to 0.46, so the frame must be laid over the
    // picture after the tinted copy.
    EXPECT_TRUE(Near(png.At(1, 300), kFramePaper, kTolerance)) << "the white frame";
    EXPECT_TRUE(Near(png.At(ScreenOf(*camera, {-1.5f, 3.5f, 1.0f})), Color::Red(), kTolerance)) << "the line";
    EXPECT_TRUE(Near(png.At(ScreenOf(*camera, {-4.0f, 1.0f, 1.0f})), Color::Green(), 0.1f))
        << "the particles' overlapping quads";
    // A fixed probe could fall between the strokes of a letter, so dark pixels are counted over an
    // area. More than 150 of 6400 is enough to prove that glyphs were drawn.
    EXPECT_GT(CountNear(png, ScreenOf(*camera, {0.0f, 0.5f, 1.0f}), 40, Color::Black(), 0.15f), 150)
        << "the 3D text's glyphs";
}

// The vignette darkens toward the corners along a smoothstep of the distance from the centre, and leaves the
// middle of the picture as it is. The outermost pixels keep the plain picture's colour too: the edge
// smoothing reads no neighbour from past the picture's edges.
TEST_F(DesktopDrawPathsTest, TheVignetteFallsOffSmoothlyTowardTheCornersOnly) {
    Camera* camera = MakeCamera(kSky);
    camera->GetGameObject()->AddComponent<ImageEffectSettings>()->VignetteEnabled = true;
    const PngImage png = RenderAndCapture(2, "desktop_vignette.png");
    ASSERT_FALSE(png.Empty());
    // The factor 1.4142 scales the distance so that a corner, 0.7071 from the centre, counts as 1.
    // Below 0.45 nothing is darkened: a point at 0.25 scales to 0.35 and keeps the sky colour. At
    // the middle of an edge t is about 0.47 and the darkening 0.25; in a corner t is 1 and the
    // darkening 0.55.
    const auto shaded = [](float fromCentre) {
        const float t = std::clamp((fromCentre * 1.4142f - 0.45f) / 0.55f, 0.0f, 1.0f);
        const float darkening = 0.55f * t * t * (3.0f - 2.0f * t);
        return Color(kSky.r * (1.0f - darkening), kSky.g * (1.0f - darkening), kSky.b * (1.0f - darkening),
                     1.0f);
    };
    struct Probe {
        float U;
        float V;
    };
    for (const Probe probe : {Probe{0.5f, 0.5f}, Probe{0.25f, 0.5f}, Probe{0.1f, 0.1f}, Probe{0.9f, 0.3f},
                              Probe{0.02f, 0.97f}, Probe{0.0f, 0.5f}, Probe{1.0f, 0.5f}, Probe{0.5f, 0.0f},
                              Probe{0.5f, 1.0f}, Probe{0.0f, 0.0f}, Probe{1.0f, 1.0f}}) {
        // A probe at 1.0 would land one past the last column or row, so it is held to the
        // outermost pixel.
        const int x = std::min(static_cast<int>(probe.U * kWidth), kWidth - 1);
        const int y = std::min(static_cast<int>(probe.V * kHeight), kHeight - 1);
        // The half moves the measurement to the pixel's centre. Each axis is divided by its own
        // size, so the falloff is an ellipse in a window that is not square.
        const float fromCentre = std::hypot((static_cast<float>(x) + 0.5f) / kWidth - 0.5f,
                                            (static_cast<float>(y) + 0.5f) / kHeight - 0.5f);
        EXPECT_TRUE(Near(png.At(x, y), shaded(fromCentre), 0.02f)) << probe.U << ", " << probe.V;
    }
}

// A 2 x 2 quad facing the camera, in the material's colours.
MeshRenderer* FacingQuad(const std::string& name, Vector3 position, std::shared_ptr<Material> material) {
    GameObject* object = GameObject::Create(name);
    object->GetTransform()->SetPosition(position);
    // White vertices multiply to the material's own colour, so what the vertices hold does not
    // enter the expected values.
    object->AddComponent<MeshFilter>()->SetSharedMesh(
        MeshBuilder::Quad({2.0f, 2.0f}, Color32(255, 255, 255, 255), name));
    auto* renderer = object->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(std::move(material));
    return renderer;
}

// Each kind of surface draw shades with its own program; all of them must keep the one shading rule:
// vertex colour x main colour (x texture), lit by ambient + sun (+ point lights), then tinted.
TEST_F(DesktopDrawPathsTest, EverySurfaceVariantLightsAndTintsTheSameWay) {
    Camera* camera = MakeCamera(kBackdrop);
    camera->GetGameObject()->GetTransform()->SetPositionAndRotation({0.0f, 0.0f, -10.0f},
                                                                    Quaternion::Identity());
    RenderSettings::SetAmbientLight({0.2f, 0.2f, 0.2f, 1.0f});
    // Straight into the quads' faces: the full sun.
    auto* sun = GameObject::Create("Sun")->AddComponent<Light>();
    sun->Type = LightType::Directional;

    // A new material on each call lets one quad receive a texture without changing the others.
    const auto lit = [](const char* name) {
        auto material = Material::Create(Shader::Find("VertexColor/Standard"), name);
        material->SetMainColor({0.8f, 0.4f, 0.2f, 1.0f});
        material->SetColor(PropertyId("_TintColor"), {0.0f, 0.0f, 1.0f, 0.5f});
        return material;
    };
    FacingQuad("Plain", {-4.5f, 1.5f, 0.0f}, lit("Plain"));
    auto textured = lit("Textured");
    auto texture = Texture2D::Create(2, 2);
    // Four equal texels give the same colour whatever the filtering. Red at 128 of 255 is about
    // 0.5, while green and blue are left whole.
    texture->SetPixels32(std::vector<Color32>(4, Color32(128, 255, 255, 255)));
    texture->Apply();
    textured->SetTexture(PropertyId("_MainTex"), texture);
    FacingQuad("Textured", {-1.5f, 1.5f, 0.0f}, std::move(textured));
    auto flat = Material::Create(Shader::Find("Flat/Color"), "Flat");
    flat->SetMainColor({0.3f, 0.6f, 0.1f, 1.0f});
    FacingQuad("Flat", {1.5f, 1.5f, 0.0f}, std::move(flat));
    FacingQuad("PointLit", {4.5f, 1.5f, 0.0f}, lit("PointLit"));

    // Ambient 0.2 plus sun 1.0 lights the main colour to (0.96, 0.48, 0.24). The tint's alpha of
    // 0.5 then mixes it half and half with blue, giving (0.48, 0.24, 0.62). The texture halves red
    // before that, to 0.24 in the end. The flat material takes neither light nor tint.
    const Color plain(0.48f, 0.24f, 0.62f, 1.0f);
    const Color texturedColor(0.24f, 0.24f, 0.62f, 1.0f);
    const Color flatColor(0.3f, 0.6f, 0.1f, 1.0f);
    const PngImage day = RenderAndCapture(2, "desktop_surface_variants.png");
    ASSERT_FALSE(day.Empty());
    EXPECT_TRUE(Near(day.At(ScreenOf(*camera, {-4.5f, 1.5f, 0.0f})), plain, kTolerance)) << "lit";
    EXPECT_TRUE(Near(day.At(ScreenOf(*camera, {-1.5f, 1.5f, 0.0f})), texturedColor, kTolerance))
        << "textured";
    EXPECT_TRUE(Near(day.At(ScreenOf(*camera, {1.5f, 1.5f, 0.0f})), flatColor, kTolerance)) << "flat";
    EXPECT_TRUE(Near(day.At(ScreenOf(*camera, {4.5f, 1.5f, 0.0f})), plain, kTolerance)) << "lit, no lamp yet";

    // A lamp just in front of the last quad, reaching none of the others.
    GameObject* lampObject = GameObject::Create("Lamp");
    // The lamp stands 0.5 from its quad, half its range of 1. The nearest edge of the next quad is
    // 2 units away to the side and stays out of reach.
    lampObject->GetTransform()->SetPosition({4.5f, 1.5f, -0.5f});
    auto* lamp = lampObject->AddComponent<Light>();
    lamp->Type = LightType::Point;
    lamp->Range = 1.0f;
    const PngImage night = RenderAndCapture(2, "desktop_surface_variants_lamp.png");
    ASSERT_FALSE(night.Empty());
    // The quads out of range must look exactly as they did in the first picture, although a point
    // light now exists in the scene.
    EXPECT_TRUE(Near(night.At(ScreenOf(*camera, {-4.5f, 1.5f, 0.0f})), plain, kTolerance)) << "out of range";
    EXPECT_TRUE(Near(night.At(ScreenOf(*camera, {-1.5f, 1.5f, 0.0f})), texturedColor, kTolerance))
        << "textured, out of range";
    // Falloff (1 - 0.5)^2 = 0.25 of white light: 1.45 in all, then the tint.
    EXPECT_TRUE(
        Near(night.At(ScreenOf(*camera, {4.5f, 1.5f, 0.0f})), {0.58f, 0.29f, 0.645f, 1.0f}, kTolerance))
        << "lit by the lamp";
}

// Copies of one model go to the GPU together, their placements side by side in one buffer for every group,
// lone ones among them: every copy must land in its own place, in its own group's tint.
TEST_F(DesktopDrawPathsTest, ManyCopiesOfOneModelEachDrawWhereTheyStand) {
    Camera* camera = MakeFrontCamera(kBackdrop);
    const auto mesh = MeshBuilder::Quad({0.4f, 0.4f}, Color32(255, 255, 255, 255), "Tile");
    const auto red = TintedMaterial("Red", Color::Red());
    const auto blue = TintedMaterial("Blue", Color::Blue());
    constexpr int kColumns = 10;
    constexpr int kRows = 8;
    const auto place = [](int column, int row) {
        return Vector3(-4.5f + static_cast<float>(column), -3.5f + static_cast<float>(row), 0.0f);
    };
    // Lone tiles in tints of their own, one drawn before the copies and one between them.
    struct Lone {
        Vector3 Position;
        std::shared_ptr<Material> Tint;
    };
    std::vector<Lone> lone;
    for (const Color color : {Color::Green(), Color::Yellow()}) {
        // The list is still empty for the first tile, which puts it at x = -2, and the second goes
        // to x = 2. Both lie one unit below the lowest row of copies.
        lone.push_back({Vector3(lone.empty() ? -2.0f : 2.0f, -4.5f, 0.0f), TintedMaterial("Lone", color)});
    }
    AddTile(mesh, lone[0].Position, lone[0].Tint);
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            // Neighbours alternate in colour, so a copy drawn one place off, or in the other
            // group's tint, shows the wrong colour at its probe.
            AddTile(mesh, place(column, row), (row + column) % 2 == 0 ? red : blue);
        }
        // This comes after the fifth row, so the second lone tile is created after 50 copies and
        // before the remaining 30.
        if (row == kRows / 2) {
            AddTile(mesh, lone[1].Position, lone[1].Tint);
        }
    }

    const PngImage png = RenderAndCapture(2, "desktop_many_copies.png");
    ASSERT_FALSE(png.Empty());
    for (const Lone& tile : lone) {
        EXPECT_TRUE(Near(png.At(ScreenOf(*camera, tile.Position)), tile.Tint->MainColor(), kTolerance))
            << "lone tile at " << tile.Position.x;
    }
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const Color expected = (row + column) % 2 == 0 ? Color::Red() : Color::Blue();
            EXPECT_TRUE(Near(png.At(ScreenOf(*camera, place(column, row))), expected, kTolerance))
                << "tile " << column << ", " << row;
            // The tiles are 0.4 wide and stand 1 unit apart, so a shift by 0.5 hits the middle of
            // the gap. A stretched or misplaced copy would cover it.
            EXPECT_TRUE(Near(png.At(ScreenOf(*camera, place(column, row) + Vector3(0.5f, 0.0f, 0.0f))),
                             kBackdrop, kTolerance))
                << "between tiles " << column << ", " << row;
        }
    }
}

// Many copies that hold still are baked into one mesh per patch of ground after a frame: a copy moved or
// taken away afterwards must draw where it now is, at once and after its patch is baked again.
TEST_F(DesktopDrawPathsTest, CopiesThatHoldStillAndThenMoveDrawWhereTheyNowStand) {
    Camera* camera = MakeFrontCamera(kBackdrop);
    const auto mesh = MeshBuilder::Quad({0.4f, 0.4f}, Color32(255, 255, 255, 255), "Tile");
    const auto red = TintedMaterial("Red", Color::Red());
    constexpr int kColumns = 8;
    constexpr int kRows = 5;
    const auto place = [](int column, int row) {
        return Vector3(-3.5f + static_cast<float>(column), -2.5f + static_cast<float>(row), 0.0f);
    };
    std::vector<GameObject*> tiles;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            tiles.push_back(AddTile(mesh, place(column, row), red));
        }
    }
    // This spot lies 1.5 units below the lowest row, so it shows the backdrop until the tile
    // arrives.
    const Vector3 movedTo(0.0f, -4.0f, 0.0f);
    // An assertion that fails in here leaves just the lambda, so the later captures are still
    // checked. The label tells which of them a failure belongs to.
    const auto check = [&](const PngImage& png, bool moved, const std::string& when) {
        ASSERT_FALSE(png.Empty()) << when;
        for (int row = 0; row < kRows; ++row) {
            for (int column = 0; column < kColumns; ++column) {
                // Tiles were stored row by row, so the moved tile 0 and the destroyed tile 1 are
                // the first two columns of row 0.
                const bool gone = moved && row == 0 && column < 2;
                EXPECT_TRUE(Near(png.At(ScreenOf(*camera, place(column, row))),
                                 gone ? kBackdrop : Color::Red(), kTolerance))
                    << when << ": tile " << column << ", " << row;
            }
        }
        EXPECT_TRUE(Near(png.At(ScreenOf(*camera, movedTo)), moved ? Color::Red() : kBackdrop, kTolerance))
            << when << ": where the moved tile goes";
    };
    check(RenderAndCapture(3, "desktop_still_copies.png"), false, "held still");
    tiles[0]->GetTransform()->SetPosition(movedTo);
    Destroy(tiles[1]);
    // A single frame is rendered here, so a picture still showing the old baked mesh would be
    // caught. The next capture gives the changed copies time to be baked again.
    check(RenderAndCapture(1, "desktop_copies_moved.png"), true, "the frame they changed");
    check(RenderAndCapture(2, "desktop_copies_moved_held.png"), true, "held still again");
}

TEST_F(DesktopDrawPathsTest, BloomGlowsAroundBrightLightOnlyAndStillNoticesANewLight) {
    Camera* camera = MakeBloomCamera(kBackdrop);
    LineRenderer* lamp = AddLamp();
    lamp->GetGameObject()->SetActive(false);
    // Just past the lamp's upper edge, on the backdrop.
    const Vector2 beside = ScreenOf(*camera, {0.0f, 4.0f, 1.0f}) + Vector2(0.0f, 6.0f);

    // The long dark run comes first so that the lamp is switched on after many frames without
    // anything bright. An effect that had gone idle by then must start again.
    const PngImage dark = RenderAndCapture(20, "desktop_bloom_dark.png");
    ASSERT_FALSE(dark.Empty());
    EXPECT_TRUE(Near(dark.At(beside), kBackdrop, kTolerance)) << "nothing bright: no glow";

    lamp->GetGameObject()->SetActive(true);
    const PngImage lit = RenderAndCapture(12, "desktop_bloom_lit.png");
    ASSERT_FALSE(lit.Empty());
    const Color glow = lit.At(beside);
    // The backdrop's red is 0.2, so the probe has to exceed 0.25. That is a clear rise without
    // fixing the exact strength of the glow.
    EXPECT_GT(glow.r, kBackdrop.r + 0.05f) << "the lamp glows onto the backdrop beside it";
}

// The glow's chain of smaller pictures takes other steps when the picture does not quarter evenly, and when
// it is only a few pixels across: a camera drawing into such a part of the window still glows beside a lamp.
TEST_F(DesktopDrawPathsTest, BloomGlowsOnPicturesOfEverySize) {
    Camera* camera = MakeBloomCamera(kBackdrop);
    AddLamp();
    struct Case {
        const char* Name;
        Rect Pixels;
        float AboveLamp; // pixels from the lamp's upper edge to the probe
    };
    // The odd picture quarters to 150.75 x 109.25 and the tiny one to 7.5 x 5.5, so neither
    // divides evenly. In the tiny picture the lamp is just a few pixels high, and the probe moves
    // up by 1 pixel and not 6.
    for (const Case& shape : {Case{"odd", Rect(10.0f, 20.0f, 603.0f, 437.0f), 6.0f},
                              Case{"tiny", Rect(100.0f, 100.0f, 30.0f, 22.0f), 1.0f}}) {
        camera->SetPixelRect(shape.Pixels);
        const PngImage lit = RenderAndCapture(12, std::string("desktop_bloom_") + shape.Name + ".png");
        ASSERT_FALSE(lit.Empty()) << shape.Name;
        // Worked out after SetPixelRect, because the same world point falls on another window
        // pixel for each rectangle.
        const Vector2 beside = ScreenOf(*camera, {0.0f, 4.0f, 1.0f}) + Vector2(0.0f, shape.AboveLamp);
        EXPECT_GT(lit.At(beside).r, kBackdrop.r + 0.05f)
            << shape.Name << ": the lamp glows onto the backdrop";
    }
}

TEST_F(DesktopDrawPathsTest, RenderTexturesMasksGroupsSpritesAndWorldCanvases) {
    Camera* camera = MakeCamera(kBackdrop);
    auto target = RenderTexture::Create(64, 64, 16);
    auto* offscreen = GameObject::Create("Offscreen")->AddComponent<Camera>();
    offscreen->SetTargetTexture(target);
    // An empty mask lets this camera draw no objects, so its texture holds nothing but the magenta
    // background.
    offscreen->SetCullingMask(0);
    offscreen->SetClearFlags(CameraClearFlags::SolidColor);
    offscreen->SetBackgroundColor(kMagenta);

    auto* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    Transform* root = canvas->GetTransform();
    auto* raw =
        ScreenNode("Raw", root, {680.0f, 20.0f}, {100.0f, 100.0f})->GetGameObject()->AddComponent<RawImage>();
    raw->SetTexture(target);

    Image* maskImage = ScreenImage("Mask", root, {20.0f, 20.0f}, {200.0f, 100.0f}, Color::Black());
    maskImage->GetGameObject()->AddComponent<Mask>();
    auto* clipped = GameObject::Create("Clipped", maskImage->GetTransform())->AddComponent<RectTransform>();
    clipped->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    clipped->SetPivot({0.0f, 0.0f});
    // The image spans x from 20 to 420, while its parent mask ends at 220. The probe at x = 300
    // lies on the image but past the mask, so it must show the backdrop.
    clipped->SetSizeDelta({400.0f, 50.0f});
    clipped->SetAnchoredPosition({0.0f, 0.0f});
    clipped->GetGameObject()->AddComponent<Image>()->SetColor(Color::Cyan());

    ScreenImage("Under", root, {20.0f, 200.0f}, {100.0f, 100.0f}, Color::Black());
    Image* faded = ScreenImage("Faded", root, {20.0f, 200.0f}, {100.0f, 100.0f}, Color::White());
    // Half of white over the black image beneath gives 0.5 in each channel. Without that black
    // image the backdrop would mix in, and the result would be 0.6.
    faded->GetGameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);

    auto checker = Texture2D::Create(2, 2);
    // Point filtering turns each texel into a flat square of 50 x 50 pixels on the 100 pixel
    // sprite. The probes sit in the middle of those squares, away from their borders.
    checker->SetFilter(FilterMode::Point);
    checker->SetPixel(0, 0, Color::Red());
    checker->SetPixel(1, 0, Color::Green());
    checker->SetPixel(0, 1, Color::Blue());
    checker->SetPixel(1, 1, Color::White());
    checker->Apply();
    Image* sprite = ScreenImage("Sprite", root, {500.0f, 200.0f}, {100.0f, 100.0f}, Color::White());
    sprite->SetSprite(std::make_shared<Sprite>("Checker", checker, Rect(0.0f, 0.0f, 2.0f, 2.0f)));

    GameObject* board = GameObject::Create("Board");
    board->GetTransform()->SetPosition({0.0f, 1.0f, 1.0f});
    // The scale turns the image's 100 canvas units into 2 world units, so it covers the area
    // around the probe at the board's position.
    board->GetTransform()->SetLocalScale({0.02f, 0.02f, 0.02f});
    auto* worldCanvas = board->AddComponent<Canvas>();
    worldCanvas->SetRenderMode(CanvasRenderMode::WorldSpace);
    worldCanvas->SetWorldCamera(camera);
    auto* boardImage =
        GameObject::Create("Board image", board->GetTransform())->AddComponent<RectTransform>();
    boardImage->SetSizeDelta({100.0f, 100.0f});
    boardImage->GetGameObject()->AddComponent<Image>()->SetColor(Color::Yellow());

    LogCapture log;
    const PngImage png = RenderAndCapture(2, "desktop_ui_paths.png");
    ASSERT_FALSE(png.Empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);

    // Points are in window pixels with y counted upwards, so the texel rows with y = 1 are
    // expected at the greater height. Each row names what it covers, for the failure message.
    const struct {
        const char* What;
        Vector2 Point;
        Color Expected;
    } checks[] = {
        {"render texture on a raw image", {730.0f, 70.0f}, kMagenta},
        {"inside the mask", {100.0f, 45.0f}, Color::Cyan()},
        {"clipped by the mask", {300.0f, 45.0f}, kBackdrop},
        {"canvas group at half alpha", {70.0f, 250.0f}, {0.5f, 0.5f, 0.5f, 1.0f}},
        {"sprite texel (0, 0) at the bottom left", {525.0f, 225.0f}, Color::Red()},
        {"sprite texel (1, 0)", {575.0f, 225.0f}, Color::Green()},
        {"sprite texel (0, 1)", {525.0f, 275.0f}, Color::Blue()},
        {"sprite texel (1, 1)", {575.0f, 275.0f}, Color::White()},
        {"world-space canvas", ScreenOf(*camera, {0.0f, 1.0f, 1.0f}), Color::Yellow()},
    };
    for (const auto& check : checks) {
        const Color actual = png.At(check.Point);
        EXPECT_TRUE(Near(actual, check.Expected, kTolerance))
            << check.What << ": " << actual.r << " " << actual.g << " " << actual.b;
    }
}

} // namespace
} // namespace platform::sdl
