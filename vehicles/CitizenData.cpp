#include "vehicles/CitizenData.h"

#include "platform/scene/Transform.h"
#include "vehicles/CitizenRarityData.h"

void CitizenData::Awake() {
    platform::Transform* parent = GetTransform()->Parent();
    m_citizenRarityData = parent != nullptr ? parent->GetComponent<CitizenRarityData>() : nullptr;
}

CitizenRarityData* CitizenData::GetCitizenRarityData() const {
    // Records built inactive have not woken yet; their parent is still the pool.
    if (m_citizenRarityData == nullptr) {
        platform::Transform* parent = GetTransform()->Parent();
        m_citizenRarityData = parent != nullptr ? parent->GetComponent<CitizenRarityData>() : nullptr;
    }
    return m_citizenRarityData;
}
