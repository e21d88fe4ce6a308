/*
 * Turns the shop's JSON table into scene objects and into the names, colours and sprites that
 * cards and currencies show. Read yields a table, which is passed to Install for the catalogue and
 * to the two Dress methods for the looks; these keep no state between them here. Bad entries are
 * logged and left out instead of stopping the rest. Generated sprites are shared through the atlas
 * by name, so two different pictures must not use the same name.
 */
#include "content/shop/ShopContent.h"

#include "content/hud/HUDSprites.h"
#include "core/Utils.h"
#include "platform/math/Color32.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/storage/JsonText.h"
#include "platform/storage/Paths.h"
#include "platform/text/EnumNames.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/SpriteImage.h"
#include "progression/CardManager.h"
#include "progression/Currency.h"
#include "progression/ShopCategoryData.h"
#include "progression/ShopDatabase.h"

#include <algorithm>

namespace {

constexpr int kIconSize = 48;
constexpr int kCardWidth = 64;
constexpr int kCardHeight = 88;

// Expects red, green, blue and alpha. Any other count gives white, and values outside the byte
// range are clamped, so {300, -5, 128, 255} becomes {255, 0, 128, 255}.
platform::Color ToColor(const std::vector<int>& bytes) {
    if (bytes.size() != 4) {
        return platform::Color::White();
    }
    auto byte = [](int value) {
        return static_cast<uint8_t>(std::clamp(value, 0, 255));
    };
    return platform::Color32(byte(bytes[0]), byte(bytes[1]), byte(bytes[2]), byte(bytes[3]));
}

// Scales the three colour channels to 70 percent and leaves alpha alone, so a transparent colour
// stays as transparent as it was.
platform::Color Darker(platform::Color color) {
    return platform::Color(color.r * 0.7f, color.g * 0.7f, color.b * 0.7f, color.a);
}

// The colour is used only when the atlas has to draw the icon; the name alone identifies it
// afterwards.
platform::SpritePtr Icon(const std::string& name, platform::Color color) {
    return platform::SpriteAtlas::Current().FindOrAdd(
        name, [&] { return platform::SpriteImage::Circle(kIconSize, color); });
}

// A currency's large card: the card face with the currency's own picture in its middle.
platform::SpritePtr CurrencyCard(const std::string& name, platform::Color fill,
                                 const platform::SpriteImage& picture) {
    return platform::SpriteAtlas::Current().FindOrAdd(name, [&] {
        constexpr int scale = 3;
        platform::SpriteImage card = platform::SpriteImage::RoundedRectangle(
            kCardWidth * scale, kCardHeight * scale, 8.0f * scale, fill, 3.0f * scale, Darker(fill));
        // Centres the picture: on the 192 by 264 card, a picture 128 pixels square is stamped at
        // 32, 68.
        card.Stamp(picture, (card.Width - picture.Width) / 2, (card.Height - picture.Height) / 2);
        return card;
    });
}

// Scale multiplies the corner radius and border along with the size, so the 64 by 88 card and the
// 192 by 264 one have the same proportions.
platform::SpritePtr Card(const std::string& name, platform::Color fill, platform::Color border, int scale) {
    return platform::SpriteAtlas::Current().FindOrAdd(name, [&] {
        return platform::SpriteImage::RoundedRectangle(kCardWidth * scale, kCardHeight * scale, 8.0f * scale,
                                                       fill, 3.0f * scale, border);
    });
}

// Keeps the table's order and any repeated names. An unknown name costs only that card, not the
// whole tab.
std::vector<EntityType> ParseCards(const ShopTabRecord& tab) {
    std::vector<EntityType> cards;
    for (const std::string& name : tab.Cards) {
        if (auto type = platform::EnumParse<EntityType>(name)) {
            cards.push_back(*type);
        } else {
            platform::Log::Error(Utils::Format("shop table: unknown EntityType \"{0}\" in category [{1}]",
                                               name, tab.Category));
        }
    }
    return cards;
}

void AddTab(platform::Transform* parent, const ShopTabRecord& tab) {
    auto category = platform::EnumParse<ShopCategory>(tab.Category);
    // The category is checked before the object is created, so a rejected tab leaves no empty
    // object under the database.
    if (!category) {
        platform::Log::Error("shop table: unknown ShopCategory \"" + tab.Category + "\"");
        return;
    }
    platform::GameObject* object = platform::GameObject::Create(tab.Name, parent);
    auto* data = object->AddComponent<ShopCategoryData>();
    data->m_category = *category;
    data->m_icon = Icon("shop_tab_" + tab.Category, ToColor(tab.IconColor));
    data->m_cards = ParseCards(tab);
    data->m_notes = tab.Notes;
}

// Gives null when the table has fewer rows than asked for. The pointer refers into the table, so
// it must not outlive it.
const ShopLabelRecord* Rarity(const ShopTable& table, size_t index) {
    return index < table.Rarities.size() ? &table.Rarities[index] : nullptr;
}

} // namespace

std::string ShopContent::TablePath() {
    return platform::Paths::Combine(platform::Paths::Combine(platform::Paths::DataPath(), "data"),
                                    "shop.json");
}

ShopTable ShopContent::Read(const std::string& path) {
    auto text = Utils::ReadStringFromFile(path);
    if (!text) {
        platform::Log::Error("shop table unreadable: " + path + ": " + text.Error());
        return {};
    }
    // Both steps write to the same reason: if the text is not a JSON object the conversion is
    // skipped and the parser's message is logged, otherwise the conversion's own message is.
    std::string reason;
    std::optional<platform::Json> json = platform::ParseJsonObject(text.Value(), &reason);
    std::optional<ShopTable> table = json ? platform::FromJson<ShopTable>(*json, &reason) : std::nullopt;
    if (!table) {
        platform::Log::Error("shop table rejected: " + path + ": " + reason);
        return {};
    }
    return *table;
}

ShopDatabase* ShopContent::Install(const ShopTable& table) {
    platform::GameObject* root = platform::GameObject::Create("ShopDatabase");
    for (const ShopTabRecord& tab : table.Categories) {
        AddTab(root->GetTransform(), tab);
    }
    // Added after the loop, so the tab objects already exist as children when the database
    // component is created.
    return root->AddComponent<ShopDatabase>();
}

void ShopContent::Dress(CardManager& cards, const ShopTable& table) {
    // These arrays run in parallel: index i is rarity i in each of them and also row i of the
    // table's rarities. Reordering one array alone would mix the looks of two rarities.
    platform::Color* colors[] = {&cards.m_commonColor, &cards.m_rareColor, &cards.m_specialColor,
                                 &cards.m_epicColor};
    std::string* names[] = {&cards.m_rarity0name, &cards.m_rarity1name, &cards.m_rarity2name,
                            &cards.m_rarity3name};
    platform::SpritePtr* inGame[] = {&cards.m_rarity0InGameSprite, &cards.m_rarity1InGameSprite,
                                     &cards.m_rarity2InGameSprite, &cards.m_rarity3InGameSprite};
    platform::SpritePtr* outline[] = {&cards.m_rarity0OutlineCardsSprite, &cards.m_rarity1OutlineCardsSprite,
                                      &cards.m_rarity2OutlineCardsSprite, &cards.m_rarity3OutlineCardsSprite};
    platform::SpritePtr* stack[] = {&cards.m_rarity0CardsSprite, &cards.m_rarity1CardsSprite,
                                    &cards.m_rarity2CardsSprite, &cards.m_rarity3CardsSprite};
    platform::SpritePtr* large[] = {&cards.m_rarity0LargeCardSprite, &cards.m_rarity1LargeCardSprite,
                                    &cards.m_rarity2LargeCardSprite, &cards.m_rarity3LargeCardSprite};
    const platform::Color ink(0.2f, 0.2f, 0.25f, 1.0f);
    for (size_t i = 0; i < 4; ++i) {
        // With no row for this rarity the card manager keeps the colour and name it already had,
        // and the sprites below are still drawn from that colour. The colour has to be settled
        // first because all four sprites use it.
        if (const ShopLabelRecord* rarity = Rarity(table, i)) {
            *colors[i] = ToColor(rarity->Color);
            *names[i] = rarity->Name;
        }
        const std::string id = "card_rarity" + std::to_string(i);
        *inGame[i] = Card(id + "_ingame", *colors[i], ink, 1);
        *outline[i] = Card(id + "_outline", platform::Color(0.0f, 0.0f, 0.0f, 0.0f), *colors[i], 1);
        *stack[i] = Card(id + "_cards", *colors[i], Darker(*colors[i]), 1);
        *large[i] = Card(id + "_large", platform::Color(0.97f, 0.96f, 0.93f, 1.0f), *colors[i], 3);
    }
    const ShopBuildingKindsRecord& kinds = table.BuildingKinds;
    // The icon's atlas name is built from the label's display name, so two kinds given the same
    // name in the table would share one icon, whatever their colours.
    auto kind = [](const ShopLabelRecord& label, std::string& name, platform::SpritePtr& sprite) {
        name = label.Name;
        sprite = Icon("building_kind_" + label.Name, ToColor(label.Color));
    };
    kind(kinds.Workplace, cards.m_workplaceName, cards.m_workplaceSprite);
    kind(kinds.Home, cards.m_homeName, cards.m_homeSprite);
    kind(kinds.Recreation, cards.m_recreationName, cards.m_recreationSprite);
    kind(kinds.Decoration, cards.m_deocrationName, cards.m_deocrationSprite);
    kind(kinds.Attraction, cards.m_attractionName, cards.m_attractionSprite);
    kind(kinds.Service, cards.m_serviceName, cards.m_serviceSprite);
}

void ShopContent::Dress(Currency& currency, const ShopTable& table) {
    const ShopCurrenciesRecord& looks = table.Currencies;
    currency.m_coinsText = looks.Coins.Name;
    currency.m_gemsText = looks.Gems.Name;
    currency.m_expansionCardsText = looks.ExpansionCards.Name;
    // The coin and gem colours serve only as the faces of their large cards, since the small
    // pictures come from the HUD. The expansion card colour is used for both its icon and its
    // large card.
    const platform::Color coins = ToColor(looks.Coins.Color);
    const platform::Color gems = ToColor(looks.Gems.Color);
    const platform::Color cards = ToColor(looks.ExpansionCards.Color);
    // The HUD's own coin and gem, so a price or reward reads as the counter it is paid from.
    const HUDSprites hud = HUDSprites::Get();
    currency.m_spriteCoins = hud.Coin;
    currency.m_spriteGems = hud.Gem;
    currency.m_spriteExpansionCards = Icon("currency_expansion_cards", cards);
    // The coin and gem lists hold a single frame each, taken from the sprites set just above, so
    // these lines must stay after them.
    currency.m_animCoins = {currency.m_spriteCoins};
    currency.m_gemSprites = {currency.m_spriteGems};
    // The coin is drawn at 64 * 2 = 128 pixels for a card 64 * 3 = 192 wide, which leaves 32
    // pixels of card face on either side.
    currency.m_largeCoinsSprite =
        CurrencyCard("currency_coins_large", coins, HUDSprites::DrawCoin(kCardWidth * 2));
    currency.m_largeGemsSprite =
        CurrencyCard("currency_gems_large", gems, HUDSprites::DrawGem(kCardWidth * 2));
    currency.m_largeExpansionCardsSprite = Card("currency_expansion_cards_large", cards, Darker(cards), 3);
}
