/*
 * Runs the life of the main controller: it claims the singleton, loads the first session, samples
 * touches and saves late in each frame, and routes the ways out of a session. Game::State is the
 * session object all of this shares, m_isLoading marks the load in Start, and m_quitGame records a
 * quit that is confirmed and already saved. Confirmed quits call SaveForQuit first, then set
 * m_quitGame and only then leave, and OnApplicationQuit depends on that order.
 */
#include "game/Game.h"

#include "buildings/BuildingPlacement.h"
#include "core/AudioManager.h"
#include "core/Utils.h"
#include "dialogs/DialogInactiveQuit.h"
#include "dialogs/DialogRevealCards.h"
#include "dialogs/UIShop.h"
#include "game/GameState.h"
#include "game/UITitleScreen.h"
#include "hud/HUDManager.h"
#include "hud/HUDSuperchargeResult.h"
#include "hud/UIController.h"
#include "hud/UIMessage.h"
#include "map/RoadPlacement.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/DeviceClock.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/SingletonGuard.h"
#include "platform/scene/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "progression/GoalManager.h"
#include "render/CameraController.h"

#include <cmath>

namespace {

constexpr int kDefaultSkipMinutesPerGem = 10;

// The back key on whatever is open, as its cancel control would: the message box and the dialog stack,
// then the inactivity countdown and the shop, which live outside the stack. False when nothing is open.
bool CloseForBackKey() {
    if (UIController::Instance != nullptr && UIController::Instance->HandleBackKey())
        return true;
    if (DialogInactiveQuit* inactivity = DialogInactiveQuit::Instance;
        inactivity != nullptr && inactivity->IsInUse()) {
        inactivity->Close();
        return true;
    }
    if (UIShop::Instance != nullptr && UIShop::Instance->IsInUse()) {
        UIShop::Instance->OnBackButton();
        return true;
    }
    return false;
}

} // namespace

// Statics of one source file are initialised in the order of their definitions, so the session is
// constructed before the registration below hands out its address. Awake assigns a fresh session
// into this same object, which keeps the registered address valid.
GameState Game::State;
// Registered where it is defined, so the session is in place before any scene exists.
static const bool kStateIsCurrentSession = (Session::SetCurrent(&Game::State), true);

std::string SessionLogSuffix() {
    return Utils::Format("(frame {0}, local time = {1})", platform::Time::FrameCount(),
                         platform::DeviceClock::Current().LocalNow().ToLocalTimeText());
}

void Game::SetShopType(::ShopType type) {
    m_shopType = type;
    platform::Log::Info("ShopType=" + std::string(platform::EnumToString(type)));
}

// The test limit can only shorten the wait: an m_inactiveExitTime of 60 becomes 15 with test
// features, while 10 stays 10.
float Game::InactiveExitLimit() const {
    return EnableTestFeatures() ? std::min(m_inactiveExitTime, kTestFeaturesInactiveExitTime)
                                : m_inactiveExitTime;
}

bool Game::IsOverlayDialogInUse() const {
    return (UIMessage::Instance != nullptr && UIMessage::Instance->IsInUse()) ||
           (DialogInactiveQuit::Instance != nullptr && DialogInactiveQuit::Instance->IsInUse());
}

bool Game::IsShopInUse() const {
    return UIShop::Instance != nullptr && UIShop::Instance->IsInUse();
}

bool Game::IsAnyUIInUse() const {
    return IsDialogInUse() || IsOverlayDialogInUse() || IsShopInUse();
}

// At 10 minutes a gem, 600 seconds cost 1 gem, 601 cost 2 and 0 cost nothing. The fallback is
// repeated here because a call can come before Start has replaced a non-positive
// m_skipMinutesPerGem, and the division needs a positive value.
int Game::GetSkipWaitPriceGems(float seconds) const {
    const int minutesPerGem = m_skipMinutesPerGem > 0 ? m_skipMinutesPerGem : kDefaultSkipMinutesPerGem;
    return static_cast<int>(std::ceil(seconds / static_cast<float>(minutesPerGem * 60)));
}

// Lines gather here until LateUpdate shows and clears them; text added after that step appears in
// the next frame.
void Game::AddScreenText(std::string_view text) {
    m_screenText.append(text);
    m_screenText.push_back('\n');
}

// The id is the position in the order of FillIAPItems, from 0 for the 100-gem pack to 4 for the
// 6500-gem pack. The pointer is valid only until the list is filled again.
const Game::IAPItem* Game::GetIAPItem(int id) const {
    if (id < 0 || id >= GetIAPItemCount())
        return nullptr;
    return &m_IAPItems[static_cast<size_t>(id)];
}

void Game::Awake() {
    // A second controller that fails the claim must leave before the lines below, or it would
    // replace the running session with an empty one.
    if (!platform::SingletonGuard::Claim(Instance, this, "Game"))
        return;
    GameContext::Instance = this;
    // One controller per scene: a new scene starts from the title screen, as a fresh process does.
    State = GameState();
    Utils::StartUpRoutine();
}

void Game::OnDestroy() {
    State.FinishWrites();
    platform::SingletonGuard::Release(Instance, this);
    // A duplicate turned away in Awake can come through here too, so the context is cleared only
    // if it is still this object.
    if (GameContext::Instance == this)
        GameContext::Instance = nullptr;
}

void Game::Start() {
    if (m_skipMinutesPerGem <= 0) {
        platform::Log::Error(Utils::Format("m_skipMinutesPerGem must be above 0, not {0}: using {1}",
                                           m_skipMinutesPerGem, kDefaultSkipMinutesPerGem));
        m_skipMinutesPerGem = kDefaultSkipMinutesPerGem;
    }
    m_notifications.ClearShowing();
    LogScreenSize();
    FillIAPItems();
    if (CameraController::Instance != nullptr)
        CameraController::Instance->Init(false);
    m_touchInput = std::make_unique<TouchInput>();
    m_touchInput->Init(2);
    // While this is set, OnApplicationPause ignores a loss of focus and SaveForQuit skips the
    // pending building work, because the session is not fully loaded yet.
    m_isLoading = true;
    State.Load();
    m_isLoading = false;
    SetShopType(::ShopType::Normal);
    if (State.IsTitleScreen())
        ShowTitleScreen();
    if (HUDManager::Instance != nullptr)
        HUDManager::Instance->SetHUDMode(HUDManager::kModeHidden, true);
    HideDebugHUD();
}

void Game::LogScreenSize() const {
    const platform::Canvas* canvas = Utils::UICanvas();
    const float scale = canvas != nullptr ? canvas->ScaleFactor() : 1.0f;
    const platform::Vector2 canvasSize = canvas != nullptr ? canvas->Size() : platform::Vector2();
    const int width = platform::Screen::Width();
    const int height = platform::Screen::Height();
    // The second pair is the pixel size divided by the canvas scale, logged next to the canvas's
    // own size for comparison: 1920 pixels at a scale of 2 log as 960.
    platform::Log::Info(Utils::Format("Screen {0} x {1} ({2}dpi)  Canvas {3} x {4}    {5} x {6}", width,
                                      height, platform::Screen::Dpi(), static_cast<float>(width) / scale,
                                      static_cast<float>(height) / scale, canvasSize.x, canvasSize.y));
}

void Game::FillIAPItems() {
    m_IAPItems.clear();
    m_IAPItems.emplace_back("Pile of Gems", 100, "0.99");
    m_IAPItems.emplace_back("Bag of Gems", 550, "4.99");
    m_IAPItems.emplace_back("Sack of Gems", 1200, "9.99");
    m_IAPItems.emplace_back("Chest of Gems", 2500, "19.99");
    m_IAPItems.emplace_back("Vault of Gems", 6500, "49.99");
}

void Game::Update() {
    if (platform::Input::GetKeyDown(platform::Key::Escape))
        OnBackButton();
}

// The order matters: touches are sampled before the inactivity check and the world controls run,
// the debug text is shown before it is cleared, and the save comes last so that it can include
// what this frame changed.
void Game::LateUpdate() {
    if (m_touchInput)
        m_touchInput->Update();
    UpdateInactivity();
    UpdateWorldControls();
    UpdateDebugText(m_screenText);
    m_screenText.clear();
    State.ProcessSave(false);
}

void Game::UpdateInactivity() {
    const bool touching = m_touchInput && m_touchInput->TouchCount() > 0;
    const bool tutorial = GoalManager::Instance != nullptr && GoalManager::Instance->IsTutorial();
    // The back key counts as activity. When it closes the countdown in Update, the timer is still
    // past the limit and has to restart here, or the dialog would open again in the same frame.
    if (touching || platform::Input::GetKey(platform::Key::Escape) || State.IsTitleScreen() ||
        State.IsGameIntro() || tutorial) {
        m_inactiveTimer = 0.0f;
        CloseInactivityDialog();
        return;
    }
    m_inactiveTimer += platform::Time::DeltaTime();
    DialogInactiveQuit* dialog = DialogInactiveQuit::Instance;
    if (m_inactiveTimer >= InactiveExitLimit() && dialog != nullptr && !dialog->IsInUse())
        dialog->Show();
}

void Game::CloseInactivityDialog() {
    DialogInactiveQuit* dialog = DialogInactiveQuit::Instance;
    if (dialog != nullptr && dialog->IsInUse())
        dialog->Close();
}

void Game::Reset() {
    if (RoadPlacement::Instance != nullptr)
        RoadPlacement::Instance->Reset();
    ResetWorldControls();
    // A new session must not drift on with the last session's camera motion.
    m_panningVelocity = platform::Vector3::Zero();
    m_inactiveTimer = 0.0f;
}

void Game::ShowTitleScreen() {
    UITitleScreen* titleScreen = m_titleScreen ? m_titleScreen.Get() : UITitleScreen::Instance;
    if (titleScreen != nullptr)
        titleScreen->Show();
}

void Game::HideTitleScreen() {
    UITitleScreen* titleScreen = m_titleScreen ? m_titleScreen.Get() : UITitleScreen::Instance;
    if (titleScreen != nullptr)
        titleScreen->Hide();
}

void Game::HideDebugHUD() {
    if (m_debugHUDItems)
        m_debugHUDItems->SetActive(false);
    if (m_debugText)
        m_debugText->SetText({});
}

// Only losing focus matters here. A city switches to the title screen; when already there, the
// message box is hidden and the title screen is shown again.
void Game::OnApplicationPause(bool paused) {
    if (!paused || m_isLoading)
        return;
    platform::Log::Warning("lost focus " + SessionLogSuffix());
    if (!State.IsTitleScreen()) {
        StartTitleScreen(true);
        return;
    }
    if (UIMessage::Instance != nullptr)
        UIMessage::Instance->Hide();
    ShowTitleScreen();
}

// With m_quitGame set, SaveForQuit has already run and only FinishWrites is left to call; any
// other way of closing gets the full save here.
void Game::OnApplicationQuit() {
    // Closing the window is a quit too: the city must not lose what changed since the last write.
    if (m_quitGame)
        State.FinishWrites();
    else
        SaveForQuit();
}

void Game::SaveForQuit() {
    // As a switch does: the last save holds what the city's next frames would have finished.
    if (!m_isLoading && !State.IsTitleScreen() && !State.IsGameIntro())
        GameState::FinishPendingBuildingWork();
    // A delivery dealt halfway is credited first, and a supercharge's result collected, so the last save
    // holds them: no session follows to finish them.
    if (DialogRevealCards* reveal = DialogRevealCards::Instance)
        reveal->Reset();
    if (HUDSuperchargeResult* supercharge = HUDSuperchargeResult::Instance)
        supercharge->Reset();
    // Comes last so that the forced save holds what the steps above settled.
    State.ProcessSave(true);
}

void Game::QuitApplication() {
    if (platform::Engine* engine = platform::Engine::Current())
        engine->RequestQuit();
}

// The flag has to be set before the request, because OnApplicationQuit reads it to tell a quit
// that is already saved from a closed window.
void Game::QuitGame() {
    SaveForQuit();
    m_quitGame = true;
    QuitApplication();
}

void Game::QuitToTitleScreen() {
    SaveForQuit();
    m_quitGame = true;
    StartGame(GameSlot::None, false, false);
}

void Game::MessageBoxResult() {
    AudioManager::SoundPlay(AudioType::ClickButton);
    platform::Log::Info(std::string("Is quit game? ") + (m_quitGame ? "True" : "False"));
    // A second confirmation still clicks and logs but stops here, so the save and the departure
    // are not repeated.
    if (m_quitGame)
        return;
    platform::Log::Info(Utils::ConsoleRichTextColor("Quit", platform::Color::Red()) + " (message box)");
    SaveForQuit();
    m_quitGame = true;
    platform::Log::Info(std::string("IsTitleScreen? ") + (State.IsTitleScreen() ? "True" : "False"));
    if (State.IsTitleScreen())
        QuitApplication();
    else
        StartTitleScreen(false);
}

void Game::OnBackButton() {
    // Whatever is open takes the back key first, so leaving is offered only with nothing in the way.
    if (CloseForBackKey())
        return;
    UIMessage* messageBox = UIMessage::Instance;
    if (messageBox == nullptr)
        return;
    if (State.IsTitleScreen()) {
        // The callback looks up Game::Instance when it runs instead of capturing this, so it holds
        // no pointer to a controller that may be gone by then.
        messageBox->Show("Do you want to quit the game?", "Quit", "Quit Game", nullptr, [] {
            if (Game::Instance != nullptr)
                Game::Instance->QuitGame();
        });
        return;
    }
    messageBox->Show("Do you want to end this session?", "OK", "Leave City", nullptr, [] {
        if (Game::Instance != nullptr)
            Game::Instance->QuitToTitleScreen();
    });
}
