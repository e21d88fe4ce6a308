/*
 * Checks audio playback by stepping a real engine and reading the outcome from the sources, the
 * mixer and the backend. Tests that use the default backend rely on a NullAudioMixer that mixes in
 * step with the frames, so clip lengths can be compared as exact frame counts. Other tests install
 * their own backend through AudioSystem::SetBackend before they play anything: a null mixer with
 * larger buffers, or ThreadedTestBackend, which ignores frames and renders on a std::thread. In
 * those threaded cases playback moves only as far as that thread pulls buffers.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSynth.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioMixer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace platform {
namespace {

// Every sample holds the same value, so mixed output can be predicted from the gains alone. The
// sample count is cut to a whole number: 0.25 s at 48000 gives 12000 samples.
std::shared_ptr<AudioClip> Constant(float seconds, float value = 0.5f, int rate = 48000) {
    return AudioClip::Create("constant", std::vector<float>(static_cast<size_t>(seconds * rate), value), 1,
                             rate);
}

class AudioSourceTest : public ::testing::Test {
protected:
    // Makes a new game object per call, so two sources in one test share no component. The test
    // borrows the pointer and never deletes it.
    AudioSource* Source() { return GameObject::Create("source")->AddComponent<AudioSource>(); }

    // Frames until the source stops playing, at most `limit`.
    int FramesUntilSilent(const AudioSource& source, int limit = 1000) {
        // The check comes before the frame is run, so a source that is already silent gives 0 and
        // the result counts the frames that were really needed.
        for (int frame = 0; frame < limit; ++frame) {
            if (!source.IsPlaying()) {
                return frame;
            }
            m_engine.RunFrame();
        }
        // A source that never ends gives `limit`, which makes the caller's comparison fail instead
        // of hanging the test.
        return limit;
    }

    Engine m_engine;
};

// Headless frames are 1/60 s and the null mixer mixes exactly one frame per buffer.
TEST_F(AudioSourceTest, PitchScalesHowLongAClipPlays) {
    // One second is 60 frames at pitch 1 and the pitch divides that: 60 / 2 = 30 frames, 60 / 0.5
    // = 120 frames.
    struct Case {
        float Pitch;
        int Frames;
    } cases[] = {{1.0f, 60}, {2.0f, 30}, {0.5f, 120}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Pitch);
        AudioSource* source = Source();
        source->SetClip(Constant(1.0f));
        source->SetPitch(c.Pitch);
        source->Play();
        EXPECT_TRUE(source->IsPlaying());
        EXPECT_EQ(FramesUntilSilent(*source), c.Frames);
    }
}

TEST_F(AudioSourceTest, LoopedSourceKeepsPlayingAndWraps) {
    AudioSource* source = Source();
    source->SetClip(Constant(0.25f));
    source->SetLoop(true);
    source->Play();
    m_engine.RunFrames(100);
    EXPECT_TRUE(source->IsPlaying());
    // 100 frames are 1.6667 s, six passes of 0.25 s plus 0.1667 s, so Time() has to give the
    // position inside the current pass and not the total played.
    EXPECT_NEAR(source->Time(), std::fmod(100.0f / 60.0f, 0.25f), 1e-3f);
    source->SetLoop(false);
    // One pass is 15 frames and 100 = 6 * 15 + 10, so about 5 frames are left; more than 15 would
    // mean that another pass had started.
    EXPECT_LE(FramesUntilSilent(*source), 15) << "ends at the end of the current pass";
}

TEST_F(AudioSourceTest, OneShotsOverlapAndEachEndsOnItsOwn) {
    AudioSource* source = Source();
    source->PlayOneShot(Constant(0.5f));
    m_engine.RunFrames(10);
    source->PlayOneShot(Constant(0.5f), 0.5f);
    AudioMixer& mixer = AudioSystem::Get().Mixer();
    EXPECT_EQ(mixer.ActiveVoiceCount(), 2) << "the second does not cut the first off";
    // The first clip lasts 30 frames and has had 10, so these 20 finish it. The second began at
    // frame 10 and still has 10 to go, which the count below confirms.
    m_engine.RunFrames(20);
    EXPECT_EQ(mixer.ActiveVoiceCount(), 1);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(FramesUntilSilent(*source), 10);

    source->PlayOneShot(Constant(1.0f));
    source->PlayOneShot(Constant(1.0f));
    m_engine.RunFrame();
    source->Stop();
    EXPECT_FALSE(source->IsPlaying()) << "Stop silences the one-shots too";
}

TEST_F(AudioSourceTest, VolumeOneShotScaleAndMasterVolumeMultiply) {
    // The cast is unchecked and depends on the default backend being a NullAudioMixer.
    auto& backend = static_cast<NullAudioMixer&>(AudioSystem::Get().Backend());
    // Without listening the null mixer lets clips run out unheard, as the lazy clip test shows, so
    // it is switched on before the output is read.
    backend.SetListening(true);
    AudioSource* source = Source();
    source->SetVolume(0.5f);
    source->PlayOneShot(Constant(1.0f, 0.8f), 0.5f);
    m_engine.RunFrame();
    // Clip value, source volume and one-shot scale multiply to 0.2. The buffer is interleaved, so
    // indexes 0 and 1 are the two sides of the first sample frame.
    EXPECT_NEAR(backend.LastBuffer()[0], 0.8f * 0.5f * 0.5f, 1e-5f);
    EXPECT_NEAR(backend.LastBuffer()[1], 0.8f * 0.5f * 0.5f, 1e-5f) << "mono reaches both sides";
    // The master volume must reach a voice that is already playing: 0.2 * 0.5 = 0.1 in the next
    // buffer. Muting the source below works on the running one-shot in the same way.
    AudioListener::SetVolume(0.5f);
    m_engine.RunFrame();
    EXPECT_NEAR(backend.LastBuffer()[0], 0.1f, 1e-5f);
    source->SetMute(true);
    m_engine.RunFrame();
    EXPECT_EQ(backend.LastBuffer()[0], 0.0f);
}

// A lazy clip of two headless frames whose synthesis counts its runs.
std::shared_ptr<AudioClip> CountedLazy(int& made, float value = 0.25f) {
    // 1600 samples at 48000 are 1/30 s, two frames of 800. The lambda holds `made` by reference,
    // so the caller's counter has to outlive any synthesis.
    return AudioClip::CreateLazy("lazy", 1600, 1, 48000, [&made, value] {
        ++made;
        return std::vector<float>(1600, value);
    });
}

TEST_F(AudioSourceTest, LazyClipsAreMadeOnlyWhenHeardAndThenOnce) {
    auto& backend = static_cast<NullAudioMixer&>(AudioSystem::Get().Backend());
    AudioSource* source = Source();
    int made = 0;
    const auto clip = CountedLazy(made);

    source->PlayOneShot(clip);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(FramesUntilSilent(*source), 2) << "a clip nobody hears still ends on time";
    EXPECT_EQ(made, 0);
    EXPECT_FALSE(clip->IsPrepared());

    backend.SetListening(true);
    source->PlayOneShot(clip);
    EXPECT_EQ(made, 1) << "made when it starts to be heard, on the playing thread";
    m_engine.RunFrame();
    EXPECT_NEAR(backend.LastBuffer()[0], 0.25f, 1e-5f);
    // The same clip again: the samples from the first synthesis are kept, so the counter stays at
    // 1.
    source->PlayOneShot(clip);
    m_engine.RunFrame();
    EXPECT_EQ(made, 1);

    int madeLater = 0;
    const auto playing = CountedLazy(madeLater);
    // Listening goes off first so that the voice starts without synthesis. Turning it on while the
    // voice is active must then make the samples at once, with no frame run in between.
    backend.SetListening(false);
    source->PlayOneShot(playing);
    backend.SetListening(true);
    EXPECT_EQ(madeLater, 1) << "a voice already playing is made before the mixer reads it";
}

TEST(AudioClipTest, ALazyClipKeepsItsDeclaredLength) {
    // The declared length is 1600, so one case makes too few samples and the other too many.
    for (const size_t made : {1000u, 2000u}) {
        SCOPED_TRACE(made);
        const auto clip = AudioClip::CreateLazy("fitted", 1600, 1, 48000,
                                                [made] { return std::vector<float>(made, 0.5f); });
        // Asked before the samples exist, so the answer has to come from the declaration.
        EXPECT_EQ(clip->Samples(), 1600);
        // Opened before Data(), because that call runs the synthesis and logs the mismatch.
        LogCapture log;
        EXPECT_EQ(clip->Data().size(), 1600u);
        EXPECT_TRUE(log.ContainsPrefix("audio clip fitted was made with"));
        // 1599 is the last valid index. With 1000 samples made it lies in the padding and reads 0;
        // with 2000 it is a made sample and reads 0.5.
        EXPECT_EQ(clip->Sample(1599, 0), made > 1600 ? 0.5f : 0.0f) << "padded with silence or cut";
    }
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndDisableStops) {
    AudioSource* source = Source();
    source->SetClip(Constant(1.0f));
    source->Play();
    m_engine.RunFrames(30);
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    // Paused frames must not move the position: it stays at 30 / 60 = 0.5 s, which leaves exactly
    // 30 frames to play after UnPause.
    m_engine.RunFrames(30);
    EXPECT_NEAR(source->Time(), 0.5f, 1e-4f);
    source->UnPause();
    EXPECT_EQ(FramesUntilSilent(*source), 30);

    source->Play();
    source->GetGameObject()->SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    LogCapture log;
    source->Play();
    EXPECT_TRUE(log.ContainsPrefix("cannot play on a disabled audio source"));
}

TEST_F(AudioSourceTest, AudioClockAdvancesInWholeBuffersWithAFilterCallPerBuffer) {
    AudioSystem& audio = AudioSystem::Get();
    // A headless frame is 800 sample frames, which 1024 does not divide, so the backend has to
    // carry the remainder from one engine frame to the next.
    audio.SetBackend(std::make_unique<NullAudioMixer>(48000, 1024));
    std::vector<double> seen;
    // 2048 values are 1024 sample frames times 2 channels. The lambda refers to the local `seen`,
    // so the filter is removed by its token before the test ends.
    int token = audio.Mixer().AddFilter([&](std::span<float> data, int channels, double dspTime) {
        EXPECT_EQ(data.size(), 2048u);
        EXPECT_EQ(channels, 2);
        seen.push_back(dspTime);
    });
    m_engine.RunFrames(10);
    // 10 frames are 8000 sample frames: seven whole buffers of 1024.
    ASSERT_EQ(seen.size(), 7u);
    for (size_t i = 0; i < seen.size(); ++i) {
        // The time passed to the filter already includes the buffer being filtered, hence i + 1:
        // the first call sees 1024 / 48000 and not 0.
        EXPECT_DOUBLE_EQ(seen[i], 1024.0 * static_cast<double>(i + 1) / 48000.0);
    }
    EXPECT_DOUBLE_EQ(AudioSystem::DspTime(), 7 * 1024.0 / 48000.0);
    audio.Mixer().RemoveFilter(token);
    m_engine.RunFrames(10);
    EXPECT_EQ(seen.size(), 7u);
}

// A device backend mixes on its own thread; the main thread only sees the results.
class ThreadedTestBackend : public AudioMixerBackend {
public:
    // Keeps a plain pointer to the mixer, which is valid until Close. Rendering through this class
    // needs an opened backend.
    bool Open(AudioMixer& mixer) override {
        m_mixer = &mixer;
        return true;
    }
    void Close() override { m_mixer = nullptr; }
    // Ignores the engine's frame time, so running frames alone never moves playback with this
    // backend.
    void Advance(double) override {}
    int SampleRate() const override { return 8000; }
    // 80 frames at 8000 per second make one buffer 10 ms long; two channels make it 160 floats in
    // the render loops below.
    int BufferFrames() const override { return 80; }
    // Joins before returning, so all requested buffers are mixed when the caller goes on to check
    // the sources.
    void PullOnOtherThread(int buffers) {
        std::thread device([this, buffers] {
            std::vector<float> out(160);
            for (int i = 0; i < buffers; ++i) {
                m_mixer->Render(out.data(), 80);
            }
        });
        device.join();
    }
    // Mixes on its own thread until `done`, as a sound device does while the game runs.
    std::thread MixUntil(const std::atomic<bool>& done) {
        // `done` is captured by reference and m_mixer is read without a lock, so the caller keeps
        // the flag alive and the backend open until it has joined the returned thread.
        return std::thread([this, &done] {
            std::vector<float> out(160);
            while (!done.load()) {
                m_mixer->Render(out.data(), 80);
            }
        });
    }

private:
    AudioMixer* m_mixer = nullptr;
};

TEST_F(AudioSourceTest, DeviceThreadDrivesPlayback) {
    auto backend = std::make_unique<ThreadedTestBackend>();
    // The raw pointer is taken before the move, since the audio system owns the backend
    // afterwards.
    ThreadedTestBackend* device = backend.get();
    AudioSystem::Get().SetBackend(std::move(backend));
    AudioSource* source = Source();
    source->SetClip(Constant(1.0f, 0.5f, 8000));
    source->Play();
    m_engine.RunFrames(5);
    EXPECT_TRUE(source->IsPlaying()) << "nothing mixed yet";
    // 100 buffers of 10 ms cover exactly the one second of the clip.
    device->PullOnOtherThread(100);
    EXPECT_FALSE(source->IsPlaying());
}

// Under the thread sanitizer this catches a voice change that skips the mixer's lock.
TEST_F(AudioSourceTest, TheGameChangesItsVoicesWhileTheDeviceThreadMixes) {
    auto backend = std::make_unique<ThreadedTestBackend>();
    ThreadedTestBackend* device = backend.get();
    AudioSystem::Get().SetBackend(std::move(backend));
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 6; ++i) {
        sources.push_back(Source());
    }
    std::atomic<bool> done{false};
    std::thread mixing = device->MixUntil(done);
    for (int round = 0; round < 300; ++round) {
        AudioSource* source = sources[static_cast<size_t>(round) % sources.size()];
        source->SetClip(Constant(0.05f, 0.25f, 8000));
        source->SetVolume(0.1f * static_cast<float>(round % 10));
        source->SetPitch(0.5f + 0.25f * static_cast<float>(round % 4));
        source->SetLoop(round % 5 == 0);
        source->Play();
        if (round % 3 == 0) {
            // Three places on in a ring of six is a different source from the one just played, so
            // the stop can hit a voice from an earlier round while it is being mixed.
            sources[static_cast<size_t>(round + 3) % sources.size()]->Stop();
        }
        if (round % 7 == 0) {
            source->PlayOneShot(Constant(0.02f, 0.5f, 8000), 0.5f);
        }
        m_engine.RunFrame();
    }
    done = true;
    // Joined before the direct pulls below, so two threads do not render at once, and before
    // `done` goes out of scope.
    mixing.join();
    for (AudioSource* source : sources) {
        source->SetLoop(false);
        source->Stop();
    }
    m_engine.RunFrame();
    device->PullOnOtherThread(50);
    for (const AudioSource* source : sources) {
        EXPECT_FALSE(source->IsPlaying());
    }
}

TEST(AudioMixerTest, FullVoiceTableRefusesNewVoices) {
    // The table has room for two voices. Play returns a non-zero handle for each of them and 0
    // when it starts nothing.
    AudioMixer mixer(48000, 2);
    auto clip = Constant(1.0f);
    EXPECT_NE(mixer.Play({clip}), 0u);
    EXPECT_NE(mixer.Play({clip}), 0u);
    EXPECT_EQ(mixer.Play({clip}), 0u);
    EXPECT_EQ(mixer.Play({nullptr}), 0u);
}

} // namespace
} // namespace platform
