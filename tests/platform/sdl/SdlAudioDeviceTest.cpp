/*
 * Checks how the SDL audio device is installed into an engine's audio system, choosing SDL's
 * driver through an environment variable so that no sound hardware is needed. One test names a
 * driver that does not exist and expects the null mixer to carry on; the other uses SDL's dummy
 * driver and watches the mixer being pulled from another thread.
 */
#include "platform/sdl/SdlAudioDevice.h"

#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioMixer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Log.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace platform::sdl {
namespace {

// Sets SDL_AUDIODRIVER for its own lifetime. It must be created before the device is installed;
// declared first in a test, it is destroyed last, after the engine.
class ScopedAudioDriver {
public:
    explicit ScopedAudioDriver(const char* driver) {
        if (const char* previous = std::getenv("SDL_AUDIODRIVER")) {
            // Copied into a string because the pointer from getenv may not survive the setenv
            // below.
            m_previous = previous;
            m_hadPrevious = true;
        }
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~ScopedAudioDriver() {
        if (m_hadPrevious) {
            setenv("SDL_AUDIODRIVER", m_previous.c_str(), 1);
        } else {
            // A variable that was not set before is removed, since an empty value is not the same
            // as none.
            unsetenv("SDL_AUDIODRIVER");
        }
    }

private:
    std::string m_previous;
    bool m_hadPrevious = false;
};

TEST(SdlAudioDeviceTest, WithoutADeviceTheNullMixerStaysAndOneLineSaysSo) {
    ScopedAudioDriver driver("no-such-driver");
    Engine engine;
    AudioSystem& audio = AudioSystem::Of(engine);
    LogCapture log;
    EXPECT_EQ(SdlAudioDevice::InstallInto(audio), nullptr);
    EXPECT_NE(dynamic_cast<NullAudioMixer*>(&audio.Backend()), nullptr);
    EXPECT_EQ(log.Messages().size(), 1u) << "exactly one line";
    EXPECT_TRUE(log.ContainsPrefix("no audio device (")) << "the line names the reason";
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    engine.RunFrames(3);
    EXPECT_GT(audio.Mixer().RenderedFrames(), 0) << "the null mixer keeps the audio clock running";
}

TEST(SdlAudioDeviceTest, TheDeviceThreadPullsWholeBuffersAndRunsTheFilters) {
    ScopedAudioDriver driver("dummy");
    Engine engine;
    AudioSystem& audio = AudioSystem::Of(engine);
    const SdlAudioDevice* device = SdlAudioDevice::InstallInto(audio);
    if (device == nullptr) {
        GTEST_SKIP() << "this SDL build has no dummy audio driver";
    }
    EXPECT_EQ(&audio.Backend(), device);
    EXPECT_EQ(audio.Mixer().SampleRate(), SdlAudioDevice::kSampleRate);
    ASSERT_GT(device->BufferFrames(), 0);

    // Atomic because the filter writes them on the device's thread while the test reads them here.
    std::atomic<int> filterCalls{0};
    std::atomic<bool> onMainThread{false};
    const std::thread::id mainThread = std::this_thread::get_id();
    audio.Mixer().AddFilter([&](std::span<float> samples, int channels, double dspTime) {
        (void)samples;
        (void)channels;
        (void)dspTime;
        // Stays true once set, so a single call on the main thread is enough to fail the test.
        onMainThread = onMainThread || std::this_thread::get_id() == mainThread;
        ++filterCalls;
    });
    // Waits for another thread's progress; nothing here depends on how long it takes.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Three calls show that the device keeps pulling; the deadline only stops the test from
    // hanging when it does not.
    while (filterCalls < 3 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
    }
    ASSERT_GE(filterCalls.load(), 3) << "the device thread never pulled the mixer";
    EXPECT_FALSE(onMainThread) << "mixing runs on the device's thread";
    const int64_t rendered = audio.Mixer().RenderedFrames();
    EXPECT_EQ(rendered % device->BufferFrames(), 0) << "the audio clock moves in whole buffers";
}

} // namespace
} // namespace platform::sdl
