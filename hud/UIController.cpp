#include "hud/UIController.h"

#include "core/Game.h"
#include "dialogs/UIShop.h"
#include "hud/HUDManager.h"
#include "hud/HUDRoadPlacement.h"
#include "hud/UIMenu.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/SingletonGuard.h"
#include "progression/GoalManager.h"

#include <algorithm>

namespace {

bool Holds(const std::vector<platform::Ref<UIMenu>>& menus, const UIMenu* menu) {
    return std::any_of(menus.begin(), menus.end(),
                       [menu](const platform::Ref<UIMenu>& entry) { return entry.Get() == menu; });
}

void DropDestroyed(std::vector<platform::Ref<UIMenu>>& menus) {
    std::erase_if(menus, [](const platform::Ref<UIMenu>& entry) { return !entry; });
}

} // namespace

void UIController::Awake() {
    if (!platform::SingletonGuard::Claim(Instance, this, "UIController")) {
        return;
    }
    RegisterMenus();
}

void UIController::OnDestroy() {
    platform::SingletonGuard::Release(Instance, this);
}

void UIController::RegisterMenus() {
    std::vector<UIMenu*> menus;
    if (m_menuRoots.empty()) {
        menus = platform::FindObjectsOfType<UIMenu>(true);
    }
    for (const auto& root : m_menuRoots) {
        if (platform::GameObject* object = root.Get()) {
            for (UIMenu* menu : object->GetComponentsInChildren<UIMenu>(true)) {
                menus.push_back(menu);
            }
        }
    }
    for (UIMenu* menu : menus) {
        const std::string& name = menu->MenuName();
        if (name.empty()) {
            platform::Log::Error("Menu name failed: " + menu->GetName());
            continue;
        }
        m_menus.try_emplace(name, menu);
    }
}

UIMenu* UIController::GetMenu(std::string_view menuName) {
    const std::string name(menuName);
    auto found = m_menus.find(name);
    if (found == m_menus.end() || !found->second) {
        RegisterMenus();
        found = m_menus.find(name);
    }
    return found != m_menus.end() ? found->second.Get() : nullptr;
}

void UIController::SetDialogInUse() const {
    if (Game::Instance != nullptr) {
        Game::Instance->SetIsDialogInUse(!m_dialogStack.empty());
    }
}

bool UIController::IsStackedOrQueued(const UIMenu* menu) const {
    return Holds(m_dialogStack, menu) || Holds(m_dialogQueue, menu);
}

void UIController::PushAndShow(UIMenu* menu, bool instant) {
    if (!m_dialogStack.empty()) {
        HideDialog(m_dialogStack.back().Get(), instant);
    }
    m_dialogStack.emplace_back(menu);
    ShowDialog(menu, instant);
    SetDialogInUse();
}

void UIController::OpenDialog(std::string_view menuName, bool instant) {
    DropDestroyed(m_dialogStack);
    UIMenu* menu = GetMenu(menuName);
    if (menu == nullptr) {
        platform::Log::Error("OpenDialog: no menu named " + std::string(menuName));
        return;
    }
    if (IsStackedOrQueued(menu)) {
        platform::Log::Error("OpenDialog: dialog already open: " + std::string(menuName));
        return;
    }
    PushAndShow(menu, instant);
}

void UIController::ReplaceDialog(std::string_view menuName, bool instant) {
    DropDestroyed(m_dialogStack);
    if (!m_dialogStack.empty()) {
        HideDialog(m_dialogStack.back().Get(), instant);
        m_dialogStack.pop_back();
    }
    OpenDialog(menuName, instant);
}

void UIController::QueueDialog(std::string_view menuName, bool instant) {
    DropDestroyed(m_dialogStack);
    UIMenu* menu = GetMenu(menuName);
    if (menu == nullptr || IsStackedOrQueued(menu)) {
        platform::Log::Error("QueueDialog failed: " + std::string(menuName));
        return;
    }
    if (m_dialogStack.empty()) {
        PushAndShow(menu, instant);
        return;
    }
    m_dialogQueue.emplace_back(menu);
}

void UIController::CloseDialog(std::string_view menuName, bool instant) {
    DropDestroyed(m_dialogStack);
    DropDestroyed(m_dialogQueue);
    UIMenu* menu = GetMenu(menuName);
    if (menu != nullptr && !m_dialogStack.empty() && m_dialogStack.back().Get() == menu) {
        CloseTopDialog(instant);
        return;
    }
    const auto queued =
        std::find_if(m_dialogQueue.begin(), m_dialogQueue.end(),
                     [menu](const platform::Ref<UIMenu>& entry) { return entry.Get() == menu; });
    if (menu != nullptr && queued != m_dialogQueue.end()) {
        m_dialogQueue.erase(queued);
        return;
    }
    platform::Log::Error("CloseDialog: dialog is not on top: " + std::string(menuName));
}

void UIController::CloseTopDialog(bool instant) {
    DropDestroyed(m_dialogStack);
    if (m_dialogStack.empty()) {
        return;
    }
    HideDialog(m_dialogStack.back().Get(), instant);
    m_dialogStack.pop_back();
    if (!m_dialogStack.empty()) {
        ShowDialog(m_dialogStack.back().Get(), instant);
    } else if (!m_dialogQueue.empty()) {
        UIMenu* next = m_dialogQueue.front().Get();
        m_dialogQueue.erase(m_dialogQueue.begin());
        PushAndShow(next, instant);
        return;
    }
    SetDialogInUse();
}

bool UIController::IsTopDialog(const UIMenu* menu) const {
    return menu != nullptr && !m_dialogStack.empty() && m_dialogStack.back().Get() == menu;
}

bool UIController::IsTopDialog(std::string_view menuName) const {
    return !m_dialogStack.empty() && m_dialogStack.back() && m_dialogStack.back()->MenuName() == menuName;
}

void UIController::ShowOverlay(std::string_view menuName, bool instant) {
    if (UIMenu* menu = GetMenu(menuName)) {
        menu->ShowUiElement(instant);
    }
}

void UIController::HideOverlay(std::string_view menuName, bool instant) {
    if (UIMenu* menu = GetMenu(menuName)) {
        menu->HideUiElement(instant);
    }
}

void UIController::ShowDialog(UIMenu* menu, bool instant) {
    if (menu != nullptr) {
        menu->ShowUiElement(instant);
    }
}

void UIController::HideDialog(UIMenu* menu, bool instant) {
    if (menu != nullptr) {
        menu->HideUiElement(instant);
    }
}

void UIController::Reset() {
    for (const auto& menu : m_dialogStack) {
        if (menu && menu->IsInUse()) {
            menu->HideUiElement(true);
        }
    }
    m_dialogStack.clear();
    m_dialogQueue.clear();
    if (Game::Instance != nullptr) {
        Game::Instance->SetIsDialogInUse(false);
    }
}

bool UIController::IsUIBusy() const {
    if (!m_dialogStack.empty() || !m_dialogQueue.empty()) {
        return true;
    }
    const bool tutorial = GoalManager::Instance != nullptr && GoalManager::Instance->IsTutorial();
    if (!tutorial && HUDManager::Instance != nullptr && !HUDManager::Instance->HudShowingAll()) {
        return true;
    }
    if (HUDRoadPlacement::Instance != nullptr && HUDRoadPlacement::Instance->IsInUse()) {
        return true;
    }
    return UIShop::Instance != nullptr && UIShop::Instance->IsOnScreen();
}
