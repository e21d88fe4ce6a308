#pragma once

#include "core/EntityType.h"
#include "platform/scene/Component.h"

#include <string>

class CitizenRarityData;

// The citizen of one car type: name, favourite building and pool.
class CitizenData : public platform::Copyable<CitizenData> {
public:
    std::string m_name;
    float m_vehicleScale = 1.0f;
    float m_citizenScale = 0.5f;
    EntityType m_favouriteThing = EntityType::None;
    int m_favouritesRequired = 1;
    std::string m_notes;

    // The pool on the parent object.
    CitizenRarityData* GetCitizenRarityData() const;
};
