/*
 * Plain records that nest into one JSON document with ShopTable at the root. The members are named
 * a second time in PLATFORM_JSON_RECORD, so a field added to a struct has to join that list too.
 */
#pragma once

#include "platform/storage/JsonRecord.h"

#include <string>
#include <vector>

// content/data/shop.json: the shop's tabs and the presentation of cards and currencies. Colours are RGBA
// bytes; names are what the player reads.
struct ShopTabRecord {
    std::string Category;
    std::string Name;
    // The type fixes neither the number of channels nor their range, so a reader has to check the
    // size before indexing.
    std::vector<int> IconColor;
    std::vector<std::string> Cards;
    std::string Notes;
    PLATFORM_JSON_RECORD(ShopTabRecord, Category, Name, IconColor, Cards, Notes);
};

struct ShopLabelRecord {
    std::string Name;
    std::vector<int> Color;
    PLATFORM_JSON_RECORD(ShopLabelRecord, Name, Color);
};

struct ShopBuildingKindsRecord {
    ShopLabelRecord Workplace;
    ShopLabelRecord Home;
    ShopLabelRecord Recreation;
    ShopLabelRecord Decoration;
    ShopLabelRecord Attraction;
    ShopLabelRecord Service;
    PLATFORM_JSON_RECORD(ShopBuildingKindsRecord, Workplace, Home, Recreation, Decoration, Attraction,
                         Service);
};

struct ShopCurrenciesRecord {
    ShopLabelRecord Coins;
    ShopLabelRecord Gems;
    ShopLabelRecord ExpansionCards;
    PLATFORM_JSON_RECORD(ShopCurrenciesRecord, Coins, Gems, ExpansionCards);
};

struct ShopTable {
    std::vector<ShopTabRecord> Categories;
    // Entries carry no key, so a rarity is told apart by its position or its Name. A building kind
    // is a named field instead and needs a code change to add.
    std::vector<ShopLabelRecord> Rarities;
    ShopBuildingKindsRecord BuildingKinds;
    ShopCurrenciesRecord Currencies;
    PLATFORM_JSON_RECORD(ShopTable, Categories, Rarities, BuildingKinds, Currencies);
};
