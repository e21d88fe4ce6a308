#pragma once

#include "core/EntityRarity.h"
#include "core/EntityType.h"
#include "core/EntityTypeDictionary.h"
#include "platform/math/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/storage/JsonRecord.h"
#include "progression/CardManagerRecord.h"
#include "progression/EntityState.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

class BuildingData;

// One card record per building type: its state, whether the player has looked at it, and the presentation
// of rarities. A scene singleton.
class CardManager : public platform::Component {
public:
    using CardData = CardRecord;

    using Snapshot = CardManagerRecord;

    static inline CardManager* Instance = nullptr;
    // Raised when the first card of an Undiscovered type arrives.
    static inline platform::Event<EntityType> OnCardFound;

    platform::Color m_commonColor = platform::Color::White();
    platform::Color m_rareColor = platform::Color(0.3f, 0.6f, 1.0f, 1.0f);
    platform::Color m_specialColor = platform::Color(0.7f, 0.3f, 1.0f, 1.0f);
    platform::Color m_epicColor = platform::Color(1.0f, 0.6f, 0.1f, 1.0f);
    std::string m_rarity0name = "Common";
    std::string m_rarity1name = "Uncommon";
    std::string m_rarity2name = "Rare";
    std::string m_rarity3name = "Epic";

    // The live record, created Locked when missing.
    CardData& GetCard(EntityType entityType);
    // A hidden-card type without a record gets one in state Hidden.
    EntityState GetCardState(const BuildingData& buildingData);
    bool IsCardLocked(const BuildingData& buildingData);
    void UnlockCards(std::span<const EntityType> cardEntities);
    void CardFound(const BuildingData& buildingData);
    bool IsCardViewed(EntityType entityType);
    void SetCardViewed(EntityType entityType);
    void RevealCards(std::span<const EntityType> unlocks);
    int GetCardLevel(EntityType entityType);
    void SetCardLevel(EntityType entityType, int newLevel);
    // Card icons of the type's rarity fly to the placement HUD; the cards reach the stock on arrival.
    void DeployCards(EntityType entityType, int count);

    platform::Color GetRarityColor(EntityRarity rarity) const;
    const std::string& GetRarityName(EntityRarity rarity) const;

    void ResetForNewGame();
    Snapshot TakeSnapShot() const;
    // Null keeps nothing and adds a Locked record for every card building.
    void Restore(const Snapshot* snapshot);
    int CardCount() const { return static_cast<int>(m_cards.Count()); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    EntityTypeDictionary<CardData> m_cards;
};
