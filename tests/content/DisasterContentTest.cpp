/*
 * Checks how disaster settings travel from JSON text into the components that run disasters, and
 * how the scene's disaster objects are put together. A table is read or parsed first and then
 * applied to the manager, fire, saucer and airplane, where the tests look at the resulting fields.
 * Each test sets up an engine before it creates game objects. The last test goes through the scene
 * installer instead and looks at the wired parts.
 */
#include "content/vehicles/DisasterContent.h"

#include "content/vehicles/DisasterLink.h"
#include "content/vehicles/DisasterTable.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Transform.h"
#include "platform/tween/TweenAnimation.h"
#include "vehicles/Airplane.h"
#include "vehicles/DisasterManager.h"
#include "vehicles/Fire.h"
#include "vehicles/Ufo.h"

#include <gtest/gtest.h>

namespace {

TEST(DisasterContentTest, TheShippedTableReadsWholeAndEveryValueIsTaken) {
    platform::Engine engine;
    platform::LogCapture log;
    const DisasterTable table = DisasterTable::Read(DisasterTable::TablePath());
    platform::GameObject* root = platform::GameObject::Create("Disasters");
    Fire* fire = root->AddComponent<Fire>();
    DisasterManager* manager = root->AddComponent<DisasterManager>();
    table.ApplyTo(*manager, *fire);
    Ufo* ufo = DisasterContent::CreateUfo(table, root->GetTransform());
    platform::GameObject* planeObject = platform::GameObject::Create("Plane");
    Airplane* plane = planeObject->AddComponent<Airplane>();
    table.ApplyTo(*plane);
    // Asked after the table has gone into all four components, so that a complaint from any of
    // these steps shows here.
    EXPECT_TRUE(log.Messages(platform::LogLevel::Error).empty());
    EXPECT_EQ(manager->m_minSpawnLevel, 3);
    EXPECT_LE(fire->m_minFireTime, fire->m_maxFireTime);
    EXPECT_FALSE(ufo->m_maxTapsPerLevel.empty());
    EXPECT_FALSE(ufo->m_rewardPool.empty());
    // The light colours come in two lists, and each is asked for two entries or more.
    EXPECT_GE(ufo->m_lightColors1.size(), 2u);
    EXPECT_GE(ufo->m_lightColors2.size(), 2u);
    EXPECT_GE(plane->m_takeoffCurve.Evaluate(10.0f), 1.0f) << "the take-off reaches cruising height";
    EXPECT_LE(plane->m_landingCurve.Evaluate(1.0f), 0.0f) << "the roll-out ends on the ground";
}

// Each case spoils a single setting. All the checked defaults are then compared in all cases, so a
// case also shows that its bad value leaves the other settings alone.
TEST(DisasterContentTest, ValuesThatCannotWorkAreLoggedAndTheDefaultsKept) {
    struct Case {
        const char* Name;
        const char* Json;
        const char* Log;
    };
    const Case cases[] = {
        {"spawn range upside down", R"({"MinSpawnTime": 500, "MaxSpawnTime": 100})",
         "disaster table: spawn time must run from above 0 up (is 500 to 100); keeping the default"},
        {"a level needing no taps", R"({"UfoMaxTapsPerLevel": [3, 0]})",
         "disaster table: UfoMaxTapsPerLevel must hold 1 or more taps per level; keeping the default"},
        {"a reward in expansion cards", R"({"UfoRewardPool": [{"Currency": "ExpansionCards", "Amount": 5}]})",
         "disaster table: UfoRewardPool must pay coins or gems, above 0 each; keeping the default"},
        {"a take-off that stays low", R"({"AirplaneTakeoffCurve": [[0, 0], [1, 0.5]]})",
         "disaster table: AirplaneTakeoffCurve must end at 1 or more; keeping the default"},
        {"a colour of three bytes", R"({"UfoLightColors1": [[255, 0, 0]]})",
         "disaster table: UfoLightColors1 must be four values from 0 to 255; keeping the default"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new engine and log for each case, so that neither objects nor messages of one case
        // reach the next.
        platform::Engine engine;
        platform::LogCapture log;
        const DisasterTable table = DisasterTable::Parse(c.Json, "test");
        platform::GameObject* root = platform::GameObject::Create("Disasters");
        Fire* fire = root->AddComponent<Fire>();
        DisasterManager* manager = root->AddComponent<DisasterManager>();
        table.ApplyTo(*manager, *fire);
        Ufo* ufo = platform::GameObject::Create("Ufo")->AddComponent<Ufo>();
        table.ApplyTo(*ufo);
        Airplane* plane = platform::GameObject::Create("Plane")->AddComponent<Airplane>();
        table.ApplyTo(*plane);
        // Compares the whole list, so the case must log exactly its own message and no second
        // error.
        EXPECT_EQ(log.Messages(platform::LogLevel::Error), std::vector<std::string>{c.Log});
        // In the first case the range of 500 to 100 is refused as a pair: both ends go back to 120
        // and 480, though either number might be fine alone.
        EXPECT_EQ(manager->m_minSpawnTime, 120.0f);
        EXPECT_EQ(manager->m_maxSpawnTime, 480.0f);
        // The list [3, 0] is likewise refused whole; its usable 3 is not kept.
        EXPECT_EQ(ufo->m_maxTapsPerLevel, std::vector<int>{10});
        ASSERT_EQ(ufo->m_rewardPool.size(), 1u);
        EXPECT_EQ(ufo->m_rewardPool.front().currencyType, CurrencyType::Coins);
        EXPECT_TRUE(ufo->m_lightColors1.empty());
        // The refused curve would end at 0.5 here, so 1.2 tells the two apart.
        EXPECT_FLOAT_EQ(plane->m_takeoffCurve.Evaluate(1.0f), 1.2f);
    }
}

TEST(DisasterContentTest, AMalformedTableIsLoggedAndReadAsTheDefaults) {
    platform::Engine engine;
    platform::LogCapture log;
    // The text breaks off after a key, so there is no value to take, not even for the setting it
    // names.
    const DisasterTable table = DisasterTable::Parse("{\"MinSpawnTime\": ", "broken.json");
    EXPECT_TRUE(log.ContainsPrefix("disaster table broken.json does not read: "));
    EXPECT_EQ(table.MinSpawnTime, 120.0f);
    // Empty in the table itself, whereas a saucer holds a single 10 after the table is applied in
    // the cases above.
    EXPECT_TRUE(table.UfoMaxTapsPerLevel.empty());
}

TEST(DisasterContentTest, TheSceneGetsAnIdleSaucerWithEveryPartAndTheSchedulerLink) {
    platform::Engine engine;
    DisasterManager* manager = DisasterContent::Install();
    // Install returns the manager that is also registered as the global instance; the checks that
    // follow reach the saucer through it.
    ASSERT_EQ(DisasterManager::Instance, manager);
    EXPECT_EQ(DisasterAlertPort::Instance, DisasterLink::Instance);
    ASSERT_NE(manager->m_fireDisaster.Get(), nullptr);
    Ufo* ufo = manager->m_ufoDisaster.Get();
    ASSERT_NE(ufo, nullptr);
    // The saucer exists already but does not count as a disaster until it is activated at the end
    // of this test.
    EXPECT_FALSE(manager->IsAnyDisasterActive()) << "the saucer waits inactive";
    ASSERT_NE(ufo->m_shipModel.Get(), nullptr);
    EXPECT_NE(ufo->m_shipModel.Get()->GetComponent<platform::MeshRenderer>(), nullptr);
    EXPECT_NE(ufo->m_shield.Get(), nullptr);
    EXPECT_NE(ufo->m_beam.Get(), nullptr);
    // The beam's end must be above its start in local space.
    EXPECT_GT(ufo->m_beamEnd.Get()->LocalPosition().y, ufo->m_beamStart.Get()->LocalPosition().y);
    // Animations are looked up by these names, and a length above 0 shows that each has something
    // to play.
    for (const char* id : {"Jump", "Death"}) {
        EXPECT_GT(ufo->m_alienAnimations.Get()->TotalDuration(id), 0.0f) << id;
    }
    EXPECT_GT(ufo->m_modelAnimations.Get()->TotalDuration("Shake"), 0.0f);

    // Activation has to come before the pool is counted, since that is when the pool is filled. It
    // also turns the manager's answer about an active saucer from false to true.
    ufo->GetGameObject()->SetActive(true);
    EXPECT_EQ(ufo->Beam().InactiveCount(), Ufo::BeamContentCount) << "the pool is made on first activation";
    EXPECT_TRUE(manager->IsUfoDisasterActive());
}

} // namespace
