#include "support/PlayerTaps.h"

#include "buildings/Building.h"
#include "buildings/BuildingPlacement.h"
#include "core/GameContext.h"
#include "dialogs/DialogCarAsk.h"
#include "dialogs/DialogDeliveries.h"
#include "dialogs/DialogDeliverySlot.h"
#include "dialogs/DialogDeliveryTruckAsk.h"
#include "dialogs/DialogRevealCards.h"
#include "dialogs/UICard.h"
#include "dialogs/UIShop.h"
#include "dialogs/UIShopItem.h"
#include "hud/HUDAssistant.h"
#include "hud/HUDPlacementMode.h"
#include "hud/UIController.h"
#include "hud/UIInfo.h"
#include "hud/UIMenu.h"
#include "map/Map.h"
#include "platform/input/Key.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiSystem.h"
#include "render/CameraController.h"
#include "support/TaskDialogTaps.h"
#include "vehicles/DeliverySlot.h"
#include "vehicles/SpawnerCitizenVehicles.h"
#include "vehicles/SpawnerRewardDeliveries.h"
#include "vehicles/Vehicle.h"

#include <algorithm>
#include <cmath>

namespace scenario {

namespace {

// Frames for the shop to open and a tab to slide in.
constexpr int kShopSettleFrames = 40;
constexpr int kCardDragFrames = 30;
// Just past the world controls' drag threshold (5 mm, 19 pixels at the headless screen's density), and a
// swing well past it.
constexpr float kShortDragPixels = 25.0f;
constexpr float kSwingPixels = 60.0f;
constexpr float kAboveShopPixels = 150.0f;
// Past the reveal's 0.2 s debounce between taps.
constexpr int kRevealGapFrames = 10;
// Out of the HUD's way: within this share of the screen's size from its middle.
constexpr float kMiddleShare = 0.25f;
// A drag to the middle starts at most this share of the screen away from it, and a few of them bring a
// place from off the screen.
constexpr float kPanReach = 0.3f;
// A short drag, held longer than the camera's patience with a followed car, lets the car go.
constexpr float kFollowBreakShare = 0.1f;
constexpr int kMaxPansToMiddle = 4;
// A pan's glide dies down.
constexpr int kSettleFrames = 40;
// Held past the world controls' half-second long touch.
constexpr int kLongPressFrames = 45;
// The lifted building rises and the camera frames it.
constexpr int kLiftFrames = 70;

const UIInfo* InfoOf(const platform::Component* widget) {
    return dynamic_cast<const UIInfo*>(widget);
}

UIShopItem* CardInTab(int tab, EntityType type) {
    for (UIShopItem* item : UIShop::Instance->TabItems(tab)) {
        if (item != nullptr && item->m_entityType == type && IsShown(item)) {
            return item;
        }
    }
    return nullptr;
}

} // namespace

bool OffersCollect(const platform::Component* widget) {
    const UIInfo* info = InfoOf(widget);
    return info != nullptr && info->GetRequested().group == UIInfo::Group::Collect &&
           IsShown(info->CollectDialog.Get());
}

bool IsShown(const platform::Component* component) {
    return component != nullptr && component->GetGameObject()->ActiveInHierarchy();
}

platform::Vector2 UiCentre(const platform::Component& component) {
    const auto* rect = component.GetComponent<platform::RectTransform>();
    const auto* canvas = component.GetComponentInParent<platform::Canvas>(true);
    const platform::Camera* camera = canvas != nullptr ? canvas->EventCamera() : nullptr;
    const platform::Rect screen = platform::UiGeometry::ScreenRect(*rect, camera);
    return {screen.x + screen.width * 0.5f, screen.y + screen.height * 0.5f};
}

platform::Vector2 ScreenOfWorld(platform::Vector3 world) {
    const platform::Vector3 screen = GameContext::MainCamera()->WorldToScreenPoint(world);
    return {screen.x, screen.y};
}

platform::Vector2 ScreenOfTile(Vector2i tile) {
    return ScreenOfWorld(Map::Instance->TilePosToWorldPos(tile));
}

void TapScreen(Scenario& scenario, platform::Vector2 point) {
    scenario.Script().Tap(point);
    scenario.RunFrames(kTapFrames);
}

bool TapUi(Scenario& scenario, const platform::Component* component) {
    if (!IsShown(component)) {
        return false;
    }
    TapScreen(scenario, UiCentre(*component));
    return true;
}

platform::GameObject* FindShown(const platform::GameObject& root, std::string_view name) {
    const platform::Transform* transform = root.GetTransform();
    for (std::size_t i = 0; i < transform->ChildCount(); ++i) {
        platform::GameObject* child = transform->GetChild(i)->GetGameObject();
        if (!child->ActiveInHierarchy()) {
            continue;
        }
        if (child->GetName() == name) {
            return child;
        }
        if (platform::GameObject* found = FindShown(*child, name)) {
            return found;
        }
    }
    return nullptr;
}

bool TapTopDialogButton(Scenario& scenario, std::string_view name) {
    const UIMenu* top = UIController::Instance != nullptr ? UIController::Instance->TopDialog() : nullptr;
    if (top == nullptr || !top->IsInUse()) {
        return false;
    }
    platform::GameObject* button = FindShown(*top->GetGameObject(), name);
    return button != nullptr && TapUi(scenario, button->GetComponent<platform::Button>());
}

bool BackOutOf(Scenario& scenario, std::string_view menuName) {
    if (UIController::Instance == nullptr || !UIController::Instance->IsTopDialog(menuName)) {
        return false;
    }
    scenario.Script().PressKey(platform::Key::Escape);
    scenario.RunFrames(kTapFrames);
    return true;
}

bool TapHudButton(Scenario& scenario, std::string_view name) {
    const platform::GameObject* corner = platform::GameObject::Find("ButtonShop");
    platform::GameObject* button = corner != nullptr ? FindShown(*corner, name) : nullptr;
    return button != nullptr && TapUi(scenario, button->GetComponent<platform::Button>());
}

bool TapAdvisor(Scenario& scenario) {
    HUDAssistant* advisor = HUDAssistant::Instance;
    if (advisor == nullptr || !HUDAssistant::TipSequenceRunning || !advisor->IsInUse()) {
        return false;
    }
    return TapUi(scenario, advisor);
}

// Scrolls the card's row until the card's middle shows in the row's window, as a player swipes to a card
// beyond the edge; the row cuts what stands outside, so a card there takes no touch.
void ScrollIntoView(const UIShopItem& card) {
    platform::ScrollRect* scroll = card.GetGameObject()->GetComponentInParent<platform::ScrollRect>();
    if (scroll == nullptr) {
        return;
    }
    const auto inView = [&] {
        return platform::UiGeometry::ScreenRect(scroll->Viewport(), nullptr).Contains(UiCentre(card));
    };
    for (int step = 0; step <= 20 && !inView(); ++step) {
        scroll->StopMovement();
        scroll->SetHorizontalNormalizedPosition(static_cast<float>(step) / 20.0f);
    }
}

bool DragCardOutOfShop(Scenario& scenario, EntityType type) {
    if (!UIShop::Instance->IsInUse() && !TapHudButton(scenario, "Shop")) {
        return false;
    }
    scenario.RunFrames(kShopSettleFrames);
    UIShopItem* card = nullptr;
    for (int tab = 0; tab < UIShop::Instance->UsableTabs() && card == nullptr; ++tab) {
        if (UIShop::Instance->GetOpenTab() != tab) {
            if (UIShop::Instance->GetOpenTab() >= 0) {
                UIShop::Instance->OnBackButton();
                scenario.RunFrames(kShopSettleFrames);
            }
            if (!TapUi(scenario, UIShop::Instance->m_buttons[static_cast<std::size_t>(tab)].Get())) {
                continue;
            }
            scenario.RunFrames(kShopSettleFrames);
        }
        card = CardInTab(tab, type);
    }
    if (card == nullptr || !card->IsPlaceable()) {
        // An open shop does not count cards that land while it is up; the player closes it to look again.
        for (int i = 0; i < 2 && BackOutOf(scenario, "UIShop"); ++i) {
            scenario.RunFrames(kShopSettleFrames);
        }
        return false;
    }
    ScrollIntoView(*card);
    // Straight up out of the shop, wherever the camera looks; the tool then frames the building in hand.
    const platform::Vector2 from = UiCentre(*card);
    const platform::Vector2 above(from.x, UIShop::Instance->ItemsTopScreenY() + kAboveShopPixels);
    scenario.Script().Drag(from, above, kCardDragFrames);
    scenario.RunFrames(kCardDragFrames + kLiftFrames);
    return BuildingPlacement::Instance->SelectedBuildingForEdit() != nullptr;
}

bool DragShopCardToTile(Scenario& scenario, EntityType type, Vector2i tile) {
    if (!DragCardOutOfShop(scenario, type)) {
        return false;
    }
    // A second drag takes the building in hand to the tile.
    DragHeldBuilding(scenario, *BuildingPlacement::Instance->SelectedBuildingForEdit(), tile);
    return true;
}

void DragHeldBuilding(Scenario& scenario, const Building& building, Vector2i tile, ShortDrag shortDrag) {
    const platform::Vector2 from = ScreenOfWorld(building.GetTransform()->Position());
    const platform::Vector2 to = ScreenOfTile(tile);
    if (shortDrag == ShortDrag::SwingOut && (to - from).Magnitude() < kShortDragPixels) {
        const platform::Vector2 out = from + platform::Vector2(0.0f, kSwingPixels);
        std::vector<platform::Vector2> path;
        for (int i = 0; i <= kCardDragFrames; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(kCardDragFrames);
            path.push_back(t < 0.5f ? from + (out - from) * (t * 2.0f)
                                    : out + (to - out) * (t * 2.0f - 1.0f));
        }
        scenario.Script().Path(path);
    } else {
        scenario.Script().Drag(from, to, kCardDragFrames);
    }
    scenario.RunFrames(kCardDragFrames + kTapFrames);
}

bool TapPlacementConfirm(Scenario& scenario) {
    HUDPlacementMode* hud = HUDPlacementMode::Instance;
    return hud != nullptr && hud->m_confirmObject &&
           TapUi(scenario, hud->m_confirmObject->GetComponent<platform::Button>());
}

bool TapPlacementCancel(Scenario& scenario) {
    HUDPlacementMode* hud = HUDPlacementMode::Instance;
    return hud != nullptr && hud->m_cancelObject &&
           TapUi(scenario, hud->m_cancelObject->GetComponent<platform::Button>());
}

bool LongPressAndDragBuilding(Scenario& scenario, const Building& building, Vector2i tile) {
    BringToMiddle(scenario, building.GetTransform()->Position());
    scenario.Script().LongPress(ScreenOfWorld(building.GetTransform()->Position()), kLongPressFrames);
    scenario.RunFrames(kLongPressFrames + kLiftFrames);
    if (BuildingPlacement::Instance->SelectedBuildingForEdit() != &building) {
        return false;
    }
    DragHeldBuilding(scenario, building, tile);
    return true;
}

void StrokeTiles(Scenario& scenario, const std::vector<Vector2i>& tiles) {
    const int finger = scenario.Input().NewFingerId();
    for (Vector2i tile : tiles) {
        for (int i = 0; i < 2; ++i) {
            scenario.Input().Frame(scenario.Input().Playhead()).AddTouch(finger, ScreenOfTile(tile));
            scenario.RunFrames(1);
        }
    }
    scenario.RunFrames(1);
}

void PanCamera(Scenario& scenario, platform::Vector2 from, platform::Vector2 to) {
    scenario.Script().Drag(from, to, kCardDragFrames);
    scenario.RunFrames(kCardDragFrames + kTapFrames);
}

void StopFollowing(Scenario& scenario) {
    if (CameraController::Instance == nullptr || !CameraController::Instance->HasTrackingTarget()) {
        return;
    }
    const platform::Vector2 middle(static_cast<float>(platform::Screen::Width()) * 0.5f,
                                   static_cast<float>(platform::Screen::Height()) * 0.5f);
    PanCamera(scenario, middle, middle + platform::Vector2(0.0f, middle.y * kFollowBreakShare));
    scenario.RunFrames(kSettleFrames);
}

namespace {

// Drags, each starting towards the point or in the middle, until the point is near the middle.
void DragTowardsMiddle(Scenario& scenario, platform::Vector3 world, bool fromMiddle) {
    const platform::Vector2 size(static_cast<float>(platform::Screen::Width()),
                                 static_cast<float>(platform::Screen::Height()));
    const platform::Vector2 middle = size * 0.5f;
    for (int drag = 0; drag < kMaxPansToMiddle; ++drag) {
        const platform::Vector3 screen = GameContext::MainCamera()->WorldToScreenPoint(world);
        platform::Vector2 offset = platform::Vector2(screen.x, screen.y) - middle;
        // A point behind the camera (the camera panned far off) projects mirrored through the middle: the
        // drags go the other way, as far as they reach.
        if (screen.z <= 0.0f) {
            offset = offset * (-size.x / std::max(offset.Magnitude(), 1.0f));
        } else if (std::abs(offset.x) < size.x * kMiddleShare && std::abs(offset.y) < size.y * kMiddleShare) {
            return;
        }
        // A finger starts on the screen, short of the horizon: a place farther off takes several drags.
        const float reach = std::min({1.0f, std::abs(size.x * kPanReach / std::max(std::abs(offset.x), 1.0f)),
                                      std::abs(size.y * kPanReach / std::max(std::abs(offset.y), 1.0f))});
        if (fromMiddle) {
            PanCamera(scenario, middle, middle - offset * reach);
        } else {
            PanCamera(scenario, middle + offset * reach, middle);
        }
        scenario.RunFrames(kSettleFrames);
    }
}

} // namespace

void BringToMiddle(Scenario& scenario, platform::Vector3 world) {
    DragTowardsMiddle(scenario, world, false);
}

void BringToMiddleFromMiddle(Scenario& scenario, platform::Vector3 world) {
    DragTowardsMiddle(scenario, world, true);
}

namespace {

bool TapCollectOf(Scenario& scenario, const platform::Component* widget) {
    return OffersCollect(widget) && TapUi(scenario, InfoOf(widget)->CollectDialog.Get());
}

} // namespace

bool TapBuildingBubble(Scenario& scenario, const Building& building) {
    if (!OffersCollect(building.InfoPanel())) {
        return false;
    }
    BringToMiddle(scenario, building.GetTransform()->Position());
    return TapCollectOf(scenario, building.InfoPanel());
}

bool TapVehicleCollect(Scenario& scenario, const Vehicle& vehicle) {
    return TapCollectOf(scenario, vehicle.InfoWidget());
}

Vehicle* QueuedCarOffering() {
    Vehicle* front = SpawnerCitizenVehicles::Instance != nullptr
                         ? SpawnerCitizenVehicles::Instance->FrontOfQueue()
                         : nullptr;
    return front != nullptr && OffersCollect(front->InfoWidget()) ? front : nullptr;
}

Vehicle* ParkedTruckOffering() {
    for (const platform::Ref<Vehicle>& ref : Map::Instance->AllVehicles()) {
        Vehicle* truck = ref.Get();
        if (truck != nullptr &&
            (truck->m_driveType == Vehicle::DriveType::RewardDelivery ||
             truck->m_driveType == Vehicle::DriveType::AutoDelivery) &&
            truck->ParkedAtBuilding() != nullptr && OffersCollect(truck->InfoWidget())) {
            return truck;
        }
    }
    return nullptr;
}

bool WelcomeFrontCitizen(Scenario& scenario) {
    DialogCarAsk* dialog = DialogCarAsk::Instance;
    if (dialog == nullptr) {
        return false;
    }
    // A tap on the front car opens the entry dialog; one still open from before is answered as it stands.
    if (!dialog->IsInUse()) {
        const Vehicle* car = QueuedCarOffering();
        if (car == nullptr || !TapVehicleCollect(scenario, *car) || !dialog->IsInUse()) {
            return false;
        }
    }
    // The accept button lets the citizen in once the happy jump has ended.
    if (!TapUi(scenario, dialog->m_acceptButton.Get())) {
        return false;
    }
    return scenario.RunUntil([dialog] { return !dialog->IsJumping(); }, 120);
}

bool OpenParkedDelivery(Scenario& scenario) {
    const Vehicle* truck = ParkedTruckOffering();
    return truck != nullptr && TapVehicleCollect(scenario, *truck);
}

bool RevealNextCard(Scenario& scenario) {
    DialogRevealCards* reveal = DialogRevealCards::Instance;
    if (reveal == nullptr || !reveal->IsOnScreen()) {
        return false;
    }
    const bool tapped = reveal->IsChoiceOpen() ? TapUi(scenario, reveal->m_cardLeft.Get())
                                               : TapUi(scenario, reveal->m_UICard.Get());
    scenario.RunFrames(kRevealGapFrames);
    return tapped;
}

bool OrderRewardTruck(Scenario& scenario) {
    const auto& slots = SpawnerRewardDeliveries::Instance->Slots();
    const auto ready = std::find_if(slots.begin(), slots.end(),
                                    [](const DeliverySlot& slot) { return slot.IsReadyToOrder(); });
    if (DialogDeliveryTruckAsk::Instance != nullptr && DialogDeliveryTruckAsk::Instance->IsOnScreen()) {
        // Once ordered, the same button would pay to speed the truck up.
        return ready != slots.end() ? TapUi(scenario, DialogDeliveryTruckAsk::Instance->m_orderButton.Get())
                                    : BackOutOf(scenario, "DialogDeliveryTruckAsk");
    }
    if (DialogDeliveries::Instance != nullptr && DialogDeliveries::Instance->IsOnScreen()) {
        for (const platform::Ref<DialogDeliverySlot>& row : DialogDeliveries::Instance->m_rewardSlots) {
            if (row && row->Slot() != nullptr && row->Slot()->IsReadyToOrder()) {
                return TapUi(scenario, row->m_button.Get());
            }
        }
        return BackOutOf(scenario, "DialogDeliveries");
    }
    if (ready == slots.end()) {
        return false;
    }
    const platform::GameObject* panel = platform::GameObject::Find("HUDDeliveries");
    return panel != nullptr && TapUi(scenario, panel->GetComponentInChildren<platform::Button>());
}

bool DismissTaskDialog(Scenario& scenario) {
    if (!TapTaskDialog(scenario)) {
        return false;
    }
    scenario.RunFrames(kTapFrames);
    return true;
}

} // namespace scenario
