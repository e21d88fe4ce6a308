#pragma once

#include "platform/scene/Ref.h"
#include "platform/ui/Sprite.h"
#include "progression/CurrencyType.h"

#include <functional>
#include <string>

namespace platform {
class GameObject;
class Image;
class Text;
} // namespace platform

// One button of the building command bar: its object (made from the bar's template) and the children named
// "Title", "Icon", "Price" and "PriceIcon".
class CommandButton {
public:
    static constexpr const char* kTitle = "Title";
    static constexpr const char* kIcon = "Icon";
    static constexpr const char* kPrice = "Price";
    static constexpr const char* kPriceIcon = "PriceIcon";

    CommandButton(platform::GameObject* go, const std::string& text, platform::SpritePtr symbol,
                  CurrencyType payType, int buyPrice);

    // Red while the balance of the price's currency (coins or gems) is below the price, white otherwise.
    void RefreshPriceColor();

    platform::Ref<platform::GameObject> go;
    platform::Ref<platform::Image> Background;
    platform::Ref<platform::Text> Title;
    platform::Ref<platform::Image> Icon;
    platform::Ref<platform::Text> Price;
    platform::Ref<platform::Image> PriceIcon;
    platform::SpritePtr Symbol;
    std::function<void()> call;
    bool Disabled = false;
    bool Locked = false;
    CurrencyType payType = CurrencyType::None;
    int BuyPrice = 0;
};
