/*
 * Answers the static time queries from the current engine's TimeState, narrowing its doubles to
 * float for the plain variants. Without an engine, reads come from an idle state and the setters
 * do nothing. Real time since startup differs: it prefers the engine's own clock when one is set.
 */
#include "platform/scene/Time.h"

#include "platform/scene/Engine.h"

#include <algorithm>

namespace platform {

namespace {

const detail::TimeState& State() {
    static const detail::TimeState kIdle;
    Engine* engine = Engine::Current();
    return engine != nullptr ? engine->TimeState() : kIdle;
}

} // namespace

float Time::DeltaTime() {
    return static_cast<float>(State().DeltaTime);
}
float Time::UnscaledDeltaTime() {
    return static_cast<float>(State().UnscaledDeltaTime);
}
float Time::ScaledTime() {
    return static_cast<float>(State().ScaledTime);
}
double Time::ScaledTimeAsDouble() {
    return State().ScaledTime;
}
float Time::UnscaledTime() {
    return static_cast<float>(State().UnscaledTime);
}
double Time::UnscaledTimeAsDouble() {
    return State().UnscaledTime;
}
float Time::RealtimeSinceStartup() {
    return static_cast<float>(RealtimeSinceStartupAsDouble());
}

double Time::RealtimeSinceStartupAsDouble() {
    Engine* engine = Engine::Current();
    if (engine == nullptr) {
        return 0.0;
    }
    const EngineOptions& options = engine->Options();
    // Read at each call, so this value can advance within a frame: a clock at 12.5 with a start of
    // 10 gives 2.5.
    if (options.RealTimeClock) {
        return options.RealTimeClock() - engine->ClockStart();
    }
    return engine->TimeState().RealTime;
}

int Time::FrameCount() {
    return State().FrameCount;
}
float Time::TimeScale() {
    return State().TimeScale;
}

void Time::SetTimeScale(float scale) {
    if (Engine* engine = Engine::Current()) {
        // With 0 as the first argument, std::max also turns NaN into 0.
        engine->TimeState().TimeScale = std::max(0.0f, scale);
    }
}

int Time::TargetFrameRate() {
    return State().TargetFrameRate;
}

void Time::SetTargetFrameRate(int framesPerSecond) {
    if (Engine* engine = Engine::Current()) {
        engine->TimeState().TargetFrameRate = framesPerSecond;
    }
}

} // namespace platform
