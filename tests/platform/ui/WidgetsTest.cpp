/*
 * Checks toggles, buttons, scroll areas and layout groups on an 800 x 600 canvas. Pointer input is
 * first written into the scripted source and takes effect as the engine runs frames, so a test
 * must step past the scripted release before it looks at clicks. Toggle changes are gathered as
 * short strings in the order of their callbacks, and the scroll tests add a wide content inside a
 * narrower view. Layout is rebuilt on demand and compared with fixed corner positions.
 */
#include "UiTestScene.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"

#include <cmath>

namespace platform {
namespace {

class WidgetsTest : public testing::UiTestScene {
protected:
    Toggle* MakeToggle(const std::string& name, ToggleGroup* group) {
        Image* background = ImageNode(name, RootTransform(), {40, 40});
        auto* toggle = background->GetGameObject()->AddComponent<Toggle>();
        Image* check = ImageNode(name + "Check", background->GetTransform(), {30, 30});
        toggle->SetCheckmark(check);
        toggle->SetGroup(group);
        // The name is captured by value, because the parameter is a reference to a string that may
        // be gone when the callback runs. Turning toggle "a" on records "a+", turning it off "a-".
        toggle->OnValueChanged().Subscribe(
            [this, name](bool on) { Changes.push_back(name + (on ? "+" : "-")); });
        return toggle;
    }

    std::vector<std::string> Changes;
};

TEST_F(WidgetsTest, TogglesInAGroupKeepOneOn) {
    auto* group = GameObject::Create("group")->AddComponent<ToggleGroup>();
    Toggle* a = MakeToggle("a", group);
    Toggle* b = MakeToggle("b", group);
    a->SetIsOn(true);
    EXPECT_TRUE(a->Checkmark()->IsEnabled());
    EXPECT_FALSE(b->Checkmark()->IsEnabled());
    b->SetIsOn(true);
    EXPECT_FALSE(a->IsOn());
    EXPECT_EQ(Changes, (std::vector<std::string>{"a+", "a-", "b+"}));

    b->SetIsOn(false);
    EXPECT_TRUE(b->IsOn()) << "without switch-off the last one stays on";
    group->SetAllowSwitchOff(true);
    b->SetIsOn(false);
    EXPECT_FALSE(group->AnyTogglesOn());

    Changes.clear();
    a->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(a->IsOn());
    EXPECT_TRUE(a->Checkmark()->IsEnabled());
    EXPECT_TRUE(Changes.empty());
}

TEST_F(WidgetsTest, ANonInteractableButtonTakesTheTapButDoesNotClick) {
    Image* image = ImageNode("button", RootTransform(), {100, 100});
    auto* button = image->GetGameObject()->AddComponent<Button>();
    // Made after the button, this image would lie in front of it as the later sibling; moving it
    // to first place puts it behind, so the tap at the screen centre lands on the button.
    ImageNode("below", RootTransform(), {300, 300})->Rect().GetTransform()->SetAsFirstSibling();
    int clicks = 0;
    button->OnClick().Subscribe([&] { ++clicks; });
    auto* group = RootTransform()->GetGameObject()->AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    Script().Tap({400, 300});
    m_engine.RunFrames(4);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->IsInteractable());

    group->SetInteractable(true);
    Script().Tap({400, 300});
    m_engine.RunFrames(4);
    EXPECT_EQ(clicks, 1);

    // The canvas group is interactable again here, so it is the button's own flag that stops Press
    // from clicking.
    button->SetInteractable(false);
    button->Press();
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetsTest, AFingerThatSlidesOffTheButtonDoesNotClick) {
    auto* button = ImageNode("button", RootTransform(), {100, 100})->GetGameObject()->AddComponent<Button>();
    int clicks = 0;
    button->OnClick().Subscribe([&] { ++clicks; });
    // The button spans x 350 to 450, so a drag to 600 lifts outside it. The second drag moves 20
    // px, more than the 10 px drag threshold, but lifts inside.
    Script().Drag({400, 300}, {600, 300}, 5);
    m_engine.RunFrames(m_input->Length() + 1);
    EXPECT_EQ(clicks, 0);
    Script().Drag({390, 300}, {410, 300}, 5);
    m_engine.RunFrames(10);
    EXPECT_EQ(clicks, 1) << "moving within the button still clicks";
}

class ScrollRectTest : public WidgetsTest {
protected:
    ScrollRectTest() {
        Image* view = ImageNode("view", RootTransform(), {200, 100});
        m_scroll = view->GetGameObject()->AddComponent<ScrollRect>();
        view->GetGameObject()->AddComponent<Mask>();
        m_content = Node("content", view->GetTransform(), {600, 100});
        // With anchor and pivot at the left middle, an x of 0 lines up the left edges. The content
        // is 600 wide in a view of 200, so 400 units are hidden and x goes from 0 to -400 as the
        // normalised position goes from 0 to 1.
        m_content->SetAnchors({0, 0.5f}, {0, 0.5f});
        m_content->SetPivot({0, 0.5f});
        m_content->SetAnchoredPosition({0, 0});
        m_scroll->SetContent(m_content);
        m_scroll->SetVertical(false);
    }

    ScrollRect* m_scroll = nullptr;
    RectTransform* m_content = nullptr;
};

TEST_F(ScrollRectTest, NormalisedPositionMapsTheHiddenLength) {
    EXPECT_NEAR(m_scroll->HorizontalNormalizedPosition(), 0.0f, 1e-5f);
    m_scroll->SetHorizontalNormalizedPosition(0.5f);
    EXPECT_NEAR(m_content->AnchoredPosition().x, -200.0f, 1e-3f);
    m_scroll->SetHorizontalNormalizedPosition(1.0f);
    EXPECT_NEAR(m_content->AnchoredPosition().x, -400.0f, 1e-3f);
    EXPECT_NEAR(m_scroll->HorizontalNormalizedPosition(), 1.0f, 1e-5f);
}

TEST_F(ScrollRectTest, DraggingMovesTheContentAndItSpringsBackFromAnEdge) {
    std::vector<float> positions;
    m_scroll->OnValueChanged().Subscribe([&](Vector2 value) { positions.push_back(value.x); });
    // Inertia would carry the content on after the release and spoil the exact check below. The
    // finger moves 100 px, the first 10 go to the threshold, and the other 90 give a position of
    // 90 / 400 = 0.225.
    m_scroll->SetInertia(false);
    // The content follows the finger from where the drag threshold was passed (10 px into the move).
    Script().Drag({450, 300}, {350, 300}, 10);
    m_engine.RunFrames(m_input->Length());
    EXPECT_NEAR(m_content->AnchoredPosition().x, -90.0f, 1e-3f);
    EXPECT_NEAR(m_scroll->HorizontalNormalizedPosition(), 0.225f, 1e-4f);
    ASSERT_FALSE(positions.empty());
    EXPECT_NEAR(positions.back(), 0.225f, 1e-4f);

    m_scroll->SetHorizontalNormalizedPosition(0.0f);
    Script().Drag({350, 300}, {450, 300}, 10);
    // Stopping one frame short of the script's end reads the pull before the spring has had time
    // to bring the content back.
    m_engine.RunFrames(m_input->Length() - m_input->Playhead() - 1);
    const float pulled = m_content->AnchoredPosition().x;
    EXPECT_GT(pulled, 0.0f) << "dragged past the left edge";
    EXPECT_LT(pulled, 80.0f) << "by less than the finger moved";
    m_engine.RunFrames(120);
    EXPECT_NEAR(m_content->AnchoredPosition().x, 0.0f, 0.5f) << "elastic return";
}

TEST_F(ScrollRectTest, InertiaCarriesTheContentOnAfterTheFingerLifts) {
    Script().Drag({450, 300}, {350, 300}, 10);
    m_engine.RunFrames(m_input->Length());
    const float released = m_content->AnchoredPosition().x;
    m_engine.RunFrames(30);
    EXPECT_LT(m_content->AnchoredPosition().x, released - 20.0f);
    m_engine.RunFrames(600);
    EXPECT_EQ(m_scroll->Velocity().x, 0.0f) << "it comes to rest";
}

TEST_F(ScrollRectTest, ForwardedDragEventsScrollToo) {
    PointerEventData event;
    event.Position = {450, 300};
    // Calling the handlers directly bypasses the drag threshold, so the whole 50 px count, unlike
    // in the scripted drags.
    m_scroll->OnBeginDrag(event);
    event.Position = {400, 300};
    m_scroll->OnDrag(event);
    m_scroll->OnEndDrag(event);
    EXPECT_NEAR(m_content->AnchoredPosition().x, -50.0f, 1e-3f);
}

TEST_F(WidgetsTest, LayoutGroupsPlaceChildrenWithPaddingSpacingAndAlignment) {
    struct Case {
        const char* Name;
        bool Horizontal;
        TextAnchor Alignment;
        // Bottom-left corners of the two children in the 300 x 200 group's local space (pivot bottom-left).
        Vector2 First, Second;
    };
    // The padding used below is left 10, right 20, top 30, bottom 40. For the centred row, 300 -
    // 10 - 20 leaves 270 and the children take 50 + 15 + 70 = 135, so the first starts at 10 +
    // 67.5 = 77.5 and the second at 142.5. Upright, 200 - 30 - 40 leaves 130, which puts the 20
    // high child at 40 + 55 = 95.
    const Case cases[] = {
        {"row, upper left", true, TextAnchor::UpperLeft, {10, 150}, {75, 130}},
        {"row, middle centre", true, TextAnchor::MiddleCenter, {77.5f, 95}, {142.5f, 85}},
        {"row, lower right", true, TextAnchor::LowerRight, {145, 40}, {210, 40}},
        {"column, upper left", false, TextAnchor::UpperLeft, {10, 150}, {10, 95}},
        {"column, lower right", false, TextAnchor::LowerRight, {230, 95}, {210, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        RectTransform* box = Node("box", RootTransform(), {300, 200});
        box->SetPivot({0, 0});
        LayoutGroup* group =
            c.Horizontal
                ? static_cast<LayoutGroup*>(box->GetGameObject()->AddComponent<HorizontalLayoutGroup>())
                : box->GetGameObject()->AddComponent<VerticalLayoutGroup>();
        group->SetPadding({10, 20, 30, 40});
        group->SetSpacing(15);
        group->SetChildAlignment(c.Alignment);
        RectTransform* first = Node("first", box->GetTransform(), {50, 20});
        RectTransform* second = Node("second", box->GetTransform(), {70, 40});
        // An inactive child must take no room; counted in, its 500 x 500 would shift the expected
        // corners.
        Node("hidden", box->GetTransform(), {500, 500})->GetGameObject()->SetActive(false);
        LayoutGroup::ForceRebuild(*box);
        // The box does not sit at the world origin, so world corners are brought into its local
        // space, whose origin is its bottom-left pivot.
        const auto corner = [&](RectTransform* rect) {
            return box->GetTransform()->InverseTransformPoint(rect->WorldCorners()[0]).ToVector2();
        };
        EXPECT_TRUE(corner(first) == c.First) << corner(first).x << ", " << corner(first).y;
        EXPECT_TRUE(corner(second) == c.Second) << corner(second).x << ", " << corner(second).y;
        DestroyImmediate(box->GetGameObject());
    }
}

} // namespace
} // namespace platform
