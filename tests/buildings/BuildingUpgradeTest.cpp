/*
 * Checks how a building upgrades, reacts to its power level and passes through a disaster, using
 * one small house whose level data the fixture edits by hand. Each test places buildings, calls
 * them directly, then reads their fields together with the wallet, the current session, the event
 * count and the model. Those counters and the current session are static or global, so they are
 * set afresh before each test and the session is handed back afterwards. Many tests zero a timer
 * or mark just before the call under test, so that a later value can only come from that call.
 */
#include "LoadingController.h"
#include "ProductionFixture.h"
#include "core/GameContext.h"
#include "platform/math/Random.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/scene/Log.h"
#include "render/ParticlesManager.h"
#include "services/Analytics.h"
#include "vehicles/VehicleComponent.h"

#include <any>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using building_test::LoadingController;

using building_test::ProductionFixture;
using Mode = Building::Mode;
using Collect = Building::CollectType;

// Counts the map's requests to find buildings.
class AssignCounter : public VehicleComponent {
public:
    // Static, so the count covers every instance and outlives the vehicle that carries it; SetUp
    // has to zero it or one test's requests would leak into the next.
    static inline int Requests = 0;

    void Init(Vehicle* baseVehicle) override { (void)baseVehicle; }
    void Tick() override {}
    void Message(VehicleMessage msg, const std::any& data) override {
        (void)data;
        if (msg == VehicleMessage::AssignBuildings) {
            ++Requests;
        }
    }
    float GetSpeedScale() override { return 1.0f; }
};

// A city session whose save mark the test can clear.
class MarkedSession : public Session {
public:
    MarkedSession() : Session(false, false, GameSlot::User1, GameSlot::User1, false) {}
    void ClearSaveMark() { m_isSavePending = false; }
};

// House1 has a second level with two more bays and a reward of 30 coins; it needs power.
class BuildingUpgradeTest : public ProductionFixture {
protected:
    void SetUp() override {
        ProductionFixture::SetUp();
        // The session member lives only as long as this test object, so TearDown must point the
        // current session elsewhere before the object is destroyed.
        Session::SetCurrent(&session);
        Level(EntityType::House1).m_resourceDemand.m_powerRequirement = 1;
        BuildingLevel& second = AddLevel(EntityType::House1, 2);
        // These bays take the house from two to four, which is what makes its upgrade differ from
        // that of a building whose bay count stays the same.
        second.m_carParks.m_slotsAlongBackEdge = {0, 1};
        second.m_coinSupply = {30, 40, 8};
        // Two looks give valid variant indexes 0 and 1 at this level.
        second.m_variants.resize(2);
        analytics = platform::GameObject::Create("Analytics")->AddComponent<Analytics>();
        analytics->GameStart();
        // Zeroed after GameStart, so anything counted while analytics starts up is left out and a
        // test sees only its own events.
        Analytics::EventCount = 0;
        AssignCounter::Requests = 0;
        // A fixed seed makes the random firework waits and light flicker repeat from run to run.
        platform::Random::InitState(7);
    }

    void TearDown() override {
        // Restored before the base teardown, so nothing that runs there sees the test's own
        // session as the current one.
        Session::SetCurrent(&Game::State);
        ProductionFixture::TearDown();
    }

    Building* House(Vector2i offset = {0, 0}) { return Place(EntityType::House1, kTile + offset); }

    MarkedSession session;
    Analytics* analytics = nullptr;
};

TEST_F(BuildingUpgradeTest, AnUpgradeRaisesTheLevelAndRunsItsStepsInOrder) {
    Building* house = House();
    house->SetPowerLevel(1.0f);
    // Going from no power to full power has just started the flicker timer. With it back at zero,
    // a positive value inside the callback must come from the upgrade.
    house->m_flickerLightsTime = 0.0f;
    session.ClearSaveMark();
    // Kept only to compare addresses; it is not followed after the upgrade replaces the model.
    const platform::GameObject* oldModel = house->Model().RootObject();

    struct AtCallback {
        int Level = 0;
        int Bays = 0;
        int Coins = 0;
        float Flicker = 0.0f;
        // Starts at -1, a value no count has, so the later check for 0 also proves that the
        // callback filled it in.
        int Events = -1;
    } seen;
    int callbacks = 0;
    // Takes a snapshot in the middle of the upgrade. Steps that run before the callback show their
    // results here, while the analytics event is still missing and appears only in the check after
    // Upgrade returns.
    house->m_upgradeCallback.Subscribe([&] {
        ++callbacks;
        seen = {house->m_level, house->m_carParks.NumBays(), wallet->Coins(), house->m_flickerLightsTime,
                Analytics::EventCount};
    });

    ASSERT_TRUE(house->Upgrade());
    EXPECT_EQ(house->m_level, 2);
    EXPECT_EQ(house->m_buildingLevel, &Level(EntityType::House1, 2));
    EXPECT_EQ(house->m_buildingLevelNext, nullptr);
    EXPECT_NE(house->Model().RootObject(), oldModel) << "the model is rebuilt for the new level";
    EXPECT_NE(house->Model().RootObject(), nullptr);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(seen.Level, 2);
    EXPECT_EQ(seen.Bays, 4) << "car parks before the callback";
    EXPECT_EQ(seen.Coins, 30) << "build rewards before the callback";
    EXPECT_GT(seen.Flicker, 0.0f) << "a powered building flickers before the callback";
    EXPECT_EQ(seen.Events, 0) << "analytics after the callback";
    EXPECT_EQ(Analytics::EventCount, 1);
    EXPECT_TRUE(session.IsSavePending());
}

TEST_F(BuildingUpgradeTest, AnUpgradeAtTheLastLevelIsRefusedWithoutSideEffects) {
    Building* house = House();
    // Uses up the only further level, so the next call has nowhere to go. The save mark and event
    // count are then cleared, because this first upgrade set both.
    ASSERT_TRUE(house->Upgrade());
    session.ClearSaveMark();
    Analytics::EventCount = 0;
    const platform::GameObject* model = house->Model().RootObject();
    int callbacks = 0;
    house->m_upgradeCallback.Subscribe([&] { ++callbacks; });

    EXPECT_FALSE(house->Upgrade());
    EXPECT_EQ(house->m_level, 2);
    EXPECT_EQ(house->Model().RootObject(), model);
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(Analytics::EventCount, 0);
    EXPECT_FALSE(session.IsSavePending());
    EXPECT_EQ(wallet->Coins(), 30) << "no second reward";
}

TEST_F(BuildingUpgradeTest, OnlyAddedBaysMakeTheMapReassignVehicles) {
    Level(EntityType::House2).m_carParks.m_slotsAlongFrontEdge = {0};
    AddLevel(EntityType::House2, 2);
    Vehicle* citizen = SpawnVehicle(kTile);
    citizen->AddBehaviour<AssignCounter>();

    Building* sameBays = Place(EntityType::House2, kTile + Vector2i{6, 0});
    ASSERT_TRUE(sameBays->Upgrade());
    EXPECT_EQ(AssignCounter::Requests, 0);
    Building* moreBays = House();
    ASSERT_TRUE(moreBays->Upgrade());
    // The counter was still 0 before this house was placed, so the single request covers both its
    // placement and its upgrade.
    EXPECT_EQ(AssignCounter::Requests, 1);
}

TEST_F(BuildingUpgradeTest, FireworksCountWithTheLevelAndTheRarity) {
    struct Row {
        int Level;
        EntityRarity Rarity;
        int Fireworks;
    };
    // The rows fit 1.5 fireworks per level, rounded up, times a rarity factor of 1 for None and
    // Rarity0, then 2, 3 and 5. Level 3 with Rarity1 gives 4.5, rounded to 5, times 2, which is
    // 10.
    const Row rows[] = {
        {2, EntityRarity::Rarity0, 3},  {2, EntityRarity::None, 3},    {2, EntityRarity::Rarity3, 15},
        {3, EntityRarity::Rarity1, 10}, {1, EntityRarity::Rarity2, 6}, {4, EntityRarity::Rarity0, 6},
    };
    Building* house = House();
    for (const Row& row : rows) {
        // Written straight into the field, so levels 3 and 4 can be tried although the house has
        // data for only two.
        house->m_level = row.Level;
        house->m_buildingData->m_entityRarity = row.Rarity;
        EXPECT_EQ(house->UpgradeFireworksCount(), row.Fireworks)
            << "level " << row.Level << " " << platform::EnumToString(row.Rarity);
    }
}

TEST_F(BuildingUpgradeTest, FireworksGoOffOneByOneAfterShortRandomWaits) {
    platform::GameObject* object = platform::GameObject::Create("Particles");
    // Kept inactive while its fields are filled in, so the pool size and root are in place by the
    // time the object is switched on.
    object->SetActive(false);
    auto* particles = object->AddComponent<ParticlesManager>();
    particles->m_fireworksPoolCount = 20;
    platform::Transform* root =
        platform::GameObject::Create("Fireworks", object->GetTransform())->GetTransform();
    auto* system = platform::GameObject::Create("Firework", root)->AddComponent<platform::ParticleSystem>();
    // Far longer than the 1.5 seconds watched below, so no firework reaches the end of its
    // duration during the loop.
    system->Main.Duration = 30.0f;
    system->Main.StartLifetime = {0.1f};
    particles->m_fireworksRoot = root;
    object->SetActive(true);

    Building* house = House();
    ASSERT_TRUE(house->Upgrade());
    std::vector<int> launchFrames;
    int launched = 0;
    // Three waits of at most 25 frames end by frame 75, so 90 frames leave room for all the
    // launches.
    for (int frame = 1; frame <= 90; ++frame) {
        engine.RunFrames(1);
        // Records a frame once however many launches it holds, so two in the same frame would
        // leave the list short and fail the size check.
        if (particles->TaskCount() > launched) {
            launched = particles->TaskCount();
            launchFrames.push_back(frame);
        }
    }
    ASSERT_EQ(launchFrames.size(), 3u) << "a common house reaching level 2";
    // Frame 0 is the upgrade itself, so the first firework must wait as well.
    int previous = 0;
    for (int frame : launchFrames) {
        EXPECT_GE(frame - previous, 6) << "at least 0.1 s apart";
        // At 60 frames a second 0.4 s is 24 frames; the extra one allows for a wait that ends
        // between two frames.
        EXPECT_LE(frame - previous, 25) << "at most 0.4 s apart";
        previous = frame;
    }
}

TEST_F(BuildingUpgradeTest, AnUnpoweredUpgradeDoesNotFlicker) {
    Building* house = House();
    ASSERT_EQ(house->PowerLevel(), 0.0f);
    ASSERT_TRUE(house->Upgrade());
    EXPECT_EQ(house->m_flickerLightsTime, 0.0f);
}

TEST_F(BuildingUpgradeTest, AVariantIsKeptWithinTheLevelsLooks) {
    Building* house = House();
    ASSERT_TRUE(house->Upgrade());
    const struct {
        int Asked;
        // With two looks, 5 is pulled down to 1 and -3 up to 0.
        int Kept;
    } rows[] = {{1, 1}, {5, 1}, {-3, 0}, {0, 0}};
    for (const auto& row : rows) {
        house->ChangeVariant(row.Asked);
        EXPECT_EQ(house->m_variant, row.Kept) << row.Asked;
        EXPECT_NE(house->Model().RootObject(), nullptr);
    }
}

TEST_F(BuildingUpgradeTest, PowerReturningRelaysAndFlickersOnlyFromNothingAndOutsideALoad) {
    struct Row {
        float From;
        float To;
        bool Loading;
        bool Flickers;
    };
    // Only the two rows that go from 0 to a positive level outside a load flicker. The last one
    // asks for 7 and must also end at no more than 1.
    const Row rows[] = {
        {0.3f, 0.6f, false, false}, {0.0f, 0.1f, false, true},  {0.5f, 0.0f, false, false},
        {0.0f, 1.0f, true, false},  {0.0f, 0.0f, false, false}, {0.0f, 7.0f, false, true},
    };
    LoadingController controller;
    Building* house = House();
    for (const Row& row : rows) {
        // The starting level is always set outside a load, since the row before may have left the
        // flag on.
        controller.Loading = false;
        house->SetPowerLevel(row.From);
        // Reaching the starting level can itself start a flicker, for example from 0 to 0.3, so
        // the timer is cleared before the change being tested.
        house->m_flickerLightsTime = 0.0f;
        controller.Loading = row.Loading;
        house->SetPowerLevel(row.To);
        EXPECT_EQ(house->m_flickerLightsTime > 0.0f, row.Flickers) << row.From << " -> " << row.To;
        EXPECT_LE(house->PowerLevel(), 1.0f);
    }
}

TEST_F(BuildingUpgradeTest, ABuildingThatNeedsNoPowerRefusesAPowerLevel) {
    // Must exist before the call, so that the error is captured.
    platform::LogCapture log;
    Building* decoration = Place(EntityType::Decoration1, kTile + Vector2i{6, 0});
    decoration->SetPowerLevel(0.0f);
    EXPECT_EQ(decoration->PowerLevel(), 1.0f);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error,
                             "Building.SetPowerLevel() called for building that doesn't consume power"));
}

TEST_F(BuildingUpgradeTest, LightsFlickerInTheWaveAboveTheirPowerAndSteadyOtherwise) {
    Building* house = House();
    engine.TimeState().DeltaTime = 1.0 / 60.0;
    engine.TimeState().ScaledTime = 0.0;
    struct Row {
        float Power;
        float Threshold;
    };
    // The threshold is twice the distance of the power from one half: 0.9 gives 0.8, 0.5 gives 0,
    // and both 0 and 1 give 1. The nearer to half power, the larger the part of the wave that
    // flickers.
    for (const Row row : {Row{0.5f, 0.0f}, Row{0.9f, 0.8f}, Row{1.0f, 1.0f}, Row{0.0f, 1.0f}}) {
        house->SetPowerLevel(row.Power);
        // Removes the flicker of returning power, leaving only the one that depends on the power
        // level.
        house->m_flickerLightsTime = 0.0f;
        const bool steady = row.Power > 0.5f;
        int toggles = 0;
        bool last = house->UpdatePowerState();
        // 240 frames are four seconds, two full turns of the wave.
        for (int frame = 0; frame < 240; ++frame) {
            engine.TimeState().ScaledTime += 1.0 / 60.0;
            const auto time = static_cast<float>(engine.TimeState().ScaledTime);
            const float phase = std::fmod(time, 2.0f);
            // A triangle that climbs from 0 to 1 and falls back every two seconds; at time 1.5 the
            // phase is 1.5 and the wave 0.5.
            const float wave = phase <= 1.0f ? phase : 2.0f - phase;
            const bool lit = house->UpdatePowerState();
            // Only the steady part is checked frame by frame. Above the threshold the light may be
            // on or off, so there only the toggles are counted.
            if (wave <= row.Threshold) {
                EXPECT_EQ(lit, steady) << row.Power << " at " << time;
            }
            toggles += lit != last ? 1 : 0;
            last = lit;
        }
        if (row.Power == 0.5f) {
            EXPECT_GT(toggles, 20) << "half power flickers almost all the time";
        }
        if (row.Power == 0.0f || row.Power == 1.0f) {
            EXPECT_EQ(toggles, 0) << row.Power;
        }
    }
}

TEST_F(BuildingUpgradeTest, RestoredPowerFlickersForTheConnectTimeThenStaysOn) {
    Building* house = House();
    engine.TimeState().DeltaTime = 1.0 / 60.0;
    house->SetPowerLevel(1.0f);
    ASSERT_FLOAT_EQ(house->m_flickerLightsTime, 2.0f);
    int offFrames = 0;
    // 119 frames stop one short of the two seconds, so every frame read here still falls within
    // the flicker. Full power is otherwise steady, so a dark frame can only come from the timer.
    for (int frame = 0; frame < 119; ++frame) {
        engine.TimeState().ScaledTime += 1.0 / 60.0;
        offFrames += house->UpdatePowerState() ? 0 : 1;
    }
    EXPECT_GT(offFrames, 0);
    // One frame would use up the time left; the others absorb rounding in the sum and show that
    // the timer stops at exactly zero.
    for (int frame = 0; frame < 3; ++frame) {
        house->UpdatePowerState();
    }
    EXPECT_EQ(house->m_flickerLightsTime, 0.0f);
    EXPECT_TRUE(house->UpdatePowerState());
}

TEST_F(BuildingUpgradeTest, ADisasterClearsTheStoresOnceAndEndsInNormal) {
    Level(EntityType::House1).m_coinSupply = {0, 16, 8};
    Building* house = FullHouse();
    Step(*house, 80);
    ASSERT_EQ(house->ActiveCollect(), Collect::Coins);
    // Given a value by hand, so that its clearing can be seen.
    house->m_resourceProduction = 3.0f;
    house->SetDisaster(true);
    EXPECT_EQ(house->GetMode(), Mode::DisasterActive);
    EXPECT_EQ(house->m_coinProduction, 0.0f);
    EXPECT_EQ(house->m_resourceProduction, 0.0f);
    EXPECT_FALSE(house->ReadyToCollect());
    EXPECT_EQ(house->ActiveCollect(), Collect::None);
    // Coins and then None, once each: the panel hears of the lost coins a single time.
    EXPECT_EQ(panels.Collects, (std::vector<Collect>{Collect::Coins, Collect::None}));

    // Refills the store while the disaster is running, so a second activation that cleared again
    // would be noticed.
    house->m_coinProduction = 5.0f;
    house->SetDisaster(true);
    EXPECT_EQ(house->m_coinProduction, 5.0f) << "a second activation changes nothing";
    house->SetDisaster(false);
    EXPECT_EQ(house->GetMode(), Mode::Normal);
}

TEST_F(BuildingUpgradeTest, EndingADisasterThatIsNotActiveLeavesASelectionAlone) {
    Building* house = House();
    house->SetSelected(true);
    house->SetDisaster(false);
    EXPECT_EQ(house->GetMode(), Mode::Selected);
    house->SetDisaster(true);
    house->SetDisaster(false);
    // The earlier selection does not come back: the disaster replaced it, and ending it leads to
    // Normal.
    EXPECT_EQ(house->GetMode(), Mode::Normal);
}

TEST_F(BuildingUpgradeTest, ADisasterOnALiftedBuildingKeepsItLiftedAndStillClearsItsStores) {
    Building* house = FullHouse();
    house->SetLanded(Landing::Lifted, Motion::Instant);
    house->m_coinProduction = 9.0f;
    house->m_isReadyToCollectCoins = true;
    house->SetDisaster(true);
    // The mode stays Lifted, so the cleared store and ready flag are the only signs here that the
    // disaster took effect.
    EXPECT_EQ(house->GetMode(), Mode::Lifted);
    EXPECT_EQ(house->m_coinProduction, 0.0f);
    EXPECT_FALSE(house->m_isReadyToCollectCoins);
}

} // namespace
