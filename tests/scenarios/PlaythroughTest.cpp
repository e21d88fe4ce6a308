#include "buildings/Building.h"
#include "buildings/BuildingData.h"
#include "buildings/BuildingPlacement.h"
#include "buildings/Resource.h"
#include "core/WRPType.h"
#include "dialogs/DialogLevelUp.h"
#include "game/Game.h"
#include "game/GameIntro.h"
#include "game/GameState.h"
#include "game/UITitleScreen.h"
#include "map/ExpansionZones.h"
#include "map/Map.h"
#include "map/RoadPlacement.h"
#include "platform/render/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/storage/MemoryPreferences.h"
#include "progression/Currency.h"
#include "progression/GoalManager.h"
#include "render/CameraController.h"
#include "services/CloudTime.h"
#include "support/CityPlayer.h"
#include "support/PlayerTaps.h"
#include "support/TempFolder.h"
#include "support/TutorialPlayer.h"
#include "support/window/PlaythroughShots.h"
#include "vehicles/SpawnerCitizenVehicles.h"
#include "vehicles/Vehicle.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace scenario;

// A look at the city every simulated second; between looks with nothing to do, the frames run long.
constexpr double kIdleFrameSeconds = 0.25;
// The intro's fade-in, and a dialog's entrance.
constexpr int kIntroFrames = 6 * 60;
// A level-up dialog's title and cards, revealed after its bar.
constexpr int kRevealFrames = 4 * 60;
// Coins and cards in flight land before the city is compared across a relaunch.
constexpr int kSettleFrames = 5 * 60;
constexpr int kIdleFrames = 4;
// Pinches that take the camera out far enough to see the whole city.
constexpr int kZoomOutPinches = 3;
constexpr int kPinchFrames = 30;
constexpr int kDialogsToClose = 4;
// Nothing in the city may stand still for a simulated hour.
constexpr double kStuckSeconds = 3600.0;
constexpr double kDaySeconds = 24.0 * 3600.0;
// The level after which the player stays away for a day.
constexpr int kTimeAwayLevel = 3;

// The level the playthrough plays to: the whole game unless the environment says otherwise (the sanitizer
// builds play the first levels only).
int TargetLevel() {
    const char* level = std::getenv("PLAYTHROUGH_LEVEL");
    return level != nullptr ? std::atoi(level) : 6;
}

double BudgetHours() {
    return 10.0;
}

// What the city is: the things a player would notice if a reload changed them.
std::string CityDigest() {
    std::ostringstream out;
    const Map& map = *Map::Instance;
    out << "level " << Scenario::TheGame().GameLvl() << ", citizens " << map.GetCityPopulation() << ", coins "
        << Currency::Instance->Coins() << ", roads " << map.AllRoads().size() << "; buildings:";
    // In the order of the map's tiles: a load lists buildings in an order of its own.
    std::vector<std::string> buildings;
    for (const auto& ref : map.AllBuildings()) {
        if (const Building* building = ref.Get()) {
            buildings.push_back(building->TilePos().ToString() + " " +
                                std::to_string(static_cast<int>(building->m_entityType)) + " L" +
                                std::to_string(building->m_level));
        }
    }
    std::ranges::sort(buildings);
    for (const std::string& building : buildings) {
        out << ' ' << building;
    }
    return out.str();
}

std::string SupplyText() {
    const Resource& r = *Resource::Instance;
    std::ostringstream out;
    out << "power " << r.LevelPower() << "/" << r.RequiredPower() << " +" << r.MaxProductionRatePower()
        << " -" << r.ConsumptionRatePower() << ", food " << r.LevelFood() << "/" << r.RequiredFood() << " +"
        << r.MaxProductionRateFood() << " -" << r.ConsumptionRateFood() << ", roads " << r.LevelRoads() << "/"
        << r.RequiredRoads() << " +" << r.MaxProductionRateRoads() << " -" << r.ConsumptionRateRoads();
    const Map& map = *Map::Instance;
    out << "; driveways W" << map.GetTotalDriveways(WRPType::Work) << " R"
        << map.GetTotalDriveways(WRPType::Rest) << " P" << map.GetTotalDriveways(WRPType::Play) << "; queued "
        << SpawnerCitizenVehicles::Instance->NumQueuedCars();
    int unpowered = 0;
    int disconnected = 0;
    for (const auto& ref : map.AllBuildings()) {
        const Building* building = ref.Get();
        disconnected += building != nullptr && building->IsCommuteBuilding && building->Landed() &&
                                !building->IsConnectedToCity
                            ? 1
                            : 0;
        unpowered += building != nullptr && building->IsCardBuilding && building->m_buildingData != nullptr &&
                             building->m_buildingData->IsPowerConsumingBuilding() &&
                             building->PowerLevel() <= 0.0f
                         ? 1
                         : 0;
    }
    int homeless = 0;
    int jobless = 0;
    int bored = 0;
    int dark = 0;
    for (Vehicle* citizen : map.GetAllCommuteVehicles()) {
        homeless += citizen->m_buildingRest.Get() == nullptr ? 1 : 0;
        jobless += citizen->m_buildingWork.Get() == nullptr ? 1 : 0;
        bored += citizen->m_buildingPlay.Get() == nullptr ? 1 : 0;
        for (const Building* building :
             {citizen->m_buildingRest.Get(), citizen->m_buildingWork.Get(), citizen->m_buildingPlay.Get()}) {
            dark += building != nullptr && building->PowerLevel() <= 0.0f ? 1 : 0;
        }
    }
    out << "; without home " << homeless << ", work " << jobless << ", play " << bored << ", dark " << dark;
    for (const auto& ref : map.AllBuildings()) {
        const Building* b = ref.Get();
        if (b != nullptr && b->IsCommuteBuilding && b->Landed() && !b->IsConnectedToCity) {
            out << " [" << b->m_buildingData->m_title << " " << b->TilePos().ToString() << " road "
                << b->IsConnectedToRoad << "]";
        }
    }
    out << "; unpowered " << unpowered << ", disconnected " << disconnected << "; roads "
        << map.AllRoads().size() << "; farms unbought " << ExpansionZones::AllZoneBuildings().size()
        << ", expansion cards " << Currency::Instance->ExpansionCards();
    return out.str();
}

class Playthrough {
public:
    Playthrough() { m_scenario = std::make_unique<Scenario>(OptionsAt(Scenario::Options{}.StartUtc)); }

    Scenario& Game() { return *m_scenario; }
    double PlayedSeconds() const { return m_played; }

    void Record(const std::string& what) {
        char line[256];
        std::snprintf(line, sizeof line, "%6.2f h  level %d  citizens %3d  coins %6d  %s", m_played / 3600.0,
                      Scenario::TheGame().GameLvl(), Map::Instance->GetCityPopulation(),
                      Currency::Instance->Coins(), what.c_str());
        std::printf("playthrough: %s  [%s]\n", line, SupplyText().c_str());
        std::fflush(stdout);
    }

    // Frames of the player's own pace while it acts, long frames while it waits.
    void Wait() {
        m_scenario->SetFrameSeconds(kIdleFrameSeconds);
        m_scenario->RunFrames(kIdleFrames);
        m_scenario->SetFrameSeconds(Scenario::kFrameSeconds);
    }

    void Played(double seconds) { m_played += seconds; }

    // A window screenshot of the game as it stands, checked to show it; none without an X display.
    void Snap(const std::string& name, Expect expect) {
        if (m_shots == nullptr) {
            ShotTaker::Options options;
            options.FirstNumber = m_shotCount + 1;
            m_shots = std::make_unique<ShotTaker>(*m_scenario, options);
        }
        if (!m_shots->Problem().empty()) {
            std::printf("playthrough: no screenshot of %s: %s\n", name.c_str(), m_shots->Problem().c_str());
            return;
        }
        const Shot shot = m_shots->Take(name, expect);
        ++m_shotCount;
        EXPECT_TRUE(LooksLikeTheGame(shot)) << name;
    }

    // The city the player built, pinched out to fit the screen around the play grid's middle.
    void SnapWholeCity() {
        const platform::Vector2 middle(static_cast<float>(platform::Screen::Width()) * 0.5f,
                                       static_cast<float>(platform::Screen::Height()) * 0.5f);
        // A dialog over the city (a welcome back) would take the pinches.
        for (int i = 0; i < kDialogsToClose && TopDialogName() != "none"; ++i) {
            BackOutOf(*m_scenario, TopDialogName());
        }
        BringToMiddle(*m_scenario, Map::Instance->GameGridCentrePos());
        for (int pinch = 0; pinch < kZoomOutPinches; ++pinch) {
            m_scenario->Script().Pinch(middle, middle.y, middle.y * 0.25f, kPinchFrames);
            m_scenario->RunFrames(kPinchFrames + kSettleFrames);
        }
        Snap("the-city", Expect::City);
    }

    // The program closed (its quit path saves the city) and started again `awaySeconds` later, back into
    // slot 1 through the title screen.
    void Relaunch(double awaySeconds) {
        const platform::DateTime closedAt = m_scenario->Clock().UtcNow();
        m_scenario->Engine().Quit();
        m_shots.reset();
        m_scenario.reset();
        m_scenario = std::make_unique<Scenario>(OptionsAt(closedAt.AddSeconds(awaySeconds)));
        ASSERT_TRUE(m_scenario->Boot());
        ASSERT_NO_FATAL_FAILURE(EnterCityByTaps(*m_scenario));
    }

private:
    Scenario::Options OptionsAt(platform::DateTime utc) {
        Scenario::Options options;
        options.DataDir = m_folder.Path();
        options.Preferences = &m_preferences;
        options.StartUtc = utc;
        // As a player's build: the minute of inactivity before the game goes back to its title screen.
        options.TestFeatures = false;
        return options;
    }

    test_support::TempFolder m_folder{"playthrough"};
    platform::MemoryPreferences m_preferences;
    std::unique_ptr<Scenario> m_scenario;
    std::unique_ptr<ShotTaker> m_shots;
    int m_shotCount = 0;
    double m_played = 0.0;
};

TEST(PlaythroughTest, ANewCityIsPlayedByTapsFromTheTitleScreenToTheGamesEnd) {
    Playthrough play;
    ASSERT_TRUE(play.Game().Boot());
    ASSERT_TRUE(play.Game().RunUntil([] {
        return CloudTime::IsReady() && platform::GameObject::Find("SplashImage") == nullptr &&
               CameraController::Instance->FadeAmount() == 0.0f;
    }));
    play.Snap("title", Expect::TitleScreen);
    ASSERT_NO_FATAL_FAILURE(EnterCityByTaps(play.Game(), [&play] {
        // Once the intro has faded in.
        play.Game().RunFrames(kIntroFrames);
        play.Snap("intro", Expect::Intro);
    }));
    {
        TutorialPlayer tutorial(play.Game());
        bool firstTask = false;
        ASSERT_NO_FATAL_FAILURE(tutorial.PlayToEnd([&](const std::string&, const GoalSlot& slot) {
            if (!firstTask && slot.IsGoalActive() && CameraController::Instance->FadeAmount() == 0.0f) {
                firstTask = true;
                play.Snap("tutorial-first-task", Expect::City);
            }
        }));
    }
    play.Record("tutorial done");
    {
        play.Game().RunFrames(kSettleFrames);
        const std::string before = CityDigest();
        ASSERT_NO_FATAL_FAILURE(play.Relaunch(0.0));
        EXPECT_EQ(CityDigest(), before) << "after a relaunch at the tutorial's end";
    }

    std::optional<CityPlayer> player;
    player.emplace(play.Game());
    int level = Scenario::TheGame().GameLvl();
    std::string lastDigest = CityDigest();
    double stillSince = play.PlayedSeconds();
    bool wentAway = false;
    while (!CityPlayer::GameFinished() && level < TargetLevel()) {
        const std::vector<std::string> errors = play.Game().Log().Messages(platform::LogLevel::Error);
        ASSERT_TRUE(errors.empty()) << errors.front();
        ASSERT_LT(play.PlayedSeconds(), BudgetHours() * 3600.0)
            << "level " << level << " at the budget's end";
        const std::int64_t before = play.Game().Clock().UtcNow().ToUnixMilliseconds();
        const std::string did = player->Act();
        if (std::getenv("PLAYTHROUGH_VERBOSE") != nullptr && !did.empty()) {
            play.Record(did);
        }
        if (did.empty()) {
            play.Wait();
        } else if (did.rfind("built", 0) == 0 || did.rfind("upgraded", 0) == 0 ||
                   did.rfind("bought", 0) == 0 || did.rfind("defeated", 0) == 0) {
            play.Record(did);
        }
        play.Played(static_cast<double>(play.Game().Clock().UtcNow().ToUnixMilliseconds() - before) / 1000.0);

        const std::string digest = CityDigest();
        if (digest != lastDigest) {
            lastDigest = digest;
            stillSince = play.PlayedSeconds();
        }
        ASSERT_LT(play.PlayedSeconds() - stillSince, kStuckSeconds)
            << "nothing changed for an hour: " << digest << "; top dialog " << TopDialogName() << "; "
            << SupplyText() << "; edit mode " << BuildingPlacement::Instance->IsEditMode() << " road tool "
            << RoadPlacement::Instance->IsOpen();

        if (Scenario::TheGame().GameLvl() > level) {
            level = Scenario::TheGame().GameLvl();
            play.Record("reached level " + std::to_string(level));
            if (DialogLevelUp::Instance != nullptr && play.Game().RunUntil(
                                                          [] {
                                                              return DialogLevelUp::Instance->IsOnScreen() &&
                                                                     !DialogLevelUp::Instance->IsBusy();
                                                          },
                                                          60 * 10)) {
                // The dialog deals the new level's cards after its bar has filled.
                play.Game().RunFrames(kRevealFrames);
                play.Snap("level-" + std::to_string(level), Expect::City);
            }
            // Closed and opened again at every level: the city comes back as it was.
            play.Game().RunFrames(kSettleFrames);
            const std::string before = CityDigest();
            ASSERT_NO_FATAL_FAILURE(play.Relaunch(0.0));
            EXPECT_EQ(CityDigest(), before) << "after a relaunch at level " << level;
            if (level == kTimeAwayLevel) {
                // A day away: the city's buildings and coins wait for the player's return.
                const int coins = Currency::Instance->Coins();
                const int buildings = static_cast<int>(Map::Instance->AllBuildings().size());
                ASSERT_NO_FATAL_FAILURE(play.Relaunch(kDaySeconds));
                EXPECT_GE(Currency::Instance->Coins(), coins);
                EXPECT_EQ(static_cast<int>(Map::Instance->AllBuildings().size()), buildings);
                play.Record("back after a day away");
                wentAway = true;
            }
            player.emplace(play.Game());
            lastDigest = CityDigest();
            stillSince = play.PlayedSeconds();
        }
    }
    if (CityPlayer::GameFinished()) {
        play.Game().RunFrames(kIntroFrames);
        play.Snap("the-end", Expect::City);
        BackOutOf(play.Game(), "DialogGameFinished");
    }
    play.SnapWholeCity();
    EXPECT_TRUE(wentAway || TargetLevel() <= kTimeAwayLevel);
}

} // namespace
