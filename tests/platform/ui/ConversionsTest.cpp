/*
 * Checks the sums that relate screen pixels, canvas units and world positions. One group covers
 * the scale factor a canvas gets from its scaler; the next uses that factor to convert points,
 * corners and bordered rectangles. The rest places world points on a canvas and turns world-space
 * canvases towards a camera. Layout and facing take effect in Canvas::ForceUpdateCanvases, so
 * tests call it after changing a scaler, the screen or a camera and before reading results.
 */
#include "UiTestScene.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiConversions.h"

namespace platform {
namespace {

class ConversionsTest : public testing::UiTestScene {
protected:
    // The tag is what lets a canvas without a camera of its own find this one as the main camera.
    ConversionsTest() {
        GameObject* eye = GameObject::Create("camera");
        eye->SetTag(Camera::kMainCameraTag);
        m_camera = eye->AddComponent<Camera>();
    }

    Camera* m_camera = nullptr;
};

// Needs no scene, so it stands outside the fixture and makes an engine for each case.
TEST(CanvasScalerTest, ScaleFactorByMode) {
    struct Case {
        const char* Name;
        CanvasScaleMode Mode;
        Vector2 Reference;
        float Match;
        Vector2 Screen;
        float Dpi;
        float Expected;
    };
    // Match 0 takes the width ratio and 1 the height ratio. Between them the blend is done on
    // logarithms: 800 / 1080 = 0.7407 and 600 / 1920 = 0.3125 give the root of their product,
    // 0.4811, where a plain average would give 0.5266. The physical size case is 192 dpi over 96.
    const Case cases[] = {
        {"twice the reference",
         CanvasScaleMode::ScaleWithScreenSize,
         {800, 600},
         0.0f,
         {1600, 1200},
         96,
         2.0f},
        {"same aspect, by height",
         CanvasScaleMode::ScaleWithScreenSize,
         {1920, 1080},
         1.0f,
         {1280, 720},
         96,
         2.0f / 3.0f},
        {"portrait reference, by width",
         CanvasScaleMode::ScaleWithScreenSize,
         {1080, 1920},
         0.0f,
         {800, 600},
         96,
         800.0f / 1080.0f},
        {"portrait reference, by height",
         CanvasScaleMode::ScaleWithScreenSize,
         {1080, 1920},
         1.0f,
         {800, 600},
         96,
         0.3125f},
        {"portrait reference, halfway in log space",
         CanvasScaleMode::ScaleWithScreenSize,
         {1080, 1920},
         0.5f,
         {800, 600},
         96,
         0.48112522f},
        {"constant pixel size", CanvasScaleMode::ConstantPixelSize, {800, 600}, 0.0f, {1600, 1200}, 96, 1.5f},
        {"constant physical size",
         CanvasScaleMode::ConstantPhysicalSize,
         {800, 600},
         0.0f,
         {800, 600},
         192,
         2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Engine engine;
        auto* scaler = GameObject::Create("canvas")->AddComponent<CanvasScaler>();
        scaler->SetScaleMode(c.Mode);
        scaler->SetReferenceResolution(c.Reference);
        scaler->SetMatchWidthOrHeight(c.Match);
        // Set in all cases, but only the constant pixel case may show it. That case has a screen
        // of twice its reference, so a result of 2 would mean the wrong mode was used.
        scaler->SetConstantScaleFactor(1.5f);
        EXPECT_NEAR(scaler->ComputeScaleFactor(c.Screen, c.Dpi), c.Expected, 1e-5f);
    }
}

TEST_F(ConversionsTest, ScreenAndCanvasDifferByTheScaleFactor) {
    auto* scaler = m_root->GetGameObject()->AddComponent<CanvasScaler>();
    // The factor of 2 means the screen starts out at 800 x 600.
    scaler->SetReferenceResolution({400, 300});
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(m_root->ScaleFactor(), 2.0f, 1e-6f);
    EXPECT_TRUE(m_root->Size() == Vector2(400, 300)) << "rect size is the screen over the scale factor";
    EXPECT_TRUE(UiConversions::ScreenToCanvas(*m_root, {200, 100}) == Vector2(100, 50));
    EXPECT_TRUE(UiConversions::CanvasToScreen(*m_root, {100, 50}) == Vector2(200, 100));

    // The width ratio is 1200 / 400 = 3 and the height ratio 600 / 300 = 2, so a result of 3 also
    // shows that the width decides by default.
    Screen::SetResolution(1200, 600);
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(m_root->ScaleFactor(), 3.0f, 1e-6f) << "the update follows the screen";
}

TEST_F(ConversionsTest, PointOfARectangleInCanvasAndScreenUnits) {
    auto* scaler = m_root->GetGameObject()->AddComponent<CanvasScaler>();
    scaler->SetReferenceResolution({400, 300});
    Canvas::ForceUpdateCanvases();
    // Size comes first, then position: the card is 50 x 20 and its centre lies (40, 30) from the
    // middle of the canvas, at (240, 180).
    RectTransform* rect = Node("card", RootTransform(), {50, 20}, {40, 30});
    // World position (480, 360): viewport (0.6, 0.6) of a 400 x 300 canvas, plus the corner offset (25, 10).
    struct Case {
        Vector2 Normalized;
        Vector2 Canvas;
    };
    for (const Case& c :
         {Case{{1, 1}, {265, 190}}, Case{{0, 0}, {215, 170}}, Case{{0.5f, 0.5f}, {240, 180}}}) {
        EXPECT_TRUE(Near(UiConversions::PointInCanvas(*rect, c.Normalized), c.Canvas));
        EXPECT_TRUE(Near(UiConversions::PointInScreen(*rect, c.Normalized), c.Canvas * 2.0f));
    }
    // Corner 2 is the top right one. On this canvas world positions equal screen pixels, so the
    // two can be compared directly.
    EXPECT_TRUE(Near(UiConversions::PointInScreen(*rect, {1, 1}), rect->WorldCorners()[2].ToVector2()));
    EXPECT_TRUE(UiConversions::ContainsScreenPoint(*rect, {480, 360}));
    // The right edge is at 265 canvas units or 530 pixels, so 540 lies just outside.
    EXPECT_FALSE(UiConversions::ContainsScreenPoint(*rect, {540, 360}));
    EXPECT_EQ(UiConversions::CountCornersVisible(*rect, nullptr), 4);
    // The centre moves to x = 400, exactly on the right edge of the canvas, so the two left
    // corners stay visible and the two right ones do not.
    rect->SetAnchoredPosition({200, 0});
    EXPECT_EQ(UiConversions::CountCornersVisible(*rect, nullptr), 2) << "half of it hangs off the right edge";
}

// Where a second camera draws inside a framed image: the frame's screen rectangle less a border that grows
// with the canvas scale, never turned inside out.
TEST_F(ConversionsTest, InnerScreenRectLeavesTheScaledBorderFree) {
    auto* scaler = m_root->GetGameObject()->AddComponent<CanvasScaler>();
    scaler->SetReferenceResolution({400, 300});
    Canvas::ForceUpdateCanvases();
    RectTransform* frame = Node("frame", RootTransform(), {40, 30}, {50, 20});
    // The frame is 40 x 30 canvas units, doubled by the scale factor. The cases below are given
    // relative to this rectangle, so its position does not matter.
    const Rect outer = UiGeometry::ScreenRect(*frame, nullptr);
    ASSERT_NEAR(outer.width, 80.0f, 1e-4f);
    ASSERT_NEAR(outer.height, 60.0f, 1e-4f);
    struct Case {
        float Border;
        Rect Inset;
    };
    // A border of 5 becomes 10 pixels on each side, leaving 60 x 40. A border of 20 would take 80
    // from each dimension, more than the height of 60, so the inset stops at half the side, (40,
    // 30), and the size at 0.
    const Case cases[] = {{0.0f, {0, 0, 80, 60}}, {5.0f, {10, 10, 60, 40}}, {20.0f, {40, 30, 0, 0}}};
    for (const Case& c : cases) {
        const Rect inner = UiGeometry::InnerScreenRect(*frame, nullptr, c.Border);
        EXPECT_NEAR(inner.x - outer.x, c.Inset.x, 1e-3f) << c.Border;
        EXPECT_NEAR(inner.y - outer.y, c.Inset.y, 1e-3f) << c.Border;
        EXPECT_NEAR(inner.width, c.Inset.width, 1e-3f) << c.Border;
        EXPECT_NEAR(inner.height, c.Inset.height, 1e-3f) << c.Border;
    }
}

TEST_F(ConversionsTest, WorldPointToCanvasCentredPositionAndDepth) {
    const Vector2 canvas(400, 300);
    struct Case {
        Vector3 Viewport;
        Vector2 Expected;
    };
    // The result is measured from the canvas centre: (0.75 - 0.5) * 400 = 100 and (0.25 - 0.5) *
    // 300 = -75.
    const Case cases[] = {
        {{0.5f, 0.5f, 10}, {0, 0}},
        {{0.75f, 0.25f, 10}, {100, -75}},
        {{0, 1, 25}, {-200, 150}},
    };
    for (const Case& c : cases) {
        // The world point is derived from the viewport point through the same camera, so the
        // expected values hold wherever the camera stands.
        const Vector3 world = m_camera->ViewportToWorldPoint(c.Viewport);
        const Vector2 local = UiConversions::WorldToCanvasCentered(*m_camera, world, canvas);
        EXPECT_NEAR(local.x, c.Expected.x, 1e-2f);
        EXPECT_NEAR(local.y, c.Expected.y, 1e-2f);
        EXPECT_NEAR(UiConversions::ViewportDepth(*m_camera, world), c.Viewport.z, 1e-3f);
        // The sign is flipped so that a nearer marker gets the larger value: -10 against -25.
        EXPECT_NEAR(UiConversions::MarkerSortDepth(*m_camera, world), -c.Viewport.z, 1e-3f);
    }
}

TEST_F(ConversionsTest, WorldSpaceCanvasesAreSeenThroughTheirCameraAndCanFaceIt) {
    auto* marker = GameObject::Create("marker")->AddComponent<Canvas>();
    marker->SetRenderMode(CanvasRenderMode::WorldSpace);
    marker->SetFacesCamera(true);
    marker->Rect().SetSizeDelta({4, 2});
    marker->GetTransform()->SetPosition({0, 0, 10});
    // Looking straight along z, the camera is parallel to the canvas, so all four corners can be
    // checked without perspective tilt.
    m_camera->GetTransform()->SetRotation(Quaternion::Euler(0, 0, 0));
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(marker->EventCamera(), m_camera) << "the main camera when none is set";

    // The canvas centre is projected to the screen first, because hit tests take screen points and
    // carry them back through the event camera.
    const Vector3 centre = m_camera->WorldToScreenPoint({0, 0, 10});
    EXPECT_TRUE(UiConversions::ContainsScreenPoint(marker->Rect(), centre.ToVector2()));
    EXPECT_FALSE(UiConversions::ContainsScreenPoint(marker->Rect(), {0, 0}));
    // A world-space canvas is measured through its camera; the root canvas tests above pass null
    // instead.
    EXPECT_EQ(UiConversions::CountCornersVisible(marker->Rect(), m_camera), 4);
    Image* image = ImageNode("bubble", marker->GetTransform(), {4, 2});
    const auto hit = UiSystem::Of(m_engine).Raycast(centre.ToVector2());
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->Target, image);

    // Turning the camera alone does not turn the canvas; it follows on the next update.
    m_camera->GetTransform()->SetRotation(Quaternion::Euler(10, 20, 0));
    Canvas::ForceUpdateCanvases();
    EXPECT_TRUE(marker->GetTransform()->Rotation() == m_camera->GetTransform()->Rotation());
}

// The canvas pass looks the main camera up once for every canvas: one with a camera of its own still faces
// that one, and a canvas nested in another is turned with its parent only.
TEST_F(ConversionsTest, FacingCanvasesTurnToTheirOwnCameraElseTheMainOne) {
    // Carries no main camera tag, so it affects only the canvas it is assigned to.
    auto* side = GameObject::Create("side")->AddComponent<Camera>();
    side->GetTransform()->SetRotation(Quaternion::Euler(30, 90, 0));
    m_camera->GetTransform()->SetRotation(Quaternion::Euler(10, 20, 0));
    Canvas* canvases[3] = {};
    for (Canvas*& canvas : canvases) {
        canvas = GameObject::Create("marker")->AddComponent<Canvas>();
        canvas->SetRenderMode(CanvasRenderMode::WorldSpace);
        canvas->SetFacesCamera(true);
    }
    // The first canvas is left without a camera, the second gets its own, and the third becomes a
    // child of the second. All three ask to face the camera.
    canvases[1]->SetWorldCamera(side);
    canvases[2]->GetTransform()->SetParent(canvases[1]->GetTransform(), false);
    // A local turn of 45 degrees that facing would overwrite. Finding it unchanged after the
    // update shows that a nested canvas is carried by its parent and not turned itself.
    canvases[2]->GetTransform()->SetLocalRotation(Quaternion::Euler(0, 45, 0));
    Canvas::ForceUpdateCanvases();
    EXPECT_TRUE(canvases[0]->GetTransform()->Rotation() == m_camera->GetTransform()->Rotation());
    EXPECT_TRUE(canvases[1]->GetTransform()->Rotation() == side->GetTransform()->Rotation());
    EXPECT_TRUE(canvases[2]->GetTransform()->LocalRotation() == Quaternion::Euler(0, 45, 0));
}

} // namespace
} // namespace platform
