/*
 * Listens to the sound output of a crowded city for a minute and measures its loudest sample,
 * along with the most cars driving and the most engine loops audible at once. A filter on the
 * mixer collects the peak while the frame loop samples the two counts. The count of cars shows
 * that the load was real, without which the limits on the sound would prove little.
 */
#include "content/audio/AudioContent.h"
#include "map/Map.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioMixer.h"
#include "platform/scene/GameObject.h"
#include "support/Scenario.h"
#include "vehicles/SpawnerHighwayTraffic.h"
#include "vehicles/Vehicle.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <span>

#include <gtest/gtest.h>

namespace {

using scenario::Scenario;

// A simulated minute of a city whose highway runs at rush hour, mixed as a player hears it: the engine loops
// of every car in view, the one-shots of the city, nothing past full scale.
TEST(CityMixTest, ABusyCityNeverClipsAndStillSoundsItsCars) {
    Scenario scenario;
    ASSERT_TRUE(scenario.EnterCityAfterTutorial());
    for (SpawnerHighwayTraffic* spawner : platform::FindObjectsOfType<SpawnerHighwayTraffic>()) {
        // Much shorter waits between spawns fill the highway; the test later demands at least 20
        // cars driving at once.
        spawner->m_spawnPeriodMin = 0.15f;
        spawner->m_spawnPeriodMax = 0.3f;
    }
    platform::AudioSystem& audio = platform::AudioSystem::Get();
    // The cast holds only because scenarios run on the null mixer; with another backend it would
    // be undefined behaviour.
    static_cast<platform::NullAudioMixer&>(audio.Backend()).SetListening(true);
    float peak = 0.0f;
    // The filter writes to a local by reference, so it has to be removed before that local goes
    // out of scope.
    const int filter = audio.Mixer().AddFilter([&peak](std::span<float> samples, int, double) {
        for (float sample : samples) {
            peak = std::max(peak, std::fabs(sample));
        }
    });
    int mostDriving = 0;
    int mostAudible = 0;
    // Frames are run one at a time so that both maxima see each frame, not just the state at the
    // end.
    for (int frame = 0; frame < 60 * 60; ++frame) {
        scenario.RunFrames(1);
        const auto& vehicles = Map::Instance->AllVehicles();
        mostDriving = std::max(
            mostDriving, static_cast<int>(std::count_if(vehicles.begin(), vehicles.end(),
                                                        [](const auto& v) { return v && v->IsDriving; })));
        mostAudible = std::max(mostAudible, audio.Mixer().AudibleInGroup(AudioContent::kCarIdleGroup));
    }
    audio.Mixer().RemoveFilter(filter);
    std::printf("city mix: %d cars driving at most, %d engine loops heard at most, peak %.3f\n", mostDriving,
                mostAudible, static_cast<double>(peak));
    EXPECT_GE(mostDriving, 20) << "a busy road";
    EXPECT_LE(peak, 1.0f);
    // A silent mix would also stay below full scale, so a lower bound is needed as well.
    EXPECT_GT(peak, 0.05f) << "the cars are heard";
    EXPECT_LE(mostAudible, AudioContent::kCarIdleAudible);
}

} // namespace
