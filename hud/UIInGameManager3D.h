#pragma once

#include "buildings/Building.h"
#include "buildings/BuildingInfoPort.h"
#include "map/WorldLabelsPort.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneSingleton.h"
#include "platform/ui/Sprite.h"
#include "vehicles/VehicleInfoPort.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Camera;
class Canvas;
class Transform;
} // namespace platform

class UIInfo;

// The world-space info markers over buildings and vehicles, drawn under every HUD panel. Late in a frame in
// which the camera, a marker or the set of markers moved, the sorted ones turn to the camera and the nearest
// is drawn on top; Hide and Show switch every marker (and whatever else is parented here, such as the
// expansion unlock icons) at once. Buildings and vehicles reach their own markers through their info ports. A
// scene singleton.
class UIInGameManager3D
    : public platform::SceneSingleton<UIInGameManager3D, platform::Component, WorldLabelsPort,
                                      BuildingInfoPort, VehicleInfoPort> {
public:
    struct UIElement {
        platform::Ref<platform::Transform> transform;
        platform::Ref<platform::Canvas> canvas;
        float depth = 0.0f;
        // Where the marker stood when the markers were last sorted.
        platform::Vector3 sortedAt;
    };

    // Canvas draw order of the nearest marker: the markers draw below the HUD's canvas (order 0), farther
    // ones below nearer ones.
    static constexpr int kNearestMarkerSortOrder = -1;

    // Parents of the sorted and the unsorted markers; children of this object made at wake when unset.
    platform::Ref<platform::Transform> m_sortedRoot;
    platform::Ref<platform::Transform> m_unsortedRoot;
    // The marker's template; empty (or unknown) makes a bare marker.
    std::string m_infoPrefab;
    // A building's status bubbles: no road, no connection to the city, no power, no citizens.
    std::array<platform::SpritePtr, 4> m_statusSprites;

    // A new marker; inUse puts it among the sorted ones.
    UIInfo* Spawn(bool inUse);
    void Despawn(UIInfo* info);
    // Every marker, hidden ones included.
    void DespawnAll();
    void Hide() override;
    void Show() override;
    platform::Transform* LabelRoot() override { return GetTransform(); }
    int InUseCount() const;
    const std::vector<UIElement>& InUseList() const { return m_inUseList; }
    // Turns the sorted markers to the camera and orders them, farthest first, when their screen order can
    // have changed since the last sort.
    void SortMarkers();
    // How many times the markers were sorted.
    int SortCount() const { return m_sortCount; }

    // A building's marker: made at its initialisation, placed at its top, showing its status.
    platform::Component* SpawnInfoPanel(Building& building, bool sorted, std::string_view title) override;
    // Takes the building's floating labels with it.
    void DespawnInfoPanel(platform::Component& panel) override;
    void MoveInfoPanel(platform::Component& panel, platform::Vector3 worldPos) override;
    void ShowStatus(platform::Component& panel, Building::StatusType status) override;
    // The collect bubble: the building's resource icon or the coin icon; None hides it.
    void ShowCollectIcon(platform::Component& panel, Building::CollectType collect) override;
    void ShowCollectText(platform::Component& panel, const CollectText& text) override;
    platform::SpritePtr StatusSprite(Building::StatusType status) const;
    static platform::SpritePtr CollectSprite(const Building& building, Building::CollectType collect);

    // A vehicle's marker: made at its initialisation, kept above it by the vehicle.
    platform::Component* SpawnInfoWidget(Vehicle& vehicle, bool sorted, std::string_view name) override;
    void DespawnInfoWidget(platform::Component& widget) override;
    void RenameInfoWidget(platform::Component& widget, std::string_view name) override;
    void MoveInfoWidget(platform::Component& widget, platform::Vector3 worldPos) override;
    void ShowCollect(platform::Component& widget, platform::SpritePtr icon) override;
    void ShowThoughtBubble(platform::Component& widget, platform::SpritePtr icon,
                           platform::SpritePtr sub) override;
    void HideCollect(platform::Component& widget) override;

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    platform::Transform* EnsureRoot(platform::Ref<platform::Transform>& root, const char* name);
    bool SortIsCurrent(const platform::Camera& camera) const;

    std::vector<UIElement> m_inUseList;
    bool m_sortPending = true;
    const platform::Camera* m_sortedFor = nullptr;
    platform::Vector3 m_cameraPosition;
    platform::Quaternion m_cameraRotation;
    int m_sortCount = 0;
};
