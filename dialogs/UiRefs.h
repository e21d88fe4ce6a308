#pragma once

#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Text.h"

#include <string>

// Setters for the widgets a dialog's content may leave out: each does nothing for a null reference.
namespace UiRefs {

inline void SetShown(const platform::Ref<platform::GameObject>& object, bool shown) {
    if (object) {
        object->SetActive(shown);
    }
}

// The component's own object.
template <class T>
void SetShown(const platform::Ref<T>& component, bool shown) {
    if (component) {
        component->GetGameObject()->SetActive(shown);
    }
}

inline void SetText(const platform::Ref<platform::Text>& text, const std::string& value) {
    if (text) {
        text->SetText(value);
    }
}

} // namespace UiRefs
