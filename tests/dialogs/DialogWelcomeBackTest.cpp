/*
 * Checks the summary of what changed in the city since its last save, by comparing the lines the
 * dialog lists with the expected types, quantities and texts. One fixture restores trucks,
 * citizens and a baseline straight into the running singletons and then asks the dialog to check
 * for updates. The other writes whole save files and enters them through the title screen, so the
 * baseline travels through saving and loading. Both end in ExpectLines, which also requires the
 * dialog to stay closed when no line is expected.
 */
#include "dialogs/DialogWelcomeBack.h"

#include "game/GameState.h"
#include "platform/scene/GameObject.h"
#include "platform/storage/JsonText.h"
#include "platform/ui/Text.h"
#include "support/SaveFiles.h"
#include "tests/dialogs/ProgressDialogsFixture.h"
#include "vehicles/CitySession.h"
#include "vehicles/SpawnerAutoDeliveries.h"
#include "vehicles/SpawnerCitizenVehicles.h"

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Type = WelcomeBackType;

DialogWelcomeBack& Dialog() {
    return *DialogWelcomeBack::Instance;
}

// Bays are numbered from 0, so a count of 2 yields bays 0 and 1. The list is emplaced even for a
// count of 0, which makes the record say "no bay occupied" instead of holding no list at all.
SpawnerAutoDeliveries::Snapshot ParkedTrucks(int count) {
    SpawnerAutoDeliveries::Snapshot record;
    record.OccupiedBays.emplace();
    for (int bay = 0; bay < count; ++bay) {
        record.OccupiedBays->push_back(bay);
    }
    return record;
}

struct Line {
    Type LineType;
    // Null where the layout's own text stands.
    const char* Quantity;
    const char* Text;
};

// Keeps the order of the expected lines, because ExpectLines compares the result with the dialog's
// own list position by position.
std::vector<Type> TypesOf(const std::vector<Line>& lines) {
    std::vector<Type> types;
    for (const Line& line : lines) {
        types.push_back(line.LineType);
    }
    return types;
}

// What the dialog shows: every line it listed is the only shown item of its type, with these texts.
void ExpectLines(const std::vector<Line>& expected, const std::string& title) {
    EXPECT_EQ(Dialog().Lines(), TypesOf(expected)) << title;
    // An empty expectation means the dialog must not be open at all, not that it is open with
    // nothing in it.
    EXPECT_EQ(Dialog().IsInUse(), !expected.empty()) << title;
    for (const Line& line : expected) {
        const WelcomeBackItem* item = Dialog().GetItem(line.LineType);
        // A fatal failure here only leaves this helper; the calling test goes on with its next
        // statement.
        ASSERT_NE(item, nullptr) << title;
        EXPECT_TRUE(item->GetGameObject()->ActiveSelf()) << title;
        // A null quantity or text skips that comparison, so a case can name just the parts it is
        // about.
        if (line.Quantity != nullptr) {
            EXPECT_EQ(item->m_quantity->GetText(), line.Quantity) << title;
        }
        if (line.Text != nullptr) {
            EXPECT_EQ(item->m_text->GetText(), line.Text) << title;
        }
    }
}

class DialogWelcomeBackTest : public ProgressDialogsFixture {
protected:
    // The cases fill this by position, so the order of the fields matters: {1, 2, 0, 0, 0, 20,
    // 0.0} is one truck at the save and two now. The two Last fields form the baseline, the others
    // the city as it stands when the dialog looks at it.
    struct City {
        int LastTrucks = 0;
        int Trucks = 0;
        int LastCitizens = 0;
        int Queued = 0;
        int Population = 0;
        // Citizens needed for level 2 (the next level).
        int NextThreshold = 20;
        // 0: no arrival timed.
        double ArrivalSecs = 0.0;
    };

    // Rebuilds the state a case depends on, so cases can follow one another in the same running
    // city. Trucks and citizens are restored first, then the queue is filled car by car, and the
    // baseline comes last.
    void Arrange(const City& city) {
        SetPopulation(city.Population);
        Level(2).m_numCars = city.NextThreshold;
        const SpawnerAutoDeliveries::Snapshot trucks = ParkedTrucks(city.Trucks);
        SpawnerAutoDeliveries::Instance->Restore(&trucks);
        SpawnerCitizenVehicles::Snapshot citizens;
        citizens.AvailableRarities = std::vector<EntityRarity>{EntityRarity::Rarity0};
        // The spawner stores a moment, not a duration: 1800 seconds become the present life time
        // plus 1800, while 0.0 is passed on unchanged as "nothing timed".
        citizens.TimeOfNextArrival =
            city.ArrivalSecs > 0.0 ? CitySession::LifeTimeNow() + city.ArrivalSecs : 0.0;
        SpawnerCitizenVehicles::Instance->Restore(&citizens);
        for (int i = 0; i < city.Queued; ++i) {
            SpawnerCitizenVehicles::Instance->SpawnNextVehicle(EntityRarity::Rarity0);
        }
        // The dialog reports the difference to these two counts. With 1 citizen at the save and 2
        // queued now it lists "x1".
        const DialogWelcomeBack::Snapshot baseline{city.LastTrucks, city.LastCitizens};
        Dialog().Restore(&baseline);
    }

    // Runs the check inside a frame of the scenario, as the other direct calls into the game do
    // here.
    void Check() {
        m_scenario.RunFrameCalling([] { Dialog().CheckUpdates(); });
    }
};

// A level line appears with one or two citizens missing, not with three, and an arrival is
// announced at 1800 seconds but not at 3700. The unhappy and next-citizen lines are the hints: in
// the last case truck, waiting citizen and level line (2 needed, 1 living there) already make
// three, so neither hint is listed although a citizen has no bay.
TEST_F(DialogWelcomeBackTest,
       TheSummaryListsWhatArrivedHowCloseTheNextLevelIsAndFillsUpToThreeLinesWithHints) {
    const struct {
        const char* Title;
        City Before;
        std::vector<Line> Expected;
    } cases[] = {
        {"nothing new, the level five away, nothing timed", {1, 1, 2, 2, 0, 5, 0.0}, {}},
        {"one more truck than at the save",
         {1, 2, 0, 0, 0, 20, 0.0},
         {{Type::DeliveryTruckArrived, "x1", "delivery truck has arrived"}}},
        {"two trucks, one of them arrived before the save",
         {0, 2, 0, 0, 0, 20, 0.0},
         {{Type::DeliveryTruckArrived, "x2", "delivery trucks have arrived"}}},
        {"three citizens queued, none at the save",
         {0, 0, 0, 3, 0, 20, 0.0},
         {{Type::CitizensWaiting, "x3", "new citizens are waiting to enter"}}},
        {"one citizen queued",
         {0, 0, 1, 2, 0, 20, 0.0},
         {{Type::CitizensWaiting, "x1", "new citizen is waiting to enter"}}},
        {"one citizen to the next level",
         {0, 0, 0, 0, 0, 1, 0.0},
         {{Type::LevelUp, nullptr,
           "You're only 1 citizen away from reaching <color=\"#FFD706FF\">LVL 2</color> and becoming a "
           "<color=\"#FFD706FF\">Town!</color>"}}},
        {"two citizens to the next level",
         {0, 0, 0, 0, 0, 2, 0.0},
         {{Type::LevelUp, nullptr,
           "You're only 2 citizens away from reaching <color=\"#FFD706FF\">LVL 2</color> and becoming a "
           "<color=\"#FFD706FF\">Town!</color>"}}},
        {"three citizens to the next level", {0, 0, 0, 0, 0, 3, 0.0}, {}},
        {"the next citizen within the hour",
         {0, 0, 0, 0, 0, 20, 1800.0},
         {{Type::NextCitizenArrives, nullptr,
           "Your next citizen arrives in <color=\"#FFD706FF\">30 min 0 sec.</color> Make Sure your town is "
           "ready "
           "for them!"}}},
        {"the next citizen further away", {0, 0, 0, 0, 0, 20, 3700.0}, {}},
        // From here on one citizen lives in a city without bays: unhappy citizens apply.
        {"a citizen without a bay",
         {0, 0, 0, 0, 1, 20, 1800.0},
         {{Type::CitizensUnhappy, nullptr, nullptr}, {Type::NextCitizenArrives, nullptr, nullptr}}},
        {"no next-citizen line while a car waits",
         {0, 0, 0, 1, 1, 20, 1800.0},
         {{Type::CitizensWaiting, "x1", nullptr}, {Type::CitizensUnhappy, nullptr, nullptr}}},
        {"three lines leave no room for hints",
         {0, 1, 0, 1, 1, 2, 1800.0},
         {{Type::DeliveryTruckArrived, "x1", nullptr},
          {Type::CitizensWaiting, "x1", nullptr},
          {Type::LevelUp, nullptr, nullptr}}},
    };
    for (const auto& c : cases) {
        Arrange(c.Before);
        Check();
        ExpectLines(c.Expected, c.Title);
        // The dialog has to be closed before the next case, or a case that expects no lines would
        // still find it in use.
        if (Dialog().IsInUse()) {
            CloseTop();
        }
    }
}

TEST_F(DialogWelcomeBackTest, ALineWhoseItemIsMissingFromTheLayoutIsSkipped) {
    // Takes the truck item out of the dialog's list before the check, so the truck that Arrange
    // adds has no item to be shown in.
    std::erase_if(Dialog().m_welcomeBackItems,
                  [](const auto& item) { return item->m_type == Type::DeliveryTruckArrived; });
    Arrange({0, 1, 0, 2, 0, 20, 0.0});
    // Clearing the log first makes the count below cover this one check alone.
    m_scenario.ClearLog();
    Check();
    EXPECT_EQ(m_scenario.CountMessagesStartingWith("Item type missing"), 1);
    ExpectLines({{Type::CitizensWaiting, "x2", "new citizens are waiting to enter"}}, "without a truck line");
}

// Cities written to their slot files and entered through the title screen, as after a restart.
class WelcomeBackRestartTest : public testing::Test {
protected:
    // Starts from a valid city after the tutorial and replaces just the trucks and the baseline,
    // so the rest of the save stays loadable. An empty baseline writes a save without that record.
    void Write(GameSlot slot, int parkedTrucks, std::optional<WelcomeBackRecord> baseline) {
        const auto path = m_scenario.SlotFile(slot);
        scenario::WriteCityAfterTutorial(path);
        std::optional<GameState::Snapshot> record =
            platform::FromJsonText<GameState::Snapshot>(test_support::ReadBytes(path));
        ASSERT_TRUE(record.has_value());
        record->SpawnerAutoDeliveries = ParkedTrucks(parkedTrucks);
        record->WelcomeBack = baseline;
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the scenario boots and reads it.
        std::ofstream(path, std::ios::binary) << platform::ToJsonText(*record);
    }

    // Nothing calls the check by hand here: the 30 frames give the game time to open the summary
    // by itself after loading.
    void Enter(GameSlot slot) {
        ASSERT_TRUE(m_scenario.EnterSlot(slot));
        m_scenario.RunFrames(30);
    }

    menutest::MenuScenario m_scenario;
};

// Two trucks are parked against a baseline of one, which gives "x1". Leaving to the title screen
// saves the city with a baseline of two, so entering the same slot again finds a difference of 0.
TEST_F(WelcomeBackRestartTest, TrucksThatArrivedSinceTheLastSaveAreListedOnceAndTheNextSaveTakesThemIn) {
    Write(GameSlot::User1, 2, WelcomeBackRecord{1, 0});
    ASSERT_TRUE(m_scenario.Boot());
    Enter(GameSlot::User1);
    ExpectLines({{Type::DeliveryTruckArrived, "x1", "delivery truck has arrived"}}, "after the restart");

    // No citizen timed in the save either, so the summary could only list trucks.
    m_scenario.RunFrameCalling([] {
        SpawnerCitizenVehicles::Instance->m_spawnMode = SpawnerCitizenVehicles::SpawnMode::Off;
        SpawnerCitizenVehicles::Instance->ResetSpawnTimer();
    });
    ASSERT_TRUE(m_scenario.LeaveToTitleScreen());
    Enter(GameSlot::User1);
    ExpectLines({}, "the save on leaving took the trucks in");
}

// The first city leaves a baseline of 2 in memory. Were it carried over, the second city's two
// trucks would give 2 - 2 = 0 and no line; "x2" shows that counting started from 0.
TEST_F(WelcomeBackRestartTest, ASaveWithoutTheRecordCountsFromNoneRatherThanFromTheCityBefore) {
    Write(GameSlot::User1, 2, WelcomeBackRecord{2, 0});
    Write(GameSlot::User2, 2, std::nullopt);
    ASSERT_TRUE(m_scenario.Boot());
    Enter(GameSlot::User1);
    ExpectLines({}, "both trucks stood there at the save");
    ASSERT_TRUE(m_scenario.LeaveToTitleScreen());
    Enter(GameSlot::User2);
    ExpectLines({{Type::DeliveryTruckArrived, "x2", "delivery trucks have arrived"}}, "an older save");
}

} // namespace
