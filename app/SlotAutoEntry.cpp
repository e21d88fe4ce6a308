/*
 * Watches the game state each frame and does the one step it calls for: skip the intro, tap the
 * title screen, or note that the city runs.
 */
#include "app/SlotAutoEntry.h"

#include "game/Game.h"
#include "game/GameIntro.h"
#include "game/GameState.h"
#include "game/UITitleScreen.h"
#include "platform/scene/Log.h"
#include "platform/scene/Time.h"
#include "platform/text/EnumNames.h"

void SlotAutoEntry::Update() {
    Game* game = Game::Instance;
    if (m_entered || game == nullptr || game->IsLoading())
        return;
    const GameState& state = Game::State;
    if (!state.IsTitleScreen() && !state.IsGameIntro()) {
        // With a different slot in play this stays false, and the check repeats next frame.
        m_entered = state.SaveSlot() == m_slot;
        if (m_entered)
            platform::Log::Info("entered " + std::string(platform::EnumToString(m_slot)) +
                                " from the command line");
        return;
    }
    if (state.IsGameIntro()) {
        if (GameIntro::Instance != nullptr && !GameIntro::Instance->IsSkipped())
            GameIntro::Instance->UICallback_OnSkip();
        return;
    }
    UITitleScreen* titleScreen = UITitleScreen::Instance;
    if (titleScreen == nullptr || !titleScreen->IsShown() || platform::Time::FrameCount() < m_nextTapFrame)
        return;
    // Set before the taps, so a refused attempt waits too: after a tap at frame 100 the next comes
    // at 110 or later.
    m_nextTapFrame = platform::Time::FrameCount() + kFramesBetweenTaps;
    titleScreen->OnTouchScreen();
    titleScreen->OnSlotSelected(static_cast<int>(m_slot));
}
