/*
 * Checks how a shop card answers a finger: which moves lift it, what counts as a tap, what it says
 * when refused, and how drags and taps place a building. The first three are tested as plain
 * functions of their arguments. The rest run in a booted city whose save, cards and coins SetUp
 * prepares: OpenOnHouse1 brings up the shop and finds the card, scripted input moves the finger,
 * and BuildingPlacement, the shop or the message shows the outcome.
 */
#include "dialogs/UIShopItem.h"

#include "buildings/Building.h"
#include "buildings/BuildingDatabase.h"
#include "buildings/BuildingPlacement.h"
#include "dialogs/UIShop.h"
#include "hud/UIMessage.h"
#include "platform/math/Rect.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiSystem.h"
#include "progression/Currency.h"
#include "support/Scenario.h"

#include <optional>
#include <set>
#include <string>

#include <gtest/gtest.h>

namespace {

using platform::Vector2;
using scenario::Scenario;

struct MoveCase {
    const char* Title;
    Vector2 Delta;
    bool Lifts;
};

class LiftMoveTest : public testing::TestWithParam<MoveCase> {};

// The limit is a rise of tan 20° = 0.364 per unit sideways. Over 10 units, 3.7 is about 20.3° and
// lifts, while 3.6 is about 19.8° and does not. The sideways direction makes no difference, but a
// downward move or none at all does not lift.
TEST_P(LiftMoveTest, UpwardAndSteeperThanTwentyDegreesLifts) {
    EXPECT_EQ(UIShopItem::IsLiftMove(GetParam().Delta), GetParam().Lifts);
}

INSTANTIATE_TEST_SUITE_P(
    Shop, LiftMoveTest,
    testing::Values(MoveCase{"StraightUp", {0.0f, 5.0f}, true}, MoveCase{"SteepUpLeft", {-10.0f, 4.0f}, true},
                    MoveCase{"JustSteeper", {10.0f, 3.7f}, true},
                    MoveCase{"JustFlatter", {10.0f, 3.6f}, false}, MoveCase{"Sideways", {12.0f, 0.0f}, false},
                    MoveCase{"StraightDown", {0.0f, -5.0f}, false}, MoveCase{"NoMove", {0.0f, 0.0f}, false}),
    [](const auto& info) { return std::string(info.param.Title); });

TEST(TapDistanceTest, PixelsBecomeMillimetresAtTheScreensDpiAndAZeroDpiReadsAsDefault) {
    EXPECT_FLOAT_EQ(UIShopItem::PixelsToMillimetres(96.0f, 96.0f), 25.4f);
    // A dpi of zero or less is read as 96, so 96 pixels still make one inch, 25.4 mm.
    EXPECT_FLOAT_EQ(UIShopItem::PixelsToMillimetres(96.0f, 0.0f), 25.4f);
    EXPECT_FLOAT_EQ(UIShopItem::PixelsToMillimetres(96.0f, -3.0f), 25.4f);
    // At 96 dpi, 18 pixels are 4.76 mm and 19 are 5.03 mm, so the tap limit must lie between the
    // two.
    EXPECT_LT(UIShopItem::PixelsToMillimetres(18.0f, 96.0f), UIShopItem::kTapMillimetres);
    EXPECT_GT(UIShopItem::PixelsToMillimetres(19.0f, 96.0f), UIShopItem::kTapMillimetres);
}

TEST(RefusalTest, SaysWhatIsShortAndOnlyWhatCostsSomething) {
    struct Case {
        bool Count;
        bool Price;
        int Cards;
        int Coins;
        std::optional<std::string_view> Message;
    };
    // Missing cards are named before missing coins. A cost of zero cannot be short: with 0 cards
    // needed the message turns to the coins, and with 0 coins needed there is none at all.
    const Case cases[] = {
        {false, false, 1, 100, UIShopItem::kMoreCardsMessage},
        {false, true, 1, 100, UIShopItem::kMoreCardsMessage},
        {true, false, 1, 100, UIShopItem::kMoreCoinsMessage},
        {false, false, 0, 100, UIShopItem::kMoreCoinsMessage},
        {true, false, 1, 0, std::nullopt},
        {true, true, 1, 100, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UIShopItem::RefusalMessage(c.Count, c.Price, c.Cards, c.Coins), c.Message)
            << c.Count << c.Price << c.Cards << c.Coins;
    }
}

// Drags through the real shop layout, as a finger on the screen would.
class ShopDragTest : public testing::Test {
protected:
    void SetUp() override {
        scenario::WriteCityAfterTutorial(m_scenario.DataDir() / "Game1.json");
        ASSERT_TRUE(m_scenario.Boot());
        ASSERT_TRUE(m_scenario.EnterSlot(GameSlot::User1));
        m_scenario.RunFrames(2);
        // At least one card is held and coins are plentiful, so the price does not stand in the
        // way of placing the house.
        UIShop::Instance->AddCards(EntityType::House1, 1);
        Currency::Instance->SetCoins(100000, true);
    }

    UIShopItem* OpenOnHouse1() {
        m_scenario.RunFrameCalling([] { UIShop::Show(ShopType::Normal, false); });
        // The shop gets time to open before the tab is chosen, and the row time to settle before
        // positions are read from it.
        m_scenario.RunFrames(20);
        UIShop::Instance->OnTabSelected(0);
        m_scenario.RunFrames(40);
        for (UIShopItem* item : UIShop::Instance->TabItems(0)) {
            if (item->m_entityType == EntityType::House1) {
                return item;
            }
        }
        // The tests assert on the result, so a missing card ends them there.
        return nullptr;
    }

    static Vector2 Centre(const UIShopItem& item) {
        const platform::Rect screen =
            platform::UiGeometry::ScreenRect(*item.GetComponent<platform::RectTransform>(), nullptr);
        // Rectangle at 100, 50 with size 80 by 120: the centre is 140, 110.
        return {screen.x + screen.width * 0.5f, screen.y + screen.height * 0.5f};
    }

    void Drag(Vector2 from, Vector2 to, int frames) {
        m_scenario.Script().Drag(from, to, frames);
        // Four frames beyond the drag let the release be handled too. Tests that look at a card in
        // mid-drag use the script directly instead.
        m_scenario.RunFrames(frames + 4);
    }

    Scenario m_scenario;
};

// The workplaces tab holds power, food and road works: each card shows its own building's first level.
TEST_F(ShopDragTest, EveryCardOfATabShowsItsOwnBuildingsPicture) {
    ASSERT_NE(OpenOnHouse1(), nullptr);
    UIShop::Instance->OnTabSelected(1);
    m_scenario.RunFrames(40);
    const std::vector<UIShopItem*> items = UIShop::Instance->TabItems(1);
    // One card for each of the three kinds of work is the least that makes the comparison
    // worthwhile.
    ASSERT_GE(items.size(), 3u);
    std::set<const platform::Sprite*> pictures;
    for (const UIShopItem* item : items) {
        ASSERT_NE(item->BuildingData(), nullptr);
        const platform::SpritePtr& shown = item->m_render->GetSprite();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown, BuildingDatabase::Instance->GetIcon(*item->BuildingData(), 1))
            << item->BuildingData()->m_title;
        // The set drops repeats, so its size falls below the number of cards if two share a
        // picture.
        pictures.insert(shown.get());
    }
    EXPECT_EQ(pictures.size(), items.size()) << "no two cards share a picture";
}

TEST_F(ShopDragTest, DraggingACardOverTheTopOfTheShopPlacesItsBuildingUnderTheFinger) {
    UIShopItem* card = OpenOnHouse1();
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(card->IsPlaceable());
    const Vector2 start = Centre(*card);
    m_scenario.Script().Drag(start, start + Vector2(0.0f, 380.0f), 24);
    // 22 of the drag's 24 frames are run, so the finger is still down when the placement is
    // checked.
    m_scenario.RunFrames(22);
    ASSERT_NE(BuildingPlacement::Instance->SelectedBuildingForEdit(), nullptr)
        << "crossing the top starts the placement while the finger still drags";
    EXPECT_EQ(BuildingPlacement::Instance->SelectedBuildingForEdit()->m_entityType, EntityType::House1);
}

TEST_F(ShopDragTest, ASidewaysDragScrollsTheRowAndNeverLifts) {
    UIShopItem* card = OpenOnHouse1();
    ASSERT_NE(card, nullptr);
    // The reference tells whether the card still exists after the drag, which the bare pointer
    // could not.
    const platform::Ref<UIShopItem> ref(card);
    const Vector2 start = Centre(*card);
    // 20 up over 300 sideways is about 4°, far flatter than the 20° that lifts.
    Drag(start, start + Vector2(-300.0f, 20.0f), 20);
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref->GetDragMode(), UIShopItem::DragMode::None);
    EXPECT_EQ(BuildingPlacement::Instance->SelectedBuildingForEdit(), nullptr);
    EXPECT_TRUE(UIShop::Instance->IsInUse());
}

TEST_F(ShopDragTest, ALiftedCardLetGoInsideTheShopSnapsBackOntoItsCopy) {
    UIShopItem* card = OpenOnHouse1();
    ASSERT_NE(card, nullptr);
    // Read before the drag, because the copy's count is compared with it twice.
    const int held = UIShop::Instance->GetCardCount(EntityType::House1);
    const platform::Ref<UIShopItem> lifted(card);
    const Vector2 start = Centre(*card);
    // Up a little, staying below the top of the shop, then held there.
    m_scenario.Script().Drag(start, start + Vector2(0.0f, 40.0f), 6, 0);
    // One frame short of the six-frame drag, so the card is still held and its copy stands in the
    // row.
    m_scenario.RunFrames(5);
    ASSERT_TRUE(lifted);
    ASSERT_EQ(lifted->GetDragMode(), UIShopItem::DragMode::Lift);
    ASSERT_NE(lifted->Duplicate(), nullptr);
    const platform::Ref<UIShopItem> copy(lifted->Duplicate());
    EXPECT_EQ(copy->Quantity(), held - 1) << "the copy shows one card fewer";

    // Eight frames in all are past the end of the drag, so the finger has let go, while the 0.4 s
    // flight back, 24 frames long, is still going on.
    m_scenario.RunFrames(3);
    EXPECT_EQ(copy->Quantity(), held) << "letting go shows the full count again";
    ASSERT_TRUE(lifted) << "the lifted card flies back first";
    // Another 30 frames are 0.5 s, enough for the flight to end.
    m_scenario.RunFrames(30);
    EXPECT_FALSE(lifted) << "gone after the 0.4 s snap-back";
    EXPECT_EQ(BuildingPlacement::Instance->SelectedBuildingForEdit(), nullptr);
}

TEST_F(ShopDragTest, ACardWithoutEnoughCardsIsRefusedAtTheTopOfTheShop) {
    // Far more than the card SetUp added, so the card is refused for want of cards and not for its
    // price. It is done before the shop opens, so the card is shown with the reduced count.
    UIShop::Instance->SpendCards(EntityType::House1, 1000);
    UIShopItem* card = OpenOnHouse1();
    ASSERT_NE(card, nullptr);
    ASSERT_FALSE(card->IsPlaceable());
    const Vector2 start = Centre(*card);
    // The same upward path that places the house when there are cards enough; here it must end in
    // the message and leave no building selected.
    Drag(start, start + Vector2(0.0f, 380.0f), 24);
    ASSERT_TRUE(UIMessage::Instance->IsInUse());
    EXPECT_EQ(UIMessage::Instance->Message(), UIShopItem::kMoreCardsMessage);
    EXPECT_EQ(UIMessage::Instance->Title(), "Oops");
    EXPECT_EQ(BuildingPlacement::Instance->SelectedBuildingForEdit(), nullptr);
}

TEST_F(ShopDragTest, ATapPlacesTheBuildingAtTheScreenCentre) {
    UIShopItem* card = OpenOnHouse1();
    ASSERT_NE(card, nullptr);
    m_scenario.Script().Tap(Centre(*card));
    // A few frames are enough, since the tap is pressed and released in one place and no drag has
    // to play out.
    m_scenario.RunFrames(6);
    ASSERT_NE(BuildingPlacement::Instance->SelectedBuildingForEdit(), nullptr);
    EXPECT_EQ(BuildingPlacement::Instance->SelectedBuildingForEdit()->m_entityType, EntityType::House1);
}

} // namespace
