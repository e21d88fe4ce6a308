/*
 * Supplies the scene that goal tests run in. Nested specs are turned into a tree of game objects
 * with a GoalDatabase at its root, and GoalScene puts an engine and a GoalManager around such a
 * tree. The fakes stand in for the advisor, HUD and screens by setting themselves as the port's
 * Instance for as long as they live, and keep what was asked of them in plain fields that a test
 * reads. A test sets the scripts first, then starts goals by index and runs frames.
 */
#pragma once

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "progression/Goal.h"
#include "progression/GoalAdvisorPort.h"
#include "progression/GoalDatabase.h"
#include "progression/GoalHudPort.h"
#include "progression/GoalManager.h"
#include "progression/GoalScreensPort.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace goal_test {

// The specs are aggregates filled by position, as in SetScripts, so a new field belongs at the
// end, with a default, or existing initialisers change meaning.
struct GoalSpec {
    std::string Name;
    std::vector<GoalAction> Actions;
    std::vector<GoalAction> PostCompleteActions = {};
    GoalGroup Group = GoalGroup::None;
    bool Active = true;
    int Coins = 0;
    EntityType Delivery = EntityType::None;
};

struct BucketSpec {
    std::string Name;
    std::vector<GoalSpec> Goals;
    bool Active = true;
};

// Positions in these lists matter: GoalScene addresses a goal as level, bucket and index, so
// inserting an entry shifts the ids after it.
struct LevelSpec {
    std::string Name;
    std::vector<BucketSpec> Buckets;
    bool Active = true;
};

inline platform::GameObject* Child(const std::string& name, bool active, platform::Transform* parent) {
    platform::GameObject* object = platform::GameObject::Create(name, parent);
    object->SetActive(active);
    return object;
}

// The database over level, bucket and goal objects as content builds them; a goal's title is its name.
inline GoalDatabase& BuildDatabase(const std::vector<LevelSpec>& levels) {
    platform::GameObject* root = platform::GameObject::Create("GoalDatabase");
    for (const LevelSpec& level : levels) {
        platform::GameObject* levelObject = Child(level.Name, level.Active, root->GetTransform());
        for (const BucketSpec& bucket : level.Buckets) {
            platform::GameObject* bucketObject =
                Child(bucket.Name, bucket.Active, levelObject->GetTransform());
            for (const GoalSpec& goal : bucket.Goals) {
                platform::GameObject* goalObject =
                    Child(goal.Name, goal.Active, bucketObject->GetTransform());
                auto* data = goalObject->AddComponent<GoalData>();
                data->m_title = goal.Name;
                data->m_group = goal.Group;
                data->m_actions = goal.Actions;
                data->m_postCompleteActions = goal.PostCompleteActions;
                data->m_reward.m_coins = goal.Coins;
                data->m_reward.m_delivery = goal.Delivery;
            }
        }
    }
    // The database component comes last, when the levels, buckets and goals below the root are all
    // complete, so whatever it reads on being added is there.
    return *root->AddComponent<GoalDatabase>();
}

// Records what the scripts asked of the advisor and the HUD, by frame.
struct FakeAdvisor : GoalAdvisorPort {
    FakeAdvisor() { Instance = this; }
    ~FakeAdvisor() { Instance = nullptr; }
    // A copy would not register itself, yet its destructor would still reset Instance and cut off
    // the original, so copying is ruled out. For the same reason only one fake of a kind should
    // live at a time.
    FakeAdvisor(const FakeAdvisor&) = delete;
    FakeAdvisor& operator=(const FakeAdvisor&) = delete;
    void QueueTutorialMessage(int index) override { Tips.push_back(index); }
    void ClearAll() override { ++Clears; }
    std::vector<int> Tips;
    int Clears = 0;
};

struct FakeGoalHud : GoalHudPort {
    FakeGoalHud() { Instance = this; }
    ~FakeGoalHud() { Instance = nullptr; }
    FakeGoalHud(const FakeGoalHud&) = delete;
    FakeGoalHud& operator=(const FakeGoalHud&) = delete;
    void SetHelpingHandMode(int mode) override { HandModes.push_back(mode); }
    void ShowFingerDrag() override { ++HintShows; }
    void HideFingerDrag() override { ++HintHides; }
    std::vector<int> HandModes;
    int HintShows = 0;
    int HintHides = 0;
};

struct FakeScreens : GoalScreensPort {
    FakeScreens() { Instance = this; }
    ~FakeScreens() { Instance = nullptr; }
    FakeScreens(const FakeScreens&) = delete;
    FakeScreens& operator=(const FakeScreens&) = delete;
    bool IsOnScreen(GoalScreen screen) const override {
        // Two screens can be switched on by a test; for any other screen the answer is false.
        return screen == GoalScreen::BuildingStatus
                   ? StatusOnScreen
                   : screen == GoalScreen::GoalDescription && DescriptionOnScreen;
    }
    bool IsVariantSelectShowing() const override { return VariantShowing; }
    bool StatusOnScreen = false;
    bool DescriptionOnScreen = false;
    bool VariantShowing = false;
};

// An engine with a goal manager and a database of one goal per script given, all in level 1, bucket 0; the
// goals are started in slot 0 through the manager as the game does.
class GoalScene {
public:
    GoalScene() {
        // The console switch is static and so outlives the scene, which is why the destructor
        // turns it back on.
        platform::Log::SetConsoleEnabled(false);
        // Members are built before this body runs, so the engine already exists when the manager's
        // object is created.
        m_manager = platform::GameObject::Create("GoalManager")->AddComponent<GoalManager>();
    }
    ~GoalScene() { platform::Log::SetConsoleEnabled(true); }

    void SetScripts(const std::vector<std::vector<GoalAction>>& scripts,
                    const std::vector<std::vector<GoalAction>>& postScripts = {}) {
        BucketSpec bucket{"Bucket 0", {}};
        for (size_t i = 0; i < scripts.size(); ++i) {
            // A shorter postScripts list is allowed: with three scripts and one post script, goals
            // 1 and 2 get an empty one.
            bucket.Goals.push_back({"Goal " + std::to_string(i), scripts[i],
                                    i < postScripts.size() ? postScripts[i] : std::vector<GoalAction>{}});
        }
        // Level 0 holds a single goal without actions, there only to push the scripted bucket to
        // level 1, where Start looks for it.
        BuildDatabase({{"Level 0", {{"Tutorial", {{"T0", {}}}}}}, {"Level 1", {bucket}}});
    }

    // Starts goal `index` in `slot`, between frames.
    Goal& Start(int index = 0, int slot = 0, int count = 0, int countX = 0, int countY = 0) {
        // ASSERT_TRUE does not compile in a function that returns a value, so a refused start is
        // recorded here and the function carries on.
        EXPECT_TRUE(m_manager->StartGoal(slot, GoalId{1, 0, index}, count, countX, countY));
        return *m_manager->GetGoal(slot);
    }

    GoalManager& Manager() { return *m_manager; }
    platform::Engine& Engine() { return m_engine; }
    void Frames(int count) { m_engine.RunFrames(count); }

private:
    platform::Engine m_engine;
    platform::LogCapture m_log;
    // Not owned: the component belongs to its game object.
    GoalManager* m_manager = nullptr;
};

} // namespace goal_test
