/*
 * Quits the game at chosen frames of a switch between city and title screen, or between two
 * cities, and checks that the first slot's file still holds as many roads and buildings as before.
 * A generator crosses the switches with frame numbers and frame phases. Each case enters the city,
 * counts what its file holds, starts the switch from one frame hook and quits from another, then
 * counts again.
 */
#include "game/Game.h"
#include "game/GameState.h"
#include "platform/scene/Engine.h"
#include "support/Scenario.h"

#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace {

using scenario::Scenario;

// What of a city must survive: its map, counted.
struct CityContent {
    size_t Roads = 0;
    size_t Buildings = 0;
    bool operator==(const CityContent&) const = default;
};

// Counts what the slot's file holds, not the live map. A list absent from the record counts as 0,
// while a record that fails to load gives nullopt, which never equals a counted city.
std::optional<CityContent> SlotContent(const Scenario& scenario, GameSlot slot) {
    platform::LogCapture quiet;
    const auto record = GameState::LoadUserGame(scenario.SlotFile(slot).string());
    if (!record)
        return std::nullopt;
    const auto& map = record->Map;
    return CityContent{map.Roads ? map.Roads->size() : 0, map.Buildings ? map.Buildings->size() : 0};
}

enum class Switch { CityToTitle, CityToCity, TitleToCity, CityToTitleLosingFocus };

struct QuitCase {
    // Also serves as the test name's suffix, so it must be unique and made of letters and digits.
    std::string Name;
    Switch Kind;
    // Frames of the switch that run before the one the quit lands in (0: the frame that starts it).
    int FramesBefore;
    // A quit lands at the start of a frame (a signal or a closed window, sampled with the input) or at its
    // end (the last of --frames).
    platform::FramePhase Phase;
};

void StartSwitch(Scenario& scenario, Switch kind) {
    Game& game = Scenario::TheGame();
    switch (kind) {
    case Switch::CityToTitle:
        game.StartTitleScreen(false);
        break;
    case Switch::CityToCity:
        game.StartGame(GameSlot::User2, false, false);
        break;
    case Switch::TitleToCity:
        game.StartGame(GameSlot::User1, false, false);
        break;
    case Switch::CityToTitleLosingFocus:
        // Here the switch is set off by pausing and resuming the engine, not by a call to the
        // game.
        scenario.Engine().SetPaused(true);
        scenario.Engine().SetPaused(false);
        break;
    }
}

// GoogleTest finds this by argument lookup and prints the name in place of the struct's raw bytes.
void PrintTo(const QuitCase& quit, std::ostream* out) {
    *out << quit.Name;
}

class QuitDuringSwitchTest : public testing::TestWithParam<QuitCase> {};

TEST_P(QuitDuringSwitchTest, LeavesTheCityInItsSlotFile) {
    const QuitCase& quit = GetParam();
    Scenario scenario;
    ASSERT_TRUE(scenario.Boot());
    ASSERT_TRUE(scenario.EnterSlot(GameSlot::User1));
    scenario.RunFrames(2);
    // This switch starts at the title screen, so the city is left first and the counts below come
    // from the file as that leaves it.
    if (quit.Kind == Switch::TitleToCity) {
        ASSERT_TRUE(scenario.LeaveToTitleScreen());
    }
    const std::optional<CityContent> before = SlotContent(scenario, GameSlot::User1);
    ASSERT_TRUE(before.has_value());
    ASSERT_GT(before->Roads, 0u) << "the check needs a city that an empty world would differ from";

    platform::Engine& engine = scenario.Engine();
    const int start =
        engine.AddFrameHook(platform::FramePhase::SampleInput, [&] { StartSwitch(scenario, quit.Kind); });
    // With FramesBefore 3, one frame starts the switch, two more run, and the quit lands in the
    // fourth. With 0 this block is skipped and both hooks act in the same frame.
    if (quit.FramesBefore > 0) {
        engine.RunFrame();
        // A hook runs in each frame until removed, so leaving it would start the switch again.
        engine.RemoveFrameHook(start);
        scenario.RunFrames(quit.FramesBefore - 1);
    }
    engine.AddFrameHook(quit.Phase, [] { Scenario::TheGame().QuitGame(); });
    engine.RunFrame();
    // Matters when FramesBefore is 0, as the start hook is then still in place.
    engine.RemoveFrameHook(start);
    ASSERT_TRUE(engine.IsQuitRequested());
    // Work still pending after the quit gets frames to run in before the file is compared.
    scenario.RunFrames(3);

    EXPECT_EQ(SlotContent(scenario, GameSlot::User1), before);
}

// Four switches, frames 0 to 3 and two phases give 32 cases, with names such as
// CityToCityFrame2AtTheEnd.
std::vector<QuitCase> EveryFrameOfEverySwitch() {
    const std::pair<const char*, Switch> switches[] = {
        {"CityToTitle", Switch::CityToTitle},
        {"CityToCity", Switch::CityToCity},
        {"TitleToCity", Switch::TitleToCity},
        {"CityToTitleLosingFocus", Switch::CityToTitleLosingFocus}};
    const std::pair<const char*, platform::FramePhase> phases[] = {
        {"AtTheStart", platform::FramePhase::SampleInput}, {"AtTheEnd", platform::FramePhase::EndOfFrame}};
    std::vector<QuitCase> cases;
    for (const auto& [switchName, kind] : switches) {
        for (int frame = 0; frame <= 3; ++frame) {
            for (const auto& [phaseName, phase] : phases)
                cases.push_back({std::string(switchName) + "Frame" + std::to_string(frame) + phaseName, kind,
                                 frame, phase});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Switches, QuitDuringSwitchTest, testing::ValuesIn(EveryFrameOfEverySwitch()),
                         [](const auto& info) { return info.param.Name; });

} // namespace
