/*
 * Fills and shows the single message box. The static calls forward to the scene's instance; _Show
 * stores the whole request in members, the Apply methods copy it to the widgets, and only then is
 * the box shown. Closing goes through _Hide or, for the button, YesCallback.
 */
#include "hud/UIMessage.h"

#include "dialogs/DialogInactiveQuit.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace {

void SetObjectActive(platform::Component* component, bool active) {
    if (component != nullptr) {
        component->GetGameObject()->SetActive(active);
    }
}

} // namespace

void UIMessage::Show(std::string_view message, std::string_view buttons,
                     std::optional<std::string_view> title, platform::SpritePtr sprite,
                     std::function<void()> onYes) {
    // Without a box in the scene the request is dropped and its callback never runs.
    if (Instance == nullptr) {
        return;
    }
    Instance->_Show(message, buttons, title, std::move(sprite), std::move(onYes));
}

void UIMessage::Hide() {
    // An idle box is left alone, so its hide hook does not run needlessly.
    if (Instance != nullptr && Instance->IsInUse()) {
        Instance->_Hide();
    }
}

void UIMessage::_Show(std::string_view message, std::string_view buttons,
                      std::optional<std::string_view> title, platform::SpritePtr sprite,
                      std::function<void()> onYes) {
    // A message box replaces the inactivity countdown.
    if (DialogInactiveQuit::Instance != nullptr && DialogInactiveQuit::Instance->IsInUse()) {
        DialogInactiveQuit::Instance->Close();
    }
    // Showing a box over an open one replaces its contents and its callback; the earlier callback
    // is dropped without running.
    m_onYes = std::move(onYes);
    m_message = std::string(message);
    m_buttons = std::string(buttons);
    // Kept apart from the text because a missing title and an empty one both store an empty
    // string, yet only the missing one hides the bar.
    m_hasTitle = title.has_value();
    m_title = title ? std::string(*title) : std::string();
    m_sprite = std::move(sprite);
    // The Apply methods read the members, so they must follow the assignments above.
    ApplyButton();
    if (platform::Text* text = MessageText.Get()) {
        text->SetText(m_message);
    }
    ApplyTitle();
    ApplyIcon();
    SetObjectActive(CancelButton.Get(), true);
    ShowUiElement(true);
}

void UIMessage::ApplyButton() {
    SetObjectActive(Button.Get(), HasButton());
    if (platform::Text* label = ButtonText.Get(); label != nullptr && HasButton()) {
        label->SetText(m_buttons);
    }
}

void UIMessage::ApplyTitle() {
    if (platform::Text* text = TitleText.Get()) {
        text->SetText(m_title);
    }
    if (platform::GameObject* bar = Titlebar.Get()) {
        bar->SetActive(m_hasTitle);
    }
}

void UIMessage::ApplyIcon() {
    platform::Image* icon = Icon.Get();
    if (icon == nullptr) {
        return;
    }
    // With no sprite the image keeps its old picture, which is harmless because the object is
    // switched off below.
    if (m_sprite) {
        icon->SetSprite(m_sprite);
    }
    icon->GetGameObject()->SetActive(m_sprite != nullptr);
}

void UIMessage::YesCallback() {
    // Hiding comes first: if the callback shows another box, hiding afterwards would close that
    // new one.
    HideUiElement(true);
    // A copy: the callback may show another box, which replaces m_onYes.
    if (std::function<void()> onYes = m_onYes) {
        onYes();
    }
}

void UIMessage::UICallback_Cancel() {
    _Hide();
}

void UIMessage::_Hide() {
    HideUiElement(true);
}
