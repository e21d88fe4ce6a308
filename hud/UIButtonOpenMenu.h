#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Event.h"

#include <string>

// A button that opens the dialog whose element name it holds.
class UIButtonOpenMenu : public platform::Component {
public:
    std::string m_menu;

    void OnClick();

protected:
    void Awake() override;

private:
    platform::EventSubscription m_click;
};
