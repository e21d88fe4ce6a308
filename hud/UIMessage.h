#pragma once

#include "hud/UIMenu.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneSingleton.h"
#include "platform/ui/Sprite.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {
class Button;
class GameObject;
class Image;
class Text;
} // namespace platform

// The one message box: a text with an optional title bar, an optional icon and at most one button that
// runs a callback. Shown at once beside the dialog stack, so it sits above any dialog without touching it.
// A scene singleton.
class UIMessage : public platform::SceneSingleton<UIMessage, UIMenu> {
public:
    platform::Ref<platform::GameObject> Titlebar;
    platform::Ref<platform::Text> TitleText;
    platform::Ref<platform::Text> ButtonText;
    platform::Ref<platform::Image> Icon;
    platform::Ref<platform::Text> MessageText;
    platform::Ref<platform::Button> Button;
    // Wired to UICallback_Cancel and shown with every box, so a box without a button can still be closed.
    platform::Ref<platform::Button> CancelButton;

    // Empty buttons hide the button; no title hides the title bar (an empty one shows an empty bar); no
    // sprite hides the icon; no callback makes the button only close the box.
    static void Show(std::string_view message, std::string_view buttons,
                     std::optional<std::string_view> title, platform::SpritePtr sprite,
                     std::function<void()> onYes);
    // Hides at once if in use.
    static void Hide();

    // The button: hides the box, then runs the callback.
    void YesCallback();
    void OnButtonYes() { YesCallback(); }
    // The cancel control: hides without the callback.
    void UICallback_Cancel();
    void _Show(std::string_view message, std::string_view buttons, std::optional<std::string_view> title,
               platform::SpritePtr sprite, std::function<void()> onYes);
    void _Hide();

    const std::string& Message() const { return m_message; }
    const std::string& Buttons() const { return m_buttons; }
    // Empty when there is no title.
    const std::string& Title() const { return m_title; }
    bool HasTitle() const { return m_hasTitle; }
    bool HasButton() const { return !m_buttons.empty(); }
    const platform::SpritePtr& IconSprite() const { return m_sprite; }

private:
    void ApplyButton();
    void ApplyTitle();
    void ApplyIcon();

    std::string m_message;
    std::string m_buttons;
    std::string m_title;
    bool m_hasTitle = false;
    platform::SpritePtr m_sprite;
    std::function<void()> m_onYes;
};
