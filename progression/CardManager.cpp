#include "progression/CardManager.h"

#include "buildings/BuildingData.h"
#include "buildings/BuildingDatabase.h"
#include "buildings/ResourcesGainedPort.h"
#include "core/Entity.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"

void CardManager::Awake() {
    if (Instance != nullptr && Instance != this) {
        platform::Log::Warning("[CardManager] attempted to create more than one CardManager instance");
        platform::Destroy(GetGameObject());
        return;
    }
    Instance = this;
}

void CardManager::OnDestroy() {
    if (Instance == this) {
        Instance = nullptr;
    }
}

CardManager::CardData& CardManager::GetCard(EntityType entityType) {
    return m_cards[entityType];
}

EntityState CardManager::GetCardState(const BuildingData& buildingData) {
    if (buildingData.m_hiddenCard && !m_cards.ContainsKey(buildingData.m_entityType)) {
        m_cards.Add(buildingData.m_entityType, CardData{EntityState::Hidden});
    }
    return GetCard(buildingData.m_entityType).m_state;
}

bool CardManager::IsCardLocked(const BuildingData& buildingData) {
    return GetCard(buildingData.m_entityType).m_state == EntityState::Locked;
}

void CardManager::UnlockCards(std::span<const EntityType> cardEntities) {
    for (EntityType type : cardEntities) {
        CardData& card = GetCard(type);
        if (card.m_state == EntityState::Locked) {
            card.m_state = EntityState::Undiscovered;
        }
    }
}

void CardManager::CardFound(const BuildingData& buildingData) {
    CardData& card = GetCard(buildingData.m_entityType);
    if (card.m_state == EntityState::Undiscovered) {
        OnCardFound.Raise(buildingData.m_entityType);
    }
    card.m_state = EntityState::Discovered;
}

bool CardManager::IsCardViewed(EntityType entityType) {
    return GetCard(entityType).m_viewed;
}

void CardManager::SetCardViewed(EntityType entityType) {
    CardData& card = GetCard(entityType);
    if (card.m_state == EntityState::Discovered) {
        card.m_viewed = true;
    }
}

void CardManager::RevealCards(std::span<const EntityType> unlocks) {
    for (EntityType type : unlocks) {
        CardData& card = GetCard(type);
        card.m_state = EntityState::Undiscovered;
        card.m_viewed = false;
    }
}

int CardManager::GetCardLevel(EntityType entityType) {
    return GetCard(entityType).m_level;
}

void CardManager::SetCardLevel(EntityType entityType, int newLevel) {
    GetCard(entityType).m_level = newLevel;
}

void CardManager::DeployCards(EntityType entityType, int count) {
    if (BuildingDatabase::Instance == nullptr ||
        !BuildingDatabase::Instance->m_buildingData.ContainsKey(entityType)) {
        return;
    }
    if (ResourcesGainedPort::Instance != nullptr) {
        ResourcesGainedPort::Instance->DeployCards(entityType, count, platform::Vector3::Zero());
    }
}

platform::Color CardManager::GetRarityColor(EntityRarity rarity) const {
    switch (rarity) {
    case EntityRarity::Rarity1:
        return m_rareColor;
    case EntityRarity::Rarity2:
        return m_specialColor;
    case EntityRarity::Rarity3:
        return m_epicColor;
    default:
        return m_commonColor;
    }
}

const std::string& CardManager::GetRarityName(EntityRarity rarity) const {
    switch (rarity) {
    case EntityRarity::Rarity1:
        return m_rarity1name;
    case EntityRarity::Rarity2:
        return m_rarity2name;
    case EntityRarity::Rarity3:
        return m_rarity3name;
    default:
        return m_rarity0name;
    }
}

void CardManager::ResetForNewGame() {
    m_cards.Clear();
}

CardManager::Snapshot CardManager::TakeSnapShot() const {
    Snapshot snapshot;
    snapshot.m_cardData.emplace();
    for (const auto& [type, card] : m_cards) {
        CardData copy = card;
        copy.m_key = type;
        snapshot.m_cardData->push_back(copy);
    }
    return snapshot;
}

void CardManager::Restore(const Snapshot* snapshot) {
    m_cards.Clear();
    if (snapshot != nullptr && snapshot->m_cardData) {
        for (const CardData& card : *snapshot->m_cardData) {
            m_cards.Set(card.m_key, card);
        }
    }
    for (EntityType type : Entity::CardBuildingTypes) {
        m_cards.Add(type, CardData{});
    }
}
