/*
 * Drives the reward fly-in through a small scene and checks when its rewards are paid out. A
 * hand-in goes in through Deploy or DeployCard, becomes a record with a number of icons, and is
 * paid to its owner (currency, resource stock or truck slot) when the first of those icons lands.
 * The fixture holds the engine and steps it frame by frame, so time passes only when a test runs
 * frames. Until the landing, the GetRemaining calls report what is still owed, and the tests
 * compare them with the owners' balances. Icons come from a pool that may grow, and they go back
 * to it after landing or on Reset.
 */
#include "hud/HUDResourcesGained.h"

#include "buildings/Resource.h"
#include "hud/UIIconSeek.h"
#include "platform/math/Random.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "progression/Currency.h"
#include "vehicles/SpawnerRewardDeliveries.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using platform::Vector3;

// The tests count 60 frames as one second; RunUntil uses this to turn its frame count into
// seconds.
constexpr float kFrame = 1.0f / 60.0f;

// A camera over the city, the HUD canvas with the fly-in at its centre, and the owners it credits.
class HUDResourcesGainedTest : public testing::Test {
protected:
    void SetUp() override {
        // A fixed seed makes draws from platform::Random repeat from run to run.
        platform::Random::InitState(7);
        platform::GameObject* camera = platform::GameObject::Create("Main Camera");
        camera->SetTag(platform::Camera::kMainCameraTag);
        camera->AddComponent<platform::Camera>();
        camera->GetTransform()->SetPosition(Vector3(0.0f, 20.0f, -20.0f));
        camera->GetTransform()->SetEulerAngles(Vector3(45.0f, 0.0f, 0.0f));
        platform::GameObject* canvas = platform::GameObject::Create("UICanvas");
        canvas->AddComponent<platform::Canvas>();
        platform::GameObject* centre =
            platform::GameObject::Create("HUDResourcesGained", canvas->GetTransform());
        centre->AddComponent<platform::RectTransform>()->SetSizeDelta(platform::Vector2(0.0f, 0.0f));
        m_flyIn = centre->AddComponent<HUDResourcesGained>();
        m_target = platform::GameObject::Create("CoinCounter", canvas->GetTransform())->GetTransform();
        m_target->SetLocalPosition(Vector3(-300.0f, 250.0f, 0.0f));
        m_currency = platform::GameObject::Create("Currency")->AddComponent<Currency>();
        m_resource = platform::GameObject::Create("Resource")->AddComponent<Resource>();
        // The stocks start at zero with room for 1000 each, so a level read later equals exactly
        // what was credited and no reward here meets the limit.
        m_resource->Init(0, 0, 0, 1000, 1000, 1000);
        // One frame passes first, so a test body starts on a scene that has already run.
        m_engine.RunFrame();
    }

    // Counts by the icons' own flying flag, not by the amounts still owed. Icons go on flying
    // after their reward has been credited, and only this count shows them.
    int FlyingIcons() const {
        int flying = 0;
        for (UIIconSeek* icon : m_flyIn->GetGameObject()->GetComponentsInChildren<UIIconSeek>(true)) {
            flying += icon->IsFlying() ? 1 : 0;
        }
        return flying;
    }

    // Copies the icons of one record into a plain list, which stays usable when a landing changes
    // the records. Records stand in the order of deployment while none has been removed, so the
    // third hand-in is record 2; at() throws when there is no such record.
    std::vector<UIIconSeek*> IconsOf(size_t record) const {
        std::vector<UIIconSeek*> icons;
        for (const auto& icon : m_flyIn->ActiveResources().at(record).m_icons) {
            icons.push_back(icon.Get());
        }
        return icons;
    }

    // Frames until the condition holds; the seconds it took, or -1.
    float RunUntil(const std::function<bool()>& condition, float maxSeconds = 10.0f) {
        // The condition is tested before the frame runs, so one that already holds gives 0 and
        // costs no frame. After the limit the result is -1, which is why callers assert that the
        // result is at least 0.
        for (int frame = 0; frame * kFrame < maxSeconds; ++frame) {
            if (condition()) {
                return static_cast<float>(frame) * kFrame;
            }
            m_engine.RunFrame();
        }
        return -1.0f;
    }

    // The scene objects behind the pointers below are not deleted by the fixture.
    platform::Engine m_engine;
    HUDResourcesGained* m_flyIn = nullptr;
    platform::Transform* m_target = nullptr;
    Currency* m_currency = nullptr;
    Resource* m_resource = nullptr;
};

// Type holds a ResourceType or a CurrencyType as a plain int; IsResource says which of the two to
// cast it back to.
struct IconCountCase {
    const char* Name;
    bool IsResource;
    int Type;
    int Amount;
    int Icons;
};

// Resources make a tenth of an icon per unit, rounded up: 5 give 0.5 and so 1, 30 give 3, and 900
// would give 90 but stop at 20. Gems and coins make one icon each up to the same cap. The row with
// 10 food guards the rounding: a product only a hair above 1 would be rounded up to 2.
TEST_F(HUDResourcesGainedTest, IconCountsFollowTheRatesAndTheCap) {
    const std::vector<IconCountCase> cases = {
        {"5 power make one icon (ceil of 0.5)", true, static_cast<int>(ResourceType::Power), 5, 1},
        {"10 food make one icon, not two", true, static_cast<int>(ResourceType::Food), 10, 1},
        {"30 roads make three", true, static_cast<int>(ResourceType::Roads), 30, 3},
        {"a large stock is capped", true, static_cast<int>(ResourceType::Power), 900, 20},
        {"3 gems make three", false, static_cast<int>(CurrencyType::Gems), 3, 3},
        {"250 coins are capped at 20", false, static_cast<int>(CurrencyType::Coins), 250, 20},
    };
    for (const IconCountCase& test : cases) {
        if (test.IsResource) {
            m_flyIn->Deploy(static_cast<ResourceType>(test.Type), test.Amount, Vector3::Zero(), m_target,
                            false);
        } else {
            m_flyIn->Deploy(static_cast<CurrencyType>(test.Type), test.Amount, Vector3::Zero(), m_target, {},
                            false);
        }
        ASSERT_FALSE(m_flyIn->ActiveResources().empty()) << test.Name;
        // A new hand-in is appended, so the last record is the one just deployed.
        EXPECT_EQ(m_flyIn->ActiveResources().back().m_icons.size(), static_cast<size_t>(test.Icons))
            << test.Name;
        // Clears the record and returns its icons, so the next row starts with nothing in the air.
        m_flyIn->Reset();
    }
}

TEST_F(HUDResourcesGainedTest, TheWholeRewardIsCreditedWhenTheFirstIconLandsWhileTheOthersStillFly) {
    const int before = m_currency->Coins();
    m_flyIn->Deploy(CurrencyType::Coins, 100, Vector3(2.0f, 0.0f, 3.0f), m_target, {}, false);
    EXPECT_EQ(m_flyIn->GetRemainingCurrency(CurrencyType::Coins), 100);
    EXPECT_EQ(FlyingIcons(), 20);

    // One second, which is added back to the measured time below because RunUntil starts counting
    // after it.
    m_engine.RunFrames(60);
    EXPECT_EQ(m_currency->Coins(), before) << "nothing lands during the hover";
    EXPECT_EQ(m_flyIn->GetRemainingCurrency(CurrencyType::Coins), 100);

    // Stops at the first frame on which the balance moves, so the next check proves that all 100
    // coins came in one step and not 5 for each of the 20 icons. If nothing lands, landed is -1,
    // seconds becomes 0 and the lower bound fails.
    const float landed = RunUntil([&] { return m_currency->Coins() != before; });
    EXPECT_EQ(m_currency->Coins(), before + 100);
    EXPECT_EQ(m_flyIn->GetRemainingCurrency(CurrencyType::Coins), 0);
    EXPECT_GT(FlyingIcons(), 0) << "the slower icons are still in the air";
    const float seconds = 1.0f + landed;
    EXPECT_GE(seconds, 2.8f) << "pop-up, hover and the fastest flight";
    EXPECT_LE(seconds, 3.9f);

    ASSERT_GE(RunUntil([&] { return FlyingIcons() == 0; }), 0.0f);
    EXPECT_EQ(m_currency->Coins(), before + 100) << "later icons of a credited reward credit nothing";
    // Twenty icons fit in the starting pool, so it has its first size again and has not grown.
    EXPECT_EQ(m_flyIn->PooledIconCount(), HUDResourcesGained::PoolCount);
}

// Two coin hand-ins of 30 and 5 overlap, so paying by currency type alone could credit the wrong
// one. The remaining coins are the sum over both records, 35.
TEST_F(HUDResourcesGainedTest, EachHandInIsCreditedByItsOwnFirstIconWhateverTheOrder) {
    m_flyIn->Deploy(CurrencyType::Coins, 30, Vector3::Zero(), m_target, {}, false);
    m_flyIn->Deploy(ResourceType::Food, 40, Vector3::Zero(), m_target, false);
    m_flyIn->Deploy(CurrencyType::Coins, 5, Vector3::Zero(), m_target, {}, false);
    EXPECT_EQ(m_flyIn->GetRemainingCurrency(CurrencyType::Coins), 35);
    EXPECT_EQ(m_flyIn->GetRemainingResource(ResourceType::Food), 40);

    // The second coin hand-in's icon lands first: only its own five coins are credited.
    const std::vector<UIIconSeek*> lateIcons = IconsOf(2);
    // Reports the landing by hand to force an order that the flights themselves would not
    // guarantee.
    m_flyIn->SeekFinished(*lateIcons.front());
    EXPECT_EQ(m_currency->Coins(), 5);
    EXPECT_EQ(m_flyIn->GetRemainingCurrency(CurrencyType::Coins), 30);

    // The other icons land by themselves. The final 35 coins are 5 + 30, so the later icons of the
    // small hand-in have not paid it a second time.
    ASSERT_GE(RunUntil([&] { return FlyingIcons() == 0; }), 0.0f);
    EXPECT_EQ(m_currency->Coins(), 35);
    EXPECT_EQ(m_resource->GetLevel(ResourceType::Food), 40);
    EXPECT_TRUE(m_flyIn->ActiveResources().empty());
}

TEST_F(HUDResourcesGainedTest, CoinIconsZeroAndEightPlayTheArrivalSound) {
    // Ten coins make ten icons, under the cap of 20, so both sounding icons exist and a silent one
    // follows the last of them.
    m_flyIn->Deploy(CurrencyType::Coins, 10, Vector3::Zero(), m_target, {}, false);
    const std::vector<UIIconSeek*> icons = IconsOf(0);
    ASSERT_EQ(icons.size(), 10u);
    for (size_t i = 0; i < icons.size(); ++i) {
        const bool sounds = i == 0 || i == 8;
        EXPECT_EQ(icons[i]->AudioOnFinish(), sounds ? AudioType::CoinArrive : AudioType::None) << i;
    }
}

// An amount of zero or less leaves no record and changes no balance; -4 gems do not take gems
// away. A real amount that yields no icons is another matter: no landing would ever pay it, so
// Deploy has to credit it itself.
TEST_F(HUDResourcesGainedTest, HandInsWithoutIconsLandAtOnceAndEmptyOnesAreIgnored) {
    m_flyIn->Deploy(CurrencyType::Coins, 0, Vector3::Zero(), m_target, {}, false);
    m_flyIn->Deploy(CurrencyType::Gems, -4, Vector3::Zero(), m_target, {}, false);
    m_flyIn->DeployCard(EntityType::House1, 0, Vector3::Zero(), m_target, nullptr);
    EXPECT_TRUE(m_flyIn->ActiveResources().empty());
    EXPECT_EQ(m_currency->Gems(), 0);

    // With a rate of zero, 50 power make zero icons instead of five.
    m_flyIn->m_iconsPerResource = 0.0f;
    m_flyIn->Deploy(ResourceType::Power, 50, Vector3::Zero(), m_target, false);
    EXPECT_TRUE(m_flyIn->ActiveResources().empty());
    EXPECT_EQ(m_resource->GetLevel(ResourceType::Power), 50) << "credited at once, never left in the air";
}

// Two hand-ins of the same card stay two pairs in the list, while the query by type adds them up:
// 3 + 32 = 35. With one icon per card, 35 are in the air at once, more than the starting pool
// holds.
TEST_F(HUDResourcesGainedTest, CardHandInsAreReportedOnePairEachAndGrowThePool) {
    m_flyIn->DeployCard(EntityType::House1, 3, Vector3::Zero(), m_target, nullptr);
    m_flyIn->DeployCard(EntityType::House1, 32, Vector3::Zero(), m_target, nullptr);
    const std::vector<std::pair<EntityType, int>> expected = {{EntityType::House1, 3},
                                                              {EntityType::House1, 32}};
    EXPECT_EQ(m_flyIn->GetRemainingCards(), expected);
    EXPECT_EQ(m_flyIn->GetRemainingCards(EntityType::House1), 35);
    EXPECT_EQ(FlyingIcons(), 35) << "cards are not capped; the pool grows";
    ASSERT_GE(RunUntil([&] { return FlyingIcons() == 0; }), 0.0f);
    EXPECT_EQ(m_flyIn->PooledIconCount(), 35) << "and keeps what it grew";
}

TEST_F(HUDResourcesGainedTest, ResetDropsEverythingInTheAirAndBringsTheIconsHome) {
    m_flyIn->Deploy(CurrencyType::Coins, 40, Vector3::Zero(), m_target, {}, false);
    m_flyIn->Deploy(ResourceType::Roads, 20, Vector3::Zero(), m_target, false);
    // Half a second in, so Reset meets icons that have set off but have not landed.
    m_engine.RunFrames(30);
    m_flyIn->Reset();
    EXPECT_EQ(m_flyIn->GetRemainingCurrency(CurrencyType::Coins), 0);
    EXPECT_EQ(FlyingIcons(), 0);
    EXPECT_EQ(m_flyIn->PooledIconCount(), HUDResourcesGained::PoolCount);
    // Five seconds, longer than the 3.9 that the first landing may take, so a reward that had
    // survived Reset would show in the balances.
    m_engine.RunFrames(300);
    EXPECT_EQ(m_currency->Coins(), 0) << "a dropped reward never lands later";
    EXPECT_EQ(m_resource->GetLevel(ResourceType::Roads), 0);
}

// There are three slots, and a truck in the air already holds the one it flies to. Otherwise the
// second and third truck would both be given slot 1.
TEST_F(HUDResourcesGainedTest, TrucksInTheAirHoldDistinctSlotsAndAllLand) {
    auto* spawner =
        platform::GameObject::Create("SpawnerRewardDeliveries")->AddComponent<SpawnerRewardDeliveries>();
    // This truck goes into slot 0 without a flight, so GetRemainingTruck(0) stays None.
    ASSERT_TRUE(spawner->Request(EntityType::DeliveryTruckReward3));
    EXPECT_EQ(spawner->SpawnToFreeSlot(EntityType::DeliveryTruckReward1), 1);
    EXPECT_EQ(spawner->SpawnToFreeSlot(EntityType::DeliveryTruckReward2), 2);
    EXPECT_EQ(m_flyIn->GetRemainingTruck(0), EntityType::None) << "slot 0 is taken";
    EXPECT_EQ(m_flyIn->GetRemainingTruck(1), EntityType::DeliveryTruckReward1);
    EXPECT_EQ(m_flyIn->GetRemainingTruck(2), EntityType::DeliveryTruckReward2) << "not saved as one";
    // One slot is filled and two are held by flying trucks, so the fourth request gets -1.
    EXPECT_EQ(spawner->SpawnToFreeSlot(EntityType::DeliveryTruckReward4), -1);
    EXPECT_EQ(m_flyIn->GetRemainingTruck(0), EntityType::None) << "a refused truck does not fly";
    EXPECT_TRUE(m_flyIn->GetRemainingCards().empty()) << "trucks are not cards";

    ASSERT_GE(RunUntil([&] { return FlyingIcons() == 0; }), 0.0f);
    EXPECT_EQ(spawner->GetSlotType(0), EntityType::DeliveryTruckReward3);
    EXPECT_EQ(spawner->GetSlotType(1), EntityType::DeliveryTruckReward1);
    EXPECT_EQ(spawner->GetSlotType(2), EntityType::DeliveryTruckReward2);
}

TEST_F(HUDResourcesGainedTest, IconsWithoutAHudElementFlyToTheLookupOrAFallbackPoint) {
    struct Lookup : RewardTargets {
        platform::Transform* Target = nullptr;
        platform::Transform* GetRewardTarget(RewardTarget kind) const override {
            // Only gems have a place here; the null for coins sends their icon to the fallback
            // point.
            return kind == RewardTarget::Gems ? Target : nullptr;
        }
    } lookup;
    lookup.Target = m_target;
    RewardTargets::Instance = &lookup;
    m_flyIn->Deploy(CurrencyType::Gems, 1, Vector3::Zero(), nullptr, {}, false);
    m_flyIn->Deploy(CurrencyType::Coins, 1, Vector3::Zero(), nullptr, {}, false);
    EXPECT_EQ(IconsOf(0).front()->Target(), m_target);
    platform::Transform* fallback = IconsOf(1).front()->Target();
    // Lookup is a local object, so the shared pointer is cleared before the next assertion, which
    // would leave the function on failure and keep a pointer to a dead object.
    RewardTargets::Instance = nullptr;
    ASSERT_NE(fallback, nullptr);
    EXPECT_NE(fallback, m_target);
    // Positions are measured from the canvas centre with y upwards, so a negative x and a positive
    // y mean top left.
    EXPECT_LT(fallback->LocalPosition().x, 0.0f) << "coins go to the top left";
    EXPECT_GT(fallback->LocalPosition().y, 0.0f);
}

} // namespace
