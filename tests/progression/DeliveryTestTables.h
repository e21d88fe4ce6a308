/*
 * Gives the delivery tests a small known table, helpers to change it and a fixture that loads it
 * into a database. A test takes SmallTable, edits it through ConfigOf or directly, then passes it
 * to Load and works with the returned database. The edits have to come before Load, which
 * configures the database from the table as it stands.
 */
#pragma once

#include "platform/math/Random.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "progression/DeliveryDatabase.h"
#include "progression/DeliveryTable.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace delivery_test {

// One rarity mix per card, and each inner quantity list has one number per card. The chance is
// that of an alternate last card: 0 never offers one.
inline DeliveryTable::Config Config(std::string type, std::vector<RarityMix> mixes,
                                    std::vector<std::vector<int>> quantities, int chance = 0) {
    return DeliveryTable::Config{std::move(type), std::move(mixes), std::move(quantities), chance};
}

inline std::vector<DeliveryTable::Item> Items(std::vector<std::pair<std::string, int>> items) {
    std::vector<DeliveryTable::Item> result;
    for (auto& [type, level] : items) {
        result.push_back({type, level});
    }
    return result;
}

// A small, complete table: four buckets, every truck a single common card of quantity 1, gems [0], the
// tutorial packs of 2, 13 and 2 cards. Tests change what they look at.
inline DeliveryTable SmallTable() {
    DeliveryTable table;
    table.Buckets = {Items({{"House1", 0}, {"House2", 0}, {"Recreation1", 0}}),
                     Items({{"House3", 0}, {"House4", 0}}), Items({{"House5", 0}, {"Recreation5", 0}}),
                     Items({{"House6", 0}, {"Recreation6", 0}})};
    for (const char* type :
         {"DeliveryTruckReward1", "DeliveryTruckReward2", "DeliveryTruckReward3", "DeliveryTruckReward4",
          "DeliveryTruckReward5", "DeliveryTruckAdWatch", "DeliveryTruckAuto"}) {
        table.Configs.push_back(Config(type, {RarityMix{100, 0, 0, 0}}, {{1}}));
    }
    table.AutoGemSequence = {0};
    table.TutorialDeliveries = {{{{"House1", 1}, {"House2", 1}}, {}},
                                {{{"House1", 6}, {"Recreation1", 7}}, {}},
                                {{{"WorkplacePower1", 2}}, {}}};
    return table;
}

// Returns a reference into the table, so assigning to it replaces that truck's entry in place. An
// unknown type fails the test but still returns the first entry, so Configs must not be empty.
inline DeliveryTable::Config& ConfigOf(DeliveryTable& table, const std::string& type) {
    for (DeliveryTable::Config& config : table.Configs) {
        if (config.DeliveryType == type) {
            return config;
        }
    }
    ADD_FAILURE() << "no config " << type;
    return table.Configs.front();
}

// An engine, a fixed seed for every random source and a delivery database over a table of the test's.
class DeliveryFixture : public testing::Test {
protected:
    void SetUp() override {
        platform::Log::SetConsoleEnabled(false);
        // Two random sources are seeded, and the static pull count is zeroed because it outlives
        // each test; otherwise results would depend on which tests ran before.
        platform::RandomSource::SeedShared(7);
        platform::Random::InitState(7);
        DeliverySelector::TotalPullCount = 0;
    }
    void TearDown() override { platform::Log::SetConsoleEnabled(true); }

    DeliveryDatabase& Load(const DeliveryTable& table) {
        platform::GameObject* object = platform::GameObject::Create("DeliveryDatabase");
        // Kept inactive until Configure has run, so that the database starts up with the table
        // already in place.
        object->SetActive(false);
        DeliveryDatabase* database = object->AddComponent<DeliveryDatabase>();
        database->Configure(table);
        object->SetActive(true);
        return *database;
    }

    platform::Engine m_engine;
    platform::LogCapture m_log;
};

} // namespace delivery_test
