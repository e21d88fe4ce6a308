/*
 * Fills a card as either a currency or a building by showing one container, hiding the other and
 * writing its fields. Both setters switch both containers, so a card can change from one kind to
 * the other. References left unset in the layout are skipped.
 */
#include "dialogs/UICard.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

void SetSprite(const platform::Ref<platform::Image>& image, const platform::SpritePtr& sprite) {
    if (image) {
        image->SetSprite(sprite);
    }
}

void SetText(const platform::Ref<platform::Text>& text, const std::string& value) {
    if (text) {
        text->SetText(value);
    }
}

void SetActive(const platform::Ref<platform::GameObject>& object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}

} // namespace

void UICard::SetCurrency(const platform::SpritePtr& smallSprite, const platform::SpritePtr& largeSprite,
                         const std::string& currencyName, const std::string& amount, platform::Color rarity) {
    SetActive(m_currencyContainer, true);
    SetActive(m_buildingContainer, false);
    SetSprite(m_currencyIcon, smallSprite);
    SetSprite(m_largeCurrencyIcon, largeSprite);
    SetText(m_currencyName, currencyName);
    SetText(m_currencyAmount, amount);
    if (m_currencyBackground) {
        m_currencyBackground->SetColor(rarity);
    }
}

// Frame and count are not touched here; a reused card keeps the old ones until SetFrame is called.
void UICard::SetBuilding(const platform::SpritePtr& buildingIcon, const std::string& name) {
    SetActive(m_currencyContainer, false);
    SetActive(m_buildingContainer, true);
    SetText(Name, name);
    SetSprite(Icon, buildingIcon);
}

void UICard::SetFrame(const platform::SpritePtr& border, int quantity) {
    SetSprite(Border, border);
    // A quantity of 3 gives "x3", and 1 is written out as "x1" too.
    SetText(Count, "x" + std::to_string(quantity));
}
