#pragma once

#include "core/GameSlot.h"
#include "core/ShopType.h"

#include <optional>
#include <string_view>

namespace platform {
class Camera;
}

class TouchInput;

// What the layers below the controller read of it, and the few commands the view sends it. The controller
// implements it and registers while it lives; without one (a simulation run with no controller) callers
// check Instance and fall back to the defaults.
class GameContext {
public:
    // The living controller, or null.
    static inline GameContext* Instance = nullptr;

    // On in debug builds only: cheat buttons, the short inactivity timeout, extra debug output, the
    // delivery history in the save file.
    static bool EnableTestFeatures();
    // Tests switch the features regardless of the build; nullopt goes back to the build's setting.
    static void OverrideTestFeatures(std::optional<bool> enabled);
    // The scene's main camera, or null.
    static platform::Camera* MainCamera();
    // Gems to skip a wait of that many seconds: the controller's price, else one per started 10 minutes.
    static int SkipWaitPrice(float seconds);

    virtual int GameLvl() const = 0;
    // One gem per started 10 minutes unless the controller prices it otherwise.
    virtual int GetSkipWaitPriceGems(float seconds) const;
    virtual bool IsLoading() const = 0;
    virtual bool IsDialogInUse() const = 0;
    virtual void SetIsDialogInUse(bool inUse) = 0;
    virtual TouchInput* Touch() const = 0;
    // Logs "ShopType=" and the name.
    virtual void SetShopType(::ShopType type) = 0;
    // The finger that is down now drags what was just taken out of the shop.
    virtual void ForceDraggingOn() = 0;

    // The editor switches.
    virtual bool LeftSideDriving() const = 0;
    virtual bool LayoutTestMode() const = 0;
    virtual bool AllowRoadsAnywhere() const = 0;
    virtual float LiftRoadDistance() const = 0;
    // The editor switch that draws every commute building's parking bays.
    virtual bool ShowParkingBays() const = 0;
    // The editor switch that draws each driving vehicle's collision box, ray and hits.
    virtual bool DrawVehicleCollision() const = 0;
    // The squash of a building when a citizen arrives: its length in seconds and its depth.
    virtual float BuildingBounceTime() const = 0;
    virtual float BuildingBounceScale() const = 0;

    // The session switch; both do nothing while a session loads.
    virtual void StartGame(GameSlot gameSlot, bool gameIntro, bool forceGreybox) = 0;
    virtual void StartTitleScreen(bool lostFocus) = 0;
    virtual void OnBackButton() = 0;
    virtual void OnButtonDebug() = 0;
    // A dialog, the message box, the inactivity dialog or the shop holds the screen.
    virtual bool IsAnyUIInUse() const { return IsDialogInUse(); }
    // A line for the debug display only.
    virtual void AddScreenText(std::string_view /*text*/) {}

protected:
    GameContext() = default;
    ~GameContext() = default;
};
