#pragma once

#include "core/WRPType.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/tween/Ease.h"

#include <string_view>

class Vehicle;

namespace platform {
class MeshFilter;
class Renderer;
} // namespace platform

// The map's calls into the other subsystems, gathered in one place. Each answers sensibly while its
// subsystem's singleton does not exist (tests build the map on its own).
struct MapServices {
    // The game controller is loading a session.
    static bool IsSessionLoading();
    // The game controller's layout test mode hides the play-grid ground.
    static bool IsLayoutTestMode();
    static bool IsLeftSideDriving();
    static void UpdateSupplyAndDemand(bool force);
    // An advisor warning shown for `seconds`, without the dimming overlay, as a new text.
    static void QueueAdvisorWarning(std::string_view message, float seconds);
    static void CheckForUnoccupiedBuilding();
    // The vehicle shown by the citizen-leaving panel, or null.
    static Vehicle* CitizenLeavingVehicle();
    // Marks a save of the current session as pending.
    static void MarkSavePending();
    static WRPType GlobalCommuteTarget();
    static int NumQueuedCars();
    // A level rectangle's outline for the current frame only, between its corners `low` and `high`.
    static void DrawGroundRectangle(platform::Vector3 low, platform::Vector3 high, platform::Color color,
                                    float width);
    static void InitGroundMaterial(platform::Renderer* renderer);

    // Looks of road models. Null renderers and meshes are ignored.
    static void AddOutline(platform::Renderer* renderer, int outlineIndex);
    static void RemoveOutline(platform::Renderer* renderer);
    // The merged faded mesh of faded buildings and roads.
    static void AddFadedMesh(platform::MeshFilter* meshFilter);
    static void RemoveFadedMesh(platform::MeshFilter* meshFilter);
    // The title screen or the intro is playing: the world is shown without effects.
    static bool IsTitleScreenOrIntro();
    // A building is lifted for editing or placed from the shop.
    static bool IsBuildingEditMode();
    // The easing of the road and building bounce.
    static platform::Ease QuakeEasing();
    // Seconds a warned road lasts before it becomes damaged.
    static float RoadDamageTime();
};
