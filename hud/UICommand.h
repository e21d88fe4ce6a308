#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/SceneSingleton.h"

// The building command bar.
class UICommand : public platform::SceneSingleton<UICommand, platform::Component> {
public:
    // Clears the visible flag; the widgets stay as they are.
    void Hide() { m_visible = false; }
    void Show() { m_visible = true; }
    bool IsVisible() const { return m_visible; }

private:
    bool m_visible = false;
};
