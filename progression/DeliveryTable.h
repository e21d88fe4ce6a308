/*
 * Describes the shape of the delivery content file as nested plain records, one for each kind of
 * entry. Read produces the table and DeliveryDatabase::Configure consumes it, and the values stay
 * as authored in between. Entity and truck types are therefore strings, and ranges and list
 * lengths are checked only during Configure.
 */
#pragma once

#include "platform/storage/JsonRecord.h"
#include "progression/DeliveryConfig.h"
#include "progression/RarityMix.h"

#include <string>
#include <vector>

// content/data/deliveries.json as written: types by member name, checked when the database takes it.
struct DeliveryTable {
    struct Item {
        std::string EntityType;
        int StartGameLevel = 0;
        PLATFORM_JSON_RECORD(Item, EntityType, StartGameLevel);
    };
    struct Config {
        std::string DeliveryType;
        std::vector<RarityMix> RarityMixes;
        // Each inner list gives one quantity per card, so it must be as long as RarityMixes and
        // hold values of at least 1.
        std::vector<std::vector<int>> QuantitySequences;
        // A percentage, limited to 0 to 100 when the database takes it.
        int ChanceOfLastItemChoice = 0;
        PLATFORM_JSON_RECORD(Config, DeliveryType, RarityMixes, QuantitySequences, ChanceOfLastItemChoice);
    };
    struct PackItem {
        std::string EntityType;
        int Quantity = 0;
        PLATFORM_JSON_RECORD(PackItem, EntityType, Quantity);
    };
    struct Pack {
        std::vector<PackItem> Items;
        std::vector<PackItem> LastItemAlternates;
        PLATFORM_JSON_RECORD(Pack, Items, LastItemAlternates);
    };
    // An empty table from a failed Read carries these defaults. They pass the range check in
    // Configure, so the selector still gets usable settings.
    struct Settings {
        int MaxPicksInARowA = 1;
        int MaxPicksInARowB = 2;
        float StreakMultiplierA = 1.2f;
        float StreakMultiplierB = 1.5f;
        int GameLevelForSettingsB = 4;
        int BoostWeight = 200;
        int DefaultWeight = 100;
        int WeightRecoverRate = 100;
        int LowCoinsThreshold = 100;
        float LowPowerThreshold = 0.5f;
        float LowFoodThreshold = 0.5f;
        float LowRoadsThreshold = 0.5f;
        int CardChoicesStartGmLvl = 2;
        PLATFORM_JSON_RECORD(Settings, MaxPicksInARowA, MaxPicksInARowB, StreakMultiplierA, StreakMultiplierB,
                             GameLevelForSettingsB, BoostWeight, DefaultWeight, WeightRecoverRate,
                             LowCoinsThreshold, LowPowerThreshold, LowFoodThreshold, LowRoadsThreshold,
                             CardChoicesStartGmLvl);
    };

    // Position i: the bucket of rarity i.
    std::vector<std::vector<Item>> Buckets;
    // Matched to trucks by DeliveryType, so the order is free.
    std::vector<Config> Configs;
    // Negative entries are taken as 0, and an empty list as a single 0.
    std::vector<int> AutoGemSequence;
    // Position decides which tutorial pack an entry fills; entries after the third are ignored.
    std::vector<Pack> TutorialDeliveries;
    Settings SelectorSettings;
    PLATFORM_JSON_RECORD(DeliveryTable, Buckets, Configs, AutoGemSequence, TutorialDeliveries,
                         SelectorSettings);

    // The table at content/data/deliveries.json; an unreadable or malformed file is logged and gives
    // an empty table.
    static DeliveryTable Read(const std::string& path);
    static std::string DefaultPath();
};
