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

std::vector<float> Render(AudioMixer& mixer) {
    std::vector<float> out(static_cast<size_t>(kFrames) * AudioMixer::kChannels);
    mixer.Render(out.data(), kFrames);
    return out;
}

TEST(AudioMixTest, TheBusPassesAQuietMixUntouchedAndNeverLetsALoudOnePastTheCeiling) {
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
            ASSERT_LE(Peak(out), AudioMixer::kLimiterCeiling + 1e-6f) << "buffer " << buffer;
            EXPECT_NEAR(std::fabs(out.back()), c.Expected, 1e-5f) << "buffer " << buffer;
        }
    }
}

TEST(AudioMixTest, AfterAPeakTheBusGainRecoversWithinItsRelease) {
    AudioMixer mixer(kRate);
    const VoiceId loud = mixer.Play({Constant(0.5f), 1, 1.0f, 1.0f, 1.0f, true});
    mixer.Play({Constant(0.5f), 2, 1.0f, 1.0f, 1.0f, true});
    mixer.Play({Constant(0.5f), 3, 1.0f, 1.0f, 1.0f, true});
    Render(mixer);
    mixer.Stop(loud);
    mixer.StopOwner(2);
    EXPECT_LT(Render(mixer).front(), 0.5f) << "the gain still recovers";
    const int release = static_cast<int>(AudioMixer::kLimiterReleaseSeconds * kRate / kFrames) + 1;
    for (int i = 0; i < release; ++i) {
        Render(mixer);
    }
    EXPECT_FLOAT_EQ(Render(mixer).front(), 0.5f);
}

TEST(AudioMixTest, AGroupSoundsOnlyItsLoudestVoicesAndTheRestTakeOverWhenTheyStop) {
    AudioMixer mixer(kRate);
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

    mixer.Stop(voices.back());
    const std::vector<float> handover = Render(mixer);
    EXPECT_NEAR(handover.back(), 0.09f + 0.08f + 0.07f + 0.05f, 1e-5f);
    EXPECT_LT(std::fabs(handover[2] - handover[0]), 0.001f) << "the newcomer fades in over the buffer";

    mixer.SetGroupLimit(7, -1);
    Render(mixer);
    EXPECT_EQ(mixer.AudibleInGroup(7), 9);
}

class SpatialSourceTest : public ::testing::Test {
protected:
    SpatialSourceTest() {
        m_backend = &static_cast<NullAudioMixer&>(AudioSystem::Get().Backend());
        m_backend->SetListening(true);
        m_listener = GameObject::Create("listener");
        m_listener->AddComponent<AudioListener>();
        m_source = GameObject::Create("car")->AddComponent<AudioSource>();
        m_source->SetClip(std::const_pointer_cast<AudioClip>(Constant(0.5f)));
        m_source->SetLoop(true);
        m_source->SetSpatial(true);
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
        Heard();
        EXPECT_NEAR(Heard(), 0.5f * c.Attenuation, 1e-5f) << "the mix follows a frame later";
    }
}

TEST_F(SpatialSourceTest, AStartingSoundIsPlacedAtOnceAndFollowsTheListenerAndTheSource) {
    m_source->GetTransform()->SetPosition({0.0f, 0.0f, 20.0f});
    m_source->Play();
    EXPECT_NEAR(Heard(), 0.25f, 1e-5f) << "no loud first buffer";
    m_listener->GetTransform()->SetPosition({0.0f, 0.0f, 20.0f});
    Heard();
    EXPECT_NEAR(Heard(), 0.5f, 1e-5f);

    m_listener->SetActive(false);
    m_source->GetTransform()->SetPosition({0.0f, 0.0f, 400.0f});
    Heard();
    EXPECT_NEAR(Heard(), 0.5f, 1e-5f) << "without a listener the last fall-off stands";

    m_source->SetSpatial(false);
    m_listener->SetActive(true);
    Heard();
    EXPECT_NEAR(Heard(), 0.5f, 1e-5f) << "a source that is not spatial never fades";
}

} // namespace
} // namespace platform
