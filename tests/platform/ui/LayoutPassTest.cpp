/*
 * Checks when layout groups place their children: in the first frame after a size, setting, active
 * state or child changes, and not at all in a steady frame. The fixture nests a row inside a
 * column, so one frame has to settle the outer group and then the inner one that depends on it.
 * Building the fixture runs no frame, so each test decides what state the first layout sees.
 */
#include "UiTestScene.h"
#include "platform/ui/LayoutGroup.h"

namespace platform {
namespace {

// A 300 x 200 column (spacing 10, children stretched across) at the canvas centre holding a (50 x 20) and
// b (70 x 40); b holds a row that keeps its one 10 x 10 child against b's right edge.
class LayoutPassTest : public testing::UiTestScene {
protected:
    LayoutPassTest() {
        m_box = Node("box", RootTransform(), {300, 200});
        // With the pivot at the bottom left, the box's local origin is that corner, which is what
        // Corner measures from.
        m_box->SetPivot({0, 0});
        m_column = m_box->GetGameObject()->AddComponent<VerticalLayoutGroup>();
        m_column->SetSpacing(10);
        m_column->SetControlChildCrossSize(true);
        m_a = Node("a", m_box->GetTransform(), {50, 20});
        m_b = Node("b", m_box->GetTransform(), {70, 40});
        m_b->GetGameObject()->AddComponent<HorizontalLayoutGroup>()->SetChildAlignment(
            TextAnchor::UpperRight);
        m_g = Node("g", m_b->GetTransform(), {10, 10});
    }

    // Bottom-left corner in the box's space.
    Vector2 Corner(const RectTransform* rect) const {
        return m_box->GetTransform()->InverseTransformPoint(rect->WorldCorners()[0]).ToVector2();
    }

    RectTransform* m_box = nullptr;
    LayoutGroup* m_column = nullptr;
    RectTransform* m_a = nullptr;
    RectTransform* m_b = nullptr;
    RectTransform* m_g = nullptr;
};

TEST_F(LayoutPassTest, GroupsLayOutInTheFrameAfterWhatTheyReadChangedAndLeaveSteadyFramesAlone) {
    m_engine.RunFrame();
    // Counting down from the top of the box: 200 - 20 (a) - 10 (spacing) - 40 (b) = 130. The child
    // g hangs from b's top right corner: x = 300 - 10 and y = 170 - 10.
    ASSERT_TRUE(Near(Corner(m_b), {0, 130}));
    ASSERT_TRUE(Near(Corner(m_g), {290, 160}));

    // A steady frame writes nothing: no child moves, not even to the same place.
    const std::uint64_t before = m_g->GetTransform()->ChangeVersion();
    m_engine.RunFrames(3);
    EXPECT_EQ(m_g->GetTransform()->ChangeVersion(), before);

    struct Case {
        const char* Name;
        std::function<void()> Change;
        Vector2 B, G;
    };
    // The cases build on each other, so their order matters. When a comes back it still has height
    // 30, giving 200 - 30 - 10 - 40 = 120. After the spacing and box changes b sits at 300 - 30 -
    // 20 - 40 = 210, and a 5 high child put first lowers it by 5 + 20 to 185.
    const Case cases[] = {
        {"a child grows",
         [&] {
             m_a->SetSizeDelta({50, 30});
         },
         {0, 120},
         {290, 150}},
        {"a child goes inactive", [&] { m_a->GetGameObject()->SetActive(false); }, {0, 160}, {290, 190}},
        {"a child comes back", [&] { m_a->GetGameObject()->SetActive(true); }, {0, 120}, {290, 150}},
        {"a setting changes", [&] { m_column->SetSpacing(20); }, {0, 110}, {290, 140}},
        {"the box grows",
         [&] {
             m_box->SetSizeDelta({400, 300});
         },
         {0, 210},
         {390, 240}},
        {"a child is moved by hand",
         [&] {
             m_b->GetTransform()->SetLocalPosition({999, 999, 0});
         },
         {0, 210},
         {390, 240}},
        {"a child is added first",
         [&] {
             RectTransform* first = Node("first", m_box->GetTransform(), {5, 5});
             first->GetTransform()->SetSiblingIndex(0);
         },
         {0, 185},
         {390, 215}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Change();
        m_engine.RunFrame();
        EXPECT_TRUE(Near(Corner(m_b), c.B));
        EXPECT_TRUE(Near(Corner(m_g), c.G));
    }
}

TEST_F(LayoutPassTest, GroupsOutsideACanvasOrUnderAnInactiveObjectAreNotLaidOut) {
    // Switched off before any frame in this test, so b is still at the (0, 0) it was created with.
    m_box->GetGameObject()->SetActive(false);
    RectTransform* loose = GameObject::Create("loose")->AddComponent<RectTransform>();
    loose->GetGameObject()->AddComponent<VerticalLayoutGroup>();
    // The offset (7, 7) is a place a layout would overwrite, so finding it unchanged shows that
    // the loose group was skipped.
    RectTransform* child = Node("child", loose->GetTransform(), {10, 10}, {7, 7});
    m_engine.RunFrame();
    EXPECT_TRUE(child->AnchoredPosition() == Vector2(7, 7));
    EXPECT_TRUE(m_b->AnchoredPosition() == Vector2(0, 0));
    // Brought back, the box lays out in its first frame.
    m_box->GetGameObject()->SetActive(true);
    m_engine.RunFrame();
    EXPECT_TRUE(Near(Corner(m_b), {0, 130}));
}

} // namespace
} // namespace platform
