/*
 * Replaces the running session with another one, spread over several frames. StartGame and
 * StartTitleScreen both start SwitchSession, which saves and unloads the old state, has
 * LoadNewSession build and load the next, and lets StartNewSession bring up the matching screen.
 * m_isLoading is the shared guard: while it is set, further requests are dropped, not queued.
 */
#include "game/Game.h"
#include "game/GameIntro.h"
#include "game/GameState.h"
#include "hud/HUDManager.h"
#include "platform/scene/Log.h"
#include "render/CameraController.h"
#include "services/Analytics.h"

namespace {

// Ends the loading state however the switch ends: finished, or stopped with its owner.
class LoadingScope {
public:
    explicit LoadingScope(Game& game) : m_game(&game) { game.SetIsLoading(true); }
    // A copy would end the loading state a second time, while the switch still runs.
    LoadingScope(const LoadingScope&) = delete;
    LoadingScope& operator=(const LoadingScope&) = delete;
    ~LoadingScope() {
        // The game may be gone by the time a stopped routine is torn down.
        if (m_game)
            m_game->SetIsLoading(false);
    }

private:
    platform::Ref<Game> m_game;
};

void SetHUDMode(int mode) {
    if (HUDManager::Instance != nullptr)
        HUDManager::Instance->SetHUDMode(mode, true);
}

} // namespace

void Game::StartGame(GameSlot gameSlot, bool gameIntro, bool forceGreybox) {
    if (m_isLoading)
        return;
    StartRoutine(SwitchSession(gameSlot, gameIntro, forceGreybox, false));
}

void Game::StartTitleScreen(bool lostFocus) {
    if (m_isLoading)
        return;
    StartRoutine(SwitchSession(GameSlot::None, false, false, lostFocus));
}

platform::Routine Game::SwitchSession(GameSlot gameSlot, bool gameIntro, bool forceGreybox, bool lostFocus) {
    // An intro has a slot to load but none to save, so leaving it skips this block.
    if (State.SaveSlot() != GameSlot::None) {
        m_notifications.SetForGame(static_cast<int>(State.SaveSlot()));
        if (Analytics::Instance != nullptr)
            Analytics::Instance->GameOver();
    }
    // Taken now because LoadNewSession replaces State, and StartNewSession still needs the answer.
    const bool leftIntro = State.IsGameIntro();
    if (!State.IsTitleScreen() && !leftIntro)
        GameState::FinishPendingBuildingWork();
    LoadingScope loading(*this);
    platform::Log::Info("game pre-unload " + SessionLogSuffix());
    GameState::Unload1();
    platform::Log::Info("game save " + SessionLogSuffix());
    // Saves between the two unload passes. The loading flag is already up, but it blocks
    // ProcessSave, not this direct path.
    State.SaveBeforeUnload();
    // The system may end a game that lost focus right after this callback: the city must be on disk.
    if (lostFocus)
        State.FinishWrites();
    platform::Log::Info("game unload " + SessionLogSuffix());
    GameState::Unload2();
    HideTitleScreen();
    HideDebugHUD();
    // These two cases load without giving up a frame first; the other one waits a frame with the
    // loading HUD set.
    if (leftIntro || lostFocus) {
        SetHUDMode(HUDManager::kModeHidden);
    } else {
        SetHUDMode(HUDManager::kModeLoading);
        co_await platform::NextFrame{};
    }

    platform::Log::Info("game load " + SessionLogSuffix());
    LoadNewSession(gameSlot, gameIntro, forceGreybox);
    co_await platform::NextFrame{};

    StartNewSession(leftIntro);
    m_isLoading = false;
    platform::Log::Info("game IsLoading=false " + SessionLogSuffix());
}

void Game::LoadNewSession(GameSlot gameSlot, bool gameIntro, bool forceGreybox) {
    // The intro flag wins over the slot: User2 with the flag gives an intro, User2 without it a
    // city, and None without it the title screen.
    GameState next = gameIntro                    ? GameState::Intro(gameSlot, forceGreybox)
                     : gameSlot != GameSlot::None ? GameState::City(gameSlot, forceGreybox)
                                                  : GameState::TitleScreen();
    // The title screen read the slot for its summary, or the leave saved it: the load uses that record. The
    // leave's write may still be under way: the writer goes on with the new session.
    next.TakeOverFrom(State);
    // Must follow TakeOverFrom, as the assignment replaces the old state, and precede Load, which
    // uses up the records taken over.
    State = std::move(next);
    State.Load();
}

void Game::StartNewSession(bool leftIntro) {
    // Lifts the loading mode alone; a HUD mode set by something else during the load is kept.
    if (HUDManager::Instance != nullptr && HUDManager::Instance->HUDMode() == HUDManager::kModeLoading)
        SetHUDMode(HUDManager::kModeHidden);
    if (State.IsTitleScreen()) {
        ShowTitleScreen();
        SetShopType(::ShopType::Normal);
        return;
    }
    if (State.IsGameIntro()) {
        if (GameIntro::Instance != nullptr)
            GameIntro::Instance->Trigger();
        if (Analytics::Instance != nullptr)
            Analytics::Instance->CutsceneStart();
        return;
    }
    m_notifications.ClearAll();
    if (Analytics::Instance != nullptr)
        Analytics::Instance->GameStart();
    // Fades in for a city entered from the intro; one entered from the title screen gets no fade
    // here.
    if (leftIntro && CameraController::Instance != nullptr)
        CameraController::Instance->StartFadeIn(1.0f, 0.5f);
}
