#pragma once

#include "hud/UIMenu.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"
#include "platform/scene/SceneSingleton.h"

#include <vector>

namespace platform {
class ParticleSystem;
}

// The end of the game: shown when the city reaches the last level; it celebrates with fanfare, cheering and
// confetti, and its one button returns to the title screen. A scene singleton.
class DialogGameFinished : public platform::SceneSingleton<DialogGameFinished, UIMenu> {
public:
    // Set by the content.
    std::vector<platform::Ref<platform::ParticleSystem>> m_partyParticles;

    void Show();
    // The button: ends the party and leaves for the title screen.
    void OnButton();
    bool IsPartying() const { return IsRoutineRunning(m_party); }

private:
    platform::Routine Party();
    void PlayParticles();

    platform::RoutineHandle m_party;
};
