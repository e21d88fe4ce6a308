/*
 * Checks which UI object takes a hit at a given screen point, and that touches played through the
 * engine reach that same object. The tests build small scenes around the screen centre, then
 * either ask the UI system directly for hits and graphics, or script touches and run frames so
 * that the event system delivers them. The direct queries follow a change with no frame in
 * between, so they read the hierarchy as it stands. Tests whose cases build their own objects
 * destroy them before the next case, because names and places repeat.
 */
#include "UiTestScene.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"

namespace platform {
namespace {

class HitRoutingTest : public testing::UiTestScene {
protected:
    // The name of the topmost object under a screen point, or "" when the point is off the UI.
    std::string Top(Vector2 point) {
        const auto hit = UiSystem::Of(m_engine).Raycast(point);
        return hit ? hit->Target->GetGameObject()->GetName() : "";
    }
};

TEST_F(HitRoutingTest, TheTopmostGraphicWins) {
    // Screen centre is (400, 300); the canvas's children are laid out around it.
    ImageNode("back", RootTransform(), {200, 200});
    // As the later sibling, front covers back between x = 350 and 450. The point (330, 300) is
    // left of that but inside back, which starts at x = 300.
    ImageNode("front", RootTransform(), {100, 100});
    // The ghost is the last and largest sibling, so it would win at (400, 300) and (330, 300) if
    // it still counted as a raycast target.
    Image* ghost = ImageNode("ghost", RootTransform(), {300, 300});
    ghost->SetRaycastTarget(false);
    Canvas* overlay = MakeCanvas("Overlay", 5);
    ImageNode("popup", overlay->GetTransform(), {50, 50}, {100, 0});
    Canvas* under = MakeCanvas("Under", -5);
    ImageNode("floor", under->GetTransform(), {800, 600});

    struct Case {
        Vector2 Point;
        const char* Expected;
    };
    const Case cases[] = {
        {{400, 300}, "front"},
        {{330, 300}, "back"},
        {{500, 300}, "popup"},
        {{10, 10}, "floor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Expected);
        EXPECT_EQ(Top(c.Point), c.Expected);
    }
    // The list runs from topmost to lowest: front, back, floor. A size of 3 also shows that the
    // ghost is left out, since its square covers the centre too; popup starts at x = 475.
    const auto all = UiSystem::Of(m_engine).RaycastAll({400, 300});
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1].Target->GetGameObject()->GetName(), "back");
    EXPECT_EQ(all[2].Target->GetGameObject()->GetName(), "floor");
}

// Draw order and hit order must agree: the last sibling is drawn last and takes the hit. Both are
// read straight after the move, so an order refreshed only by the next frame would fail here.
TEST_F(HitRoutingTest, SiblingOrderDecidesAndReorderingTakesEffectAtOnce) {
    struct Case {
        const char* Name;
        // Index of the child to move, counted as created; -1 leaves the three where they are.
        int Move;
        int ToIndex;
        std::vector<std::string> DrawOrder;
    };
    const Case cases[] = {
        {"as created", -1, 0, {"a", "b", "c"}},
        {"first to last", 0, 2, {"b", "c", "a"}},
        {"last to first", 2, 0, {"c", "a", "b"}},
        {"middle to last", 1, 2, {"a", "c", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        RectTransform* group = Node("group", RootTransform(), {100, 100});
        std::vector<Transform*> children;
        for (const char* name : {"a", "b", "c"}) {
            children.push_back(ImageNode(name, group->GetTransform(), {100, 100})->GetTransform());
        }
        if (c.Move >= 0) {
            children[static_cast<size_t>(c.Move)]->SetSiblingIndex(c.ToIndex);
        }
        std::vector<std::string> order;
        for (const UiGraphicEntry& entry : UiSystem::Of(m_engine).CollectGraphics()) {
            if (entry.Source->GetTransform()->Parent() == group->GetTransform()) {
                order.push_back(entry.Source->GetGameObject()->GetName());
            }
        }
        EXPECT_EQ(order, c.DrawOrder);
        // The three images share one size and place, so sibling order alone decides which is on
        // top.
        EXPECT_EQ(Top({400, 300}), c.DrawOrder.back());
        DestroyImmediate(group->GetGameObject());
    }
}

TEST_F(HitRoutingTest, CanvasGroupsMasksAndDisabledCanvasesDecideWhatTakesHits) {
    ImageNode("below", RootTransform(), {400, 400});
    Image* passThrough = ImageNode("passThrough", RootTransform(), {100, 100});
    auto* group = passThrough->GetGameObject()->AddComponent<CanvasGroup>();
    group->SetBlocksRaycasts(false);
    // Despite its name, this child does not escape the outer group: (400, 300) lies in its square,
    // x 390 to 410, and still reaches below.
    ImageNode("ignoresGroup", passThrough->GetTransform(), {20, 20})
        ->GetGameObject()
        ->AddComponent<CanvasGroup>();

    // The window spans x 530 to 570 and its child 450 to 650, so x = 550 lies in both and x = 590
    // only in the part cut off. There the hit falls to below, which ends at x = 600.
    RectTransform* window = Node("window", RootTransform(), {40, 40}, {150, 0});
    window->GetGameObject()->AddComponent<Mask>();
    ImageNode("clipped", window->GetTransform(), {200, 40});

    RectTransform* panel = Node("panel", RootTransform(), {60, 60}, {-150, 0});
    auto* panelCanvas = panel->GetGameObject()->AddComponent<Canvas>();
    ImageNode("inPanel", panel->GetTransform(), {60, 60});

    EXPECT_EQ(Top({440, 300}), "below") << "a group that blocks no hits lets taps through";
    EXPECT_EQ(Top({400, 300}), "below") << "its children too, even under a group of their own";
    group->SetBlocksRaycasts(true);
    EXPECT_EQ(Top({440, 300}), "passThrough");

    EXPECT_EQ(Top({550, 300}), "clipped");
    EXPECT_EQ(Top({590, 300}), "below") << "outside the mask the child takes no hit";

    EXPECT_EQ(Top({250, 300}), "inPanel");
    panelCanvas->SetEnabled(false);
    EXPECT_EQ(Top({250, 300}), "below") << "a disabled canvas hides its subtree from hit tests";
    // Enabling the canvas while its object is inactive must not bring the subtree back, so the
    // object is switched off first.
    panel->GetGameObject()->SetActive(false);
    panelCanvas->SetEnabled(true);
    EXPECT_EQ(Top({250, 300}), "below");
}

// A list scrolls in its window without a mask of its own: rows that stand beyond the viewport are cut at
// its edges, for the picture and for taps, also when the viewport is a child of the scroll view and when the
// rows sit on a nested canvas.
TEST_F(HitRoutingTest, AScrollViewCutsItsContentToItsViewport) {
    // The window built in each case spans y 250 to 350 and its row y 100 to 500. The probes at 390
    // and 210 are thus inside the row but outside the window, and this full-screen image catches
    // what the cut lets go.
    ImageNode("below", RootTransform(), {800, 600});
    struct Case {
        const char* Name;
        bool ChildViewport;
        bool NestedCanvas;
    };
    for (const Case c : {Case{"own rectangle", false, false}, Case{"child viewport", true, false},
                         Case{"rows on their own canvas", false, true}}) {
        SCOPED_TRACE(c.Name);
        RectTransform* list = Node("list", RootTransform(), {200, 100});
        auto* scroll = list->GetGameObject()->AddComponent<ScrollRect>();
        // With no viewport set, the scroll view's own rectangle does the cutting.
        RectTransform* view = list;
        if (c.ChildViewport) {
            view = Node("viewport", list->GetTransform(), {200, 100});
            scroll->SetViewport(view);
        }
        RectTransform* content = Node("content", view->GetTransform(), {200, 400});
        scroll->SetContent(content);
        if (c.NestedCanvas) {
            auto* canvas = content->GetGameObject()->AddComponent<Canvas>();
            // Rows with a sorting of their own must still get the cut, which has to carry across
            // the canvas boundary.
            canvas->SetOverrideSorting(true);
        }
        ImageNode("row", content->GetTransform(), {200, 400});

        EXPECT_EQ(Top({400, 300}), "row");
        EXPECT_EQ(Top({400, 390}), "below") << "above the window the row takes no tap";
        EXPECT_EQ(Top({400, 210}), "below") << "below it neither";
        // Without this flag the loop would pass silently when no row was collected.
        bool found = false;
        for (const UiGraphicEntry& entry : UiSystem::Of(m_engine).CollectGraphics()) {
            if (entry.Source->GetGameObject()->GetName() == "row") {
                found = true;
                ASSERT_TRUE(entry.Clip.has_value()) << "the row is drawn uncut";
                EXPECT_NEAR(entry.Clip->YMin(), 250.0f, 1e-3f);
                EXPECT_NEAR(entry.Clip->YMax(), 350.0f, 1e-3f);
            }
        }
        EXPECT_TRUE(found);
        scroll->SetEnabled(false);
        EXPECT_EQ(Top({400, 390}), "row") << "a disabled scroll view cuts nothing";
        DestroyImmediate(list->GetGameObject());
    }
}

TEST_F(HitRoutingTest, AFullScreenTransparentButtonCatchesTapsOverWhatIsBelow) {
    auto* below = ImageNode("below", RootTransform(), {200, 200})->GetGameObject()->AddComponent<Button>();
    Image* curtain = ImageNode("curtain", RootTransform(), {0, 0});
    // With the anchors at opposite corners, a size of (0, 0) means no difference from the parent,
    // so the curtain fills the canvas. The tap at (5, 595), near a corner, relies on this.
    curtain->Rect().SetAnchors({0, 0}, {1, 1});
    curtain->SetColor(Color::Clear());
    auto* closer = curtain->GetGameObject()->AddComponent<Button>();
    int belowClicks = 0;
    int closes = 0;
    below->OnClick().Subscribe([&] { ++belowClicks; });
    closer->OnClick().Subscribe([&] { ++closes; });

    Script().Tap({400, 300}).Tap({5, 595});
    // One frame more than the script is long, so the last release is handled before the counts are
    // read.
    m_engine.RunFrames(m_input->Length() + 1);
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(belowClicks, 0);

    curtain->GetGameObject()->SetActive(false);
    Script().Tap({400, 300});
    m_engine.RunFrames(4);
    EXPECT_EQ(belowClicks, 1);
}

// A close button on a panel over another button: whichever step of the touch hides the panel (the press or
// the click), the touch stays the close button's and never reaches the button beneath, on that frame or
// the frames after while the finger is still down; the next touch does.
TEST_F(HitRoutingTest, ATouchWhoseHandlerHidesItsPanelNeverReachesWhatWasBeneath) {
    // Hides the panel from inside the press callback, while the event is still being delivered.
    // Panel is used unchecked, so it must be set before the first touch.
    struct HidesOnDown : Component, PointerDownHandler {
        GameObject* Panel = nullptr;
        void OnPointerDown(PointerEventData&) override { Panel->SetActive(false); }
    };
    struct Case {
        const char* Name;
        bool HideOnPress;
    };
    for (const Case& c : {Case{"hidden by the click", false}, Case{"hidden by the press", true}}) {
        SCOPED_TRACE(c.Name);
        // Shop is 120 x 120 and close 60 x 60 on the same centre, so the finger's whole path, x
        // 400 to 405, lies over both.
        auto* shop = ImageNode("shop", RootTransform(), {120, 120})->GetGameObject()->AddComponent<Button>();
        Canvas* overlay = MakeCanvas("Footer", 5);
        GameObject* panel = ImageNode("footer", overlay->GetTransform(), {400, 100})->GetGameObject();
        GameObject* close = ImageNode("close", panel->GetTransform(), {60, 60})->GetGameObject();
        int shopClicks = 0;
        shop->OnClick().Subscribe([&] { ++shopClicks; });
        if (c.HideOnPress) {
            close->AddComponent<HidesOnDown>()->Panel = panel;
        } else {
            close->AddComponent<Button>()->OnClick().Subscribe([panel] { panel->SetActive(false); });
        }
        m_engine.RunFrame();

        const int finger = m_input->NewFingerId();
        // Taking the later of the two positions keeps the new frames clear of those already
        // scripted or played by an earlier case.
        const int start = std::max(m_input->Cursor(), m_input->Playhead());
        // Down for six frames, wandering a little over what lies beneath, then lifted.
        for (int i = 0; i < 6; ++i) {
            m_input->Frame(start + i).AddTouch(finger, {400.0f + static_cast<float>(i), 300.0f},
                                               TouchSampleState::Down, TouchType::Direct);
        }
        m_input->Frame(start + 6).AddTouch(finger, {405, 300}, TouchSampleState::Up, TouchType::Direct);
        // The press case loses its panel in frame 0, the click case in frame 6, when the finger
        // lifts. The same checks hold throughout: the finger counts as over the UI, yet its
        // current target is not the shop.
        for (int i = 0; i <= 6; ++i) {
            m_engine.RunFrame();
            SCOPED_TRACE(i);
            EXPECT_TRUE(m_events->IsPointerOverUI(finger));
            const PointerEventData* pointer = m_events->Pointer(finger);
            ASSERT_NE(pointer, nullptr);
            EXPECT_NE(pointer->PointerCurrent.Get(), shop->GetGameObject());
        }
        // Two more frames give a late click the chance to show up in the count.
        m_engine.RunFrames(2);
        EXPECT_EQ(shopClicks, 0);
        EXPECT_FALSE(panel->ActiveSelf());

        Script().Tap({400, 300});
        m_engine.RunFrames(4);
        EXPECT_EQ(shopClicks, 1);
        DestroyImmediate(overlay->GetGameObject());
        DestroyImmediate(shop->GetGameObject());
        m_engine.RunFrame();
    }
}

TEST_F(HitRoutingTest, PointerOverUiFollowsEachFinger) {
    // The centre is (400 - 300, 300 + 200) = (100, 500), right under the first finger; the second,
    // at (400, 300), has no graphic beneath it.
    ImageNode("hud", RootTransform(), {100, 100}, {-300, 200});
    ScriptedInput& input = *m_input;
    const int over = input.NewFingerId();
    const int world = input.NewFingerId();
    for (int frame = 0; frame < 3; ++frame) {
        input.Frame(frame).AddTouch(over, {100, 500});
        input.Frame(frame).AddTouch(world, {400, 300});
    }
    m_engine.RunFrame();
    EXPECT_TRUE(m_events->IsPointerOverUI(over));
    EXPECT_TRUE(m_events->TouchStartedOverUI(over));
    EXPECT_FALSE(m_events->IsPointerOverUI(world));
    // Asked without an id, one finger over the UI is enough. An id that no touch uses gives false,
    // and the screen point query needs no finger.
    EXPECT_TRUE(m_events->IsPointerOverUI());
    EXPECT_FALSE(m_events->IsPointerOverUI(99));
    EXPECT_TRUE(m_events->IsScreenPointOverUI({100, 500}));
}

} // namespace
} // namespace platform
