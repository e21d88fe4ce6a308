/*
 * Tests two small HUD widgets on hand-built canvases, without a city. In the first half UICoins
 * hands a phrase to TickerText for each coin change, and the title stays away until the ticker has
 * run empty. In the second half a level event is raised by hand and UIVehicleCount turns it into a
 * count and a bar width. Each fixture wires the widget's fields itself, so the sizes given there
 * are the numbers behind the expected positions and widths.
 */
#include "hud/TickerText.h"
#include "hud/UICoins.h"
#include "hud/UIVehicleCount.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using platform::GameObject;
using platform::RectTransform;
using platform::Vector2;

// Makes a child with a fixed size, centred on its parent's anchor point unless a position is
// given.
RectTransform* Node(const std::string& name, platform::Transform* parent, Vector2 size,
                    Vector2 position = {}) {
    auto* rect = GameObject::Create(name, parent)->AddComponent<RectTransform>();
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

// A coin widget with a 100-unit ticker window; the ticker moves 600 units a second.
class CoinWidgetTest : public testing::Test {
protected:
    CoinWidgetTest() {
        auto* canvas = GameObject::Create("Canvas")->AddComponent<platform::Canvas>();
        // There is no window to take a size from, so the canvas is given one by hand.
        canvas->UpdateCanvas({800.0f, 600.0f});
        platform::Transform* panel = Node("Coins", canvas->GetTransform(), {300.0f, 80.0f})->GetTransform();
        m_window = Node("Window", panel, {100.0f, 30.0f});
        RectTransform* line = Node("Line", panel, {400.0f, 30.0f});
        // With the pivot at the left end, the line's local x is its left edge, and x plus the text
        // width is its right edge. The scrolling checks depend on this.
        line->SetPivot({0.0f, 0.5f});
        m_line = line->GetGameObject()->AddComponent<platform::Text>();
        m_line->SetFontSize(24);
        m_ticker = panel->GetGameObject()->AddComponent<TickerText>();
        m_ticker->m_mask = m_window;
        m_ticker->m_text = m_line;
        m_ticker->m_tickerSpeed = 600.0f;
        m_coins = panel->GetGameObject()->AddComponent<UICoins>();
        m_coins->m_tickerText = m_ticker;
        // With a single phrase, any pick gives the same text.
        m_coins->m_moneyPhrases = {"Ka-ching!"};
    }

    float LineX() const { return m_line->GetTransform()->LocalPosition().x; }

    // Members are built before the constructor's body runs, so the engine and the log capture are
    // in place when the first object is created.
    platform::Engine m_engine;
    platform::LogCapture m_log;
    RectTransform* m_window;
    platform::Text* m_line;
    TickerText* m_ticker;
    UICoins* m_coins;
};

// The running phrase still counts as queued, so two changes give 2. The window is 100 wide around
// zero, its right edge is at 50, and a phrase starts 5 beyond it, at 55. The second must start
// there again.
TEST_F(CoinWidgetTest, TwoCoinChangesQueueTwoPhrasesAndTheTitleReturnsAfterBoth) {
    m_coins->AddCoins();
    m_coins->AddCoins();
    EXPECT_EQ(m_ticker->QueuedCount(), 2u);
    EXPECT_FALSE(m_coins->IsTitleVisible());
    EXPECT_EQ(m_log.Messages(), std::vector<std::string>{"[UICoins] Play out"})
        << "the title slides out once";
    EXPECT_FLOAT_EQ(LineX(), 50.0f + 5.0f) << "a phrase starts past the window's right edge";
    int frames = 0;
    // The frame limit turns a ticker that never advances into a failed check instead of an endless
    // loop.
    while (m_ticker->QueuedCount() == 2 && frames < 600) {
        m_engine.RunFrame();
        ++frames;
    }
    EXPECT_FALSE(m_coins->IsTitleVisible()) << "the second phrase is still running";
    EXPECT_FLOAT_EQ(LineX(), 55.0f);
    while (m_ticker->IsActive() && frames < 1200) {
        m_engine.RunFrame();
        ++frames;
    }
    // One more frame lets the coin widget see that the ticker is empty and bring the title back.
    m_engine.RunFrame();
    EXPECT_TRUE(m_coins->IsTitleVisible());
    EXPECT_EQ(m_log.Messages().back(), "[UICoins] Play in");
}

TEST_F(CoinWidgetTest, ATickerTextScrollsUntilItsRightEndHasPassedTheWindowsLeftEdge) {
    m_ticker->AddText("A phrase much wider than its window");
    const float width = m_line->PreferredWidth();
    ASSERT_GT(width, 100.0f);
    float lastX = LineX();
    while (m_ticker->IsActive()) {
        // Taken before the frame, so after the loop it holds the last place of the phrase while it
        // was still active.
        lastX = LineX();
        m_engine.RunFrame();
    }
    // The left edge is at -50 and the phrase must pass it by 1. At 600 units a second a frame
    // moves it 10, so its right end stops between -62 and -51, with one unit to spare for
    // rounding.
    EXPECT_LT(lastX + width, -50.0f - 1.0f);
    EXPECT_GT(lastX + width, -50.0f - 1.0f - 11.0f) << "swapped within one frame's move of the edge";
}

// With no phrase to choose from, the title must not be left hidden waiting for a ticker that never
// runs.
TEST_F(CoinWidgetTest, AnEmptyPhraseListQueuesNothing) {
    m_coins->m_moneyPhrases.clear();
    m_coins->AddCoins();
    EXPECT_FALSE(m_ticker->IsActive());
    m_engine.RunFrame();
    EXPECT_TRUE(m_coins->IsTitleVisible());
}

class VehicleCountTest : public testing::Test {
protected:
    VehicleCountTest() {
        auto* canvas = GameObject::Create("Canvas")->AddComponent<platform::Canvas>();
        GameObject* object = GameObject::Create("VehicleCount", canvas->GetTransform());
        // The object stays inactive until the fill and the count are assigned, so the widget is
        // not active with empty fields.
        object->SetActive(false);
        object->AddComponent<RectTransform>();
        m_widget = object->AddComponent<UIVehicleCount>();
        // These 200 units are the full bar that the expected widths are measured against.
        m_fill = Node("Fill", object->GetTransform(), {200.0f, 10.0f});
        m_widget->m_fill = m_fill->GetGameObject()->AddComponent<platform::Image>();
        m_widget->m_vehicleCount = Node("Count", object->GetTransform(), {90.0f, 30.0f})
                                       ->GetGameObject()
                                       ->AddComponent<platform::Text>();
        object->SetActive(true);
        m_widget->Listen(m_levels);
    }

    float FillWidth() const { return m_fill->SizeDelta().x; }

    platform::Engine m_engine;
    UIVehicleCount::LevelEvent m_levels;
    UIVehicleCount* m_widget;
    RectTransform* m_fill;
};

// The width is 200 times cars over cars needed: 5 of 20 give 50 and 30 of 20 give 300, with no
// upper limit. A need of zero is handled apart and gives the full 200.
TEST_F(VehicleCountTest, TheBarShowsTheShareOfTheNextLevelsCars) {
    m_levels.Raise(5, 20, "Hamlet");
    EXPECT_FLOAT_EQ(FillWidth(), 50.0f);
    EXPECT_EQ(m_widget->m_vehicleCount->GetText(), "5");
    m_levels.Raise(20, 20, "Hamlet");
    EXPECT_FLOAT_EQ(FillWidth(), 200.0f);
    m_levels.Raise(30, 20, "Hamlet");
    EXPECT_FLOAT_EQ(FillWidth(), 300.0f) << "past the next level the bar grows past its width";
    m_levels.Raise(30, 0, "Metropolis");
    EXPECT_FLOAT_EQ(FillWidth(), 200.0f) << "the last level needs no cars: a full bar, no division by zero";
}

TEST_F(VehicleCountTest, LevelZeroAndOneBothReadLevelOne) {
    EXPECT_EQ(UIVehicleCount::LevelText(0), "LVL 1");
    EXPECT_EQ(UIVehicleCount::LevelText(1), "LVL 1");
    EXPECT_EQ(UIVehicleCount::LevelText(4), "LVL 4");
}

TEST_F(VehicleCountTest, TheSubscriptionEndsWithTheWidget) {
    EXPECT_EQ(m_levels.Count(), 1u);
    platform::DestroyImmediate(m_widget->GetGameObject());
    EXPECT_EQ(m_levels.Count(), 0u);
    // Raised with no listener left: a subscription that outlived the widget would be called on a
    // destroyed object here.
    m_levels.Raise(1, 2, "Gone");
}

} // namespace
