#pragma once

#include "core/EntityType.h"
#include "platform/scene/Component.h"
#include "platform/ui/Sprite.h"

#include <memory>
#include <string>

class CitizenRarityData;

namespace platform {
class Mesh;
}

// The citizen of one car type: name, portrait, car and figure meshes, favourite building and pool. The car
// objects are direct children of their pool object, which is how the pool is found.
class CitizenData : public platform::Copyable<CitizenData> {
public:
    std::string m_name;
    platform::SpritePtr m_icon;
    std::shared_ptr<platform::Mesh> m_vehicleMesh;
    float m_vehicleScale = 1.0f;
    std::shared_ptr<platform::Mesh> m_citizenMesh;
    float m_citizenScale = 0.5f;
    EntityType m_favouriteThing = EntityType::None;
    int m_favouritesRequired = 1;
    std::string m_notes;

    // The pool on the parent object, taken when the component wakes; null outside a pool.
    CitizenRarityData* GetCitizenRarityData() const;

protected:
    void Awake() override;

private:
    mutable CitizenRarityData* m_citizenRarityData = nullptr;
};
