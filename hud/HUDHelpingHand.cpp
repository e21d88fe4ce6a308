/*
 * Points an animated hand at the button or building the player should use next, as chosen by Mode.
 * On each Update FindTarget returns a picture, a canvas point and an identity; Draw holds a new
 * target back for kTargetDelay and works out the swing, and ShowPicture enables the matching image
 * and places it. The finders keep no progress of their own: they look at which dialogs, buttons
 * and buildings exist at that moment, so the hand moves on as the player acts. With no target,
 * Draw gets Type::None, which hides the hand.
 */
#include "hud/HUDHelpingHand.h"

#include "buildings/Building.h"
#include "core/GameContext.h"
#include "core/ShopCategory.h"
#include "core/Utils.h"
#include "dialogs/DialogBuildingStatus.h"
#include "dialogs/DialogSupercharge.h"
#include "dialogs/UIShop.h"
#include "hud/HUDResourceBars.h"
#include "hud/UIInfo.h"
#include "hud/UIMenu.h"
#include "map/Map.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Ease.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIElement.h"
#include "progression/GoalManager.h"
#include "vehicles/SpawnerCitizenVehicles.h"
#include "vehicles/Vehicle.h"

#include <array>
#include <string>

using platform::Vector2;

namespace {

using Type = HUDHelpingHand::Type;

// Active, and not inside a HUD overlay or dialog that is hidden or hiding: those stay active off screen.
bool IsActive(const platform::RectTransform* rect) {
    if (rect == nullptr || !rect->GetGameObject()->ActiveInHierarchy()) {
        return false;
    }
    // Starts at the rect's own object and climbs to the root, so one hidden element anywhere above
    // is enough to rule the button out.
    for (const platform::Transform* node = rect->GetTransform(); node != nullptr; node = node->Parent()) {
        const auto* element = node->GetGameObject()->GetComponent<platform::UIElement>();
        if (element != nullptr && !element->IsVisible()) {
            return false;
        }
    }
    return true;
}

bool InUse(const UIMenu* menu) {
    return menu != nullptr && menu->IsInUse();
}

template <class Menu>
bool SingletonInUse() {
    return InUse(Menu::Instance);
}

// During the tutorial the hand waits until the task that set it is under way.
bool HandAllowed() {
    return GoalManager::Instance == nullptr || GoalManager::Instance->CanShowHelpingHand();
}

std::optional<Vector2> WorldToCanvas(platform::Vector3 world) {
    const platform::Camera* camera = GameContext::MainCamera();
    if (camera == nullptr) {
        return std::nullopt;
    }
    const platform::Vector3 screen = camera->WorldToScreenPoint(world);
    // A point at or behind the camera plane has no meaningful screen position, and projecting it
    // could put the hand over something unrelated.
    if (screen.z <= 0.0f) {
        return std::nullopt;
    }
    return Utils::ScreenSpaceToUICanvasSpace(Vector2(screen.x, screen.y));
}

const Building* FirstBuilding(EntityType type) {
    if (Map::Instance == nullptr) {
        return nullptr;
    }
    for (const auto& building : Map::Instance->GetBuildings(type)) {
        // Entries can be empty references, so this takes the first live building rather than the
        // first entry.
        if (building) {
            return building.Get();
        }
    }
    return nullptr;
}

// A building kind and the shop tab to open for it.
struct PlaceFirst {
    EntityType Building;
    ShopCategory Category;
};

// Modes 6 to 10: the first building of a kind.
constexpr std::array<PlaceFirst, 5> kPlaceFirst = {{{EntityType::House1, ShopCategory::Houses},
                                                    {EntityType::WorkplacePower1, ShopCategory::Workplaces},
                                                    {EntityType::WorkplaceFood1, ShopCategory::Workplaces},
                                                    {EntityType::WorkplaceRoad1, ShopCategory::Workplaces},
                                                    {EntityType::Recreation2, ShopCategory::Recreation}}};

} // namespace

void HUDHelpingHand::Awake() {
    SceneSingleton::Awake();
    if (Instance != this) {
        return;
    }
    if (auto* rect = GetComponent<platform::RectTransform>()) {
        rect->SetOffsetMin(Vector2(0.0f, 0.0f));
        rect->SetOffsetMax(Vector2(0.0f, 0.0f));
    }
    // Turns the pointer and touch images off until Draw has a target to show.
    ShowPicture(Type::None, Vector2(), 0.0f);
}

void HUDHelpingHand::Update() {
    if (GameContext::Instance != nullptr) {
        GameContext::Instance->AddScreenText("hand=" + std::to_string(Mode));
    }
    m_updatedThisFrame = false;
    if (HandAllowed()) {
        if (const std::optional<Target> target = FindTarget()) {
            Draw(target->Picture, target->Point, target->Identity);
        }
    }
    // Draw sets the flag, so this runs when the hand is not allowed or nothing was found. Drawing
    // None also replaces the remembered target, so the same target has to wait out the delay again
    // when it returns.
    if (!m_updatedThisFrame) {
        Draw(Type::None, Vector2(), 0);
    }
}

// The identities tell targets apart that share a picture, and Draw restarts its delay when one
// changes. They must therefore stay distinct between targets that should be told apart: 1 to 8, 10
// and 11 are fixed, the resource bars use 12 to 17 and the first buildings 600 to 1000. A mode
// with no case here gives no target.
std::optional<HUDHelpingHand::Target> HUDHelpingHand::FindTarget() const {
    switch (Mode) {
    case 1:
        return FrontCarTarget();
    case 2:
        return SuperchargeTarget();
    case 3:
        return UpgradeTarget();
    case 4:
        return DeliveryTarget();
    case 11: {
        const platform::RectTransform* road = m_hudButtonRoadPlacement.Get();
        if (!IsActive(road)) {
            return std::nullopt;
        }
        // The point is given as a share of the button's size: (0.5, 1) is the middle of its top
        // edge, where a hand pointing down belongs. Hands pointing up use the bottom edge, (0.5,
        // 0), and hands pointing left the right edge, (1, 0.5).
        return Target{Type::PointDown, Utils::GetPointInUICanvas(*road, Vector2(0.5f, 1.0f)), 11};
    }
    default:
        break;
    }
    if (Mode >= 6 && Mode <= 10) {
        return FirstBuildingTarget();
    }
    if (Mode >= 100 && Mode <= 105) {
        return ResourceBarTarget();
    }
    return std::nullopt;
}

// Above the front car's marker, only while its collect bubble offers the citizen.
std::optional<HUDHelpingHand::Target> HUDHelpingHand::FrontCarTarget() const {
    if (SpawnerCitizenVehicles::Instance == nullptr) {
        return std::nullopt;
    }
    const Vehicle* car = SpawnerCitizenVehicles::Instance->FrontOfQueue();
    // The widget may be missing or of another kind; the cast then yields null and there is no
    // target.
    const auto* marker = car != nullptr ? dynamic_cast<const UIInfo*>(car->InfoWidget()) : nullptr;
    if (marker == nullptr || !marker->IsCollectShown()) {
        return std::nullopt;
    }
    // Raised in world space before projecting, so the gap above the marker follows the camera's
    // view rather than being a fixed distance on the canvas.
    const platform::Vector3 above = marker->GetTransform()->Position() + platform::Vector3::Up() * 1.5f;
    if (const auto point = WorldToCanvas(above)) {
        return Target{Type::PointDown, *point, 1};
    }
    return std::nullopt;
}

std::optional<HUDHelpingHand::Target> HUDHelpingHand::SuperchargeTarget() const {
    // The later step is tested first. A visible supercharge button wins; an open supercharge
    // dialog gives no target; otherwise the hand sends the player to the first power plant.
    if (const platform::RectTransform* button = m_buildingButtonSupercharge.Get(); IsActive(button)) {
        return Target{Type::PointUp, Utils::GetPointInUICanvas(*button, Vector2(0.5f, 0.0f)), 2};
    }
    if (SingletonInUse<DialogSupercharge>()) {
        return std::nullopt;
    }
    if (const Building* plant = FirstBuilding(EntityType::WorkplacePower1)) {
        if (const auto point = WorldToCanvas(plant->TopPosition)) {
            return Target{Type::PointDown, *point, 3};
        }
    }
    return std::nullopt;
}

std::optional<HUDHelpingHand::Target> HUDHelpingHand::UpgradeTarget() const {
    if (SingletonInUse<DialogBuildingStatus>()) {
        const platform::RectTransform* button = m_buildingButtonUpgrade.Get();
        // While the dialog is open a hidden button ends the search, so the hand does not point at
        // a house behind the dialog.
        if (!IsActive(button)) {
            return std::nullopt;
        }
        return Target{Type::PointUp, Utils::GetPointInUICanvas(*button, Vector2(0.5f, 0.0f)), 4};
    }
    if (const Building* house = FirstBuilding(EntityType::House1)) {
        if (const auto point = WorldToCanvas(house->TopPosition)) {
            return Target{Type::PointDown, *point, 5};
        }
    }
    return std::nullopt;
}

std::optional<HUDHelpingHand::Target> HUDHelpingHand::DeliveryTarget() const {
    const auto pointUp = [](const platform::RectTransform* button, int identity) -> std::optional<Target> {
        if (button == nullptr) {
            return std::nullopt;
        }
        return Target{Type::PointUp, Utils::GetPointInUICanvas(*button, Vector2(0.5f, 0.0f)), identity};
    };
    // Tested from the last step back to the first: the truck's confirm button, the first order
    // slot, then the HUD buttons. An open dialog settles the answer even when its button is
    // missing, which keeps the hand off the HUD behind it.
    if (InUse(m_deliveryTruckDialog.Get())) {
        return pointUp(m_deliveryButtonConfirm.Get(), 7);
    }
    if (InUse(m_deliveriesDialog.Get())) {
        return pointUp(m_deliveryButtonOrderSlot1.Get(), 6);
    }
    if (const platform::RectTransform* express = m_hudButtonExpressDelivery.Get(); IsActive(express)) {
        return Target{Type::PointLeft, Utils::GetPointInUICanvas(*express, Vector2(1.0f, 0.5f)), 10};
    }
    if (const platform::RectTransform* status = m_hudButtonDeliveryStatus.Get(); IsActive(status)) {
        return Target{Type::PointLeft, Utils::GetPointInUICanvas(*status, Vector2(1.0f, 0.5f)), 8};
    }
    return std::nullopt;
}

std::optional<HUDHelpingHand::Target> HUDHelpingHand::FirstBuildingTarget() const {
    // FindTarget calls this for modes 6 to 10 only, which keeps the index within 0 to 4. Mode 7,
    // for example, picks WorkplacePower1 in the Workplaces tab.
    const PlaceFirst& kind = kPlaceFirst[static_cast<size_t>(Mode - 6)];
    // Once such a building exists the step is done and the hand goes away.
    if (FirstBuilding(kind.Building) != nullptr) {
        return std::nullopt;
    }
    const platform::RectTransform* target = nullptr;
    if (UIShop::Instance != nullptr && UIShop::Instance->IsOnScreen()) {
        const UIShop& shop = *UIShop::Instance;
        // With the right tab open the hand points at the building's card, with another tab open at
        // the tab to switch to.
        target = shop.GetOpenTabCategory() == kind.Category ? shop.GetRectTransformOfCard(kind.Building)
                                                            : shop.GetRectTransformOfTab(kind.Category);
    } else if (const platform::RectTransform* button = m_hudButtonShop.Get(); IsActive(button)) {
        target = button;
    }
    if (target == nullptr) {
        return std::nullopt;
    }
    // Shop button, tab and card share one identity, 700 for mode 7, so moving between them does
    // not restart the delay.
    return Target{Type::PointDown, Utils::GetPointInUICanvas(*target, Vector2(0.5f, 1.0f)), Mode * 100};
}

std::optional<HUDHelpingHand::Target> HUDHelpingHand::ResourceBarTarget() const {
    if (HUDResourceBars::Instance == nullptr) {
        return std::nullopt;
    }
    // Even offsets mean a whole bar and odd ones its notch, two modes to a bar: 100 is bar 0, 101
    // its notch, and 105 gives 5 / 2 = 2, the notch of bar 2. The modes up to 105 thus need three
    // bars.
    const int offset = Mode - 100;
    const HUDResourceBars::Bar& bar = HUDResourceBars::Instance->m_bars[static_cast<size_t>(offset / 2)];
    const bool notch = offset % 2 == 1;
    const platform::GameObject* root = bar.m_root.Get();
    const platform::RectTransform* rect =
        notch ? bar.m_notch.Get()
              : (root != nullptr ? root->GetComponent<platform::RectTransform>() : nullptr);
    if (!IsActive(rect)) {
        return std::nullopt;
    }
    return Target{Type::PointUp, Utils::GetPointInUICanvas(*rect, Vector2(0.5f, 0.0f)), 12 + offset};
}

void HUDHelpingHand::Draw(Type type, Vector2 point, int identity) {
    const float delta = platform::Time::UnscaledDeltaTime();
    if (type == m_lastType && identity == m_lastSubType) {
        if (m_delayTimer > 0.0f) {
            m_delayTimer -= delta;
        }
    } else {
        m_lastType = type;
        m_lastSubType = identity;
        m_timer = 0.0f;
        // This frame already counts towards the wait, hence the subtraction.
        m_delayTimer = kTargetDelay - delta;
    }
    if (m_delayTimer > 0.0f) {
        m_timer = 0.0f;
        // Only the local copy changes. m_lastType keeps the real target; storing None there would
        // make the next frame look like a new target and the delay would not run out. The timer is
        // held at zero so that the swing begins afresh when the hand appears.
        type = Type::None;
    }
    m_timer += delta;
    // The swing starts near k = 1, away from the target, and reaches 0 on it halfway through. The
    // factor 2 makes m_moveRate full swings per second: at a rate of 1, k is 0 after half a second
    // and back at 1 after one second.
    const float k = platform::Easing::Evaluate(
        platform::Ease::SineEaseInOut, 1.0f - platform::Mathf::PingPong(m_timer * m_moveRate * 2.0f, 1.0f));
    ShowPicture(type, point, k);
    m_updatedThisFrame = true;
}

void HUDHelpingHand::ShowPicture(Type type, Vector2 point, float k) {
    const std::array<std::pair<Type, platform::Image*>, 4> pointers = {
        {{Type::PointUp, m_imagePointUp.Get()},
         {Type::PointDown, m_imagePointDown.Get()},
         {Type::PointLeft, m_imagePointLeft.Get()},
         {Type::PointRight, m_imagePointRight.Get()}}};
    platform::Image* shown = nullptr;
    // Goes through the whole list even after a match, so that the picture of the previous target
    // is switched off.
    for (const auto& [pictureType, image] : pointers) {
        if (image == nullptr) {
            continue;
        }
        const bool on = pictureType == type;
        image->SetEnabled(on);
        if (on) {
            shown = image;
        }
    }
    for (platform::Image* touch : {m_imageTouchOff.Get(), m_imageTouchOn.Get()}) {
        if (touch != nullptr) {
            touch->SetEnabled(false);
        }
    }
    // Records what is really on screen: None when the wanted picture has no image.
    m_drawnType = shown != nullptr ? type : Type::None;
    if (shown == nullptr) {
        return;
    }
    // The offset leads away from the target, against the pointing direction: a hand pointing up
    // rests below its point, one pointing down above it.
    Vector2 offset;
    switch (type) {
    case Type::PointUp:
        offset = Vector2(0.0f, -m_moveDist);
        break;
    case Type::PointDown:
        offset = Vector2(0.0f, m_moveDist);
        break;
    default:
        offset = Vector2(m_moveDist, 0.0f);
        break;
    }
    m_drawnPosition = point + offset * k;
    // The same k drives position and shade. At k = 0 the hand is on the point and white; at k = 1
    // it is m_moveDist away and darkened to 0.7.
    const float grey = 1.0f - 0.3f * k;
    shown->SetColor(platform::Color(grey, grey, grey, 1.0f));
    if (auto* rect = shown->GetComponent<platform::RectTransform>()) {
        rect->SetAnchoredPosition(m_drawnPosition);
        rect->SetSizeDelta(Vector2(m_handSize, m_handSize));
    }
}
