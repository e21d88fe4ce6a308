#include "ShippedBuildingTable.h"
#include "buildings/BuildingData.h"
#include "content/goals/GoalContent.h"
#include "progression/GoalData.h"
#include "progression/GoalDatabase.h"

#include <map>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace {

// The tutorial's texts as the player reads them, beside the shipped building cards.
class TutorialTextsTest : public ShippedBuildingTable {
protected:
    void SetUp() override {
        ShippedBuildingTable::SetUp();
        m_goals = GoalContent::Install(GoalContent::Read(GoalContent::TablePath()));
        ASSERT_NE(m_goals, nullptr);
        ASSERT_NE(m_database, nullptr);
    }

    std::string CardTitle(EntityType type) const {
        const BuildingData* data = m_database->GetBuildingData(type);
        return data != nullptr ? data->m_title : std::string();
    }

    GoalDatabase* m_goals = nullptr;
};

// A step that waits for one card's building, or for the player to use it, has the card's own title in its
// goal's text: the shop holds other cards of the same tab by then (the Park beside the Playground), and only
// the named one finishes the step.
TEST_F(TutorialTextsTest, EveryStepThatWaitsForABuildingNamesItsCard) {
    const std::map<GoalActionType, EntityType> awaited = {
        {GoalActionType::WaitForTutorialBuilding_House, EntityType::House1},
        {GoalActionType::WaitForTutorialBuilding_WorkplacePower, EntityType::WorkplacePower1},
        {GoalActionType::WaitForTutorialBuilding_WorkplaceFood, EntityType::WorkplaceFood1},
        {GoalActionType::WaitForTutorialBuilding_WorkplaceRoads, EntityType::WorkplaceRoad1},
        {GoalActionType::WaitForTutorialBuilding_Recreation, EntityType::Recreation2},
        {GoalActionType::WaitForResourceCollect_Power, EntityType::WorkplacePower1},
        {GoalActionType::WaitForResourceCollect_Food, EntityType::WorkplaceFood1},
        {GoalActionType::WaitForPowerBuildingStatus, EntityType::WorkplacePower1},
        {GoalActionType::WaitForSupercharge_WorkplacePower, EntityType::WorkplacePower1},
    };
    // Steps that wait for a place or a button rather than a card.
    const std::map<GoalActionType, std::string_view> where = {
        {GoalActionType::WaitForCarEntry, "town gate"},
        {GoalActionType::WaitForCarCount, "town gate"},
        {GoalActionType::WaitForTutorialDelivery, "order"},
        {GoalActionType::WaitForOpenRoadsUI, "road button"},
    };
    int named = 0;
    for (int index = 0; index < m_goals->GetGoalCount(0, 0); ++index) {
        const GoalData* goal = m_goals->GetGoalData({0, 0, index});
        ASSERT_NE(goal, nullptr);
        const std::string text = goal->m_title + " " + goal->m_description;
        for (const GoalAction& step : goal->m_actions) {
            if (const auto card = awaited.find(step.type); card != awaited.end()) {
                const std::string title = CardTitle(card->second);
                ASSERT_FALSE(title.empty());
                EXPECT_NE(text.find(title), std::string::npos)
                    << goal->m_title << " waits for the " << title << " but reads: " << goal->m_description;
                ++named;
            }
            if (const auto place = where.find(step.type); place != where.end()) {
                EXPECT_NE(text.find(place->second), std::string::npos)
                    << goal->m_title << " waits at the " << place->second
                    << " but reads: " << goal->m_description;
                ++named;
            }
        }
    }
    EXPECT_GE(named, 13) << "every building of the tutorial and its gate, truck and road steps";
}

} // namespace
