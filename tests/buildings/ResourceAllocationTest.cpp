/*
 * Drives the economy component on a fake city to check how a limited stock is shared out and how
 * roads decay and recover. The parameterised part arranges buildings, citizens or roads, sets the
 * stock, recomputes supply and demand, runs frames and compares what the fake city was handed
 * back. The road tests either call the list update directly or run frames, then read demand,
 * damage and list order from the same road objects. Tests of the shuffled order replay the global
 * random source, so they capture its state right before the frame they check.
 */
#include "ResourceFixture.h"
#include "platform/math/Random.h"

#include <algorithm>
#include <functional>

namespace {

using resource_test::ResourceFixture;
using Damage = Road::DamageType;

// One city, one stock, what each consumer ends up with.
struct AllocationCase {
    const char* Name;
    std::function<void(ResourceFixture&)> Arrange;
    int PowerStock = 0;
    int FoodStock = 0;
    int RoadsStock = 0;
    int Frames = 1;
    std::vector<float> PowerLevels;
    std::vector<float> FoodLevels;
    std::vector<Damage> RoadDamage;
};

// The using lines lift protected fixture members to public, because the arranging functions below
// are free functions that receive a ResourceFixture and cast it down to this class. The cast holds
// because SharesTheStock passes itself to Arrange.
class ResourceAllocationTest : public ResourceFixture, public testing::WithParamInterface<AllocationCase> {
public:
    using ResourceFixture::AddRoad;
    using ResourceFixture::city;
    using ResourceFixture::Consumer;
};

TEST_P(ResourceAllocationTest, SharesTheStock) {
    const AllocationCase& c = GetParam();
    c.Arrange(*this);
    for (ResourceType type : {ResourceType::Power, ResourceType::Food, ResourceType::Roads}) {
        // A store of 1000 for each type keeps the stock set below from being cut, because the
        // recompute takes storage from the buildings and drops stock above it. The stores go in
        // after the arranged buildings so that the indices of those stay put.
        ResourceCity::BuildingEntry store = Producer(type, 1000, 0.0f);
        store.ProductionCapacity = 0;
        city.Buildings.push_back(store);
    }
    resource->Init(c.PowerStock, c.FoodStock, c.RoadsStock, 1000, 1000, 1000);
    resource->UpdateSupplyAndDemand(true);
    for (ResourceType type : {ResourceType::Power, ResourceType::Food, ResourceType::Roads}) {
        resource->DirectAdd(type, 0, true);
    }
    engine.RunFrames(c.Frames);
    // An empty expectation skips the check, so food and road cases need no power values.
    if (!c.PowerLevels.empty()) {
        // The first entry is the producer, which needs no power and is never given any.
        const auto first = city.PowerLevels.begin() + 1;
        // The three stores sit behind the consumers in PowerLevels, so the slice takes as many
        // entries as the case expects. PowerCity yields 1 source, 5 consumers and 3 stores, and
        // entries 1 to 5 are compared. A case must not expect more values than there are buildings
        // after the first.
        std::vector<float> consumers(first, first + static_cast<std::ptrdiff_t>(c.PowerLevels.size()));
        EXPECT_EQ(consumers, c.PowerLevels);
    }
    if (!c.FoodLevels.empty()) {
        // Levels come back in gathering order, not in the spawn id order in which food is handed
        // out, so expectations follow the order in which the case lists its citizens.
        EXPECT_EQ(city.FoodLevels, c.FoodLevels);
    }
    // The list is shuffled, so which road decays is not known; how many is.
    std::vector<Damage> damage;
    for (const auto& ref : city.Roads) {
        damage.push_back(ref.Get()->m_damage);
    }
    // The case is const, so sorting needs a copy. This check runs for every case: where no roads
    // are arranged, both vectors are empty.
    std::vector<Damage> expected = c.RoadDamage;
    std::sort(damage.begin(), damage.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(damage, expected);
}

// Puts a power source at the origin and five consumers needing 2 each along the x axis. With
// allConnected false the one at distance 2 is cut off, which lowers the need from 10 to 8.
// Expected levels therefore read from distance 5 down to 1.
void PowerCity(ResourceFixture& f, bool allConnected) {
    auto& t = static_cast<ResourceAllocationTest&>(f);
    // Consumer() serves as a blank entry here: requirement 0 asks for no power, and the next lines
    // turn it into the source at index 0. Its production capacity must stay above 0, or distances
    // would not be measured from it.
    t.city.Buildings.push_back(ResourceAllocationTest::Consumer(0, 0.0f, {0, 0, 0}));
    t.city.Buildings.front().Produces = ResourceType::Power;
    t.city.Buildings.front().ProductionCapacity = 10;
    t.city.Buildings.front().StorageCapacity = 1000;
    // Listed farthest first: the allocation walks them nearest first.
    for (int d : {5, 4, 3, 2, 1}) {
        t.city.Buildings.push_back(
            ResourceAllocationTest::Consumer(2, 0.0f, {static_cast<float>(d), 0, 0}, allConnected || d != 2));
    }
}

void FoodCity(ResourceFixture& f, std::vector<ResourceCity::CitizenEntry> citizens) {
    static_cast<ResourceAllocationTest&>(f).city.Citizens = std::move(citizens);
}

void Roads(ResourceFixture& f, int count) {
    auto& t = static_cast<ResourceAllocationTest&>(f);
    for (int i = 0; i < count; ++i) {
        t.AddRoad();
    }
}

// Values are given by position: three stocks, frames, then power levels, food levels and road
// damage. A field inserted into the middle of AllocationCase would shift all of them.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResourceAllocationTest,
    testing::Values(
        // Required 8 by the four connected consumers; 5 in stock: 1, (unconnected 0), 1, 0.5, 0.
        AllocationCase{"PowerHalfShort",
                       [](ResourceFixture& f) { PowerCity(f, false); },
                       5,
                       0,
                       0,
                       1,
                       {0.0f, 0.5f, 1.0f, 0.0f, 1.0f},
                       {},
                       {}},
        AllocationCase{"PowerSupplied",
                       [](ResourceFixture& f) { PowerCity(f, false); },
                       8,
                       0,
                       0,
                       1,
                       {1.0f, 1.0f, 1.0f, 0.0f, 1.0f},
                       {},
                       {}},
        AllocationCase{"PowerEmpty",
                       [](ResourceFixture& f) { PowerCity(f, true); },
                       0,
                       0,
                       0,
                       1,
                       {0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
                       {},
                       {}},
        // Stock 3 against 2 + 1 + 2 by spawn id 1, 2, 3: exactly enough for the first two.
        AllocationCase{"FoodAtTheBoundary",
                       [](ResourceFixture& f) {
                           // Each entry is spawn id, usage and requirement. Id 1 takes 2 of the 3,
                           // id 2 takes the last 1 and id 3 finds 0, which in listing order 3, 1,
                           // 2 reads 0, 1, 1.
                           FoodCity(f, {{3, 0.0f, 2}, {1, 0.0f, 2}, {2, 0.0f, 1}});
                       },
                       0,
                       3,
                       0,
                       1,
                       {},
                       {0.0f, 1.0f, 1.0f},
                       {}},
        // The second citizen no longer fits; the third would, but gets nothing either.
        AllocationCase{"FoodNoSecondChance",
                       [](ResourceFixture& f) {
                           // Id 1 leaves 2 of the 4. Id 2 needs 3 and gets nothing rather than a
                           // part, unlike power, where half a requirement yields 0.5.
                           FoodCity(f, {{1, 0.0f, 2}, {2, 0.0f, 3}, {3, 0.0f, 1}});
                       },
                       0,
                       4,
                       0,
                       1,
                       {},
                       {1.0f, 0.0f, 0.0f},
                       {}},
        // Only the first of ceil(2 / 2) = 1 entries may decay, and being the last it stays warned.
        AllocationCase{"TwoRoadsNoStock",
                       [](ResourceFixture& f) { Roads(f, 2); },
                       0,
                       0,
                       0,
                       600,
                       {},
                       {},
                       {Damage::Warning, Damage::None}},
        AllocationCase{"RoadsSupplied",
                       [](ResourceFixture& f) { Roads(f, 2); },
                       0,
                       0,
                       10,
                       10,
                       {},
                       {},
                       {Damage::None, Damage::None}}),
    [](const auto& info) { return std::string(info.param.Name); });

class ResourceRoadsTest : public ResourceFixture {
protected:
    void SetUp() override {
        ResourceFixture::SetUp();
        // Each road needs 10, and counts 20 against the balance at the default half.
        resource->m_roadRequirementMin = 10;
        // With equal ends, min + curve x (max - min) is 10 at any position whatever the curve
        // says. Tests that need varying demand change these fields themselves.
        resource->m_roadRequirementMax = 10;
        // Storage 100 also caps the road stock once supply is recomputed, so a test that wants
        // more has to raise it first.
        city.Buildings.push_back(Producer(ResourceType::Roads, 100, 0.0f));
    }

    std::vector<Road*> ListOrder() const {
        std::vector<Road*> order;
        for (const Resource::RoadSortItem& item : resource->RoadDemandList()) {
            order.push_back(item.m_road.Get());
        }
        return order;
    }
};

TEST_F(ResourceRoadsTest, WarnedRoadsGoToTheFrontLaterOnesFirst) {
    Road* a = AddRoad(Damage::Warning);
    Road* b = AddRoad();
    Road* c = AddRoad(Damage::Damaged);
    // At 20 a road the balance runs 80, 60, 40 and stays positive, so the insertion point remains
    // the front. Road a goes there first, and c, met later, goes in before it.
    resource->Init(0, 0, 100, 0, 0, 100);
    resource->UpdateRoadDemandList();
    const std::vector<Road*> order = ListOrder();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], c);
    EXPECT_EQ(order[1], a);
    EXPECT_EQ(order[2], b);
    EXPECT_EQ(resource->GetTotalRoadRequirement(), 30);
}

TEST_F(ResourceRoadsTest, BoundaryPastTheListEndAppendsEveryRoadOnce) {
    // The balance turns negative at position 3, while only one undamaged road is listed.
    Road* w0 = AddRoad(Damage::Warning);
    Road* w1 = AddRoad(Damage::Warning);
    Road* w2 = AddRoad(Damage::Damaged);
    Road* ok = AddRoad();
    // The balance runs 50, 30, 10, -10. Any stock from 60 to 79 gives the same position, while 80
    // would end at exactly 0 and not turn negative.
    resource->Init(0, 0, 70, 0, 0, 100);
    resource->UpdateRoadDemandList();
    const std::vector<Road*> order = ListOrder();
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[0], ok);
    EXPECT_EQ(order[1], w2) << "inserted at the list's end, later roads still in front";
    EXPECT_EQ(order[2], w1);
    EXPECT_EQ(order[3], w0);
}

// Each position's demand is kept between updates: a change of the curve or of any limit must reach the roads.
TEST_F(ResourceRoadsTest, ChangedDemandSettingsReachTheRoadsAtTheNextUpdate) {
    Road* first = AddRoad();
    Road* second = AddRoad();
    resource->Init(0, 0, 100, 0, 0, 100);
    resource->UpdateRoadDemandList();
    ASSERT_EQ(second->m_demand, 10);

    // The curve is read at position / RoadUntilMax. Position 0 stays at the minimum of 10, and
    // position 1 reads the curve at 1 / 2.
    resource->m_roadRequirementMax = 30;
    resource->m_roadUntilMax = 2;
    resource->UpdateRoadDemandList();
    EXPECT_EQ(first->m_demand, 10);
    EXPECT_EQ(second->m_demand, 20) << "floor(10 + 0.5 x 20)";

    // A curve that is 1 everywhere lifts even position 0 to the maximum: 10 + 1 x 20 = 30.
    resource->m_roadRequirementCurve = platform::AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
    resource->UpdateRoadDemandList();
    EXPECT_EQ(first->m_demand, 30);

    // The minimum now lies above the maximum of 30, so the span is negative and demand falls as
    // the curve rises. Equal consume rates give 0.5 at any curve value.
    resource->m_roadRequirementMin = 40;
    resource->m_roadConsumeRateMin = 0.5f;
    resource->m_roadConsumeRateMax = 0.5f;
    resource->UpdateRoadDemandList();
    EXPECT_EQ(second->m_demand, 30) << "floor(40 + 1 x -10)";
    EXPECT_FLOAT_EQ(second->m_consumeRate, 0.5f);

    AddRoad();
    resource->UpdateRoadDemandList();
    EXPECT_EQ(resource->GetTotalRoadRequirement(), 90) << "a new position reads the same settings";
}

TEST_F(ResourceRoadsTest, RoadsUnderConstructionAreListedButCostNothing) {
    Road* built = AddRoad();
    Road* building = AddRoad();
    // Construction starts before the first list update, so this road has no earlier demand to keep
    // and shows 0.
    building->SetUnderConstruction(platform::Color::White(), false);
    resource->Init(0, 0, 0, 0, 0, 100);
    resource->UpdateRoadDemandList();
    EXPECT_EQ(resource->RoadDemandList().size(), 2u);
    EXPECT_EQ(built->m_demand, 10);
    EXPECT_EQ(building->m_demand, 0) << "keeps its previous value";
    EXPECT_EQ(resource->GetTotalRoadRequirement(), 10);
}

TEST_F(ResourceRoadsTest, ShortageWarnsThenDamagesThenRepairsWhenCovered) {
    for (int i = 0; i < 4; ++i) {
        AddRoad();
    }
    // With 4 roads, ceil(4 / 2) = 2 entries may decay. The 60 frames below have to outlast this
    // half second, or the warning would not pass from the first road to the second.
    resource->m_roadDamageTime = 0.5f;
    resource->Init(0, 0, 0, 0, 0, 100);
    resource->UpdateSupplyAndDemand(true);
    engine.RunFrames(1);
    const auto count = [this](Damage damage) {
        return std::count_if(city.Roads.begin(), city.Roads.end(),
                             [damage](const auto& ref) { return ref.Get()->m_damage == damage; });
    };
    EXPECT_EQ(count(Damage::Warning), 1);
    engine.RunFrames(60);
    EXPECT_EQ(count(Damage::Damaged), 1) << "the first warned road decays after its timer";
    EXPECT_EQ(count(Damage::Warning), 1) << "then the next one is warned, and as the last it stays so";
    // 100 covers the need of 4 x 10 = 40, and a single supplied frame clears damaged and warned
    // roads alike.
    resource->DirectAdd(ResourceType::Roads, 100, true);
    engine.RunFrames(1);
    EXPECT_EQ(count(Damage::None), 4);
}

// The order a supplied frame leaves: the live roads by the keys it drew, one per road in play-grid order,
// ties in play-grid order. Also checks that the frame drew exactly those keys.
std::vector<Road*> OrderDrawnFrom(const platform::RandomState& before, const std::vector<Road*>& roads) {
    platform::RandomSource replay;
    replay.SetState(before);
    std::vector<std::pair<uint32_t, Road*>> keyed;
    for (Road* road : roads) {
        // The bound has to equal the one the shuffle uses, since the same state yields the same
        // keys only for the same bound.
        keyed.emplace_back(replay.NextBelow(1000), road);
    }
    // Reading the shared source here advances it by one draw, so a caller must capture a new state
    // before the next frame it wants to check.
    EXPECT_EQ(replay.NextUInt(), platform::Random::Source().NextUInt()) << "one draw per road, no more";
    // The comparison looks at the key alone. Comparing whole pairs would break ties by pointer
    // value, which differs between runs.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Road*> order;
    for (const auto& [key, road] : keyed) {
        order.push_back(road);
    }
    return order;
}

// A supplied frame reshuffles the list from fresh draws even when nothing changed, and sees a road that
// joins or leaves the play grid, or turns warned, at once.
TEST_F(ResourceRoadsTest, SuppliedFramesShuffleFromTheirOwnDraws) {
    std::vector<Road*> roads;
    for (int i = 0; i < 40; ++i) {
        roads.push_back(AddRoad(i % 9 == 0 ? Damage::Warning : Damage::None));
    }
    resource->Init(0, 0, 1000, 0, 0, 1000);
    // The storage must be raised before the recompute. At 100 the stock would be cut below the 400
    // that 40 roads need, and the frames would count as short.
    city.Buildings.front().StorageCapacity = 1000;
    resource->UpdateSupplyAndDemand(true);
    const std::vector<std::function<void()>> changes = {
        [] {},
        [] {},
        [&] { roads.push_back(AddRoad()); },
        [] {},
        [&] {
            // The fake city keeps a destroyed road's entry, so it is erased by hand. Index 7 is
            // the same road in both vectors because they grow and shrink together.
            platform::DestroyImmediate(roads[7]->GetGameObject());
            city.Roads.erase(city.Roads.begin() + 7);
            roads.erase(roads.begin() + 7);
        },
        [&] { roads[3]->m_damage = Damage::Damaged; },
        [] {},
    };
    for (size_t frame = 0; frame < changes.size(); ++frame) {
        changes[frame]();
        // Captured after the change, so that draws made while applying it could not shift the
        // replay.
        const platform::RandomState before = platform::Random::GetState();
        engine.RunFrames(1);
        EXPECT_EQ(ListOrder(), OrderDrawnFrom(before, roads)) << "frame " << frame;
    }
    EXPECT_EQ(resource->GetTotalRoadRequirement(), 400);
}

// The first short frame decays the front of the order the last supplied frame drew.
TEST_F(ResourceRoadsTest, ShortageWarnsTheFrontOfTheLastSuppliedOrder) {
    std::vector<Road*> roads;
    for (int i = 0; i < 8; ++i) {
        roads.push_back(AddRoad());
    }
    resource->Init(0, 0, 100, 0, 0, 100);
    resource->UpdateSupplyAndDemand(true);
    engine.RunFrames(3);
    const platform::RandomState before = platform::Random::GetState();
    engine.RunFrames(1);
    const std::vector<Road*> order = OrderDrawnFrom(before, roads);
    // Emptying the stock turns the next frame into the first short one. ceil(8 / 2) = 4 entries
    // may decay, but they do so one after another, so a single warning is expected.
    resource->DirectAdd(ResourceType::Roads, -100, true);
    engine.RunFrames(1);
    for (Road* road : roads) {
        EXPECT_EQ(road->m_damage, road == order.front() ? Damage::Warning : Damage::None);
    }
}

TEST_F(ResourceRoadsTest, DestroyedRoadIsLoggedAndSkipped) {
    AddRoad();
    Road* gone = AddRoad();
    resource->Init(0, 0, 50, 0, 0, 100);
    resource->UpdateSupplyAndDemand(true);
    platform::DestroyImmediate(gone->GetGameObject());
    platform::LogCapture log;
    // Called directly rather than through a frame, so that it walks the list built while the road
    // was still alive.
    resource->AllocateResourcesToRoads();
    EXPECT_TRUE(log.ContainsPrefix("roadsRequringResource list contains null road ("));
}

} // namespace
