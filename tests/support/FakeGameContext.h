#pragma once

#include "core/GameContext.h"

#include <string>
#include <string_view>

namespace support {

// A controller that tells only what tests set: the city level, whether a session loads, which debug marks
// are drawn. It stands in while it lives and gives the previous controller back.
class FakeGameContext : public GameContext {
public:
    explicit FakeGameContext(int level = 1) : Level(level), m_previous(Instance) { Instance = this; }
    ~FakeGameContext() { Instance = m_previous; }
    FakeGameContext(const FakeGameContext&) = delete;
    FakeGameContext& operator=(const FakeGameContext&) = delete;

    int GameLvl() const override { return Level; }
    bool IsLoading() const override { return Loading; }
    bool IsDialogInUse() const override { return false; }
    void SetIsDialogInUse(bool) override {}
    TouchInput* Touch() const override { return nullptr; }
    void SetShopType(::ShopType) override {}
    bool LeftSideDriving() const override { return false; }
    bool LayoutTestMode() const override { return false; }
    bool AllowRoadsAnywhere() const override { return false; }
    float LiftRoadDistance() const override { return 0.0f; }
    bool ShowParkingBays() const override { return ParkingBays; }
    bool DrawVehicleCollision() const override { return VehicleCollision; }
    float BuildingBounceTime() const override { return 1.0f; }
    float BuildingBounceScale() const override { return 0.2f; }
    void StartGame(GameSlot, bool, bool) override {}
    void StartTitleScreen(bool) override {}
    void OnBackButton() override {}
    void OnButtonDebug() override {}
    void ForceDraggingOn() override {}
    void AddScreenText(std::string_view text) override {
        ScreenText.append(text);
        ScreenText.push_back('\n');
    }

    int Level = 1;
    bool Loading = false;
    bool ParkingBays = false;
    bool VehicleCollision = false;
    // The debug text added since the last clear.
    std::string ScreenText;

private:
    GameContext* m_previous = nullptr;
};

} // namespace support
