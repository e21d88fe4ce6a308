#include "progression/Currency.h"

#include "buildings/ResourcesGainedPort.h"
#include "progression/GoalManager.h"
#include "progression/HudPort.h"
#include "services/Analytics.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

void Deploy(CurrencyType type, int amount, platform::Vector3 worldPos, bool animate) {
    if (ResourcesGainedPort::Instance == nullptr) {
        if (Currency::Instance != nullptr) {
            Currency::Instance->Add(amount, type);
        }
        return;
    }
    ResourcesGainedPort::Instance->Deploy(type, amount, worldPos, nullptr, std::vector<platform::SpritePtr>{},
                                          animate);
}

// Saved amounts may be anything up to INT_MAX: sums saturate instead of wrapping to a loss.
int SaturatingAdd(int amount, int change) {
    return static_cast<int>(std::clamp(int64_t{amount} + change, int64_t{std::numeric_limits<int>::min()},
                                       int64_t{std::numeric_limits<int>::max()}));
}

int InFlight(CurrencyType type) {
    return ResourcesGainedPort::Instance != nullptr
               ? ResourcesGainedPort::Instance->GetRemainingCurrency(type)
               : 0;
}

} // namespace

void Currency::SetCoins(int amount, bool instant) {
    m_coins = std::max(amount, 0);
    if (HudPort::Instance != nullptr) {
        HudPort::Instance->SetCoins(m_coins, instant);
    }
}

void Currency::SetGems(int amount, bool instant) {
    m_gems = std::max(amount, 0);
    if (HudPort::Instance != nullptr) {
        HudPort::Instance->SetGems(m_gems, instant);
    }
}

void Currency::SetExpansionCards(int amount, bool instant) {
    (void)instant;
    m_expansionCards = std::max(amount, 0);
}

int Currency::AddCoins(int amount) {
    SetCoins(SaturatingAdd(m_coins, amount), false);
    return m_coins;
}

int Currency::AddGems(int amount) {
    SetGems(SaturatingAdd(m_gems, amount), false);
    return m_gems;
}

int Currency::AddExpansionCards(int amount) {
    SetExpansionCards(SaturatingAdd(m_expansionCards, amount), false);
    return m_expansionCards;
}

void Currency::Add(int amount, CurrencyType currencyType) {
    switch (currencyType) {
    case CurrencyType::Coins:
        SetCoins(SaturatingAdd(m_coins, amount), false);
        break;
    case CurrencyType::Gems:
        SetGems(SaturatingAdd(m_gems, amount), false);
        break;
    case CurrencyType::ExpansionCards:
        SetExpansionCards(SaturatingAdd(m_expansionCards, amount), false);
        break;
    default:
        break;
    }
}

void Currency::WorldAddCoins(int amount, platform::Vector3 worldPos) {
    Deploy(CurrencyType::Coins, amount, worldPos, true);
}

void Currency::WorldAddGems(int amount, platform::Vector3 worldPos) {
    Deploy(CurrencyType::Gems, amount, worldPos, false);
}

int Currency::SpendCoins(int amount, std::string_view reason) {
    if (amount <= 0) {
        return m_coins;
    }
    SetCoins(m_coins - amount, false);
    if (Analytics::Instance != nullptr) {
        Analytics::Instance->SpendStandardCurrency(amount, m_coins, reason);
    }
    if (GoalManager::Instance != nullptr) {
        GoalManager::Instance->OnSpendCoins(amount);
    }
    return m_coins;
}

int Currency::SpendGems(int amount, std::string_view reason) {
    if (amount <= 0) {
        return m_gems;
    }
    SetGems(m_gems - amount, false);
    if (Analytics::Instance != nullptr) {
        Analytics::Instance->SpendPremiumCurrency(amount, m_gems, reason);
    }
    if (GoalManager::Instance != nullptr) {
        GoalManager::Instance->OnSpendGems(amount);
    }
    return m_gems;
}

int Currency::SpendExpansionCards(int amount) {
    if (amount > 0) {
        SetExpansionCards(m_expansionCards - amount, false);
    }
    return m_expansionCards;
}

void Currency::ResetForNewGame() {
    SetCoins(m_newGameCoins, true);
    SetGems(m_newGameGems, true);
    SetExpansionCards(m_newExpansionCards, false);
}

Currency::Snapshot Currency::TakeSnapshot() const {
    return Snapshot{SaturatingAdd(m_coins, InFlight(CurrencyType::Coins)),
                    SaturatingAdd(m_gems, InFlight(CurrencyType::Gems)), m_expansionCards};
}

void Currency::Restore(const Snapshot* data) {
    if (data == nullptr) {
        ResetForNewGame();
        return;
    }
    SetCoins(data->Coins, true);
    SetGems(data->Gems, true);
    SetExpansionCards(data->ExpansionCards, false);
}

platform::SpritePtr Currency::GetIcon(CurrencyType currencyType) {
    if (Instance == nullptr) {
        return nullptr;
    }
    switch (currencyType) {
    case CurrencyType::Coins:
        return Instance->m_spriteCoins;
    case CurrencyType::Gems:
        return Instance->m_spriteGems;
    case CurrencyType::ExpansionCards:
        return Instance->m_spriteExpansionCards;
    default:
        return nullptr;
    }
}

platform::SpritePtr Currency::GetIcon(EntityType entityType) {
    switch (entityType) {
    case EntityType::CurrencyCoins:
        return GetIcon(CurrencyType::Coins);
    case EntityType::CurrencyGems:
        return GetIcon(CurrencyType::Gems);
    case EntityType::CurrencyExpansionCards:
        return GetIcon(CurrencyType::ExpansionCards);
    default:
        return nullptr;
    }
}

platform::Color Currency::GetColor(CurrencyType currencyType) {
    if (Instance == nullptr) {
        return platform::Color::White();
    }
    switch (currencyType) {
    case CurrencyType::Coins:
        return Instance->m_colorCoins;
    case CurrencyType::Gems:
        return Instance->m_colorGems;
    default:
        return platform::Color::White();
    }
}

std::string Currency::GetText(EntityType entityType) {
    if (Instance == nullptr) {
        return {};
    }
    switch (entityType) {
    case EntityType::CurrencyCoins:
        return Instance->m_coinsText;
    case EntityType::CurrencyGems:
        return Instance->m_gemsText;
    case EntityType::CurrencyExpansionCards:
        return Instance->m_expansionCardsText;
    default:
        return {};
    }
}
