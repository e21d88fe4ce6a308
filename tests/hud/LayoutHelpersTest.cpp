/*
 * Checks small HUD helpers one at a time: orientation changes and the anchors that follow them, a
 * layout row, an object that switches itself off, and the quality switch. The orientation fixture
 * owns a bare engine and collects the announced changes in a vector. The quality fixture boots the
 * whole game through MenuScenario, because its checks read GameTime's image effect. The layout row
 * and switch-off tests never run a frame, so the work has to happen inside SetActive or
 * AddComponent itself.
 */
#include "hud/DeactivateOnRun.h"
#include "hud/HUDQualitySetting.h"
#include "hud/LayoutGroupRefresher.h"
#include "hud/OrientationAnchors.h"
#include "hud/OrientationController.h"
#include "platform/render/ImageEffectSettings.h"
#include "platform/render/Screen.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/SpriteImage.h"
#include "services/GameTime.h"
#include "support/MenuScenario.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

using menutest::MenuScenario;

class OrientationTest : public testing::Test {
protected:
    void SetUp() override {
        // The size is set before the controller exists, so its first look at the screen is
        // landscape, whatever size an earlier test left behind.
        platform::Screen::SetResolution(1280, 720);
        m_canvas = platform::GameObject::Create("Canvas");
        m_canvas->AddComponent<platform::Canvas>();
        platform::GameObject::Create("Orientation")->AddComponent<OrientationController>();
        m_subscription = platform::EventSubscription(
            OrientationController::OnOrientationChanged,
            [this](ScreenOrientation orientation) { m_changes.push_back(orientation); });
    }

    // The components notice the new size only while frames run; nothing here calls them directly.
    void Turn(int width, int height) {
        platform::Screen::SetResolution(width, height);
        m_engine.RunFrames(2);
    }

    platform::Engine m_engine;
    platform::LogCapture m_log;
    platform::GameObject* m_canvas = nullptr;
    // Declared before m_subscription because members are destroyed in reverse order: the handler
    // writes to this vector, so the vector has to outlive the subscription.
    std::vector<ScreenOrientation> m_changes;
    platform::EventSubscription m_subscription;
};

TEST_F(OrientationTest, TurnsAreAnnouncedOnceEach) {
    // One frame at the starting size lets the controller settle. The exact match on m_changes
    // below then shows that this first landscape reading was not announced.
    m_engine.RunFrames(1);
    EXPECT_TRUE(OrientationController::IsLandscape());
    Turn(720, 1280);
    // The same size again: an orientation already in force must add neither a second entry nor a
    // second log line.
    Turn(720, 1280);
    EXPECT_EQ(m_changes, std::vector<ScreenOrientation>{ScreenOrientation::Portrait});
    EXPECT_EQ(m_log.Count(platform::LogLevel::Info), 1);
    EXPECT_TRUE(m_log.Contains(platform::LogLevel::Info, "Change orientation!"));
    Turn(1024, 768);
    EXPECT_EQ(m_changes.back(), ScreenOrientation::LandscapeLeft);
    Turn(800, 800);
    EXPECT_EQ(m_changes.back(), ScreenOrientation::Portrait) << "a square screen counts as portrait";
    EXPECT_EQ(m_changes.size(), 3u);
}

// Each case sets the orientation directly, without an engine or a screen: the controller through
// its static field, the anchors through the instance. LandscapeRight is the row where the two
// answers differ.
TEST(OrientationValuesTest, LandscapeEitherWayForTheControllerLeftOnlyForAnchors) {
    struct Case {
        ScreenOrientation Orientation;
        bool Controller;
        bool Anchors;
    };
    for (const Case& test :
         {Case{ScreenOrientation::Portrait, false, false}, Case{ScreenOrientation::LandscapeLeft, true, true},
          Case{ScreenOrientation::LandscapeRight, true, false}}) {
        OrientationController::m_currentOrientation = test.Orientation;
        OrientationAnchors anchors;
        anchors.currentOrientation = test.Orientation;
        EXPECT_EQ(OrientationController::IsLandscape(), test.Controller)
            << static_cast<int>(test.Orientation);
        EXPECT_EQ(anchors.IsLandscape(), test.Anchors) << static_cast<int>(test.Orientation);
    }
}

TEST_F(OrientationTest, AnchorsFollowTheScreenAndFillTheAnchoredArea) {
    platform::GameObject* object = platform::GameObject::Create("Card", m_canvas->GetTransform());
    auto* rect = object->AddComponent<platform::RectTransform>();
    // Non-zero size and offset give the zero checks below something to prove. With both at zero
    // the rectangle fills exactly the area between its anchors.
    rect->SetSizeDelta(platform::Vector2(50.0f, 50.0f));
    rect->SetAnchoredPosition(platform::Vector2(7.0f, 9.0f));
    auto* anchors = object->AddComponent<OrientationAnchors>();
    anchors->rectTransform = rect;
    anchors->portraitAnchorMin = platform::Vector2(0.0f, 0.5f);
    anchors->portraitAnchorMax = platform::Vector2(1.0f, 1.0f);
    anchors->landscapeAnchorMin = platform::Vector2(0.0f, 0.0f);
    anchors->landscapeAnchorMax = platform::Vector2(0.5f, 1.0f);

    m_engine.RunFrames(2);
    EXPECT_EQ(anchors->currentOrientation, ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(rect->AnchorMax(), platform::Vector2(0.5f, 1.0f));
    EXPECT_EQ(rect->SizeDelta(), platform::Vector2(0.0f, 0.0f));
    EXPECT_EQ(rect->AnchoredPosition(), platform::Vector2(0.0f, 0.0f));

    Turn(720, 1280);
    EXPECT_EQ(rect->AnchorMin(), platform::Vector2(0.0f, 0.5f));
    // The square follows a portrait screen, so portrait is the value that has to survive it.
    Turn(900, 900);
    EXPECT_EQ(anchors->currentOrientation, ScreenOrientation::Portrait) << "a square screen changes nothing";
    Turn(1280, 720);
    EXPECT_EQ(rect->AnchorMin(), platform::Vector2(0.0f, 0.0f));
}

TEST(LayoutGroupRefresherTest, RowIsLaidOutTheMomentItIsEnabled) {
    platform::Engine engine;
    platform::GameObject* canvas = platform::GameObject::Create("Canvas");
    canvas->AddComponent<platform::Canvas>();
    platform::GameObject* row = platform::GameObject::Create("Row", canvas->GetTransform());
    row->AddComponent<platform::RectTransform>()->SetSizeDelta(platform::Vector2(300.0f, 40.0f));
    row->AddComponent<platform::HorizontalLayoutGroup>()->SetSpacing(10.0f);
    std::vector<platform::RectTransform*> items;
    for (int i = 0; i < 3; ++i) {
        auto* item = platform::GameObject::Create("Item", row->GetTransform())
                         ->AddComponent<platform::RectTransform>();
        item->SetSizeDelta(platform::Vector2(40.0f, 40.0f));
        items.push_back(item);
    }
    // The row is off while the refresher is added, so the SetActive(true) below is what enables
    // it, with all three items already in place.
    row->SetActive(false);
    row->AddComponent<LayoutGroupRefresher>();
    row->SetActive(true);
    // The items share size and pivot, so neighbours lie one width plus the spacing apart: 40 + 10
    // = 50. Comparing differences keeps the row's own alignment out of the check.
    EXPECT_NEAR(items[1]->GetTransform()->LocalPosition().x - items[0]->GetTransform()->LocalPosition().x,
                50.0f, 1e-3f);
    EXPECT_NEAR(items[2]->GetTransform()->LocalPosition().x - items[1]->GetTransform()->LocalPosition().x,
                50.0f, 1e-3f);
}

TEST(DeactivateOnRunTest, EditorOnlyObjectIsSwitchedOff) {
    platform::Engine engine;
    platform::GameObject* object = platform::GameObject::Create("EditorGuide");
    object->AddComponent<DeactivateOnRun>();
    EXPECT_FALSE(object->ActiveSelf());
}

class QualityTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_scenario.Boot());
        platform::GameObject* object = platform::GameObject::Create("HUDQualitySetting");
        // Inactive while the fields are filled in, so the component does not start before its
        // toggle, pictures and sprites are assigned. SetActive(true) at the end of the set-up
        // starts it.
        object->SetActive(false);
        m_quality = object->AddComponent<HUDQualitySetting>();
        m_toggle =
            platform::GameObject::Create("Toggle", object->GetTransform())->AddComponent<platform::Toggle>();
        m_toggle->OnValueChanged().Subscribe([this](bool) { m_quality->OnToggle(); });
        m_quality->m_toggle = m_toggle;
        m_quality->m_low = platform::GameObject::Create("Low", object->GetTransform());
        m_quality->m_high = platform::GameObject::Create("High", object->GetTransform());
        m_quality->m_buttonImage =
            platform::GameObject::Create("Picture", object->GetTransform())->AddComponent<platform::Image>();
        // Two separate atlas entries of the same size: ExpectLow tells them apart by identity, not
        // by their looks.
        m_quality->m_buttonDefault =
            platform::SpriteAtlas::Current().Add("q_default", platform::SpriteImage(4, 4));
        m_quality->m_buttonInset =
            platform::SpriteAtlas::Current().Add("q_inset", platform::SpriteImage(4, 4));
        object->SetActive(true);
        m_scenario.RunFrames(1);
    }

    // Checks the effects of a quality level together, so a half-applied switch fails. Low pairs 30
    // frames a second with two vertical syncs per frame, high pairs 60 with one; on a 60 Hz
    // display 60 / 2 = 30, so both limits agree.
    void ExpectLow(bool low) {
        EXPECT_EQ(m_quality->CurrentQuality(),
                  low ? HUDQualitySetting::Quality::Low : HUDQualitySetting::Quality::High);
        EXPECT_EQ(platform::Time::TargetFrameRate(), low ? 30 : 60);
        EXPECT_EQ(HUDQualitySetting::VSyncCount(), low ? 2 : 1);
        EXPECT_EQ(GameTime::Instance->ImageEffect()->Bypass, low);
        EXPECT_EQ(m_quality->m_low->ActiveSelf(), low);
        EXPECT_EQ(m_quality->m_high->ActiveSelf(), !low);
        EXPECT_EQ(m_quality->m_buttonImage->GetSprite(),
                  low ? m_quality->m_buttonInset : m_quality->m_buttonDefault);
    }

    // Declared first and so destroyed last: the two pointers below refer to objects in its engine
    // and own nothing.
    MenuScenario m_scenario;
    HUDQualitySetting* m_quality = nullptr;
    platform::Toggle* m_toggle = nullptr;
};

TEST_F(QualityTest, StartsHighAndTheSwitchFlipsBothWays) {
    ASSERT_NE(GameTime::Instance->ImageEffect(), nullptr);
    ExpectLow(false);
    EXPECT_FALSE(m_toggle->IsOn());
    // On means low quality. The change reaches the setting through the OnValueChanged handler
    // subscribed in SetUp.
    m_toggle->SetIsOn(true);
    ExpectLow(true);
    m_toggle->SetIsOn(false);
    ExpectLow(false);
}

TEST_F(QualityTest, InitLowSetsTheSwitchOn) {
    // The opposite direction: the quality is chosen in code and the toggle has to follow.
    m_quality->Init(HUDQualitySetting::Quality::Low);
    EXPECT_TRUE(m_toggle->IsOn());
    ExpectLow(true);
}

} // namespace
