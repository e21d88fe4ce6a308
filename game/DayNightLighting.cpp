/*
 * Every frame, turns the simulated clock into the scene's lighting and the HUD clock's hands.
 * UpdateEnvironment steps the clock into a day fraction, Evaluate turns that into colours, angle
 * and bloom without changing any state, and the Apply methods push the result to the light and the
 * image effect. Evaluate and SunColorAt read m_fractions, so EnsureDayFractions has to run before
 * them.
 */
#include "game/DayNightLighting.h"

#include "buildings/BuildingPlacement.h"
#include "game/Game.h"
#include "game/GameState.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/render/ImageEffectSettings.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/Log.h"
#include "platform/scene/Transform.h"
#include "platform/text/Format.h"
#include "platform/tween/Ease.h"
#include "platform/ui/Text.h"
#include "render/GameMaterials.h"
#include "services/GameTime.h"

#include <algorithm>
#include <cmath>

using platform::Color;
using platform::Mathf::InverseLerp;

namespace {

constexpr double kSecondsPerDay = 86400.0;
constexpr double kSecondsPerHour = 3600.0;
constexpr float kHoursPerDay = 24.0f;

// std::fmod keeps the sign of its first argument, so a negative value needs the added length:
// -0.25 of a day becomes 0.75.
double Repeat(double value, double length) {
    const double r = std::fmod(value, length);
    return r < 0.0 ? r + length : r;
}

bool IsEditMode() {
    return BuildingPlacement::Instance != nullptr && BuildingPlacement::Instance->IsEditMode();
}

double SimulatedClock() {
    return GameTime::Instance != nullptr ? GameTime::Instance->CitySimTime() : 0.0;
}

} // namespace

float DayNightLighting::DayFraction(double citySimTime) {
    return static_cast<float>(Repeat(citySimTime / kSecondsPerDay, 1.0));
}

// With 10 steps and a transition of 0.02, a clock at 0.31 of the day gives q = 3, r = 0.01 and an
// eased e of 0.5, so the result is 0.35; from 0.32 up to 0.4 it stays at 0.4. In the last step it
// reaches 1.0 instead of wrapping to 0, and Evaluate lights both as midnight with the default
// lengths.
float DayNightLighting::GetSteppedDayFraction(double citySimTime, int numSteps, float transitionPeriod) {
    const double f = Repeat(citySimTime / kSecondsPerDay, 1.0);
    if (numSteps < 1) {
        return static_cast<float>(f);
    }
    const double step = 1.0 / numSteps;
    // Quotient and remainder from the one division: taken apart (a single-precision quotient beside a
    // double remainder), they disagree next to a step's start and the light jumps back a whole step.
    const double q = std::min(std::floor(f / step), static_cast<double>(numSteps - 1));
    // Rounding in f / step can make q one too high at a boundary and the remainder slightly
    // negative; the clamp then starts the ease at its beginning.
    const double r = std::max(f - q * step, 0.0);
    // A transition of 0 fails this test for every r, so the division by it is not reached and the
    // light jumps straight to the step's end value.
    const float e = r < transitionPeriod
                        ? platform::Easing::Evaluate(platform::Ease::CubicEaseInOut,
                                                     static_cast<float>(r / transitionPeriod))
                        : 1.0f;
    return static_cast<float>(step * (q + e));
}

// The defaults of 14 and 2 hours put the moon's bounds at 01:00 and 23:00, sunrise at 03:00, 05:00
// and 07:00, and sunset at 17:00, 19:00 and 21:00, each stored as a fraction of 24 hours. The
// daylight length is measured from mid to mid, centred on noon.
DayNightLighting::DayFractions DayNightLighting::ComputeDayFractions(float daylightLengthHours,
                                                                     float& lightTransitionHours) {
    // The moon's bounds lie two transitions outside the mids, so a quarter of the night is the
    // longest transition that keeps them within the day. With 20 hours of daylight, 2 hours become
    // 1, and the caller's variable receives the shortened value.
    lightTransitionHours = std::min(lightTransitionHours, (kHoursPerDay - daylightLengthHours) * 0.25f);
    const float h = daylightLengthHours / kHoursPerDay * 0.5f;
    const float c = 0.5f - h;
    const float a = lightTransitionHours / kHoursPerDay;
    DayFractions fractions;
    fractions.MoonEnd = c - 2.0f * a;
    fractions.SunriseStart = c - a;
    fractions.SunriseMid = c;
    fractions.SunriseEnd = c + a;
    fractions.SunsetStart = 0.5f + h - a;
    fractions.SunsetMid = 0.5f + h;
    fractions.SunsetEnd = 0.5f + h + a;
    fractions.MoonStart = 0.5f + h + 2.0f * a;
    return fractions;
}

// Start and UpdateEnvironment both call this, so either may run first. Once m_fractionsReady is
// set, later changes to the two length fields have no effect.
void DayNightLighting::EnsureDayFractions() {
    if (m_fractionsReady) {
        return;
    }
    m_fractions = ComputeDayFractions(m_daylightLengthHours, m_lightTransitionHours);
    m_fractionsReady = true;
    const DayFractions& f = m_fractions;
    platform::Log::Info(platform::Format(
        "dayFractionMoonEnd={0:f3}\ndayFractionSunriseStart={1:f3}\ndayFractionSunriseMid={2:f3}\n"
        "dayFractionSunriseEnd={3:f3}\ndayFractionSunsetStart={4:f3}\ndayFractionSunsetMid={5:f3}\n"
        "dayFractionSunsetEnd={6:f3}\ndayFractionMoonStart={7:f3}",
        f.MoonEnd, f.SunriseStart, f.SunriseMid, f.SunriseEnd, f.SunsetStart, f.SunsetMid, f.SunsetEnd,
        f.MoonStart));
}

// The bands are tested in rising order, so each branch relies on b being past the earlier bounds.
// With the default lengths 06:00 is b = 0.25, halfway from SunriseMid to SunriseEnd, and mixes the
// sunrise and day colours equally.
Color DayNightLighting::SunColorAt(float b) const {
    const DayFractions& f = m_fractions;
    if (b < f.SunriseStart) {
        return m_colorNight;
    }
    if (b < f.SunriseMid) {
        return Color::Lerp(m_colorNight, m_colorSunrise, InverseLerp(f.SunriseStart, f.SunriseMid, b));
    }
    if (b < f.SunriseEnd) {
        return Color::Lerp(m_colorSunrise, m_colorDay, InverseLerp(f.SunriseMid, f.SunriseEnd, b));
    }
    if (b < f.SunsetStart) {
        return m_colorDay;
    }
    if (b < f.SunsetMid) {
        return Color::Lerp(m_colorDay, m_colorSunset, InverseLerp(f.SunsetStart, f.SunsetMid, b));
    }
    if (b < f.SunsetEnd) {
        return Color::Lerp(m_colorSunset, m_colorNight, InverseLerp(f.SunsetMid, f.SunsetEnd, b));
    }
    return m_colorNight;
}

DayNightLighting::Environment DayNightLighting::Evaluate(float b, bool editMode) const {
    const DayFractions& f = m_fractions;
    Environment env;
    env.SunColor = SunColorAt(b);
    // Edit mode overrides the colour just looked up and moves b to noon, so the branches below
    // give full light at 90 degrees and no bloom.
    if (editMode) {
        env.SunColor = m_colorDay.WithAlpha(1.0f);
        b = 0.5f;
    }
    // The sun's arc runs from 0 degrees at SunriseStart to 180 at SunsetEnd; b = 0.35 gives 54
    // degrees with the default lengths. LightFactor is 0 at both ends, so the jump to or from the
    // fixed moon angle happens while the light is black.
    if (f.SunriseStart < b && b < f.SunsetEnd) {
        env.Elevation = 180.0f * InverseLerp(f.SunriseStart, f.SunsetEnd, b);
        if (b < f.SunriseMid) {
            env.LightFactor = InverseLerp(f.SunriseStart, f.SunriseMid, b);
        } else if (b <= f.SunsetMid) {
            env.LightFactor = 1.0f;
        } else {
            env.LightFactor = InverseLerp(f.SunsetEnd, f.SunsetMid, b);
        }
    } else {
        env.Elevation = static_cast<float>(m_moonlightAngle);
        if (f.SunsetEnd <= b && b < f.MoonStart) {
            env.LightFactor = InverseLerp(f.SunsetEnd, f.MoonStart, b);
        } else if (f.MoonEnd < b && b <= f.SunriseStart) {
            env.LightFactor = InverseLerp(f.SunriseStart, f.MoonEnd, b);
        } else {
            env.LightFactor = 1.0f;
        }
    }
    env.LightColor = Color::Lerp(kLightBlack, kGrey, env.LightFactor);
    // The ambient doubles while the directional light is dark at a crossing of sun and moon.
    const float ambient = 2.0f - env.LightFactor;
    // A LightFactor of 0.3 gives 1.7 times kGrey, so 0.85 per colour channel; alpha is scaled as
    // well.
    env.Ambient = Color(kGrey.r * ambient, kGrey.g * ambient, kGrey.b * ambient, kGrey.a * ambient);
    if (b < f.SunriseStart || b > f.SunsetEnd) {
        env.Bloom = 1.0f;
    } else if (b < f.SunriseMid) {
        env.Bloom = InverseLerp(f.SunriseMid, f.SunriseStart, b);
    } else if (b <= f.SunsetMid) {
        env.Bloom = 0.0f;
    } else {
        env.Bloom = InverseLerp(f.SunsetMid, f.SunsetEnd, b);
    }
    return env;
}

void DayNightLighting::UpdateEnvironment() {
    EnsureDayFractions();
    const float b = Game::State.IsTitleScreen()
                        ? 1.0f
                        : GetSteppedDayFraction(SimulatedClock(), kDaySteps, kStepTransition);
    const Environment env = Evaluate(b, IsEditMode());
    m_sunColor = env.SunColor;
    m_bloom = env.Bloom;
    GameMaterials::SetSunColor(m_sunColor);
    ApplyLight(env);
    platform::RenderSettings::SetAmbientLight(env.Ambient);
    ApplyBloom(env.Bloom);
}

void DayNightLighting::ApplyLight(const Environment& environment) {
    platform::Light* light = m_directionalLight.Get();
    if (light == nullptr) {
        return;
    }
    light->LightColor = environment.LightColor;
    light->GetTransform()->SetLocalRotation(
        platform::Quaternion::Euler(environment.Elevation, kLightYaw, 0.0f));
}

void DayNightLighting::ApplyBloom(float bloom) {
    platform::ImageEffectSettings* effect =
        GameTime::Instance != nullptr ? GameTime::Instance->ImageEffect() : nullptr;
    if (effect == nullptr) {
        return;
    }
    effect->BloomEnabled = bloom > 0.0f;
    effect->BloomIntensity = bloom > 0.0f ? bloom : 0.0f;
}

// From the unstepped clock: the hour hand turns once per 12 simulated hours, the minute hand once an hour.
void DayNightLighting::UpdateHUDClock() {
    const double hours = SimulatedClock() / kSecondsPerHour;
    // The day is folded to [0, 1) and then split into two halves: 18:00 gives 0.75, then 1.5, then
    // 0.5, which turns the hour hand by -180 degrees.
    const double halfDay = Repeat(Repeat(hours / 24.0, 1.0) * 2.0, 1.0);
    if (platform::Transform* hand = m_hudClockHourHand.Get()) {
        hand->SetLocalRotation(platform::Quaternion::Euler(0.0f, 0.0f, static_cast<float>(-360.0 * halfDay)));
    }
    if (platform::Transform* hand = m_hudClockMinuteHand.Get()) {
        const auto turn = static_cast<float>(-360.0 * Repeat(hours, 1.0));
        hand->SetLocalRotation(platform::Quaternion::Euler(0.0f, 0.0f, turn));
    }
    // The field is declared as a platform::Graphic, and this unchecked cast requires the scene to
    // assign a platform::Text to it.
    auto* text = static_cast<platform::Text*>(m_hudClock_AM_PM.Get());
    if (text == nullptr) {
        return;
    }
    const double wholeHours = Repeat(std::floor(hours), 24.0);
    const char* amPm = wholeHours < 12.0 ? "AM" : "PM";
    if (text->GetText() != amPm) {
        text->SetText(amPm);
    }
}

// The value is kept in m_slider1 even when there is no light to take it; the next two sliders work
// the same way.
void DayNightLighting::DebugSlider1(float value) {
    m_slider1 = value;
    if (platform::Light* light = m_directionalLight.Get()) {
        light->ShadowBias = value;
    }
}

void DayNightLighting::DebugSlider2(float value) {
    m_slider2 = value;
    if (platform::Light* light = m_directionalLight.Get()) {
        light->ShadowNormalBias = value;
    }
}

void DayNightLighting::DebugSlider3(float value) {
    m_slider3 = value;
    if (platform::Light* light = m_directionalLight.Get()) {
        light->ShadowNearPlane = value;
    }
}

void DayNightLighting::Start() {
    EnsureDayFractions();
}

void DayNightLighting::LateUpdate() {
    UpdateEnvironment();
    UpdateHUDClock();
}
