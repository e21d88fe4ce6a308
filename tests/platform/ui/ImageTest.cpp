/*
 * Checks the triangles an image produces for filled and sliced types, and what reaches the draw
 * list once the canvas and its groups are applied. The mesh tests call BuildMesh directly and
 * judge the result in the image's local space by its area and by points it must or must not cover,
 * so they do not depend on how a fill is cut into triangles. The last test goes through the UI
 * system instead and reads screen pixels, texture and alpha.
 */
#include "platform/ui/Image.h"

#include "UiTestScene.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/UiDrawList.h"

#include <cmath>

namespace platform {
namespace {

// Adds up half the absolute cross product of each triangle in x and y, so winding does not matter.
// Overlapping triangles count twice, which lets an area check catch doubled geometry that a point
// check would miss.
float Area(const UiMesh& mesh) {
    float area = 0.0f;
    for (size_t i = 0; i + 2 < mesh.Indices.size(); i += 3) {
        const Vector3 a = mesh.Vertices[mesh.Indices[i]].Position;
        const Vector3 b = mesh.Vertices[mesh.Indices[i + 1]].Position;
        const Vector3 c = mesh.Vertices[mesh.Indices[i + 2]].Position;
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

// A point is inside a triangle when it lies on the same side of its three edges, whichever way the
// triangle winds. A point exactly on an edge counts as covered, so the Outside points must stay
// clear of the fill's border.
bool Covers(const UiMesh& mesh, Vector2 point) {
    for (size_t i = 0; i + 2 < mesh.Indices.size(); i += 3) {
        const Vector2 a = mesh.Vertices[mesh.Indices[i]].Position.ToVector2();
        const Vector2 b = mesh.Vertices[mesh.Indices[i + 1]].Position.ToVector2();
        const Vector2 c = mesh.Vertices[mesh.Indices[i + 2]].Position.ToVector2();
        const auto side = [&](Vector2 p, Vector2 q) {
            return (q.x - p.x) * (point.y - p.y) - (q.y - p.y) * (point.x - p.x);
        };
        const float d1 = side(a, b);
        const float d2 = side(b, c);
        const float d3 = side(c, a);
        if ((d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0)) {
            return true;
        }
    }
    return false;
}

class ImageTest : public testing::UiTestScene {
protected:
    // Centred on its own origin, 100 x 100, and left at the default fill amount, which
    // FullAndEmptyFills relies on to mean full.
    Image* Square() {
        Image* image = ImageNode("image", RootTransform(), {100, 100});
        image->SetType(ImageType::Filled);
        return image;
    }
};

TEST_F(ImageTest, FillsCoverTheirShareOfTheRectangleFromTheirOrigin) {
    struct Case {
        const char* Name;
        FillMethod Method;
        int Origin;
        bool Clockwise;
        float Amount;
        Vector2 Inside;
        Vector2 Outside;
    };
    // The rectangle runs from (-50, -50) to (50, 50).
    const Case cases[] = {
        {"horizontal from the left", FillMethod::Horizontal, 0, true, 0.3f, {-40, 0}, {0, 0}},
        {"horizontal from the right", FillMethod::Horizontal, 1, true, 0.3f, {40, 0}, {0, 0}},
        {"vertical from the top", FillMethod::Vertical, 1, true, 0.5f, {0, 25}, {0, -25}},
        {"radial 360 from the bottom, clockwise",
         FillMethod::Radial360,
         0,
         true,
         0.25f,
         {-30, -10},
         {30, -10}},
        {"radial 360 from the bottom, counter-clockwise",
         FillMethod::Radial360,
         0,
         false,
         0.25f,
         {30, -10},
         {-30, -10}},
        {"radial 360 from the top", FillMethod::Radial360, 2, true, 0.5f, {30, 0}, {-30, 0}},
        {"radial 180 from the bottom", FillMethod::Radial180, 0, true, 0.5f, {-30, 10}, {30, 10}},
        {"radial 90 from bottom-left", FillMethod::Radial90, 0, true, 0.5f, {-40, 40}, {40, -40}},
        {"radial 90 from top-right, counter-clockwise",
         FillMethod::Radial90,
         2,
         false,
         0.5f,
         {-40, 40},
         {40, -40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Image* image = Square();
        image->SetFillMethod(c.Method);
        image->SetFillOrigin(c.Origin);
        image->SetFillClockwise(c.Clockwise);
        image->SetFillAmount(c.Amount);
        UiMesh mesh;
        image->BuildMesh(mesh);
        // For radial fills the area matches the amount only at symmetric cuts such as those chosen
        // here. A 22.5 degree wedge from a corner of this square covers about 2071 units, not
        // 2500, so a new radial case with another amount may need its own expected area.
        EXPECT_NEAR(Area(mesh), 10000.0f * c.Amount, 1.0f);
        EXPECT_TRUE(Covers(mesh, c.Inside));
        EXPECT_FALSE(Covers(mesh, c.Outside));
        DestroyImmediate(image->GetGameObject());
    }
}

TEST_F(ImageTest, FullAndEmptyFills) {
    for (FillMethod method :
         {FillMethod::Horizontal, FillMethod::Radial90, FillMethod::Radial180, FillMethod::Radial360}) {
        SCOPED_TRACE(EnumToString(method));
        Image* image = Square();
        image->SetFillMethod(method);
        UiMesh mesh;
        image->BuildMesh(mesh);
        EXPECT_NEAR(Area(mesh), 10000.0f, 1.0f);
        image->SetFillAmount(0.0f);
        // Cleared first, so that no triangles of the full fill can be left to count.
        mesh.Clear();
        image->BuildMesh(mesh);
        EXPECT_TRUE(mesh.Empty());
        DestroyImmediate(image->GetGameObject());
    }
}

TEST_F(ImageTest, SlicedSpritesKeepTheirBordersUnscaled) {
    SpriteAtlas atlas;
    const SpritePtr panel =
        atlas.Add("panel", SpriteImage::RoundedRectangle(32, 32, 8, Color::White()), {8, 8, 8, 8});
    Image* image = ImageNode("panel", RootTransform(), {200, 100});
    image->SetSprite(panel);
    image->SetType(ImageType::Sliced);
    UiMesh mesh;
    image->BuildMesh(mesh);
    // Borders on all four sides give a 3 x 3 grid of quads with 6 indices each, 54 in all.
    ASSERT_EQ(mesh.Indices.size(), 9u * 6u);
    // The bottom-left corner quad is 8 x 8 units and samples the sprite's 8 x 8 corner.
    const UiVertex& corner = mesh.Vertices[2];
    EXPECT_TRUE(corner.Position.ToVector2() == Vector2(-92, -42));
    const Rect uv = panel->UvRect();
    EXPECT_NEAR(corner.Uv.x, uv.x + uv.width * 0.25f, 1e-6f);
    EXPECT_NEAR(Area(mesh), 200.0f * 100.0f, 1e-2f);

    image->SetFillCenter(false);
    mesh.Clear();
    image->BuildMesh(mesh);
    // Without the centre the 8 border quads remain, 48 indices.
    EXPECT_EQ(mesh.Indices.size(), 8u * 6u);
}

TEST_F(ImageTest, DrawListCarriesWorldPositionsTexturesAndGroupAlpha) {
    SpriteAtlas atlas;
    Image* image = ImageNode("icon", RootTransform(), {10, 10}, {100, 0});
    image->SetSprite(atlas.Add("dot", SpriteImage::Circle(16, Color::White())));
    image->SetColor(Color(1, 0, 0, 0.5f));
    RootTransform()->GetGameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    const UiDrawList list = UiSystem::Of(m_engine).BuildDrawList();
    ASSERT_EQ(list.Canvases.size(), 1u);
    ASSERT_EQ(list.Canvases[0].Items.size(), 1u);
    const UiDrawItem& item = list.Canvases[0].Items[0];
    EXPECT_EQ(item.MainTexture, atlas.Pages()[0]);
    // The icon's centre is at (500, 300) on screen and it is 10 x 10, so its lower left corner is
    // (495, 295).
    EXPECT_TRUE(item.Mesh.Vertices[0].Position.ToVector2() == Vector2(495, 295)) << "screen pixels";
    // The vertex tint already holds both factors, 0.5 from the colour times 0.5 from the group,
    // whereas the item's Alpha below is the group's 0.5 alone.
    EXPECT_NEAR(item.Mesh.Vertices[0].Tint.a, 0.25f, 1e-6f);
    EXPECT_TRUE(item.ScreenRect == Rect(495, 295, 10, 10));
    EXPECT_NEAR(item.Alpha, 0.5f, 1e-6f);
}

} // namespace
} // namespace platform
