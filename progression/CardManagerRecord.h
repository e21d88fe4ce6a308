#pragma once

#include "core/EntityType.h"
#include "platform/storage/JsonRecord.h"
#include "progression/EntityState.h"

#include <optional>
#include <vector>

// The record of one card; state and key are saved as numbers.
struct CardRecord {
    EntityState m_state = EntityState::Locked;
    EntityType m_key = static_cast<EntityType>(0);
    bool m_viewed = false;
    int m_level = 0;
    PLATFORM_JSON_RECORD(CardRecord, m_state, m_key, m_viewed, m_level);
};

struct CardManagerRecord {
    std::optional<std::vector<CardRecord>> m_cardData;
    PLATFORM_JSON_RECORD(CardManagerRecord, m_cardData);
};
