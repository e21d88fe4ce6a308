/*
 * Feeds a fade fixed time steps and checks the alpha it writes to an image and the culling mask it
 * leaves on a camera. The fixture runs Setup before each test, so each begins in the initial wait
 * with the screen black. The fade's amount runs opposite to the alpha: 1 is a clear screen and 0 a
 * black one. Time passes only through Step, which makes the expected values exact.
 */
#include "render/ScreenFade.h"

#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/LayerMask.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

namespace {

using platform::GameObject;

// A quarter is exact in binary, so sums of steps reach 1 without rounding and floats can be
// compared for equality.
constexpr float kStep = 0.25f;
constexpr int kFadeLayer = 12;
constexpr int kUiMask = 0x20;

class ScreenFadeTest : public testing::Test {
protected:
    ScreenFadeTest() {
        platform::LayerMask::SetLayerName(kFadeLayer, ScreenFade::kFadeLayerName);
        m_uiCamera = GameObject::Create("UICamera")->AddComponent<platform::Camera>();
        m_uiCamera->SetCullingMask(kUiMask);
        m_image = GameObject::Create("ScreenFadeImage")->AddComponent<platform::Image>();
        m_image->SetColor(platform::Color::Red());
        m_fade.Setup(m_image, m_uiCamera);
    }

    float ImageAlpha() const { return m_image->GetColor().a; }

    // Declared first so that it exists before the fixture creates objects and outlives the fade,
    // as members are destroyed in reverse order.
    platform::Engine m_engine;
    platform::Camera* m_uiCamera = nullptr;
    platform::Image* m_image = nullptr;
    ScreenFade m_fade;
};

TEST_F(ScreenFadeTest, StartsBlackWithTheUiHeldThenClearsOverOneSecond) {
    EXPECT_EQ(m_image->GetColor(), platform::Color::Black());
    EXPECT_EQ(m_uiCamera->CullingMask(), platform::LayerMask::Bit(kFadeLayer));
    for (int i = 0; i < 4; ++i) {
        m_fade.Step(kStep);
        EXPECT_EQ(ImageAlpha(), 1.0f) << "waiting, step " << i;
        EXPECT_TRUE(m_fade.IsUiCameraHeld());
    }
    // The fifth step ends the wait and already counts towards the fade: 0.25 of one second leaves
    // alpha at 0.75, and three more steps bring it to 0.
    m_fade.Step(kStep);
    EXPECT_FALSE(m_fade.IsUiCameraHeld());
    EXPECT_EQ(m_uiCamera->CullingMask(), kUiMask);
    EXPECT_EQ(ImageAlpha(), 0.75f);
    for (int i = 0; i < 3; ++i) {
        m_fade.Step(kStep);
    }
    EXPECT_EQ(m_fade.Amount(), 1.0f);
    EXPECT_EQ(ImageAlpha(), 0.0f);
}

TEST_F(ScreenFadeTest, FadesJumpToTheirStartAndRunAfterTheDelay) {
    const struct {
        bool In;
        float Delay;
        float Duration;
        float AlphaAtFirstStep;
        float AlphaAfterDelayStep;
    } cases[] = {
        {true, 0.25f, 0.5f, 1.0f, 0.5f},
        {false, 0.25f, 0.5f, 0.0f, 0.5f},
        {true, 0.0f, 0.0f, 0.0f, 0.0f},
        {false, 0.25f, 0.0f, 0.0f, 1.0f},
    };
    // The cases share one fade, so they also prove the jump: the first row ends at alpha 0.5, yet
    // the second must show 0 at its first step. That step uses up the 0.25 s delay; the next
    // covers 0.25 of 0.5 s, hence 0.5.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "in " << c.In << " delay " << c.Delay << " duration " << c.Duration);
        c.In ? m_fade.StartFadeIn(c.Delay, c.Duration) : m_fade.StartFadeOut(c.Delay, c.Duration);
        m_fade.Step(kStep);
        EXPECT_EQ(ImageAlpha(), c.AlphaAtFirstStep);
        if (c.Delay > 0.0f) {
            m_fade.Step(kStep);
            EXPECT_EQ(ImageAlpha(), c.AlphaAfterDelayStep);
        }
    }
}

TEST_F(ScreenFadeTest, AFadeWithoutDurationCompletesEvenInAFrameThatTookNoTime) {
    for (const float duration : {0.0f, -1.0f}) {
        SCOPED_TRACE(duration);
        m_fade.StartFadeIn(0.0f, duration);
        m_fade.Step(0.0f);
        EXPECT_EQ(m_fade.Amount(), 1.0f);
        EXPECT_EQ(ImageAlpha(), 0.0f);
        m_fade.StartFadeOut(0.0f, duration);
        m_fade.Step(0.0f);
        EXPECT_EQ(m_fade.Amount(), 0.0f);
        EXPECT_EQ(ImageAlpha(), 1.0f);
    }
}

TEST_F(ScreenFadeTest, ANewFadeReplacesARunningOne) {
    m_fade.StartFadeIn(0.0f, 1.0f);
    m_fade.Step(kStep);
    m_fade.StartFadeOut(0.5f, 1.0f);
    // Even before a step, the amount is at the new fade's start, not at the 0.25 the old one had
    // reached.
    EXPECT_EQ(m_fade.Amount(), 1.0f);
    EXPECT_EQ(m_fade.Target(), 0.0f);
    EXPECT_EQ(m_fade.Delay(), 0.5f);
}

TEST_F(ScreenFadeTest, AFinishedFadeLeavesTheImageAlone) {
    m_fade.StartFadeIn(0.0f, 0.0f);
    m_fade.Step(kStep);
    ASSERT_EQ(ImageAlpha(), 0.0f);
    // Sets alpha back to 1 from outside the running steps; a finished fade that still wrote its
    // amount would turn it to 0 again.
    m_fade.MakeImageOpaque();
    for (int i = 0; i < 4; ++i) {
        m_fade.Step(kStep);
    }
    EXPECT_EQ(m_image->GetColor(), platform::Color::Black());
}

} // namespace
