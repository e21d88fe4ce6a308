/*
 * Draws a revealed card and the details around it, for a building card or a currency. SetUICard
 * and SetupChoiceCard sort a delivered item the same way, first through BuildingOf, then
 * Entity::IsCurrency, and log an error for whatever is left; SetBuildingFace and SetCurrencyFace
 * do the drawing they share. UpdateDetails fills the rarity and type panel, with KindOf picking
 * the type's icon and name. CheckUpgradeBuilding and CheckCanAffordExpansion switch the two hints
 * that tell the player the new cards are enough to spend.
 */
#include "buildings/Building.h"
#include "buildings/BuildingData.h"
#include "buildings/BuildingDatabase.h"
#include "buildings/Resource.h"
#include "core/Entity.h"
#include "dialogs/DialogRevealCards.h"
#include "dialogs/LevelUpRevealCard.h"
#include "dialogs/UICard.h"
#include "dialogs/UIShop.h"
#include "map/ExpansionZones.h"
#include "map/Map.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/text/EnumNames.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/CardManager.h"
#include "progression/Currency.h"

namespace {

// Switches the whole object the component sits on, not just the component. Like the helpers below
// it does nothing on null, so callers can pass a widget reference that was left unset.
void SetActive(const platform::Component* component, bool active) {
    if (component != nullptr) {
        component->GetGameObject()->SetActive(active);
    }
}

void SetActive(platform::GameObject* object, bool active) {
    if (object != nullptr) {
        object->SetActive(active);
    }
}

void SetSprite(platform::Image* image, const platform::SpritePtr& sprite) {
    if (image != nullptr) {
        image->SetSprite(sprite);
    }
}

void SetColor(platform::Image* image, platform::Color color) {
    if (image != nullptr) {
        image->SetColor(color);
    }
}

void SetText(platform::Text* text, const std::string& value) {
    if (text != nullptr) {
        text->SetText(value);
    }
}

std::string CountText(int quantity) {
    return "x" + std::to_string(quantity);
}

// Null means either that the type is no card building or that there is no database. Callers then
// try the currency branch, so a card building without a database does not crash but is handled as
// a non-building.
const BuildingData* BuildingOf(EntityType type) {
    if (!Entity::IsCardBuilding(type) || BuildingDatabase::Instance == nullptr) {
        return nullptr;
    }
    return BuildingDatabase::Instance->GetBuildingData(type);
}

// Cards in the shop's stock and those still flying to it.
int CardsHeld(EntityType type) {
    // A missing shop or card manager counts as 0, so the sum still works with only one of them: 3
    // in stock and 2 pending give 5, and without the manager 3.
    const int stock = UIShop::Instance != nullptr ? UIShop::Instance->GetCardCount(type) : 0;
    const int pending = CardManager::Instance != nullptr ? CardManager::Instance->PendingCards(type) : 0;
    return stock + pending;
}

// White stands in when there is no card manager, so callers can set a tint without testing for
// one.
platform::Color RarityColor(EntityRarity rarity) {
    return CardManager::Instance != nullptr ? CardManager::Instance->GetRarityColor(rarity)
                                            : platform::Color::White();
}

} // namespace

// Shows one item on the dialog's main card: it swaps the front for the animated card, sets
// heading, face and total, and ends by restarting the tweens. The card's widgets are reused for
// the next item, so what one branch hides another has to show again.
void DialogRevealCards::SetUICard(const DeliveredItem& item) {
    SetActive(m_cardFront.Get(), false);
    SetActive(m_cardAnim.Get(), true);
    m_cardIndex = -1;
    m_cardTimer = -1.0f;
    // m_showingIndex counts from 0 and the heading from 1, so the first item reads as number 1.
    // Without a delivery the total is 0.
    SetText(m_headingText.Get(),
            HeadingText(m_showingIndex + 1, m_delivered ? static_cast<int>(m_delivered->Items.size()) : 0));
    UICard* card = m_UICard.Get();
    const CardManager* cards = CardManager::Instance;
    if (const BuildingData* data = BuildingOf(item.EntityType)) {
        const platform::Color color = RarityColor(data->m_entityRarity);
        if (card != nullptr) {
            SetBuildingFace(*card, *data, item, m_cardsIcon.Get(), m_newBackground.Get(),
                            m_resourceIcon.Get());
            // The currency branch hides this icon on the same card, so a building that follows a
            // currency must turn it back on.
            SetActive(card->Icon.Get(), true);
        }
        if (cards != nullptr) {
            SetSprite(m_remainingCardsIcon.Get(), cards->GetOutlineCardsRaritySprite(data->m_entityRarity));
        }
        SetColor(m_remainingCardsBackgroud.Get(), color);
        // The quantity on show is added to what CardsHeld reports: 4 in the shop, 1 pending and 2
        // on this card read as 7.
        SetText(m_totalCardsText.Get(), "Cards Total: <color=#FFD706FF>" +
                                            std::to_string(CardsHeld(item.EntityType) + item.Quantity) +
                                            "</color>");
        SetActive(m_infoContainer.Get(), true);
        SetActive(m_expansionAvailable.Get(), false);
    } else if (Entity::IsCurrency(item.EntityType)) {
        if (card != nullptr) {
            SetCurrencyFace(*card, item, m_cardsIcon.Get(), m_newBackground.Get());
            // Has to come after SetCurrencyFace, which fills the card through SetCurrency; the
            // general icon is hidden last so that the result does not depend on what that call
            // does to it.
            SetActive(card->Icon.Get(), false);
        }
        if (cards != nullptr) {
            SetSprite(m_remainingCardsIcon.Get(), cards->GetOutlineCardsRaritySprite(EntityRarity::Rarity0));
        }
        SetColor(m_remainingCardsBackgroud.Get(), RarityColor(EntityRarity::Rarity0));
        SetActive(m_infoContainer.Get(), false);
    } else {
        // Neither a building with data nor a currency. The raw enum name goes on the card so the
        // item can be identified on screen, while the info container and the expansion hint keep
        // their former state.
        platform::Log::Error("unexpected card: " + platform::EnumToString(item.EntityType));
        if (card != nullptr) {
            SetText(card->Name.Get(), platform::EnumToString(item.EntityType));
        }
    }
    if (card != nullptr) {
        // Runs for all three branches, so even an unexpected item shows its quantity.
        SetText(card->Count.Get(), CountText(item.Quantity));
    }
    if (m_rarityTween) {
        m_rarityTween->Restart("Out");
    }
    if (m_typeTween) {
        m_typeTween->Restart("Out");
    }
}

// Draws a building onto any card, the main one or a choice. The icon, badge and frame widgets come
// in as parameters because the caller decides which set belongs to the card; null ones are
// skipped.
void DialogRevealCards::SetBuildingFace(UICard& uiCard, const BuildingData& data, const DeliveredItem& item,
                                        platform::Image* cardsIcon, platform::GameObject* newBackground,
                                        platform::Image* resourceIcon) {
    // The level-up dialog's face: title in the rarity colour, level-1 icon, large rarity frame.
    LevelUpRevealCard::FillFace(uiCard, item.EntityType);
    SetText(uiCard.Count.Get(), CountText(item.Quantity));
    CardManager* cards = CardManager::Instance;
    if (cards != nullptr) {
        SetSprite(cardsIcon, cards->GetCardsRaritySprite(data.m_entityRarity));
    }
    // The badge appears only while the manager still reports the building as Undiscovered, so the
    // state must not be advanced before the face is drawn. Without a manager the badge is hidden.
    SetActive(newBackground, cards != nullptr && cards->GetCardState(data) == EntityState::Undiscovered);
    if (resourceIcon != nullptr) {
        // Both a resource type and the Resource singleton are needed. Otherwise the image is
        // hidden, so a reused card does not keep showing the resource of an earlier building.
        const bool hasResource = data.m_resourceType != ResourceType::None && Resource::Instance != nullptr;
        SetActive(resourceIcon, hasResource);
        if (hasResource) {
            resourceIcon->SetSprite(Resource::Instance->GetIcon(data.m_resourceType));
        }
    }
}

// Currencies have no rarity of their own here, so frame, card icon and colour all use Rarity0, and
// the badge for new cards is always off. It also sets the dialog's expansion hint, which makes it
// more than a drawing helper.
void DialogRevealCards::SetCurrencyFace(UICard& uiCard, const DeliveredItem& item, platform::Image* cardsIcon,
                                        platform::GameObject* newBackground) {
    SetActive(uiCard.m_resourceIcon.Get(), false);
    if (const CardManager* cards = CardManager::Instance) {
        SetSprite(cardsIcon, cards->GetCardsRaritySprite(EntityRarity::Rarity0));
        SetSprite(uiCard.Border.Get(), cards->GetLargeCardRaritySprite(EntityRarity::Rarity0));
    }
    SetActive(newBackground, false);
    // The quantity is passed on because the check adds it to the expansion cards already owned.
    // Any other currency hides the hint, or it would stay on from an earlier item.
    if (item.EntityType == EntityType::CurrencyExpansionCards) {
        CheckCanAffordExpansion(item.Quantity);
    } else {
        SetActive(m_expansionAvailable.Get(), false);
    }
    uiCard.SetCurrency(Currency::GetIcon(item.EntityType), Currency::GetLargeIcon(item.EntityType),
                       Currency::GetText(item.EntityType), CountText(item.Quantity),
                       RarityColor(EntityRarity::Rarity0));
}

// Draws one option of a choice with the widgets the caller supplies. Unlike SetUICard it leaves
// the heading, card total and tweens alone.
void DialogRevealCards::SetupChoiceCard(UICard& uiCard, const DeliveredItem& item, platform::Image* cardsIcon,
                                        platform::GameObject* newBackground, platform::Image* resourceIcon) {
    if (const BuildingData* data = BuildingOf(item.EntityType)) {
        SetBuildingFace(uiCard, *data, item, cardsIcon, newBackground, resourceIcon);
        return;
    }
    if (Entity::IsCurrency(item.EntityType)) {
        // SetCurrencyFace hides only the resource icon stored in the card itself; this one is a
        // separate parameter and has to be hidden here.
        SetActive(resourceIcon, false);
        SetCurrencyFace(uiCard, item, cardsIcon, newBackground);
        SetText(uiCard.Count.Get(), CountText(item.Quantity));
        return;
    }
    platform::Log::Error("unexpected card: " + platform::EnumToString(item.EntityType));
    SetText(uiCard.Name.Get(), platform::EnumToString(item.EntityType));
}

// Fills the rarity and type panel. Without a card manager nothing is written at all, and an item
// that is neither building nor currency also leaves the panel as it was.
void DialogRevealCards::UpdateDetails(const DeliveredItem& item) {
    const CardManager* cards = CardManager::Instance;
    if (cards == nullptr) {
        return;
    }
    if (const BuildingData* data = BuildingOf(item.EntityType)) {
        const EntityRarity rarity = data->m_entityRarity;
        const platform::Color color = cards->GetRarityColor(rarity);
        SetText(m_rarityText.Get(), cards->GetRarityName(rarity));
        SetSprite(m_rarityCards.Get(), cards->GetOutlineCardsRaritySprite(rarity));
        SetColor(m_rarityBackground.Get(), color);
        SetColor(m_typeBackground.Get(), color);
        SetColor(m_remainingCardsBackgroud.Get(), color);
        // An empty name means KindOf found no matching kind; the icon and text then keep their
        // earlier values.
        if (const auto [sprite, name] = KindOf(item.EntityType); !name.empty()) {
            SetSprite(m_typeIcon.Get(), sprite);
            SetText(m_typeText.Get(), name);
        }
        return;
    }
    if (!Entity::IsCurrency(item.EntityType)) {
        return;
    }
    const platform::Color color = cards->GetRarityColor(EntityRarity::Rarity0);
    SetText(m_rarityText.Get(), cards->GetRarityName(EntityRarity::Rarity0));
    SetSprite(m_rarityCards.Get(), cards->GetOutlineCardsRaritySprite(EntityRarity::Rarity0));
    SetColor(m_rarityBackground.Get(), color);
    SetColor(m_typeBackground.Get(), color);
    SetSprite(m_typeIcon.Get(), Currency::GetIcon(item.EntityType));
    SetText(m_typeText.Get(), "Currency");
    if (item.EntityType == EntityType::CurrencyExpansionCards) {
        CheckCanAffordExpansion(item.Quantity);
    } else {
        SetActive(m_expansionAvailable.Get(), false);
    }
}

// Returns the icon and name for a building's kind, or an empty pair if no kind matches.
std::pair<platform::SpritePtr, std::string> DialogRevealCards::KindOf(EntityType type) const {
    using Own = DialogRevealCards;
    struct Kind {
        bool (*matches)(EntityType);
        platform::SpritePtr Own::*sprite;
        std::string Own::*name;
        platform::SpritePtr CardManager::*shopSprite;
        std::string CardManager::*shopName;
    };
    // The rows hold member pointers, not values, so the table can be built once and still read the
    // current sprites and names of the dialog and the manager at each call. Order matters: the
    // first predicate that accepts the type wins.
    static const Kind kinds[] = {
        {Entity::IsHouseBuilding, &Own::m_homeSprite, &Own::m_homeText, &CardManager::m_homeSprite,
         &CardManager::m_homeName},
        {Entity::IsRecreationBuilding, &Own::m_playSprite, &Own::m_playText, &CardManager::m_recreationSprite,
         &CardManager::m_recreationName},
        {Entity::IsWorkplaceBuilding, &Own::m_workSprite, &Own::m_workText, &CardManager::m_workplaceSprite,
         &CardManager::m_workplaceName},
        {Entity::IsDecorationBuilding, &Own::m_decorationIcon, &Own::m_decorationText,
         &CardManager::m_deocrationSprite, &CardManager::m_deocrationName},
        {Entity::IsServiceBuilding, &Own::m_serviceIcon, &Own::m_serviceText, &CardManager::m_serviceSprite,
         &CardManager::m_serviceName},
        {Entity::IsAttractionBuilding, &Own::m_attractionIcon, &Own::m_attractionText,
         &CardManager::m_attractionSprite, &CardManager::m_attractionName},
    };
    for (const Kind& kind : kinds) {
        if (!kind.matches(type)) {
            continue;
        }
        // A kind the content left without an icon shows the shop's icon and name.
        const CardManager* cards = CardManager::Instance;
        // Icon and name are taken from the same source, so a missing dialog icon replaces the
        // dialog's name too. With no manager to fall back on, the dialog's pair is returned even
        // though its sprite is null.
        if (this->*kind.sprite != nullptr || cards == nullptr) {
            return {this->*kind.sprite, this->*kind.name};
        }
        return {cards->*kind.shopSprite, cards->*kind.shopName};
    }
    return {};
}

// Turns the upgrade hint on if at least one placed building of the shown type has a next level
// whose card price is covered. Only cards are compared, not the other costs of the level.
void DialogRevealCards::CheckUpgradeBuilding() {
    const DeliveredItem* item = ItemOnShow();
    bool available = false;
    if (item != nullptr && Entity::IsCardBuilding(item->EntityType) && Map::Instance != nullptr) {
        // Counts the shown cards as well: 3 held plus 2 revealed cover a price of 5, since the
        // comparison below includes equality.
        const int cards = CardsHeld(item->EntityType) + item->Quantity;
        for (const platform::Ref<Building>& building : Map::Instance->GetBuildings(item->EntityType)) {
            // Empty references and buildings without a next level both end up as null and are
            // passed over.
            const BuildingLevel* next = building ? building->m_buildingLevelNext : nullptr;
            if (next != nullptr && next->m_cost.m_priceCards <= cards) {
                available = true;
                break;
            }
        }
    }
    SetActive(m_upgradeAvailable.Get(), available);
}

// Takes the cards just revealed on top of the balance in Currency. A missing map or currency
// counts as 0, which can still satisfy a cost that asks for 0.
void DialogRevealCards::CheckCanAffordExpansion(int newCards) {
    const int population = Map::Instance != nullptr ? Map::Instance->GetCityPopulation() : 0;
    const Currency* currency = Currency::Instance;
    const int expansionCards = currency != nullptr ? currency->ExpansionCards() : 0;
    const int coins = currency != nullptr ? currency->Coins() : 0;
    SetActive(m_expansionAvailable.Get(), CanAffordExpansion(ExpansionZones::GetExpansionCosts(), population,
                                                             expansionCards + newCards, coins));
}

// One entry must be met in all three amounts; they are not combined across entries. With
// population 120, 5 cards and 900 coins, an entry of 100, 5 and 1000 fails on coins, while one of
// 120, 4 and 900 passes because the limits are inclusive. An empty list gives false.
bool DialogRevealCards::CanAffordExpansion(std::span<const ExpansionTiers::ExpansionCost> costs,
                                           int population, int expansionCards, int coins) {
    for (const ExpansionTiers::ExpansionCost& cost : costs) {
        if (population >= cost.population && expansionCards >= cost.cards && coins >= cost.coins) {
            return true;
        }
    }
    return false;
}
