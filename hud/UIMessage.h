#pragma once

#include "hud/UIMenu.h"
#include "platform/ui/Sprite.h"

#include <functional>
#include <string>
#include <string_view>

// The message box: a text, a title, one confirm button and an optional picture; never on the dialog stack.
// A scene singleton.
class UIMessage : public UIMenu {
public:
    static inline UIMessage* Instance = nullptr;

    void Show(std::string_view message, std::string_view buttons, std::string_view title,
              platform::SpritePtr sprite, std::function<void()> onYes);
    // Hides at once if visible.
    void Hide();
    // The confirm button.
    void OnButtonYes();

    const std::string& Message() const { return m_message; }
    const std::string& Buttons() const { return m_buttons; }
    const std::string& Title() const { return m_title; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::string m_message;
    std::string m_buttons;
    std::string m_title;
    platform::SpritePtr m_sprite;
    std::function<void()> m_onYes;
};
