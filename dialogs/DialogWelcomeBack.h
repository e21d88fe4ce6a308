#pragma once

#include "dialogs/WelcomeBackRecord.h"
#include "hud/UIMenu.h"
#include "platform/scene/SceneSingleton.h"
#include "platform/storage/JsonRecord.h"

#include <string>
#include <vector>

// The summary shown when the player returns to a city: trucks and citizens that arrived, citizens still
// needed, unhappy citizens, empty buildings, the next arrival. A scene singleton.
class DialogWelcomeBack : public platform::SceneSingleton<DialogWelcomeBack, UIMenu> {
public:
    using Snapshot = WelcomeBackRecord;

    int m_lastTrucks = 0;
    int m_lastCitizens = 0;

    // Nothing on the title screen, in the intro or during the tutorial; otherwise opens with the lines that
    // apply.
    void CheckUpdates();
    const std::vector<std::string>& Lines() const { return m_lines; }
    // Automatic trucks standing in their bays plus one when a reward truck stands in the city.
    static int GetTrucksWaiting();

    Snapshot TakeSnapshot() const;
    // Null leaves the baseline as it was.
    void Restore(const Snapshot* data);
    void ResetForNewGame();

private:
    std::vector<std::string> m_lines;
};
