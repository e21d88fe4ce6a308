#pragma once

#include "hud/UIMenu.h"
#include "platform/scene/Event.h"
#include "platform/scene/SceneSingleton.h"

class GameLevel;

// The city reached a new level. A scene singleton.
class DialogLevelUp : public platform::SceneSingleton<DialogLevelUp, UIMenu> {
public:
    // Raised when the dialog closes.
    static inline platform::Event<> OnHide;

    static void Show(GameLevel* levelData, GameLevel* lastLevelData, GameLevel* nextLevel);
    void OnButtonClose();
    bool IsBusy() const override { return m_busy; }

protected:
    void OnHideUiElement() override;

private:
    void ShowLevel(GameLevel* levelData, GameLevel* lastLevelData, GameLevel* nextLevel);

    bool m_busy = false;
};
