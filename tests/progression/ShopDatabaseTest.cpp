/*
 * Checks that the shop database loads its category tabs, reports content mistakes to the log and
 * still stays usable. Each test starts from one tab per category, spoils some of them, builds the
 * object tree and then compares the logged errors with the cards the database accepted. The whole
 * load happens while the database component is being added, which is why the log can be read
 * straight after Build without running a frame.
 */
#include "progression/ShopDatabase.h"

#include "core/Entity.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct Tab {
    std::string Name;
    ShopCategory Category;
    std::vector<EntityType> Cards;
    bool Active = true;
};

// The database built over the tabs in order, as its children.
class ShopDatabaseTest : public testing::Test {
protected:
    // Console output is off during a test because errors are provoked on purpose; the assertions
    // read the LogCapture instead.
    void SetUp() override { platform::Log::SetConsoleEnabled(false); }
    void TearDown() override { platform::Log::SetConsoleEnabled(true); }

    ShopDatabase& Build(const std::vector<Tab>& tabs) {
        platform::GameObject* root = platform::GameObject::Create("ShopDatabase");
        for (const Tab& tab : tabs) {
            platform::GameObject* child = platform::GameObject::Create(tab.Name);
            // The tab is parented, filled and switched on or off before the database exists,
            // because the database reads its children at the moment it is added.
            child->GetTransform()->SetParent(root->GetTransform());
            auto* data = child->AddComponent<ShopCategoryData>();
            data->m_category = tab.Category;
            data->m_cards = tab.Cards;
            child->SetActive(tab.Active);
        }
        return *root->AddComponent<ShopDatabase>();
    }

    // Every category once, each holding the given cards in its own tab.
    static std::vector<Tab> AllTabs() {
        std::vector<Tab> tabs;
        // Tabs follow the order of the enum, and the tests rely on these positions: 0 is Houses, 1
        // Workplaces, 2 Recreation, 3 ServiceBuildings, 4 Decorations, 6 TrafficTools. Reordering
        // the enum would make them fill the wrong tab.
        for (ShopCategory category : platform::EnumValues<ShopCategory>()) {
            tabs.push_back({platform::EnumToString(category), category, {}});
        }
        return tabs;
    }

    platform::Engine m_engine;
    platform::LogCapture m_log;
};

TEST_F(ShopDatabaseTest, ACompleteCatalogueLoadsWithoutErrorsAndListsItselfForTheAuthors) {
    std::vector<Tab> tabs = AllTabs();
    tabs[0].Cards = {EntityType::House1, EntityType::House2};
    tabs[1].Cards = {EntityType::WorkplacePower1};
    ShopDatabase& shop = Build(tabs);

    EXPECT_EQ(m_log.Count(platform::LogLevel::Error), 0u);
    EXPECT_TRUE(m_log.Contains(platform::LogLevel::Info,
                               "Shop categories (7):  [Houses] [Workplaces] [Recreation] [ServiceBuildings] "
                               "[Decorations] [Attractions] [TrafficTools]"));
    // Cards come out tab by tab, in the order listed within each tab.
    EXPECT_EQ(shop.AllCards(),
              (std::vector<EntityType>{EntityType::House1, EntityType::House2, EntityType::WorkplacePower1}));
    // Only the beginning is compared, since the text goes on with the five tabs that hold no
    // cards.
    EXPECT_TRUE(shop.m_inspectorText.starts_with(
        "\nTab 0: Houses (\"Houses\")\nItem 0: House1\nItem 1: House2\n\nTab 1: Workplaces (\"Workplaces\")\n"
        "Item 0: WorkplacePower1\n"));
    // ASSERT stops the test here, because the next line dereferences the result.
    ASSERT_NE(shop.GetCategoryData(ShopCategory::Workplaces), nullptr);
    EXPECT_EQ(shop.GetCategoryData(ShopCategory::Workplaces)->m_cards.size(), 1u);
}

// One content problem, with the complete list of errors it may cause and the card types that must
// be refused.
struct ErrorCase {
    const char* Name;
    std::vector<Tab> Tabs; // added after the seven complete tabs; none puts an undefined card in one
    std::vector<std::string> Errors;
    std::vector<EntityType> Invalid;
};

TEST_F(ShopDatabaseTest, ContentProblemsAreLoggedAndPlayGoesOn) {
    // No enumerator has this value, so the log shows the bare number in place of a name.
    const EntityType undefined = static_cast<EntityType>(31337);
    const std::vector<ErrorCase> cases = {
        {"a second tab of a category is ignored",
         {{"Extra Houses", ShopCategory::Houses, {EntityType::House3}}},
         {"duplicate shop category: Houses"},
         {EntityType::House3}},
        {"each repeated tab is reported",
         {{"More", ShopCategory::TrafficTools, {}}, {"Homes", ShopCategory::Houses, {}}},
         {"duplicate shop category: TrafficTools", "duplicate shop category: Houses"},
         {}},
        {"an undefined type is left out",
         {},
         {"undefined EntityType [31337] found in ShopDatabase - see category [Decorations]"},
         {undefined}},
    };
    for (const ErrorCase& c : cases) {
        // The capture spans the whole loop, so it is emptied to make the error count belong to
        // this case alone.
        m_log.Clear();
        std::vector<Tab> tabs = AllTabs();
        // A case without extra tabs is the one about the undefined card, which goes into
        // Decorations, the category its expected message names.
        if (c.Tabs.empty()) {
            tabs[4].Cards = {undefined};
        }
        tabs.insert(tabs.end(), c.Tabs.begin(), c.Tabs.end());
        ShopDatabase& shop = Build(tabs);
        for (const std::string& error : c.Errors) {
            EXPECT_TRUE(m_log.Contains(platform::LogLevel::Error, error)) << c.Name << ": " << error;
        }
        // Comparing the totals catches an unexpected extra error, which the search for each
        // message above would miss.
        EXPECT_EQ(m_log.Count(platform::LogLevel::Error), c.Errors.size()) << c.Name;
        for (EntityType type : c.Invalid) {
            EXPECT_FALSE(shop.IsValidShopCard(type)) << c.Name;
        }
        // Removed at once, since no frame runs in this loop and the next case builds its own
        // database.
        platform::DestroyImmediate(shop.GetGameObject());
    }
}

TEST_F(ShopDatabaseTest, ACardListedTwiceIsAcceptedOnceAndAWrongKindStays) {
    std::vector<Tab> tabs = AllTabs();
    tabs[0].Cards = {EntityType::House1, EntityType::Recreation1};
    tabs[2].Cards = {EntityType::Recreation1};
    // A repeat is reported as a duplicate only. House1 is also the wrong kind for TrafficTools,
    // but that would make four errors and three are expected. Of the four listings the first
    // House1 and the first Recreation1 are accepted, although Recreation1 sits in the Houses tab.
    tabs[6].Cards = {EntityType::House1};
    ShopDatabase& shop = Build(tabs);

    EXPECT_TRUE(m_log.Contains(platform::LogLevel::Error,
                               "entityType [Recreation1] found in shop category [Houses]"));
    EXPECT_TRUE(m_log.Contains(
        platform::LogLevel::Error,
        "duplicate EntityType [Recreation1] found in ShopDatabase - see category [Recreation]"));
    EXPECT_TRUE(
        m_log.Contains(platform::LogLevel::Error,
                       "duplicate EntityType [House1] found in ShopDatabase - see category [TrafficTools]"));
    EXPECT_EQ(m_log.Count(platform::LogLevel::Error), 3u);
    EXPECT_TRUE(shop.IsValidShopCard(EntityType::House1));
    EXPECT_TRUE(shop.IsValidShopCard(EntityType::Recreation1));
    EXPECT_EQ(shop.AllCards().size(), 2u);
}

TEST_F(ShopDatabaseTest, AWrongKindInTrafficToolsIsReportedAndKept) {
    std::vector<Tab> tabs = AllTabs();
    // House1 is listed nowhere else here, so the check of its kind is reached, unlike in the test
    // above, where the repeat is caught first.
    tabs[6].Cards = {EntityType::House1};
    ShopDatabase& shop = Build(tabs);
    EXPECT_TRUE(m_log.Contains(platform::LogLevel::Error,
                               "entityType [House1] found in shop category [TrafficTools]"));
    EXPECT_TRUE(shop.IsValidShopCard(EntityType::House1));
}

TEST_F(ShopDatabaseTest, AnInactiveTabIsIgnoredAndItsCategoryReportedMissing) {
    std::vector<Tab> tabs = AllTabs();
    // An inactive tab counts as absent: the summary falls to six categories and the card inside it
    // is not accepted.
    tabs[3].Active = false;
    tabs[3].Cards = {EntityType::Service1};
    ShopDatabase& shop = Build(tabs);
    EXPECT_TRUE(m_log.Contains(platform::LogLevel::Error, "missing ShopCategoryData for ServiceBuildings"));
    EXPECT_TRUE(m_log.Contains(platform::LogLevel::Info,
                               "Shop categories (6):  [Houses] [Workplaces] [Recreation] "
                               "[Decorations] [Attractions] [TrafficTools]"));
    EXPECT_FALSE(shop.IsValidShopCard(EntityType::Service1));

    // Emptied so that the error below can only come from the lookup, which logs and returns null
    // for a category without data.
    m_log.Clear();
    EXPECT_EQ(shop.GetCategoryData(ShopCategory::ServiceBuildings), nullptr);
    EXPECT_TRUE(m_log.Contains(platform::LogLevel::Error, "no ShopCategoryData for ServiceBuildings"));
}

} // namespace
