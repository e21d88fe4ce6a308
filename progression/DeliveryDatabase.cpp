#include "progression/DeliveryDatabase.h"

#include "core/Entity.h"
#include "platform/scene/SingletonGuard.h"
#include "progression/DeliveryBucket.h"

void DeliveryDatabase::Awake() {
    if (!platform::SingletonGuard::Claim(Instance, this, "DeliveryDatabase")) {
        return;
    }
    if (m_deliveryBuckets.empty()) {
        m_deliveryBuckets = GetComponentsInChildren<DeliveryBucket>(true);
    }
    BuildLevelCards();
    InitDeliverySelector();
}

void DeliveryDatabase::OnDestroy() {
    platform::SingletonGuard::Release(Instance, this);
}

void DeliveryDatabase::InitDeliverySelector() {
    m_deliverySelector = std::make_unique<DeliverySelector>();
    m_deliverySelector->Init(m_deliveryBuckets, m_autoGemSequence);
}

const std::vector<EntityType>* DeliveryDatabase::GetLevelCards(int gameLevel) const {
    const auto found = m_levelCards.find(gameLevel);
    return found == m_levelCards.end() ? nullptr : &found->second;
}

void DeliveryDatabase::BuildLevelCards() {
    m_levelCards.clear();
    std::map<EntityType, int> firstLevel;
    for (const DeliveryBucket* bucket : m_deliveryBuckets) {
        if (bucket == nullptr) {
            continue;
        }
        for (const DeliveryItem& item : bucket->Items) {
            if (!Entity::IsCardBuilding(item.Type)) {
                continue;
            }
            auto [entry, added] = firstLevel.emplace(item.Type, item.StartGameLevel);
            if (!added && item.StartGameLevel < entry->second) {
                entry->second = item.StartGameLevel;
            }
        }
    }
    for (const auto& [type, level] : firstLevel) {
        m_levelCards[level].push_back(type);
    }
}
