/*
 * Checks the bubble that floats over a building: it is there once the building is, sits at its
 * top, switches between a status and a collect offer, and is gone after the despawn. The fixture
 * lands one house in a running city, and its tests reach the bubble through the building's own
 * panel pointer and drive it through the marker manager. The last test stands outside the fixture:
 * it sets up just an engine and the marker managers and feeds statuses straight to spawned
 * markers.
 */
#include "buildings/Building.h"
#include "buildings/BuildingInfoPort.h"
#include "buildings/BuildingPlacement.h"
#include "buildings/Resource.h"
#include "content/markers/MarkersContent.h"
#include "hud/HUDManager.h"
#include "hud/UIInGameManager.h"
#include "hud/UIInGameManager3D.h"
#include "hud/UIInfo.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "progression/Currency.h"
#include "support/MenuScenario.h"

#include <set>

#include <gtest/gtest.h>

namespace {

using menutest::MenuScenario;

// A city past its tutorial with one house landed on a free tile.
class BuildingInfoPanelsTest : public testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use m_building
        // without checking it again.
        ASSERT_TRUE(m_scenario.EnterCityAfterTutorial());
        m_building = Building::Spawn(EntityType::House1, 0, 1, false);
        ASSERT_NE(m_building, nullptr);
        m_building->MoveToVacant();
        m_building->SetLanded(Landing::Landed, Motion::Instant);
        m_scenario.RunFrames(30);
    }

    // The cast gives null when the building has no panel or when its panel is some other type, so
    // each test asserts the result before using it.
    UIInfo* Panel() const { return dynamic_cast<UIInfo*>(m_building->InfoPanel()); }

    MenuScenario m_scenario;
    Building* m_building = nullptr;
};

TEST_F(BuildingInfoPanelsTest, ABuildingsMarkerIsMadeAtInitSitsOnItsTopAndGoesWithIt) {
    // The port and the manager have to be one object, because the tests here drive the marker
    // through either of them.
    ASSERT_EQ(BuildingInfoPort::Instance, UIInGameManager3D::Instance);
    UIInfo* panel = Panel();
    ASSERT_NE(panel, nullptr) << "the building's panel is a marker of the manager";
    EXPECT_EQ(panel->GetBuilding(), m_building);
    EXPECT_EQ(panel->GetGameObject()->GetName(), m_building->GetGameObject()->GetName());
    EXPECT_EQ(panel->NameText(), m_building->m_buildingData->m_title);
    EXPECT_EQ(panel->LevelText(), "Level 1");
    EXPECT_TRUE(panel->GetTransform()->IsChildOf(UIInGameManager3D::Instance->GetTransform()));
    EXPECT_EQ(panel->GetTransform()->Position(), m_building->TopPosition);

    // Puts a label out over the house first, so that the count of zero after the despawn has
    // something to prove.
    UIInGameManager::Instance->Spawn(MarkersContent::kCollectLabelTemplate, m_building->GetGameObject());
    // The Ref reads null once its object is destroyed, while the raw panel pointer would dangle,
    // so only the Ref is used after the despawn.
    const platform::Ref<UIInfo> marker(panel);
    m_building->Despawn();
    m_scenario.RunFrames(1);
    EXPECT_EQ(marker.Get(), nullptr);
    EXPECT_EQ(UIInGameManager::Instance->InUseCount(), 0) << "the building's floating labels went with it";
}

TEST_F(BuildingInfoPanelsTest, TheMarkerShowsTheBuildingsStatusAndHidesItWhenTheStatusClears) {
    UIInfo* panel = Panel();
    ASSERT_NE(panel, nullptr);
    // Which status the house reports is left open; the icon is compared with the manager's sprite
    // for that same status.
    const Building::StatusType status = m_building->ActiveStatus();
    ASSERT_NE(status, Building::StatusType::None) << "a lone house lacks a road, the city or citizens";
    EXPECT_EQ(panel->GetRequested().group, UIInfo::Group::Status);
    EXPECT_EQ(panel->GetRequested().iconSprite, UIInGameManager3D::Instance->StatusSprite(status));
    EXPECT_TRUE(panel->GetGameObject()->ActiveSelf());

    // The requested group changes with the call, but the object stays active until the bubble has
    // shrunk, hence the frames before the checks.
    BuildingInfoPort::Instance->ShowStatus(*panel, Building::StatusType::None);
    m_scenario.RunFrames(30);
    EXPECT_EQ(panel->GetRequested().group, UIInfo::Group::None);
    EXPECT_FALSE(panel->GetGameObject()->ActiveSelf()) << "the bubble shrank away";
}

TEST_F(BuildingInfoPanelsTest, TheCollectBubbleShowsWhatIsOfferedAndItsTapGoesToTheBuildingsTap) {
    UIInfo* panel = Panel();
    ASSERT_NE(panel, nullptr);
    UIInGameManager3D& markers = *UIInGameManager3D::Instance;
    markers.ShowCollectIcon(*panel, Building::CollectType::Coins);
    m_scenario.RunFrames(30);
    EXPECT_EQ(panel->GetRequested().group, UIInfo::Group::Collect);
    ASSERT_NE(Currency::GetIcon(CurrencyType::Coins), nullptr);
    EXPECT_EQ(panel->CollectIcon->GetSprite(), Currency::GetIcon(CurrencyType::Coins));

    // Nothing is collectable yet, so the tap falls through to the status, as a tap on the building does.
    panel->CollectDialog->GetComponent<platform::Button>()->OnClick().Raise();
    // The click is raised directly on the button, with no pointer event, so this covers the
    // handler and not the hit test.
    EXPECT_EQ(BuildingPlacement::Instance->SelectedBuildingForStatus(), m_building);

    markers.ShowCollectIcon(*panel, Building::CollectType::None);
    // Read without running a frame: the request itself is dropped inside the call, whatever the
    // animation still has to do.
    EXPECT_EQ(panel->GetRequested().group, UIInfo::Group::None);
}

TEST(BuildingInfoStatusTest, EachStatusShowsItsOwnBubbleAndNoneOrAnUnknownOneHidesOnlyAStatus) {
    platform::Engine engine;
    MarkersContent::CreateMarkerManagers(platform::GameObject::Create("Canvas")->GetTransform());
    UIInGameManager3D& markers = *UIInGameManager3D::Instance;
    std::set<platform::SpritePtr> seen;
    for (auto status : {Building::StatusType::NoRoad, Building::StatusType::NoConnection,
                        Building::StatusType::NoPower, Building::StatusType::NoCitizens}) {
        // A fresh marker for each status, so no icon can be left over from the previous round.
        UIInfo* info = markers.Spawn(true);
        markers.ShowStatus(*info, status);
        EXPECT_EQ(info->GetRequested().group, UIInfo::Group::Status);
        EXPECT_NE(info->GetRequested().iconSprite, nullptr);
        seen.insert(info->GetRequested().iconSprite);
        // The marker is showing a known status at this point, so the unknown value has a bubble to
        // take down.
        markers.ShowStatus(*info, static_cast<Building::StatusType>(7));
        EXPECT_EQ(info->GetRequested().group, UIInfo::Group::None) << "an unknown status hides the bubble";
    }
    // The set keeps equal sprites once, so two statuses sharing an icon would leave fewer than
    // four entries.
    EXPECT_EQ(seen.size(), 4u) << "every status has a bubble of its own";

    UIInfo* collecting = markers.Spawn(false);
    // Any sprite will do as the offer here; the test looks at the group, not at the picture.
    collecting->ShowCollectIcon(*seen.begin());
    markers.ShowStatus(*collecting, Building::StatusType::None);
    EXPECT_EQ(collecting->GetRequested().group, UIInfo::Group::Collect) << "a collect bubble stays";
}

} // namespace
