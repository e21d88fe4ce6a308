#include "vehicles/CitizenData.h"

#include "platform/scene/Transform.h"
#include "vehicles/CitizenRarityData.h"

CitizenRarityData* CitizenData::GetCitizenRarityData() const {
    platform::Transform* parent = GetTransform()->Parent();
    return parent != nullptr ? parent->GetComponent<CitizenRarityData>() : nullptr;
}
