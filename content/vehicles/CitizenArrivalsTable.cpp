/*
 * Loads the citizen arrival table from JSON, weeds out entries that cannot be used and copies the
 * rest onto a vehicle spawner. Install runs the steps in the order they need: Read, then Validate,
 * then ApplyTo, which checks nothing itself. A file that cannot be opened and text that does not
 * parse both end as an empty table, and Validate turns that into one fallback row per list, so the
 * spawner is not left with empty lists.
 */
#include "content/vehicles/CitizenArrivalsTable.h"

#include "core/Utils.h"
#include "platform/scene/Log.h"
#include "platform/storage/JsonText.h"
#include "platform/storage/Paths.h"
#include "platform/text/EnumNames.h"
#include "platform/text/Format.h"
#include "vehicles/CollectComponent.h"
#include "vehicles/DeliveryComponent.h"
#include "vehicles/QueueComponent.h"
#include "vehicles/SpawnerCitizenVehicles.h"

#include <algorithm>
#include <limits>

namespace {

// Equal ends are allowed in both ranges, so 5..5 people or 60..60 s passes. MinSecs must be above
// zero, and a NaN time fails the comparisons and is refused too.
bool IsUsable(const CitizenArrivalsTable::ArrivalRow& row) {
    return row.MinPopulation >= 0 && row.MinPopulation <= row.MaxPopulation && row.MinSecs > 0.0f &&
           row.MinSecs <= row.MaxSecs;
}

bool IsUsable(const RarityMix& mix) {
    // The smallest weight is tested on its own because a positive sum can hide a negative one: 5,
    // -1, 0, 0 adds up to 4.
    const bool anyNegative = std::min({mix.Rarity0, mix.Rarity1, mix.Rarity2, mix.Rarity3}) < 0;
    return !anyNegative && mix.Total() > 0;
}

} // namespace

std::string CitizenArrivalsTable::DefaultPath() {
    return platform::Paths::Combine(platform::Paths::Combine(platform::Paths::DataPath(), "data"),
                                    "citizens.json");
}

CitizenArrivalsTable CitizenArrivalsTable::Read(std::string_view path) {
    auto text = Utils::ReadStringFromFile(path);
    if (!text) {
        platform::Log::Error("citizen table unreadable: " + std::string(path) + ": " + text.Error());
        return {};
    }
    return Parse(text.Value(), path);
}

CitizenArrivalsTable CitizenArrivalsTable::Parse(std::string_view text, std::string_view source) {
    std::string reason;
    std::optional<CitizenArrivalsTable> table = platform::FromJsonText<CitizenArrivalsTable>(text, &reason);
    if (!table) {
        platform::Log::Error("citizen table " + std::string(source) + " does not read: " + reason);
        return {};
    }
    // Dereferencing the optional gives an lvalue, so without the move both vectors would be
    // copied.
    return std::move(*table);
}

void CitizenArrivalsTable::Validate() {
    // The predicate returns true for rows to erase and logs them on the way; the surviving rows
    // keep their authored order.
    std::erase_if(ArrivalTimes, [](const ArrivalRow& row) {
        if (IsUsable(row)) {
            return false;
        }
        platform::Log::Error(platform::Format("citizen table: arrival row {0}..{1} with {2}..{3} s skipped",
                                              row.MinPopulation, row.MaxPopulation, row.MinSecs,
                                              row.MaxSecs));
        return true;
    });
    std::erase_if(RarityMixBuckets, [](const RarityMix& mix) {
        if (IsUsable(mix)) {
            return false;
        }
        platform::Log::Error(platform::Format("citizen table: rarity bucket ({0}, {1}, {2}, {3}) skipped",
                                              mix.Rarity0, mix.Rarity1, mix.Rarity2, mix.Rarity3));
        return true;
    });
    if (ArrivalTimes.empty()) {
        platform::Log::Error("citizen table: no arrival rows; one citizen every 1 to 2 minutes");
        // The range runs from 0 to the largest int32_t, so this one row covers every non-negative
        // population.
        ArrivalTimes.push_back({0, std::numeric_limits<int32_t>::max(), 60.0f, 120.0f});
    }
    if (RarityMixBuckets.empty()) {
        platform::Log::Error("citizen table: no rarity buckets; every citizen is Common");
        RarityMixBuckets.push_back({1, 0, 0, 0});
    }
}

void CitizenArrivalsTable::ApplyTo(SpawnerCitizenVehicles& spawner) const {
    // Cleared first, so applying a table twice replaces the rows instead of doubling them.
    spawner.m_arrivalTimes.clear();
    for (const ArrivalRow& row : ArrivalTimes) {
        spawner.m_arrivalTimes.push_back(
            {{row.MinPopulation, row.MaxPopulation}, {TimeUnits::Seconds, row.MinSecs, row.MaxSecs}});
    }
    spawner.m_rarityMixBuckets = RarityMixBuckets;
}

void CitizenArrivalsTable::Install(SpawnerCitizenVehicles& spawner) {
    CitizenArrivalsTable table = Read(DefaultPath());
    table.Validate();
    table.ApplyTo(spawner);
    CollectComponent::RegisterKind();
    QueueComponent::RegisterKind();
    DeliveryComponent::RegisterKind();
}
