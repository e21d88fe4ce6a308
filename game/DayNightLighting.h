#pragma once

#include "core/Angle.h"
#include "platform/math/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneSingleton.h"

namespace platform {
class Graphic;
class Light;
class Transform;
} // namespace platform

// The day-night cycle on the simulated clock of GameTime: the sun colour the shared materials tint with, the
// directional light's colour and elevation, the ambient light and the night bloom of the camera's image
// effect, plus the HUD's analogue clock. The light moves in ten steps a day: it holds for most of each tenth
// and eases to the next step at the tenth's start, so no frame jumps. The HUD clock follows the clock
// unstepped. The title screen is always lit as midnight, building edit mode as noon. Lives beside GameTime
// and runs late in the frame, after any clock reset of the frame. A scene singleton.
class DayNightLighting : public platform::SceneSingleton<DayNightLighting, platform::Component> {
public:
    // Fractions of a day from midnight, derived once from the daylight and transition lengths.
    struct DayFractions {
        float MoonEnd = 0.0f;
        float SunriseStart = 0.0f;
        float SunriseMid = 0.0f;
        float SunriseEnd = 0.0f;
        float SunsetStart = 0.0f;
        float SunsetMid = 0.0f;
        float SunsetEnd = 0.0f;
        float MoonStart = 0.0f;
    };

    // What one day fraction lights the scene with.
    struct Environment {
        platform::Color SunColor;
        // Degrees above the horizon, about the light's local X.
        float Elevation = 0.0f;
        // 0 (dark) to 1 (full) strength of the directional light.
        float LightFactor = 0.0f;
        platform::Color LightColor;
        platform::Color Ambient;
        float Bloom = 0.0f;
    };

    static constexpr platform::Color kGrey{0.5f, 0.5f, 0.5f, 1.0f};
    static constexpr platform::Color kLightBlack{0.0f, 0.0f, 0.0f, 1.0f};
    static constexpr float kLightYaw = -90.0f;
    static constexpr int kDaySteps = 10;
    // Fraction of a day over which the light eases from one step to the next.
    static constexpr float kStepTransition = 0.02f;

    // Content.
    platform::Ref<platform::Light> m_directionalLight;
    platform::Ref<platform::Transform> m_hudClockHourHand;
    platform::Ref<platform::Transform> m_hudClockMinuteHand;
    // A platform::Text, held by its base so this header stays free of the text headers.
    platform::Ref<platform::Graphic> m_hudClock_AM_PM;
    int m_moonlightAngle = 90;
    float m_daylightLengthHours = 14.0f;
    float m_lightTransitionHours = 2.0f;
    platform::Color m_colorSunrise = platform::Color::White();
    platform::Color m_colorDay = platform::Color::White();
    platform::Color m_colorSunset = platform::Color::White();
    platform::Color m_colorNight = platform::Color::White();
    // Read by the flag animations.
    Angle m_windHeading;
    float m_slider1 = 0.0f;
    float m_slider2 = 0.0f;
    float m_slider3 = 0.1f;

    platform::Color SunColor() const { return m_sunColor; }
    // 1 at night, 0 in full day.
    float Bloom() const { return m_bloom; }
    const DayFractions& Fractions() const { return m_fractions; }

    // The fraction of the day from midnight that a simulated clock stands at, in [0, 1).
    static float DayFraction(double citySimTime);
    // The day fraction held at the end of the current 1/numSteps of the day, reached eased over the first
    // transitionPeriod of it from the previous step's value: continuous, and constant between transitions.
    static float GetSteppedDayFraction(double citySimTime, int numSteps, float transitionPeriod);
    // Shortens the transition to fit the night when it must (a quarter of the night at most).
    static DayFractions ComputeDayFractions(float daylightLengthHours, float& lightTransitionHours);
    // The lighting of day fraction b; edit mode lights as noon under the day colour.
    Environment Evaluate(float b, bool editMode) const;

    // Both run every frame; a clock reset may run them at once.
    void UpdateEnvironment();
    void UpdateHUDClock();

    // Debug sliders: the light's shadow bias, shadow normal bias and shadow near plane.
    void DebugSlider1(float value);
    void DebugSlider2(float value);
    void DebugSlider3(float value);

    void Start() override;
    void LateUpdate() override;

private:
    void EnsureDayFractions();
    platform::Color SunColorAt(float b) const;
    void ApplyLight(const Environment& environment);
    void ApplyBloom(float bloom);

    DayFractions m_fractions;
    bool m_fractionsReady = false;
    platform::Color m_sunColor = platform::Color::White();
    float m_bloom = 0.0f;
};
