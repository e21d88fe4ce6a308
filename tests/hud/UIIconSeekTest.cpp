/*
 * Tests the icon that flies to a target on the HUD: its scaling, landing, reuse and sprite
 * animation. Launch calls Setup with a callback that counts landings and returns the icon, so each
 * test can chain speeds, scales or frames before Deploy starts the flight. The engine is then
 * stepped by hand, and landings are judged by the counter.
 */
#include "hud/UIIconSeek.h"

#include "platform/math/Random.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/SpriteImage.h"

#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace {

using platform::Vector3;

// One icon on the HUD canvas and a target on the same canvas.
class UIIconSeekTest : public testing::Test {
protected:
    void SetUp() override {
        // A fixed seed gives each test the same random numbers, so the flights repeat from run to
        // run.
        platform::Random::InitState(3);
        platform::GameObject* camera = platform::GameObject::Create("Main Camera");
        camera->SetTag(platform::Camera::kMainCameraTag);
        camera->AddComponent<platform::Camera>();
        platform::GameObject* canvas = platform::GameObject::Create("UICanvas");
        canvas->AddComponent<platform::Canvas>();
        m_icon = UIIconSeek::CreatePlain(canvas->GetTransform());
        m_target = platform::GameObject::Create("Target", canvas->GetTransform())->GetTransform();
        m_target->SetLocalPosition(Vector3(200.0f, 150.0f, 0.0f));
        m_engine.RunFrame();
    }

    UIIconSeek& Launch() {
        return m_icon->Setup(nullptr, m_target, Vector3(0.0f, 0.0f, 10.0f),
                             [this](UIIconSeek&) { ++m_landings; });
    }

    platform::Engine m_engine;
    UIIconSeek* m_icon = nullptr;
    platform::Transform* m_target = nullptr;
    int m_landings = 0;
};

// Zero-length phases must jump straight to their end values: scale 2 right after Deploy, before a
// frame has run, and the minimum scale once landed.
TEST_F(UIIconSeekTest, PhasesWithoutLengthCompleteAtOnce) {
    Launch().SetSpeed(2.0f, 2.0f).ScaleUp(0.0f, 0.0f).ScaleDown(0.0f, 0.0f).SetScaleTarget(2.0f).Deploy();
    EXPECT_EQ(m_icon->GetTransform()->LocalScale(), Vector3(2.0f, 2.0f, 2.0f)) << "a pop-up of 0 s is done";
    m_engine.RunFrames(40);
    EXPECT_EQ(m_landings, 1);
    EXPECT_EQ(m_icon->GetTransform()->LocalScale(), m_icon->m_minScale) << "and so is a shrink of 0 s";
    EXPECT_FALSE(m_icon->GetGameObject()->ActiveSelf());
}

TEST_F(UIIconSeekTest, TheFlightFollowsAMovingTargetAndLandsOnIt) {
    Launch().SetSpeed(1.0f, 1.0f).Deploy();
    m_engine.RunFrames(30);
    EXPECT_EQ(m_landings, 0);
    // The target moves while the icon is in the air, so landing on the place where it stood at
    // launch would fail the position check.
    m_target->SetLocalPosition(Vector3(-250.0f, 100.0f, 0.0f));
    // Stops at the first landing, with 40 more frames as the limit.
    for (int frame = 0; frame < 40 && m_landings == 0; ++frame) {
        m_engine.RunFrame();
    }
    EXPECT_EQ(m_landings, 1);
    EXPECT_EQ(m_icon->GetTransform()->Position(), m_target->Position());
}

TEST_F(UIIconSeekTest, ASecondSetupCancelsTheFirstFlightsLanding) {
    Launch().SetSpeed(1.0f, 1.0f).Deploy();
    m_engine.RunFrames(10);
    int secondLandings = 0;
    m_icon->Setup(nullptr, m_target, Vector3::Zero(), [&](UIIconSeek&) { ++secondLandings; })
        .SetSpeed(4.0f, 4.0f)
        .Deploy();
    // The flight at speed 1 in the test above lands within 70 frames, so 90 are enough for a first
    // landing that wasn't cancelled to show up.
    m_engine.RunFrames(90);
    EXPECT_EQ(m_landings, 0);
    EXPECT_EQ(secondLandings, 1);
}

TEST_F(UIIconSeekTest, AnimatedIconsStepThroughTheirFramesAndASetupClearsTheAnimation) {
    std::vector<platform::SpritePtr> frames;
    for (const char* name : {"test_coin_a", "test_coin_b", "test_coin_c"}) {
        frames.push_back(platform::SpriteAtlas::Current().Add(
            name, platform::SpriteImage::Circle(8, platform::Color::White())));
    }
    // The low speed keeps the icon flying while its sprites change. At 60 frames a second, 40
    // frames are about 0.67 s, enough for the two changes of 0.1 s that bring up all three.
    Launch().SetSpeed(0.1f, 0.1f).SetAnim(frames, 0.1f).Deploy();
    std::set<const platform::Sprite*> shown;
    for (int frame = 0; frame < 40; ++frame) {
        m_engine.RunFrame();
        shown.insert(m_icon->m_icon->GetSprite().get());
    }
    EXPECT_EQ(shown.size(), 3u) << "every frame shows in turn";

    // Launch passes no sprite, so after 20 frames, about 0.33 s, an animation left over from the
    // first use would have put one back.
    Launch().SetSpeed(0.1f, 0.1f).Deploy();
    m_engine.RunFrames(20);
    EXPECT_EQ(m_icon->m_icon->GetSprite(), nullptr) << "the new use keeps its own sprite";
}

} // namespace
