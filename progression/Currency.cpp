/*
 * Holds the coin, gem and expansion card balances and routes each change through the Set* methods,
 * which floor at 0 and, for coins and gems, update the HUD when one exists. Additions saturate
 * first. Spending lowers the balance and then reports coins and gems to analytics and goals. The
 * WorldAdd* methods hand their amount to ResourcesGainedPort instead of crediting it here, and
 * TakeSnapshot adds what that port still holds. The static lookups read the scene's instance and
 * return null, white or empty values when there is none.
 */
#include "progression/Currency.h"

#include "buildings/ResourcesGainedPort.h"
#include "core/Utils.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/tween/TweenAnimation.h"
#include "progression/CardManager.h"
#include "progression/GoalManager.h"
#include "progression/HudPort.h"
#include "services/Analytics.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

namespace {

// An unset image gives a null target, which Deploy passes on as it is.
platform::Transform* TransformOf(const platform::Ref<platform::Image>& image) {
    return image ? image->GetTransform() : nullptr;
}

// Without a fly-in in the scene the amount lands at once, so nothing earned is lost.
void Deploy(CurrencyType type, int amount, platform::Vector3 worldPos, platform::Transform* target,
            const std::vector<platform::SpritePtr>& sprites, bool animate) {
    if (ResourcesGainedPort::Instance == nullptr) {
        // Add, rather than AddCoins or AddGems, is used here so that the counter's tween still
        // plays; the position, target and sprites go unused on this path.
        if (Currency::Instance != nullptr) {
            Currency::Instance->Add(amount, type);
        }
        return;
    }
    ResourcesGainedPort::Instance->Deploy(type, amount, worldPos, target, sprites, animate);
}

// Saved amounts may be anything up to INT_MAX: sums saturate instead of wrapping to a loss.
int SaturatingAdd(int amount, int change) {
    // The sum is formed in 64 bits because int overflow is undefined: 2147483647 + 5 becomes
    // 2147483652 there and is clamped back to 2147483647.
    return static_cast<int>(std::clamp(int64_t{amount} + change, int64_t{std::numeric_limits<int>::min()},
                                       int64_t{std::numeric_limits<int>::max()}));
}

// Set* floor a negative amount at 0; a saved one says so, since the file was damaged.
int RestoredAmount(int saved, std::string_view field) {
    if (saved >= 0) {
        return saved;
    }
    platform::Log::Warning(Utils::Format("saved Currency.{0} {1} is negative: using 0", field, saved));
    return 0;
}

int InFlight(CurrencyType type) {
    return ResourcesGainedPort::Instance != nullptr
               ? ResourcesGainedPort::Instance->GetRemainingCurrency(type)
               : 0;
}

} // namespace

// None and values outside the enum read as an empty balance.
int Currency::Balance(CurrencyType currencyType) const {
    switch (currencyType) {
    case CurrencyType::Coins:
        return m_coins;
    case CurrencyType::Gems:
        return m_gems;
    case CurrencyType::ExpansionCards:
        return m_expansionCards;
    default:
        return 0;
    }
}

void Currency::SetCoins(int amount, bool instant) {
    // The floor comes first, so the HUD receives the stored value and not the raw argument.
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

// There is no HUD call for expansion cards, so instant has no effect.
void Currency::SetExpansionCards(int amount, bool instant) {
    (void)instant;
    m_expansionCards = std::max(amount, 0);
}

// A negative amount lowers the balance without any spending report: with 50 coins, -80 sums to -30
// and SetCoins stores 0. Unlike Add, this does not restart the counter's tween.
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
        RestartTween(m_coinImage);
        break;
    case CurrencyType::Gems:
        SetGems(SaturatingAdd(m_gems, amount), false);
        RestartTween(m_gemsImage);
        break;
    case CurrencyType::ExpansionCards:
        // Expansion cards have no counter image here, so only the balance changes.
        SetExpansionCards(SaturatingAdd(m_expansionCards, amount), false);
        break;
    default:
        break;
    }
}

void Currency::RestartTween(const platform::Ref<platform::Image>& image) {
    if (!image) {
        return;
    }
    // An image without a TweenAnimation is left alone; the credit has already been made by then.
    if (auto* tween = image->GetGameObject()->GetComponent<platform::TweenAnimation>()) {
        tween->Restart();
    }
}

void Currency::WorldAddCoins(int amount, platform::Vector3 worldPos) {
    Deploy(CurrencyType::Coins, amount, worldPos, TransformOf(m_coinImage), m_animCoins, true);
}

// Gems pass false for animate where coins pass true, and they bring their own sprite list.
void Currency::WorldAddGems(int amount, platform::Vector3 worldPos) {
    Deploy(CurrencyType::Gems, amount, worldPos, TransformOf(m_gemsImage), m_gemSprites, false);
}

bool Currency::TrySpend(CurrencyType currencyType, int amount, std::string_view reason) {
    // The type is checked before the price, so None fails even at a price of 0.
    if (!IsValid(currencyType)) {
        return false;
    }
    if (amount <= 0) {
        return true;
    }
    // Checking the balance up front keeps the clamping in the Spend* methods from taking part of a
    // price: with 100 coins, a price of 120 returns false and changes nothing.
    if (Balance(currencyType) < amount) {
        return false;
    }
    switch (currencyType) {
    case CurrencyType::Coins:
        SpendCoins(amount, reason);
        break;
    case CurrencyType::Gems:
        SpendGems(amount, reason);
        break;
    // IsValid has already ruled out everything but the three currencies, so this case is
    // ExpansionCards; its reason is not used.
    default:
        SpendExpansionCards(amount);
        break;
    }
    return true;
}

int Currency::SpendCoins(int amount, std::string_view reason) {
    if (amount <= 0) {
        return m_coins;
    }
    // With 30 coins and an amount of 50, spent is 30: the balance drops to 0 and 30 is what gets
    // reported.
    const int spent = std::min(amount, m_coins);
    SetCoins(m_coins - spent, false);
    // The report must follow SetCoins, because ReportSpent sends m_coins as the balance left after
    // the purchase.
    ReportSpent(CurrencyType::Coins, spent, reason);
    return m_coins;
}

int Currency::SpendGems(int amount, std::string_view reason) {
    if (amount <= 0) {
        return m_gems;
    }
    const int spent = std::min(amount, m_gems);
    SetGems(m_gems - spent, false);
    // As with coins, m_gems must already hold the reduced balance when the report reads it.
    ReportSpent(CurrencyType::Gems, spent, reason);
    return m_gems;
}

// Tasks count what the player paid, so a clamped spend reports only what left the balance.
void Currency::ReportSpent(CurrencyType currencyType, int spent, std::string_view reason) const {
    // Whatever is not Coins is reported as gems, so callers must pass only Coins or Gems.
    const bool coins = currencyType == CurrencyType::Coins;
    if (Analytics::Instance != nullptr) {
        if (coins) {
            Analytics::Instance->SpendStandardCurrency(spent, m_coins, reason);
        } else {
            Analytics::Instance->SpendPremiumCurrency(spent, m_gems, reason);
        }
    }
    // Goals are told independently of analytics, so either one may be absent from the scene.
    if (GoalManager::Instance != nullptr) {
        if (coins) {
            GoalManager::Instance->OnSpendCoins(spent);
        } else {
            GoalManager::Instance->OnSpendGems(spent);
        }
    }
}

int Currency::SpendExpansionCards(int amount) {
    if (amount > 0) {
        // The clamp comes from SetExpansionCards: 2 cards minus 5 gives -3, stored as 0. The
        // subtraction cannot overflow, since the balance is never negative and amount is above 0.
        SetExpansionCards(m_expansionCards - amount, false);
    }
    return m_expansionCards;
}

void Currency::ResetForNewGame() {
    // Going through the setters floors a negative configured start amount and refreshes the HUD in
    // the same step.
    SetCoins(m_newGameCoins, true);
    SetGems(m_newGameGems, true);
    SetExpansionCards(m_newExpansionCards, false);
}

// With 100 coins held and 20 still flying, 120 is saved while the live balance stays at 100.
// Expansion cards are saved as held, since no WorldAdd* method sends them flying.
Currency::Snapshot Currency::TakeSnapshot() const {
    return Snapshot{SaturatingAdd(m_coins, InFlight(CurrencyType::Coins)),
                    SaturatingAdd(m_gems, InFlight(CurrencyType::Gems)), m_expansionCards};
}

void Currency::Restore(const Snapshot* data) {
    if (data == nullptr) {
        ResetForNewGame();
        return;
    }
    // A saved -5 is logged and becomes 0 before the setter sees it; the setter alone would floor
    // it silently.
    SetCoins(RestoredAmount(data->Coins, "Coins"), true);
    SetGems(RestoredAmount(data->Gems, "Gems"), true);
    SetExpansionCards(RestoredAmount(data->ExpansionCards, "ExpansionCards"), false);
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

// Only translates the entity type; the CurrencyType overload handles a missing instance.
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

platform::SpritePtr Currency::GetLargeIcon(EntityType currencyType) {
    if (Instance == nullptr) {
        return nullptr;
    }
    switch (currencyType) {
    case EntityType::CurrencyCoins:
        return Instance->m_largeCoinsSprite;
    case EntityType::CurrencyGems:
        return Instance->m_largeGemsSprite;
    case EntityType::CurrencyExpansionCards:
        return Instance->m_largeExpansionCardsSprite;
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
    case CurrencyType::ExpansionCards:
        // Expansion cards have no colour field of their own and borrow the epic card colour, so
        // this case also depends on CardManager being present.
        return CardManager::Instance != nullptr ? CardManager::Instance->m_epicColor
                                                : platform::Color::White();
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

// The span views the instance's own vector, so it must not be kept after the Currency is destroyed
// or m_animCoins is changed.
std::span<const platform::SpritePtr> Currency::GetAnimIcons(CurrencyType currencyType) {
    if (Instance == nullptr || currencyType != CurrencyType::Coins) {
        return {};
    }
    return Instance->m_animCoins;
}

// None is not listed in Types and is therefore rejected.
bool Currency::IsValid(CurrencyType type) {
    return std::find(Types.begin(), Types.end(), type) != Types.end();
}
