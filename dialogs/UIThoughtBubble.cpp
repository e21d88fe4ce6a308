/*
 * Gives the tick and cross icons opposite states, so a need shows one or the other; an unset icon
 * is skipped.
 */
#include "dialogs/UIThoughtBubble.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"

namespace {

void SetShown(const platform::Ref<platform::Image>& icon, bool shown) {
    if (icon) {
        icon->GetGameObject()->SetActive(shown);
    }
}

} // namespace

void UIThoughtBubble::Show(bool met) {
    SetShown(m_tickIcon, met);
    SetShown(m_crossIcon, !met);
}

// Also false when no tick icon is set.
bool UIThoughtBubble::ShowsTick() const {
    return m_tickIcon && m_tickIcon->GetGameObject()->ActiveSelf();
}
