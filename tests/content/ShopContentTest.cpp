/*
 * Takes the shop table through its two uses: Install builds the catalogue of cards and categories
 * from it, and Dress puts names and sprites on the CardManager and Currency components. Each test
 * sets up an engine first, then reads the table and, for dressing, creates the components before
 * handing them over. Results are read back from the catalogue, the card manager and Currency's
 * static getters.
 */
#include "content/shop/ShopContent.h"

#include "content/hud/HUDSprites.h"
#include "core/Entity.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "progression/CardManager.h"
#include "progression/Currency.h"
#include "progression/ShopDatabase.h"

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

namespace {

TEST(ShopContentTest, TheShopTableBuildsACatalogueOfEveryCardBuildingOnceWithoutAnError) {
    platform::Engine engine;
    platform::LogCapture log;
    const ShopTable table = ShopContent::Read(ShopContent::TablePath());
    ShopDatabase* shop = ShopContent::Install(table);

    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0u);
    EXPECT_TRUE(log.ContainsPrefix("Shop categories (7): "));
    // The equal count and the loop work together: with every card building present, there is no
    // room left for a duplicate or a foreign card.
    EXPECT_EQ(shop->AllCards().size(), Entity::CardBuildingTypes.size());
    for (EntityType type : Entity::CardBuildingTypes) {
        EXPECT_TRUE(shop->IsValidShopCard(type)) << platform::EnumToString(type);
    }
    ASSERT_NE(shop->GetCategoryData(ShopCategory::TrafficTools), nullptr);
    EXPECT_NE(shop->GetCategoryData(ShopCategory::Houses)->m_icon, nullptr);
}

TEST(ShopContentTest, TheTableDressesTheCardsAndTheCurrencies) {
    platform::Engine engine;
    const ShopTable table = ShopContent::Read(ShopContent::TablePath());
    auto* cards = platform::GameObject::Create("CardManager")->AddComponent<CardManager>();
    auto* currency = platform::GameObject::Create("Currency")->AddComponent<Currency>();
    ShopContent::Dress(*cards, table);
    ShopContent::Dress(*currency, table);

    EXPECT_EQ(cards->GetRarityName(EntityRarity::Rarity1), "Uncommon");
    for (EntityRarity rarity :
         {EntityRarity::Rarity0, EntityRarity::Rarity1, EntityRarity::Rarity2, EntityRarity::Rarity3}) {
        EXPECT_NE(cards->GetInGameRaritySprite(rarity), nullptr);
        EXPECT_NE(cards->GetLargeCardRaritySprite(rarity), nullptr);
    }
    // The loop above would also pass if one picture served all rarities, so the lowest and the
    // highest are compared.
    EXPECT_NE(cards->m_rarity0CardsSprite, cards->m_rarity3CardsSprite);
    EXPECT_EQ(cards->m_serviceName, "Service");
    EXPECT_NE(cards->m_attractionSprite, nullptr);
    // The static getters answer with what Dress gave the component, so they are called only after
    // it.
    EXPECT_EQ(Currency::GetText(EntityType::CurrencyExpansionCards), "Expansion Cards");
    EXPECT_NE(Currency::GetLargeIcon(EntityType::CurrencyGems), nullptr);
    EXPECT_FALSE(Currency::GetAnimIcons(CurrencyType::Coins).empty());
}

// Prices, rewards and collect bubbles show the coin and gem of the HUD's counters, not plain discs.
TEST(ShopContentTest, TheCurrenciesShowTheHudsCoinAndGemAtEverySize) {
    platform::Engine engine;
    const ShopTable table = ShopContent::Read(ShopContent::TablePath());
    auto* currency = platform::GameObject::Create("Currency")->AddComponent<Currency>();
    ShopContent::Dress(*currency, table);

    const HUDSprites hud = HUDSprites::Get();
    // Equality here means the very same sprite as the HUD's, not a similar drawing.
    EXPECT_EQ(Currency::GetIcon(CurrencyType::Coins), hud.Coin);
    EXPECT_EQ(Currency::GetIcon(CurrencyType::Gems), hud.Gem);
    EXPECT_EQ(Currency::GetAnimIcons(CurrencyType::Coins).front(), hud.Coin);
    // The large icons are checked by pixel against a fresh drawing, since they are not expected to
    // be the HUD's own sprites.
    const struct {
        EntityType Type;
        platform::SpriteImage Picture;
    } cases[] = {{EntityType::CurrencyCoins, HUDSprites::DrawCoin(128)},
                 {EntityType::CurrencyGems, HUDSprites::DrawGem(128)}};
    for (const auto& c : cases) {
        const platform::SpritePtr large = Currency::GetLargeIcon(c.Type);
        ASSERT_NE(large, nullptr);
        const platform::Rect rect = large->TextureRect();
        // The sprite may cover just a part of its texture, so the middle is counted from the
        // corner of its rectangle: x 256 and width 128 give 320.
        const int x = static_cast<int>(rect.x + rect.width / 2);
        const int y = static_cast<int>(rect.y + rect.height / 2);
        // Only the middle pixel is compared, which leaves the card free to have anything around
        // the picture.
        EXPECT_EQ(large->Texture()->GetPixel32(x, y), c.Picture.At(c.Picture.Width / 2, c.Picture.Height / 2))
            << "the large card carries the picture in its middle: " << platform::EnumToString(c.Type);
    }
}

TEST(ShopContentTest, AMissingTableIsLoggedAndGivesACatalogueThatReportsItsMissingTabs) {
    platform::Engine engine;
    platform::LogCapture log;
    // The failed read is logged, yet Install still gets a table and returns a catalogue. It holds
    // no cards, and the absent Houses tab is reported as an error of its own.
    ShopDatabase* shop = ShopContent::Install(ShopContent::Read("/nonexistent/shop.json"));
    EXPECT_TRUE(log.ContainsPrefix("shop table unreadable: /nonexistent/shop.json"));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "missing ShopCategoryData for Houses"));
    EXPECT_TRUE(shop->AllCards().empty());
}

} // namespace
