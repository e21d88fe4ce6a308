/*
 * Keeps one city going across leaves and returns, and describes its state on one line. A launch of
 * the program is one Scenario, and successive launches share the data folder and the preferences,
 * which is how progress carries over. Enter must come first; LeaveAndReturn then either reaches
 * the title screen within the running launch or replaces the launch, and both ways end in the same
 * entry by taps. Logged errors belong to a Scenario, so they are copied out before it is replaced.
 */
#include "support/ResumeSession.h"

#include "buildings/Building.h"
#include "buildings/BuildingData.h"
#include "buildings/BuildingPlacement.h"
#include "game/Game.h"
#include "game/GameState.h"
#include "hud/HUDManager.h"
#include "hud/UIMessage.h"
#include "map/Map.h"
#include "map/RoadPlacement.h"
#include "platform/input/Key.h"
#include "platform/scene/Engine.h"
#include "platform/text/EnumNames.h"
#include "platform/ui/Selectable.h"
#include "progression/Currency.h"
#include "progression/GoalManager.h"
#include "progression/GoalSlot.h"
#include "support/PlayerTaps.h"
#include "support/TutorialPlayer.h"

#include <sstream>

#include <gtest/gtest.h>

namespace scenario {

namespace {

// The program is started again a few seconds after it closed.
constexpr double kRelaunchSeconds = 5.0;
// A session switch, from the leave's first frame to the title screen.
constexpr int kSwitchFrames = 60 * 10;

// The scenario takes a bare pointer to the preferences, so the store must outlive it.
// ResumeSession declares the store before the scenario, which is therefore destroyed first.
Scenario::Options OptionsFor(const std::filesystem::path& folder, platform::MemoryPreferences& preferences,
                             platform::DateTime utc) {
    Scenario::Options options;
    options.DataDir = folder;
    options.Preferences = &preferences;
    options.StartUtc = utc;
    // As a player's build runs.
    options.TestFeatures = false;
    return options;
}

// Reads the placement singletons without a null check, so it needs a running city.
bool NothingTakesTheBackKey() {
    return TopDialogName() == "none" && !BuildingPlacement::Instance->IsEditMode() &&
           !RoadPlacement::Instance->IsOpen();
}

// The settled check keeps a session that is still loading from counting as arrived.
bool AtTitleScreen(const Scenario& scenario) {
    return scenario.IsSettled() && Game::State.IsTitleScreen();
}

} // namespace

const char* NameOf(LeaveWay way) {
    return way == LeaveWay::ToTitle ? "to the title screen" : "by quitting the program";
}

// Only builds the first launch, at the default start time; no scene is loaded until Enter.
ResumeSession::ResumeSession()
    : m_scenario(std::make_unique<Scenario>(
          OptionsFor(m_folder.Path(), m_preferences, Scenario::Options{}.StartUtc))) {}

ResumeSession::~ResumeSession() = default;

// A failed assertion returns from this method only, so a caller that must stop has to check for
// fatal failures itself.
void ResumeSession::Enter() {
    ASSERT_TRUE(m_scenario->Boot());
    ASSERT_NO_FATAL_FAILURE(EnterCityByTaps(*m_scenario));
}

// Returns a value, which rules out fatal assertions here: a failed step is recorded and the method
// carries on to the entry.
std::string ResumeSession::LeaveAndReturn(LeaveWay way) {
    std::string how = "quit";
    if (way == LeaveWay::ToTitle) {
        how = LeaveToTitle();
        EXPECT_TRUE(m_scenario->RunUntil([this] { return AtTitleScreen(*m_scenario); }, kSwitchFrames))
            << "no title screen after leaving by " << how;
    } else {
        QuitAndRelaunch();
    }
    EXPECT_NO_FATAL_FAILURE(EnterCityByTaps(*m_scenario)) << "entering again after leaving by " << how;
    return how;
}

// The back key asks before it leaves; a player answers OK.
std::string ResumeSession::LeaveToTitle() {
    if (NothingTakesTheBackKey()) {
        m_scenario->Script().PressKey(platform::Key::Escape);
        m_scenario->RunFrames(kTapFrames);
        if (UIMessage::Instance != nullptr && TapUi(*m_scenario, UIMessage::Instance->Button.Get())) {
            return "back key";
        }
    }
    // Reached when something else would take the key, or when the key brought up no message that
    // could be tapped. Pause and resume fall within the same frame, so no whole frame passes while
    // paused.
    m_scenario->RunFrameCalling([this] {
        m_scenario->Engine().SetPaused(true);
        m_scenario->Engine().SetPaused(false);
    });
    return "focus lost";
}

// As the program's signal handler and window close do: the game's quit, which writes the city first.
void ResumeSession::QuitAndRelaunch() {
    m_scenario->RunFrameCalling([] { Scenario::TheGame().QuitGame(); });
    EXPECT_TRUE(m_scenario->Engine().IsQuitRequested());
    m_scenario->Engine().Quit();
    const std::vector<std::string> errors = m_scenario->Log().Messages(platform::LogLevel::Error);
    m_earlierErrors.insert(m_earlierErrors.end(), errors.begin(), errors.end());
    // Read while the old clock still exists. A launch closed at 12:10:00 is followed by one that
    // starts at 12:10:05.
    const platform::DateTime closedAt = m_scenario->Clock().UtcNow();
    // The old scenario must be gone before the new one is built: its destructor clears the
    // process-wide data path and preferences store, which would otherwise undo what the new
    // constructor has just set.
    m_scenario.reset();
    m_scenario = std::make_unique<Scenario>(
        OptionsFor(m_folder.Path(), m_preferences, closedAt.AddSeconds(kRelaunchSeconds)));
    ASSERT_TRUE(m_scenario->Boot());
}

// Earlier launches come first. A leave to the title screen keeps the same log, so its errors are
// in the current part.
std::vector<std::string> ResumeSession::Errors() const {
    std::vector<std::string> errors = m_earlierErrors;
    const std::vector<std::string> now = m_scenario->Log().Messages(platform::LogLevel::Error);
    errors.insert(errors.end(), now.begin(), now.end());
    return errors;
}

// Needs a running city: the goal manager and the HUD may be absent, but the placement tools, the
// map and the currency are read unchecked.
std::string CityAtAGlance() {
    std::ostringstream out;
    const GoalManager* goals = GoalManager::Instance;
    if (goals != nullptr && goals->IsTutorial()) {
        const GoalSlot& slot = goals->GetGoalSlot(0);
        out << GoalNameOf(slot) << " " << platform::EnumToString(slot.m_state) << " at " << StepOf(slot);
    } else if (goals != nullptr) {
        out << "level " << Scenario::TheGame().GameLvl() << ", tasks";
        for (int i = 0; i < GoalManager::NumSlots; ++i) {
            const GoalSlot& slot = goals->GetGoalSlot(i);
            out << (i == 0 ? " " : ", ") << (slot.IsGoalActive() ? GoalNameOf(slot) : "none") << " "
                << platform::EnumToString(slot.m_state);
        }
    }
    if (const HUDManager* hud = HUDManager::Instance) {
        out << "; HUD mode " << hud->HUDMode();
    }
    out << "; top dialog " << TopDialogName();
    if (const Building* held = BuildingPlacement::Instance->SelectedBuildingForEdit()) {
        out << "; holding " << held->m_buildingData->m_title << " at " << held->TilePos().ToString();
    }
    if (RoadPlacement::Instance->IsOpen()) {
        out << "; road tool open";
    }
    out << "; citizens " << Map::Instance->GetCityPopulation() << ", coins " << Currency::Instance->Coins()
        << ", roads " << Map::Instance->AllRoads().size();
    return out.str();
}

} // namespace scenario
