#pragma once

#include "hud/UIMenu.h"
#include "platform/scene/Event.h"

class GameLevel;

// The city reached a new level. A scene singleton.
class DialogLevelUp : public UIMenu {
public:
    static inline DialogLevelUp* Instance = nullptr;
    // Raised when the dialog closes.
    static inline platform::Event<> OnHide;

    static void Show(GameLevel* levelData, GameLevel* lastLevelData, GameLevel* nextLevel);
    void OnButtonClose();
    bool IsBusy() const override { return m_busy; }

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnHideUiElement() override;

private:
    void ShowLevel(GameLevel* levelData, GameLevel* lastLevelData, GameLevel* nextLevel);

    bool m_busy = false;
};
