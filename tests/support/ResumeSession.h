#pragma once

#include "platform/storage/MemoryPreferences.h"
#include "support/Scenario.h"
#include "support/TempFolder.h"

#include <memory>
#include <string>
#include <vector>

namespace scenario {

// How a player leaves a city in the middle of play.
enum class LeaveWay {
    // To the title screen: the back key's "Leave City" when nothing else takes the key, else the focus lost
    // to another app (a call), which leaves whatever is open.
    ToTitle,
    // The program closed through its quit path (the forced save) and started again on the same data folder.
    Quit,
};

const char* NameOf(LeaveWay way);

// One player's city in slot 1 across leaves: the game as a player's build runs it, on a data folder and
// preferences kept from launch to launch, with the error lines of every launch collected.
class ResumeSession {
public:
    ResumeSession();
    ~ResumeSession();
    ResumeSession(const ResumeSession&) = delete;
    ResumeSession& operator=(const ResumeSession&) = delete;

    Scenario& Game() { return *m_scenario; }
    // Boots and enters slot 1 by taps, skipping a new city's intro.
    void Enter();
    // Leaves the city the way given and enters it again by taps; returns how it left ("back key", "focus
    // lost", "quit").
    std::string LeaveAndReturn(LeaveWay way);
    // Error lines of earlier launches and of this one.
    std::vector<std::string> Errors() const;

private:
    std::string LeaveToTitle();
    void QuitAndRelaunch();

    test_support::TempFolder m_folder{"resume-playthrough"};
    platform::MemoryPreferences m_preferences;
    std::unique_ptr<Scenario> m_scenario;
    std::vector<std::string> m_earlierErrors;
};

// What a player would see of the city at a glance, on one line: the tutorial goal under way and its step
// (or the level and the tasks), the HUD mode, the dialog on top, a building in hand, the road tool.
std::string CityAtAGlance();

} // namespace scenario
