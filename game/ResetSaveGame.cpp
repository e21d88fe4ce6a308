/*
 * Runs the delete confirmation from question to clean-up. Show stores the slot that OnDelete later
 * acts on, so it has to come first. OnDelete closes the dialog, removes the file through
 * DeleteSlotFile, and then tells analytics, the title screen and the notifications, each only if
 * it exists at that moment.
 */
#include "game/ResetSaveGame.h"

#include "core/AudioManager.h"
#include "core/Utils.h"
#include "game/Game.h"
#include "game/GameState.h"
#include "game/UITitleScreen.h"
#include "hud/UIController.h"
#include "platform/scene/Log.h"
#include "platform/ui/Text.h"
#include "services/Analytics.h"

#include <string>

void ResetSaveGame::Show(int slot) {
    m_slot = slot;
    if (platform::Text* question = m_questionText.Get())
        question->SetText("Delete City " + std::to_string(slot) + "?");
    if (UIController::Instance != nullptr)
        UIController::Instance->OpenDialog(MenuName(), false);
}

void ResetSaveGame::OnCancel() {
    if (UIController::Instance != nullptr)
        UIController::Instance->CloseDialog(MenuName(), false);
    // Outside 1 to 3, so a delete arriving after a cancel stops at the range check in OnDelete.
    m_slot = -1;
}

void ResetSaveGame::OnDelete() {
    if (UIController::Instance != nullptr)
        UIController::Instance->CloseDialog(MenuName(), false);
    AudioManager::SoundPlay(AudioType::ClickButton);
    if (m_slot < 1 || m_slot > 3)
        return;
    // Reported only once the file is really gone: analytics must not count a city that still exists.
    if (DeleteSlotFile() && Analytics::Instance != nullptr)
        Analytics::Instance->GameDelete(m_slot);
    if (UITitleScreen::Instance != nullptr)
        UITitleScreen::Instance->RefreshCityInfo();
    if (Game::Instance != nullptr)
        Game::Instance->LocalNotifications().OnDeleteGameSlot(m_slot);
}

bool ResetSaveGame::DeleteSlotFile() const {
    // A leave's write still on its way would bring the city back after the delete.
    Game::State.FinishWrites();
    const std::string path = GameState::GetGameFile(static_cast<GameSlot>(m_slot));
    // An empty slot is not an error: it returns false without a log entry, unlike a file that
    // exists but cannot be deleted.
    if (path.empty() || !Utils::FileExists(path))
        return false;
    if (platform::Status status = Utils::DeleteFile(path); !status) {
        platform::Log::Error("cannot delete game " + std::to_string(m_slot) + ": " + status.Message());
        return false;
    }
    return true;
}
