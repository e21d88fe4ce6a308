#pragma once

#include "platform/scene/Component.h"
#include "platform/ui/Sprite.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {
class Image;
class Text;
} // namespace platform

// The editor-authored record of one level of a building type: its looks, parking bays, price and yields.
class BuildingLevel : public platform::Copyable<BuildingLevel> {
public:
    struct Variant {
        // Object template of the look; empty selects the grey box.
        std::string m_buildingPrefab;
        bool m_usesChromaKeys = false;
        platform::SpritePtr m_icon;
        // Coins charged when a landed building switches to this look.
        int32_t m_cost = 0;
    };

    struct CarParks {
        std::vector<int32_t> m_slotsAlongFrontEdge;
        std::vector<int32_t> m_slotsAlongBackEdge;
        std::vector<int32_t> m_slotsAlongLeftEdge;
        std::vector<int32_t> m_slotsAlongRightEdge;

        int Count() const {
            return static_cast<int>(m_slotsAlongFrontEdge.size() + m_slotsAlongBackEdge.size() +
                                    m_slotsAlongLeftEdge.size() + m_slotsAlongRightEdge.size());
        }
    };

    struct Cost {
        int32_t m_priceCards = 0;
        int32_t m_priceCoins = 0;
        int32_t m_priceGems = 0;
    };

    struct CoinSupply {
        int32_t m_collectOnBuild = 0;
        int32_t m_productionCapacity = 0;
        int32_t m_secondsToProduce = 0;
    };

    struct ResourceSupply {
        int32_t m_collectOnBuild = 0;
        int32_t m_storageCapacity = 0;
        int32_t m_productionCapacity = 0;
        int32_t m_secondsToProduce = 0;
    };

    struct ResourceDemand {
        float m_powerUsagePerSec = 0.0f;
        int32_t m_powerRequirement = 0;
    };

    int32_t Level = 0;
    platform::SpritePtr m_icon;
    std::vector<Variant> m_variants;
    std::vector<int32_t> m_extraModelsIlluminated;
    std::vector<int32_t> m_extraModelsTranslucent;
    std::vector<int32_t> m_extraModelsDisabled;
    CarParks m_carParks;
    Cost m_cost;
    CoinSupply m_coinSupply;
    ResourceSupply m_resourceSupply;
    ResourceDemand m_resourceDemand;
    std::string m_notes;

    void Init(int level) { Level = level; }

    // The look at the index, or null when this level has no such look (the model then shows the grey box).
    const Variant* GetVariant(int index) const;

    // Per second when fully occupied; 0 when the content gives no time to produce.
    float MaxCoinProductionRate() const;
    float MaxResourceProductionRate() const;
    // Shares of one citizen per bay; 0 for a level without bays.
    float CoinProductionRatePerCitizen() const;
    float ResourceProductionRatePerCitizen() const;

    // Shows the coin price, else the gem price, with the currency's icon; leaves both alone without either.
    void PriceInfoApply(platform::Image* image, platform::Text* text) const;
    // Whether the player holds the coin price, else the gem price; false for a level with neither. The
    // text, when given, shows the price in white when affordable and in red when not.
    bool PriceInfoCheck(platform::Text* text) const;

    // "#,##0".
    static std::string FormatPrice(int price);
};
