/*
 * Checks a building level's production rates, its variant lookup and the way it shows and judges
 * its price. The rate and variant tests work on plain level values, while the price tests need an
 * engine with a Currency, a text and an image. PriceInfoApply and PriceInfoCheck are handed only
 * the widgets, so the fixture creates the Currency before either is called.
 */
#include "buildings/BuildingLevel.h"

#include "platform/math/Color.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/Currency.h"

#include <memory>

#include <gtest/gtest.h>

namespace {

// Deals the bays out in turn to the front and left edges, so Count has to add up both lists. Three
// bays give front slots 0 and 1 and left slot 0.
BuildingLevel::CarParks Bays(int count) {
    BuildingLevel::CarParks carParks;
    for (int i = 0; i < count; ++i) {
        (i % 2 == 0 ? carParks.m_slotsAlongFrontEdge : carParks.m_slotsAlongLeftEdge).push_back(i / 2);
    }
    return carParks;
}

TEST(BuildingLevelTest, RatesAreCapacityOverSecondsSharedByTheBaysAndZeroWhenEitherIsMissing) {
    struct Case {
        int Capacity;
        int Seconds;
        int BayCount;
        float Max;
        float PerCitizen;
    };
    // 100 over 50 seconds is 2 per second, and 0.5 for each of 4 bays. Zero or negative seconds
    // give 0, and having no bays zeroes only the share per citizen. The last row would give 0 if
    // the division were done in integers.
    const Case cases[] = {
        {100, 50, 4, 2.0f, 0.5f},
        {100, 0, 4, 0.0f, 0.0f},
        {100, -5, 4, 0.0f, 0.0f},
        {100, 50, 0, 2.0f, 0.0f},
        {1, 3, 1, 1.0f / 3.0f, 1.0f / 3.0f},
    };
    for (const Case& c : cases) {
        BuildingLevel level;
        // Both supplies get the same capacity and seconds, so one pair of expected rates serves
        // coins and resources alike.
        level.m_coinSupply = {0, c.Capacity, c.Seconds};
        level.m_resourceSupply = {0, 0, c.Capacity, c.Seconds};
        level.m_carParks = Bays(c.BayCount);
        EXPECT_FLOAT_EQ(level.MaxCoinProductionRate(), c.Max) << c.Seconds << " s, " << c.BayCount << " bays";
        EXPECT_FLOAT_EQ(level.MaxResourceProductionRate(), c.Max);
        EXPECT_FLOAT_EQ(level.CoinProductionRatePerCitizen(), c.PerCitizen);
        EXPECT_FLOAT_EQ(level.ResourceProductionRatePerCitizen(), c.PerCitizen);
        EXPECT_EQ(level.m_carParks.Count(), c.BayCount);
    }
}

TEST(BuildingLevelTest, AVariantIndexOutsideTheLevelsOwnLooksFindsNone) {
    BuildingLevel level;
    level.m_variants.resize(2);
    // Index 1 is the last valid one of two. The result points into the vector itself, so it does
    // not survive a change of the vector's size.
    EXPECT_EQ(level.GetVariant(1), &level.m_variants[1]);
    EXPECT_EQ(level.GetVariant(2), nullptr);
    EXPECT_EQ(level.GetVariant(-1), nullptr);
}

class BuildingPriceTest : public ::testing::Test {
protected:
    BuildingPriceTest() {
        m_currency = platform::GameObject::Create("Currency")->AddComponent<Currency>();
        // Two distinct sprites are enough, since the tests only compare which one the icon was
        // given.
        m_currency->m_spriteCoins = std::make_shared<platform::Sprite>("Coins", nullptr, platform::Rect{});
        m_currency->m_spriteGems = std::make_shared<platform::Sprite>("Gems", nullptr, platform::Rect{});
        m_text = platform::GameObject::Create("Price")->AddComponent<platform::Text>();
        m_image = platform::GameObject::Create("Icon")->AddComponent<platform::Image>();
    }

    // Declared first, so the engine exists before the constructor body creates objects and is
    // destroyed after the other members.
    platform::Engine m_engine;
    Currency* m_currency = nullptr;
    platform::Text* m_text = nullptr;
    platform::Image* m_image = nullptr;
};

TEST_F(BuildingPriceTest, TheCoinPriceWinsOverGemsAndIsFormattedWithThousands) {
    BuildingLevel level;
    level.m_cost = {1, 12500, 30};
    level.PriceInfoApply(m_image, m_text);
    EXPECT_EQ(m_text->GetText(), "12,500");
    EXPECT_EQ(m_image->GetSprite(), m_currency->m_spriteCoins);

    level.m_cost = {1, 0, 30};
    level.PriceInfoApply(m_image, m_text);
    EXPECT_EQ(m_text->GetText(), "30");
    EXPECT_EQ(m_image->GetSprite(), m_currency->m_spriteGems);

    // With neither a coin nor a gem price the text keeps what the previous call wrote, so a reused
    // label is not cleared.
    level.m_cost = {1, 0, 0};
    level.PriceInfoApply(m_image, m_text);
    EXPECT_EQ(m_text->GetText(), "30");
}

TEST_F(BuildingPriceTest, CheckComparesTheHeldCurrencyAndColoursThePrice) {
    m_currency->SetCoins(1000, true);
    m_currency->SetGems(5, true);
    BuildingLevel level;
    // Holding exactly the price is enough; one coin more, at 1001, is refused and turns the text
    // red.
    level.m_cost = {0, 1000, 0};
    EXPECT_TRUE(level.PriceInfoCheck(m_text));
    EXPECT_EQ(m_text->GetText(), "1,000");
    EXPECT_EQ(m_text->GetColor(), platform::Color::White());
    level.m_cost = {0, 1001, 0};
    EXPECT_FALSE(level.PriceInfoCheck(m_text));
    EXPECT_EQ(m_text->GetColor(), platform::Color::Red());
    level.m_cost = {0, 0, 6};
    // The text is optional: with null the answer is still given, here for 6 gems against the 5
    // held.
    EXPECT_FALSE(level.PriceInfoCheck(nullptr));
    level.m_cost = {0, 0, 5};
    EXPECT_TRUE(level.PriceInfoCheck(nullptr));
    // A price in cards alone gives false, as there is no coin or gem amount to compare.
    level.m_cost = {3, 0, 0};
    EXPECT_FALSE(level.PriceInfoCheck(m_text));
}

} // namespace
