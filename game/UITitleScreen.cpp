/*
 * Drives the title screen as a small state machine with three modes: title, connecting and slot
 * menu. A touch on the background leads from the title to the menu if the cloud time is ready, or
 * else to the connecting panel, which Update leaves as soon as the time arrives. Show starts again
 * at the title and calls RefreshCityInfo, which caches what each slot holds; the menu texts, the
 * delete buttons and the new-game decision work from that cache. Starting and deleting a city both
 * ask for write permission first.
 */
#include "game/UITitleScreen.h"

#include "buildings/Resource.h"
#include "core/AudioManager.h"
#include "core/ClockType.h"
#include "core/CurrentBundleVersion.h"
#include "core/TimeString.h"
#include "core/Utils.h"
#include "dialogs/Permission.h"
#include "dialogs/PermissionDenied.h"
#include "game/Game.h"
#include "game/ResetSaveGame.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/SingletonGuard.h"
#include "platform/scene/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "services/Analytics.h"
#include "services/CloudTime.h"
#include "vehicles/CommuteManager.h"

#include <cmath>

namespace {

// Order matters: slot number n sits at index n - 1, the same index that m_cityInfo, the delete
// buttons and the info texts use.
constexpr std::array<GameSlot, UITitleScreen::kSlotCount> kSlots = {GameSlot::User1, GameSlot::User2,
                                                                    GameSlot::User3};

void SetActive(platform::GameObject* object, bool active) {
    if (object != nullptr) {
        object->SetActive(active);
    }
}

void SetActive(platform::Component* component, bool active) {
    if (component != nullptr) {
        // Switches the whole game object that carries the component, not just the component.
        component->GetGameObject()->SetActive(active);
    }
}

void AppendCount(std::string& text, int count, std::string_view noun) {
    text += ", ";
    text += std::to_string(count);
    text += noun;
    // Gives ", 1 citizen" but ", 0 citizens" and ", 2 citizens".
    if (count != 1) {
        text += 's';
    }
}

} // namespace

void UITitleScreen::Awake() {
    if (!platform::SingletonGuard::Claim(Instance, this, "UITitleScreen")) {
        return;
    }
    // Subscribed only after the claim, so a rejected duplicate does not listen. The handler
    // captures this object, which is why OnDestroy has to drop the subscription.
    m_cloudTimeSync =
        platform::EventSubscription(CloudTime::CloudTimeHasUpdatedDelegate, [this] { OnCloudTimeSync(); });
    if (auto* rect = GetComponent<platform::RectTransform>()) {
        // Zero offsets on both corners make the rectangle coincide with its anchors.
        rect->SetOffsetMin(platform::Vector2(0.0f, 0.0f));
        rect->SetOffsetMax(platform::Vector2(0.0f, 0.0f));
    }
    if (platform::Text* version = m_versionNumber.Get()) {
        version->SetText(std::string(CurrentBundleVersion::version));
    }
    Hide();
}

void UITitleScreen::OnDestroy() {
    // A duplicate that failed its claim ends here and leaves the real screen's Instance untouched.
    if (Instance != this) {
        return;
    }
    Instance = nullptr;
    m_cloudTimeSync = platform::EventSubscription();
}

void UITitleScreen::Show() {
    // The first showing starts the cloud time; each later one resets it, so a return to the title
    // goes through the time check again.
    if (m_firstRun) {
        CloudTime::Bootstrap();
    } else {
        CloudTime::Reset();
    }
    m_firstRun = false;
    m_isConnected = false;
    GetGameObject()->SetActive(true);
    EnterTitle();
    if (platform::Toggle* toggle = m_greyboxToggle.Get()) {
        // Does not trigger the toggle's handler, so m_forceGreybox has to be cleared separately
        // below.
        toggle->SetIsOnWithoutNotify(false);
    }
    m_forceGreybox = false;
    RefreshCityInfo();
    if (CommuteManager::Instance != nullptr) {
        CommuteManager::Instance->EnableCommuteTimer(true);
    }
    if (Resource::Instance != nullptr) {
        Resource::Instance->ClearInfiniteSupplies();
    }
}

void UITitleScreen::Hide() {
    GetGameObject()->SetActive(false);
}

bool UITitleScreen::IsShown() const {
    return GetGameObject()->ActiveSelf();
}

void UITitleScreen::RefreshCityInfo() {
    for (size_t index = 0; index < kSlots.size(); ++index) {
        // Call this again whenever a slot file changes: the menu redraws from this cache each
        // frame and does not look at the files itself.
        m_cityInfo[index] = GameState::GetCityInfo(kSlots[index]);
        SetActive(DeleteButton(index), m_cityInfo[index].has_value());
    }
}

std::optional<GameSlot> UITitleScreen::SlotOf(int slot) {
    if (slot < 1 || slot > kSlotCount) {
        platform::Log::Warning("Title screen: no city slot " + std::to_string(slot));
        return std::nullopt;
    }
    // Slots count from 1: slot 3 gives index 2, User3. Slots 0 and 4 are refused above with a
    // warning.
    return kSlots[static_cast<size_t>(slot - 1)];
}

bool UITitleScreen::SlotHasCity(int slot) const {
    return CityInfoOf(slot).has_value();
}

const std::optional<GameState::CityInfo>& UITitleScreen::CityInfoOf(int slot) const {
    // The function returns a reference, so the empty answer for an invalid slot needs an object
    // that outlives the call.
    static const std::optional<GameState::CityInfo> kNone;
    if (slot < 1 || slot > kSlotCount) {
        return kNone;
    }
    return m_cityInfo[static_cast<size_t>(slot - 1)];
}

platform::GameObject* UITitleScreen::DeleteButton(size_t index) const {
    const std::array<platform::GameObject*, kSlotCount> buttons = {
        m_deleteButton1.Get(), m_deleteButton2.Get(), m_deleteButton3.Get()};
    // The index is not checked, so callers must keep it below kSlotCount.
    return buttons[index];
}

platform::Text* UITitleScreen::InfoTextOf(size_t index) const {
    const std::array<platform::Text*, kSlotCount> texts = {m_infoText1.Get(), m_infoText2.Get(),
                                                           m_infoText3.Get()};
    return texts[index];
}

void UITitleScreen::SetPanels(bool title, bool connect, bool menu) {
    SetActive(m_titleRoot.Get(), title);
    SetActive(m_connectRoot.Get(), connect);
    SetActive(m_menuRoot.Get(), menu);
}

void UITitleScreen::SetSelectExtras(bool shown) {
    // The greybox toggle appears only on the slot menu, and there only when test features are
    // enabled.
    SetActive(m_greyboxToggle.Get(), shown && Game::EnableTestFeatures());
    SetActive(m_versionNumber.Get(), shown);
}

void UITitleScreen::EnterTitle() {
    m_mode = Mode::Title;
    SetPanels(true, false, false);
    SetSelectExtras(false);
}

void UITitleScreen::EnterConnecting() {
    m_mode = Mode::Connecting;
    SetPanels(false, true, false);
    SetSelectExtras(false);
    // Fills the panel at once, so it does not show old text until the next Update.
    UpdateConnectText();
}

void UITitleScreen::EnterGameSelect() {
    m_mode = Mode::GameSelect;
    SetPanels(false, false, true);
    SetSelectExtras(true);
    UpdateSummaries();
}

void UITitleScreen::Update() {
    switch (m_mode) {
    case Mode::GameSelect:
        UpdateSummaries();
        return;
    case Mode::Connecting:
        UpdateConnecting();
        return;
    case Mode::Title:
        return;
    }
}

void UITitleScreen::UpdateSummaries() {
    // Read once so that the three summaries share one moment. Update calls this each frame on the
    // slot menu, which keeps the displayed ages running.
    const platform::DateTime utcNow = CloudTime::UtcTime();
    for (size_t index = 0; index < kSlots.size(); ++index) {
        SetInfoText(InfoTextOf(index), m_cityInfo[index], utcNow);
    }
}

void UITitleScreen::UpdateConnecting() {
    // The fractional part of the time makes the icon blink once per second: 12.75 s gives a phase
    // of 0.75, and the icon shows while the phase is below kConnectIconOnFraction.
    const float phase = std::fmod(platform::Time::ScaledTime(), 1.0f);
    SetActive(m_connectIcon.Get(), phase < kConnectIconOnFraction);
    m_isConnected = CloudTime::IsReady();
    if (m_isConnected) {
        // Moves on without a touch. The return skips the connect text, whose panel has just been
        // hidden.
        EnterGameSelect();
        return;
    }
    UpdateConnectText();
}

void UITitleScreen::UpdateConnectText() {
    const CloudTime& clock = CloudTime::instance();
    // Until an attempt of this wait is made, the server last asked may well have answered.
    const bool named = clock.IsCurrentlyChecking() || clock.FailedAttempts() > 0;
    if (platform::Text* status = m_connectStatus.Get()) {
        // An empty source selects the general wording in ConnectStatus, so no server is named
        // before this wait has tried one.
        status->SetText(ConnectStatus(named ? clock.CurrentSource() : "", clock.IsCurrentlyChecking()));
    }
    if (platform::Text* details = m_connectDetails.Get()) {
        details->SetText(ConnectDetails(clock.FailedAttempts(), clock.SecondsUntilRetry()));
    }
}

std::string UITitleScreen::ConnectStatus(const std::string& source, bool asking) {
    if (source.empty()) {
        return "Connecting to the time server...";
    }
    return asking ? "Asking the time server " + source + "..." : "No answer from the time server " + source;
}

std::string UITitleScreen::ConnectDetails(int failedAttempts, std::int64_t secondsUntilRetry) {
    std::string text = "The game needs an internet connection to keep its cities' time honest.";
    // One failure with 12 s to go reads "1 attempt has failed; the next starts in 12 s." Without a
    // positive wait, the text says only that the game keeps trying.
    if (failedAttempts > 0) {
        text += "\n" + std::to_string(failedAttempts) +
                (failedAttempts == 1 ? " attempt has failed; " : " attempts have failed; ");
        text += secondsUntilRetry > 0 ? "the next starts in " + std::to_string(secondsUntilRetry) + " s."
                                      : "the game keeps trying by itself.";
    }
    text += "\n\nTouch to go back.";
    return text;
}

void UITitleScreen::UICallback_TouchBackground() {
    if (Analytics::Instance != nullptr) {
        Analytics::Instance->FirstInteraction();
    }
    AudioManager::SoundPlay(AudioType::ClickButton);
    // The same touch goes both ways: from the connecting panel or the slot menu it returns to the
    // title, and only from the title does it go forward.
    if (m_mode != Mode::Title) {
        EnterTitle();
        return;
    }
    m_isConnected = CloudTime::IsReady();
    if (m_isConnected) {
        EnterGameSelect();
        return;
    }
    EnterConnecting();
}

void UITitleScreen::OnSlotSelected(int slot) {
    // The slot buttons are only reachable on the slot menu.
    if (m_mode != Mode::GameSelect || !IsShown()) {
        return;
    }
    UICallback_StartGame(slot);
}

void UITitleScreen::UICallback_StartGame(int slot) {
    AudioManager::SoundPlay(AudioType::ClickButton);
    const std::optional<GameSlot> gameSlot = SlotOf(slot);
    if (!gameSlot) {
        return;
    }
    // Decided from the cached slot info, so the cache must be current for an existing city to be
    // loaded and not started anew.
    const bool isNewGame = !SlotHasCity(slot);
    const bool forceGreybox = m_forceGreybox;
    const GameSlot chosen = *gameSlot;
    // The grant handler holds copies of the slot and both flags, so it uses the values from the
    // moment of the touch and does not need this screen.
    Permission::Request(
        Permission::Type::WriteFile,
        [chosen, isNewGame, forceGreybox] {
            if (Game::Instance != nullptr) {
                Game::Instance->StartGame(chosen, isNewGame, forceGreybox);
            }
        },
        [this] { OnPermissionDenied(false); }, [this] { OnPermissionDenied(false); });
}

void UITitleScreen::UICallback_DeleteGame(int slot) {
    AudioManager::SoundPlay(AudioType::ClickButton);
    // Called just for its range check, which also logs the bad slot. The slot number itself is
    // passed on, as ResetSaveGame counts from 1 too.
    if (!SlotOf(slot)) {
        return;
    }
    Permission::Request(
        Permission::Type::WriteFile,
        [slot] {
            if (ResetSaveGame::Instance != nullptr) {
                ResetSaveGame::Instance->Show(slot);
            }
        },
        [this] { OnPermissionDenied(false); }, [this] { OnPermissionDenied(false); });
}

void UITitleScreen::UICallback_ToggleGreybox() {
    // Without a toggle in the scene, the flag becomes false.
    m_forceGreybox = m_greyboxToggle && m_greyboxToggle->IsOn();
}

void UITitleScreen::OnPermissionDenied(bool navigateToSettings) {
    (void)navigateToSettings;
    if (PermissionDenied::Instance != nullptr) {
        PermissionDenied::Instance->Show();
    }
}

void UITitleScreen::OnCloudTimeSync() {
    const platform::DateTime utc = CloudTime::UtcTime();
    // The format pads with zeros, so a month of 3 is written as 03 and the stamps line up in the
    // log.
    const std::string stamp = Utils::Format("{0:0000}/{1:00}/{2:00} {3:00}:{4:00}:{5:00}", utc.Year(),
                                            utc.Month(), utc.Day(), utc.Hour(), utc.Minute(), utc.Second());
    platform::Log::Info(Utils::ConsoleRichTextColor(
        Utils::Format("CloudTime updated from NTP server: {0} UTC", stamp), platform::Color::Yellow()));
}

std::string UITitleScreen::InfoText(const std::optional<GameState::CityInfo>& info,
                                    platform::DateTime utcNow) {
    if (!info) {
        return "New city";
    }
    // A clock at or behind the save time counts as no time away, so the age cannot drop below the
    // saved one and the "Last played" line is left out.
    const double away = utcNow > info->saveTimeUTC ? utcNow.SecondsSince(info->saveTimeUTC) : 0.0;
    std::string text = info->level == 0 ? std::string("Tutorial") : "Level " + std::to_string(info->level);
    AppendCount(text, info->numCitizens, " citizen");
    AppendCount(text, info->numBuildings, " building");
    text += "\nCity age: ";
    // The age comes from the slot file as it is: any number may stand there.
    text +=
        TimeString::Clock(TimeString::WholeSeconds(info->cityAgeAtSaveTime + away), ClockType::XDays_HHMMSS);
    if (away > 0.0) {
        text += "\nLast played: ";
        text += TimeString::Clock(TimeString::WholeSeconds(away), ClockType::XDays_HHMMSS);
    }
    return text;
}

void UITitleScreen::SetInfoText(platform::Text* infoText, const std::optional<GameState::CityInfo>& info,
                                platform::DateTime utcNow) {
    // A slot without a text element in the scene is skipped, and the other slots still get their
    // summaries.
    if (infoText != nullptr) {
        infoText->SetText(InfoText(info, utcNow));
    }
}
