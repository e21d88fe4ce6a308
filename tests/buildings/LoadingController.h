#pragma once

#include "core/GameContext.h"

namespace building_test {

// A controller that only says whether a session is loading and which debug marks are drawn.
class LoadingController : public GameContext {
public:
    LoadingController() { Instance = this; }
    ~LoadingController() { Instance = nullptr; }
    LoadingController(const LoadingController&) = delete;
    LoadingController& operator=(const LoadingController&) = delete;

    int GameLvl() const override { return 1; }
    bool IsLoading() const override { return Loading; }
    bool IsDialogInUse() const override { return false; }
    void SetIsDialogInUse(bool inUse) override { (void)inUse; }
    TouchInput* Touch() const override { return nullptr; }
    void SetShopType(::ShopType type) override { (void)type; }
    bool LeftSideDriving() const override { return false; }
    bool LayoutTestMode() const override { return false; }
    bool AllowRoadsAnywhere() const override { return false; }
    float LiftRoadDistance() const override { return 0.0f; }
    bool ShowParkingBays() const override { return ParkingBays; }
    bool DrawVehicleCollision() const override { return VehicleCollision; }
    float BuildingBounceTime() const override { return 1.0f; }
    float BuildingBounceScale() const override { return 0.2f; }
    void StartGame(GameSlot gameSlot, bool gameIntro, bool forceGreybox) override {
        (void)gameSlot;
        (void)gameIntro;
        (void)forceGreybox;
    }
    void StartTitleScreen(bool lostFocus) override { (void)lostFocus; }
    void OnBackButton() override {}
    void OnButtonDebug() override {}
    void ForceDraggingOn() override {}

    bool Loading = false;
    bool ParkingBays = false;
    bool VehicleCollision = false;
};

} // namespace building_test
