/*
 * Turns one level's authored numbers into production rates and a price display. Rates go capacity
 * over time first, then divided by parking bays. Both price methods pick the currency in the same
 * order, coins before gems, so the label and the affordability check agree; the card price is not
 * read here.
 */
#include "buildings/BuildingLevel.h"

#include "platform/math/Color.h"
#include "platform/text/Format.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/Currency.h"
#include "progression/CurrencyType.h"

namespace {

// Casts before dividing, so 90 in 60 seconds gives 1.5 and not 1; zero or negative time gives 0.
float Rate(int32_t capacity, int32_t seconds) {
    return seconds > 0 ? static_cast<float>(capacity) / static_cast<float>(seconds) : 0.0f;
}

float PerBay(float rate, int bays) {
    return bays > 0 ? rate / static_cast<float>(bays) : 0.0f;
}

} // namespace

// The pointer aims into m_variants, so resizing that vector invalidates it.
const BuildingLevel::Variant* BuildingLevel::GetVariant(int index) const {
    if (index < 0 || index >= static_cast<int>(m_variants.size())) {
        return nullptr;
    }
    return &m_variants[static_cast<size_t>(index)];
}

float BuildingLevel::MaxCoinProductionRate() const {
    return Rate(m_coinSupply.m_productionCapacity, m_coinSupply.m_secondsToProduce);
}

float BuildingLevel::MaxResourceProductionRate() const {
    return Rate(m_resourceSupply.m_productionCapacity, m_resourceSupply.m_secondsToProduce);
}

// 600 coins in 60 seconds over 4 bays is 10 / 4 = 2.5 per second.
float BuildingLevel::CoinProductionRatePerCitizen() const {
    return PerBay(MaxCoinProductionRate(), m_carParks.Count());
}

float BuildingLevel::ResourceProductionRatePerCitizen() const {
    return PerBay(MaxResourceProductionRate(), m_carParks.Count());
}

void BuildingLevel::PriceInfoApply(platform::Image* image, platform::Text* text) const {
    CurrencyType currency = CurrencyType::None;
    int price = 0;
    // A positive coin price hides a gem price, even when both are set.
    if (m_cost.m_priceCoins > 0) {
        currency = CurrencyType::Coins;
        price = m_cost.m_priceCoins;
    } else if (m_cost.m_priceGems > 0) {
        currency = CurrencyType::Gems;
        price = m_cost.m_priceGems;
    } else {
        return;
    }
    if (image != nullptr) {
        image->SetSprite(Currency::GetIcon(currency));
    }
    if (text != nullptr) {
        text->SetText(FormatPrice(price));
    }
}

bool BuildingLevel::PriceInfoCheck(platform::Text* text) const {
    int price = 0;
    int held = 0;
    if (m_cost.m_priceCoins > 0) {
        price = m_cost.m_priceCoins;
        // Without a Currency instance the player counts as holding 0, and since the price is above
        // 0 the answer is false.
        held = Currency::Instance != nullptr ? Currency::Instance->Coins() : 0;
    } else if (m_cost.m_priceGems > 0) {
        price = m_cost.m_priceGems;
        held = Currency::Instance != nullptr ? Currency::Instance->Gems() : 0;
    } else {
        // The text keeps its earlier content and colour here.
        return false;
    }
    const bool affordable = held >= price;
    if (text != nullptr) {
        text->SetText(FormatPrice(price));
        text->SetColor(affordable ? platform::Color::White() : platform::Color::Red());
    }
    return affordable;
}

std::string BuildingLevel::FormatPrice(int price) {
    return platform::FormatValue(price, "#,##0");
}
