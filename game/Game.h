#pragma once

#include "core/GameContext.h"
#include "core/GameSlot.h"
#include "core/ShopType.h"
#include "core/TouchInput.h"
#include "game/Notifications.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Camera;
class GameObject;
class Text;
} // namespace platform

class Building;
class GameState;
class ExpansionUnlock;
class UITitleScreen;
class Vehicle;

// The game controller at the top of the main scene: runs the start-up routine at creation, loads the
// title-screen session in its first frame, and late in every frame samples touches, watches for
// inactivity, runs the world controls, refreshes the debug text and writes a pending save. It runs the
// switch between sessions, handles the back key and losing focus, and carries the editor switches that
// other subsystems read. A scene singleton.
class Game : public platform::Component, public GameContext {
public:
    // A gem pack of the shop catalogue.
    struct IAPItem {
        std::string Name;
        int Gem = 0;
        std::string Price;
        IAPItem(std::string name, int gem, std::string price)
            : Name(std::move(name)), Gem(gem), Price(std::move(price)) {}
    };

    static constexpr float kTestFeaturesInactiveExitTime = 15.0f;

    static inline Game* Instance = nullptr;
    // The current session; a title-screen session until the first switch. It is the running Session.
    static GameState State;

    // Editor fields.
    int m_skipMinutesPerGem = 10;
    bool m_leftSideDriving = false;
    bool m_layoutTestMode = false;
    bool m_allowRoadsAnywhere = false;
    bool m_showParkingBays = false;
    bool m_drawVehicleCollision = false;
    platform::Ref<UITitleScreen> m_titleScreen;
    // May be missing: then there is no debug text.
    platform::Ref<platform::Text> m_debugText;
    platform::Ref<platform::GameObject> m_debugHUDItems;
    float m_liftBuildingDistance = 3.0f;
    float m_liftRoadDistance = 0.5f;
    float m_buildingBounceTime = 1.0f;
    float m_buildingBouneScale = 0.2f;
    float m_inactiveExitTime = 60.0f;
    float m_cameraInertia = 0.8f;

    bool LeftSideDriving() const override { return m_leftSideDriving; }
    bool LayoutTestMode() const override { return m_layoutTestMode; }
    bool AllowRoadsAnywhere() const override { return m_allowRoadsAnywhere; }
    float LiftRoadDistance() const override { return m_liftRoadDistance; }
    bool ShowParkingBays() const override { return m_showParkingBays; }
    bool DrawVehicleCollision() const override { return m_drawVehicleCollision; }
    float BuildingBounceTime() const override { return m_buildingBounceTime; }
    float BuildingBounceScale() const override { return m_buildingBouneScale; }

    int GameLvl() const override { return m_gameLvl; }
    void SetGameLvl(int level) { m_gameLvl = level; }
    bool IsDialogInUse() const override { return m_isDialogInUse; }
    void SetIsDialogInUse(bool inUse) override { m_isDialogInUse = inUse; }
    bool IsLoading() const override { return m_isLoading; }
    void SetIsLoading(bool loading) { m_isLoading = loading; }
    ::ShopType GetShopType() const { return m_shopType; }
    void SetShopType(::ShopType type) override;
    TouchInput* Touch() const override { return m_touchInput.get(); }
    Notifications& LocalNotifications() { return m_notifications; }
    bool IsQuitConfirmed() const { return m_quitGame; }
    float InactiveTimer() const { return m_inactiveTimer; }
    // The inactivity limit of this build: m_inactiveExitTime, at most 15 s with test features.
    float InactiveExitLimit() const;

    // The message box or the inactivity dialog is in use.
    bool IsOverlayDialogInUse() const;
    bool IsShopInUse() const;
    bool IsAnyUIInUse() const override;
    // A one-finger pan that began on a UI element is in progress.
    bool IgnoreUI() const { return m_panningFromUIElement; }

    // Gems to skip a wait: every started m_skipMinutesPerGem minutes cost one.
    int GetSkipWaitPriceGems(float seconds) const override;
    // A line of debug text for this frame's late step.
    void AddScreenText(std::string_view text) override;
    const std::string& ScreenText() const { return m_screenText; }
    int GetIAPItemCount() const { return static_cast<int>(m_IAPItems.size()); }
    const IAPItem* GetIAPItem(int id) const;

    void StartGame(GameSlot gameSlot, bool gameIntro, bool forceGreybox) override;
    void StartTitleScreen(bool lostFocus) override;

    // Forced save, then the application quits.
    void QuitGame();
    // Forced save, then the switch to the title screen.
    void QuitToTitleScreen();
    // The quit confirmation that content binds to a button.
    void MessageBoxResult();
    void OnBackButton() override;

    // Clears the tools and controls that lie over the city (first unload pass).
    void Reset();
    void ResetWorldControls();
    void ForceDraggingOn() override;
    // The phases of a one-finger gesture.
    void SingleTouchOn();
    void SingleTouchHeld();
    void SingleTouchOff();
    platform::Vector3 PanningVelocity() const { return m_panningVelocity; }

    // HUD buttons.
    void OnButtonShop();
    void OnButtonRoad();
    void OnButtonGizmo();
    void OnButtonOption();
    // Debug HUD buttons.
    void OnButtonDebug() override;
    void OnButtonTitleScreen();
    void OnButtonCheckDisaster();
    void OnButtonForceDisaster();
    void OnButtonClearDisaster();
    void OnButtonDeliveryReports();
    void OnButtonCheatTruck(int num);
    void OnButtonCheatCar(int num);
    void OnButtonCheatShop();
    void OnButtonCheatExpansionCards();
    void OnButtonCheatTask(int num);
    void OnButtonGemsAdd();
    void OnButtonCoinsAdd();

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    platform::Routine SwitchSession(GameSlot gameSlot, bool gameIntro, bool forceGreybox, bool lostFocus);
    void LoadNewSession(GameSlot gameSlot, bool gameIntro, bool forceGreybox);
    void StartNewSession(bool leftIntro);
    void FillIAPItems();
    void LogScreenSize() const;
    void UpdateInactivity();
    void CloseInactivityDialog();
    void UpdateWorldControls();
    bool WorldControlsBlocked() const;
    void UpdateDualTouch();
    void UpdateSingleTouchStart();
    void UpdateInertia();
    // Camera ground look position += start - current, velocity from that move.
    void PanTowards(platform::Vector3 startGroundPos, platform::Vector3 groundPos);
    void SetVelocityFromMove(platform::Vector3 delta);
    // Finger travel in pixels beyond which a touch counts as a drag (5 mm on this screen).
    static float DragThresholdPixels();
    void ClearPreSelections();
    void OnQuickTap();
    void UpdateDebugText(const std::string& extraText);
    std::string DebugText(const std::string& extraText) const;
    void HideDebugHUD();
    void ShowTitleScreen();
    void HideTitleScreen();
    void QuitApplication();
    // The forced save of a quit, after settling what only a following session would have finished.
    void SaveForQuit();
    // False (and nothing to do) while a pan that began on the UI is running.
    bool AcceptsButton() const { return !IgnoreUI(); }
    void DebugFirst();

    static constexpr float m_longTouchThreshold = 0.5f;
    static constexpr float kDragThresholdMillimetres = 5.0f;
    static constexpr float kWheelZoomStep = 0.4f;
    static constexpr float kInertiaCutOff = 0.01f;

    bool m_quitGame = false;
    bool m_dualTouchActive = false;
    float m_dualTouchStartLength = 0.0f;
    platform::Vector3 m_dualTouchStartGroundPos;
    bool m_singleTouchActive = false;
    bool m_singleTouchPanningOnly = false;
    bool m_singleTouchWaitForRelease = false;
    float m_singleTouchDuration = 0.0f;
    platform::Vector2 m_singleTouchStartScreenPos;
    platform::Vector3 m_singleTouchStartGroundPos;
    bool m_longTouchTriggered = false;
    bool m_dragging = false;
    platform::Vector3 m_panningVelocity;
    bool m_panningFromUIElement = false;
    platform::Ref<Building> m_preSelectBuilding;
    platform::Ref<ExpansionUnlock> m_preSelectUnlock;
    platform::Ref<Vehicle> m_preSelectVehicle;
    platform::Vector3 m_preSelectHitPoint;
    std::unique_ptr<TouchInput> m_touchInput;
    std::vector<IAPItem> m_IAPItems;
    Notifications m_notifications;
    float m_inactiveTimer = 0.0f;
    int m_gameLvl = 0;
    bool m_isDialogInUse = false;
    bool m_isLoading = false;
    ::ShopType m_shopType = ::ShopType::Normal;
    std::string m_screenText;
};

// "(frame {0}, local time = {1})" of the session log lines: the frame number and the device's local time
// as "hh:mm:ss.ff".
std::string SessionLogSuffix();
