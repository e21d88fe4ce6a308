/*
 * Shows an open or a closed barrier at the city gate depending on where the commuters are. Start
 * moves the object to the gate tile, hides both barriers and switches the object off; LateUpdate
 * then drives SetState from a countdown that a commuter outside the play grid restarts.
 */
#include "map/BoomGate.h"

#include "map/Map.h"
#include "platform/render/Renderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "render/GameMaterials.h"

#include <algorithm>

namespace {

void InitBarrier(platform::GameObject* barrier) {
    if (barrier == nullptr) {
        return;
    }
    for (platform::Renderer* renderer : barrier->GetComponentsInChildren<platform::Renderer>(true)) {
        GameMaterials::InitRendererMaterialGeneralPurpose(*renderer);
    }
    barrier->SetActive(false);
}

bool AnyCommuterOutsidePlayGrid(const Map& map) {
    for (const Vehicle* vehicle : map.GetAllCommuteVehicles()) {
        if (!map.IsInPlayGrid(vehicle->TilePos())) {
            return true;
        }
    }
    return false;
}

} // namespace

void BoomGate::SetState(bool isOpen) {
    if (m_gateOpen) {
        m_gateOpen->SetActive(isOpen);
    }
    if (m_gateClosed) {
        m_gateClosed->SetActive(!isOpen);
    }
}

void BoomGate::Start() {
    m_map = Map::Instance;
    if (m_map != nullptr) {
        GetTransform()->SetPosition(m_map->TilePosToWorldPos(m_map->GateTilePos()));
    }
    InitBarrier(m_gateOpen.Get());
    InitBarrier(m_gateClosed.Get());
    GetGameObject()->SetActive(false);
}

void BoomGate::LateUpdate() {
    if (m_map == nullptr) {
        return;
    }
    if (AnyCommuterOutsidePlayGrid(*m_map)) {
        m_openTimer = kOpenSeconds;
    }
    // Shown before the countdown, so a frame that restarts the timer is open whatever its length.
    // With 0.25 s frames, the gate stays open for three frames after the last one that saw a
    // commuter outside.
    SetState(m_openTimer > 0.0f);
    m_openTimer = std::max(0.0f, m_openTimer - platform::Time::DeltaTime());
}
