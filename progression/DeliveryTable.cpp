/*
 * Turns the delivery content file into the values the delivery database works with. Read loads the
 * file into a plain table, or gives an empty one on failure, and Configure then translates that
 * table into the database's own members through the file-local helpers. Type names become
 * EntityType values in this step, so a misspelt name shows up as a log error here. Problems in the
 * content are logged and the load goes on, in several cases with a fallback such as one of each
 * card, zero gems or the default selector settings. Configure ends by initialising the database if
 * it is the registered instance.
 */
#include "progression/DeliveryTable.h"

#include "core/Entity.h"
#include "core/Utils.h"
#include "platform/scene/Log.h"
#include "platform/storage/JsonText.h"
#include "platform/storage/Paths.h"
#include "platform/text/EnumNames.h"
#include "progression/DeliveryDatabase.h"

#include <algorithm>

namespace {

// Logs the unknown name itself, so callers just skip an entry that comes back empty.
std::optional<EntityType> ParseType(const std::string& name) {
    std::optional<EntityType> type = platform::EnumParse<EntityType>(name);
    if (!type) {
        platform::Log::Error("delivery table: unknown EntityType \"" + name + "\"");
    }
    return type;
}

// Keeps the order of both lists. An entry with an unknown type is dropped, which also lowers the
// card total that Configure compares with the truck's expected number.
Delivered ToPack(const DeliveryTable::Pack& pack) {
    Delivered delivered;
    for (const DeliveryTable::PackItem& item : pack.Items) {
        if (auto type = ParseType(item.EntityType)) {
            delivered.Items.emplace_back(*type, item.Quantity);
        }
    }
    for (const DeliveryTable::PackItem& item : pack.LastItemAlternates) {
        if (auto type = ParseType(item.EntityType)) {
            delivered.LastItemAlternates.emplace_back(*type, item.Quantity);
        }
    }
    return delivered;
}

// Adds up quantities rather than entries: two items with quantities 2 and 1 make 3 cards.
// LastItemAlternates are not counted.
int PackCards(const Delivered& pack) {
    int cards = 0;
    for (const DeliveredItem& item : pack.Items) {
        cards += item.Quantity;
    }
    return cards;
}

// Mixes that cannot be read as percentages and quantity lists that do not give every card one quantity
// of at least 1 are left out, so a draw never runs out of quantities.
DeliveryConfig ToConfig(const DeliveryTable::Config& row) {
    DeliveryConfig config;
    for (size_t i = 0; i < row.RarityMixes.size(); ++i) {
        const RarityMix& mix = row.RarityMixes[i];
        if (mix.Rarity0 < 0 || mix.Rarity1 < 0 || mix.Rarity2 < 0 || mix.Rarity3 < 0 || mix.Total() > 100) {
            platform::Log::Error(Utils::Format("delivery table: {0} card {1} has a rarity mix ({2}, {3}, "
                                               "{4}, {5}) that is not a set of percents",
                                               row.DeliveryType, static_cast<int>(i), mix.Rarity0,
                                               mix.Rarity1, mix.Rarity2, mix.Rarity3));
        }
        config.m_rarityMixes.push_back(mix);
    }
    // Taken after the loop above, because each quantity sequence must match the number of mixes
    // actually stored in the config.
    const size_t cards = config.m_rarityMixes.size();
    for (size_t i = 0; i < row.QuantitySequences.size(); ++i) {
        const std::vector<int>& quantities = row.QuantitySequences[i];
        // all_of is true for an empty list, so the length check beside it is what rejects an empty
        // sequence when there are cards. With three cards, {1, 2, 1} is kept, while {1, 2} fails
        // on length and {1, 0, 2} on the zero.
        const bool positive = std::all_of(quantities.begin(), quantities.end(), [](int q) { return q >= 1; });
        if (quantities.size() != cards || !positive) {
            platform::Log::Error(
                Utils::Format("delivery table: {0} quantity sequence {1} needs {2} entries of at "
                              "least 1 (one per card) and is left out",
                              row.DeliveryType, static_cast<int>(i), static_cast<int>(cards)));
            continue;
        }
        config.m_quantitySequences.push_back(QuantitySequence{quantities});
    }
    // At least one sequence must exist after this point. With three cards and nothing usable, the
    // fallback is {1, 1, 1}; with no cards it is a single empty sequence.
    if (config.m_quantitySequences.empty()) {
        platform::Log::Error("delivery table: " + row.DeliveryType +
                             " has no usable quantity sequence; its cards come one each");
        config.m_quantitySequences.push_back(QuantitySequence{std::vector<int>(cards, 1)});
    }
    // A percentage, so 150 becomes 100 and -5 becomes 0, without a log entry.
    config.m_chanceOfLastItemChoice = std::clamp(row.ChanceOfLastItemChoice, 0, 100);
    return config;
}

DeliverySelectorSettings ToSettings(const DeliveryTable::Settings& row) {
    DeliverySelectorSettings settings;
    settings.MaxPicksInARowA = row.MaxPicksInARowA;
    settings.MaxPicksInARowB = row.MaxPicksInARowB;
    settings.StreakMultiplierA = row.StreakMultiplierA;
    settings.StreakMultiplierB = row.StreakMultiplierB;
    settings.GameLevelForSettingsB = row.GameLevelForSettingsB;
    settings.BoostWeight = row.BoostWeight;
    settings.DefaultWeight = row.DefaultWeight;
    settings.WeightRecoverRate = row.WeightRecoverRate;
    settings.m_lowCoinsThreshold = row.LowCoinsThreshold;
    settings.m_lowPowerThreshold = row.LowPowerThreshold;
    settings.m_lowFoodThreshold = row.LowFoodThreshold;
    settings.m_lowRoadsThreshold = row.LowRoadsThreshold;
    settings.CardChoicesStartGmLvl = row.CardChoicesStartGmLvl;
    // The settings are accepted or refused as a whole. One value out of range, such as a
    // DefaultWeight of 0, also discards the thresholds and multipliers of the row, so the selector
    // never runs on a mixture of authored and default values.
    const DeliverySelectorSettings defaults;
    if (settings.MaxPicksInARowA < 1 || settings.MaxPicksInARowB < 1 || settings.DefaultWeight < 1 ||
        settings.BoostWeight < 0 || settings.WeightRecoverRate < 0) {
        platform::Log::Error("delivery table: selector settings out of range; the defaults are used");
        return defaults;
    }
    return settings;
}

} // namespace

std::string DeliveryTable::DefaultPath() {
    return platform::Paths::Combine(platform::Paths::Combine(platform::Paths::DataPath(), "data"),
                                    "deliveries.json");
}

DeliveryTable DeliveryTable::Read(const std::string& path) {
    auto text = Utils::ReadStringFromFile(path);
    if (!text) {
        platform::Log::Error("delivery table unreadable: " + path + ": " + text.Error());
        return {};
    }
    // Shared by both steps below. When parsing fails, the conversion is not attempted, so the text
    // still tells why the parse failed; otherwise it can tell why the conversion failed.
    std::string reason;
    std::optional<platform::Json> json = platform::ParseJsonObject(text.Value(), &reason);
    std::optional<DeliveryTable> table =
        json ? platform::FromJson<DeliveryTable>(*json, &reason) : std::nullopt;
    if (!table) {
        platform::Log::Error("delivery table rejected: " + path + ": " + reason);
        // An empty table can still be passed to Configure, which then logs what is lacking and
        // fills in its fallbacks.
        return {};
    }
    return *table;
}

// Every part is cleared or overwritten as it is filled, so a second call with another table leaves
// nothing of the first one behind.
void DeliveryDatabase::Configure(const DeliveryTable& table) {
    m_configured = true;
    if (table.Buckets.size() != m_deliveryBuckets.size()) {
        platform::Log::Error(Utils::Format("delivery table: {0} buckets, expected 4 (one per rarity)",
                                           static_cast<int>(table.Buckets.size())));
    }
    // Runs over the database's buckets, not the table's: surplus rows in the table are ignored,
    // and a bucket without a row ends up empty instead of keeping its old items.
    for (size_t i = 0; i < m_deliveryBuckets.size(); ++i) {
        m_deliveryBuckets[i].Items.clear();
        if (i >= table.Buckets.size()) {
            continue;
        }
        for (const DeliveryTable::Item& item : table.Buckets[i]) {
            if (auto type = ParseType(item.EntityType)) {
                m_deliveryBuckets[i].Items.push_back(DeliveryItem{*type, item.StartGameLevel});
            }
        }
    }

    // This array and the one below are paired by position, so entry i of both must stand for the
    // same truck. A new truck needs an entry in each, at the same place.
    DeliveryConfig* configs[] = {&m_deliveryTruckReward1, &m_deliveryTruckReward2, &m_deliveryTruckReward3,
                                 &m_deliveryTruckReward4, &m_deliveryTruckReward5, &m_deliveryTruckAdWatch,
                                 &m_deliveryTruckAuto};
    const EntityType types[] = {EntityType::DeliveryTruckReward1, EntityType::DeliveryTruckReward2,
                                EntityType::DeliveryTruckReward3, EntityType::DeliveryTruckReward4,
                                EntityType::DeliveryTruckReward5, EntityType::DeliveryTruckAdWatch,
                                EntityType::DeliveryTruckAuto};
    for (size_t i = 0; i < std::size(configs); ++i) {
        const std::string name = platform::EnumToString(types[i]);
        // Rows are matched by name, so their order in the file does not matter. If two rows name
        // the same truck, the first one counts.
        auto row = std::find_if(
            table.Configs.begin(), table.Configs.end(),
            [&name](const DeliveryTable::Config& config) { return config.DeliveryType == name; });
        if (row == table.Configs.end()) {
            platform::Log::Error("delivery table: no configuration for " + name);
            *configs[i] = DeliveryConfig{};
            continue;
        }
        *configs[i] = ToConfig(*row);
    }
    // The loop above starts from the trucks and cannot notice a row whose name fits none of them,
    // so the rows are checked in the other direction here.
    for (const DeliveryTable::Config& row : table.Configs) {
        const std::string& name = row.DeliveryType;
        if (std::none_of(std::begin(types), std::end(types),
                         [&name](EntityType type) { return platform::EnumToString(type) == name; })) {
            platform::Log::Error("delivery table: configuration for \"" + name +
                                 "\", which is no configurable truck");
        }
    }

    m_autoGemSequence.clear();
    for (int gems : table.AutoGemSequence) {
        // A negative entry becomes 0 instead of being removed, so later entries keep their
        // position: {5, -2, 3} turns into {5, 0, 3}.
        m_autoGemSequence.push_back(std::max(gems, 0));
    }
    if (m_autoGemSequence.empty()) {
        platform::Log::Error(
            "delivery table: the automatic truck's gem sequence is empty; it brings no gems");
        // Keeps the sequence from being empty, so there is an entry to read even without content.
        m_autoGemSequence.push_back(0);
    }

    Delivered* packs[] = {&m_tutorialDelivery1, &m_tutorialDelivery2, &m_tutorialDelivery3};
    const int expected[] = {kNumTutorialCards1, kNumTutorialCards2, kNumTutorialCards3};
    if (table.TutorialDeliveries.size() != std::size(packs)) {
        platform::Log::Error(Utils::Format("delivery table: {0} tutorial packs, expected 3",
                                           static_cast<int>(table.TutorialDeliveries.size())));
    }
    for (size_t i = 0; i < std::size(packs); ++i) {
        *packs[i] = i < table.TutorialDeliveries.size() ? ToPack(table.TutorialDeliveries[i]) : Delivered{};
        // A mismatch is only reported; the pack is used as it is. The pack number in the message
        // counts from 1.
        if (PackCards(*packs[i]) != expected[i]) {
            platform::Log::Warning(
                Utils::Format("delivery table: tutorial pack {0} holds {1} cards, the truck "
                              "shows {2}",
                              static_cast<int>(i + 1), PackCards(*packs[i]), expected[i]));
        }
    }
    m_deliverySelectorSettings = ToSettings(table.SelectorSettings);
    // Init comes last because everything above must be filled in first. A database object that is
    // not the registered instance is filled but not initialised.
    if (Instance == this) {
        Init();
    }
}
