#pragma once

#include "platform/scene/Component.h"

// The building command bar.
class UICommand : public platform::Component {
public:
    static inline UICommand* Instance = nullptr;

    // Clears the visible flag; the widgets stay as they are.
    void Hide() { m_visible = false; }
    void Show() { m_visible = true; }
    bool IsVisible() const { return m_visible; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool m_visible = false;
};
