#pragma once

#include "platform/math/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Sprite.h"

#include <string>

namespace platform {
class GameObject;
class Image;
class Text;
} // namespace platform

// The card face shared by the dialogs that show cards: a building (rarity frame, picture, title, count) or a
// currency (icons, amount, name on a coloured background).
class UICard : public platform::Component {
public:
    // Set by the content (the editor's fields).
    platform::Ref<platform::Image> Border;
    platform::Ref<platform::Image> Icon;
    platform::Ref<platform::Text> Name;
    platform::Ref<platform::Text> Count;
    platform::Ref<platform::Text> Description;
    platform::Ref<platform::Text> NewText;
    platform::Ref<platform::Text> InfoText;
    platform::Ref<platform::Image> m_resourceIcon;
    platform::Ref<platform::Image> m_currencyBackground;
    platform::Ref<platform::Image> m_currencyIcon;
    platform::Ref<platform::Text> m_currencyAmount;
    platform::Ref<platform::Text> m_currencyName;
    platform::Ref<platform::Image> m_largeCurrencyIcon;
    platform::Ref<platform::GameObject> m_currencyContainer;
    platform::Ref<platform::GameObject> m_buildingContainer;

    // The dialog that shows the card listens here for taps on it.
    platform::Event<>& OnClicked() { return m_onClicked; }
    void Clicked() { m_onClicked.Raise(); }

    void SetCurrency(const platform::SpritePtr& smallSprite, const platform::SpritePtr& largeSprite,
                     const std::string& currencyName, const std::string& amount, platform::Color rarity);
    void SetBuilding(const platform::SpritePtr& buildingIcon, const std::string& name);
    // The rarity frame and the count "x" + quantity.
    void SetFrame(const platform::SpritePtr& border, int quantity);

private:
    platform::Event<> m_onClicked;
};
