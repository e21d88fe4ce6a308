/*
 * Ticks building animators by hand against four model parts and compares the resulting poses,
 * active flags and light switches with exact values. The fixture sets a fixed frame time, runs one
 * engine frame and then calls Tick directly, so each call advances an animator by a quarter
 * second. The power argument decides whether an animator moves, holds its pose or goes dark. Light
 * animators report to a recording renderer instead of changing a real model. Most expected numbers
 * follow from ticks times 0.25 s.
 */
#include "buildings/BuildingAnimate.h"

#include "buildings/BuildingAnimateFlag.h"
#include "buildings/BuildingAnimateFrames.h"
#include "buildings/BuildingAnimatePingPong.h"
#include "buildings/BuildingAnimatePump.h"
#include "buildings/BuildingAnimateRotators.h"
#include "buildings/BuildingModelRenderer.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "services/GameTime.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

using platform::GameObject;
using platform::Quaternion;
using platform::Vector3;

// A power of two, so sums such as 0.25 + 0.25 are exact and period boundaries are hit without
// rounding. Changing it shifts nearly every expected value below.
constexpr float kDelta = 0.25f;

// Records the illumination switches the light animators ask for, by part name.
class LightLog : public BuildingModelRenderer {
public:
    // The empty overrides leave no trace, so Calls holds illumination switches alone.
    void SetOpaque(bool) override {}
    void SetInvisible(bool) override {}
    void SetFaded(bool, GroundPlate) override {}
    void SetNoEffects(bool) override {}
    void SetOutline(int) override {}
    void SetShadowReceiver(bool) override {}
    void SetShadowCaster(bool) override {}
    void SetVisible(bool, GroundPlate) override {}
    void SetSunEnabled(bool) override {}
    void SetTintColor(platform::Color) override {}
    void SetTintColor_I(platform::Color) override {}
    void SetTintColor_I_T(platform::Color) override {}
    void SetTintColor_T(platform::Color) override {}
    void SetIllumColor1(platform::Color) override {}
    void SetIllumColor2(platform::Color) override {}
    void SetAlpha(float) override {}
    void SetAlpha_I(float) override {}
    void SetAlpha_I_T(float) override {}
    void SetAlpha_T(float) override {}
    void UpdateMaterialProperties() override {}
    // Stores each request in order, repeats included, so a test can tell one switch from the same
    // switch sent every tick.
    void SetExtraModelIlluminated(platform::Renderer* renderer, bool illum) override {
        Calls.emplace_back(renderer->GetGameObject()->GetName(), illum);
    }

    std::vector<std::pair<std::string, bool>> Calls;
};

class BuildingAnimateTest : public testing::Test {
protected:
    static platform::EngineOptions Options() {
        platform::EngineOptions options;
        options.FixedDeltaTime = kDelta;
        return options;
    }

    // The fixed seed makes random starting poses and flutter repeat from run to run, and the
    // single frame puts the fixed frame time in force before the first Tick.
    BuildingAnimateTest() : m_engine(Options()) {
        platform::Random::InitState(7);
        m_engine.RunFrame();
        m_holder = GameObject::Create("Model");
        // The index doubles as the name: m_extra[2] is "Part2", which is what the light log
        // reports. Each part needs a renderer, because light switches are addressed by renderer.
        for (int i = 0; i < 4; ++i) {
            GameObject* part = GameObject::Create("Part" + std::to_string(i), m_holder->GetTransform());
            part->AddComponent<platform::MeshRenderer>();
            m_extra.emplace_back(part);
        }
    }

    template <class T>
    T* Add() {
        // Init passes the light log in before any tick. Tests set an animator's fields between
        // this call and its first Tick.
        T* animator = m_holder->AddComponent<T>();
        animator->Init(&m_lights);
        return animator;
    }

    void Tick(BuildingAnimate* animator, bool power, int times = 1) {
        for (int i = 0; i < times; ++i) {
            animator->Tick(m_extra, power);
        }
    }

    GameObject* PartAt(int i) const { return m_extra[static_cast<size_t>(i)].Get(); }
    Quaternion Rotation(int i) const { return PartAt(i)->GetTransform()->LocalRotation(); }

    // Declared first and therefore destroyed last, after the part references and the light log.
    platform::Engine m_engine;
    GameObject* m_holder = nullptr;
    BuildingAnimate::ExtraModels m_extra;
    LightLog m_lights;
};

TEST(BuildingAnimateEasingTest, TheEasingTypesKeepTheirNumbers) {
    // Pins sample values spread over the enumeration, so inserting or reordering an easing type
    // ahead of one of them shows up.
    const std::pair<platform::Ease, int> numbers[] = {
        {platform::Ease::Linear, 0},
        {platform::Ease::QuadraticEaseIn, 1},
        {platform::Ease::CubicEaseInOut, 6},
        {platform::Ease::SineEaseInOut, 15},
        {platform::Ease::ExponentialEaseIn, 19},
        {platform::Ease::ElasticEaseOut, 23},
        {platform::Ease::BounceEaseInOut, 30},
    };
    for (const auto& [ease, number] : numbers) {
        EXPECT_EQ(static_cast<int>(ease), number) << platform::EnumToString(ease);
    }
}

TEST_F(BuildingAnimateTest, TurningPartsPoseOnTheFirstTickAndTurnOnlyWithPower) {
    auto* radar = Add<BuildingAnimateAirportRadar>();
    auto* spin = Add<BuildingAnimateSpin>();
    spin->m_extraModelIndex = 1;
    spin->m_spinAxis = BuildingAnimateSpin::SpinAxis::XAxis;
    // 40 degrees per second times 0.25 s gives the 10 degrees expected from one powered tick.
    spin->m_degreesPerSec = 40.0f;

    Tick(radar, false);
    Tick(spin, false);
    const Quaternion radar0 = Rotation(0);
    const Quaternion spin0 = Rotation(1);
    EXPECT_NE(radar0, Quaternion::Identity()) << "posed without power";
    Tick(radar, false, 3);
    Tick(spin, false, 3);
    EXPECT_EQ(Rotation(0), radar0);
    EXPECT_EQ(Rotation(1), spin0);

    Tick(radar, true, 2);
    Tick(spin, true);
    // Two powered ticks add 45 degrees, so the radar turns 22.5 per tick. The turn is measured
    // from the first pose, which is not zero.
    EXPECT_EQ(Rotation(0), Quaternion::Euler(0.0f, 45.0f, 0.0f) * radar0);
    EXPECT_EQ(Rotation(1), Quaternion::Euler(10.0f, 0.0f, 0.0f) * spin0);
}

TEST_F(BuildingAnimateTest, AnInactivePartIsLeftAloneAndKeepsTheAnimatorsState) {
    // All three animators use part 0. They are given targets that would visibly move, turn or
    // scale it, so the untouched transform shows that an inactive part is skipped.
    PartAt(0)->SetActive(false);
    auto* radar = Add<BuildingAnimateAirportRadar>();
    auto* pingPong = Add<BuildingAnimatePingPong>();
    pingPong->m_positionMode = BuildingAnimatePingPong::ChannelMode::Absolute;
    pingPong->m_position1 = {0.0f, 1.0f, 0.0f};
    auto* pump = Add<BuildingAnimatePump>();
    pump->m_stage3EndScale = {2.0f, 2.0f, 2.0f};
    Tick(radar, true, 3);
    Tick(pingPong, true, 3);
    Tick(pump, true, 3);
    EXPECT_EQ(Rotation(0), Quaternion::Identity());
    EXPECT_EQ(PartAt(0)->GetTransform()->LocalPosition(), Vector3::Zero());
    EXPECT_EQ(PartAt(0)->GetTransform()->LocalScale(), Vector3::One());
}

TEST_F(BuildingAnimateTest, ClockHandsFollowTheCitysSimulatedClockAndStopWithoutPower) {
    auto* gameTime = GameObject::Create("GameTime")->AddComponent<GameTime>();
    // 10800 s is three o'clock: the hour hand stands at 3/12 of 360, or 90 degrees, and the minute
    // hand at 0.
    gameTime->AdvanceSimulationTo(10800, 0.0f);
    auto* hours = Add<BuildingAnimateClockHours>();
    auto* minutes = Add<BuildingAnimateClockMinutes>();
    minutes->m_extraModelIndex = 1;
    auto* left = Add<BuildingAnimateClockHours>();
    left->m_extraModelIndex = 2;
    left->m_facingDirection = ClockFacing::Left;

    Tick(hours, false);
    Tick(minutes, false);
    // The left-facing clock turns about the X axis with the opposite sign, so the same hour reads
    // as -90.
    Tick(left, true);
    EXPECT_EQ(Rotation(0), Quaternion::Euler(0.0f, 0.0f, 90.0f));
    EXPECT_EQ(Rotation(1), Quaternion::Euler(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(Rotation(2), Quaternion::Euler(-90.0f, 0.0f, 0.0f));

    // A quarter of an hour later the powered minute hand reaches 15/60 of 360, or 90 degrees. A
    // running hour hand would stand at 97.5, so its unchanged 90 shows the stop.
    gameTime->AdvanceSimulationTo(10800 + 900, 0.0f);
    Tick(hours, false);
    Tick(minutes, true);
    EXPECT_EQ(Rotation(0), Quaternion::Euler(0.0f, 0.0f, 90.0f)) << "stopped at the first tick's time";
    EXPECT_EQ(Rotation(1), Quaternion::Euler(0.0f, 0.0f, 90.0f));
}

TEST_F(BuildingAnimateTest, AFlagFluttersAboutTheWindHeadingWhateverThePower) {
    auto* gameTime = GameObject::Create("GameTime")->AddComponent<GameTime>();
    gameTime->m_windHeading = 90.0f;
    // The flag's own Z offset is added in so that the pole works out at Z = 3, the value the
    // expected position starts from.
    PartAt(0)->GetTransform()->SetLocalPosition({1.0f, 2.0f, 3.0f + BuildingAnimateFlag::FlagOffset.z});
    auto* flag = Add<BuildingAnimateFlag>();
    std::vector<float> headings;
    for (int i = 0; i < 3; ++i) {
        Tick(flag, false);
        const float heading = PartAt(0)->GetTransform()->EulerAngles().y;
        // The heading may swing 5 degrees either side of the wind's 90; the small margin absorbs
        // rounding in the angle conversion.
        EXPECT_GE(heading, 85.0f - 1e-3f);
        EXPECT_LE(heading, 95.0f + 1e-3f);
        headings.push_back(heading);
        // The pole stands where the flag was placed, dropped a little; the flag hangs downwind of it.
        const Vector3 expected = Vector3(1.0f, 2.0f - BuildingAnimateFlag::kPoleDrop, 3.0f) +
                                 Quaternion::Euler(0.0f, 90.0f, 0.0f) * BuildingAnimateFlag::FlagOffset;
        EXPECT_EQ(PartAt(0)->GetTransform()->Position(), expected);
    }
    EXPECT_NE(headings[0], headings[1]);
}

TEST_F(BuildingAnimateTest, AFlipBookShowsOneFrameAtATimeAndHoldsWithoutPower) {
    auto* book = Add<BuildingAnimateFlipBook>();
    book->m_numFrames = 3;
    book->m_framePeriod = 0.5f;
    // Gives one digit per part, so "010" means that part 1 alone is active.
    const auto shown = [this] {
        std::string frames;
        for (int i = 0; i < 3; ++i) {
            frames += PartAt(i)->ActiveSelf() ? '1' : '0';
        }
        return frames;
    };
    // At 0.25 s the first frame still shows, and at 0.5 s the second. The four unpowered ticks add
    // no time, so four more powered ones reach 1.5 s, which is three periods and back to the first
    // frame.
    Tick(book, true);
    EXPECT_EQ(shown(), "100");
    Tick(book, true);
    EXPECT_EQ(shown(), "010");
    Tick(book, false, 4);
    EXPECT_EQ(shown(), "010");
    Tick(book, true, 4);
    EXPECT_EQ(shown(), "100") << "wrapped after 1.5 s";
}

TEST_F(BuildingAnimateTest, ABlinkingLightSwitchesOnlyWhenItChangesAndGoesDarkWithoutPower) {
    auto* blink = Add<BuildingAnimateLightBlink>();
    // Eight ticks cover 2 s: dark at 0.25 and 0.5, lit at 0.75, dark from 1.0 to 1.5, lit at 1.75,
    // dark at 2.0. That makes five changes and five calls.
    Tick(blink, true, 8);
    using Call = std::pair<std::string, bool>;
    // Unlit over (0, 0.5], lit over (0.5, 1): two switches a second after the first.
    EXPECT_EQ(m_lights.Calls,
              (std::vector<Call>{
                  {"Part0", false}, {"Part0", true}, {"Part0", false}, {"Part0", true}, {"Part0", false}}));
    m_lights.Calls.clear();
    // Three more ticks reach 2.75 s, inside a lit stretch, so cutting the power has a light to put
    // out. Four dark ticks then send a single call.
    Tick(blink, true, 3);
    ASSERT_FALSE(m_lights.Calls.empty());
    ASSERT_TRUE(m_lights.Calls.back().second);
    m_lights.Calls.clear();
    Tick(blink, false, 4);
    EXPECT_EQ(m_lights.Calls, (std::vector<Call>{{"Part0", false}}));
}

TEST_F(BuildingAnimateTest, LightChasersSwitchFramesOnChangeAndAllOffWithoutPower) {
    auto* book = Add<BuildingAnimateLightFlipBook>();
    book->m_numFrames = 2;
    book->m_framePeriod = 0.5f;
    using Call = std::pair<std::string, bool>;
    Tick(book, true);
    EXPECT_TRUE(m_lights.Calls.empty()) << "the first frame is the one it starts on";
    // At 0.5 s the second frame takes over: its light is switched on and the active flags move
    // from part 0 to part 1.
    Tick(book, true);
    EXPECT_EQ(m_lights.Calls, (std::vector<Call>{{"Part1", true}}));
    EXPECT_FALSE(PartAt(0)->ActiveSelf());
    EXPECT_TRUE(PartAt(1)->ActiveSelf());
    m_lights.Calls.clear();
    Tick(book, false, 2);
    EXPECT_EQ(m_lights.Calls, (std::vector<Call>{{"Part0", false}, {"Part1", false}}));
    EXPECT_TRUE(PartAt(1)->ActiveSelf()) << "active states stay";

    m_lights.Calls.clear();
    auto* sequence = Add<BuildingAnimateLightSequence>();
    sequence->m_extraModelIndex = 2;
    sequence->m_numFrames = 2;
    sequence->m_framePeriod = 0.5f;
    // Inverse lights the parts other than the current frame. After 0.5 s the current frame is
    // Part3, so it goes dark while Part2 is lit; without power both go dark regardless.
    sequence->m_inverse = true;
    Tick(sequence, true, 2);
    EXPECT_EQ(m_lights.Calls, (std::vector<Call>{{"Part2", true}, {"Part3", false}}));
    m_lights.Calls.clear();
    Tick(sequence, false, 2);
    EXPECT_EQ(m_lights.Calls, (std::vector<Call>{{"Part2", false}, {"Part3", false}}));
}

TEST_F(BuildingAnimateTest, APingPongEasesEachChannelAndHoldsItsPoseWithoutPower) {
    PartAt(0)->GetTransform()->SetLocalScale({2.0f, 2.0f, 2.0f});
    auto* swing = Add<BuildingAnimatePingPong>();
    swing->m_positionMode = BuildingAnimatePingPong::ChannelMode::Absolute;
    swing->m_position1 = {0.0f, 1.0f, 0.0f};
    swing->m_anglesMode = BuildingAnimatePingPong::ChannelMode::Absolute;
    // From 170 to -170 the short way is 20 degrees through 180, so a quarter of the way is 175 and
    // halfway is 180.
    swing->m_angles0 = {0.0f, 170.0f, 0.0f};
    swing->m_angles1 = {0.0f, -170.0f, 0.0f};
    swing->m_scaleMode = BuildingAnimatePingPong::ChannelMode::Relative;
    // Relative scales multiply the part's own scale: a quarter of the way from 1 to 1.5 is 1.125,
    // and 2 times that is 2.25.
    swing->m_scale1 = {1.5f, 1.5f, 1.5f};
    platform::Transform* part = PartAt(0)->GetTransform();

    // The first tick poses the part a quarter second in even without power; the next unpowered
    // ticks must leave it there.
    Tick(swing, false);
    EXPECT_EQ(part->LocalPosition(), Vector3(0.0f, 0.25f, 0.0f));
    EXPECT_EQ(part->LocalRotation(), Quaternion::Euler(0.0f, 175.0f, 0.0f)) << "the short way round";
    EXPECT_EQ(part->LocalScale(), Vector3(2.25f, 2.25f, 2.25f));
    Tick(swing, false, 2);
    EXPECT_EQ(part->LocalPosition(), Vector3(0.0f, 0.25f, 0.0f));
    Tick(swing, true);
    EXPECT_EQ(part->LocalPosition(), Vector3(0.0f, 0.5f, 0.0f));
    EXPECT_EQ(part->LocalRotation(), Quaternion::Euler(0.0f, 180.0f, 0.0f));
}

TEST_F(BuildingAnimateTest, ASearchlightHidesItsBeamWithoutPowerUnlessItAlwaysRuns) {
    auto* light = Add<BuildingAnimateSearchlight>();
    light->m_extraModelIndexLight = 1;
    light->m_anglesEasing = platform::Ease::Linear;
    light->m_angles1 = {0.0f, 60.0f, 0.0f};
    Tick(light, true);
    EXPECT_TRUE(PartAt(1)->ActiveSelf());
    // One tick covers 5 of the 60 degrees, and the beam part copies the lamp's rotation.
    EXPECT_EQ(Rotation(0), Quaternion::Euler(0.0f, 5.0f, 0.0f));
    EXPECT_EQ(Rotation(1), Rotation(0));
    Tick(light, false);
    EXPECT_FALSE(PartAt(1)->ActiveSelf());
    EXPECT_EQ(Rotation(0), Quaternion::Euler(0.0f, 5.0f, 0.0f));

    // Always keeps the sweep going without power, so the angle reaches 10, but it does not switch
    // the hidden beam back on.
    light->m_runMode = BuildingAnimate::RunMode::Always;
    Tick(light, false);
    EXPECT_FALSE(PartAt(1)->ActiveSelf()) << "left as it was";
    EXPECT_EQ(Rotation(0), Quaternion::Euler(0.0f, 10.0f, 0.0f));
}

TEST_F(BuildingAnimateTest, APumpFinishesItsCycleAfterLosingPowerAndRestsAtTheLastScale) {
    auto* pump = Add<BuildingAnimatePump>();
    pump->m_stage0EndScale = {1.0f, 0.5f, 1.0f};
    pump->m_stage1EndScale = {1.0f, 1.5f, 1.0f};
    pump->m_stage2EndScale = {1.0f, 1.2f, 1.0f};
    platform::Transform* part = PartAt(0)->GetTransform();

    Tick(pump, false);
    EXPECT_FALSE(pump->IsPumping());
    EXPECT_EQ(part->LocalScale(), Vector3::One()) << "at rest before it ever ran";

    Tick(pump, true);
    EXPECT_TRUE(pump->IsPumping());
    int ticks = 0;
    // Power is already off here, so the pump runs on to the end of the cycle it started. The bound
    // of 100 ends the loop if it never stops.
    while (pump->IsPumping() && ticks < 100) {
        Tick(pump, false);
        ++ticks;
    }
    EXPECT_FALSE(pump->IsPumping());
    // 5.3 s divided by 0.25 s is 21.2, so the cycle is over by the 22nd tick.
    EXPECT_LE(ticks, 22) << "at most one cycle of 5.3 s";
    EXPECT_EQ(part->LocalScale(), Vector3::One());
    Tick(pump, false, 3);
    EXPECT_EQ(part->LocalScale(), Vector3::One());
    Tick(pump, true);
    EXPECT_TRUE(pump->IsPumping());
    // The first stage shrinks Y from 1 towards 0.5, so one tick into a new cycle it lies just
    // below 1. Resuming partway through a cycle would miss this narrow range.
    EXPECT_NEAR(part->LocalScale().y, 1.0f, 0.01f) << "a new cycle starts from its beginning";
    EXPECT_LT(part->LocalScale().y, 1.0f);
}

} // namespace
