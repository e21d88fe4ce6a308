/*
 * Covers how sounds get from a request to an audio source, what the shipped audio content holds,
 * and how a smooth clock tracks the mixer's time. The manager keeps a pool of sources: a request
 * takes the one at the front and moves it to the back, so the tests find the next source at the
 * front and the last one used at the back. Settings, the random generator, the manager instance
 * and the clock's readings are static, so they are reset or replaced between steps. Time moves
 * only when a test runs engine frames.
 */
#include "core/AudioManager.h"

#include "content/audio/AudioContent.h"
#include "core/AudioClock.h"
#include "core/GameSettings.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSynth.h"
#include "platform/audio/AudioSystem.h"
#include "platform/math/Random.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using platform::AudioSource;

// Each call makes a new clip, and the tests compare clips by pointer, so two clips are equal only
// if they came from the same call.
AudioClipPtr TestClip(const std::string& name, float seconds = 1.0f) {
    return platform::AudioSynth::ToClip(name, platform::AudioSynth::Tone(440.0f, seconds));
}

class AudioManagerTest : public testing::Test {
protected:
    AudioManagerTest() {
        GameSettings::ResetToDefaults();
        // The fixed seed makes the random draws of the tests repeatable.
        platform::Random::InitState(7);
        m_click = TestClip("click");
        m_chimes = {TestClip("chime0"), TestClip("chime1"), TestClip("chime2")};
        // The list has a hole at index 1 and five entries in all; the tests of empty and
        // out-of-range indices rely on both.
        m_indexed = {TestClip("i0"), nullptr, TestClip("i2"), TestClip("i3"), TestClip("i4")};
        m_manager = Install({{AudioType::ClickButton, {m_click}}, {AudioType::CollectResources, m_chimes}});
    }
    // The settings are static and outlive the fixture, so a volume changed by one test would
    // otherwise carry over into the next.
    ~AudioManagerTest() override { GameSettings::ResetToDefaults(); }

    // Builds a manager with the given clips by kind, the indexed list and a looping five-second
    // music source as its child. AddComponent runs while all of these are still empty, so the
    // manager can set itself up from them only later; the construction scope spans the whole
    // assembly for that reason.
    AudioManager* Install(std::vector<AudioPair> pairs) {
        platform::ConstructionScope scope;
        auto* manager = platform::GameObject::Create("AudioManager")->AddComponent<AudioManager>();
        manager->m_audioClips = std::move(pairs);
        manager->audioClip = m_indexed;
        auto* music =
            platform::GameObject::Create("BGM", manager->GetTransform())->AddComponent<AudioSource>();
        music->SetClip(TestClip("music", 5.0f));
        music->SetLoop(true);
        manager->AudioSourceBGM = music;
        return manager;
    }

    // The source the last request took: the pool moves it to the end.
    AudioSource* LastTaken() const { return m_manager->AudioSourcePool.back().Get(); }

    // Declared first so that it exists before the constructor body creates clips and objects, and
    // is destroyed after the clip pointers below.
    platform::Engine m_engine;
    AudioClipPtr m_click;
    std::vector<AudioClipPtr> m_chimes;
    std::vector<AudioClipPtr> m_indexed;
    // Points at a component that lives on a game object. A test that destroys that object has to
    // assign this again before LastTaken is used.
    AudioManager* m_manager = nullptr;
};

TEST_F(AudioManagerTest, ThePoolHoldsAHundredQuietSourcesUnderItsOwnObject) {
    ASSERT_EQ(m_manager->AudioSourcePool.size(), 100u);
    platform::GameObject* pool = m_manager->AudioSourcePool.front()->GetGameObject();
    EXPECT_EQ(pool->GetName(), "AudioSourcePool");
    EXPECT_EQ(pool->GetTransform()->Parent(), m_manager->GetTransform());
    std::set<AudioSource*> distinct;
    for (const auto& source : m_manager->AudioSourcePool) {
        distinct.insert(source.Get());
        EXPECT_FALSE(source->Loop());
        EXPECT_FALSE(source->IsPlaying());
    }
    // A set drops repeats, so a size of 100 proves that no source is in the pool twice.
    EXPECT_EQ(distinct.size(), 100u);
}

// No frame runs between the requests, so the earlier sounds have not ended when the pool comes
// round. Request 101, at index 100, takes the first source again although it is still playing.
TEST_F(AudioManagerTest, The101stSoundPlaysOnTheFirstSource) {
    std::vector<AudioSource*> taken;
    for (int i = 0; i < 101; ++i) {
        AudioManager::SoundPlay(AudioType::ClickButton);
        taken.push_back(LastTaken());
        EXPECT_TRUE(taken.back()->IsPlaying());
    }
    EXPECT_EQ(std::set<AudioSource*>(taken.begin(), taken.begin() + 100).size(), 100u);
    EXPECT_EQ(taken[100], taken[0]);
}

// Even a request that finds no clip uses up a source: the pool turns and the pitch is set, but
// nothing plays.
TEST_F(AudioManagerTest, EveryEntryPointTakesTheNextSourceAndSetsItsPitch) {
    struct Case {
        const char* Name;
        // A plain function pointer is enough because the lambdas below capture nothing; they reach
        // the manager through its static functions.
        void (*Call)();
        bool Plays;
        float Pitch;
    };
    const Case cases[] = {
        {"a kind with clips", [] { AudioManager::SoundPlay(AudioType::ClickButton); }, true, 1.0f},
        {"a kind without clips", [] { AudioManager::SoundPlay(AudioType::Fireworks); }, false, 1.0f},
        {"an index", [] { AudioManager::SoundPlay(2); }, true, 1.0f},
        {"an empty index", [] { AudioManager::SoundPlay(1); }, false, 1.0f},
        {"an index with pitch", [] { AudioManager::SoundPlayWithPitch(3, 1.7f); }, true, 1.7f},
        {"a clip", [] { AudioManager::SoundPlay(AudioManager::GetRandomClip(AudioType::ClickButton)); }, true,
         1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        AudioSource* next = m_manager->AudioSourcePool.front().Get();
        // Starts from a pitch that no case expects, so a call that left the pitch alone would fail
        // the check, also where 1.0 is expected.
        next->SetPitch(0.3f);
        c.Call();
        EXPECT_EQ(LastTaken(), next);
        EXPECT_EQ(next->IsPlaying(), c.Plays);
        EXPECT_FLOAT_EQ(next->Pitch(), c.Pitch);
    }
}

// The requests would be heard with the sound on: index 2 holds a clip, and a delay of zero plays
// at once. Silence therefore comes from the setting alone, and no frames need to run.
TEST_F(AudioManagerTest, NothingPlaysOrAdvancesWhileTheSoundIsOff) {
    GameSettings::SoundVolume = 0;
    AudioSource* next = m_manager->AudioSourcePool.front().Get();
    AudioManager::SoundPlay(AudioType::ClickButton);
    AudioManager::SoundPlay(2);
    AudioManager::SoundPlayWithPitch(2, 2.0f);
    AudioManager::SoundPlay(m_click);
    AudioManager::SoundPlayCoroutine(2, 0.0f);
    // The pool must not turn either: the same source is still at the front after five requests.
    EXPECT_EQ(m_manager->AudioSourcePool.front().Get(), next);
    EXPECT_TRUE(std::none_of(m_manager->AudioSourcePool.begin(), m_manager->AudioSourcePool.end(),
                             [](const auto& source) { return source->IsPlaying(); }));
}

// The valid indices are 0 to 4, so 9 and -1 test both ends. The error names the index and the size
// of the list, and the call returns normally.
TEST_F(AudioManagerTest, AnIndexOutsideTheListIsAContentError) {
    platform::LogCapture log;
    AudioManager::SoundPlay(9);
    AudioManager::SoundPlayWithPitch(-1, 1.0f);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "no audio clip at index 9: the list holds 5"));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "no audio clip at index -1: the list holds 5"));
}

TEST_F(AudioManagerTest, ADelayedSoundWaitsScaledTimeAndADelayOfZeroPlaysAtOnce) {
    AudioSource* first = m_manager->AudioSourcePool.front().Get();
    AudioManager::SoundPlayCoroutine(2, 0.0f);
    EXPECT_TRUE(first->IsPlaying());

    // The first sound moved its source to the back, so the front is now a different one. Nothing
    // else is requested before the delay ends, so this is the source the delayed sound gets.
    AudioSource* second = m_manager->AudioSourcePool.front().Get();
    AudioManager::SoundPlayCoroutine(3, 0.5f);
    // Half a second is 30 frames at sixty frames a second. The checks stand at 29 and 31 frames,
    // which leaves one frame of slack for rounding on either side.
    m_engine.RunFrames(29);
    EXPECT_FALSE(second->IsPlaying());
    m_engine.RunFrames(2);
    EXPECT_TRUE(second->IsPlaying());
}

// With three clips and the one at index 2 played last, index 0 is drawn directly with a chance of
// 1/3. Index 2 is also drawn with 1/3 and then steps up or down evenly: up wraps to 0, down gives
// 1. Index 0 thus gets 1/3 + 1/6 = 1/2.
TEST_F(AudioManagerTest, NoDuplicateDrawsAvoidTheLastClipAndWrapAtBothEnds) {
    const AudioClipPtr& first = m_chimes.front();
    const AudioClipPtr& last = m_chimes.back();
    EXPECT_EQ(AudioManager::GetRandomNoDuplicateClip(AudioType::ClickButton, m_click), m_click)
        << "a kind's only clip comes back even when it was the last";
    EXPECT_EQ(AudioManager::GetRandomNoDuplicateClip(AudioType::Fireworks, nullptr), nullptr);

    struct Case {
        const char* Name;
        AudioClipPtr Last;
        AudioClipPtr ReachedOnlyByWrapping;
    };
    const Case cases[] = {
        {"the last index stepping up wraps to the first", last, first},
        {"the first index stepping down wraps to the last", first, last},
    };
    // Over 3000 draws a share of one half has a standard deviation of about 0.009, so the
    // tolerance of 0.04 is more than four of them. Without the wrapping step the share would stay
    // near 0.33 and fail.
    constexpr int kDraws = 3000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::map<AudioClipPtr, int> counts;
        for (int i = 0; i < kDraws; ++i) {
            ++counts[AudioManager::GetRandomNoDuplicateClip(AudioType::CollectResources, c.Last)];
        }
        EXPECT_EQ(counts.count(c.Last), 0u);
        // Drawn directly a third of the time, and through a step from the last clip half of the other third.
        EXPECT_NEAR(counts[c.ReachedOnlyByWrapping] / static_cast<double>(kDraws), 0.5, 0.04);
    }
}

TEST_F(AudioManagerTest, ContentFaultsAreLoggedAndTheUsableClipsKept) {
    // The fixture's manager has to go first, because a second one refuses to start while the first
    // is alive.
    platform::DestroyImmediate(m_manager->GetGameObject());
    platform::LogCapture log;
    const AudioClipPtr replacement = TestClip("replacement");
    m_manager = Install({{AudioType::ClickButton, {m_click}},
                         {AudioType::ClickButton, {replacement}},
                         {AudioType::Fanfare1, {}},
                         {AudioType::Cheering, {nullptr, m_click}}});
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning,
                             "audio type ClickButton is listed more than once: the last list wins"));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "audio type Fanfare1 has no clips"));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "audio type Cheering lists a missing clip"));
    // The later list replaces the earlier one as a whole; the two are not joined.
    EXPECT_EQ(m_manager->ClipsOf(AudioType::ClickButton), std::vector<AudioClipPtr>{replacement});
    EXPECT_TRUE(m_manager->ClipsOf(AudioType::Fanfare1).empty());
    // Only the null entry is dropped, and the rest of the list stays usable.
    EXPECT_EQ(m_manager->ClipsOf(AudioType::Cheering), std::vector<AudioClipPtr>{m_click});
}

TEST_F(AudioManagerTest, MusicPlaysOnlyWhileTheMusicSettingIsOn) {
    GameSettings::MusicVolume = 0;
    AudioManager::MusicPlay();
    EXPECT_FALSE(AudioManager::IsMusicPlaying());
    GameSettings::MusicVolume = 100;
    AudioManager::MusicPlay();
    EXPECT_TRUE(AudioManager::IsMusicPlaying());
    // The music clip lasts 5 seconds, and 400 frames are about 6.7 seconds at sixty frames a
    // second, so only a looping source is still playing.
    m_engine.RunFrames(400);
    EXPECT_TRUE(AudioManager::IsMusicPlaying()) << "the music loops";
    AudioManager::MusicStop();
    EXPECT_FALSE(AudioManager::IsMusicPlaying());
}

TEST_F(AudioManagerTest, ASecondManagerRefusesToStart) {
    platform::LogCapture log;
    // Created outside a construction scope, so the refusal is already in the log on the next line.
    platform::GameObject::Create("Second")->AddComponent<AudioManager>();
    EXPECT_TRUE(
        log.Contains(platform::LogLevel::Warning, "attempted to create more than one AudioManager instance"));
    EXPECT_EQ(AudioManager::Instance, m_manager);
}

// Kept first in this file: the clip library is one per process and the next test makes its clips.
TEST(AudioContentTest, ClipsAreMadeOnlyWhenHeardAndAtTheirDeclaredLengths) {
    platform::Engine engine;
    AudioManager* manager = nullptr;
    {
        platform::ConstructionScope scope;
        manager = platform::GameObject::Create("AudioManager")->AddComponent<AudioManager>();
        AudioContent::Install(*manager);
    }
    // Even a source that has been playing for 30 frames must not cause its clip to be made.
    manager->AudioSourceBGM->Play();
    engine.RunFrames(30);
    EXPECT_TRUE(manager->AudioSourceBGM->IsPlaying());

    std::vector<AudioClipPtr> clips = AudioContent::IndexedClips();
    clips.push_back(AudioContent::MusicLoop());
    for (const AudioPair& pair : AudioContent::SoundsByKind()) {
        clips.insert(clips.end(), pair.m_clips.begin(), pair.m_clips.end());
    }
    // All clips are checked before the next loop prepares the first one; in a single loop, a clip
    // listed twice would already be prepared at its second visit.
    for (const AudioClipPtr& clip : clips) {
        EXPECT_FALSE(clip->IsPrepared()) << clip->Name() << " was made though the null mixer hears nothing";
    }
    for (const AudioClipPtr& clip : clips) {
        // A new capture for each clip ties a warning to the clip that caused it.
        platform::LogCapture log;
        clip->Prepare();
        EXPECT_EQ(log.Count(platform::LogLevel::Warning), 0u)
            << clip->Name() << ": the declared length is wrong";
    }
}

TEST(AudioContentTest, EveryKindResolvesToAShortAudibleClip) {
    platform::Engine engine;
    AudioManager* manager = nullptr;
    {
        platform::ConstructionScope scope;
        manager = platform::GameObject::Create("AudioManager")->AddComponent<AudioManager>();
        AudioContent::Install(*manager);
    }
    std::set<std::string> names;
    // Relies on the kinds being numbered from 0 up to Cheering without gaps; a kind added after
    // Cheering would not be visited.
    for (int value = 0; value <= static_cast<int>(AudioType::Cheering); ++value) {
        const auto type = static_cast<AudioType>(value);
        SCOPED_TRACE(platform::EnumToString(type));
        const std::vector<AudioClipPtr>& clips = manager->ClipsOf(type);
        ASSERT_FALSE(clips.empty());
        for (const AudioClipPtr& clip : clips) {
            // The set spans all kinds, so one clip name used by two kinds fails just like a repeat
            // within one kind.
            EXPECT_TRUE(names.insert(clip->Name()).second) << "clips of different sounds are distinct";
            EXPECT_GT(clip->Length(), 0.01f);
            EXPECT_LT(clip->Length(), 2.0f);
            const auto data = clip->Data();
            // Finds the sample farthest from zero in either direction: of 0.5 and -0.8 it picks
            // -0.8, which gives a peak of 0.8.
            const float peak = std::abs(*std::max_element(
                data.begin(), data.end(), [](float a, float b) { return std::abs(a) < std::abs(b); }));
            EXPECT_GT(peak, 0.1f);
            EXPECT_LE(peak, 1.0f);
        }
    }
    ASSERT_GT(manager->audioClip.size(), static_cast<size_t>(AudioContent::kTickClip));
    EXPECT_NE(manager->audioClip[AudioContent::kCleanUpClip], nullptr);
    EXPECT_NE(manager->audioClip[AudioContent::kTickClip], nullptr);
    ASSERT_TRUE(manager->AudioSourceBGM);
    EXPECT_TRUE(manager->AudioSourceBGM->Loop());
    EXPECT_GT(manager->AudioSourceBGM->Clip()->Length(), 4.0f);
}

// The clock keeps an offset that turns stopwatch time into audio time. The first buffer sets it
// outright, 1.0 - 0.25 = 0.75, and later buffers only nudge it, so that the smooth time does not
// jump.
TEST(AudioClockTest, TheSmoothClockFollowsTheAudioClockAndCorrectsItsDrift) {
    platform::Engine engine;
    platform::GameObject::Create("AudioClock")->AddComponent<AudioClock>();
    EXPECT_EQ(AudioClock::dspTimeContinuous(), AudioClock::dspTimeQuantised()) << "before the first buffer";

    AudioClock::ResetClock();
    AudioClock::OnAudioBuffer(1.0, 0.25);
    EXPECT_DOUBLE_EQ(AudioClock::cpuOffset.load(), 0.75);
    EXPECT_EQ(AudioClock::deltaCount.load(), 1);
    // The stopwatch moved on but the audio time did not, so this buffer must not be counted as
    // drift.
    AudioClock::OnAudioBuffer(1.0, 0.3);
    EXPECT_EQ(AudioClock::deltaCount.load(), 1) << "a repeated audio time is ignored";

    // The stopwatch runs 1% fast against 10 ms buffers: replay the correction with a simple oracle.
    double offset = 0.75;
    double accum = 0.0;
    int64_t count = 1;
    // Buffer i is off by -0.0001 * i. The count starts at 1 for the first buffer, so the first
    // correction comes at i = 99, with a sum of -0.495, and moves the offset by -0.495 / 100 * 0.1
    // = -0.000495. The second comes at i = 199, which leaves a count of 51 at the end.
    for (int i = 1; i <= 250; ++i) {
        const double dsp = 1.0 + 0.01 * i;
        const double cpu = 0.25 + 0.0101 * i;
        AudioClock::OnAudioBuffer(dsp, cpu);
        accum += dsp - (cpu + offset);
        if (++count == 100) {
            // Only a tenth of the average error is applied per hundred buffers, which spreads a
            // correction over time.
            offset += accum / 100.0 * 0.1;
            accum = 0.0;
            count = 0;
        }
    }
    EXPECT_NEAR(AudioClock::cpuOffset.load(), offset, 1e-12);
    EXPECT_LT(AudioClock::cpuOffset.load(), 0.75) << "a fast stopwatch is pulled back";
    EXPECT_EQ(AudioClock::deltaCount.load(), count);
    EXPECT_DOUBLE_EQ(AudioClock::lastDspTime.load(), 3.5);
}

TEST(AudioClockTest, TheMixerDrivesTheClockEveryBuffer) {
    platform::Engine engine;
    platform::GameObject* object = platform::GameObject::Create("AudioClock");
    object->AddComponent<AudioClock>();
    engine.RunFrames(3);
    EXPECT_GT(AudioClock::lastDspTime.load(), 0.0);
    // Equal to the mixer's own time, so the clock has received the latest buffer and is not one
    // behind.
    EXPECT_DOUBLE_EQ(AudioClock::lastDspTime.load(), platform::AudioSystem::DspTime());
    platform::DestroyImmediate(object);
    // The reading is static and can still be read after the component is gone. The mixer keeps
    // running for three more frames, so an unchanged value shows that the listener was removed.
    const double stopped = AudioClock::lastDspTime.load();
    engine.RunFrames(3);
    EXPECT_EQ(AudioClock::lastDspTime.load(), stopped) << "a destroyed clock no longer listens";
    EXPECT_EQ(AudioClock::Instance, nullptr);
}

} // namespace
