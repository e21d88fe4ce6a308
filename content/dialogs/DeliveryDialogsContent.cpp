/*
 * Builds the deliveries overview and the single-truck dialog as trees of UI objects. Both
 * factories take the same path: a root stretched over the canvas gets the dialog component, a
 * titled panel goes under it, and each widget the dialog is to drive is stored in one of its
 * members. The component has to exist before the widgets, because the members and the button
 * callbacks both point at it. Most timers, costs and counts start empty or at a placeholder, and
 * widgets for different states are laid over one another. Background sprites are shared by name
 * through the sprite atlas.
 */
#include "content/dialogs/DeliveryDialogsContent.h"

#include "content/hud/HUDSprites.h"
#include "content/ui/MenuSprites.h"
#include "content/ui/UiBuilder.h"
#include "content/vehicles/VehiclePictures.h"
#include "dialogs/DialogDeliveries.h"
#include "dialogs/DialogDeliverySlot.h"
#include "dialogs/DialogDeliveryTruckAsk.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/SpriteImage.h"
#include "platform/ui/Text.h"
#include "progression/Currency.h"
#include "vehicles/DeliveryData.h"

#include <string>

using platform::Color;
using platform::TextAnchor;
using platform::Vector2;
using namespace UiBuilder;

namespace {

constexpr Color kGold{1.0f, 0.84f, 0.02f, 1.0f};
constexpr Color kRow{0.93f, 0.95f, 0.98f, 1.0f};
constexpr Color kFillBack{0.82f, 0.85f, 0.9f, 1.0f};
constexpr Color kFill{0.36f, 0.68f, 0.42f, 1.0f};
constexpr Color kCollect{0.98f, 0.78f, 0.2f, 1.0f};
constexpr Color kRoad{0.35f, 0.37f, 0.42f, 1.0f};
// Indexed by the rarity number CreateTruckAsk passes: 0 common, 1 rare, 2 epic, 3 legendary.
// Reordering the colours without those calls would tint the wrong cards.
constexpr Color kRarity[4] = {{0.55f, 0.58f, 0.62f, 1.0f},
                              {0.3f, 0.55f, 0.95f, 1.0f},
                              {0.7f, 0.35f, 0.9f, 1.0f},
                              {0.98f, 0.66f, 0.15f, 1.0f}};

// The atlas looks a sprite up by name alone, and the colour is baked in when it is first made. A
// new colour therefore needs a new name, or the earlier sprite comes back. The 18-unit borders are
// wider than the 14-unit corner radius, so only the flat 28-unit middle stretches and the corners
// keep their shape.
platform::SpritePtr Rounded(const std::string& name, Color color) {
    return platform::SpriteAtlas::Current().FindOrAdd(
        name, [color] { return platform::SpriteImage::RoundedRectangle(64, 64, 14.0f, color); },
        {18.0f, 18.0f, 18.0f, 18.0f});
}

// The anchors are fractions of the parent. A text from (0.2, 0) to (1, 1), for example, leaves the
// left fifth free, which is where the slot rows put their truck picture.
platform::Text* TextAt(platform::Transform* parent, const std::string& name, Vector2 anchorMin,
                       Vector2 anchorMax, const std::string& text, int size = kBodyFontSize,
                       Color color = kDarkText, TextAnchor anchor = TextAnchor::MiddleCenter) {
    return AddText(Stretch(name, parent, anchorMin, anchorMax), text, size, anchor, color, true);
}

// An empty box with no image of its own. It gives several widgets one GameObject through which
// they can be shown or hidden together.
platform::GameObject* Group(platform::Transform* parent, const std::string& name, Vector2 anchorMin,
                            Vector2 anchorMax) {
    return Stretch(name, parent, anchorMin, anchorMax)->GetGameObject();
}

// Returns the panel and not the area under the title, so children anchored by fractions must stay
// clear of the top 64 units themselves. The title text is handed out only when the caller passes a
// place for it.
platform::Transform* TitledPanel(platform::Transform* root, const MenuSprites& sprites, Vector2 size,
                                 const std::string& title, platform::Text** titleOut = nullptr) {
    platform::RectTransform* panel =
        Fixed("Panel", root, Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f), size, Vector2());
    AddImage(panel, sprites.Panel, Color::White(), true);
    platform::RectTransform* bar =
        Stretch("Titlebar", panel->GetTransform(), Vector2(0.0f, 1.0f), Vector2(1.0f, 1.0f));
    // Both anchors lie on the panel's top edge, which alone would give a bar of no height. Pulling
    // the lower offset down by 64 makes it 64 units tall at the full panel width.
    bar->SetOffsetMin(Vector2(0.0f, -64.0f));
    AddImage(bar, sprites.TitleBar, Color::White(), false);
    platform::Text* text = TextAt(bar->GetTransform(), "Title", Vector2(0.1f, 0.0f), Vector2(0.9f, 1.0f),
                                  title, kHeadingFontSize, Color::White());
    if (titleOut != nullptr) {
        *titleOut = text;
    }
    return panel->GetTransform();
}

// A progress bar: its back, and a fill whose width the dialog sets.
platform::RectTransform* ProgressBar(platform::Transform* parent, Vector2 anchorMin, Vector2 anchorMax,
                                     platform::Image** backOut = nullptr,
                                     platform::Image** fillOut = nullptr) {
    platform::RectTransform* back = Stretch("Bar", parent, anchorMin, anchorMax);
    platform::Image* backImage = AddImage(back, Rounded("delivery_bar", Color::White()), kFillBack, false);
    // Anchor and pivot sit at the left middle, so a change of width moves only the right end and
    // the bar grows from the left. The 240 by 24 size is just a starting value.
    platform::RectTransform* fill = Fixed("Fill", back->GetTransform(), Vector2(0.0f, 0.5f),
                                          Vector2(0.0f, 0.5f), Vector2(240.0f, 24.0f), {});
    // Back and fill use the same white sprite and differ only in tint, so the fill can be
    // recoloured without another sprite. The two optional outputs serve callers that need the
    // images as well as the fill's rectangle.
    platform::Image* fillImage = AddImage(fill, Rounded("delivery_bar", Color::White()), kFill, false);
    if (backOut != nullptr) {
        *backOut = backImage;
    }
    if (fillOut != nullptr) {
        *fillOut = fillImage;
    }
    return fill;
}

// The strip covers the lowest 30% of its parent. In a slot row the parent is itself the lowest 30%
// of the row, so the road is 9% of the row's height. It ignores raycasts, so a tap on it reaches
// the button behind.
platform::RawImage* RoadTile(platform::Transform* parent) {
    platform::RectTransform* rect = Stretch("Road", parent, Vector2(0.0f, 0.0f), Vector2(1.0f, 0.3f));
    auto* road = rect->GetGameObject()->AddComponent<platform::RawImage>();
    road->SetColor(kRoad);
    road->SetRaycastTarget(false);
    return road;
}

// Wraps a method without arguments as a click handler. It keeps a Ref and tests it on each click,
// not a bare pointer, because the handler is held by the button and could be called when the
// target no longer exists; the click then does nothing.
template <typename T, typename M>
std::function<void()> Call(T* target, M method) {
    const platform::Ref<T> ref(target);
    return [ref, method] {
        if (ref) {
            (ref.Get()->*method)();
        }
    };
}

DialogDeliverySlot* SlotRow(platform::Transform* panel, int index, const HUDSprites& hud) {
    // Index 0 is the top row. The tops fall at 0.8, 0.6 and 0.4 and each row is 0.18 high, leaving
    // gaps of 0.02. The third row ends at 0.22, just above the free truck's panel at 0.2, so a
    // fourth would run into it.
    const float top = 0.8f - static_cast<float>(index) * 0.2f;
    platform::RectTransform* rect = Stretch("DeliverySlot" + std::to_string(index + 1), panel,
                                            Vector2(0.05f, top - 0.18f), Vector2(0.95f, top));
    auto* row = rect->GetGameObject()->AddComponent<DialogDeliverySlot>();
    // Each state has its own sprite name because the colour is part of the sprite. Only the
    // reserved and collect states get a separate pressed look.
    row->m_emptyBackgroundSprite = Rounded("delivery_row", kRow);
    row->m_reservedBackgroundSprite = Rounded("delivery_row_reserved", Color(0.36f, 0.52f, 0.82f, 1.0f));
    row->m_reservedBackgroundPressedSprite =
        Rounded("delivery_row_reserved_down", Color(0.28f, 0.42f, 0.7f, 1.0f));
    row->m_inProgressBackgroundSprite = Rounded("delivery_row_progress", Color(0.88f, 0.96f, 0.88f, 1.0f));
    row->m_collectBackgroundSprite = Rounded("delivery_row_collect", kCollect);
    row->m_collectBackgroundPressedSprite =
        Rounded("delivery_row_collect_down", Color(0.9f, 0.65f, 0.1f, 1.0f));
    // The button starts with the empty look for both normal and pressed, and with no label, since
    // the row's texts are laid over it as children.
    row->m_button = AddButton(rect, row->m_emptyBackgroundSprite, row->m_emptyBackgroundSprite, "",
                              kBodyFontSize, Call(row, &DialogDeliverySlot::OnButtonClick));
    // This is the image on the button's own object, so changing its sprite changes the face of the
    // whole row.
    row->m_buttonBackground = row->m_button->GetComponent<platform::Image>();
    platform::Transform* at = rect->GetTransform();
    // The picture runs from 16 to 88 units. A row is 90% of the 640-unit panel, or 576, so the
    // texts that begin at 0.2 start at about 115 and stay clear of it.
    row->m_truckImage = AddImage(Fixed("Truck", at, Vector2(0.0f, 0.5f), Vector2(0.0f, 0.5f),
                                       Vector2(72.0f, 48.0f), Vector2(16.0f, 0.0f)),
                                 hud.Truck, Color::White(), false);
    row->m_truckImage->SetPreserveAspect(true);
    // The widgets from here on belong to different states and share the same space, so they read
    // properly only when one state's set is visible. This function builds them all and hides none.
    row->m_emptyText = TextAt(at, "Empty", Vector2(0.0f, 0.0f), Vector2(1.0f, 1.0f), "Win trucks in tasks");
    row->m_status = TextAt(at, "Status", Vector2(0.2f, 0.0f), Vector2(1.0f, 1.0f), "Open");
    row->m_reservedTextContainer = Group(at, "Reserved", Vector2(0.2f, 0.5f), Vector2(1.0f, 1.0f));
    row->m_reservedText = TextAt(row->m_reservedTextContainer->GetTransform(), "Text", Vector2(0.0f, 0.0f),
                                 Vector2(1.0f, 1.0f), "", kBodyFontSize - 2);
    // The reserved timer has a container separate from the reserved text, so the lower half of the
    // row can be switched without touching the upper half.
    row->m_reservedTimerContainer = Group(at, "ReservedTimer", Vector2(0.2f, 0.0f), Vector2(1.0f, 0.5f));
    row->m_reservedTimer = TextAt(row->m_reservedTimerContainer->GetTransform(), "Timer", Vector2(0.0f, 0.0f),
                                  Vector2(1.0f, 1.0f), "", kBodyFontSize - 2);
    row->m_requestContainer = Group(at, "Request", Vector2(0.2f, 0.0f), Vector2(1.0f, 1.0f));
    TextAt(row->m_requestContainer->GetTransform(), "Label", Vector2(0.0f, 0.5f), Vector2(1.0f, 1.0f),
           "Order now");
    row->m_requestTimer = TextAt(row->m_requestContainer->GetTransform(), "Timer", Vector2(0.0f, 0.0f),
                                 Vector2(1.0f, 0.5f), "", kBodyFontSize - 2);
    // Takes the upper 70% of the row: timer and cost side by side on top, the bar beneath them.
    // The lower 30% is left for the road strip.
    row->m_inProgressContainer = Group(at, "InProgress", Vector2(0.2f, 0.3f), Vector2(1.0f, 1.0f));
    row->m_inProgressTimer = TextAt(row->m_inProgressContainer->GetTransform(), "Timer", Vector2(0.0f, 0.5f),
                                    Vector2(0.6f, 1.0f), "", kBodyFontSize - 2);
    row->m_inProgressCost = TextAt(row->m_inProgressContainer->GetTransform(), "Cost", Vector2(0.6f, 0.5f),
                                   Vector2(1.0f, 1.0f), "", kBodyFontSize - 2);
    row->m_inProgressFill =
        ProgressBar(row->m_inProgressContainer->GetTransform(), Vector2(0.0f, 0.05f), Vector2(0.9f, 0.45f));
    // A sibling of the in-progress container and not its child, so hiding that container leaves
    // the road visible unless this one is hidden too.
    row->m_inProgressMask = Group(at, "Mask", Vector2(0.2f, 0.0f), Vector2(1.0f, 0.3f));
    row->m_inProgressTile = RoadTile(row->m_inProgressMask->GetTransform());
    row->m_roadImage = row->m_inProgressTile->GetComponent<platform::Image>();
    return row;
}

// The free truck's own model seen side on, as it drives in; the HUD's truck when the vehicle table is
// missing.
platform::SpritePtr AutoTruckPicture(const HUDSprites& hud) {
    const DeliveryData* truck = VehiclePictures::FindTruck(EntityType::DeliveryTruckAuto);
    return truck != nullptr ? VehiclePictures::TruckSide("delivery_auto_truck", *truck) : hud.Truck;
}

// The free truck has no row component of its own. Its widgets are members of the overview dialog,
// which also receives the click, so the dialog is passed in to be filled.
void AutoPanel(platform::Transform* panel, DialogDeliveries& dialog, const HUDSprites& hud) {
    platform::RectTransform* rect = Stretch("AutoTruck", panel, Vector2(0.05f, 0.03f), Vector2(0.95f, 0.2f));
    dialog.m_autoBackgroundInProgress = Rounded("delivery_auto", kRow);
    dialog.m_autoBackgroundCollect = Rounded("delivery_auto_collect", kCollect);
    dialog.m_autoBackgroundDisabled = Rounded("delivery_auto_disabled", Color(0.7f, 0.72f, 0.76f, 1.0f));
    dialog.m_autoButton =
        AddButton(rect, dialog.m_autoBackgroundInProgress, dialog.m_autoBackgroundInProgress, "",
                  kBodyFontSize, Call(&dialog, &DialogDeliveries::OnAutoButtonClicked));
    dialog.m_autoBackground = dialog.m_autoButton->GetComponent<platform::Image>();
    platform::Transform* at = rect->GetTransform();
    const platform::SpritePtr picture = AutoTruckPicture(hud);
    // Makes one truck picture at a given distance from the left edge. All four use the same
    // sprite, fitted inside 64 by 44 without distortion.
    const auto truck = [&](const char* name, float x, Color tint) {
        platform::Image* image = AddImage(Fixed(name, at, Vector2(0.0f, 0.5f), Vector2(0.0f, 0.5f),
                                                Vector2(64.0f, 44.0f), Vector2(x, 0.0f)),
                                          picture, tint, false);
        image->SetPreserveAspect(true);
        return image->GetGameObject();
    };
    const Color dim{1.0f, 1.0f, 1.0f, 0.45f};
    // The en-route and arrived trucks stand in the same two places, so an arrived one can take
    // over from its dim twin without a jump. They span 12 to 76 and 80 to 144 units, clear of the
    // title, which starts at 0.3 of 576, about 173.
    dialog.m_autoTruckEnRoute1 = truck("EnRoute1", 12.0f, dim);
    dialog.m_autoTruckEnRoute2 = truck("EnRoute2", 80.0f, dim);
    dialog.m_autoTruckArrived1 = truck("Arrived1", 12.0f, Color::White());
    dialog.m_autoTruckArrived2 = truck("Arrived2", 80.0f, Color::White());
    TextAt(at, "Title", Vector2(0.3f, 0.55f), Vector2(0.65f, 1.0f), "Free truck");
    dialog.m_autoStatusText = TextAt(at, "Status", Vector2(0.65f, 0.55f), Vector2(1.0f, 1.0f), "Coming Soon");
    platform::Image* back = nullptr;
    platform::Image* fill = nullptr;
    // Here the dialog keeps the two images, which it needs for recolouring, and the returned
    // rectangle is dropped.
    ProgressBar(at, Vector2(0.3f, 0.12f), Vector2(0.7f, 0.45f), &back, &fill);
    dialog.m_autoFillBackground = back;
    dialog.m_autoFill = fill;
    dialog.m_timerContainer = Group(at, "Timer", Vector2(0.72f, 0.05f), Vector2(1.0f, 0.5f));
    dialog.m_autoTimerText = TextAt(dialog.m_timerContainer->GetTransform(), "Text", Vector2(0.0f, 0.0f),
                                    Vector2(1.0f, 1.0f), "", kBodyFontSize - 2);
    // The in-progress pair repeats the colours the bar was just built with, so the panel's first
    // look already matches that state. Change them here and in ProgressBar together.
    dialog.m_autoFillInProgressCol = kFill;
    dialog.m_autoFillBackgroundInProgressCol = kFillBack;
    dialog.m_autoFillCollectCol = kCollect;
    dialog.m_autoFillBackgroundCollectCol = Color(1.0f, 0.93f, 0.7f, 1.0f);
    dialog.m_autoStatusTextCollectCol = Color(0.55f, 0.3f, 0.0f, 1.0f);
}

// The card counts of one rarity: a coloured card and its "x" count.
platform::Ref<platform::GameObject> RarityCount(platform::Transform* parent, int rarity,
                                                platform::Ref<platform::Text>& count) {
    // The left edges fall at 0.05, 0.28, 0.51 and 0.74, and each box is 0.2 wide, so the last ends
    // at 0.94. The rarity must be 0 to 3, as it also indexes the colour table without a check.
    const float left = 0.05f + static_cast<float>(rarity) * 0.23f;
    platform::RectTransform* rect =
        Stretch("Rarity" + std::to_string(rarity), parent, Vector2(left, 0.45f), Vector2(left + 0.2f, 0.62f));
    // One white card sprite serves all four rarities, with the tint making the difference.
    AddImage(Fixed("Card", rect->GetTransform(), Vector2(0.0f, 0.5f), Vector2(0.0f, 0.5f),
                   Vector2(34.0f, 46.0f), Vector2(4.0f, 0.0f)),
             Rounded("delivery_card", Color::White()), kRarity[rarity], false);
    count = TextAt(rect->GetTransform(), "Count", Vector2(0.4f, 0.0f), Vector2(1.0f, 1.0f), "x0");
    return rect->GetGameObject();
}

} // namespace

DialogDeliveries* DeliveryDialogsContent::CreateOverview(platform::Transform* canvas) {
    const MenuSprites sprites = MenuSprites::Get();
    const HUDSprites hud = HUDSprites::Get();
    platform::RectTransform* rect = Stretch("DialogDeliveries", canvas);
    auto* dialog = rect->GetGameObject()->AddComponent<DialogDeliveries>();
    dialog->m_useBackgroundOverlay = true;
    dialog->m_useBackgroundClose = true;
    platform::Transform* panel =
        TitledPanel(rect->GetTransform(), sprites, Vector2(640.0f, 560.0f), "Deliveries");
    // Rows are appended from top to bottom, so the position in m_rewardSlots matches the position
    // on screen.
    for (int i = 0; i < 3; ++i) {
        dialog->m_rewardSlots.emplace_back(SlotRow(panel, i, hud));
    }
    AutoPanel(panel, *dialog, hud);
    return dialog;
}

DialogDeliveryTruckAsk* DeliveryDialogsContent::CreateTruckAsk(platform::Transform* canvas) {
    const MenuSprites sprites = MenuSprites::Get();
    platform::RectTransform* rect = Stretch("DialogDeliveryTruckAsk", canvas);
    auto* dialog = rect->GetGameObject()->AddComponent<DialogDeliveryTruckAsk>();
    dialog->m_useBackgroundOverlay = true;
    dialog->m_useBackgroundClose = true;
    platform::Text* title = nullptr;
    // The title is built empty and its text kept, because the heading depends on the truck being
    // shown.
    platform::Transform* panel =
        TitledPanel(rect->GetTransform(), sprites, Vector2(600.0f, 480.0f), "", &title);
    dialog->m_deliveryTruckTitle = title;
    // No sprite yet, as the truck is not known here. The icon hangs 76 units below the top edge,
    // which is the 64-unit title bar and a gap of 12, and ends at 140, just above the card total
    // at 144.
    dialog->m_truckIcon = AddImage(Fixed("Truck", panel, Vector2(0.5f, 1.0f), Vector2(0.5f, 1.0f),
                                         Vector2(96.0f, 64.0f), Vector2(0.0f, -76.0f)),
                                   nullptr, Color::White(), false);
    dialog->m_totalCards =
        TextAt(panel, "Total", Vector2(0.1f, 0.62f), Vector2(0.9f, 0.7f), "", kHeadingFontSize);
    dialog->m_commonContainer = RarityCount(panel, 0, dialog->m_commonCount);
    dialog->m_rareContainer = RarityCount(panel, 1, dialog->m_rareCount);
    dialog->m_epicContainer = RarityCount(panel, 2, dialog->m_epicCount);
    dialog->m_legendaryContainer = RarityCount(panel, 3, dialog->m_legendaryCount);

    // The ready, get-it-now and in-progress groups are alternatives laid over nearly the same
    // strip, starting at 0.3. Showing two at once would print one over the other.
    dialog->m_readyContainer = Group(panel, "Ready", Vector2(0.1f, 0.3f), Vector2(0.9f, 0.42f));
    dialog->m_orderTimer = TextAt(dialog->m_readyContainer->GetTransform(), "Timer", Vector2(0.0f, 0.0f),
                                  Vector2(1.0f, 1.0f), "");
    dialog->m_getItNowContainer = Group(panel, "GetItNow", Vector2(0.1f, 0.3f), Vector2(0.9f, 0.42f));
    TextAt(dialog->m_getItNowContainer->GetTransform(), "Label", Vector2(0.0f, 0.0f), Vector2(0.6f, 1.0f),
           "Another truck is busy. Get it now for");
    dialog->m_getItNowCost = TextAt(dialog->m_getItNowContainer->GetTransform(), "Cost", Vector2(0.6f, 0.0f),
                                    Vector2(0.8f, 1.0f), "", kHeadingFontSize, kGold);
    AddImage(
        Stretch("Gem", dialog->m_getItNowContainer->GetTransform(), Vector2(0.8f, 0.1f), Vector2(0.9f, 0.9f)),
        Currency::GetIcon(CurrencyType::Gems), Color::White(), false)
        ->SetPreserveAspect(true);
    dialog->m_inProgressContainer = Group(panel, "InProgress", Vector2(0.1f, 0.3f), Vector2(0.9f, 0.44f));
    dialog->m_inProgressTimer = TextAt(dialog->m_inProgressContainer->GetTransform(), "Timer",
                                       Vector2(0.0f, 0.5f), Vector2(1.0f, 1.0f), "");
    dialog->m_inProgressFill =
        ProgressBar(dialog->m_inProgressContainer->GetTransform(), Vector2(0.1f, 0.0f), Vector2(0.9f, 0.45f));
    // A thin strip of its own directly above the in-progress group, so it has to be shown and
    // hidden separately from it.
    dialog->m_inProgressMaskContainer = Group(panel, "Road", Vector2(0.1f, 0.44f), Vector2(0.9f, 0.47f));
    dialog->m_inProgressTile = RoadTile(dialog->m_inProgressMaskContainer->GetTransform());
    dialog->m_roadAnimator = dialog->m_inProgressMaskContainer;

    // The looks the order button can take on, handed over as data. The button below is built with
    // the active pair, and the inactive look has no pressed version.
    dialog->m_buttonActiveSprite = sprites.Button;
    dialog->m_buttonActiveSpriteDown = sprites.ButtonPressed;
    dialog->m_buttonInActiveSprite = Rounded("delivery_button_off", Color(0.7f, 0.72f, 0.76f, 1.0f));
    dialog->m_buttonGetItNowSprite = Rounded("delivery_button_gems", Color(0.62f, 0.3f, 0.85f, 1.0f));
    dialog->m_buttonGetItNowSpriteDown = Rounded("delivery_button_gems_down", Color(0.5f, 0.22f, 0.7f, 1.0f));
    platform::Text* orderLabel = nullptr;
    // Both buttons hang from the bottom centre with mirrored pivots: this one's left edge is 12
    // units right of the middle, and the other's right edge is 12 units left of it. The gap stays
    // 24 whatever their widths.
    dialog->m_orderButton = AddButton(Fixed("Order", panel, Vector2(0.5f, 0.0f), Vector2(0.0f, 0.0f),
                                            Vector2(240.0f, 64.0f), Vector2(12.0f, 24.0f)),
                                      sprites.Button, sprites.ButtonPressed, "Order", kButtonFontSize,
                                      Call(dialog, &DialogDeliveryTruckAsk::OnButtonOrder), &orderLabel);
    dialog->m_orderText = orderLabel;
    dialog->m_buttonImage = dialog->m_orderButton->GetComponent<platform::Image>();
    dialog->m_costText = TextAt(dialog->m_orderButton->GetTransform(), "Cost", Vector2(0.0f, 0.0f),
                                Vector2(1.0f, 1.0f), "", kButtonFontSize, Color::White());
    // Not stored in the dialog: its sprites and label are fixed, and it acts only through its
    // callback.
    AddButton(Fixed("Deny", panel, Vector2(0.5f, 0.0f), Vector2(1.0f, 0.0f), Vector2(200.0f, 64.0f),
                    Vector2(-12.0f, 24.0f)),
              sprites.DeleteButton, sprites.DeleteButtonPressed, "Not now", kButtonFontSize,
              Call(dialog, &DialogDeliveryTruckAsk::OnButtonDeny));
    return dialog;
}
