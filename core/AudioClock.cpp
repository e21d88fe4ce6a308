/*
 * Keeps a clock that moves smoothly between audio buffers by adding an offset to a steady CPU
 * stopwatch. Awake resets the shared fields, starts the stopwatch and hooks a mixer filter that
 * reports to OnAudioBuffer. That method sets the offset at the first buffer and later nudges it by
 * the averaged drift.
 */
#include "core/AudioClock.h"

#include "platform/audio/AudioSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SingletonGuard.h"

#include <chrono>

namespace {

int64_t SteadyNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

double AudioClock::dspTimeQuantised() {
    return platform::AudioSystem::DspTime();
}

double AudioClock::dspTimeContinuous() {
    if (lastDspTime.load() == 0.0) {
        return dspTimeQuantised();
    }
    return CpuElapsed() + cpuOffset.load();
}

double AudioClock::CpuElapsed() {
    return static_cast<double>(SteadyNanoseconds() - m_cpuTimerStart.load()) * 1e-9;
}

void AudioClock::OnAudioBuffer(double dspTime, double cpuElapsed) {
    const double last = lastDspTime.load();
    // An unchanged clock value is no new buffer and would skew the average.
    if (dspTime == last) {
        return;
    }
    // Zero means no buffer yet. With the clock at 0.5 and the stopwatch at 0.2, the offset starts
    // at 0.3.
    if (last == 0.0) {
        cpuOffset.store(dspTime - cpuElapsed);
    }
    const double continuous = last == 0.0 ? dspTime : cpuElapsed + cpuOffset.load();
    deltaAccum.store(deltaAccum.load() + (dspTime - continuous));
    const int64_t count = deltaCount.load() + 1;
    deltaCount.store(count);
    if (count >= kBuffersPerCorrection) {
        // A mean drift of 0.01 s moves the offset by 0.001 s, so uneven callback timing is damped.
        cpuOffset.store(cpuOffset.load() + deltaAccum.load() / static_cast<double>(count) * kCorrectionRate);
        deltaAccum.store(0.0);
        deltaCount.store(0);
    }
    // Stored after the offset, so a reader that sees the first nonzero time also finds the offset
    // set.
    lastDspTime.store(dspTime);
}

void AudioClock::ResetClock() {
    lastDspTime.store(0.0);
    cpuOffset.store(0.0);
    deltaCount.store(0);
    deltaAccum.store(0.0);
}

void AudioClock::Awake() {
    if (!platform::SingletonGuard::Claim(Instance, this, "AudioClock")) {
        return;
    }
    // The fields are class-wide: a new clock must not inherit an earlier engine's state.
    ResetClock();
    // The stopwatch must start before the filter is added, because the callback reads it.
    m_cpuTimerStart.store(SteadyNanoseconds());
    platform::Engine* engine = platform::Engine::Current();
    if (engine == nullptr) {
        return;
    }
    m_filterToken = platform::AudioSystem::Of(*engine).Mixer().AddFilter(
        [](std::span<float>, int, double dspTime) { OnAudioBuffer(dspTime, CpuElapsed()); });
}

void AudioClock::OnDestroy() {
    if (Instance != this) {
        return;
    }
    if (platform::AudioSystem* audio = platform::AudioSystem::Find();
        audio != nullptr && m_filterToken != 0) {
        audio->Mixer().RemoveFilter(m_filterToken);
    }
    m_filterToken = 0;
    platform::SingletonGuard::Release(Instance, this);
}
