/*
 * Runs the celebration at the end of the game. Show opens the dialog and starts the Party routine,
 * which plays two sounds with a particle burst each; OnButton stops it and starts the title
 * screen. Both methods reach the running routine through m_party.
 */
#include "dialogs/DialogGameFinished.h"

#include "core/AudioManager.h"
#include "core/GameContext.h"
#include "hud/UIController.h"
#include "platform/particles/ParticleSystem.h"
#include "services/Analytics.h"

namespace {

constexpr double kFanfareDelay = 0.7;
constexpr double kCheeringDelay = 2.0;

} // namespace

void DialogGameFinished::Show() {
    if (Analytics::Instance != nullptr) {
        Analytics::Instance->ScreenVisit("game_finished");
    }
    if (UIController::Instance != nullptr) {
        UIController::Instance->OpenDialog(MenuName(), true);
    }
    // A repeated Show restarts the party instead of letting two overlap.
    StopRoutine(m_party);
    m_party = StartRoutine(Party());
}

void DialogGameFinished::OnButton() {
    AudioManager::SoundPlay(AudioType::ClickButton);
    StopRoutine(m_party);
    m_party = {};
    if (UIController::Instance != nullptr && UIController::Instance->IsTopDialog(this)) {
        UIController::Instance->CloseDialog(MenuName(), true);
    }
    if (GameContext::Instance != nullptr) {
        GameContext::Instance->StartTitleScreen(false);
    }
}

platform::Routine DialogGameFinished::Party() {
    co_await platform::Seconds{kFanfareDelay};
    AudioManager::SoundPlay(AudioType::Fanfare1);
    PlayParticles();
    // This wait starts after the fanfare, so the cheering comes about 0.7 + 2.0 = 2.7 seconds into
    // the party.
    co_await platform::Seconds{kCheeringDelay};
    AudioManager::SoundPlay(AudioType::Cheering);
    PlayParticles();
}

void DialogGameFinished::PlayParticles() {
    for (const auto& particles : m_partyParticles) {
        if (particles) {
            particles->Play();
        }
    }
}
