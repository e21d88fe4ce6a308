#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {
class GameObject;
}
class UIMenu;

// Opens and closes menus by element name: a stack of open dialogs (only the top one visible), a queue of
// dialogs waiting for the stack to empty, and overlays outside the stack. A scene singleton.
class UIController : public platform::Component {
public:
    static inline UIController* Instance = nullptr;

    // Roots under which the menus live; the whole scene when empty.
    std::vector<platform::Ref<platform::GameObject>> m_menuRoots;

    void OpenDialog(std::string_view menuName, bool instant);
    void ReplaceDialog(std::string_view menuName, bool instant);
    void QueueDialog(std::string_view menuName, bool instant);
    // Closes the top dialog of that name or drops it from the queue; otherwise logs an error.
    void CloseDialog(std::string_view menuName, bool instant);
    void CloseTopDialog(bool instant);
    bool IsTopDialog(const UIMenu* menu) const;
    bool IsTopDialog(std::string_view menuName) const;
    void ShowOverlay(std::string_view menuName, bool instant);
    void HideOverlay(std::string_view menuName, bool instant);
    static void ShowDialog(UIMenu* menu, bool instant);
    static void HideDialog(UIMenu* menu, bool instant);
    // Empties stack and queue and hides every open dialog at once.
    void Reset();
    bool IsUIBusy() const;

    // The registered menu of that name (registering menus created since), or null.
    UIMenu* GetMenu(std::string_view menuName);
    void RegisterMenus();
    int StackCount() const { return static_cast<int>(m_dialogStack.size()); }
    int QueueCount() const { return static_cast<int>(m_dialogQueue.size()); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool IsStackedOrQueued(const UIMenu* menu) const;
    void PushAndShow(UIMenu* menu, bool instant);
    void SetDialogInUse() const;

    std::unordered_map<std::string, platform::Ref<UIMenu>> m_menus;
    std::vector<platform::Ref<UIMenu>> m_dialogStack;
    std::vector<platform::Ref<UIMenu>> m_dialogQueue;
};
