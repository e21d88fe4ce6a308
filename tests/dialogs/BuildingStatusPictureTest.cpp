/*
 * Checks that the status dialog's card takes its picture from the look the building was spawned
 * with, and from the level after its present one.
 */
#include "buildings/Building.h"
#include "buildings/BuildingDatabase.h"
#include "buildings/BuildingModes.h"
#include "core/Motion.h"
#include "dialogs/DialogBuildingStatus.h"
#include "dialogs/UICard.h"
#include "platform/ui/Image.h"
#include "tests/dialogs/BuildingStatusFixture.h"

#include <gtest/gtest.h>

namespace {

using BuildingStatusPictureTest = status_test::BuildingStatusFixture;

// A cottage in its second look shows the next level of that look, not of the first one.
TEST_F(BuildingStatusPictureTest, TheCardShowsTheNextLevelInTheBuildingsOwnLook) {
    // Spawned by hand because the fixture's Place passes 0 as the second argument, which is the
    // first look.
    Building* cottage = Building::Spawn(EntityType::House1, 1, 1, false);
    ASSERT_NE(cottage, nullptr);
    cottage->MoveToVacant();
    cottage->SetLanded(Landing::Landed, Motion::Instant);
    m_scenario.RunFrames(30);
    Open(cottage);
    ASSERT_TRUE(IsOpen());
    const BuildingData& data = *cottage->m_buildingData;
    const platform::SpritePtr& shown = Dialog().m_UICard->Icon->GetSprite();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown, BuildingDatabase::Instance->GetIcon(data, 2, 1));
    // Also proves that the two looks have different pictures; otherwise the check above could pass
    // with the wrong look.
    EXPECT_NE(shown, BuildingDatabase::Instance->GetIcon(data, 2, 0));
}

} // namespace
