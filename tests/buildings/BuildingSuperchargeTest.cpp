/*
 * Tests the supercharge of a workplace from trigger to outcome: the risk it takes on, the
 * stretching while it runs, and the reward or fire at the end. A test places a workplace, triggers
 * it and steps it until idle, either by calling Tick directly or by running whole frames. Direct
 * ticks keep the seeded random roll predictable, while whole frames also let the risk decay and
 * the model follow the stretch. Outcomes are gathered by a recording result object in the fixture.
 * A separate fixture at the end covers reading the tuning values from JSON.
 */
#include "buildings/BuildingSupercharge.h"

#include "BuildingFixture.h"
#include "SuperchargeFakes.h"
#include "buildings/Resource.h"
#include "buildings/ResourceTuning.h"
#include "platform/math/Random.h"
#include "platform/scene/Log.h"
#include "platform/storage/JsonText.h"
#include "progression/GoalManager.h"
#include "vehicles/DisasterManager.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// Gives the tests the running countdown and the stretch timer's two events. It stands outside the
// unnamed namespace, so that a declaration in a header can refer to this same type.
struct BuildingSuperchargeTestAccess {
    static float Timer(const BuildingSupercharge& supercharge) { return supercharge.m_superchargeTimer; }
    static platform::Event<>& LoopEnded(BuildingSupercharge& supercharge) {
        return supercharge.m_stretchTimer.EndLoopCallback;
    }
    static platform::Event<>& Exploded(BuildingSupercharge& supercharge) {
        return supercharge.m_stretchTimer.CustomCallback;
    }
};

namespace {

using building_test::BuildingFixture;
using building_test::RecordingSuperchargeResult;
using platform::LogLevel;
using Access = BuildingSuperchargeTestAccess;

// With these capacities a success should give 100 * 5 = 500 coins and 40 * 2.25 = 90 resources.
constexpr int kCoinCapacity = 100;
constexpr int kResourceCapacity = 40;
// Upper bound for the stepping loops, so that a supercharge that never ends fails a check and does
// not hang the run.
constexpr int kMaxSteps = 2000;

class SuperchargeTest : public BuildingFixture {
protected:
    void SetUp() override {
        BuildingFixture::SetUp();
        // Capacities are set on the type's level before a workplace is placed. A test that wants
        // other values has to change them before it calls Workplace too.
        Level(EntityType::WorkplacePower1).m_coinSupply.m_productionCapacity = kCoinCapacity;
        Level(EntityType::WorkplacePower1).m_resourceSupply.m_productionCapacity = kResourceCapacity;
        disasters = platform::GameObject::Create("Disasters")->AddComponent<DisasterManager>();
        // Gives the frame time that the hand-driven ticks below use.
        StepFrames(1);
    }

    // Uses EXPECT because the ASSERT macros return without a value and so cannot be used in a
    // function that returns one. After a failed placement the caller gets null.
    Building* Workplace() {
        Building* building =
            Place(EntityType::WorkplacePower1, map->PlayGridBottomLeftTile() + Vector2i{10, 10});
        EXPECT_NE(building, nullptr);
        return building;
    }

    // The supercharge dialog's values.
    static void Trigger(Building& building) { building.Supercharge().Trigger(4.0f, 0.2f, 0.5f, 0.7f, 3.3f); }

    // Ticks by hand with no frame running, so nothing else draws from the global generator.
    static int TickUntilIdle(Building& building) {
        // Returns the number of ticks taken. A result of kMaxSteps is treated as not having
        // finished.
        int steps = 0;
        while (building.Supercharge().InProgress() && steps < kMaxSteps) {
            building.Supercharge().Tick();
            ++steps;
        }
        return steps;
    }

    // Runs whole frames, so unlike the ticking version it also lets the building's risk decay on
    // the way.
    int FramesUntilIdle(Building& building) {
        int frames = 0;
        while (building.Supercharge().InProgress() && frames < kMaxSteps) {
            StepFrames(1);
            ++frames;
        }
        return frames;
    }

    RecordingSuperchargeResult results;
    DisasterManager* disasters = nullptr;
};

// Risk is a percentage from 0 to 100. Name becomes part of the test's name, so it has to be unique
// and made of letters and digits.
struct RollCase {
    const char* Name;
    float Risk;
    uint32_t Seed;
};

class SuperchargeRollTest : public SuperchargeTest, public testing::WithParamInterface<RollCase> {};

TEST_P(SuperchargeRollTest, TheSeededRollDecidesBetweenRewardAndFire) {
    const RollCase& c = GetParam();
    Building* building = Workplace();
    building->SuperchargeRiskOfFailure = c.Risk;
    platform::Random::InitState(c.Seed);
    // A separate source with the same seed predicts the roll, which works only while the roll is
    // the first value drawn after InitState. With a risk of 25, a draw of 0.3 gives 30 > 25 and
    // succeeds, while 0.2 gives 20 and fails.
    const bool expected = platform::RandomSource(c.Seed).Value() * 100.0f > c.Risk;
    platform::LogCapture log;

    Trigger(*building);
    // Ticking by hand, with no frame in between, keeps other code from drawing the value that the
    // prediction above relies on.
    ASSERT_LT(TickUntilIdle(*building), kMaxSteps);

    ASSERT_EQ(results.Results, std::vector<bool>{expected});
    EXPECT_EQ(results.Shown.front(), building);
    EXPECT_TRUE(log.Contains(LogLevel::Info, expected ? "Supercharge success!" : "Supercharge failed!"));
    EXPECT_EQ(disasters->IsOnFire(building), !expected);
    // One outcome gives exactly one feedback message, on success and on failure alike.
    ASSERT_EQ(results.Feedbacks.size(), 1u);
    EXPECT_EQ(results.Feedbacks[0].Success, expected);
    EXPECT_FLOAT_EQ(results.Feedbacks[0].Seconds, 9.0f);
    if (expected) {
        EXPECT_EQ(results.Feedbacks[0].Message, "Good job!");
        EXPECT_FLOAT_EQ(building->m_coinProduction, kCoinCapacity * 5.0f);
        EXPECT_FLOAT_EQ(building->m_resourceProduction, kResourceCapacity * 2.25f);
        EXPECT_TRUE(building->m_isReadyToCollectCoins);
        EXPECT_TRUE(building->m_isReadyToCollectResources);
    } else {
        EXPECT_EQ(results.Feedbacks[0].Message, "EVERYTHING IS ON FIRE!!!!");
        EXPECT_FALSE(building->ReadyToCollect());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SuperchargeRollTest,
                         testing::Values(RollCase{"NoRisk", 0.0f, 3}, RollCase{"FullRisk", 100.0f, 3},
                                         RollCase{"HalfRiskSeed1", 50.0f, 1},
                                         RollCase{"HalfRiskSeed2", 50.0f, 2},
                                         RollCase{"HalfRiskSeed9", 50.0f, 9}, RollCase{"HighRisk", 90.0f, 4}),
                         [](const testing::TestParamInfo<RollCase>& info) { return info.param.Name; });

TEST_F(SuperchargeTest, TheExtremesOfRiskAlwaysSucceedOrAlwaysFail) {
    Building* building = Workplace();
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        platform::Random::InitState(seed);
        // Set anew on each round because every trigger raises the stored risk. Even seeds run at
        // no risk and odd ones at full risk.
        building->SuperchargeRiskOfFailure = seed % 2 == 0 ? 0.0f : 100.0f;
        Trigger(*building);
        TickUntilIdle(*building);
    }
    ASSERT_EQ(results.Results.size(), 20u);
    for (size_t i = 0; i < results.Results.size(); ++i) {
        // Index i belongs to seed i + 1, so an odd index means an even seed, which ran at no risk
        // and has to succeed.
        EXPECT_EQ(results.Results[i], i % 2 == 1) << "seed " << i + 1;
    }
}

TEST_F(SuperchargeTest, TheTutorialNeverFailsEvenAtFullRisk) {
    auto* goals = platform::GameObject::Create("Goals")->AddComponent<GoalManager>();
    // A new game starts in the tutorial, which the next line confirms. Without that the five
    // successes at a risk of 100 would not be possible.
    goals->ResetForNewGame();
    ASSERT_TRUE(goals->IsTutorial());
    Building* building = Workplace();
    for (uint32_t seed = 1; seed <= 5; ++seed) {
        platform::Random::InitState(seed);
        building->SuperchargeRiskOfFailure = 100.0f;
        Trigger(*building);
        TickUntilIdle(*building);
    }
    EXPECT_EQ(results.Results, std::vector<bool>(5, true));
    EXPECT_FALSE(disasters->IsOnFire(building));
}

TEST_F(SuperchargeTest, EachSuperchargeRaisesTheRiskItsSuccessorRollsAgainstUpToTheMaximum) {
    Building* building = Workplace();
    ASSERT_FLOAT_EQ(building->SuperchargeRiskOfFailure, 25.0f);

    Trigger(*building);
    EXPECT_FLOAT_EQ(building->Supercharge().RiskOfFailurePercentage(), 25.0f) << "taken before the jump";
    // The jump is 33 points, so 25 becomes 58 at the moment of the trigger. The running
    // supercharge still rolls against the 25 it noted before.
    EXPECT_FLOAT_EQ(building->SuperchargeRiskOfFailure, 58.0f);
    float highestStretch = 0.0f;
    int frames = 0;
    // Same loop as FramesUntilIdle, written out because the highest stretch has to be sampled on
    // each frame.
    while (building->Supercharge().InProgress() && frames < kMaxSteps) {
        StepFrames(1);
        ++frames;
        highestStretch = std::max(highestStretch, building->Model().StretchHeight);
    }
    EXPECT_GT(highestStretch, 0.2f) << "the model follows the stretch";
    EXPECT_FLOAT_EQ(building->Model().StretchHeight, 0.0f) << "idle again";
    // The risk falls by 0.05 a second, and 60 frames make a second. A supercharge of 600 frames
    // would thus leave 58 - 0.5 = 57.5.
    const float decayed = 58.0f - 0.05f * static_cast<float>(frames) / 60.0f;
    EXPECT_NEAR(building->SuperchargeRiskOfFailure, decayed, 1e-3f);

    Trigger(*building);
    EXPECT_NEAR(building->Supercharge().RiskOfFailurePercentage(), decayed, 1e-3f);
    EXPECT_NEAR(building->SuperchargeRiskOfFailure, decayed + 33.0f, 1e-3f);
    FramesUntilIdle(*building);

    // Two jumps have brought the risk to somewhat under 91, so a third would pass 100 and is cut
    // off there. This supercharge is not run to its end, hence just two results.
    Trigger(*building);
    EXPECT_FLOAT_EQ(building->SuperchargeRiskOfFailure, 100.0f) << "capped";
    EXPECT_EQ(results.Results.size(), 2u);
}

TEST_F(SuperchargeTest, TheRiskDecaysToTheMinimumAndNoFurther) {
    Building* building = Workplace();
    // One second of decay takes off 0.05, which would lead to 24.96. The value has to stop at the
    // minimum of 25.
    building->SuperchargeRiskOfFailure = 25.01f;
    StepFrames(60);
    EXPECT_FLOAT_EQ(building->SuperchargeRiskOfFailure, 25.0f);
    building->SuperchargeRiskOfFailure = 10.0f;
    StepFrames(10);
    EXPECT_FLOAT_EQ(building->SuperchargeRiskOfFailure, 10.0f) << "below the minimum is left alone";
}

TEST_F(SuperchargeTest, AWorkplaceWithoutCoinCapacityGetsOnlyTheResourceReward) {
    // Overrides the capacity from SetUp before the building is placed. With nothing to multiply,
    // the coin side must stay at zero and must not be marked as ready.
    Level(EntityType::WorkplacePower1).m_coinSupply.m_productionCapacity = 0;
    Building* building = Workplace();
    building->SuperchargeRiskOfFailure = 0.0f;
    platform::Random::InitState(5);
    Trigger(*building);
    TickUntilIdle(*building);
    ASSERT_EQ(results.Results, std::vector<bool>{true});
    EXPECT_FLOAT_EQ(building->m_coinProduction, 0.0f);
    EXPECT_FALSE(building->m_isReadyToCollectCoins);
    EXPECT_FLOAT_EQ(building->m_resourceProduction, kResourceCapacity * 2.25f);
    EXPECT_TRUE(building->m_isReadyToCollectResources);
}

TEST_F(SuperchargeTest, TheLastStretchWindsDownWithAnExplosionEveryLoop) {
    Building* building = Workplace();
    BuildingSupercharge& supercharge = building->Supercharge();
    EXPECT_FLOAT_EQ(supercharge.Tick(), 0.0f) << "idle";
    // The two counters are declared before the subscriptions whose callbacks hold references to
    // them, so they are destroyed after the subscriptions.
    int loops = 0;
    int explosions = 0;
    platform::EventSubscription loopCount(Access::LoopEnded(supercharge), [&] { ++loops; });
    platform::EventSubscription explosionCount(Access::Exploded(supercharge), [&] { ++explosions; });
    building->SuperchargeRiskOfFailure = 0.0f;

    // A shorter run with faster stretch rates than the dialog's, 2.0 and 4.0 against 0.7 and 3.3,
    // so that several loops fit into one second.
    supercharge.Trigger(1.0f, 0.2f, 0.5f, 2.0f, 4.0f);
    bool woundDown = false;
    float highest = 0.0f;
    int steps = 0;
    while (supercharge.InProgress() && steps < kMaxSteps) {
        const float height = supercharge.Tick();
        ++steps;
        EXPECT_GE(height, 0.0f);
        // The small margin allows for float rounding at the peak of a stretch.
        EXPECT_LE(height, 0.5f + 1e-4f);
        highest = std::max(highest, height);
        // Stays true once a tick has been seen where the countdown is at 0 but the supercharge
        // still runs. That is the last loop being finished, not cut short.
        woundDown = woundDown || (Access::Timer(supercharge) == 0.0f && supercharge.InProgress());
    }
    EXPECT_TRUE(woundDown) << "in progress after the timer ran out, while the last loop finishes";
    EXPECT_GT(highest, 0.2f);
    EXPECT_GE(loops, 3);
    // At least one explosion for each finished loop. An exact match is not required.
    EXPECT_GE(explosions, loops);
    EXPECT_EQ(results.Results.size(), 1u);
    EXPECT_FLOAT_EQ(supercharge.Tick(), 0.0f) << "idle again";
}

TEST_F(SuperchargeTest, TriggersThatCannotWorkAreIgnoredAndAShortOneStillEnds) {
    Building* building = Workplace();
    platform::LogCapture log;
    // A stretch rate of 0 is refused with an error. The trigger must then change nothing, so the
    // risk has to stay at 25 without the jump.
    building->Supercharge().Trigger(4.0f, 0.2f, 0.5f, 0.0f, 3.3f);
    EXPECT_FALSE(building->Supercharge().InProgress());
    EXPECT_FLOAT_EQ(building->SuperchargeRiskOfFailure, 25.0f);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "Supercharge ignored: duration and stretch rates must be above 0"));

    Trigger(*building);
    // If this call were taken, the risk would go up by another 33 to 91, and a second outcome
    // could follow.
    Trigger(*building);
    EXPECT_FLOAT_EQ(building->SuperchargeRiskOfFailure, 58.0f) << "a second trigger while running is ignored";
    TickUntilIdle(*building);
    EXPECT_EQ(results.Results.size(), 1u);

    building->Supercharge().Trigger(0.001f, 0.2f, 0.5f, 0.7f, 3.3f);
    EXPECT_LT(TickUntilIdle(*building), kMaxSteps);
    EXPECT_EQ(results.Results.size(), 2u) << "shorter than a frame, still one stretch and an outcome";
}

// Needs no city or building, only a Resource to receive the values, so it does not build on the
// larger fixture.
class SuperchargeTuningTest : public testing::Test {
protected:
    void SetUp() override {
        // The test provokes errors on purpose, and these would clutter the console. The setting is
        // global, so TearDown turns it back on.
        platform::Log::SetConsoleEnabled(false);
        resource = platform::GameObject::Create("Resource")->AddComponent<Resource>();
    }
    void TearDown() override { platform::Log::SetConsoleEnabled(true); }

    // Parses one table as the game would. If the conversion fails, the check is recorded and a
    // default tuning is returned, so the caller can go on to ApplyTo without handling an empty
    // optional.
    static ResourceTuning Read(const char* json) {
        std::optional<ResourceTuning> tuning =
            platform::FromJson<ResourceTuning>(*platform::ParseJsonObject(json, nullptr), nullptr);
        EXPECT_TRUE(tuning.has_value());
        return tuning.value_or(ResourceTuning{});
    }

    platform::Engine engine;
    Resource* resource = nullptr;
};

TEST_F(SuperchargeTuningTest, UsableValuesAreTakenAndOthersLoggedWithTheDefaultKept) {
    Read(R"({"SuperchargeRiskOfFailureMin": 10, "SuperchargeRiskOfFailureMax": 80,
             "SuperchargeRiskOfFailureJumpAmount": 20, "SuperchargeRiskOfFailureDecayRate": 0.5,
             "SuperchargeCapacityMultiplierCoins": 3, "SuperchargeCapacityMultiplierResources": 1.5})")
        .ApplyTo(*resource);
    const Resource::SuperchargeSettings& s = resource->m_superchargeSettings;
    EXPECT_FLOAT_EQ(s.RiskOfFailureMin, 10.0f);
    EXPECT_FLOAT_EQ(s.RiskOfFailureMax, 80.0f);
    EXPECT_FLOAT_EQ(s.RiskOfFailureJumpAmount, 20.0f);
    EXPECT_FLOAT_EQ(s.RiskOfFailureDecayRate, 0.5f);
    EXPECT_FLOAT_EQ(s.CapacityMultiplierCoins, 3.0f);
    EXPECT_FLOAT_EQ(s.CapacityMultiplierResources, 1.5f);

    // Logged is the field name that must follow "resources table: " in the error. Minimum and
    // maximum are checked as a pair, so both of their rows expect the joint name: one has 90 above
    // 50, the other a maximum above 100 percent.
    struct Bad {
        const char* Json;
        const char* Logged;
    };
    for (const Bad& bad :
         {Bad{R"({"SuperchargeRiskOfFailureMin": 90, "SuperchargeRiskOfFailureMax": 50})",
              "SuperchargeRiskOfFailureMin/Max"},
          Bad{R"({"SuperchargeRiskOfFailureMax": 150})", "SuperchargeRiskOfFailureMin/Max"},
          Bad{R"({"SuperchargeRiskOfFailureJumpAmount": -1})", "SuperchargeRiskOfFailureJumpAmount"},
          Bad{R"({"SuperchargeRiskOfFailureDecayRate": -0.1})", "SuperchargeRiskOfFailureDecayRate"},
          Bad{R"({"SuperchargeCapacityMultiplierCoins": 0})", "SuperchargeCapacityMultiplierCoins"}}) {
        platform::LogCapture log;
        Read(bad.Json).ApplyTo(*resource);
        EXPECT_TRUE(log.ContainsPrefix(std::string("resources table: ") + bad.Logged)) << bad.Json;
    }
    // The first table had set this to 3. The later tables bring no usable value for it, so it
    // reads as the default 5 again.
    EXPECT_FLOAT_EQ(s.CapacityMultiplierCoins, 5.0f) << "the zero is not taken";
}

} // namespace
