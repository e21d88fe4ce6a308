#pragma once

#include "core/EntityType.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/text/EnumNames.h"

#include <cstdint>
#include <vector>

// A marker inside the shop that appears once a card of one of its kinds is found.
class ShowOnCardType : public platform::Component {
public:
    enum class CardType : int32_t {
        Work = 0,
        Rest = 1,
        Play = 2,
        Decoration = 3,
        Service = 4,
        Attraction = 5,
    };

    std::vector<CardType> m_showOnTypes;

    // Once only: a marker a found card has just shown is not hidden again by its own creation.
    void Init();
    bool HasType(EntityType entityType) const;
    void OnCardFound(EntityType entityType);
    void Clear();
    static bool IsOfCardType(EntityType entityType, CardType cardType);

    void Awake() override { Init(); }
    void OnDestroy() override { m_subscription.Reset(); }

private:
    bool m_initialized = false;
    platform::EventSubscription m_subscription;
};

PLATFORM_ENUM_MEMBERS(ShowOnCardType::CardType, Work, Rest, Play, Decoration, Service, Attraction);
