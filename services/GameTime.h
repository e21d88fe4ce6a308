#pragma once

#include "core/Angle.h"
#include "platform/render/ImageEffectSettings.h"
#include "platform/scene/Component.h"
#include "platform/scene/DateTime.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneSingleton.h"
#include "platform/storage/JsonRecord.h"
#include "platform/text/EnumNames.h"
#include "platform/ui/Graphic.h"
#include "services/GameTimeRecord.h"

#include <cstdint>
#include <string>

namespace platform {
class Text;
} // namespace platform

// The clocks of the game, in seconds: the city's age (which keeps counting while the game is closed), the
// time played in the city and in this session, this frame's city time, and a simulated clock (480x real
// time by default) that drives the time of day. Loading a city measures the real time since its last save,
// adds it to the age and derives the compressed catch-up time that production and consumption use. The
// lighting and the HUD clock that follow the simulated clock are DayNightLighting's, which reads it late in
// every frame, after any reset of the frame.
class GameTime : public platform::SceneSingleton<GameTime, platform::Component> {
public:
    using Snapshot = GameTimeRecord;

    enum class ScreenBorder { None = 0, Vignette = 1, WhiteFrame = 2 };

    static constexpr double kSecondsPerDay = 86400.0;
    static constexpr int kNoon = 43200;
    static constexpr float kDefaultRealSecsForSimulatedDay = 180.0f;
    // Time away is compressed from this many seconds on: kCompressionFactor x s^kCompressionExponent,
    // which meets s at the threshold.
    static constexpr double kCompressionThreshold = 129.98518;
    static constexpr double kCompressionFactor = 77.424744;
    static constexpr double kCompressionExponent = 0.1064453;
    // A debug skip is added in slices of at most this many seconds per frame.
    static constexpr int kMaxLifeTimeSkipPerFrame = 7200;
    // A saved city age or play time beyond this (about 3,000 years) is damage and is clamped on restore.
    static constexpr double kMaxSavedSeconds = 1e11;

    // The catch-up time of production and consumption for a real time away of `seconds`.
    static double AdjustTimeAway(double seconds);

    double CityLifeTime() const { return m_cityLifeTime; }
    double CityPlayTime() const { return m_cityPlayTime; }
    double SessionPlayTime() const { return m_sessionPlayTime; }
    // This frame's time plus the debug skip applied in it.
    float CityDeltaTime() const { return m_cityDeltaTime; }
    // Simulated seconds; the time of day is this modulo 86400.
    double CitySimTime() const { return m_citySimTime; }
    double SecsSinceLastPlayedCity() const { return m_secsSinceLastPlayedCity; }
    double AdjustedSecsSinceLastPlayedCity() const { return m_adjustedSecsSinceLastPlayedCity; }
    float SimulationSpeed() const { return m_simulationSpeed; }
    bool IsAdvancingSimTime() const { return m_targetSimTime > 0.0; }
    float DefaultSimSpeed() const { return m_defaultSimSpeed; }
    const platform::DateTime& LatestSaveTimeUTC() const { return m_latestSaveTimeUTC; }
    ScreenBorder CurrentScreenBorder() const { return m_screenBorder; }

    // Raises the latest save moment to the trusted time when that is later (never back), then records it.
    Snapshot TakeSnapshot();
    // The clocks of a loaded session. On the title screen, in the intro or without a record the clocks
    // start at 0; in a city the real time since the saved moment is added to the age. A saved moment that
    // cannot be decoded counts as none; one later than the trusted time now counts no time away and is
    // kept, with a warning. Saved times outside [0, kMaxSavedSeconds] are clamped, with a warning.
    void Restore(const Snapshot* data);
    void Restore(const Snapshot& data) { Restore(&data); }
    void ResetForNewGame();
    // Leaves the debug skip, a running timed advance and the latest save moment alone.
    void Reset(double cityLifeTime, double cityPlayTime);

    // Moves the simulated clock forward to the next moment with that second of the day: at once when
    // secsToReachTarget <= 0, else over that many real seconds. Nothing when it already shows that second.
    void AdvanceSimulationTo(int targetSecsInDay, float secsToReachTarget);
    void AdvanceSimulationTo(int targetHours, int mins, int secs, float secsToReachTarget);
    void AdvanceSimulationTo(int targetHours, int mins, const std::string& timeOfDayMessage,
                             float secsToReachTarget);
    void AdvanceSimulationTo(float targetDayFraction, float secsToReachTarget);
    void EnableSimulationTimer(bool enabled);

    // Debug time skips of the city's age.
    void Add_1_Min() { m_advanceCityLifeTime += 60; }
    void Add_10_Min() { m_advanceCityLifeTime += 600; }
    void Add_1_Hour() { m_advanceCityLifeTime += 3600; }
    void Add_1_Day() { m_advanceCityLifeTime += 86400; }
    void Add_10_Days() { m_advanceCityLifeTime += 864000; }

    // Vignetting on exactly for Vignette, the frame exactly for WhiteFrame.
    void SetScreenBorder(ScreenBorder border);

    // Content: the text that shows the city's age, the camera's image effect, the simulated day length.
    void SetHudRealTime(platform::Text* text);
    void SetImageEffect(platform::ImageEffectSettings* imageEffect) { m_imageEffect = imageEffect; }
    platform::ImageEffectSettings* ImageEffect() const { return m_imageEffect.Get(); }
    float RealSecsForSimulatedDay() const { return m_realSecsForSimulatedDay; }
    void SetRealSecsForSimulatedDay(float seconds) { m_realSecsForSimulatedDay = seconds; }

    void Start() override;
    void Update() override;

    // The wind direction that building flags fly in; editor-set.
    Angle m_windHeading;

private:
    void StepSimulatedClock(double frameTime);
    void ApplyLifeTimeSkip();
    void UpdateLifeTimeText();
    void MeasureTimeAway(const Snapshot& data);

    double m_cityLifeTime = 0.0;
    double m_cityPlayTime = 0.0;
    double m_sessionPlayTime = 0.0;
    float m_cityDeltaTime = 0.0f;
    double m_citySimTime = 0.0;
    double m_secsSinceLastPlayedCity = 0.0;
    double m_adjustedSecsSinceLastPlayedCity = 0.0;

    float m_realSecsForSimulatedDay = kDefaultRealSecsForSimulatedDay;
    float m_defaultSimSpeed = 0.0f;
    float m_simulationSpeed = 0.0f;
    float m_advanceSimSpeed = 0.0f;
    double m_targetSimTime = 0.0;
    int m_advanceCityLifeTime = 0;
    platform::DateTime m_latestSaveTimeUTC;
    ScreenBorder m_screenBorder = ScreenBorder::None;

    // A platform::Text, held by its base so this header stays free of the text headers.
    platform::Ref<platform::Graphic> m_hudRealTime;
    platform::Ref<platform::ImageEffectSettings> m_imageEffect;
};

PLATFORM_ENUM_MEMBERS(GameTime::ScreenBorder, None, Vignette, WhiteFrame);
