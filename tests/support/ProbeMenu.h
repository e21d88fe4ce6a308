#pragma once

#include "hud/UIMenu.h"

#include <string>

namespace platform {
class Transform;
}

namespace menutest {

// A dialog of the tests: counts its show and hide hooks and can claim to be busy.
class ProbeMenu : public UIMenu {
public:
    bool Busy = false;
    int ShowHooks = 0;
    int HideHooks = 0;

    bool IsBusy() const override { return Busy; }

protected:
    void OnShowUiElement() override { ++ShowHooks; }
    void OnHideUiElement() override { ++HideHooks; }
};

struct BackgroundFlags {
    bool Close = false;
    bool Overlay = false;
};

// A hidden probe under the parent with an element of that name and category.
ProbeMenu* AddProbe(platform::Transform* parent, const std::string& name, BackgroundFlags flags = {},
                    std::string_view category = UIMenu::CategoryDialog);
// Replaces the scene's controller by a new one over the UI canvas, so that it registers menus added since.
void RebuildController();
platform::Transform* UiCanvas();

} // namespace menutest
