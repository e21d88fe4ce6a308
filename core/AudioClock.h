#pragma once

#include "platform/scene/Component.h"

#include <atomic>
#include <cstdint>

// A smoothed copy of the audio hardware clock. The audio clock advances in whole buffers; between buffers a
// stopwatch fills in, and every 100 buffers the stopwatch's offset is pulled a tenth of the way towards the
// audio clock's mean drift. The audio thread writes the fields, so they are atomics. A scene singleton.
class AudioClock : public platform::Component {
public:
    static constexpr int64_t kBuffersPerCorrection = 100;
    static constexpr double kCorrectionRate = 0.1;

    static inline AudioClock* Instance = nullptr;

    static inline std::atomic<double> lastDspTime{0.0};
    static inline std::atomic<double> cpuOffset{0.0};
    static inline std::atomic<int64_t> deltaCount{0};
    static inline std::atomic<double> deltaAccum{0.0};

    // The audio system's clock in seconds: whole buffers mixed so far.
    static double dspTimeQuantised();
    // The audio clock until the first buffer; afterwards the stopwatch plus the offset.
    static double dspTimeContinuous();
    // Seconds since the stopwatch started at creation.
    static double CpuElapsed();

    // One mixed buffer: `dspTime` is the audio clock after it, `cpuElapsed` the stopwatch at that moment.
    static void OnAudioBuffer(double dspTime, double cpuElapsed);
    // Back to the state before the first buffer.
    static void ResetClock();

    void Awake() override;
    void OnDestroy() override;

private:
    static inline std::atomic<int64_t> m_cpuTimerStart{0};

    int m_filterToken = 0;
};
