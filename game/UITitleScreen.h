#pragma once

#include "core/GameSlot.h"
#include "game/GameState.h"
#include "platform/scene/Component.h"
#include "platform/scene/DateTime.h"
#include "platform/scene/Event.h"
#include "platform/scene/Ref.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace platform {
class GameObject;
class Image;
class Text;
class Toggle;
} // namespace platform

// The title screen over the backdrop city: a touch brings up the menu of the three city slots once the
// network clock is ready (a blinking connect panel until then); each slot shows its city's summary, starts
// it and, when it holds a city, offers to delete it. Shown and hidden by (de)activating its own object.
// A scene singleton.
class UITitleScreen : public platform::Component {
public:
    enum class Mode { Title = 0, Connecting = 1, GameSelect = 2 };

    static inline UITitleScreen* Instance = nullptr;
    static constexpr int kSlotCount = 3;
    // The connect icon shows for this part of every second.
    static constexpr float kConnectIconOnFraction = 0.8f;

    platform::Ref<platform::GameObject> m_titleRoot;
    platform::Ref<platform::GameObject> m_connectRoot;
    platform::Ref<platform::Image> m_connectIcon;
    platform::Ref<platform::Text> m_connectStatus;
    platform::Ref<platform::Text> m_connectDetails;
    platform::Ref<platform::GameObject> m_menuRoot;
    platform::Ref<platform::GameObject> m_deleteButton1;
    platform::Ref<platform::GameObject> m_deleteButton2;
    platform::Ref<platform::GameObject> m_deleteButton3;
    platform::Ref<platform::Text> m_infoText1;
    platform::Ref<platform::Text> m_infoText2;
    platform::Ref<platform::Text> m_infoText3;
    platform::Ref<platform::Toggle> m_greyboxToggle;
    platform::Ref<platform::Text> m_versionNumber;

    // Title mode; the first call starts the network clock, later ones start a new measurement.
    void Show();
    void Hide();
    // Re-reads the three slot summaries; a slot's delete button shows only when it holds a readable city.
    void RefreshCityInfo();

    void UICallback_TouchBackground();
    void UICallback_StartGame(int slot);
    void UICallback_DeleteGame(int slot);
    void UICallback_ToggleGreybox();
    void OnCloudTimeSync();
    void OnPermissionDenied(bool navigateToSettings);
    static void SetInfoText(platform::Text* infoText, const std::optional<GameState::CityInfo>& info,
                            platform::DateTime utcNow);
    // The summary of one slot: "New city" for none, else level, citizens, buildings, age and time away.
    static std::string InfoText(const std::optional<GameState::CityInfo>& info, platform::DateTime utcNow);
    // The connect panel's heading: the time server being asked, or the one that did not answer.
    static std::string ConnectStatus(const std::string& source, bool asking);
    // Below it: why the game waits, how many attempts have failed since the last success and when the next
    // starts, and the way back.
    static std::string ConnectDetails(int failedAttempts, std::int64_t secondsUntilRetry);

    // A touch on the screen and a press on a slot's start button, as the player gives them.
    void OnTouchScreen() { UICallback_TouchBackground(); }
    void OnSlotSelected(int slot);

    Mode CurrentMode() const { return m_mode; }
    bool IsShown() const;
    bool IsConnected() const { return m_isConnected; }
    bool ForceGreybox() const { return m_forceGreybox; }
    bool SlotHasCity(int slot) const;
    const std::optional<GameState::CityInfo>& CityInfoOf(int slot) const;
    bool IsConnectPanelShown() const { return m_mode == Mode::Connecting; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    // The slot for a number 1 to 3; nullopt (with a warning) for anything else.
    static std::optional<GameSlot> SlotOf(int slot);
    void EnterTitle();
    void EnterConnecting();
    void EnterGameSelect();
    void SetPanels(bool title, bool connect, bool menu);
    void SetSelectExtras(bool shown);
    void UpdateConnecting();
    void UpdateConnectText();
    void UpdateSummaries();
    platform::GameObject* DeleteButton(size_t index) const;
    platform::Text* InfoTextOf(size_t index) const;

    Mode m_mode = Mode::Title;
    bool m_isConnected = false;
    bool m_forceGreybox = false;
    std::array<std::optional<GameState::CityInfo>, kSlotCount> m_cityInfo;
    bool m_firstRun = true;
    platform::EventSubscription m_cloudTimeSync;
};
