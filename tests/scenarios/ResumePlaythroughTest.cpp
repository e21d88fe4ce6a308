#include "buildings/Building.h"
#include "buildings/BuildingPlacement.h"
#include "dialogs/DialogCarAsk.h"
#include "dialogs/DialogGoalDescription.h"
#include "dialogs/DialogLevelUp.h"
#include "dialogs/DialogRevealCards.h"
#include "dialogs/UIShop.h"
#include "game/Game.h"
#include "hud/HUDSuperchargeResult.h"
#include "hud/UIController.h"
#include "map/Map.h"
#include "map/RoadPlacement.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/text/EnumNames.h"
#include "progression/Currency.h"
#include "progression/GoalManager.h"
#include "progression/GoalSlot.h"
#include "support/CityPlayer.h"
#include "support/PlayerTaps.h"
#include "support/ResumeSession.h"
#include "support/TaskDialogTaps.h"
#include "support/TutorialPlayer.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace scenario;

// The seed of CI's runs; RESUME_PLAYTHROUGH_SEED replays another.
constexpr std::uint32_t kCiSeed = 67;
constexpr int kTutorialGoals = 16;
// As the tutorial player looks at the city, and how long one tutorial goal may take before it counts as
// stuck.
constexpr int kPollFrames = 10;
constexpr int kMaxFramesPerGoal = 60 * 60 * 4;
// After the tutorial the city player looks every simulated second; between looks with nothing to do, the
// frames run long.
constexpr double kIdleFrameSeconds = 0.25;
constexpr int kIdleFrames = 4;
// Nothing in the city may stand still for a simulated hour, and level 1 takes a few hours at most.
constexpr double kStuckSeconds = 3600.0;
constexpr double kBudgetSeconds = 10.0 * 3600.0;
// Leaves at random moments, spread over the looks of a run: the tutorial takes about 2,000 to 2,300, level 1
// about 1,400 more.
constexpr int kRandomLeaves = 4;
constexpr int kTutorialLookSpan = 1800;
constexpr int kLevelOneLookSpan = 3000;
// Frames the game runs on its own before a leave at a seeded moment: between two looks.
constexpr int kMaxWaitFrames = kPollFrames;
// The frames the citizen entry dialog takes to come up.
constexpr int kDialogFrames = 60;

std::uint32_t Seed() {
    const char* seed = std::getenv("RESUME_PLAYTHROUGH_SEED");
    return seed != nullptr ? static_cast<std::uint32_t>(std::strtoul(seed, nullptr, 10)) : kCiSeed;
}

// The level the run plays to: 2 unless the environment says otherwise (the sanitizer build stops at the
// tutorial's end, level 1).
int TargetLevel() {
    const char* level = std::getenv("RESUME_PLAYTHROUGH_LEVEL");
    return level != nullptr ? std::atoi(level) : 2;
}

bool InTutorial() {
    return GoalManager::Instance != nullptr && GoalManager::Instance->IsTutorial();
}

const GoalSlot& TutorialSlot() {
    return GoalManager::Instance->GetGoalSlot(0);
}

// The tutorial goal under way, or "" when none is.
std::string TutorialGoalUnderWay() {
    return InTutorial() && TutorialSlot().m_state == GoalState::InProgress ? GoalNameOf(TutorialSlot())
                                                                           : std::string();
}

bool NothingOpen() {
    return TopDialogName() == "none" && !BuildingPlacement::Instance->IsEditMode() &&
           !RoadPlacement::Instance->IsOpen();
}

Building* FirstOf(EntityType type) {
    const auto& buildings = Map::Instance->GetBuildings(type);
    return buildings.empty() ? nullptr : buildings.front().Get();
}

// A leave while a building supercharges ends the supercharge at once, and one during a reveal credits the
// delivery: those seconds are kept for the result's and the reveal's own moments.
bool KeptForItsOwnMoment() {
    if (DialogRevealCards::Instance != nullptr && DialogRevealCards::Instance->IsOnScreen()) {
        return true;
    }
    for (const auto& ref : Map::Instance->AllBuildings()) {
        if (const Building* building = ref.Get();
            building != nullptr && building->Supercharge().InProgress()) {
            return true;
        }
    }
    return false;
}

// What changes as the city grows; a city whose digest stays the same for long has come to a standstill.
std::string Digest() {
    std::ostringstream out;
    out << Scenario::TheGame().GameLvl() << "/" << Map::Instance->GetCityPopulation() << "/"
        << Currency::Instance->Coins() << "/" << Map::Instance->AllBuildings().size() << "/"
        << Map::Instance->AllRoads().size();
    return out.str();
}

// A moment of play to leave the city at: `ready` is asked at each look before the player acts, and may make
// the gestures that bring the moment about; true when the city is to be left now. `check` runs once the
// city is entered again.
struct Moment {
    std::string What;
    std::function<bool(Scenario&)> Ready;
    std::function<void()> Check = [] {
    };
    // A goal's own moment is not needed once another moment has left during that goal.
    bool Required = true;
    bool Done = false;
};

// The moments of one pass: each tutorial goal under way, each kind of dialog or tool open, and a few random
// looks, with the seeded details of each.
class LeavePlan {
public:
    // The level-up and the random looks past the tutorial come only in a run that plays on to level 2.
    LeavePlan(std::uint32_t seed, bool pastTutorial) : m_random(seed), m_pastTutorial(pastTutorial) {
        // The dialogs open for a moment only: they come first when a goal's moment is due too.
        AddDialogMoments();
        AddGoalMoments();
        AddRandomMoments();
    }

    // The moment due at this look, if one is.
    Moment* Due(Scenario& scenario, int look) {
        m_look = look;
        for (Moment& moment : m_moments) {
            if (!moment.Done && moment.Ready(scenario)) {
                moment.Done = true;
                return &moment;
            }
        }
        return nullptr;
    }
    void Covered(const std::string& goal) { m_coveredGoals.insert(goal); }
    const std::set<std::string>& CoveredGoals() const { return m_coveredGoals; }
    const std::vector<Moment>& Moments() const { return m_moments; }

private:
    int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }

    void AddGoalMoments();
    void AddDialogMoments();
    void AddRandomMoments();
    void AddRevealMidDeal();
    void AddCitizenEntry();
    void AddShopCardDragged();
    void AddRoadStroke();
    void AddBuildingLifted();

    std::mt19937 m_random;
    bool m_pastTutorial;
    std::vector<Moment> m_moments;
    std::set<std::string> m_coveredGoals;
    int m_look = 0;
};

// Once per tutorial goal not yet left during, as soon as it is under way and its description has been read
// (the last goal ends with the reading), after a seeded wait in which the player makes no gesture.
void LeavePlan::AddGoalMoments() {
    for (int index = 0; index < kTutorialGoals; ++index) {
        const int wait = Uniform(0, kMaxWaitFrames - 1);
        m_moments.push_back({"while tutorial goal " + std::to_string(index + 1) + " is under way",
                             [this, index, wait](Scenario& scenario) {
                                 const std::string goal = TutorialGoalUnderWay();
                                 if (goal.empty() || TutorialSlot().m_activeGoalId.Index != index ||
                                     KeptForItsOwnMoment() || m_coveredGoals.contains(goal) ||
                                     (IsTaskDialogOnTop() && !TutorialSlot().IsFinalTutorialGoal())) {
                                     return false;
                                 }
                                 scenario.RunFrames(wait);
                                 return true;
                             },
                             [] {}, false});
    }
}

void LeavePlan::AddDialogMoments() {
    AddRevealMidDeal();
    AddCitizenEntry();
    m_moments.push_back({"with a task description open", [](Scenario&) {
                             return DialogGoalDescription::Instance != nullptr &&
                                    UIController::Instance->TopDialog() == DialogGoalDescription::Instance &&
                                    DialogGoalDescription::Instance->IsInUse();
                         }});
    const bool whileDealing = Uniform(0, 1) == 0;
    if (m_pastTutorial) {
        m_moments.push_back({whileDealing ? "with the level-up dealing its cards" : "with the level-up dealt",
                             [whileDealing](Scenario&) {
                                 const DialogLevelUp* levelUp = DialogLevelUp::Instance;
                                 return levelUp != nullptr && levelUp->IsOnScreen() &&
                                        levelUp->IsBusy() == whileDealing;
                             }});
    }
    AddShopCardDragged();
    AddRoadStroke();
    AddBuildingLifted();
    m_moments.push_back({"with the supercharge result shown", [](Scenario&) {
                             return HUDSuperchargeResult::Instance != nullptr &&
                                    HUDSuperchargeResult::Instance->IsInUse();
                         }});
}

// Once a seeded number of a delivery's cards have been dealt, with more to come.
void LeavePlan::AddRevealMidDeal() {
    const int dealt = Uniform(1, 2);
    m_moments.push_back({"with a delivery's reveal after card " + std::to_string(dealt), [dealt](Scenario&) {
                             const DialogRevealCards* reveal = DialogRevealCards::Instance;
                             if (reveal == nullptr || !reveal->IsOnScreen() || !reveal->IsOwed()) {
                                 return false;
                             }
                             const int cards = static_cast<int>(reveal->Delivery()->Items.size());
                             return cards >= 2 && reveal->ShowingIndex() >= std::min(dealt, cards - 1) &&
                                    !reveal->IsCardFlying();
                         }});
}

// The front car tapped, its citizen's entry dialog up and not yet answered.
void LeavePlan::AddCitizenEntry() {
    m_moments.push_back({"with a citizen's entry dialog open", [](Scenario& scenario) {
                             DialogCarAsk* dialog = DialogCarAsk::Instance;
                             const Vehicle* car = QueuedCarOffering();
                             if (dialog == nullptr || car == nullptr || !NothingOpen() ||
                                 !TapVehicleCollect(scenario, *car)) {
                                 return false;
                             }
                             return scenario.RunUntil([dialog] { return dialog->IsInUse(); }, kDialogFrames);
                         }});
}

// During a seeded one of the tutorial's building goals, its card dragged out of the shop and held over the
// city; the card must be back in the shop after the return.
void LeavePlan::AddShopCardDragged() {
    struct Card {
        int goal;
        EntityType type;
    };
    static constexpr Card kCards[] = {{0, EntityType::House1},
                                      {3, EntityType::WorkplacePower1},
                                      {7, EntityType::WorkplaceFood1},
                                      {8, EntityType::Recreation2},
                                      {11, EntityType::WorkplaceRoad1}};
    const Card card = kCards[Uniform(0, static_cast<int>(std::size(kCards)) - 1)];
    auto cardsBefore = std::make_shared<int>(-1);
    m_moments.push_back(
        {"with a " + std::string(platform::EnumToString(card.type)) + " card dragged out of the shop",
         [card, cardsBefore](Scenario& scenario) {
             if (TutorialGoalUnderWay().empty() || TutorialSlot().m_activeGoalId.Index != card.goal ||
                 !NothingOpen()) {
                 return false;
             }
             *cardsBefore = UIShop::Instance->GetCardCount(card.type);
             return DragCardOutOfShop(scenario, card.type);
         },
         [card, cardsBefore] {
             EXPECT_EQ(UIShop::Instance->GetCardCount(card.type), *cardsBefore)
                 << "the card held over the city is not back in the shop";
             EXPECT_FALSE(BuildingPlacement::Instance->IsEditMode());
         }});
}

// During the road goal, with the road tool open: a finger down on the road's first tiles, not yet lifted.
void LeavePlan::AddRoadStroke() {
    const int tiles = Uniform(1, 2);
    auto roadsBefore = std::make_shared<size_t>(0);
    m_moments.push_back({"in the middle of a road stroke of " + std::to_string(tiles) + " tiles",
                         [tiles, roadsBefore](Scenario& scenario) {
                             if (TutorialSlot().m_activeGoalId.Index != 12 ||
                                 TutorialGoalUnderWay().empty() || !RoadPlacement::Instance->IsOpen() ||
                                 TopDialogName() != "none") {
                                 return false;
                             }
                             *roadsBefore = Map::Instance->AllRoads().size();
                             const int finger = scenario.Input().NewFingerId();
                             for (int i = 0; i < tiles; ++i) {
                                 for (int frame = 0; frame < 2; ++frame) {
                                     scenario.Input()
                                         .Frame(scenario.Input().Playhead())
                                         .AddTouch(finger, ScreenOfTile(TutorialPlayer::NewRoad()[i]));
                                     scenario.RunFrames(1);
                                 }
                             }
                             return true;
                         },
                         [roadsBefore] {
                             EXPECT_FALSE(RoadPlacement::Instance->IsOpen());
                             EXPECT_EQ(Map::Instance->AllRoads().size(), *roadsBefore)
                                 << "an unconfirmed stroke is not kept as road";
                         }});
}

// During the move goal: the gravel pit pressed until it lifts and dragged away, not yet put down; it must
// stand where it stood after the return.
void LeavePlan::AddBuildingLifted() {
    auto from = std::make_shared<Vector2i>();
    m_moments.push_back({"with a building lifted for a move",
                         [from](Scenario& scenario) {
                             Building* pit = FirstOf(EntityType::WorkplaceRoad1);
                             if (TutorialSlot().m_activeGoalId.Index != 14 ||
                                 TutorialGoalUnderWay().empty() || pit == nullptr || !NothingOpen()) {
                                 return false;
                             }
                             *from = pit->TilePos();
                             return LongPressAndDragBuilding(scenario, *pit, *from + Vector2i{0, -3});
                         },
                         [from] {
                             const Building* pit = FirstOf(EntityType::WorkplaceRoad1);
                             ASSERT_NE(pit, nullptr) << "the lifted building is gone";
                             EXPECT_EQ(pit->TilePos(), *from) << "the lifted building moved";
                             EXPECT_TRUE(pit->Landed());
                             EXPECT_FALSE(BuildingPlacement::Instance->IsEditMode());
                         }});
}

// At seeded looks, a seeded number of frames after the player's last gesture.
void LeavePlan::AddRandomMoments() {
    std::vector<int> looks;
    for (int i = 0; i < kRandomLeaves; ++i) {
        looks.push_back(Uniform(1, m_pastTutorial ? kLevelOneLookSpan : kTutorialLookSpan));
    }
    std::ranges::sort(looks);
    for (const int look : looks) {
        const int wait = Uniform(0, kMaxWaitFrames - 1);
        m_moments.push_back(
            {"at random look " + std::to_string(look) + " + " + std::to_string(wait) + " frames",
             [this, look, wait](Scenario& scenario) {
                 if (m_look < look || KeptForItsOwnMoment()) {
                     return false;
                 }
                 scenario.RunFrames(wait);
                 return true;
             }});
    }
}

// Plays a new city by taps through its tutorial and on to the target level, leaving it at every moment of
// the plan the way given, and entering it again.
class ResumePass {
public:
    ResumePass(LeaveWay way, std::uint32_t seed) : m_way(way), m_plan(seed, TargetLevel() >= 2) {}

    void Play() {
        ASSERT_NO_FATAL_FAILURE(m_session.Enter());
        while (!Finished()) {
            const std::vector<std::string> errors = m_session.Errors();
            ASSERT_TRUE(errors.empty()) << errors.front() << "; " << CityAtAGlance();
            ASSERT_NO_FATAL_FAILURE(CheckNotStuck());
            if (Moment* moment = m_plan.Due(Game(), ++m_looks)) {
                ASSERT_NO_FATAL_FAILURE(Leave(*moment));
                continue;
            }
            if (InTutorial()) {
                m_tutorialLooks = m_looks;
                ASSERT_NO_FATAL_FAILURE(ActInTutorial());
            } else {
                ActInCity();
            }
        }
        const std::vector<std::string> errors = m_session.Errors();
        EXPECT_TRUE(errors.empty()) << errors.front();
        std::printf("resume: level %d after %d looks (%d in the tutorial) and %d leaves; %s\n",
                    Scenario::TheGame().GameLvl(), m_looks, m_tutorialLooks, m_leaves,
                    CityAtAGlance().c_str());
        CheckEveryMomentCame();
    }

private:
    Scenario& Game() { return m_session.Game(); }

    bool Finished() const {
        const DialogLevelUp* levelUp = DialogLevelUp::Instance;
        return !InTutorial() && Scenario::TheGame().GameLvl() >= TargetLevel() &&
               (levelUp == nullptr || !levelUp->IsOnScreen());
    }

    void Leave(Moment& moment) {
        const std::string goal = TutorialGoalUnderWay();
        if (!goal.empty()) {
            m_plan.Covered(goal);
        }
        const std::string before = CityAtAGlance();
        const std::string how = m_session.LeaveAndReturn(m_way);
        ++m_leaves;
        std::printf("resume: %2d. left %s, %s (%s)\n      in: %s\n      back: %s\n", m_leaves, NameOf(m_way),
                    moment.What.c_str(), how.c_str(), before.c_str(), CityAtAGlance().c_str());
        std::fflush(stdout);
        m_tutorial.reset();
        m_city.reset();
        m_stillSince = m_played;
        SCOPED_TRACE("after leaving " + moment.What);
        moment.Check();
    }

    void CheckNotStuck() {
        if (InTutorial()) {
            const std::string goal = GoalNameOf(TutorialSlot());
            if (goal != m_goal) {
                m_goal = goal;
                m_framesOnGoal = 0;
            }
            ASSERT_LT(m_framesOnGoal, kMaxFramesPerGoal)
                << "stuck on " << m_goal << ": " << CityAtAGlance() << "; after " << m_leaves << " leaves";
            return;
        }
        const std::string digest = Digest();
        if (digest != m_digest) {
            m_digest = digest;
            m_stillSince = m_played;
        }
        ASSERT_LT(m_played - m_stillSince, kStuckSeconds)
            << "nothing changed for an hour: " << CityAtAGlance();
        ASSERT_LT(m_played, kBudgetSeconds)
            << "level " << Scenario::TheGame().GameLvl() << " at the budget's end";
    }

    void ActInTutorial() {
        if (!m_tutorial) {
            m_tutorial.emplace(Game());
            m_tutorial->SwingShortDrags = true;
        }
        const GoalSlot& slot = TutorialSlot();
        const std::string goal = slot.IsGoalActive() ? GoalNameOf(slot) : m_goal;
        ASSERT_TRUE(m_tutorial->Act(goal, slot.m_state == GoalState::InProgress)) << "no moves for " << goal;
        Game().RunFrames(kPollFrames);
        m_framesOnGoal += kPollFrames;
    }

    void ActInCity() {
        if (!m_city) {
            m_city.emplace(Game());
        }
        const std::int64_t before = Game().Clock().UtcNow().ToUnixMilliseconds();
        if (m_city->Act().empty()) {
            Game().SetFrameSeconds(kIdleFrameSeconds);
            Game().RunFrames(kIdleFrames);
            Game().SetFrameSeconds(Scenario::kFrameSeconds);
        }
        m_played += static_cast<double>(Game().Clock().UtcNow().ToUnixMilliseconds() - before) / 1000.0;
    }

    void CheckEveryMomentCame() {
        EXPECT_EQ(m_plan.CoveredGoals().size(), static_cast<size_t>(kTutorialGoals))
            << "left during fewer tutorial goals than the tutorial has";
        for (const Moment& moment : m_plan.Moments()) {
            EXPECT_TRUE(moment.Done || !moment.Required) << "never left " << moment.What;
        }
    }

    LeaveWay m_way;
    LeavePlan m_plan;
    ResumeSession m_session;
    std::optional<TutorialPlayer> m_tutorial;
    std::optional<CityPlayer> m_city;
    int m_looks = 0;
    int m_tutorialLooks = 0;
    int m_leaves = 0;
    std::string m_goal;
    int m_framesOnGoal = 0;
    double m_played = 0.0;
    double m_stillSince = 0.0;
    std::string m_digest;
};

class ResumePlaythroughTest : public testing::TestWithParam<LeaveWay> {};

TEST_P(ResumePlaythroughTest, ANewCityLeftAtEveryKindOfMomentStillFinishesItsTutorialAndLevelOne) {
    const std::uint32_t seed = Seed();
    std::printf(
        "resume: seed %u (RESUME_PLAYTHROUGH_SEED replays another), leaving %s, playing to level %d\n", seed,
        NameOf(GetParam()), TargetLevel());
    ResumePass pass(GetParam(), seed);
    ASSERT_NO_FATAL_FAILURE(pass.Play());
}

INSTANTIATE_TEST_SUITE_P(Ways, ResumePlaythroughTest, testing::Values(LeaveWay::ToTitle, LeaveWay::Quit),
                         [](const auto& info) {
                             return info.param == LeaveWay::ToTitle ? std::string("ToTheTitleScreen")
                                                                    : std::string("ByQuitting");
                         });

} // namespace
