#pragma once

#include "hud/UIMenu.h"
#include "platform/scene/SceneSingleton.h"

// The population and the citizens needed for the next level. A scene singleton.
class DialogPopulation : public platform::SceneSingleton<DialogPopulation, UIMenu> {
public:
    static void Show(bool newCitizen);
    void OnButtonClose();
    bool IsBusy() const override { return m_busy; }
    bool OpenedForNewCitizen() const { return m_newCitizen; }

private:
    bool m_busy = false;
    bool m_newCitizen = false;
};
