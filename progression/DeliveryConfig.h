#pragma once

#include "core/EntityType.h"
#include "progression/DeliveryReport.h"
#include "progression/RarityMix.h"

#include <numeric>
#include <optional>
#include <vector>

// The quantity of each card of one pack, in card order.
struct QuantitySequence {
    std::vector<int> m_quantities;

    int TotalQuantity() const { return std::accumulate(m_quantities.begin(), m_quantities.end(), 0); }
};

// What one truck type brings: one rarity mix per card, alternative quantity lists and the percent chance
// of offering a choice for the last card.
struct DeliveryConfig {
    std::vector<RarityMix> m_rarityMixes;
    std::vector<QuantitySequence> m_quantitySequences;
    int m_chanceOfLastItemChoice = 0;
};

// One item of a pack: a building's number of cards, or an amount of coins, gems or expansion cards.
struct DeliveredItem {
    ::EntityType EntityType = ::EntityType::None;
    int Quantity = 0;

    DeliveredItem() = default;
    DeliveredItem(::EntityType entityType, int quantity) : EntityType(entityType), Quantity(quantity) {}
};

// The contents of one pack. With an alternate, the player chooses between it and the last item.
struct Delivered {
    std::vector<DeliveredItem> Items;
    std::vector<DeliveredItem> LastItemAlternates;
    // How the selector drew the pack; none for the fixed tutorial packs.
    std::optional<DeliveryReport> Report;
};

// Tuning of the delivery contents selector.
struct DeliverySelectorSettings {
    int MaxPicksInARowA = 1;
    int MaxPicksInARowB = 2;
    float StreakMultiplierA = 1.2f;
    float StreakMultiplierB = 1.5f;
    int GameLevelForSettingsB = 4;
    int BoostWeight = 200;
    int DefaultWeight = 100;
    int WeightRecoverRate = 100;
    int m_lowCoinsThreshold = 100;
    float m_lowPowerThreshold = 0.5f;
    float m_lowFoodThreshold = 0.5f;
    float m_lowRoadsThreshold = 0.5f;
    int CardChoicesStartGmLvl = 2;

    int GetMaxPicksInARow(int gameLevel) const {
        return gameLevel < GameLevelForSettingsB ? MaxPicksInARowA : MaxPicksInARowB;
    }
    float GetStreakMultiplier(int gameLevel) const {
        return gameLevel < GameLevelForSettingsB ? StreakMultiplierA : StreakMultiplierB;
    }
};
