#pragma once

#include "core/Vector2i.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"
#include "platform/text/EnumNames.h"
#include "platform/tween/AnimationCurve.h"

#include <cstdint>
#include <limits>
#include <vector>

class Building;
class Map;
class Road;

namespace platform {
class GameObject;
class Image;
class Transform;
} // namespace platform

// The road tool: one finger draws a road section tile by tile (build) or marks road tiles (demolish); the
// HUD's confirm starts a routine that animates the section and closes the tool. Saving is paused while the
// tool is open. A scene singleton.
class RoadPlacement : public platform::Component {
public:
    enum class Mode : int32_t {
        Off = 0,
        BuildRoad = 1,
        BuildRoadPan = 2,
        DemolishRoad = 3,
        DemolishRoadPan = 4,
        Finishing = 5,
    };

    static inline RoadPlacement* Instance = nullptr;
    // Half-width in tiles of the block of card buildings marked around the finger.
    static constexpr int HideBuffer = 3;
    // The indexed clips of the audio manager: the road piece and the clean-up.
    static constexpr int kRoadClip = 6;
    static constexpr int kCleanUpClip = 4;
    // The build routine's pitch rises per tile up to here, so a long section never turns into a whistle.
    static constexpr float kMaxBuildPitch = 3.0f;
    static constexpr Vector2i m_noTile{std::numeric_limits<int>::min(), std::numeric_limits<int>::min()};

    // Editor fields.
    platform::Ref<platform::Image> m_hudButtonRoad;
    platform::Ref<platform::GameObject> m_hudTip;
    std::vector<platform::Color> m_buildingColors;
    platform::Color m_demolishingColor;
    platform::Vector3 m_maxArrowScale{1.5f, 1.0f, 1.5f};
    platform::Vector3 m_minArrowScale{1.0f, 1.0f, 1.0f};
    platform::AnimationCurve m_tilePlacementDelay;
    platform::AnimationCurve m_tilePlacementLength;
    platform::AnimationCurve m_demolitionDelay;
    float m_finalPlacementTime = 0.2f;

    void StartPlacement();
    void StopPlacement();
    // Session unload: a commit routine that plays is completed at once, then the tool closes.
    void Reset();
    void CancelSection();
    void ConfirmSection();
    void SetDemolitionMode();
    void SetPlacementMode();

    // A finger is drawing: the world controls leave the camera alone.
    bool IsPlacing() const { return m_mode == Mode::BuildRoad || m_mode == Mode::DemolishRoad; }
    bool IsOpen() const { return m_mode != Mode::Off; }
    Mode GetMode() const { return m_mode; }
    const std::vector<Vector2i>& Section() const { return m_roadPoints; }
    const std::vector<platform::Ref<Building>>& HiddenBuildings() const { return m_hiddenBuildings; }
    platform::GameObject* InvalidMarker() const { return m_invalidPlacement.Get(); }
    platform::GameObject* Bulldozer() const { return m_bulldozer.Get(); }
    platform::GameObject* ArrowsRoot() const { return m_placementArrowsRoot.Get(); }
    // The colours last given to the arrows, in child order.
    const std::vector<platform::Color>& ArrowColors() const { return m_arrowColors; }
    float LastPitch() const { return m_pitch; }

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void CreateToolObjects();
    void ClearArrows();
    void ClearRoads();
    void ClearHiddenBuildings();
    void HideBuildings(Vector2i tile);
    void ClearPlayGridTints();
    void TintPlayGridRoads(platform::Color color);
    void SetButtonColor(platform::Color color);
    void ShowInvalidMarker(Vector2i tile);
    void HideInvalidMarker();

    void UpdateRoadPlacement();
    void UpdateArrows();
    Vector2i TouchedTile() const;
    void BuildRoadMode(Vector2i tile);
    void BuildRoadPanMode(Vector2i tile);
    void DemolishRoadMode(Vector2i tile);
    void DemolishRoadPanMode(Vector2i tile);

    void TryBuildTiles(Vector2i tile);
    bool AddTile(Vector2i tile);
    void RemoveRedraws(std::vector<Vector2i>& path);
    void RemoveLastBuilt();
    void CleanUpRemovedEntry(Vector2i tile);
    Road* GetLastRoad() const;
    platform::Color GetBuildingColor(Vector2i tile) const;
    void CheckArrowDirections(Vector2i tile);
    platform::Color GetArrowColor(platform::Vector3 position) const;
    int CountInSection(Vector2i tile) const;
    bool InSection(Vector2i tile) const { return CountInSection(tile) > 0; }

    bool TryAddDemolish(Vector2i tile);
    bool CanDemolish(Vector2i tile) const;
    void SelectForDemolition(Vector2i tile);
    void RemoveDemolish(Vector2i tile);
    void RemoveLastDemolish();

    platform::Routine BuildTiles();
    platform::Routine DemolishTiles();
    void StartCommit(bool demolish);
    void FinishBuild();
    void FinishDemolition();
    void HookSupplyAndDemandRefresh();

    Map* m_map = nullptr;
    Mode m_mode = Mode::Off;
    Vector2i m_lastTile = m_noTile;
    platform::Color m_defaultButtonColor = platform::Color::White();
    std::vector<Vector2i> m_roadPoints;
    std::vector<platform::Ref<Building>> m_hiddenBuildings;
    platform::Ref<platform::GameObject> m_invalidPlacement;
    platform::Ref<platform::GameObject> m_placementArrowsRoot;
    std::vector<platform::Ref<platform::Transform>> m_placementArrows;
    std::vector<platform::Vector3> m_arrowOffsets;
    std::vector<platform::Color> m_arrowColors;
    platform::Ref<platform::GameObject> m_bulldozer;
    std::vector<Vector2i> m_path;

    // The commit routine that plays, the mode it restores and its pitch.
    platform::RoutineHandle m_commitRoutine;
    bool m_commitIsDemolition = false;
    Mode m_modeBeforeCommit = Mode::Off;
    float m_pitch = 1.0f;
    platform::EventToken m_roadsRefreshedToken = 0;
};

PLATFORM_ENUM_MEMBERS(RoadPlacement::Mode, Off, BuildRoad, BuildRoadPan, DemolishRoad, DemolishRoadPan,
                      Finishing);
