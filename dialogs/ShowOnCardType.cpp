/*
 * Listens for found cards and switches its own game object on when the card's type falls under one
 * of the listed kinds. Init subscribes and hides the marker, OnCardFound shows it, and Clear hides
 * it again.
 */
#include "dialogs/ShowOnCardType.h"

#include "core/Entity.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "progression/CardManager.h"

#include <algorithm>

void ShowOnCardType::Init() {
    if (m_initialized) {
        return;
    }
    // The handler captures a Ref and tests it, so an event that arrives after the marker is gone
    // does nothing.
    const platform::Ref<ShowOnCardType> self(this);
    m_subscription = platform::EventSubscription(CardManager::OnCardFound, [self](EntityType type) {
        if (self) {
            self->OnCardFound(type);
        }
    });
    GetGameObject()->SetActive(false);
    m_initialized = true;
}

bool ShowOnCardType::IsOfCardType(EntityType entityType, CardType cardType) {
    switch (cardType) {
    case CardType::Work:
        return Entity::IsWorkplaceBuilding(entityType);
    case CardType::Rest:
        return Entity::IsHouseBuilding(entityType);
    case CardType::Play:
        return Entity::IsRecreationBuilding(entityType);
    case CardType::Decoration:
        return Entity::IsDecorationBuilding(entityType);
    case CardType::Service:
        return Entity::IsServiceBuilding(entityType);
    case CardType::Attraction:
        return Entity::IsAttractionBuilding(entityType);
    }
    return false;
}

bool ShowOnCardType::HasType(EntityType entityType) const {
    // One matching kind is enough, and an empty list matches no card, so such a marker stays
    // hidden.
    return std::any_of(m_showOnTypes.begin(), m_showOnTypes.end(),
                       [entityType](CardType cardType) { return IsOfCardType(entityType, cardType); });
}

void ShowOnCardType::OnCardFound(EntityType entityType) {
    if (HasType(entityType)) {
        GetGameObject()->SetActive(true);
    }
}

void ShowOnCardType::Clear() {
    platform::Transform* parent = GetTransform()->Parent();
    // The marker is cleared only while its parent is active in the hierarchy; under a hidden
    // parent, or with none, it keeps its state.
    if (parent != nullptr && parent->GetGameObject()->ActiveInHierarchy()) {
        GetGameObject()->SetActive(false);
    }
}
