#pragma once

#include "buildings/DialogOpenerPort.h"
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
// dialogs waiting for the stack to empty, and overlays outside the stack. The registry is filled once, when
// the controller is created, from the menus below its roots. A scene singleton.
class UIController : public platform::Component, public DialogOpenerPort {
public:
    static inline UIController* Instance = nullptr;

    // Roots under which the menus live, searched in order; the whole scene when empty. Set them before the
    // controller's object is first activated.
    std::vector<platform::Ref<platform::GameObject>> m_menuRoots;

    void OpenDialog(std::string_view menuName, bool instant);
    void OpenDialog(DialogId dialog, bool instant) override;
    void OpenVehicleDialog(DialogId dialog, Vehicle& vehicle) override;
    void ReplaceDialog(std::string_view menuName, bool instant);
    void QueueDialog(std::string_view menuName, bool instant);
    // Closes the top dialog of that name or drops it from the queue; otherwise logs an error.
    void CloseDialog(std::string_view menuName, bool instant);
    void CloseDialog(DialogId dialog, bool instant) override;
    bool IsOnScreen(DialogId dialog) const override;
    void CloseTopDialog(bool instant);
    // The back key on what is open, topmost first: the message box is cancelled, else the top dialog
    // handles it (a busy one ignores it). False when neither is open.
    bool HandleBackKey();
    bool IsTopDialog(const UIMenu* menu) const;
    bool IsTopDialog(std::string_view menuName) const;
    // Outside the stack: no stack, queue, background or dialog flag is touched.
    void ShowOverlay(std::string_view menuName, bool instant);
    void HideOverlay(std::string_view menuName, bool instant);
    static void ShowDialog(UIMenu* menu, bool instant);
    static void HideDialog(UIMenu* menu, bool instant);
    // Empties stack and queue and hides every dialog-category menu in use at once.
    void Reset();
    // Whether anything holds the player's attention, so nothing else may pop up now.
    bool IsUIBusy() const;

    // The registered menu of that name, or null (with an error).
    UIMenu* GetMenu(std::string_view menuName) const;
    int StackCount() const { return static_cast<int>(m_dialogStack.size()); }
    int QueueCount() const { return static_cast<int>(m_dialogQueue.size()); }
    UIMenu* TopDialog() const;
    // Element names, bottom of the stack first; the queue in serving order.
    std::vector<std::string> StackNames() const;
    std::vector<std::string> QueueNames() const;
    bool IsQueued(const UIMenu* menu) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void RegisterMenus();
    void Register(UIMenu* menu);
    bool IsStacked(const UIMenu* menu) const;
    // Logs and returns false when the menu is already stacked or queued.
    bool CanOpen(const UIMenu* menu, std::string_view menuName) const;
    // Whether a pushed dialog covers the top one or takes its place on the stack.
    enum class PushMode { Cover, ReplaceTop };
    // Hides the top dialog (taking it off the stack for ReplaceTop) and shows the menu on top.
    void PushDialog(std::string_view menuName, PushMode mode, bool instant);
    void DropDestroyed();

    std::unordered_map<std::string, platform::Ref<UIMenu>> m_menus;
    // The same menus in registration order, so that Reset hides them in a fixed order.
    std::vector<platform::Ref<UIMenu>> m_registered;
    std::vector<platform::Ref<UIMenu>> m_dialogStack;
    std::vector<platform::Ref<UIMenu>> m_dialogQueue;
};
