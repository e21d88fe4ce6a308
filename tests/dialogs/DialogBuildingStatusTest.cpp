/*
 * Checks the building status dialog at two levels. The rule functions for prices, countdowns,
 * blinking, the supercharge line and camera framing are called directly with plain numbers, so
 * their edges need no city. The fixture tests place a building, open the dialog for it and then
 * read its labels, press its buttons or send it events. Many of them depend on state shared with
 * the rest of the UI, namely the held cards and coins, the dialog stack, the message box and the
 * building's selection, so they set that state up before the step they judge.
 */
#include "dialogs/DialogBuildingStatus.h"

#include "core/GameContext.h"
#include "dialogs/BuildingStatusFraming.h"
#include "dialogs/BuildingStatusRules.h"
#include "dialogs/DialogCitizenThoughts.h"
#include "dialogs/UICard.h"
#include "hud/OrientationController.h"
#include "hud/UIMessage.h"
#include "platform/input/Key.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "progression/GoalManager.h"
#include "render/CameraController.h"
#include "tests/dialogs/BuildingStatusFixture.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using BuildingStatusRules::UpgradeShortage;
using status_test::BuildingStatusFixture;

// Cards and Coins are what the player holds. Message and CoinIcon are what the refusal shows, with
// an empty message when nothing is short.
struct ShortageCase {
    const char* Title;
    int Cards;
    int Coins;
    UpgradeShortage Expected;
    const char* Message;
    bool CoinIcon;
};

// The price of these cases: 2 cards and 250 coins.
class UpgradeDecisionTest : public testing::TestWithParam<ShortageCase> {};

TEST_P(UpgradeDecisionTest, EachPriceIsShortOnlyWhenStrictlyAboveWhatIsHeld) {
    const ShortageCase& c = GetParam();
    BuildingLevel::Cost price;
    price.m_priceCards = 2;
    price.m_priceCoins = 250;
    // The decision and its message are checked in one chain: the shortage found here is what picks
    // the text and the coin icon below.
    const UpgradeShortage shortage = BuildingStatusRules::CheckUpgrade(c.Cards, c.Coins, price);
    EXPECT_EQ(shortage, c.Expected);
    const BuildingStatusRules::ShortageMessage message = BuildingStatusRules::MessageFor(shortage);
    EXPECT_EQ(message.Text, c.Message);
    EXPECT_EQ(message.CoinIcon, c.CoinIcon);
}

INSTANTIATE_TEST_SUITE_P(Status, UpgradeDecisionTest,
                         testing::Values(ShortageCase{"BothEqual", 2, 250, UpgradeShortage::None, "", false},
                                         ShortageCase{"BothAbove", 5, 900, UpgradeShortage::None, "", false},
                                         ShortageCase{"CardsShort", 1, 250, UpgradeShortage::Cards,
                                                      "Collect more cards to upgrade this building", false},
                                         ShortageCase{"CoinsShort", 2, 249, UpgradeShortage::Coins,
                                                      "Collect more coins to upgrade this building", true},
                                         ShortageCase{"BothShort", 1, 249, UpgradeShortage::CardsAndCoins,
                                                      "Collect more cards and coins to upgrade this building",
                                                      true}),
                         [](const auto& info) { return std::string(info.param.Title); });

TEST(BuildingStatusRulesTest, AttractionTextsAndTheBlinkingIcon) {
    // The boost is the time saved by the next level in hours: 7200 minus 1800 is 5400 seconds, or
    // 1.5. Equal times still print a zero boost with its sign.
    EXPECT_EQ(BuildingStatusRules::AttractionBoostText(1800, 7200), "+1.5hr Boost");
    EXPECT_EQ(BuildingStatusRules::AttractionBoostText(600, 600), "+0.0hr Boost");
    // The countdown is the unfilled share of the interval: 15 of 30 leaves half of 600 seconds,
    // which is five minutes.
    EXPECT_EQ(BuildingStatusRules::AttractionCountdown(15.0f, 30, 600), "00:05:00")
        << "half full of 10 minutes";
    // Nothing is filled, so all 90000 seconds remain: one day of 86400 plus one hour of 3600. The
    // day part appears in front of the clock.
    EXPECT_EQ(BuildingStatusRules::AttractionCountdown(0.0f, 30, 90000), "1 day 01:00:00");
    EXPECT_EQ(BuildingStatusRules::AttractionCountdown(40.0f, 30, 600), "00:00:00")
        << "over full counts as full";
    // With zero capacity the fill counts as 0, so the whole ten minutes are left.
    EXPECT_EQ(BuildingStatusRules::AttractionCountdown(5.0f, 0, 600), "00:10:00")
        << "no capacity, no division";

    EXPECT_TRUE(BuildingStatusRules::IsIconShown(0.99f, 0.3f)) << "below full it never blinks";
    // At full, the second argument decides: shown at 0.1, hidden at 0.3, shown again at 0.5. The
    // 0.3 that hides it here left it shown at a fill of 0.99.
    EXPECT_TRUE(BuildingStatusRules::IsIconShown(1.0f, 0.1f));
    EXPECT_FALSE(BuildingStatusRules::IsIconShown(1.0f, 0.3f));
    EXPECT_TRUE(BuildingStatusRules::IsIconShown(1.0f, 0.5f));
    // A zero capacity gives an empty fill instead of a division by zero, and 3 of 2 is held at 1
    // instead of 1.5.
    EXPECT_FLOAT_EQ(BuildingStatusRules::FillOf(3.0f, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(BuildingStatusRules::FillOf(3.0f, 2.0f), 1.0f);
}

// StepAllows says whether the current tutorial step permits supercharging; it has a say only while
// Tutorial is true.
struct SuperchargeCase {
    const char* Title;
    bool Workplace;
    bool Tutorial;
    bool StepAllows;
    ResourceType Resource;
    bool Shown;
};

class SuperchargeLineTest : public testing::TestWithParam<SuperchargeCase> {};

TEST_P(SuperchargeLineTest, OnlyWorkplacesAndInTheTutorialOnlyAPowerPlantAtItsStep) {
    const SuperchargeCase& c = GetParam();
    EXPECT_EQ(BuildingStatusRules::ShowsSuperchargeLine(c.Workplace, c.Tutorial, c.StepAllows, c.Resource),
              c.Shown);
}

INSTANTIATE_TEST_SUITE_P(
    Status, SuperchargeLineTest,
    testing::Values(
        SuperchargeCase{"Workplace", true, false, false, ResourceType::Food, true},
        SuperchargeCase{"House", false, false, true, ResourceType::None, false},
        SuperchargeCase{"TutorialPowerAtItsStep", true, true, true, ResourceType::Power, true},
        SuperchargeCase{"TutorialPowerBeforeItsStep", true, true, false, ResourceType::Power, false},
        SuperchargeCase{"TutorialFoodAtThePowerStep", true, true, true, ResourceType::Food, false}),
    [](const auto& info) { return std::string(info.param.Title); });

// An empty PeoplePrefix marks a kind whose people labels are not compared.
struct KindCase {
    const char* Title;
    EntityType Type;
    const char* PeoplePrefix;
    const char* PeopleTitle;
    bool SuperchargeLine;
    bool ProductionRow;
};

// The fixture is already a gtest test class, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second testing::Test base.
class KindLabelsTest : public BuildingStatusFixture, public testing::WithParamInterface<KindCase> {};

TEST_P(KindLabelsTest, TitleWithLevelAndBayLabelsByKind) {
    const KindCase& c = GetParam();
    Building* building = Place(c.Type);
    ASSERT_NE(building, nullptr);
    Open(building);
    ASSERT_TRUE(IsOpen());
    EXPECT_EQ(TextOf(Dialog().m_textTitle), building->m_buildingData->m_title + " Level 1");
    // Opening the dialog also selects the building, which the closing tests below rely on.
    EXPECT_TRUE(building->Selected());
    const std::string people = TextOf(Dialog().m_peopleText);
    // A freshly placed building has nobody in it, so the text is the prefix, 0, a slash and the
    // number of bays. The decoration has an empty prefix and skips this.
    if (c.PeoplePrefix[0] != '\0') {
        EXPECT_EQ(people,
                  std::string(c.PeoplePrefix) + "0/" + std::to_string(building->m_carParks.NumBays()));
        EXPECT_EQ(TextOf(Dialog().m_upgradePeopleTitle), c.PeopleTitle);
    }
    EXPECT_EQ(Dialog().m_extraShiftRoot->ActiveSelf(), c.SuperchargeLine);
    if (c.SuperchargeLine) {
        EXPECT_EQ(TextOf(Dialog().m_extraShiftButtonText), "SUPERCHARGE");
        EXPECT_EQ(TextOf(Dialog().m_upgradeProductionTitle), "Production");
    }
    EXPECT_EQ(TextOf(Dialog().m_UICard->Name), building->m_buildingData->m_title);
    EXPECT_EQ(Dialog().m_infoResourceRoot->ActiveSelf(), c.ProductionRow) << "the kind's layout";

    // The Move and Looks buttons sit clear of the upgrade band's headings and of every shown info row.
    Dialog().m_variantRoot->GetGameObject()->SetActive(true);
    // The variant button was just switched on by hand so that it takes part in the comparison; a
    // frame runs before its rectangle is read.
    m_scenario.RunFrames(1);
    // All rectangles go through this one conversion, so the overlap tests compare like with like.
    const auto screen = [](const platform::RectTransform& rect) {
        return platform::UiGeometry::ScreenRect(rect, nullptr);
    };
    std::vector<std::pair<std::string, platform::Rect>> others = {
        {"upgrade band", screen(*Dialog().m_upgradeRoot)}};
    const platform::Transform* rows = Dialog().m_infoRoot->GetTransform();
    for (std::size_t i = 0; i < rows->ChildCount(); ++i) {
        const platform::Transform* row = rows->GetChild(i);
        // A hidden row still has a rectangle, so leaving it in would report overlaps nobody can
        // see.
        if (row->GetGameObject()->ActiveSelf()) {
            others.emplace_back(row->GetGameObject()->GetName(),
                                screen(*row->GetGameObject()->GetComponent<platform::RectTransform>()));
        }
    }
    for (const auto* button : {Dialog().m_moveRoot.Get(), Dialog().m_variantRoot.Get()}) {
        for (const auto& [name, rect] : others) {
            EXPECT_FALSE(screen(*button).Overlaps(rect))
                << button->GetGameObject()->GetName() << " covers the " << name;
        }
        // The counterpart to the checks above: a button moved off the dialog would clear every row
        // too, so it must still touch the dialog's own area.
        EXPECT_TRUE(screen(*Dialog().m_dialogRoot).Overlaps(screen(*button)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Status, KindLabelsTest,
    testing::Values(KindCase{"Home", EntityType::House1, "Residents: ", "Residents", false, false},
                    KindCase{"Workplace", EntityType::WorkplacePower1, "Employees: ", "Employees", true,
                             true},
                    KindCase{"Recreation", EntityType::Recreation1, "Patrons: ", "Patrons", false, false},
                    KindCase{"Decoration", EntityType::Decoration1, "", "", false, false}),
    [](const auto& info) { return std::string(info.param.Title); });

TEST_F(BuildingStatusFixture, AnAttractionCountsDownToItsNextCitizenAndShowsItsBoost) {
    Building* building = Place(EntityType::Attraction1);
    ASSERT_NE(building, nullptr);
    // Starts the production from nothing, so a wait is left to count down.
    building->m_resourceProduction = 0.0f;
    Open(building);
    const BuildingLevel& level = *building->m_buildingLevel;
    const BuildingLevel& next = *building->m_buildingLevelNext;
    EXPECT_EQ(TextOf(Dialog().m_extraTitle), "New Citizen Arrival");
    // The expected text is built from the building's own two levels, so the test checks that the
    // dialog passes them in the order current, next and does not depend on the balance numbers.
    EXPECT_EQ(TextOf(Dialog().m_extraValue),
              BuildingStatusRules::AttractionBoostText(level.m_resourceSupply.m_productionCapacity,
                                                       next.m_resourceSupply.m_productionCapacity));
    const std::string countdown = TextOf(Dialog().m_resourceProgress);
    // A slash would mean the dialog used an amount-and-capacity text; a colon means a clock.
    EXPECT_EQ(countdown.find('/'), std::string::npos)
        << "a countdown, not amount and capacity: " << countdown;
    EXPECT_NE(countdown.find(':'), std::string::npos) << countdown;
}

TEST_F(BuildingStatusFixture, TheCardCountThePriceAndAFullStoreBlinking) {
    Building* building = PlaceCottageAtLevel2();
    ASSERT_NE(building, nullptr);
    // Enough cards but too few coins: 3 held against 1 needed, and 100 against 400. The coin
    // background must turn to the unavailable colour on coins alone.
    Hold(EntityType::House1, 3, 100);
    // Fills the coin store exactly to its capacity, since the icon blinks only from a full store
    // on.
    building->m_coinProduction =
        static_cast<float>(building->m_buildingLevel->m_coinSupply.m_productionCapacity);
    Open(building);
    EXPECT_EQ(TextOf(Dialog().m_UICard->Count), "x3");
    EXPECT_EQ(TextOf(Dialog().m_textRequiredCards), "3/1") << "the cottage's third level takes 1 card";
    EXPECT_EQ(TextOf(Dialog().m_priceCoins), "400");
    EXPECT_EQ(Dialog().m_coinBackground->GetColor(), Dialog().m_upgradeUnAvailableColor)
        << "100 coins is short";
    int shown = 0;
    int hidden = 0;
    // Frames are run one by one so that the icon is sampled in each. Both counts must exceed 12 of
    // the 48 samples, which a single flicker or an icon stuck in one state would not reach.
    for (int frame = 0; frame < 48; ++frame) {
        m_scenario.RunFrames(1);
        (Dialog().m_taxIcon->IsEnabled() ? shown : hidden) += 1;
    }
    EXPECT_GT(shown, 12);
    EXPECT_GT(hidden, 12) << "a full coin store blinks its icon";
}

TEST_F(BuildingStatusFixture, ShortUpgradesSayWhatToCollectAndSpendNothing) {
    Building* building = PlaceCottageAtLevel2();
    ASSERT_NE(building, nullptr);
    // Taken by value, so the numbers stay put whatever happens to the building's levels
    // afterwards.
    const BuildingLevel::Cost price = building->m_buildingLevelNext->m_cost;
    // One card short with exactly the coins needed, so the message must name cards only and show
    // no coin icon.
    Hold(EntityType::House1, price.m_priceCards - 1, price.m_priceCoins);
    Open(building);
    m_scenario.RunFrameCalling([] { Dialog().OnButtonUpgrade(); });
    ASSERT_TRUE(UIMessage::Instance->IsInUse());
    EXPECT_EQ(UIMessage::Instance->Message(), "Collect more cards to upgrade this building");
    EXPECT_EQ(UIMessage::Instance->Title(), "Oops");
    EXPECT_FALSE(UIMessage::Instance->HasButton());
    EXPECT_EQ(UIMessage::Instance->IconSprite(), nullptr);
    // A refused upgrade must leave both stocks as they were, including the coins, which would have
    // sufficed.
    EXPECT_EQ(UIShop::Instance->GetCardCount(EntityType::House1), price.m_priceCards - 1);
    EXPECT_EQ(Currency::Instance->Coins(), price.m_priceCoins);
    EXPECT_TRUE(IsOpen()) << "the dialog stays as it was";
}

TEST_F(BuildingStatusFixture, AnUpgradeWithExactlyThePriceSpendsItAndCloses) {
    Building* building = PlaceCottageAtLevel2();
    ASSERT_NE(building, nullptr);
    const BuildingLevel::Cost price = building->m_buildingLevelNext->m_cost;
    // Holding exactly the price is the lowest amount that passes, and it makes the result easy to
    // read: both stocks must end at 0.
    Hold(EntityType::House1, price.m_priceCards, price.m_priceCoins);
    Open(building);
    EXPECT_EQ(Dialog().m_coinBackground->GetColor(), Dialog().m_upgradeAvailableColor);
    m_scenario.RunFrameCalling([] { Dialog().OnButtonUpgrade(); });
    // Gives the upgrade and the closing of the dialog frames to finish before the state is read.
    m_scenario.RunFrames(30);
    EXPECT_EQ(UIShop::Instance->GetCardCount(EntityType::House1), 0);
    EXPECT_EQ(Currency::Instance->Coins(), 0);
    EXPECT_FALSE(UIMessage::Instance->IsInUse());
    EXPECT_FALSE(IsOpen());
    EXPECT_FALSE(building->Selected()) << "closing deselects";
}

TEST_F(BuildingStatusFixture, ConfirmUpgradeChecksThePriceAndTheNextLevelAgain) {
    Building* building = PlaceCottageAtLevel2();
    ASSERT_NE(building, nullptr);
    // The copy is needed here: the building's next level is set to null further down, and the
    // price is still used after that.
    const BuildingLevel::Cost price = building->m_buildingLevelNext->m_cost;
    Hold(EntityType::House1, price.m_priceCards, price.m_priceCoins);
    Open(building);
    // Coins spent elsewhere since the dialog opened.
    Currency::Instance->SetCoins(price.m_priceCoins - 1, true);
    // Calls the confirming step directly, past the button's own check, so only a check inside
    // ConfirmUpgrade itself can stop the spending.
    m_scenario.RunFrameCalling([] { Dialog().ConfirmUpgrade(); });
    EXPECT_EQ(UIShop::Instance->GetCardCount(EntityType::House1), price.m_priceCards);
    EXPECT_EQ(Currency::Instance->Coins(), price.m_priceCoins - 1);
    EXPECT_TRUE(IsOpen());

    // The coins are enough again, which leaves the missing next level as the only reason to
    // refuse.
    Currency::Instance->SetCoins(price.m_priceCoins, true);
    building->m_buildingLevelNext = nullptr;
    m_scenario.RunFrameCalling([] { Dialog().ConfirmUpgrade(); });
    // With no next level the button must also do nothing, not even show a shortage message,
    // because there is no price to fall short of.
    m_scenario.RunFrameCalling([] { Dialog().OnButtonUpgrade(); });
    EXPECT_EQ(Currency::Instance->Coins(), price.m_priceCoins) << "no next level, nothing spent";
    EXPECT_FALSE(UIMessage::Instance->IsInUse());
    EXPECT_TRUE(IsOpen());
}

TEST_F(BuildingStatusFixture, TheLastLevelShowsFullyUpgraded) {
    Building* building = Place(EntityType::Decoration1);
    ASSERT_NE(building, nullptr);
    // Everything below depends on the decoration having a single level, so this is settled before
    // the dialog opens.
    ASSERT_EQ(building->m_buildingLevelNext, nullptr) << "the tree has one level";
    Open(building);
    EXPECT_FALSE(Dialog().m_upgradeAvailableObject->ActiveSelf());
    EXPECT_TRUE(Dialog().m_fullyUpgradeObject->ActiveSelf());
    EXPECT_EQ(Dialog().m_upgradeButtonImage->GetSprite(), Dialog().m_fullyUpgradedSprite);
    // There is no next level to preview, so the label must be blank and not keep an earlier text.
    EXPECT_EQ(TextOf(Dialog().m_upgradePeopleNext), "");
}

TEST_F(BuildingStatusFixture, ATurnOfTheScreenReframesOnlyWhileOpen) {
    Building* building = Place(EntityType::House1);
    ASSERT_NE(building, nullptr);
    Open(building);
    const platform::Vector3 position = building->GetTransform()->Position();
    const platform::Vector2 portrait = Dialog().m_portraitOffset;
    // The event is raised by hand, which tells the listeners of a turn without turning anything.
    // The dialog must then look at the building's position shifted by the offset for that
    // orientation, in x and y only.
    OrientationController::OnOrientationChanged.Raise(ScreenOrientation::Portrait);
    EXPECT_EQ(Dialog().LastLookAt(), position + platform::Vector3(portrait.x, portrait.y, 0.0f));
    const platform::Vector2 landscape = Dialog().m_landscapeOffset;
    OrientationController::OnOrientationChanged.Raise(ScreenOrientation::LandscapeRight);
    EXPECT_EQ(Dialog().LastLookAt(), position + platform::Vector3(landscape.x, landscape.y, 0.0f));

    m_scenario.RunFrameCalling([] { UIController::Instance->CloseTopDialog(false); });
    // Read after the close, so a camera move made by the closing itself would not be mistaken for
    // a reaction to the turn.
    const platform::Vector3 before = Dialog().LastLookAt();
    OrientationController::OnOrientationChanged.Raise(ScreenOrientation::Portrait);
    EXPECT_EQ(Dialog().LastLookAt(), before) << "closed: the camera is left alone";
    // Tells the listeners the real orientation again, since they were last told Portrait whatever
    // the screen is.
    OrientationController::OnOrientationChanged.Raise(OrientationController::GetOrientation());
}

TEST_F(BuildingStatusFixture, ABayWithoutACitizenOpensNothing) {
    Building* building = Place(EntityType::House1);
    ASSERT_NE(building, nullptr);
    // With no vehicle assigned, no index can lead to a citizen.
    ASSERT_EQ(building->m_carParks.NumVehiclesAssigned(), 0);
    Open(building);
    // Index -1 is below any bay, so the handler has to check the range before it looks up a
    // citizen. The stack count of 1 afterwards is the status dialog itself.
    for (int index : {-1, 0, 3}) {
        m_scenario.RunFrameCalling([index] { Dialog().OnParkingBayClicked(index); });
    }
    EXPECT_EQ(UIController::Instance->StackCount(), 1);
    EXPECT_TRUE(IsOpen());
}

// A dialog on top only covers this one: the building stays selected and the dialog comes back as it was.
TEST_F(BuildingStatusFixture, CoveredIsNotClosedButReplacedByTheSuperchargeKeepsTheSelection) {
    Building* building = Place(EntityType::WorkplacePower1);
    ASSERT_NE(building, nullptr);
    Open(building);
    m_scenario.RunFrameCalling([] { UIController::Instance->OpenDialog("DialogCitizenThoughts", false); });
    // Being covered makes IsInUse false just as closing does, so the selection is what tells the
    // two apart here.
    EXPECT_FALSE(Dialog().IsInUse());
    EXPECT_TRUE(building->Selected()) << "covered, not closed";
    m_scenario.RunFrameCalling([] { UIController::Instance->CloseTopDialog(false); });
    EXPECT_TRUE(IsOpen());
    EXPECT_EQ(Dialog().GetBuilding(), building);

    m_scenario.RunFrameCalling([] { Dialog().OnButtonSupercharge(); });
    m_scenario.RunFrames(5);
    EXPECT_TRUE(UIController::Instance->IsTopDialog("DialogSupercharge"));
    // The supercharge dialog takes this one's place in the stack, so closing it later does not
    // bring the status dialog back.
    EXPECT_EQ(UIController::Instance->StackCount(), 1) << "replaced, not covered";
    EXPECT_TRUE(building->Selected()) << "the supercharge dialog takes the selected building";
    m_scenario.RunFrameCalling([] { UIController::Instance->CloseTopDialog(false); });

    // The contrast to both cases above: a plain close, with nothing covering or replacing the
    // dialog, does give up the selection.
    Open(building);
    m_scenario.RunFrameCalling([] { UIController::Instance->CloseTopDialog(false); });
    EXPECT_FALSE(building->Selected());
}

TEST(BuildingStatusFramingTest, AMissIsSkippedNotTakenAsTheOrigin) {
    using BuildingStatusFraming::GroundUnder;
    // The ray drops one unit for each unit it moves along z. From height 10 it reaches the ground
    // after 10 such steps, at z 3 plus 10, which is 13.
    const platform::Ray down(platform::Vector3(2.0f, 10.0f, 3.0f), platform::Vector3(0.0f, -1.0f, 1.0f));
    const auto ground = GroundUnder(down, 0, 1000.0f);
    ASSERT_TRUE(ground.has_value()) << "no collider on the mask: the ground plane";
    EXPECT_EQ(ground->Point, platform::Vector3(2.0f, 0.0f, 13.0f));
    // The way to the ground is 10 times the square root of 2, about 14.1, so a length of 5 stops
    // short and 1000 does not.
    EXPECT_FALSE(GroundUnder(down, 0, 5.0f).has_value()) << "beyond the ray's length";
    const platform::Ray up(platform::Vector3(0.0f, 10.0f, 0.0f), platform::Vector3(0.0f, 1.0f, 1.0f));
    // A ray that rises from above the ground does not meet the plane ahead of it, so there is no
    // hit to report.
    EXPECT_FALSE(GroundUnder(up, 0, 1000.0f).has_value());

    const BuildingStatusFraming::GroundHit a{platform::Vector3(4.0f, 0.0f, 1.0f), "a"};
    const BuildingStatusFraming::GroundHit b{platform::Vector3(1.0f, 0.0f, 1.0f), "b"};
    // The offset is the first point minus the second: 4 minus 1 gives 3 along x.
    EXPECT_EQ(BuildingStatusFraming::Offset(a, b), platform::Vector3(3.0f, 0.0f, 0.0f));
    // If either point is missing there is no offset at all. Taking a miss as the origin would give
    // a real-looking offset and throw the camera far off.
    EXPECT_FALSE(BuildingStatusFraming::Offset(std::nullopt, b).has_value());
    EXPECT_FALSE(BuildingStatusFraming::Offset(a, std::nullopt).has_value());
}

TEST_F(BuildingStatusFixture, OpeningFramesTheBuildingUnderTheDialogsTargetPoint) {
    Building* building = Place(EntityType::House1);
    ASSERT_NE(building, nullptr);
    // Cleared right before the opening, so the count below covers this opening alone.
    m_scenario.ClearLog();
    Open(building);
    EXPECT_EQ(m_scenario.CountMessagesStartingWith("Offset: "), 1);
    EXPECT_NE(Dialog().LastLookAt(), building->GetTransform()->Position()) << "the target is off the centre";
    // The look-at point is shifted along the ground only; its height stays that of the building.
    EXPECT_FLOAT_EQ(Dialog().LastLookAt().y, building->GetTransform()->Position().y);
}

// A second opening while the dialog shows a building (a tap on another one, a landing) moves the dialog to
// the new building, quietly: the dialog is in the stack already.
TEST_F(BuildingStatusFixture, AnOpeningWhileOpenShowsTheNewBuildingWithoutAnErrorLine) {
    Building* first = Place(EntityType::House1);
    Building* second = Place(EntityType::House1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Both ways of opening must behave alike. Each round starts with the dialog closed, which the
    // end of the previous one ensures.
    for (const bool firstLand : {false, true}) {
        SCOPED_TRACE(firstLand ? "a landing" : "a tap");
        Open(first);
        ASSERT_TRUE(IsOpen());
        // Cleared after the first opening, so any error line found below comes from the second.
        m_scenario.ClearLog();
        if (firstLand) {
            OpenFirstLand(second);
        } else {
            Open(second);
        }
        // Comparing with an empty list, not just a count, makes a failure print the messages
        // themselves.
        EXPECT_EQ(m_scenario.Log().Messages(platform::LogLevel::Error), std::vector<std::string>{});
        EXPECT_TRUE(IsOpen());
        EXPECT_EQ(Dialog().GetBuilding(), second);
        // Exactly one entry: the second opening must not put the dialog on the stack again, or one
        // Escape would not be enough to close it.
        EXPECT_EQ(UIController::Instance->StackNames(), std::vector<std::string>{"DialogBuildingStatus"});
        m_scenario.Script().PressKey(platform::Key::Escape);
        m_scenario.RunFrames(60);
        // An ASSERT, because the next round would otherwise open its first building over a dialog
        // that is still up.
        ASSERT_FALSE(IsOpen());
    }
}

} // namespace
