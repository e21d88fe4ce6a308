/*
 * Resolves menu names through a registry filled at Awake and moves the menus between a stack and a
 * queue. Opening hides the current top and shows the new one; closing the top brings back the
 * dialog below or, once the stack is empty, the first one queued. ShowDialog and HideDialog are
 * the common path to the screen: they also set the game-wide dialog flag and the shared
 * background, so a hide has to come before the show that follows it. Overlays bypass all of this.
 * Entries are Refs that can go empty, so the operations that change the stack prune it first.
 */
#include "hud/UIController.h"

#include "core/AudioManager.h"
#include "core/GameContext.h"
#include "dialogs/DialogCarAsk.h"
#include "dialogs/DialogDeliveryTruckAsk.h"
#include "dialogs/DialogRevealCards.h"
#include "dialogs/UIShop.h"
#include "hud/HUDManager.h"
#include "hud/UIBackground.h"
#include "hud/UIMenu.h"
#include "hud/UIMessage.h"
#include "map/RoadPlacement.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/SingletonGuard.h"
#include "progression/GoalManager.h"
#include "vehicles/Vehicle.h"

#include <algorithm>

namespace {

bool Holds(const std::vector<platform::Ref<UIMenu>>& menus, const UIMenu* menu) {
    return std::any_of(menus.begin(), menus.end(),
                       [menu](const platform::Ref<UIMenu>& entry) { return entry.Get() == menu; });
}

void SetDialogInUse(bool inUse) {
    if (GameContext::Instance != nullptr) {
        GameContext::Instance->SetIsDialogInUse(inUse);
    }
}

// Either option needs the same background object, so showing and hiding treat the two alike.
bool UsesBackground(const UIMenu& menu) {
    return menu.m_useBackgroundClose || menu.m_useBackgroundOverlay;
}

void HideBackground(bool instant) {
    UIBackground* background = UIBackground::Instance;
    if (background == nullptr || !background->IsInUse()) {
        return;
    }
    background->ClearForeground();
    background->HideUiElement(instant);
}

std::string_view MenuNameOf(DialogId dialog) {
    switch (dialog) {
    case DialogId::ExpansionZone:
        return "DialogExpansionZone";
    case DialogId::Shop:
        return "UIShop";
    case DialogId::DeliveryReport:
        return "DialogDeliveryReport";
    case DialogId::DeliveryTruckAsk:
        return "DialogDeliveryTruckAsk";
    case DialogId::CarAsk:
        return "DialogCarAsk";
    case DialogId::RevealCards:
        return "DialogRevealCards";
    case DialogId::GoalDescription:
        return "DialogGoalDescription";
    }
    return {};
}

} // namespace

void UIController::Awake() {
    if (!platform::SingletonGuard::Claim(Instance, this, "UIController")) {
        return;
    }
    // The port follows Instance, so code that knows only the port reaches the same controller.
    DialogOpenerPort::Instance = Instance;
    RegisterMenus();
}

void UIController::OnDestroy() {
    platform::SingletonGuard::Release(Instance, this);
    // Copying Instance, rather than writing null, keeps the port on the live controller when a
    // rejected duplicate is destroyed.
    DialogOpenerPort::Instance = Instance;
}

void UIController::RegisterMenus() {
    if (m_menuRoots.empty()) {
        for (UIMenu* menu : platform::FindObjectsOfType<UIMenu>(true)) {
            Register(menu);
        }
        return;
    }
    for (const auto& root : m_menuRoots) {
        if (platform::GameObject* object = root.Get()) {
            for (UIMenu* menu : object->GetComponentsInChildren<UIMenu>(true)) {
                Register(menu);
            }
        }
    }
}

void UIController::Register(UIMenu* menu) {
    // A menu without an element is left out entirely; Reset relies on this when it reads
    // UiElement() without a null test.
    if (!menu->HasUiElement()) {
        platform::Log::Info("Menu name failed: " + menu->GetGameObject()->GetName());
        return;
    }
    // The first menu under a name wins. A later one with the same name is in neither collection,
    // so it cannot be opened by name and Reset does not touch it.
    if (m_menus.try_emplace(menu->MenuName(), menu).second) {
        m_registered.emplace_back(menu);
    }
}

UIMenu* UIController::GetMenu(std::string_view menuName) const {
    const auto found = m_menus.find(std::string(menuName));
    // A name whose menu has since been destroyed fails like an unknown one, because the map keeps
    // the emptied Ref.
    if (found == m_menus.end() || !found->second) {
        platform::Log::Error("UIController error - no menu registered under the name: " +
                             std::string(menuName));
        return nullptr;
    }
    return found->second.Get();
}

// Must run before the top or the emptiness of either list is judged: a destroyed top entry would
// make TopDialog return null although dialogs lie below it, and a destroyed queue entry would be
// served as a null menu.
void UIController::DropDestroyed() {
    std::erase_if(m_dialogStack, [](const platform::Ref<UIMenu>& entry) { return !entry; });
    std::erase_if(m_dialogQueue, [](const platform::Ref<UIMenu>& entry) { return !entry; });
}

bool UIController::IsStacked(const UIMenu* menu) const {
    return Holds(m_dialogStack, menu);
}

bool UIController::IsQueued(const UIMenu* menu) const {
    return Holds(m_dialogQueue, menu);
}

UIMenu* UIController::TopDialog() const {
    return m_dialogStack.empty() ? nullptr : m_dialogStack.back().Get();
}

namespace {

std::vector<std::string> NamesOf(const std::vector<platform::Ref<UIMenu>>& menus) {
    std::vector<std::string> names;
    for (const auto& menu : menus) {
        if (menu) {
            names.push_back(menu->MenuName());
        }
    }
    return names;
}

} // namespace

std::vector<std::string> UIController::StackNames() const {
    return NamesOf(m_dialogStack);
}

std::vector<std::string> UIController::QueueNames() const {
    return NamesOf(m_dialogQueue);
}

bool UIController::CanOpen(const UIMenu* menu, std::string_view menuName) const {
    if (IsStacked(menu)) {
        platform::Log::Error("UIController error - trying to open menu that's already in stack: " +
                             std::string(menuName));
        return false;
    }
    if (IsQueued(menu)) {
        platform::Log::Error("UIController error - trying to open menu that's already in queue: " +
                             std::string(menuName));
        return false;
    }
    return true;
}

void UIController::OpenDialog(std::string_view menuName, bool instant) {
    PushDialog(menuName, PushMode::Cover, instant);
}

void UIController::OpenDialog(DialogId dialog, bool instant) {
    OpenDialog(MenuNameOf(dialog), instant);
}

void UIController::OpenVehicleDialog(DialogId dialog, Vehicle& vehicle) {
    // A vehicle's icon comes back while its dialog is covered by another one; a tap on it then finds the
    // dialog still open underneath, and it stays as it is.
    const auto found = m_menus.find(std::string(MenuNameOf(dialog)));
    // Searches the map directly because GetMenu would log an error for a missing menu. A queued
    // dialog is left alone too, so a repeated tap does not open it a second time.
    if (found != m_menus.end() && (IsStacked(found->second.Get()) || IsQueued(found->second.Get()))) {
        return;
    }
    // Other dialog ids have no vehicle form and fall through without effect.
    if (dialog == DialogId::CarAsk) {
        DialogCarAsk::Show(vehicle.m_entityType, vehicle);
    } else if (dialog == DialogId::DeliveryTruckAsk) {
        DialogDeliveryTruckAsk::Show(vehicle.m_entityType, &vehicle, -1);
    } else if (dialog == DialogId::RevealCards) {
        DialogRevealCards::Show(vehicle.m_entityType, &vehicle);
    }
}

void UIController::CloseDialog(DialogId dialog, bool instant) {
    CloseDialog(MenuNameOf(dialog), instant);
}

bool UIController::IsOnScreen(DialogId dialog) const {
    const std::string_view name = MenuNameOf(dialog);
    // A missing menu is an ordinary "no" here, so the lookup avoids GetMenu and its error log.
    const auto found = name.empty() ? m_menus.end() : m_menus.find(std::string(name));
    return found != m_menus.end() && found->second && found->second->IsOnScreen();
}

void UIController::ReplaceDialog(std::string_view menuName, bool instant) {
    PushDialog(menuName, PushMode::ReplaceTop, instant);
}

void UIController::PushDialog(std::string_view menuName, PushMode mode, bool instant) {
    DropDestroyed();
    UIMenu* menu = GetMenu(menuName);
    // All checks come before the stack is touched, so a refused open leaves the current dialog on
    // screen.
    if (menu == nullptr || !CanOpen(menu, menuName)) {
        return;
    }
    if (UIMenu* top = TopDialog()) {
        // With A and B stacked, covering with C gives A, B, C, and closing C returns to B;
        // replacing gives A, C, and closing C returns to A.
        if (mode == PushMode::ReplaceTop) {
            m_dialogStack.pop_back();
        }
        // Hiding clears the dialog flag and showing sets it, so the old top must be hidden first;
        // the other way round the flag would read false with a dialog open.
        HideDialog(top, instant);
    }
    m_dialogStack.emplace_back(menu);
    ShowDialog(menu, instant);
}

void UIController::QueueDialog(std::string_view menuName, bool instant) {
    DropDestroyed();
    UIMenu* menu = GetMenu(menuName);
    if (menu == nullptr) {
        return;
    }
    // A waiting menu is shown only when CloseTopDialog empties the stack. With nothing stacked
    // there is nothing to wait for, and the dialog opens at once.
    if (!m_dialogStack.empty()) {
        m_dialogQueue.emplace_back(menu);
        return;
    }
    OpenDialog(menuName, instant);
}

void UIController::CloseDialog(std::string_view menuName, bool instant) {
    DropDestroyed();
    UIMenu* menu = GetMenu(menuName);
    if (menu == nullptr) {
        return;
    }
    if (TopDialog() == menu) {
        CloseTopDialog(instant);
        return;
    }
    // Closing a covered dialog by name is refused and the stack stays as it was; the dialogs above
    // it have to be closed first.
    if (IsStacked(menu)) {
        platform::Log::Error("UIController error - trying to close menu not on top of stack: " +
                             std::string(menuName));
        return;
    }
    const auto queued =
        std::find_if(m_dialogQueue.begin(), m_dialogQueue.end(),
                     [menu](const platform::Ref<UIMenu>& entry) { return entry.Get() == menu; });
    // A queued dialog has not been shown by the queue yet, so dropping its entry is enough and no
    // hide or sound follows.
    if (queued != m_dialogQueue.end()) {
        m_dialogQueue.erase(queued);
        return;
    }
    platform::Log::Error("UIController error - trying to close menu that's not in stack or queue: " +
                         std::string(menuName));
}

void UIController::CloseTopDialog(bool instant) {
    DropDestroyed();
    UIMenu* top = TopDialog();
    if (top == nullptr) {
        return;
    }
    // Only animated closes make the exit sound; instant ones are silent.
    if (!instant) {
        AudioManager::SoundPlay(AudioType::ClickExit);
    }
    m_dialogStack.pop_back();
    HideDialog(top, instant);
    // The stack goes before the queue: with A and B stacked and C queued, closing B shows A again,
    // and closing A then shows C.
    if (UIMenu* below = TopDialog()) {
        ShowDialog(below, instant);
        return;
    }
    if (m_dialogQueue.empty()) {
        return;
    }
    UIMenu* next = m_dialogQueue.front().Get();
    // The entry leaves the queue before it joins the stack, so the menu is not counted as waiting
    // while it is open.
    m_dialogQueue.erase(m_dialogQueue.begin());
    m_dialogStack.emplace_back(next);
    ShowDialog(next, instant);
}

bool UIController::HandleBackKey() {
    // The message box is asked first because it is handled outside the dialog stack and takes the
    // key from whatever dialog is open.
    if (UIMessage* messageBox = UIMessage::Instance; messageBox != nullptr && messageBox->IsInUse()) {
        messageBox->UICallback_Cancel();
        return true;
    }
    DropDestroyed();
    if (UIMenu* top = TopDialog()) {
        // A busy dialog ignores the key, yet true is still returned, so the caller does not take
        // the key as unused.
        if (!top->IsBusy()) {
            top->OnBackKey();
        }
        return true;
    }
    return false;
}

bool UIController::IsTopDialog(const UIMenu* menu) const {
    return menu != nullptr && TopDialog() == menu;
}

bool UIController::IsTopDialog(std::string_view menuName) const {
    const UIMenu* top = TopDialog();
    return top != nullptr && top->MenuName() == menuName;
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
    if (menu == nullptr) {
        return;
    }
    menu->ShowUiElement(instant);
    SetDialogInUse(true);
    UIBackground* background = UIBackground::Instance;
    if (UsesBackground(*menu)) {
        // A background already in use is left as it is, without being handed the new menu.
        // PushDialog and CloseTopDialog avoid that case between two such dialogs by hiding the old
        // one first.
        if (background != nullptr && !background->IsInUse()) {
            background->Show(menu, instant);
        }
        return;
    }
    // A menu that wants no background also removes one left up by another.
    HideBackground(instant);
}

void UIController::HideDialog(UIMenu* menu, bool instant) {
    if (menu == nullptr) {
        return;
    }
    menu->HideUiElement(instant);
    // The flag is a plain bool, not a count: it goes false even with dialogs left on the stack,
    // until ShowDialog sets it again for the next one.
    SetDialogInUse(false);
    if (UsesBackground(*menu)) {
        HideBackground(instant);
    }
}

void UIController::Reset() {
    // Both lists are emptied directly instead of through CloseTopDialog, which would show each
    // covered or queued dialog in turn and play sounds.
    m_dialogStack.clear();
    m_dialogQueue.clear();
    SetDialogInUse(false);
    for (const auto& menu : m_registered) {
        // Menus of other categories, such as overlays outside the dialog category, stay as they
        // are.
        if (menu && menu->UiElement()->Category() == UIMenu::CategoryDialog && menu->IsInUse()) {
            menu->HideUiElement(true);
        }
    }
}

bool UIController::IsUIBusy() const {
    // A waiting dialog counts as busy as well as an open one.
    if (!m_dialogStack.empty() || !m_dialogQueue.empty()) {
        return true;
    }
    const bool tutorial = GoalManager::Instance != nullptr && GoalManager::Instance->IsTutorial();
    // During the tutorial a partly hidden HUD does not count as busy; outside it, it does.
    if (!tutorial && HUDManager::Instance != nullptr && !HUDManager::Instance->HudShowingAll()) {
        return true;
    }
    if (RoadPlacement::Instance != nullptr && RoadPlacement::Instance->IsOpen()) {
        return true;
    }
    // The shop is asked separately, so it counts while on screen even if it is not on the stack.
    return UIShop::Instance != nullptr && UIShop::Instance->IsOnScreen();
}
