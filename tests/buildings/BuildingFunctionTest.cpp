/*
 * Checks that a building passes its life-cycle events on to the function components in its model,
 * and that its upgrade info row is read from those components. Recording functions sit on the root
 * and on a child of registered model templates and write each call to one shared journal. A test
 * triggers something on a building, takes the journal and compares the order of entries. The
 * building type is given a second level, so that both a next level and a last level can be
 * queried.
 */
#include "buildings/BuildingFunction.h"

#include "BuildingFixture.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/scene/Transform.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using building_test::BuildingFixture;

BuildingLevel::Variant Look(const char* templateName) {
    BuildingLevel::Variant look;
    look.m_buildingPrefab = templateName;
    return look;
}

// Notes every hook with the tag of the part it sits on.
class RecordingFunction : public BuildingFunction {
public:
    // Shared by all instances because the functions are created inside template factories, where a
    // test holds no pointer to them. It outlives a test, so SetUp() clears it.
    static inline std::vector<std::string> Journal;

    std::string Tag;

    void OnInit(int level) override { Note("init " + std::to_string(level)); }
    void SetLanded(bool landed) override { Note(landed ? "landed" : "lifted"); }
    void OnSelected() override { Note("selected"); }
    void OnDeselected() override { Note("deselected"); }
    void OnUpgrade(int level) override { Note("upgrade " + std::to_string(level)); }

private:
    void Note(const std::string& what) { Journal.push_back(Tag + " " + what); }
};

RecordingFunction* AddFunction(platform::GameObject& object, const char* tag, const char* title,
                               const char* value) {
    auto* function = object.AddComponent<RecordingFunction>();
    function->Tag = tag;
    function->m_upgradeInfo1Title = title;
    function->m_upgradeInfo1Value = value;
    return function;
}

// The factory runs after this function has returned, so it captures the two pointers by value;
// they must point to text that lives as long as the registration, such as literals. The wing
// carries different texts, so an info row taken from the wrong function would show up as "Other".
void RegisterModel(const char* name, const char* value) {
    platform::TemplateLibrary::Register(name, [name, value] {
        platform::GameObject* root = platform::GameObject::Create(name);
        AddFunction(*root, "root", "Flights", value);
        AddFunction(*platform::GameObject::Create("Wing", root->GetTransform()), "wing", "Other", "Other");
        return root;
    });
}

class BuildingFunctionTest : public BuildingFixture {
protected:
    void SetUp() override {
        BuildingFixture::SetUp();
        RecordingFunction::Journal.clear();
        RegisterModel("FunctionModelL1", "One plane");
        RegisterModel("FunctionModelL2", "Two planes");
        platform::TemplateLibrary::Register("PlainModel",
                                            [] { return platform::GameObject::Create("Plain"); });
        BuildingData* data = database->GetBuildingData(kType);
        // The second level has to exist as a child and be picked up by Refresh() before
        // Level(kType, 2) is used below, since Level() dereferences the lookup result unchecked.
        platform::GameObject::Create("Level2", data->GetTransform())->AddComponent<BuildingLevel>();
        database->Refresh();
        Level(kType, 1).m_variants = {Look("FunctionModelL1")};
        Level(kType, 2).m_variants = {Look("FunctionModelL2")};
    }

    // The template library is not owned by the fixture, so the names are removed by hand to keep
    // them out of later tests.
    void TearDown() override {
        for (const char* name : {"FunctionModelL1", "FunctionModelL2", "PlainModel"}) {
            platform::TemplateLibrary::Remove(name);
        }
        BuildingFixture::TearDown();
    }

    // Returns the entries and leaves the journal empty, so each comparison covers only what
    // happened since the previous call.
    static std::vector<std::string> TakeJournal() { return std::exchange(RecordingFunction::Journal, {}); }

    static constexpr EntityType kType = EntityType::WorkplacePower1;
};

TEST_F(BuildingFunctionTest, EveryHookReachesEveryFunctionAmongTheChildren) {
    Building* building = Building::Spawn(kType, 0, 1, false);
    ASSERT_NE(building, nullptr);
    const std::vector<std::string> init = TakeJournal();
    // Guards the end() - 2 below, which would be invalid on a shorter journal. Only the tail is
    // compared, so earlier entries from the set-up are tolerated.
    ASSERT_GE(init.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(init.end() - 2, init.end()),
              (std::vector<std::string>{"root init 1", "wing init 1"}))
        << "told last, after the building's own set-up";

    building->Move(map->PlayGridBottomLeftTile() + Vector2i{10, 10});
    // Instant motion lets the journal be read straight away, without stepping frames.
    building->SetLanded(Landing::Landed, Motion::Instant);
    const std::vector<std::string> landing = TakeJournal();
    ASSERT_GE(landing.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(landing.end() - 2, landing.end()),
              (std::vector<std::string>{"root landed", "wing landed"}));

    building->OnSelected();
    building->OnDeselected();
    BuildingTestAccess::NotifyFunctionsUpgrade(*building, 2);
    // Here the whole journal is compared, so an extra or repeated call fails as well. The root
    // comes before its child for each event.
    EXPECT_EQ(TakeJournal(),
              (std::vector<std::string>{"root selected", "wing selected", "root deselected",
                                        "wing deselected", "root upgrade 2", "wing upgrade 2"}));

    building->SetLanded(Landing::Lifted, Motion::Instant);
    const std::vector<std::string> lifting = TakeJournal();
    ASSERT_GE(lifting.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(lifting.end() - 2, lifting.end()),
              (std::vector<std::string>{"root lifted", "wing lifted"}));
}

TEST_F(BuildingFunctionTest, TheInfoRowComesFromTheFirstFunctionAndTheNextLevelsTemplate) {
    Building* first = Building::Spawn(kType, 0, 1, false);
    // Drops the entries from spawning, so that the emptiness check below sees only what the two
    // getters cause.
    TakeJournal();
    EXPECT_EQ(first->GetInfo1Title(), "Flights");
    // The building is at level 1, whose own model says "One plane"; the value has to come from the
    // level 2 template.
    EXPECT_EQ(first->GetUpgradeInfo1Value(), "Two planes");
    EXPECT_TRUE(TakeJournal().empty()) << "reading the next level's template wakes none of its functions";

    Building* last = Building::Spawn(kType, 0, 2, false);
    EXPECT_EQ(last->GetInfo1Title(), "Flights");
    EXPECT_EQ(last->GetUpgradeInfo1Value(), "") << "last level";

    // The building already spawned sees the changed level data, because the value is looked up
    // again on each call.
    Level(kType, 2).m_variants = {Look("PlainModel")};
    EXPECT_EQ(first->GetUpgradeInfo1Value(), "") << "next template without a function";
    Level(kType, 2).m_variants.clear();
    EXPECT_EQ(first->GetUpgradeInfo1Value(), "") << "next level without a look";

    Building* house = Building::Spawn(EntityType::House2, 0, 1, false);
    EXPECT_EQ(house->GetInfo1Title(), "") << "no function";
    EXPECT_EQ(house->GetUpgradeInfo1Value(), "");
}

} // namespace
