/*
 * Checks that the advisor's panel finds a place where it covers neither an open dialog nor the
 * helping hand. The first test feeds plain rectangles to the placement calculation, while the
 * fixture's tests open real menus, queue a message and measure the panel after the layout has
 * settled. Rectangles are compared only after being brought into one space, with the origin at the
 * centre of the root. The city is shared by all combinations within a test, so each round first
 * resets the menus and the advisor.
 */
#include "hud/AdvisorClearance.h"

#include "hud/HUDAssistant.h"
#include "hud/HUDHelpingHand.h"
#include "hud/UIController.h"
#include "hud/UIMenu.h"
#include "platform/render/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiSystem.h"
#include "support/MenuScenario.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using platform::Rect;
using platform::Vector2;
using Alignment = HUDAssistant::Alignment;

// Builds a rectangle from its middle, by default around the origin. A 1280 by 720 screen becomes
// -640 to 640 and -360 to 360, the centred space that the placement works in.
Rect Centred(Vector2 size, Vector2 centre = {}) {
    return Rect(centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y);
}

// Applies a placement as the tests understand it: scale about the origin of the space, not about
// the panel's own centre, then shift. A 640 by 190 panel at (296, -115) with scale 0.5 and no
// offset ends up 320 by 95 at (148, -57.5).
Rect Placed(const Rect& panel, const AdvisorClearance::Placement& placement) {
    const Vector2 centre = panel.Center() * placement.Scale + placement.Offset;
    return Centred(panel.Size() * placement.Scale, centre);
}

TEST(AdvisorPlacementTest, TheAdvisorStepsIntoTheRoomiestStripBesideTheDialog) {
    const Vector2 panelSize(640.0f, 190.0f);
    const Rect landscape = Centred({1280.0f, 720.0f});
    const Rect portrait = Centred({720.0f, 1280.0f});
    // Every case starts with a panel that overlaps the content, so leaving it in place would fail.
    // MinScale is the smallest size still accepted for that layout.
    struct Case {
        const char* Name;
        Rect Panel;
        Rect Content;
        Rect Screen;
        float MinScale;
    };
    // The strip left above the 400 high task dialog is (720 - 400) / 2 = 160, less than the
    // panel's 190, so it has to shrink there, but not below 0.7. The 470 high status dialog leaves
    // 125, hence the lower limit of 0.5. In portrait the strip is 440 high and the panel's 640
    // fits the width of 720, so full size is required.
    const Case cases[] = {
        // The right layout at the lower right over a task dialog: only the strips above and below are high
        // enough for a readable advisor.
        {"landscape task dialog", Centred(panelSize, {296.0f, -115.0f}), Centred({620.0f, 400.0f}), landscape,
         0.7f},
        {"landscape status dialog", Centred(panelSize, {296.0f, -115.0f}), Centred({700.0f, 470.0f}),
         landscape, 0.5f},
        {"portrait task dialog", Centred(panelSize, {0.0f, -300.0f}), Centred({620.0f, 400.0f}), portrait,
         1.0f},
        // The shop along the bottom: the advisor stands above its cards.
        {"portrait shop", Centred(panelSize, {0.0f, -400.0f}), Rect(-360.0f, -640.0f, 720.0f, 360.0f),
         portrait, 1.0f},
    };
    for (const Case& c : cases) {
        // Names the case in each failure message, since all cases share the same checks.
        SCOPED_TRACE(c.Name);
        const AdvisorClearance::Placement placement =
            AdvisorClearance::Place(c.Panel, c.Content, c.Screen, 12.0f);
        // The checks use the resulting rectangle and not the offset, so any strip is accepted as
        // long as the panel is clear of the content, on the screen, large enough and never
        // enlarged.
        const Rect placed = Placed(c.Panel, placement);
        EXPECT_FALSE(placed.Overlaps(c.Content));
        EXPECT_GE(placement.Scale, c.MinScale);
        EXPECT_LE(placement.Scale, 1.0f);
        EXPECT_GE(placed.XMin(), c.Screen.XMin());
        EXPECT_LE(placed.XMax(), c.Screen.XMax());
        EXPECT_GE(placed.YMin(), c.Screen.YMin());
        EXPECT_LE(placed.YMax(), c.Screen.YMax());
    }
    // This panel reaches from -345 to -155, and the content below is 200 high and ends at -100.
    // The gap of 55 is wider than the 12 passed in, so the placement must equal the default
    // exactly.
    const Rect clear = Centred(panelSize, {296.0f, -250.0f});
    EXPECT_EQ(AdvisorClearance::Place(clear, Centred({620.0f, 200.0f}), landscape, 12.0f),
              AdvisorClearance::Placement{})
        << "an advisor that covers nothing stays where its layout puts it";
}

// Every dialog of the shipped scene, opened in a city with the advisor talking in each of its layouts, in
// both orientations: the advisor covers nothing of the dialog, and every button of the dialog takes its tap.
class AdvisorOverDialogsTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_scenario.EnterCityAfterTutorial()); }
    // The tests switch to portrait, and the resolution is static state that outlives the fixture.
    // TearDown runs after a failed ASSERT too, so later tests don't start with a turned screen.
    void TearDown() override { platform::Screen::SetResolution(1280, 720); }

    static HUDAssistant& Advisor() { return *HUDAssistant::Instance; }

    // The dialogs of the scene that open without a subject of their own to show.
    static std::vector<std::string> Dialogs() {
        // Each name has to be known to the UIController, and each dialog has to yield a content
        // rectangle, or ExpectClear stops at its ASSERTs.
        return {"DialogGoalStatus",  "DialogGoalDescription", "DialogGoalComplete",
                "DialogCitizenList", "DialogHappiness",       "UIShop",
                "DialogOptions",     "DialogPopulation",      "DialogLevelUp"};
    }

    // The advisor panel's rectangle in the dialog root's space, centred like the content rectangle.
    static Rect PanelInRoot(const UIMenu& dialog) {
        const platform::RectTransform& panel = *Advisor().m_panelRoot;
        const auto& root = *dialog.GetComponent<platform::RectTransform>();
        // The bounds start far outside any real layout, the wrong way round, so the first corner
        // replaces both.
        Vector2 min(1e9f, 1e9f);
        Vector2 max(-1e9f, -1e9f);
        // Takes the world corners, so the panel's scale and its parents' transforms are included.
        // Each one goes into the root's local space and loses the centre of the root's rectangle,
        // which makes the result independent of the root's pivot.
        for (const platform::Vector3& corner : panel.WorldCorners()) {
            const Vector2 local =
                dialog.GetTransform()->InverseTransformPoint(corner).ToVector2() - root.GetRect().Center();
            min = Vector2::Min(min, local);
            max = Vector2::Max(max, local);
        }
        return Rect::MinMaxRect(min.x, min.y, max.x, max.y);
    }

    // Walks up the parents from the object itself, so the root counts as below itself. The raycast
    // may hit a label or picture inside a button, which is why the test looks for an ancestor and
    // not for the button.
    static bool IsBelow(const platform::GameObject* object, const platform::GameObject* root) {
        for (const platform::Transform* node = object->GetTransform(); node != nullptr;
             node = node->Parent()) {
            if (node == root->GetTransform()) {
                return true;
            }
        }
        return false;
    }

    // Opens one dialog with one advisor layout and checks both overlap and taps. A failed ASSERT
    // leaves only this method, so the loops of the caller go on with the next combination.
    void ExpectClear(const std::string& name, Alignment alignment) {
        SCOPED_TRACE(name + " with the advisor's layout " + std::to_string(static_cast<int>(alignment)));
        UIMenu* dialog = UIController::Instance->GetMenu(name);
        ASSERT_NE(dialog, nullptr);
        // Everything happens within one frame: the dialog and message of the round before are
        // cleared first, then the new dialog opens and the message is queued, so the advisor meets
        // a dialog that is already there.
        m_scenario.RunFrameCalling([&] {
            UIController::Instance->Reset();
            Advisor().ClearAll();
            UIController::Instance->OpenDialog(name, true);
            Advisor().QueueMessage("One of your buildings isn't connected to the rest of your town!",
                                   HUDAssistant::Mode::Warning, alignment, nullptr, -1.0f,
                                   HUDAssistant::Overlay::With, HUDAssistant::TextEntry::NewText);
        });
        // Gives the dialog and the advisor time to come to rest; the rectangles below are measured
        // once and would be wrong halfway through a movement.
        m_scenario.RunFrames(90);
        ASSERT_TRUE(dialog->IsOnScreen());
        ASSERT_TRUE(Advisor().IsOnScreen());
        const std::optional<Rect> content = AdvisorClearance::ContentRect(*dialog);
        ASSERT_TRUE(content.has_value());
        // Only the size of the root's rectangle is used, since the content is centred: with a
        // width of 1280 its edges must lie between -640 and 640.
        const Rect screen = dialog->GetComponent<platform::RectTransform>()->GetRect();
        EXPECT_GE(content->XMin(), -screen.width * 0.5f) << "the dialog runs off the window's left edge";
        EXPECT_LE(content->XMax(), screen.width * 0.5f) << "the dialog runs off the window's right edge";
        EXPECT_GE(content->YMin(), -screen.height * 0.5f) << "the dialog runs off the window's bottom";
        EXPECT_LE(content->YMax(), screen.height * 0.5f) << "the dialog runs off the window's top";
        const Rect panel = PanelInRoot(*dialog);
        EXPECT_FALSE(panel.Overlaps(*content))
            << "the advisor at (" << panel.XMin() << ", " << panel.YMin() << ")-(" << panel.XMax() << ", "
            << panel.YMax() << ") covers the dialog's (" << content->XMin() << ", " << content->YMin()
            << ")-(" << content->XMax() << ", " << content->YMax() << ")";
        const platform::UiSystem& ui = platform::UiSystem::Of(m_scenario.Engine());
        // Asks what a tap at the middle of each button would hit first. Any part of the dialog
        // passes, so this shows that nothing outside the dialog takes the tap, not which of its
        // parts gets it.
        for (const platform::Button* button :
             dialog->GetGameObject()->GetComponentsInChildren<platform::Button>()) {
            const Vector2 point = menutest::MenuScenario::ScreenCentre(*button);
            const auto hit = ui.Raycast(point);
            // Tested with ASSERT because the next check reads the hit. A button without any hit
            // ends this combination.
            ASSERT_TRUE(hit.has_value()) << button->GetGameObject()->GetName();
            EXPECT_TRUE(IsBelow(hit->Target->GetGameObject(), dialog->GetGameObject()))
                << "a tap on " << button->GetGameObject()->GetName() << " reaches "
                << hit->Target->GetGameObject()->GetName();
        }
    }

    menutest::MenuScenario m_scenario;
};

// Two orientations, nine dialogs and four layouts make 72 combinations in a single city.
TEST_F(AdvisorOverDialogsTest, TheAdvisorCoversNoDialogAndTakesNoTapMeantForIt) {
    for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{720, 1280}}) {
        platform::Screen::SetResolution(width, height);
        // Lets the canvases run two frames at the new resolution before anything is opened and
        // measured on them.
        m_scenario.RunFrames(2);
        for (const std::string& name : Dialogs()) {
            for (const Alignment alignment :
                 {Alignment::Right, Alignment::Left, Alignment::Top, Alignment::Bottom}) {
                ExpectClear(name, alignment);
            }
        }
    }
}

// The hand pointing at the shop button while the advisor talks, in every layout and both orientations: the
// advisor's words never sit under the hand.
TEST_F(AdvisorOverDialogsTest, TheAdvisorKeepsOffTheHelpingHand) {
    for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{720, 1280}}) {
        platform::Screen::SetResolution(width, height);
        m_scenario.RunFrames(2);
        for (const Alignment alignment :
             {Alignment::Right, Alignment::Left, Alignment::Top, Alignment::Bottom}) {
            SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + " layout " +
                         std::to_string(static_cast<int>(alignment)));
            // The hand's mode is set after the reset in every round, and the message goes without
            // the overlay, unlike the dialog test.
            m_scenario.RunFrameCalling([&] {
                UIController::Instance->Reset();
                Advisor().ClearAll();
                // Place your first power plant: the hand on the shop button.
                HUDHelpingHand::Instance->Mode = 7;
                Advisor().QueueMessage("Your houses need power to keep their lights on!",
                                       HUDAssistant::Mode::Tip, alignment, nullptr, -1.0f,
                                       HUDAssistant::Overlay::Without, HUDAssistant::TextEntry::NewText);
            });
            m_scenario.RunFrames(90);
            // HandRect gives no value when there is no hand to keep clear of. The ASSERT keeps the
            // test from passing just because the hand never appeared.
            const std::optional<Rect> hand = AdvisorClearance::HandRect(*HUDHelpingHand::Instance);
            ASSERT_TRUE(hand.has_value());
            const platform::RectTransform& root =
                *HUDHelpingHand::Instance->GetComponent<platform::RectTransform>();
            Vector2 min(1e9f, 1e9f);
            Vector2 max(-1e9f, -1e9f);
            // The same conversion as in PanelInRoot, but with the hand's root as the reference,
            // because the hand's rectangle is given in that space and the two can only be compared
            // there.
            for (const platform::Vector3& corner : Advisor().m_panelRoot->WorldCorners()) {
                const Vector2 local =
                    root.GetTransform()->InverseTransformPoint(corner).ToVector2() - root.GetRect().Center();
                min = Vector2::Min(min, local);
                max = Vector2::Max(max, local);
            }
            EXPECT_FALSE(Rect::MinMaxRect(min.x, min.y, max.x, max.y).Overlaps(*hand));
        }
    }
}

} // namespace
