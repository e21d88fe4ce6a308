/*
 * Tests the HUD's three resource bars against a real Resource component that runs on a fake city.
 * The fixture assembles the bars with the content helpers, activates them, and only then creates
 * the economy, so the bars must cope with a time before it exists. Stock changes made on the
 * resource reach the bars through the HUD port. Numbers, flashes, icon pulses and sprite swaps
 * then play out over engine frames, which is why most checks come after a Run.
 */
#include "hud/HUDResourceBars.h"

#include "buildings/ResourceFixture.h"
#include "content/hud/HUDResourceBar.h"
#include "core/Session.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Transform.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/SpriteImage.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

using platform::Vector2;

// Width of each fill, against which the notch positions are worked out.
constexpr float kFillWidth = 200.0f;

platform::Text* Line(const char* name, platform::Transform* parent, bool active) {
    auto* text = platform::GameObject::Create(name, parent)->AddComponent<platform::Text>();
    text->GetGameObject()->SetActive(active);
    return text;
}

// Three bars dressed as the HUD content dresses them, on an economy of a fake city; only power has a debug
// line.
class HUDResourceBarsTest : public testing::Test {
protected:
    // The session is made current before the bars are built, because they show or hide according
    // to it. The owner stays inactive until every bar has its parts, so the component doesn't
    // become active with empty references.
    void SetUp() override {
        platform::Log::SetConsoleEnabled(false);
        Session::SetCurrent(&m_session);
        platform::GameObject* owner = platform::GameObject::Create("HUDResourceBars");
        owner->SetActive(false);
        m_bars = owner->AddComponent<HUDResourceBars>();
        m_normal = platform::SpriteAtlas::Current().Add(
            "test_bar_fill", platform::SpriteImage::Rectangle(8, 8, platform::Color::White()));
        // Supplies the bars' shared sprites. The plain fill sprite is kept in m_normal so that
        // tests can recognise it after a swap.
        HUDResourceBar::DressSprites(*m_bars, m_normal);
        for (size_t i = 0; i < m_bars->m_bars.size(); ++i) {
            HUDResourceBars::Bar& bar = m_bars->m_bars[i];
            platform::GameObject* root = platform::GameObject::Create("Bar");
            auto* fillRect = platform::GameObject::Create("Fill", root->GetTransform())
                                 ->AddComponent<platform::RectTransform>();
            fillRect->SetSizeDelta(Vector2(kFillWidth, 30.0f));
            auto* fill = fillRect->GetGameObject()->AddComponent<platform::Image>();
            fill->SetSprite(m_normal);
            // The filled type lets the share of stock appear as a fill amount while the width
            // stays at 200, which the notch position relies on.
            fill->SetType(platform::ImageType::Filled);
            auto* icon =
                platform::GameObject::Create("Icon", root->GetTransform())->AddComponent<platform::Image>();
            bar.m_root = root;
            bar.m_fill = fill;
            bar.m_icon = icon;
            bar.m_text = Line("Text", root->GetTransform(), true);
            bar.m_notch = HUDResourceBar::AddNotch(*fill);
            bar.m_warning = HUDResourceBar::AddWarning(*fill);
            bar.m_gain = HUDResourceBar::AddGain(*icon);
            bar.m_status = Line("Status", root->GetTransform(), false);
            // The other two bars keep an empty debug reference, so the component is also exercised
            // without that optional line.
            if (i == 0) {
                bar.m_debug = Line("Debug", root->GetTransform(), false);
            }
        }
        // From here on the bars are live, still without an economy.
        owner->SetActive(true);
        m_resource = platform::GameObject::Create("Resource")->AddComponent<Resource>();
        m_resource->SetCity(&m_city);
    }

    void TearDown() override {
        // Must happen before the fixture is destroyed, since the current session is a pointer to
        // its member m_session.
        Session::SetCurrent(m_previousSession);
        platform::Log::SetConsoleEnabled(true);
    }

    // Storage 50 / 10 / 10; a power requirement of 10.
    void StartEconomy(int power) {
        m_city.Buildings = {Producer(ResourceType::Power, 50), Producer(ResourceType::Food, 10),
                            Producer(ResourceType::Roads, 10)};
        resource_test::FakeCity::BuildingEntry consumer;
        consumer.PowerRequirement = 10;
        consumer.ConnectedToPower = true;
        m_city.Buildings.push_back(consumer);
        // The first three numbers are the stocks of power, food and roads, the last three their
        // storage. With a requirement of 10, a start of 5 misses it and a start of 20 meets it.
        m_resource->Init(power, 0, 0, 50, 10, 10);
        // Works out the requirement from the buildings. The notch and the warning sprites depend
        // on it.
        m_resource->UpdateSupplyAndDemand(true);
    }

    // A connected building that differs from the others only in what it produces and how much it
    // stores.
    static ResourceCity::BuildingEntry Producer(ResourceType type, int storage) {
        ResourceCity::BuildingEntry entry;
        entry.Produces = type;
        entry.StorageCapacity = storage;
        entry.ProductionCapacity = 10;
        entry.ConnectedToPower = true;
        entry.Centre = {50, 0, 0};
        return entry;
    }

    // BarOf gives null for a type without a bar, so this and Text may be used just for power, food
    // and roads.
    HUDResourceBars::Bar& Of(ResourceType type) { return *m_bars->BarOf(type); }
    std::string Text(ResourceType type) { return Of(type).m_text->GetText(); }
    void Run(int frames) { m_engine.RunFrames(frames); }

    platform::Engine m_engine;
    Session m_session{false, false, GameSlot::User1, GameSlot::User1, false};
    // The session current before this test (the game's own state), put back after it.
    Session* m_previousSession = &Session::Current();
    resource_test::FakeCity m_city;
    HUDResourceBars* m_bars = nullptr;
    Resource* m_resource = nullptr;
    platform::SpritePtr m_normal;
};

TEST_F(HUDResourceBarsTest, TheNumbersCountToTheStockWithinTheStorageAndOtherTypesAreIgnored) {
    EXPECT_EQ(ResourceHudPort::Instance, m_bars);
    // Without an economy a bar still shows a text, zero out of a placeholder storage of one.
    EXPECT_EQ(Text(ResourceType::Power), "0 / 1");
    StartEconomy(0);
    EXPECT_EQ(Text(ResourceType::Power), "0 / 50") << "a new storage shows though the count stands";
    // The last argument chooses between counting and jumping: false lets the number run over the
    // following frames, true sets it at once.
    m_resource->DirectAdd(ResourceType::Power, 20, false);
    Run(1);
    EXPECT_NE(Text(ResourceType::Power), "20 / 50") << "animated";
    Run(60);
    EXPECT_EQ(Text(ResourceType::Power), "20 / 50");
    // 20 of 50 is 0.4, so the fill must follow the number to the end of the count.
    EXPECT_FLOAT_EQ(Of(ResourceType::Power).m_fill->FillAmount(), 0.4f);

    m_resource->DirectAdd(ResourceType::Food, 99, true);
    EXPECT_EQ(Text(ResourceType::Food), "10 / 10") << "at once, and never past the storage";
    EXPECT_EQ(Text(ResourceType::Roads), "0 / 10");

    // These types have no bar. The calls must return without touching one, and the lookups below
    // must give null instead of a wrong bar.
    m_bars->StockChanged(ResourceType::Attraction, StockChange::Jumped);
    m_bars->StockChanged(ResourceType::None, StockChange::Debited);
    EXPECT_EQ(m_bars->BarOf(ResourceType::Attraction), nullptr);
    EXPECT_EQ(m_bars->IconTransform(ResourceType::Attraction), nullptr);
    EXPECT_EQ(m_bars->IconTransform(ResourceType::Roads), Of(ResourceType::Roads).m_icon->GetTransform());
}

TEST_F(HUDResourceBarsTest, ADebitFlashesTheFillAndACreditPulsesTheIconBothEndingAsTheyStarted) {
    StartEconomy(20);
    m_resource->DirectAdd(ResourceType::Food, 5, true);
    // Lets the credit's own animation finish, so the colour read next is the resting one.
    Run(60);
    const platform::Color start = Of(ResourceType::Food).m_fill->GetColor();
    m_resource->Remove(ResourceType::Food, 1, {});
    EXPECT_TRUE(m_bars->IsWarningPlaying(ResourceType::Food));
    EXPECT_FALSE(m_bars->IsWarningPlaying(ResourceType::Power));
    // Six frames are a point in the middle of the flash, where the colour must differ from the
    // resting one.
    Run(6);
    EXPECT_NE(Of(ResourceType::Food).m_fill->GetColor(), start);
    Run(60);
    EXPECT_FALSE(m_bars->IsWarningPlaying(ResourceType::Food));
    EXPECT_EQ(Of(ResourceType::Food).m_fill->GetColor(), start);

    platform::Transform* icon = m_bars->IconTransform(ResourceType::Power);
    m_resource->DirectAdd(ResourceType::Power, 1, false);
    Run(6);
    // The pulse enlarges the icon and must then bring it back to its scale of 1, or repeated
    // credits would leave it at the wrong size.
    EXPECT_GT(icon->LocalScale().x, 1.05f);
    Run(60);
    EXPECT_NEAR(icon->LocalScale().x, 1.0f, 1e-4f);
}

// The bars are built before the economy exists, so each fill must take its own resource's colour once it
// does, and a warning flash must come back to that colour rather than to the one the fill was built with.
TEST_F(HUDResourceBarsTest, EachFillShowsItsResourcesColourAndAWarningEndsOnIt) {
    StartEconomy(20);
    m_resource->DirectAdd(ResourceType::Food, 5, true);
    // The fills take their colours during a frame, so one has to pass after the economy starts.
    Run(1);
    for (ResourceType type : HUDResourceBars::kTypes) {
        EXPECT_EQ(Of(type).m_fill->GetColor(), m_resource->GetColor(type)) << static_cast<int>(type);
    }
    // Without distinct colours the loop above would also pass if all bars shared a single one.
    EXPECT_NE(m_resource->GetColor(ResourceType::Power), m_resource->GetColor(ResourceType::Food));
    EXPECT_NE(m_resource->GetColor(ResourceType::Food), m_resource->GetColor(ResourceType::Roads));

    m_resource->Remove(ResourceType::Food, 1, {});
    Run(6);
    EXPECT_NE(Of(ResourceType::Food).m_fill->GetColor(), m_resource->GetColor(ResourceType::Food));
    Run(60);
    ASSERT_FALSE(m_bars->IsWarningPlaying(ResourceType::Food));
    EXPECT_EQ(Of(ResourceType::Food).m_fill->GetColor(), m_resource->GetColor(ResourceType::Food));
    // The fills were built white here: a flash that still started from the built colour would leave the
    // food colour's green and blue far behind in its first frame.
    m_resource->Remove(ResourceType::Food, 1, {});
    Run(1);
    const platform::Color flashing = Of(ResourceType::Food).m_fill->GetColor();
    const platform::Color food = m_resource->GetColor(ResourceType::Food);
    EXPECT_NEAR(flashing.g, food.g, 0.12f) << "the flash starts from the resource's colour";
    EXPECT_NEAR(flashing.b, food.b, 0.12f);
    Run(60);
    EXPECT_EQ(Of(ResourceType::Food).m_fill->GetColor(), food);
}

TEST_F(HUDResourceBarsTest, AMissedRequirementSwapsTheFillAndNotchSpritesAndAMetOneSwapsThemBack) {
    // A stock of 5 against a requirement of 10 puts power, and only power, into the warning look.
    StartEconomy(5);
    Run(1);
    HUDResourceBars::Bar& power = Of(ResourceType::Power);
    const auto* notch = power.m_notch->GetComponent<platform::Image>();
    ASSERT_FALSE(m_resource->HaveRequired(ResourceType::Power));
    EXPECT_EQ(power.m_fill->GetSprite(), m_bars->m_spriteFillWarning);
    EXPECT_EQ(notch->GetSprite(), m_bars->m_spriteNotchWarning);
    EXPECT_EQ(Of(ResourceType::Food).m_fill->GetSprite(), m_normal);
    // Brings the stock to 15, above the requirement. The swap back happens in the next frame, not
    // inside the call.
    m_resource->DirectAdd(ResourceType::Power, 10, true);
    Run(1);
    EXPECT_EQ(power.m_fill->GetSprite(), m_normal);
    EXPECT_EQ(notch->GetSprite(), m_bars->m_spriteNotchNormal);
}

TEST_F(HUDResourceBarsTest, TheNotchStandsAtTheRequirementsShareOfTheFillsWidth) {
    StartEconomy(20);
    Run(1);
    // The requirement is taken as a share of the storage: 10 / 50 = 0.2, and 0.2 of 200 is 40.
    // Food has no requirement here, so its notch stands at the left end.
    EXPECT_FLOAT_EQ(Of(ResourceType::Power).m_notch->AnchoredPosition().x, 0.2f * kFillWidth)
        << "10 required of 50";
    EXPECT_FLOAT_EQ(Of(ResourceType::Food).m_notch->AnchoredPosition().x, 0.0f);
}

TEST_F(HUDResourceBarsTest, StatusLinesShowUntilClearedAndDebugLinesFollowTheirBar) {
    StartEconomy(20);
    // The arguments are pairs of old and new demand for power, food and roads. Power goes from 0
    // to 1 and reads as increased, food stays at 0 and gets no line, and roads fall from 1 to 0.
    m_resource->UpdateUsageStatus(0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f);
    EXPECT_TRUE(Of(ResourceType::Power).m_status->GetGameObject()->ActiveSelf());
    EXPECT_EQ(Of(ResourceType::Power).m_status->GetText(), "Demand increased");
    EXPECT_EQ(Of(ResourceType::Roads).m_status->GetText(), "Demand decreased");
    EXPECT_FALSE(Of(ResourceType::Food).m_status->GetGameObject()->ActiveSelf());
    // Five seconds at 60 frames a second, after which the status lines must have gone by
    // themselves.
    Run(5 * 60);
    for (ResourceType type : HUDResourceBars::kTypes) {
        EXPECT_FALSE(Of(type).m_status->GetGameObject()->ActiveSelf());
    }

    // The text is kept up to date although the line was created inactive: stock and storage, the
    // requirement, then the rates of production and use.
    EXPECT_EQ(Of(ResourceType::Power).m_debug->GetText(), "20/50 req=10\nmake=0.00/s use=0.00/s");
    EXPECT_FALSE(Of(ResourceType::Food).m_debug) << "no debug line in this content";
    // A default session stands for the title screen. Making it current is enough, and the bars
    // hide themselves in the next frame.
    Session title;
    Session::SetCurrent(&title);
    Run(1);
    EXPECT_FALSE(Of(ResourceType::Power).m_root->ActiveSelf()) << "no bars on the title screen";
    // Changes the stock while the bars are hidden, to see that the update doesn't bring the debug
    // line up.
    m_resource->DirectAdd(ResourceType::Power, 5, true);
    Session::SetCurrent(&m_session);
    Run(1);
    EXPECT_FALSE(Of(ResourceType::Power).m_debug->GetGameObject()->ActiveSelf())
        << "a hidden bar shows no debug line";
}

} // namespace
