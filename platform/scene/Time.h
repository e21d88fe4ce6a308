#pragma once

#include <cstdint>

namespace platform {

// Frame time of the current Engine. Values are frozen during a frame; the delta is capped at
// MaximumDeltaTime so a stall never teleports anything. Without an engine every value reads as 0 (scale 1).
class Time {
public:
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

    // Scaled by the time scale.
    static float DeltaTime();
    static float UnscaledDeltaTime();
    // Sum of the scaled deltas.
    static float ScaledTime();
    static double ScaledTimeAsDouble();
    static float UnscaledTime();
    static double UnscaledTimeAsDouble();
    // Headless: the sum of the fixed frame times; real-time engines read their clock.
    static float RealtimeSinceStartup();
    static double RealtimeSinceStartupAsDouble();
    // Frames completed so far: 0 during the first frame.
    static int FrameCount();
    static float TimeScale();
    // Negative values are clamped to 0.
    static void SetTimeScale(float scale);
    // -1 means "as fast as the platform allows".
    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
    static float MaximumDeltaTime() { return kMaximumDeltaTime; }
};

namespace detail {

struct TimeState {
    double DeltaTime = 0.0;
    double UnscaledDeltaTime = 0.0;
    double ScaledTime = 0.0;
    double UnscaledTime = 0.0;
    double RealTime = 0.0;
    float TimeScale = 1.0f;
    int TargetFrameRate = -1;
    int FrameCount = 0;
};

} // namespace detail

} // namespace platform
