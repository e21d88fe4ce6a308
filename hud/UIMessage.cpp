#include "hud/UIMessage.h"

#include "platform/scene/SingletonGuard.h"

void UIMessage::Awake() {
    platform::SingletonGuard::Claim(Instance, this, "UIMessage");
}

void UIMessage::OnDestroy() {
    platform::SingletonGuard::Release(Instance, this);
}

void UIMessage::Show(std::string_view message, std::string_view buttons, std::string_view title,
                     platform::SpritePtr sprite, std::function<void()> onYes) {
    m_message = std::string(message);
    m_buttons = std::string(buttons);
    m_title = std::string(title);
    m_sprite = std::move(sprite);
    m_onYes = std::move(onYes);
    ShowUiElement(false);
}

void UIMessage::Hide() {
    if (IsInUse()) {
        HideUiElement(true);
    }
}

void UIMessage::OnButtonYes() {
    std::function<void()> onYes = std::move(m_onYes);
    m_onYes = nullptr;
    HideUiElement(false);
    if (onYes) {
        onYes();
    }
}
