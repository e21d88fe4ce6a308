#pragma once

#include "hud/UIMenu.h"

// The population and the citizens needed for the next level. A scene singleton.
class DialogPopulation : public UIMenu {
public:
    static inline DialogPopulation* Instance = nullptr;

    static void Show(bool newCitizen);
    void OnButtonClose();
    bool IsBusy() const override { return m_busy; }
    bool OpenedForNewCitizen() const { return m_newCitizen; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool m_busy = false;
    bool m_newCitizen = false;
};
