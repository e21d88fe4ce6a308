#pragma once

#include "core/EntityRarity.h"
#include "core/EntityType.h"
#include "core/EntityTypeDictionary.h"
#include "platform/math/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/storage/JsonRecord.h"
#include "platform/ui/Sprite.h"
#include "progression/CardManagerRecord.h"
#include "progression/EntityState.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

class Building;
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
    platform::SpritePtr m_rarity0InGameSprite, m_rarity1InGameSprite, m_rarity2InGameSprite,
        m_rarity3InGameSprite;
    platform::SpritePtr m_rarity0OutlineCardsSprite, m_rarity1OutlineCardsSprite, m_rarity2OutlineCardsSprite,
        m_rarity3OutlineCardsSprite;
    platform::SpritePtr m_rarity0CardsSprite, m_rarity1CardsSprite, m_rarity2CardsSprite,
        m_rarity3CardsSprite;
    platform::SpritePtr m_rarity0LargeCardSprite, m_rarity1LargeCardSprite, m_rarity2LargeCardSprite,
        m_rarity3LargeCardSprite;
    platform::SpritePtr m_workplaceSprite;
    platform::SpritePtr m_homeSprite;
    platform::SpritePtr m_recreationSprite;
    platform::SpritePtr m_deocrationSprite;
    platform::SpritePtr m_attractionSprite;
    platform::SpritePtr m_serviceSprite;
    std::string m_workplaceName = "Workplace";
    std::string m_homeName = "Home";
    std::string m_recreationName = "Recreation";
    std::string m_deocrationName = "Decoration";
    std::string m_attractionName = "Attraction";
    std::string m_serviceName = "Service";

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
    platform::SpritePtr GetInGameRaritySprite(EntityRarity rarity) const;
    platform::SpritePtr GetOutlineCardsRaritySprite(EntityRarity rarity) const;
    platform::SpritePtr GetCardsRaritySprite(EntityRarity rarity) const;
    platform::SpritePtr GetLargeCardRaritySprite(EntityRarity rarity) const;
    // Empty, or no sprite, for no building or one of no card kind.
    std::string GetBuilingTypeName(const Building* building) const;
    platform::SpritePtr GetBuilingTypeSprite(const Building* building) const;

    void ResetForNewGame();
    Snapshot TakeSnapShot() const;
    // Null keeps nothing; every card building the save lacks gets a Locked record. Saved entries with an
    // unknown type or state, or a type saved twice, are logged and skipped.
    void Restore(const Snapshot* snapshot);
    int CardCount() const { return static_cast<int>(m_cards.Count()); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // One of the four per-rarity values; anything outside Rarity0..Rarity3 reads as Rarity0.
    template <class T>
    static const T& ByRarity(EntityRarity rarity, const T& r0, const T& r1, const T& r2, const T& r3);
    bool IsRestorable(const CardData& card) const;
    static CardData WithSoundCardLevel(const CardData& card);

    EntityTypeDictionary<CardData> m_cards;
};
