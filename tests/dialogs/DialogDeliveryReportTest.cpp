/*
 * Feeds hand-made delivery reports into the history and checks the texts, colours, bars and row
 * positions the report dialog builds from them. A report is stored by restoring a history
 * snapshot, the dialog is opened on it, and the rows are then read back from the children of its
 * list. Pull rows hold their own list of item rows, so the checks descend one level at a time. The
 * later tests cover stepping through the history, scrolling and when the close callback runs.
 */
#include "dialogs/DialogDeliveryReport.h"

#include "dialogs/DialogDeliveryReportRows.h"
#include "platform/scene/DateTime.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/DeliveryHistory.h"
#include "support/MenuScenario.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using menutest::MenuScenario;
using Item = DeliveryReport::BucketItemData;
using Pull = DeliveryReport::PullData;

// Builds an available item with three weights; the other flags keep their defaults, and the report
// below switches them on one by one.
Item Candidate(EntityType type, int weightIn, int weightUse, int weightOut) {
    Item item;
    item.entityType = type;
    item.available = true;
    item.weightIn = weightIn;
    item.weightUse = weightUse;
    item.weightOut = weightOut;
    return item;
}

// The first item is the chosen one unless told otherwise, with a quantity of 1. For a pull with no
// items the index 0 refers to nothing, which is the form the gem pull takes below.
Pull PullOf(EntityRarity rarity, int global, std::vector<Item> items, int chosen = 0) {
    Pull pull;
    pull.rarity = rarity;
    pull.pullNumberGlobal = global;
    pull.bucketItems = std::move(items);
    pull.chosenIndex = chosen;
    pull.chosenQty = 1;
    return pull;
}

// The automatic truck's three-item delivery: gems first, then two common pulls and one alternate.
DeliveryReport AutoTruckReport() {
    DeliveryReport report;
    report.deliveryNumber = 7;
    report.deliveryType = EntityType::DeliveryTruckAuto;
    report.gameLevel = 2;
    // Minute 5 and second 9 have one digit each, so the expected time 14:05:09 also checks the
    // leading zeros.
    report.localTime = platform::DateTime::FromParts(2026, 12, 19, 14, 5, 9).value().ToBinary();
    // The mixes and the chosen rarities run in parallel, one entry per delivered item. There are
    // three of each but four pulls: the None entry belongs to the gems, and the fourth pull goes
    // beyond the three items, which makes it the alternate.
    report.rarityMixes = {{100, 0, 0, 0}, {70, 20, 10, 0}, {70, 20, 10, 0}};
    report.rarityChosen = {EntityRarity::None, EntityRarity::Rarity0, EntityRarity::Rarity1};
    report.autoGemQty = 5;
    report.autoGemIndex = 3;
    report.itemCountPerRarity = {1, 1, 0, 0};
    report.totalPullsRarity0 = 12;
    report.totalPullsAutoGems = 4;
    report.totalAutoGemsQty = 20;
    // Together with the plain first candidate, these three give the Rarity0 bucket one item in
    // every state the item rows tell apart: selected, not available, already in the delivery, and
    // urgent.
    Item unavailable = Candidate(EntityType::House2, 10, 0, 10);
    unavailable.available = false;
    Item taken = Candidate(EntityType::House3, 10, 0, 10);
    taken.itemAlreadyInBatch = true;
    Item urgent = Candidate(EntityType::House4, 40, 80, 0);
    urgent.urgent = true;
    urgent.unpickedStreak = true;
    report.pullData = {
        PullOf(EntityRarity::None, 1, {}),
        PullOf(EntityRarity::Rarity0, 2,
               {Candidate(EntityType::House1, 20, 40, 5), unavailable, taken, urgent}),
        PullOf(EntityRarity::Rarity1, 3, {Candidate(EntityType::House1, 0, 0, 0)}),
        PullOf(EntityRarity::Rarity1, 4, {Candidate(EntityType::House1, 0, 0, 0)}),
    };
    return report;
}

class DialogDeliveryReportTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_scenario.EnterCityAfterTutorial()); }

    static DialogDeliveryReport& Dialog() { return *DialogDeliveryReport::Instance; }

    // Restoring replaces the whole history, so a test starts from exactly these reports, and an
    // empty list gives an empty history.
    void Store(std::vector<DeliveryReport> reports) {
        DeliveryHistory::Snapshot record;
        record.Reports = std::move(reports);
        DeliveryHistory::Instance->Restore(&record);
    }

    // Collects the direct children that carry the wanted component, in child order, and passes
    // over the others. The gem row and the pull rows share one list and can so be fetched apart,
    // while item rows must be asked for from their pull's own list.
    template <typename T>
    static std::vector<T*> Rows(platform::Transform* root) {
        std::vector<T*> rows;
        for (size_t i = 0; i < root->ChildCount(); ++i) {
            if (T* row = root->GetChild(i)->GetGameObject()->GetComponent<T>()) {
                rows.push_back(row);
            }
        }
        return rows;
    }
    // Rows are laid out downwards, so a lower row has a more negative value.
    static float Y(const platform::Component& row) {
        return row.GetComponent<platform::RectTransform>()->AnchoredPosition().y;
    }

    MenuScenario m_scenario;
    // Counts the runs of the close callback, so a test can tell once from twice or not at all.
    int m_closed = 0;
};

TEST_F(DialogDeliveryReportTest, AnAutomaticTrucksReportShowsItsGemRowFirstAndItsAlternates) {
    Store({AutoTruckReport()});
    Dialog().Open([this] { ++m_closed; });
    m_scenario.RunFrames(2);
    ASSERT_TRUE(Dialog().IsOnScreen());
    EXPECT_EQ(Dialog().m_deliveryTitle->GetText(), "Delivery #7");
    EXPECT_EQ(Dialog().m_deliveryType->GetText(), "DeliveryTruckAuto");
    EXPECT_EQ(Dialog().m_gameLevel->GetText(), "Game Level 2");
    EXPECT_EQ(Dialog().m_localTime->GetText(), "Saturday, 19 December 2026  14:05:09");
    EXPECT_EQ(Dialog().m_autoGemSequence->GetText(), "Auto Gem Sequence: 3");
    EXPECT_EQ(Dialog().m_itemOrder->GetText(), "1x Gems, 1x Rarity0, 1x Rarity1");
    EXPECT_EQ(Dialog().m_totalsColumn.m_rarity[0]->GetText(), "12");
    EXPECT_EQ(Dialog().m_totalsColumn.m_gemsAmount->GetText(), "Total Gems Qty: 20");

    // The second column belongs to item 2, whose mix is 70, 20, 10, 0 and whose drawn rarity is
    // Rarity0; the weight at index 1 is therefore 20% and the marker at index 0 is coloured.
    const DialogDeliveryReport::RarityColumn& second = Dialog().m_raritycolumns[1];
    EXPECT_EQ(second.m_rarityWeight[1]->GetText(), "20%");
    EXPECT_EQ(second.m_raritySelect[0]->GetColor(), (platform::Color{1.0f, 0.92f, 0.016f, 1.0f}))
        << "the drawn rarity is marked";
    // Three items fill three of the columns, so the one at index 3 must be blank with its marker
    // off, not show zeros.
    const DialogDeliveryReport::RarityColumn& unused = Dialog().m_raritycolumns[3];
    EXPECT_EQ(unused.m_rarityWeight[0]->GetText(), "");
    EXPECT_FALSE(unused.m_raritySelect[0]->IsEnabled());

    platform::Transform* list = Dialog().m_listRoot.Get();
    const auto gems = Rows<DialogDeliveryReportGems>(list);
    ASSERT_EQ(gems.size(), 1u);
    EXPECT_EQ(gems[0]->m_title->GetText(), "Item 1 of 3 ---- Gems");
    EXPECT_EQ(gems[0]->m_quantity->GetText(), "Qty: 5");
    const auto pulls = Rows<DialogDeliveryReportPull>(list);
    ASSERT_EQ(pulls.size(), 3u) << "the gem item's own pull is not listed";
    // The item number counts the gems as item 1, while the pull number comes from the report's
    // global count. The pull after the last item repeats "Item 3 of 3" with the alternate mark.
    EXPECT_EQ(pulls[0]->m_title->GetText(), "Item 2 of 3 ---- Rarity0 bucket ---- Pull #2");
    EXPECT_EQ(pulls[1]->m_title->GetText(), "Item 3 of 3 ---- Rarity1 bucket ---- Pull #3");
    EXPECT_EQ(pulls[2]->m_title->GetText(), "Item 3 of 3 (ALTERNATE) ---- Rarity1 bucket ---- Pull #4");
    // The gem row takes the first 80 units. A pull takes 100 plus 25 per item, so the four items
    // of the first pull need 200 and the second pull starts at -280.
    EXPECT_FLOAT_EQ(Y(*pulls[0]), -80.0f);
    EXPECT_FLOAT_EQ(Y(*pulls[1]), -80.0f - (4 * 25 + 100));
}

TEST_F(DialogDeliveryReportTest, ItemRowsColourTheirStateCommentTheirFateAndScaleTheirBars) {
    Store({AutoTruckReport()});
    Dialog().Open(nullptr);
    // The rows are read without running a frame, so Open has to build them before it returns.
    const auto pulls = Rows<DialogDeliveryReportPull>(Dialog().m_listRoot.Get());
    ASSERT_FALSE(pulls.empty());
    const auto items = Rows<DialogDeliveryReportItem>(pulls[0]->m_listRoot.Get());
    ASSERT_EQ(items.size(), 4u);
    struct Case {
        const char* Comment;
        platform::Color TypeColour;
        bool Selected;
        float InFill;
        float Y;
    };
    const platform::Color grey{0.5f, 0.5f, 0.5f, 1.0f};
    // Bars are scaled to the largest weight of the same kind in the pull. The incoming weights are
    // 20, 10, 10 and 40, which gives 20 / 40 = 0.5, then 0.25 twice, then 1. Rows step down by 25.
    // Grey covers both reasons an item could not be drawn, and the urgent item is red without a
    // comment.
    const Case cases[] = {
        {"SELECTED,  Qty=1", platform::Color::White(), true, 0.5f, 0.0f},
        {"Not available at Game Level 2", grey, false, 0.25f, -25.0f},
        {"Item already in this delivery", grey, false, 0.25f, -50.0f},
        {"", platform::Color{1.0f, 0.0f, 0.0f, 1.0f}, false, 1.0f, -75.0f},
    };
    for (size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(items[k]->m_comment->GetText(), cases[k].Comment);
        EXPECT_EQ(items[k]->m_itemType->GetColor(), cases[k].TypeColour);
        EXPECT_EQ(items[k]->m_select->IsEnabled(), cases[k].Selected);
        EXPECT_FLOAT_EQ(items[k]->m_incommingWeightFill->FillAmount(), cases[k].InFill);
        EXPECT_FLOAT_EQ(Y(*items[k]), cases[k].Y);
    }
    EXPECT_EQ(items[3]->m_pullsSinceLastPicked->GetColor(), (platform::Color{1.0f, 0.0f, 0.0f, 1.0f}));
    // The first item has half of the largest value in each of its weights: 20 of 40, 40 of 80 and
    // 5 of 10.
    EXPECT_FLOAT_EQ(items[0]->m_nextWeightFill->FillAmount(), 0.5f);

    // This pull's single item has three zero weights, so the largest is 0 as well and a plain
    // division would be 0 / 0.
    const auto zero = Rows<DialogDeliveryReportItem>(pulls[1]->m_listRoot.Get());
    ASSERT_EQ(zero.size(), 1u);
    EXPECT_FLOAT_EQ(zero[0]->m_pullWeightFill->FillAmount(), 0.0f) << "all weights 0: empty, never NaN";
}

// Eight items need 8 * 25 + 100 = 300 units per pull. Without a gem row the first pull starts at 0
// instead of -80, and the gem fields left at their defaults must read "n/a".
TEST_F(DialogDeliveryReportTest, FivePullsOfEightItemsStepByThreeHundred) {
    DeliveryReport report;
    report.rarityMixes.assign(5, {100, 0, 0, 0});
    report.rarityChosen.assign(5, EntityRarity::Rarity0);
    for (int p = 0; p < 5; ++p) {
        report.pullData.push_back(PullOf(EntityRarity::Rarity0, p + 1,
                                         std::vector<Item>(8, Candidate(EntityType::House1, 1, 1, 1))));
    }
    Store({report});
    Dialog().Open(nullptr);
    const auto pulls = Rows<DialogDeliveryReportPull>(Dialog().m_listRoot.Get());
    ASSERT_EQ(pulls.size(), 5u);
    for (size_t p = 0; p < 5; ++p) {
        EXPECT_FLOAT_EQ(Y(*pulls[p]), -300.0f * static_cast<float>(p));
    }
    EXPECT_EQ(Dialog().m_autoGemSequence->GetText(), "Auto Gem Sequence: n/a");
    EXPECT_TRUE(Rows<DialogDeliveryReportGems>(Dialog().m_listRoot.Get()).empty());
}

TEST_F(DialogDeliveryReportTest, ReportsStepWithinTheHistoryAndThePanelScrollsNoHigherThanItsTop) {
    DeliveryReport first = AutoTruckReport();
    first.deliveryNumber = 1;
    DeliveryReport second = AutoTruckReport();
    second.deliveryNumber = 2;
    Store({first, second});
    Dialog().Open(nullptr);
    // Reports are indexed from the oldest at 0, so with two stored the newest is 1. Stepping past
    // either end leaves the index where it is.
    EXPECT_EQ(Dialog().ShownReport(), 1) << "the newest first";
    Dialog().NextReport();
    EXPECT_EQ(Dialog().ShownReport(), 1);
    Dialog().PrevReport();
    EXPECT_EQ(Dialog().m_deliveryTitle->GetText(), "Delivery #1");
    // Both reports have three listed pulls, so rows left over from the first one would make this
    // 6.
    EXPECT_EQ(Rows<DialogDeliveryReportPull>(Dialog().m_listRoot.Get()).size(), 3u) << "rebuilt, not added";
    Dialog().PrevReport();
    EXPECT_EQ(Dialog().ShownReport(), 0);

    Dialog().MoveDown();
    EXPECT_FLOAT_EQ(Dialog().m_infoPanel->AnchoredPosition().y, 100.0f);
    // MoveDown took the panel from 0 to 100. The offset of -50 puts it at 50, less than one full
    // step from the top, so the next MoveUp would pass 0 and has to stop there.
    DialogDeliveryReport::ApplyYOffset(*Dialog().m_infoPanel, -50.0f);
    Dialog().MoveUp();
    EXPECT_FLOAT_EQ(Dialog().m_infoPanel->AnchoredPosition().y, 0.0f) << "from 50 up to 0, not -50";
}

TEST_F(DialogDeliveryReportTest, TheCloseCallbackRunsOnceOnCloseOnResetOrAtOnceWithNoReports) {
    // With an empty history the callback must run inside Open, as no dialog appears that could be
    // closed later to run it.
    Store({});
    Dialog().Open([this] { ++m_closed; });
    EXPECT_EQ(m_closed, 1) << "nothing to show: the caller goes on at once";
    EXPECT_FALSE(Dialog().IsInUse());

    Store({AutoTruckReport()});
    Dialog().Open([this] { ++m_closed; });
    m_scenario.RunFrames(2);
    Dialog().Close();
    m_scenario.RunFrames(2);
    EXPECT_EQ(m_closed, 2);
    EXPECT_FALSE(Dialog().IsOnScreen());
    // A second Close finds the callback already used up, so the count stays at 2.
    Dialog().Close();
    EXPECT_EQ(m_closed, 2) << "once";

    Dialog().Open([this] { ++m_closed; });
    // Reset ends an open report without Close: it still runs the waiting callback and clears the
    // rows from the list.
    Dialog().Reset();
    EXPECT_EQ(m_closed, 3) << "a session unload lets a waiting reveal go on";
    EXPECT_EQ(Dialog().m_listRoot->ChildCount(), 0u);
}

} // namespace
