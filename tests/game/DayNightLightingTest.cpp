/*
 * Checks how a clock time becomes lighting, first through the static functions that turn it into
 * day fractions and eased steps, then in a headless scene with camera, materials, clock and
 * installed lighting content. Some scene tests call Evaluate with a chosen fraction; others run
 * engine frames and read back what reached the light, the render settings, the shader global, the
 * image effect and the HUD clock. Clock values are simulated seconds, and a fraction of 0 is
 * midnight, 0.5 noon. The day-long tests must switch the simulation timer on, and they sample
 * after every frame.
 */
#include "game/DayNightLighting.h"

#include "content/lighting/LightingContent.h"
#include "game/Game.h"
#include "game/GameState.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageEffectSettings.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Shader.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Text.h"
#include "render/GameMaterials.h"
#include "services/GameTime.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include <gtest/gtest.h>

namespace {

using platform::Color;
using Fractions = DayNightLighting::DayFractions;

constexpr double kHour = 3600.0;
constexpr float kTolerance = 1e-4f;

// Straight-line distance over all four channels, so a wrong alpha counts as much as a wrong red.
float Distance(Color a, Color b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b) +
                     (a.a - b.a) * (a.a - b.a));
}

void ExpectColor(Color actual, Color expected) {
    EXPECT_LT(Distance(actual, expected), kTolerance)
        << "(" << actual.r << ", " << actual.g << ", " << actual.b << ", " << actual.a << ")";
}

// The light's rotation is Euler(elevation, -90, 0); a read-back of the Euler angles would fold elevations
// above 90 degrees, so the rotation itself is compared.
bool HasElevation(const platform::Light& light, float elevation) {
    return light.GetTransform()->LocalRotation() == platform::Quaternion::Euler(elevation, -90.0f, 0.0f);
}

// Daylight is centred on noon: 14 hours put the middle of sunrise at 12 - 7 = 5 h and the middle
// of sunset at 19 h. A transition of 2 h reaches that far to both sides, so sunrise runs from 3 h
// to 7 h, and the moon's end lies another 2 h out, at 1 h.
TEST(DayFractionsTest, DerivedFromTheDaylightAndTransitionLengths) {
    struct Case {
        // TransitionAfter is the length the function leaves in its argument. With 20 hours of
        // daylight the middle of sunrise is at 2 h, and two transitions of 2 h would begin before
        // midnight; shortened to 1 h, MoonEnd lands on 0 and MoonStart on 1.
        float Daylight, Transition, TransitionAfter;
        Fractions Expected;
    };
    const Case cases[] = {
        {14.0f,
         2.0f,
         2.0f,
         {1.0f / 24, 3.0f / 24, 5.0f / 24, 7.0f / 24, 17.0f / 24, 19.0f / 24, 21.0f / 24, 23.0f / 24}},
        {20.0f,
         2.0f,
         1.0f,
         {0.0f, 1.0f / 24, 2.0f / 24, 3.0f / 24, 21.0f / 24, 22.0f / 24, 23.0f / 24, 1.0f}},
        {12.0f,
         1.5f,
         1.5f,
         {3.0f / 24, 4.5f / 24, 6.0f / 24, 7.5f / 24, 16.5f / 24, 18.0f / 24, 19.5f / 24, 21.0f / 24}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Daylight);
        // A copy, because ComputeDayFractions may change the variable it is given and the cases
        // are const.
        float transition = c.Transition;
        const Fractions f = DayNightLighting::ComputeDayFractions(c.Daylight, transition);
        EXPECT_FLOAT_EQ(transition, c.TransitionAfter);
        // Both arrays list the fractions in the same order, so the index in a failure message
        // identifies one: 0 is MoonEnd, 7 is MoonStart.
        const float actual[] = {f.MoonEnd,     f.SunriseStart, f.SunriseMid, f.SunriseEnd,
                                f.SunsetStart, f.SunsetMid,    f.SunsetEnd,  f.MoonStart};
        const float expected[] = {c.Expected.MoonEnd,    c.Expected.SunriseStart, c.Expected.SunriseMid,
                                  c.Expected.SunriseEnd, c.Expected.SunsetStart,  c.Expected.SunsetMid,
                                  c.Expected.SunsetEnd,  c.Expected.MoonStart};
        for (int i = 0; i < 8; ++i) {
            EXPECT_NEAR(actual[i], expected[i], 1e-6f) << "fraction " << i;
        }
    }
}

// Whole days drop out, so three days and 13 hours give 13/24. A negative clock wraps upwards: -6 h
// is 18 h of the day before, which is 0.75.
TEST(DayFractionTest, TheFractionOfTheDayFromMidnightOnAnyDay) {
    struct Case {
        const char* Name;
        double Clock;
        float Expected;
    };
    const Case cases[] = {
        {"noon", 12.0 * kHour, 0.5f},
        {"midnight", 0.0, 0.0f},
        {"the last second of the day", 86399.0, 86399.0f / 86400.0f},
        {"later days repeat the first", 3.0 * 86400.0 + 13.0 * kHour, 13.0f / 24.0f},
        {"a clock before its start counts back from midnight", -6.0 * kHour, 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_NEAR(DayNightLighting::DayFraction(c.Clock), c.Expected, 1e-6f);
    }
}

// The arguments ask for ten steps a day, each eased over the first 0.02 of a day. 13:00 is 0.542,
// past the ease that began at 0.5, so the value holds at 0.6. At 0.51 the ease is half done,
// giving 0.55.
TEST(SteppedDayFractionTest, HoldsTheEndOfEachTenthAndEasesThereAtItsStart) {
    struct Case {
        const char* Name;
        double Clock;
        float Expected;
    };
    constexpr double kDay = 86400.0;
    const Case cases[] = {
        {"13:00 holds the end of its tenth", 13.0 * kHour, 0.6f},
        {"the last second before noon holds the previous step", 12.0 * kHour - 1.0, 0.5f},
        {"noon starts the ease from there", 12.0 * kHour, 0.5f},
        {"half way through the ease", 0.51 * kDay, 0.55f},
        {"the ease's end", 0.52 * kDay, 0.6f},
        {"midnight", 0.0, 0.0f},
        {"the last second of the day", kDay - 1.0, 1.0f},
        {"later days repeat the first", 3.0 * kDay + 13.0 * kHour, 0.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_NEAR(DayNightLighting::GetSteppedDayFraction(c.Clock, 10, 0.02f), c.Expected, 1e-5f);
    }
}

// Second by second through a day: the value never moves back, never jumps (the steepest ease, three times
// its average slope of 0.1 per 0.02 day, is 0.3 per 1,728 s), and holds still for most of each tenth.
TEST(SteppedDayFractionTest, NeverJumpsAndHoldsBetweenItsEases) {
    float previous = DayNightLighting::GetSteppedDayFraction(0.0, 10, 0.02f);
    float steepest = 0.0f;
    int still = 0;
    constexpr int kSeconds = 86400;
    // The loop ends one second short of the next midnight, where the value returns to 0 and would
    // break the rule that it never falls.
    for (int second = 1; second < kSeconds; ++second) {
        const float b = DayNightLighting::GetSteppedDayFraction(second, 10, 0.02f);
        // A fatal assertion, so a broken curve stops at its first bad second instead of reporting
        // thousands.
        ASSERT_GE(b, previous) << second;
        steepest = std::max(steepest, b - previous);
        // Exact equality is intended: a held step must give the same float again. Eases fill 0.02
        // of each 0.1, a fifth of the day, which leaves about four fifths still, above the three
        // quarters asked for below.
        still += b == previous ? 1 : 0;
        previous = b;
    }
    // The ease lasts 0.02 * 86,400 = 1,728 seconds. The upper limit allows one percent for
    // rounding; the lower one makes sure the sampling really met the steep middle of an ease.
    EXPECT_LT(steepest, 0.3f / 1728.0f * 1.01f);
    EXPECT_GT(steepest, 0.3f / 1728.0f * 0.9f);
    EXPECT_GT(still, kSeconds * 3 / 4);
}

// A headless scene with the clock, the shared materials, a main camera and the lighting content, in a city.
class DayNightLightingTest : public testing::Test {
protected:
    DayNightLightingTest() {
        // The state is put into a city before any frame runs, because the title screen is lit as
        // midnight whatever the clock says.
        Game::State = GameState(false, false, GameSlot::User1, GameSlot::User1, false);
        platform::GameObject::Create("GameMaterials")->AddComponent<GameMaterials>();
        platform::GameObject* camera = platform::GameObject::Create("Main Camera");
        camera->SetTag(platform::Camera::kMainCameraTag);
        camera->AddComponent<platform::Camera>();
        m_time = platform::GameObject::Create("GameTime")->AddComponent<GameTime>();
        m_hud = platform::GameObject::Create("HUD");
        // Installed after the clock and the HUD object, since both are passed in.
        m_lighting = LightingContent::Install(*m_time, m_hud->GetTransform());
        m_light = m_lighting->m_directionalLight.Get();
        m_effect = m_time->ImageEffect();
    }
    // Game::State is static and outlives the fixture, so it is put back to its default for
    // whatever test runs next.
    ~DayNightLightingTest() override { Game::State = GameState(); }

    DayNightLighting::Environment Evaluate(float b, bool editMode = false) {
        return m_lighting->Evaluate(b, editMode);
    }

    std::string AmPm() const {
        // The cast is unchecked and relies on the installed content having put a Text in this
        // member.
        return static_cast<platform::Text*>(m_lighting->m_hudClock_AM_PM.Get())->GetText();
    }

    // Declared before the engine, so the capture is already in place when the engine is built and
    // is destroyed after it.
    platform::LogCapture m_log;
    platform::Engine m_engine;
    GameTime* m_time = nullptr;
    platform::GameObject* m_hud = nullptr;
    DayNightLighting* m_lighting = nullptr;
    // The pointers here refer to objects of the scene; the fixture deletes none of them.
    platform::Light* m_light = nullptr;
    platform::ImageEffectSettings* m_effect = nullptr;
};

TEST_F(DayNightLightingTest, TheFractionsAreLoggedInTheFirstFrame) {
    m_engine.RunFrame();
    // These are 1/24, 3/24, 5/24 and so on to three decimals, so the installed content uses 14
    // hours of daylight with 2 hour transitions, like the first case of the derivation test.
    EXPECT_TRUE(m_log.Contains(
        platform::LogLevel::Info,
        "dayFractionMoonEnd=0.042\ndayFractionSunriseStart=0.125\ndayFractionSunriseMid=0.208\n"
        "dayFractionSunriseEnd=0.292\ndayFractionSunsetStart=0.708\ndayFractionSunsetMid=0.792\n"
        "dayFractionSunsetEnd=0.875\ndayFractionMoonStart=0.958"));
}

TEST_F(DayNightLightingTest, EachDayFractionLightsTheScene) {
    m_engine.RunFrame();
    const Fractions& f = m_lighting->Fractions();
    const Color grey(0.5f, 0.5f, 0.5f, 1.0f);
    // How far sunrise has gone from its start to its middle: (0.2 - 0.125) / (0.2083 - 0.125) =
    // 0.9, so the colour is nearly that of full sunrise.
    const float dawn = (0.2f - f.SunriseStart) / (f.SunriseMid - f.SunriseStart);
    // The same measure from the middle of sunset to its end: (0.8 - 0.7917) / (0.875 - 0.7917) =
    // 0.1, so night has barely begun.
    const float dusk = (0.8f - f.SunsetMid) / (f.SunsetEnd - f.SunsetMid);
    struct Case {
        const char* Name;
        float B;
        Color Sun;
        // By day the elevation climbs evenly from 0 at the start of sunrise to 180 at the end of
        // sunset; at 0.6 that is 180 * (0.6 - 0.125) / 0.75 = 114. At night it is fixed at 90. The
        // factor drops to 0 where sun and moon change places, which lets the light jump between
        // angles without being seen.
        float Elevation, Factor, Bloom;
    };
    const Case cases[] = {
        {"13:00: full day", 0.6f, LightingContent::kDay, 114.0f, 1.0f, 0.0f},
        {"exactly the start of sunrise is still night", f.SunriseStart, LightingContent::kNight, 90.0f, 0.0f,
         1.0f},
        {"the morning step", 0.2f, Color::Lerp(LightingContent::kNight, LightingContent::kSunrise, dawn),
         180.0f * (0.2f - f.SunriseStart) / (f.SunsetEnd - f.SunriseStart), dawn, 1.0f - dawn},
        {"the evening step", 0.8f, Color::Lerp(LightingContent::kSunset, LightingContent::kNight, dusk),
         180.0f * (0.8f - f.SunriseStart) / (f.SunsetEnd - f.SunriseStart), 1.0f - dusk, dusk},
        {"midnight", 1.0f, LightingContent::kNight, 90.0f, 1.0f, 1.0f},
        {"the moon rises as the sun has set", (f.SunsetEnd + f.MoonStart) * 0.5f, LightingContent::kNight,
         90.0f, 0.5f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const DayNightLighting::Environment env = Evaluate(c.B);
        ExpectColor(env.SunColor, c.Sun);
        EXPECT_NEAR(env.Elevation, c.Elevation, kTolerance);
        EXPECT_NEAR(env.LightFactor, c.Factor, kTolerance);
        ExpectColor(env.LightColor, Color::Lerp(Color(0, 0, 0, 1), grey, c.Factor));
        // The ambient makes up for the weaker light: 0.5 at factor 1 and 1.0 at factor 0. The
        // alpha is twice the channel value, so it runs from 1 to 2.
        const float ambient = 0.5f * (2.0f - c.Factor);
        ExpectColor(env.Ambient, Color(ambient, ambient, ambient, ambient * 2.0f));
        EXPECT_NEAR(env.Bloom, c.Bloom, kTolerance);
    }
}

TEST_F(DayNightLightingTest, EditModeIsLitAsNoonUnderTheDayColour) {
    // The alpha of 0.25 is there to show that it is not carried over; the expected sun colour has
    // alpha 1.
    m_lighting->m_colorDay = Color(0.9f, 0.9f, 0.8f, 0.25f);
    m_engine.RunFrame();
    // Night, dawn, day and midnight fractions must all give the same result, since edit mode
    // ignores the fraction.
    for (const float b : {0.0f, 0.2f, 0.6f, 1.0f}) {
        SCOPED_TRACE(b);
        const DayNightLighting::Environment env = Evaluate(b, true);
        ExpectColor(env.SunColor, Color(0.9f, 0.9f, 0.8f, 1.0f));
        EXPECT_NEAR(env.Elevation, 90.0f, kTolerance);
        EXPECT_EQ(env.LightFactor, 1.0f);
        EXPECT_EQ(env.Bloom, 0.0f);
    }
}

TEST_F(DayNightLightingTest, ACityAtTheResetNoonIsInFullDaylight) {
    m_engine.RunFrame();
    // The rest of the test depends on this start. Noon is where an ease begins, so the stepped
    // fraction is still 0.5 and the elevation is 180 * (0.5 - 0.125) / 0.75 = 90.
    ASSERT_EQ(m_time->CitySimTime(), 12.0 * kHour);
    ExpectColor(m_lighting->SunColor(), LightingContent::kDay);
    ExpectColor(platform::Shader::GetGlobalColor(GameMaterials::ShaderPropSunColor), LightingContent::kDay);
    EXPECT_TRUE(HasElevation(*m_light, 90.0f)) << "the sun stands highest at noon";
    ExpectColor(m_light->LightColor, Color(0.5f, 0.5f, 0.5f, 1.0f));
    ExpectColor(platform::RenderSettings::AmbientLight(), Color(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(m_lighting->Bloom(), 0.0f);
    // A bloom of 0 switches the effect off altogether. The vignette goes the other way: on here,
    // off on the title screen.
    EXPECT_FALSE(m_effect->BloomEnabled);
    EXPECT_TRUE(m_effect->VignetteEnabled);
    EXPECT_EQ(AmPm(), "PM");
}

TEST_F(DayNightLightingTest, TheTitleScreenIsAlwaysMidnight) {
    // Replaces the city state set by the constructor before the first frame, so the scene is never
    // lit as a city.
    Game::State = GameState();
    m_engine.RunFrame();
    ExpectColor(m_lighting->SunColor(), LightingContent::kNight);
    EXPECT_TRUE(HasElevation(*m_light, 90.0f));
    // The light is at full strength although it is night, because at midnight the moon is fully up
    // and the factor is back at 1.
    ExpectColor(m_light->LightColor, Color(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(m_lighting->Bloom(), 1.0f);
    EXPECT_TRUE(m_effect->BloomEnabled);
    EXPECT_EQ(m_effect->BloomIntensity, 1.0f);
    EXPECT_FALSE(m_effect->VignetteEnabled);
}

TEST_F(DayNightLightingTest, DebugSlidersSetTheShadowSettings) {
    m_lighting->DebugSlider1(0.01f);
    m_lighting->DebugSlider2(0.2f);
    m_lighting->DebugSlider3(0.3f);
    // No frame is run between the calls and these checks, so the sliders must write to the light
    // directly.
    EXPECT_EQ(m_light->ShadowBias, 0.01f);
    EXPECT_EQ(m_light->ShadowNormalBias, 0.2f);
    EXPECT_EQ(m_light->ShadowNearPlane, 0.3f);
    EXPECT_EQ(m_lighting->m_slider3, 0.3f);
}

// A whole simulated day of 180 real seconds, frame by frame: the city passes through every authored colour,
// the ambient swells at the crossings of sun and moon, and the HUD clock goes round.
TEST_F(DayNightLightingTest, AFullSimulatedDayMovesThroughTheAuthoredColours) {
    // This frame runs with the simulation timer still off, so the day that follows is counted from
    // noon.
    m_engine.RunFrame();
    m_time->EnableSimulationTimer(true);
    // 180 real seconds at 60 frames a second are 10,800 frames, each moving the clock by 8
    // simulated seconds.
    const int frames = static_cast<int>(m_time->RealSecsForSimulatedDay() * 60.0f);
    int dayFrames = 0;
    int nightFrames = 0;
    float nearestSunrise = 1.0f;
    float nearestSunset = 1.0f;
    float ambientLow = 10.0f;
    float ambientHigh = 0.0f;
    float lightLow = 1.0f;
    float lightHigh = 0.0f;
    std::set<std::string> amPm;
    std::set<int> hourHandAngles;
    for (int frame = 0; frame < frames; ++frame) {
        m_engine.RunFrame();
        const Color sun = m_lighting->SunColor();
        dayFrames += Distance(sun, LightingContent::kDay) < kTolerance ? 1 : 0;
        nightFrames += Distance(sun, LightingContent::kNight) < kTolerance ? 1 : 0;
        nearestSunrise = std::min(nearestSunrise, Distance(sun, LightingContent::kSunrise));
        nearestSunset = std::min(nearestSunset, Distance(sun, LightingContent::kSunset));
        const Color ambient = platform::RenderSettings::AmbientLight();
        // Red stands for all three channels, as the ambient and the light are both grey.
        ambientLow = std::min(ambientLow, ambient.r);
        ambientHigh = std::max(ambientHigh, ambient.r);
        lightLow = std::min(lightLow, m_light->LightColor.r);
        lightHigh = std::max(lightHigh, m_light->LightColor.r);
        amPm.insert(AmPm());
        // Angles are cut to whole degrees, so the set's size tells how much of the circle the hand
        // has covered. More than 300 distinct values need nearly a full turn.
        hourHandAngles.insert(
            static_cast<int>(m_lighting->m_hudClockHourHand->LocalRotation().EulerAngles().z));
    }
    // Noon plus a whole day: the clock keeps counting past midnight instead of wrapping to 12 h.
    EXPECT_NEAR(m_time->CitySimTime(), 36.0 * kHour, 60.0);
    // Full day lasts from the end of sunrise to the start of sunset (10 h), night from the end of sunset to
    // the start of sunrise (6 h).
    EXPECT_GT(dayFrames, frames * 41 / 100);
    // A quarter of the day is night, so 24 percent is a lower limit with a little room, as 41 is
    // for the 10/24 = 41.7 percent of full day.
    EXPECT_GT(nightFrames, frames * 24 / 100);
    // Sunrise and sunset colours are passed during an ease, and a frame may fall beside the exact
    // moment, so coming close is enough.
    EXPECT_LT(nearestSunrise, 0.1f);
    EXPECT_LT(nearestSunset, 0.1f);
    EXPECT_FLOAT_EQ(ambientLow, 0.5f);
    EXPECT_GT(ambientHigh, 0.95f);
    // The light nearly goes out where sun and moon change over. Red below 0.03 means a factor
    // below 0.06, at which the ambient is above 0.97, in line with the limit before it.
    EXPECT_LT(lightLow, 0.03f);
    EXPECT_FLOAT_EQ(lightHigh, 0.5f);
    EXPECT_EQ(amPm, (std::set<std::string>{"AM", "PM"}));
    EXPECT_GT(hourHandAngles.size(), 300u);
    ExpectColor(platform::Shader::GetGlobalColor(GameMaterials::ShaderPropSunColor), m_lighting->SunColor());
}

// What an upward-facing ground is lit with, per channel: the ambient plus the sun's share on a flat face, as
// the surface shader does. Above 1 a channel clips.
Color GroundLight(const platform::Light& light, Color sun) {
    // The downward part of the light's direction is the cosine on flat ground: 1 from straight
    // above, 0 at the horizon. Clamping keeps a light from below from taking brightness away.
    const float facing = std::max(0.0f, -light.Direction().y);
    const Color ambient = platform::RenderSettings::AmbientLight();
    return Color(ambient.r + light.LightColor.r * sun.r * facing,
                 ambient.g + light.LightColor.g * sun.g * facing,
                 ambient.b + light.LightColor.b * sun.b * facing, 1.0f);
}

// Sampled every frame through a whole simulated day (8 simulated seconds a frame): the ground's light holds
// still between the steps and eases at their starts, never more than 7 % a simulated minute (a step's ease
// of 28.8 simulated minutes peaks at three times its average speed, about 5.7 % at dusk), so no frame jumps;
// no channel clips, at noon least of all.
TEST_F(DayNightLightingTest, TheGroundsLightMovesInEasedStepsAndStaysInRangeThroughTheDay) {
    m_engine.RunFrame();
    m_time->EnableSimulationTimer(true);
    const int frames = static_cast<int>(m_time->RealSecsForSimulatedDay() * 60.0f);
    // Taken together with the clock after the same frame, so the first change is divided by the
    // time in which it happened.
    Color previous = GroundLight(*m_light, m_lighting->SunColor());
    double previousClock = m_time->CitySimTime();
    float steepest = 0.0f;
    float brightest = 0.0f;
    int stillFrames = 0;
    int movingOutsideEases = 0;
    for (int frame = 0; frame < frames; ++frame) {
        m_engine.RunFrame();
        const Color now = GroundLight(*m_light, m_lighting->SunColor());
        const double clock = m_time->CitySimTime();
        const float minutes = static_cast<float>((clock - previousClock) / 60.0);
        // Guards the division below and proves that the clock moves on in each frame, normally by
        // 8 / 60 = 0.133 minutes.
        ASSERT_GT(minutes, 0.0f);
        // The channel that moved most counts, so a shift in hue alone is not missed.
        const float change = std::max(
            {std::abs(now.r - previous.r), std::abs(now.g - previous.g), std::abs(now.b - previous.b)});
        steepest = std::max(steepest, change / minutes);
        brightest = std::max({brightest, now.r, now.g, now.b});
        stillFrames += change == 0.0f ? 1 : 0;
        // Past the first 0.02 of a tenth (and a frame's slack), the step is reached and holds.
        const double intoTenth = std::fmod(clock / 86400.0, 0.1);
        // The slack of 0.0001 is a little more than one frame, 8 / 86,400 = 0.000093. It is needed
        // because the first frame after an ease is compared with one still inside it.
        if (intoTenth > 0.0201 && change != 0.0f) {
            ++movingOutsideEases;
        }
        previous = now;
        previousClock = clock;
    }
    EXPECT_LT(steepest, 0.07f);
    // Without this lower limit, a ground whose light never changed would pass the other checks.
    EXPECT_GT(steepest, 0.002f);
    EXPECT_GT(stillFrames, frames * 3 / 4);
    EXPECT_EQ(movingOutsideEases, 0);
    // Noon is the tightest case: ambient 0.5 plus light 0.5 from straight above gives 1 for a sun
    // channel of 1. The small extra covers rounding.
    EXPECT_LE(brightest, 1.0f + 1e-5f);
}

TEST_F(DayNightLightingTest, ASecondLightingRefusesToStart) {
    // No frame is run, so the warning has to come while the component is being added.
    platform::GameObject::Create("Second")->AddComponent<DayNightLighting>();
    EXPECT_TRUE(m_log.Contains(platform::LogLevel::Warning,
                               "attempted to create more than one DayNightLighting instance"));
    // The first lighting must stay the shared instance; a replaced one would leave other users on
    // an object without a light.
    EXPECT_EQ(DayNightLighting::Instance, m_lighting);
}

} // namespace
