#include "hud/HUDResourceBars.h"

#include "content/hud/HUDResourceBar.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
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

constexpr float kFillWidth = 200.0f;

platform::Text* Line(const char* name, platform::Transform* parent, bool active) {
    auto* text = platform::GameObject::Create(name, parent)->AddComponent<platform::Text>();
    text->GetGameObject()->SetActive(active);
    return text;
}

// Three bars dressed as the HUD content dresses them; only power has a debug line.
class HUDResourceBarsTest : public testing::Test {
protected:
    void SetUp() override {
        platform::GameObject* owner = platform::GameObject::Create("HUDResourceBars");
        owner->SetActive(false);
        m_bars = owner->AddComponent<HUDResourceBars>();
        m_normal = platform::SpriteAtlas::Current().Add(
            "test_bar_fill", platform::SpriteImage::Rectangle(8, 8, platform::Color::White()));
        HUDResourceBar::DressSprites(*m_bars, m_normal);
        for (size_t i = 0; i < m_bars->m_bars.size(); ++i) {
            HUDResourceBars::Bar& bar = m_bars->m_bars[i];
            platform::GameObject* root = platform::GameObject::Create("Bar");
            auto* fillRect = platform::GameObject::Create("Fill", root->GetTransform())
                                 ->AddComponent<platform::RectTransform>();
            fillRect->SetSizeDelta(Vector2(kFillWidth, 30.0f));
            auto* fill = fillRect->GetGameObject()->AddComponent<platform::Image>();
            fill->SetSprite(m_normal);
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
            if (i == 0) {
                bar.m_debug = Line("Debug", root->GetTransform(), false);
            }
        }
        owner->SetActive(true);
        m_bars->InitBars();
    }

    HUDResourceBars::Bar& Of(ResourceType type) { return *m_bars->BarOf(type); }
    std::string Text(ResourceType type) { return Of(type).m_text->GetText(); }

    // The economy steps the numbers once a frame.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            m_bars->UpdateBars();
            m_engine.RunFrame();
        }
    }

    platform::Engine m_engine;
    HUDResourceBars* m_bars = nullptr;
    platform::SpritePtr m_normal;
};

TEST_F(HUDResourceBarsTest, TheNumbersCountToTheStockWithinTheStorageAndOtherTypesAreIgnored) {
    EXPECT_EQ(ResourceHudPort::Instance, m_bars);
    EXPECT_EQ(Text(ResourceType::Power), "0 / 1");
    m_bars->SetBarMaximum(ResourceType::Power, 50);
    EXPECT_EQ(Text(ResourceType::Power), "0 / 50") << "a new storage shows though the count stands";
    m_bars->MoveBarTo(ResourceType::Power, 20, false);
    Run(1);
    EXPECT_NE(Text(ResourceType::Power), "20 / 50") << "animated";
    Run(60);
    EXPECT_EQ(Text(ResourceType::Power), "20 / 50");
    EXPECT_FLOAT_EQ(Of(ResourceType::Power).m_fill->FillAmount(), 0.4f);

    m_bars->SetBarMaximum(ResourceType::Food, 10);
    m_bars->MoveBarTo(ResourceType::Food, 99, true);
    EXPECT_EQ(Text(ResourceType::Food), "10 / 10") << "at once, and never past the storage";
    EXPECT_EQ(Text(ResourceType::Roads), "0 / 1");

    m_bars->MoveBarTo(ResourceType::Attraction, 5, true);
    m_bars->PlayWarning(ResourceType::None);
    EXPECT_EQ(m_bars->BarOf(ResourceType::Attraction), nullptr);
    EXPECT_EQ(m_bars->IconTransform(ResourceType::Attraction), nullptr);
    EXPECT_EQ(m_bars->IconTransform(ResourceType::Roads), Of(ResourceType::Roads).m_icon->GetTransform());
}

TEST_F(HUDResourceBarsTest, ADebitFlashesTheFillAndACreditPulsesTheIconBothEndingAsTheyStarted) {
    const platform::Color start = Of(ResourceType::Food).m_fill->GetColor();
    m_bars->PlayWarning(ResourceType::Food);
    EXPECT_TRUE(m_bars->IsWarningPlaying(ResourceType::Food));
    EXPECT_FALSE(m_bars->IsWarningPlaying(ResourceType::Power));
    Run(6);
    EXPECT_NE(Of(ResourceType::Food).m_fill->GetColor(), start);
    Run(60);
    EXPECT_FALSE(m_bars->IsWarningPlaying(ResourceType::Food));
    EXPECT_EQ(Of(ResourceType::Food).m_fill->GetColor(), start);

    platform::Transform* icon = m_bars->IconTransform(ResourceType::Power);
    m_bars->PlayGain(ResourceType::Power);
    Run(6);
    EXPECT_GT(icon->LocalScale().x, 1.05f);
    Run(60);
    EXPECT_NEAR(icon->LocalScale().x, 1.0f, 1e-4f);
}

TEST_F(HUDResourceBarsTest, AMissedRequirementSwapsTheFillAndNotchSpritesAndAMetOneSwapsThemBack) {
    HUDResourceBars::Bar& roads = Of(ResourceType::Roads);
    const auto* notch = roads.m_notch->GetComponent<platform::Image>();
    m_bars->ShowRequirementMet(ResourceType::Roads, false);
    EXPECT_EQ(roads.m_fill->GetSprite(), m_bars->m_spriteFillWarning);
    EXPECT_EQ(notch->GetSprite(), m_bars->m_spriteNotchWarning);
    EXPECT_EQ(Of(ResourceType::Power).m_fill->GetSprite(), m_normal);
    m_bars->ShowRequirementMet(ResourceType::Roads, true);
    EXPECT_EQ(roads.m_fill->GetSprite(), m_normal);
    EXPECT_EQ(notch->GetSprite(), m_bars->m_spriteNotchNormal);
}

TEST_F(HUDResourceBarsTest, TheNotchStandsAtItsShareOfTheFillsWidth) {
    struct Case {
        float Ratio;
        float X;
    };
    for (const Case& row :
         {Case{0.0f, 0.0f}, Case{0.25f, 50.0f}, Case{1.0f, kFillWidth}, Case{1.5f, kFillWidth},
          Case{-1.0f, 0.0f}, Case{std::numeric_limits<float>::quiet_NaN(), 0.0f}}) {
        m_bars->SetNotch(ResourceType::Food, row.Ratio);
        EXPECT_FLOAT_EQ(Of(ResourceType::Food).m_notch->AnchoredPosition().x, row.X) << row.Ratio;
    }
}

TEST_F(HUDResourceBarsTest, StatusLinesShowUntilHiddenAndDebugLinesFollowTheirBar) {
    m_bars->ShowStatus(ResourceType::Power, "Demand increased");
    m_bars->ShowStatus(ResourceType::Roads, "Storage decreased");
    EXPECT_TRUE(Of(ResourceType::Power).m_status->GetGameObject()->ActiveSelf());
    EXPECT_EQ(Of(ResourceType::Roads).m_status->GetText(), "Storage decreased");
    EXPECT_FALSE(Of(ResourceType::Food).m_status->GetGameObject()->ActiveSelf());
    m_bars->HideStatuses();
    for (ResourceType type : HUDResourceBars::kTypes) {
        EXPECT_FALSE(Of(type).m_status->GetGameObject()->ActiveSelf());
    }

    EXPECT_FALSE(m_bars->ShowDebugLine(ResourceType::Food)) << "no debug line in this content";
    ASSERT_TRUE(m_bars->ShowDebugLine(ResourceType::Power));
    m_bars->SetDebugLine(ResourceType::Power, "5/10 req=3");
    EXPECT_EQ(Of(ResourceType::Power).m_debug->GetText(), "5/10 req=3");
    m_bars->SetBarsVisible(false);
    EXPECT_FALSE(Of(ResourceType::Power).m_root->ActiveSelf());
    EXPECT_FALSE(m_bars->ShowDebugLine(ResourceType::Power)) << "a hidden bar gets no debug text";
}

} // namespace
