/*
 * Rect transforms are placed under a parent of known size, and the tests compare their world
 * corners with positions worked out by hand. A rectangle's size is the span between its anchors
 * plus the size delta, and its pivot lies at the anchored position measured from the anchors. Most
 * tests share the parent from the fixture and add children to it; the last one builds its own
 * canvas, because there the order of sizing and building is what matters. Corners are indexed
 * bottom-left, top-left, top-right, bottom-right.
 */
#include "platform/ui/RectTransform.h"

#include "UiTestScene.h"
#include "platform/scene/TemplateLibrary.h"

#include <memory>

namespace platform {
namespace {

// A 400 x 200 parent whose rectangle starts at its own origin (pivot bottom-left), placed at the world
// origin, so world corners read as positions inside the parent.
class RectTransformTest : public testing::UiTestScene {
protected:
    RectTransformTest() {
        m_parent = GameObject::Create("parent")->AddComponent<RectTransform>();
        m_parent->SetPivot({0, 0});
        m_parent->SetSizeDelta({400, 200});
        m_parent->GetTransform()->SetPosition(Vector3::Zero());
    }

    // Each call adds one more sibling under the parent. The tests rely on the default anchors and
    // pivot being centred, so an untouched child has its pivot at (200, 100). Zeroing the anchored
    // position puts it exactly on that anchor before a test changes anything.
    RectTransform* Child() {
        auto* child = GameObject::Create("child", m_parent->GetTransform())->AddComponent<RectTransform>();
        child->SetAnchoredPosition({0, 0});
        return child;
    }

    RectTransform* m_parent = nullptr;
};

TEST_F(RectTransformTest, AnchorsPivotAndSizeGiveTheCorners) {
    struct Case {
        const char* Name;
        Vector2 AnchorMin, AnchorMax, Pivot, SizeDelta, Anchored;
        Vector2 BottomLeft, TopRight;
    };
    // In "stretched with a margin" the anchors span 400 x 200, so a size delta of -20 leaves 380 x
    // 180 around the centre, from (10, 10) to (390, 190). In "top-right corner" the anchors meet
    // in one point, so the size delta is the whole size: the pivot lies at (400 - 10, 200 - 10)
    // and the 50 x 50 box extends left and down from it to (340, 140).
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {150, 75}, {250, 125}},
        {"centred and moved",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {100, 50},
         {20, -10},
         {170, 65},
         {270, 115}},
        {"stretched with a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {0, 0}, {10, 10}, {390, 190}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {50, 50}, {-10, -10}, {340, 140}, {390, 190}},
        {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {0, 5}, {0, 5}, {400, 35}},
        {"top-left box", {0, 1}, {0, 1}, {0, 1}, {80, 40}, {10, -20}, {10, 140}, {90, 180}},
        {"stretched width, pivot left",
         {0, 0.5f},
         {1, 0.5f},
         {0, 0.5f},
         {-100, 20},
         {50, 0},
         {50, 90},
         {350, 110}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        RectTransform* rect = Child();
        rect->SetAnchors(c.AnchorMin, c.AnchorMax);
        rect->SetPivot(c.Pivot);
        rect->SetSizeDelta(c.SizeDelta);
        rect->SetAnchoredPosition(c.Anchored);
        // Corners 1 and 3 mix the coordinates of the two expected points, so a wrong winding order
        // fails here even when the rectangle itself is right.
        const auto corners = rect->WorldCorners();
        EXPECT_TRUE(Near(corners[0].ToVector2(), c.BottomLeft)) << corners[0].x << ", " << corners[0].y;
        EXPECT_TRUE(Near(corners[1].ToVector2(), Vector2(c.BottomLeft.x, c.TopRight.y)));
        EXPECT_TRUE(Near(corners[2].ToVector2(), c.TopRight)) << corners[2].x << ", " << corners[2].y;
        EXPECT_TRUE(Near(corners[3].ToVector2(), Vector2(c.TopRight.x, c.BottomLeft.y)));
        EXPECT_TRUE(rect->AnchoredPosition() == c.Anchored);
        // The normalized point runs from (0, 0) at the bottom-left to (1, 1) at the top-right
        // whatever the pivot is, so its middle is the average of the two corners even in the cases
        // with a corner pivot.
        EXPECT_TRUE(rect->NormalizedToWorldPoint({0.5f, 0.5f}).ToVector2() ==
                    (c.BottomLeft + c.TopRight) * 0.5f);
    }
}

TEST_F(RectTransformTest, ChildrenFollowTheirAnchorsWhenTheParentResizes) {
    RectTransform* corner = Child();
    corner->SetAnchors({1, 1}, {1, 1});
    corner->SetPivot({1, 1});
    corner->SetSizeDelta({50, 50});
    corner->SetAnchoredPosition({-10, -10});
    RectTransform* stretched = Child();
    stretched->SetAnchors({0, 0}, {1, 1});
    stretched->SetSizeDelta({-20, -20});
    RectTransform* grandchild =
        GameObject::Create("grandchild", stretched->GetTransform())->AddComponent<RectTransform>();
    grandchild->SetAnchors({0, 0}, {0, 0});
    grandchild->SetPivot({0, 0});
    grandchild->SetSizeDelta({10, 10});
    grandchild->SetAnchoredPosition({0, 0});

    // The parent is resized after its children are placed, and nothing is set on them again. The
    // corner piece must follow to (600 - 10, 300 - 10), the stretched one must widen to 600 - 20,
    // and the grandchild, anchored to the stretched one's bottom-left, must still begin 10 units
    // in from the parent's corner.
    m_parent->SetSizeDelta({600, 300});
    EXPECT_TRUE(Near(corner->WorldCorners()[2].ToVector2(), Vector2(590, 290)));
    EXPECT_TRUE(corner->AnchoredPosition() == Vector2(-10, -10));
    EXPECT_NEAR(stretched->Width(), 580.0f, 1e-4f);
    EXPECT_TRUE(Near(grandchild->WorldCorners()[0].ToVector2(), Vector2(10, 10)));
}

TEST_F(RectTransformTest, OffsetsAndEdgeInsets) {
    RectTransform* rect = Child();
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetOffsetMin({10, 20});
    // Offsets measure the corners from their own anchors: the minimum from the bottom-left anchor,
    // the maximum from the top-right one. Here the top-right corner becomes (400 - 30, 200 - 40).
    // Setting the maximum must leave the bottom-left corner where the previous call put it.
    rect->SetOffsetMax({-30, -40});
    EXPECT_TRUE(Near(rect->WorldCorners()[0].ToVector2(), Vector2(10, 20)));
    EXPECT_TRUE(Near(rect->WorldCorners()[2].ToVector2(), Vector2(370, 160)));
    EXPECT_TRUE(rect->OffsetMin() == Vector2(10, 20));
    EXPECT_TRUE(rect->OffsetMax() == Vector2(-30, -40));

    RectTransform* inset = Child();
    // Each call places one axis only, so the second must not disturb the first. From the top, 15
    // in and 30 tall gives y from 155 to 185; from the right, 5 in and 60 wide gives x from 335 to
    // 395.
    inset->SetInsetAndSizeFromParentEdge(RectEdge::Top, 15, 30);
    inset->SetInsetAndSizeFromParentEdge(RectEdge::Right, 5, 60);
    EXPECT_TRUE(Near(inset->WorldCorners()[2].ToVector2(), Vector2(395, 185)));
    EXPECT_TRUE(Near(inset->WorldCorners()[0].ToVector2(), Vector2(335, 155)));
}

TEST_F(RectTransformTest, LocalPositionAndAnchoredPositionAreTwoViewsOfOnePlacement) {
    RectTransform* rect = Child();
    rect->SetSizeDelta({100, 100});
    // The local position is measured from the parent's pivot, which is its bottom-left corner
    // here, while the anchored position is measured from the anchor. The two differ by (200, 100),
    // and writing either one must update the other.
    rect->GetTransform()->SetLocalPosition({250, 100, 0});
    EXPECT_TRUE(rect->AnchoredPosition() == Vector2(50, 0))
        << "the anchor sits at the parent's centre (200, 100)";
    rect->SetAnchoredPosition({-50, 10});
    EXPECT_TRUE(rect->GetTransform()->LocalPosition() == Vector3(150, 110, 0));
    rect->SetAnchoredPosition3D({0, 0, 5});
    EXPECT_EQ(rect->GetTransform()->LocalPosition().z, 5.0f);
    // Since the anchored position locates the pivot, keeping it means that the rectangle itself
    // moves: its left edge goes from x = 150 to x = 200 when the pivot changes from the centre to
    // the bottom-left.
    rect->SetPivot({0, 0});
    EXPECT_TRUE(rect->AnchoredPosition3D() == Vector3(0, 0, 5)) << "a new pivot keeps the anchored position";
}

TEST_F(RectTransformTest, ScaleAndRotationOfTheParentApplyToWorldCorners) {
    m_parent->GetTransform()->SetLocalScale({2, 2, 1});
    m_parent->GetTransform()->SetPosition({100, 0, 0});
    RectTransform* rect = Child();
    rect->SetSizeDelta({10, 10});
    // The unscaled corner is half the child's size away from (200, 100), at (195, 95). Scale
    // applies before the parent's offset, which gives (490, 190).
    EXPECT_TRUE(Near(rect->WorldCorners()[0].ToVector2(), Vector2(100 + 2 * 195, 2 * 95)));
    // The turn is about the child's pivot, its centre, and carries the corner offset (-5, -5) to
    // (5, -5). Corner 0 is still the rectangle's own bottom-left, although it now lies at the
    // lower right in the world.
    rect->GetTransform()->SetLocalEulerAngles({0, 0, 90});
    EXPECT_TRUE(Near(rect->WorldCorners()[0].ToVector2(), Vector2(100 + 2 * 205, 2 * 95)));
}

// A bottom strip across the screen with a button against its right edge, as a HUD builds it: it must
// land on its edges whether it was built before or after the canvas got its size, and whether the canvas
// itself came to life later than its children (a scene loaded in one construction scope).
TEST_F(RectTransformTest, EdgeAnchoredPiecesLandOnTheirEdgesHoweverTheCanvasGotItsSize) {
    struct Case {
        const char* Name;
        bool InConstructionScope;
        bool SizedBeforeBuilding;
    };
    const Case cases[] = {
        {"built, then sized", false, false},
        {"sized, then built", false, true},
        {"built in a scope, sized after", true, false},
        {"built in a scope after its size", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        RectTransform* strip = nullptr;
        RectTransform* button = nullptr;
        Canvas* canvas = nullptr;
        {
            // The scope is optional, hence the pointer. It ends with this block, before the canvas
            // update and the checks below, so the objects built inside it are complete by then.
            std::unique_ptr<ConstructionScope> scope;
            if (c.InConstructionScope) {
                scope = std::make_unique<ConstructionScope>();
            }
            canvas = GameObject::Create(std::string("HUD ") + c.Name)->AddComponent<Canvas>();
            if (c.SizedBeforeBuilding) {
                canvas->UpdateCanvas({1280, 720});
            }
            strip = GameObject::Create("strip", canvas->GetTransform())->AddComponent<RectTransform>();
            // The strip is first anchored to a point and only later stretched. With point anchors
            // its width is 0; once the anchors span the screen, the same size delta of 0 means the
            // full width. The anchor change must therefore keep the size delta and the anchored
            // position as they are.
            strip->SetAnchors({0.5f, 0}, {0.5f, 0});
            strip->SetPivot({0.5f, 0});
            strip->SetSizeDelta({0, 88});
            strip->SetAnchoredPosition({0, 0});
            strip->SetAnchors({0, 0}, {1, 0});
            button = GameObject::Create("close", strip->GetTransform())->AddComponent<RectTransform>();
            button->SetAnchors({1, 0.5f}, {1, 0.5f});
            button->SetPivot({1, 0.5f});
            button->SetSizeDelta({60, 60});
            button->SetAnchoredPosition({-14, 0});
        }
        // In the cases sized beforehand this repeats the same size, and the pieces must still be
        // on their edges.
        canvas->UpdateCanvas({1280, 720});
        EXPECT_TRUE(Near(strip->WorldCorners()[0].ToVector2(), Vector2(0, 0)));
        EXPECT_TRUE(Near(strip->WorldCorners()[2].ToVector2(), Vector2(1280, 88)));
        // The button's right edge is 1280 - 14, and its top is half the strip's height plus half
        // its own, 44 + 30.
        EXPECT_TRUE(Near(button->WorldCorners()[2].ToVector2(), Vector2(1266, 74)));
        canvas->UpdateCanvas({720, 1280});
        EXPECT_TRUE(Near(strip->WorldCorners()[2].ToVector2(), Vector2(720, 88)));
        // After the canvas turns upright the strip keeps its height of 88, so only x changes: the
        // button's left edge is 720 - 14 - 60, and its bottom is 44 - 30.
        EXPECT_TRUE(Near(button->WorldCorners()[0].ToVector2(), Vector2(646, 14)));
        // Each case builds a canvas of its own, so this one is removed before the next case
        // begins.
        DestroyImmediate(canvas->GetGameObject());
    }
}

} // namespace
} // namespace platform
