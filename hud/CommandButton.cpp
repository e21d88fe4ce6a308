/*
 * Ties a command button to the children of its object, fills them in once on construction, and
 * later recolours the price against the player's balance. A part the template lacks is left empty
 * and passed over.
 */
#include "hud/CommandButton.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/text/Format.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/Currency.h"

namespace {

// Yields null for a null object, a missing child or a child without the component, so callers test
// only the result.
template <class T>
T* Child(platform::GameObject* go, const char* name) {
    platform::Transform* child = go != nullptr ? go->GetTransform()->Find(name) : nullptr;
    return child != nullptr ? child->GetGameObject()->GetComponent<T>() : nullptr;
}

constexpr platform::Color kShortColor{1.0f, 0.0f, 0.0f, 1.0f};

} // namespace

CommandButton::CommandButton(platform::GameObject* object, const std::string& text,
                             platform::SpritePtr symbol, CurrencyType currencyType, int buyPrice)
    : go(object), Symbol(std::move(symbol)), payType(currencyType), BuyPrice(buyPrice) {
    if (object != nullptr) {
        Background = object->GetComponent<platform::Image>();
    }
    Title = Child<platform::Text>(object, kTitle);
    Icon = Child<platform::Image>(object, kIcon);
    Price = Child<platform::Text>(object, kPrice);
    PriceIcon = Child<platform::Image>(object, kPriceIcon);
    if (Title) {
        Title->SetText(text);
    }
    if (Icon) {
        Icon->SetOverrideSprite(Symbol);
    }
    // A price of 0 clears the text and hides the icon below; 1500 reads "1,500".
    if (Price) {
        Price->SetText(BuyPrice != 0 ? platform::FormatValue(BuyPrice, "#,##0") : std::string());
    }
    if (PriceIcon) {
        PriceIcon->SetSprite(Currency::GetIcon(payType));
        PriceIcon->GetGameObject()->SetActive(BuyPrice != 0);
    }
}

// A balance equal to the price is enough: 100 against 100 stays white, 99 turns red. For other
// currencies the colour is left as it was.
void CommandButton::RefreshPriceColor() {
    if (!Price || Currency::Instance == nullptr) {
        return;
    }
    int balance = 0;
    if (payType == CurrencyType::Coins) {
        balance = Currency::Instance->Coins();
    } else if (payType == CurrencyType::Gems) {
        balance = Currency::Instance->Gems();
    } else {
        return;
    }
    Price->SetColor(balance < BuyPrice ? kShortColor : platform::Color::White());
}
