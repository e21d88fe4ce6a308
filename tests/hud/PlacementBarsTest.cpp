/*
 * Opens the placement HUD with a footer text, a header text and a close callback, then checks the
 * result on the two registered bars rather than on the HUD's own fields. A scripted tap on the
 * footer's close button has to reach the callback, and a final Close has to take both bars out of
 * use.
 */
#include "hud/HUDPlacementBar.h"
#include "hud/HUDPlacementMode.h"
#include "hud/UIController.h"
#include "platform/scene/Log.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Text.h"
#include "support/MenuScenario.h"
#include "support/TaskDialogTaps.h"

#include <gtest/gtest.h>

namespace {

using menutest::MenuScenario;

// The name must be registered to a HUDPlacementBar, as the cast result is used directly.
HUDPlacementBar& Bar(std::string_view name) {
    return *dynamic_cast<HUDPlacementBar*>(UIController::Instance->GetMenu(name));
}

TEST(PlacementBarsTest, OpeningShowsBothBarsWithTheirTextsAndTheFooterCloseLeavesTheTool) {
    MenuScenario scenario;
    ASSERT_TRUE(scenario.Boot());
    ASSERT_TRUE(scenario.EnterSlot(GameSlot::User1));
    EXPECT_FALSE(scenario.Log().ContainsPrefix("UIController error - no menu registered"));
    ASSERT_TRUE(scenario::ReadTaskDialog(scenario)) << "the first tutorial task's description";

    int closes = 0;
    HUDPlacementMode::Instance->Open(
        "Drag to build", "Roads", [&] { ++closes; }, nullptr);
    scenario.RunFrames(2);
    HUDPlacementBar& header = Bar(HUDPlacementMode::kHeaderOverlay);
    HUDPlacementBar& footer = Bar(HUDPlacementMode::kFooterOverlay);
    EXPECT_TRUE(header.IsInUse());
    EXPECT_TRUE(footer.IsInUse());
    EXPECT_EQ(header.m_label->GetText(), "Roads");
    EXPECT_EQ(footer.m_label->GetText(), "Drag to build");
    HUDPlacementMode::Instance->UpdateFooterText("3 tiles");
    EXPECT_EQ(footer.m_label->GetText(), "3 tiles");

    const platform::Transform* close = footer.GetTransform()->Find("Close");
    ASSERT_NE(close, nullptr);
    scenario.Script().Tap(MenuScenario::ScreenCentre(*close));
    scenario.RunFrames(4);
    EXPECT_EQ(closes, 1);

    // The callback given to Open only counts, so closing is still up to the test; the bars get 30
    // frames to leave.
    HUDPlacementMode::Instance->Close();
    scenario.RunFrames(30);
    EXPECT_FALSE(header.IsInUse());
    EXPECT_FALSE(footer.IsInUse());
}

} // namespace
