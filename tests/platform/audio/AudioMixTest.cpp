/*
 * Mixes clips that hold one constant value, so the expected level of an output sample is a plain
 * sum of value times gain. The first tests drive a mixer directly, buffer by buffer, through its
 * limiter, group limit and voice table. The spatial tests go through the scene instead: an engine
 * frame carries the positions of source and listener to the mixer, whose last buffer is then read.
 * Gains may ease within a buffer, so settled levels are read from its last sample and sudden jumps
 * are looked for at its start.
 */
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioMixer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace platform {
namespace {

constexpr int kRate = 48000;
// At 48000 Hz, 800 frames last 1/60 of a second.
constexpr int kFrames = 800;

std::shared_ptr<const AudioClip> Constant(float value, float seconds = 1.0f) {
    return AudioClip::Create("constant", std::vector<float>(static_cast<size_t>(seconds * kRate), value), 1,
                             kRate);
}

float Peak(const std::vector<float>& buffer) {
    float peak = 0.0f;
    for (float sample : buffer) {
        peak = std::max(peak, std::fabs(sample));
    }
    return peak;
}

// The result is interleaved: front() belongs to the first frame and back() to the last.
std::vector<float> Render(AudioMixer& mixer) {
    std::vector<float> out(static_cast<size_t>(kFrames) * AudioMixer::kChannels);
    mixer.Render(out.data(), kFrames);
    return out;
}

TEST(AudioMixTest, TheBusPassesAQuietMixUntouchedAndNeverLetsALoudOnePastTheCeiling) {
    // Three voices of 0.3 sum to 0.9 and must pass unchanged, while four of 0.5 sum to 2.0 and
    // must be held at the ceiling. The negative case shows that the limiter goes by magnitude.
    struct Case {
        int Voices;
        float Value;
        float Expected;
    } cases[] = {
        {1, 0.5f, 0.5f},
        {3, 0.3f, 0.9f},
        {4, 0.5f, AudioMixer::kLimiterCeiling},
        {40, 0.5f, AudioMixer::kLimiterCeiling},
        {40, -0.5f, AudioMixer::kLimiterCeiling},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Voices);
        AudioMixer mixer(kRate);
        for (int i = 0; i < c.Voices; ++i) {
            mixer.Play({Constant(c.Value), 1, 1.0f, 1.0f, 1.0f, true});
        }
        for (int buffer = 0; buffer < 30; ++buffer) {
            const std::vector<float> out = Render(mixer);
            // This holds from buffer 0 on, so the gain has to be down before the first peak gets
            // out. The next check shows that it then stays steady and does not drift or pump.
            ASSERT_LE(Peak(out), AudioMixer::kLimiterCeiling + 1e-6f) << "buffer " << buffer;
            EXPECT_NEAR(std::fabs(out.back()), c.Expected, 1e-5f) << "buffer " << buffer;
        }
    }
}

TEST(AudioMixTest, AfterAPeakTheBusGainRecoversWithinItsRelease) {
    AudioMixer mixer(kRate);
    // Three voices sum to 1.5 and push the gain down. One is then stopped by voice and one by
    // owner, which leaves a single 0.5 that is still turned down at first.
    const VoiceId loud = mixer.Play({Constant(0.5f), 1, 1.0f, 1.0f, 1.0f, true});
    mixer.Play({Constant(0.5f), 2, 1.0f, 1.0f, 1.0f, true});
    mixer.Play({Constant(0.5f), 3, 1.0f, 1.0f, 1.0f, true});
    Render(mixer);
    mixer.Stop(loud);
    mixer.StopOwner(2);
    EXPECT_LT(Render(mixer).front(), 0.5f) << "the gain still recovers";
    // The cast drops any part of a buffer, so one more is added to cover the full release time.
    // After that the gain must be back at exactly 1.
    const int release = static_cast<int>(AudioMixer::kLimiterReleaseSeconds * kRate / kFrames) + 1;
    for (int i = 0; i < release; ++i) {
        Render(mixer);
    }
    EXPECT_FLOAT_EQ(Render(mixer).front(), 0.5f);
}

TEST(AudioMixTest, AGroupSoundsOnlyItsLoudestVoicesAndTheRestTakeOverWhenTheyStop) {
    AudioMixer mixer(kRate);
    // Group 7 may sound three voices at once.
    mixer.SetGroupLimit(7, 3);
    std::vector<VoiceId> voices;
    for (int i = 1; i <= 10; ++i) {
        // Volumes 0.01 .. 0.10: the three loudest sum to 0.27.
        voices.push_back(mixer.Play({Constant(1.0f), static_cast<uint64_t>(i), 0.01f * static_cast<float>(i),
                                     1.0f, 1.0f, true, false, 0.0, 7}));
    }
    mixer.Play({Constant(0.05f), 99, 1.0f, 1.0f, 1.0f, true});
    EXPECT_NEAR(Render(mixer).back(), 0.27f + 0.05f, 1e-5f) << "a voice of no group always sounds";
    EXPECT_EQ(mixer.AudibleInGroup(7), 3);
    EXPECT_EQ(mixer.ActiveVoiceCount(), 11) << "the silent ones play on";

    // With the 0.10 voice gone, the three loudest left are 0.09, 0.08 and 0.07. The last of these
    // was silent until now.
    mixer.Stop(voices.back());
    const std::vector<float> handover = Render(mixer);
    EXPECT_NEAR(handover.back(), 0.09f + 0.08f + 0.07f + 0.05f, 1e-5f);
    // Spread over 800 frames, a rise of 0.07 is about 0.00009 per frame, far below the limit here;
    // a sudden entry would show as a jump.
    EXPECT_LT(std::fabs(handover[2] - handover[0]), 0.001f) << "the newcomer fades in over the buffer";

    // A limit of -1 lifts the restriction, so all nine remaining voices sound.
    mixer.SetGroupLimit(7, -1);
    Render(mixer);
    EXPECT_EQ(mixer.AudibleInGroup(7), 9);
}

// Voices come and go in a small table (slots reused, the table full at times), with paused ones and stops by
// voice and by owner; after each step every owner and voice lookup, and a fall-off set by owner, must answer
// as a plain record of what was started says.
TEST(AudioMixTest, OwnerAndVoiceLookupsStayRightWhileManyVoicesComeAndGo) {
    constexpr int kSlots = 8;
    constexpr uint64_t kOwners = 5;
    struct Started {
        VoiceId Id;
        uint64_t Owner;
        bool Paused;
        bool Stopped;
    };
    AudioMixer mixer(kRate, kSlots);
    std::vector<Started> held; // not yet collected
    std::vector<VoiceId> gone;
    uint32_t seed = 12345;
    // A small generator with a fixed seed gives the same steps on each run, so a failing step
    // number can be reproduced. The lowest 8 bits are dropped because in such a generator they
    // repeat after short periods.
    const auto next = [&seed](uint32_t range) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % range;
    };
    for (int step = 0; step < 600; ++step) {
        const uint32_t action = next(10);
        // Half of the draws start a voice, which is more than are stopped, so the table fills up
        // at times.
        if (action < 5) {
            const uint64_t owner = 1 + next(kOwners);
            const bool paused = next(4) == 0;
            const VoiceId id = mixer.Play({Constant(0.01f), owner, 1.0f, 1.0f, 1.0f, true, paused});
            // A stopped voice keeps its slot until it is collected. The record therefore holds
            // stopped voices too, and its size tells exactly when the table is full.
            if (held.size() == kSlots) {
                EXPECT_EQ(id, 0u) << "step " << step << ": a full table takes no voice";
            } else {
                ASSERT_NE(id, 0u) << "step " << step;
                held.push_back({id, owner, paused, false});
            }
        } else if (action < 7 && !held.empty()) {
            // The pick may be a voice that was stopped before, so a second stop has to change
            // nothing.
            Started& voice = held[next(static_cast<uint32_t>(held.size()))];
            mixer.Stop(voice.Id);
            voice.Stopped = true;
        } else if (action < 8) {
            // Draws of 5 and 6 also end up here when no voice is held. The owner may have no
            // voices at all.
            const uint64_t owner = 1 + next(kOwners);
            mixer.StopOwner(owner);
            for (Started& voice : held) {
                voice.Stopped = voice.Stopped || voice.Owner == owner;
            }
        } else {
            mixer.CollectFinished();
            // Identifiers of collected voices are kept before their records are erased, so that
            // they can be asked about later.
            for (const Started& voice : held) {
                if (voice.Stopped) {
                    gone.push_back(voice.Id);
                }
            }
            std::erase_if(held, [](const Started& voice) { return voice.Stopped; });
        }

        for (uint64_t owner = 1; owner <= kOwners; ++owner) {
            // A paused voice does not make its owner count as playing.
            const bool expected = std::any_of(held.begin(), held.end(), [owner](const Started& v) {
                return v.Owner == owner && !v.Stopped && !v.Paused;
            });
            EXPECT_EQ(mixer.IsOwnerPlaying(owner), expected) << "step " << step << ", owner " << owner;
        }
        for (const Started& voice : held) {
            EXPECT_EQ(mixer.IsPlaying(voice.Id), !voice.Stopped && !voice.Paused) << "step " << step;
        }
        if (step % 50 == 0) {
            // The slots of these voices may have been taken again, and an old identifier must not
            // answer for the new voice.
            for (VoiceId id : gone) {
                EXPECT_FALSE(mixer.IsPlaying(id)) << "step " << step << ": a collected voice";
            }
            // Only the chosen owner's voices keep their fall-off; the last sample has eased to it.
            const uint64_t heard = 1 + next(kOwners);
            for (uint64_t owner = 1; owner <= kOwners; ++owner) {
                mixer.SetOwnerAttenuation(owner, owner == heard ? 1.0f : 0.0f);
            }
            const auto sounding = std::count_if(held.begin(), held.end(), [heard](const Started& v) {
                return v.Owner == heard && !v.Stopped && !v.Paused;
            });
            // At most eight voices of 0.01 sound, a sum of 0.08, so the limiter does not disturb
            // the count.
            EXPECT_NEAR(Render(mixer).back(), 0.01f * static_cast<float>(sounding), 1e-5f) << "step " << step;
        }
    }
    EXPECT_GT(gone.size(), 100u) << "the churn reuses every slot many times";
}

class SpatialSourceTest : public ::testing::Test {
protected:
    // The engine member is built before this body runs, so the objects are created with it in
    // place. The static_cast checks nothing: the fixture relies on NullAudioMixer being the
    // backend in use.
    SpatialSourceTest() {
        m_backend = &static_cast<NullAudioMixer&>(AudioSystem::Get().Backend());
        m_backend->SetListening(true);
        m_listener = GameObject::Create("listener");
        m_listener->AddComponent<AudioListener>();
        m_source = GameObject::Create("car")->AddComponent<AudioSource>();
        m_source->SetClip(std::const_pointer_cast<AudioClip>(Constant(0.5f)));
        m_source->SetLoop(true);
        m_source->SetSpatial(true);
        // Full level up to a distance of 10, silence from 50 on.
        m_source->SetRolloff(10.0f, 50.0f);
    }
    float Heard() {
        m_engine.RunFrame();
        return m_backend->LastBuffer().back();
    }

    Engine m_engine;
    NullAudioMixer* m_backend = nullptr;
    GameObject* m_listener = nullptr;
    AudioSource* m_source = nullptr;
};

TEST_F(SpatialSourceTest, AWorldSoundFadesWithItsDistanceFromTheListener) {
    // Beyond 10 the level is 10 / distance, so 20 gives 0.5. At 40 that is 0.25, halved again
    // because the sound must reach zero at 50.
    struct Case {
        float Distance;
        float Attenuation;
    } cases[] = {{0.0f, 1.0f},          {10.0f, 1.0f}, {20.0f, 0.5f},
                 {40.0f, 0.25f * 0.5f}, {50.0f, 0.0f}, {80.0f, 0.0f}};
    m_source->Play();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Distance);
        m_source->GetTransform()->SetPosition({0.0f, 0.0f, c.Distance});
        EXPECT_NEAR(m_source->AttenuationAt(Vector3::Zero()), c.Attenuation, 1e-5f);
        // The first frame after the move may still carry the old level, so its result is thrown
        // away.
        Heard();
        EXPECT_NEAR(Heard(), 0.5f * c.Attenuation, 1e-5f) << "the mix follows a frame later";
    }
}

TEST_F(SpatialSourceTest, AStartingSoundIsPlacedAtOnceAndFollowsTheListenerAndTheSource) {
    m_source->GetTransform()->SetPosition({0.0f, 0.0f, 20.0f});
    m_source->Play();
    // At distance 20 the level is 0.5 * 0.5 = 0.25 in the very first buffer, with no easing down
    // from full volume.
    EXPECT_NEAR(Heard(), 0.25f, 1e-5f) << "no loud first buffer";
    m_listener->GetTransform()->SetPosition({0.0f, 0.0f, 20.0f});
    Heard();
    EXPECT_NEAR(Heard(), 0.5f, 1e-5f);

    m_listener->SetActive(false);
    // At 400 a computed level would be 0, so hearing 0.5 shows that the last one was kept.
    m_source->GetTransform()->SetPosition({0.0f, 0.0f, 400.0f});
    Heard();
    EXPECT_NEAR(Heard(), 0.5f, 1e-5f) << "without a listener the last fall-off stands";

    // The listener comes back 380 away from the source, far past the limit of 50, where a spatial
    // source would be silent.
    m_source->SetSpatial(false);
    m_listener->SetActive(true);
    Heard();
    EXPECT_NEAR(Heard(), 0.5f, 1e-5f) << "a source that is not spatial never fades";
}

} // namespace
} // namespace platform
