/*
 * Builds the main HUD under a canvas and hands its parts to the objects that drive it.
 * HUDContent::Create runs one builder per group; most start with NewPiece, which makes an inactive
 * object and enters its landscape and portrait places in the shared HUDLayout, then add pictures,
 * texts and a component, and end with Finish. Small structs carry the texts, icons and objects
 * that later steps need. The HUDManager is made after the pieces and woken last, once its
 * references are complete. Tap handlers look up their target when tapped and do nothing if it is
 * missing.
 */
#include "content/hud/HUDContent.h"

#include "buildings/Resource.h"
#include "content/hud/CitizenPanelsContent.h"
#include "content/hud/DeliveryPanelsContent.h"
#include "content/hud/HUDLayout.h"
#include "content/hud/HUDPalette.h"
#include "content/hud/HUDResourceBar.h"
#include "content/hud/HUDSprites.h"
#include "content/ui/MenuContent.h"
#include "content/ui/UiContentNames.h"
#include "game/Game.h"
#include "game/GameLevelManager.h"
#include "hud/HUDCitizenLeaving.h"
#include "hud/HUDGoalProgressAlert.h"
#include "hud/HUDHappinessAlert.h"
#include "hud/HUDManager.h"
#include "hud/HUDNextCitizen.h"
#include "hud/HUDQualitySetting.h"
#include "hud/HUDResourceBars.h"
#include "hud/SettingsButton.h"
#include "hud/TickerText.h"
#include "hud/UIButtonGoal.h"
#include "hud/UIButtonOpenMenu.h"
#include "hud/UICoins.h"
#include "hud/UIMenu.h"
#include "hud/UIVehicleCount.h"
#include "map/RoadPlacement.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextShadow.h"
#include "platform/ui/UIElement.h"
#include "progression/Currency.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

using namespace UiContentNames;

namespace {

constexpr Color kLight = HUDPalette::Cream;
constexpr Color kHappy{1.0f, 0.84f, 0.3f, 1.0f};
constexpr Color kLevelFill{0.45f, 0.78f, 0.42f, 1.0f};
constexpr float kMargin = 16.0f;
constexpr int kNumberFontSize = 30;
constexpr int kTickerFontSize = 20;
constexpr int kQualityFontSize = 16;

const Vector2 kTopLeft{0.0f, 1.0f};
const Vector2 kTopRight{1.0f, 1.0f};
const Vector2 kTopCentre{0.5f, 1.0f};
const Vector2 kBottomLeft{0.0f, 0.0f};
const Vector2 kBottomRight{1.0f, 0.0f};
const Vector2 kRightMiddle{1.0f, 0.5f};
const Vector2 kLeftMiddle{0.0f, 0.5f};

// Anchor and pivot are the same point, so the position is the gap between the piece's corner and
// the canvas's. At the top right, {-16, -16} leaves 16 units to both edges; at the bottom left the
// same gap needs positive numbers.
HUDPlacement At(Vector2 corner, Vector2 position) {
    return {corner, corner, position};
}

// A HUD piece under construction: its object stays inactive until Finish, so that its components wake with
// their references set.
struct Piece {
    RectTransform* Rect = nullptr;
    GameObject* Object = nullptr;
    Transform* Root = nullptr;
};

// The rect starts at its landscape place, and the layout holds both places for later. The size is
// one for both orientations; only anchor, pivot and position can differ. The object is off before
// the caller adds a component to it.
Piece NewPiece(const std::string& name, Transform* parent, Vector2 size, HUDLayout& layout,
               HUDPlacement landscape, HUDPlacement portrait) {
    RectTransform* rect = Fixed(name, parent, landscape.Anchor, landscape.Pivot, size, landscape.Position);
    rect->GetGameObject()->SetActive(false);
    layout.Add(rect, landscape, portrait);
    return {rect, rect->GetGameObject(), rect->GetTransform()};
}

// For pieces that keep the same corner and offset in both orientations.
Piece NewPiece(const std::string& name, Transform* parent, Vector2 size, HUDLayout& layout,
               HUDPlacement both) {
    return NewPiece(name, parent, size, layout, both, both);
}

// A named overlay element of the HUD category.
platform::UIElement* AddElement(const Piece& piece, const std::string& name) {
    // The element fades in and out over 0.2 seconds. Finish later finds it on the object, so it
    // has to be added before that call.
    auto* element = piece.Object->AddComponent<platform::UIElement>();
    element->SetName(name);
    element->SetCategory(std::string(UIMenu::CategoryOverlay));
    platform::UIAnimation fade;
    fade.Kind = platform::UIAnimationKind::Fade;
    fade.Duration = 0.2f;
    element->SetInAnimations({fade});
    element->SetOutAnimations({fade});
    return element;
}

// The element goes on before T, so T finds it on its object from the start. The returned component
// is still asleep and can be dressed until Finish.
template <class T = UIMenu>
T* AddMenu(const Piece& piece, const std::string& name) {
    AddElement(piece, name);
    return piece.Object->AddComponent<T>();
}

// Waking comes before hiding, so the components start up even though the piece ends up hidden. A
// piece without an element is only switched on and stays visible.
void Finish(const Piece& piece, bool hidden = true) {
    piece.Object->SetActive(true);
    if (hidden) {
        if (auto* element = piece.Object->GetComponent<platform::UIElement>()) {
            element->Hide(true);
        }
    }
}

void AddPanel(const Piece& piece, const HUDSprites& sprites) {
    AddImage(piece.Rect, sprites.Panel, Color::White(), true);
}

// A tap on the piece opens the dialog of that element name.
void OpensMenu(const Piece& piece, const std::string& menu) {
    // The button brings no picture of its own; both callers add the panel first, which gives the
    // tap something to land on.
    piece.Object->AddComponent<platform::Button>();
    piece.Object->AddComponent<UIButtonOpenMenu>()->m_menu = menu;
}

// The pivot is the icon's centre, so the position points at its middle, not its edge: size 56 at x
// 38 from the left covers 10 to 66.
platform::Image* Icon(const std::string& name, Transform* parent, const platform::SpritePtr& sprite,
                      float size, Vector2 position, Vector2 anchor = kLeftMiddle) {
    return AddImage(Fixed(name, parent, anchor, Vector2(0.5f, 0.5f), Vector2(size, size), position), sprite,
                    Color::White(), false);
}

platform::Text* Label(const std::string& name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax,
                      const std::string& text, int fontSize, TextAnchor alignment, bool bold = false,
                      Color color = kLight) {
    return AddText(Stretch(name, parent, anchorMin, anchorMax), text, fontSize, alignment, color, bold);
}

// A bar's dark back with the fill image on it, filling from the left.
platform::Image* Bar(Transform* parent, const HUDSprites& sprites, Vector2 position, Vector2 size,
                     Color fillColor, platform::ImageType fillType) {
    // The position is the middle of the bar's left end, measured from the middle of the parent's
    // left edge. The fill keeps 4 units clear on every side: a bar of 220 by 38 holds a fill of
    // 212 by 30.
    RectTransform* back = Fixed("BarBack", parent, kLeftMiddle, Vector2(0.0f, 0.5f), size, position);
    AddImage(back, sprites.BarBack, Color::White(), false);
    RectTransform* fillRect = Fixed("Fill", back->GetTransform(), kLeftMiddle, Vector2(0.0f, 0.5f),
                                    Vector2(size.x - 8.0f, size.y - 8.0f), Vector2(4.0f, 0.0f));
    platform::Image* fill = AddImage(fillRect, sprites.BarFill, fillColor, false);
    // A Filled image is cut off at its fill amount, and the method and origin below apply to it. A
    // Simple image is drawn whole, so its owner shows progress by changing the rect's width.
    fill->SetType(fillType);
    fill->SetFillMethod(platform::FillMethod::Horizontal);
    fill->SetFillOrigin(0);
    return fill;
}

// Anchored and pivoted at the parent's bottom right, so a button further left has a larger
// negative x. AddButton gets an empty text because the caption is a label of its own in the lowest
// 30 percent, about 40 of 132 units for the shop.
platform::Button* IconButton(const std::string& name, Transform* parent, Vector2 size, Vector2 position,
                             const platform::SpritePtr& normal, const platform::SpritePtr& pressed,
                             const std::string& label, std::function<void()> onClick) {
    RectTransform* rect = Fixed(name, parent, kBottomRight, Vector2(1.0f, 0.0f), size, position);
    platform::Button* button = AddButton(rect, normal, pressed, "", kBodyFontSize, std::move(onClick));
    Label("Label", rect->GetTransform(), Vector2(0.0f, 0.0f), Vector2(1.0f, 0.3f), label, kBodyFontSize,
          TextAnchor::MiddleCenter, true);
    return button;
}

// Carries the money widgets from CreateMoney to the manager, which gets the texts and the icons as
// targets, and to Currency, which gets the icon images.
struct Counters {
    platform::Text* Coins = nullptr;
    platform::Text* Gems = nullptr;
    platform::Image* CoinIcon = nullptr;
    platform::Image* GemIcon = nullptr;
};

// The title gives way to a ticker of money phrases; the mask's window and the ticker's text share a parent.
void CreateTicker(UICoins& coins, Transform* panel) {
    // On the 250 by 76 coins panel this window is 165 wide and about 32 high, above the number.
    // Title and ticker line are both its children, so both are clipped to it.
    RectTransform* maskRect = Stretch("TickerMask", panel, Vector2(0.3f, 0.55f), Vector2(0.96f, 0.97f));
    // The mask takes its shape from the image added next and does not draw it, so the panel shows
    // through.
    maskRect->GetGameObject()->AddComponent<platform::Mask>()->SetShowMaskGraphic(false);
    AddImage(maskRect, nullptr, Color::White(), false);
    Transform* mask = maskRect->GetTransform();
    platform::Text* title = Label("Title", mask, Vector2(0.0f, 0.0f), Vector2(1.0f, 1.0f), "City Bank",
                                  kBodyFontSize, TextAnchor::MiddleLeft);
    auto* animations = title->GetGameObject()->AddComponent<platform::TweenAnimation>();
    // Two fades on the title that differ only in id and final alpha, which is read from the first
    // component of the end value. Neither starts by itself; UICoins gets them through
    // m_animations.
    for (const auto& [id, alpha] : {std::pair{"In", 1.0f}, std::pair{"Out", 0.0f}}) {
        platform::TweenAnimationEntry entry;
        entry.Id = id;
        entry.Kind = platform::TweenAnimationKind::Fade;
        entry.EndValue = platform::Vector4(alpha, 0.0f, 0.0f, 0.0f);
        entry.Duration = 0.25f;
        entry.AutoPlay = false;
        animations->Add(entry);
    }
    // An empty rect of the mask's size. The ticker is given this one rather than the mask, since
    // it lies beside the text under the same parent.
    RectTransform* window = Stretch("Window", mask);
    // With the pivot at its left end, the line starts 1000 units right of the centre, far outside
    // the window's half width of about 82, so it is out of sight before its first run.
    RectTransform* textRect = Fixed("TickerLine", mask, Vector2(0.5f, 0.5f), Vector2(0.0f, 0.5f),
                                    Vector2(400.0f, 30.0f), Vector2(1000.0f, 0.0f));
    platform::Text* line = AddText(textRect, "", kTickerFontSize, TextAnchor::MiddleLeft, kHappy, true);
    line->SetHorizontalOverflow(platform::HorizontalWrapMode::Overflow);
    // It scrolls through the window instead: shrunk, a long phrase would only pass by smaller.
    line->SetResizeTextForBestFit(false);
    auto* ticker = maskRect->GetGameObject()->AddComponent<TickerText>();
    ticker->m_mask = window;
    ticker->m_text = line;
    // Short phrases at a reading pace: each crosses the window whole, so none is only ever seen in part.
    ticker->m_tickerSpeed = 60.0f;
    coins.m_tickerText = ticker;
    coins.m_animations = animations;
    coins.m_moneyPhrases = {"Ka-ching!", "Taxes in!", "Thanks!", "Well spent!", "Coins!"};
}

// In landscape the row runs leftwards from the settings group, whose left edge is 80 from the
// right: gems cover 94 to 264 and coins 276 to 526. In portrait both drop to 168 below the top and
// swap sides, coins at 16 to 266 and gems at 282 to 452. A new width for one piece means a new
// offset for its neighbour.
Counters CreateMoney(Transform* canvas, HUDLayout& layout, const HUDSprites& sprites) {
    Counters counters;
    const Piece coins = NewPiece("Coins", canvas, Vector2(250.0f, 76.0f), layout,
                                 At(kTopRight, {-276.0f, -kMargin}), At(kTopRight, {-kMargin, -168.0f}));
    AddPanel(coins, sprites);
    counters.CoinIcon = Icon("Icon", coins.Root, sprites.Coin, 56.0f, Vector2(38.0f, 0.0f));
    counters.Coins = Label("Text", coins.Root, Vector2(0.3f, 0.03f), Vector2(0.96f, 0.58f), "0",
                           kNumberFontSize, TextAnchor::MiddleLeft, true);
    AddMenu(coins, "Coins");
    auto* widget = coins.Object->AddComponent<UICoins>();
    widget->m_coinText = counters.Coins;
    CreateTicker(*widget, coins.Root);
    Finish(coins);

    const Piece gems = NewPiece("Gems", canvas, Vector2(170.0f, 76.0f), layout,
                                At(kTopRight, {-94.0f, -kMargin}), At(kTopRight, {-282.0f, -168.0f}));
    AddPanel(gems, sprites);
    counters.GemIcon = Icon("Icon", gems.Root, sprites.Gem, 52.0f, Vector2(36.0f, 0.0f));
    counters.Gems = Label("Text", gems.Root, Vector2(0.42f, 0.0f), Vector2(0.95f, 1.0f), "0", kNumberFontSize,
                          TextAnchor::MiddleLeft, true);
    AddMenu(gems, "Gems");
    Finish(gems);
    return counters;
}

// The panel is at once a display and a button. The widget is added while the object is inactive,
// so its count, level, name and fill are in place when it wakes.
void CreatePopulation(Transform* canvas, HUDLayout& layout, const HUDSprites& sprites) {
    const Piece piece =
        NewPiece("VehicleCount", canvas, Vector2(300.0f, 96.0f), layout, At(kTopLeft, {kMargin, -kMargin}));
    AddPanel(piece, sprites);
    OpensMenu(piece, "DialogCitizenList");
    Icon("Icon", piece.Root, sprites.People, 56.0f, Vector2(40.0f, 6.0f));
    auto* widget = piece.Object->AddComponent<UIVehicleCount>();
    widget->m_vehicleCount = Label("Count", piece.Root, Vector2(0.25f, 0.5f), Vector2(0.7f, 0.96f), "0",
                                   kNumberFontSize, TextAnchor::MiddleLeft, true);
    widget->m_levelText = Label("Level", piece.Root, Vector2(0.66f, 0.5f), Vector2(0.96f, 0.96f), "LVL 1",
                                kBodyFontSize, TextAnchor::MiddleRight, true, kHappy);
    widget->m_levelName = Label("LevelName", piece.Root, Vector2(0.25f, 0.2f), Vector2(0.96f, 0.52f), "",
                                kBodyFontSize, TextAnchor::MiddleLeft);
    // The centre line is 34 below the panel's middle. With a height of 16 the bar reaches 42 down,
    // which leaves 6 units to the panel's lower edge at 48.
    widget->m_fill = Bar(piece.Root, sprites, Vector2(76.0f, -34.0f), Vector2(210.0f, 16.0f), kLevelFill,
                         platform::ImageType::Simple);
    AddElement(piece, "VehicleCount");
    piece.Object->AddComponent<UIMenu>();
    // Connected before Finish, so the widget is already listening when it wakes. The event is
    // reached through the class, without asking for a manager instance.
    widget->Listen(GameLevelManager::OnUpdateLevel);
    Finish(piece);
}

// Text, Alert and Root go on to the manager; ClockParent and CityAge leave through the result of
// HUDContent::Create for its caller to use.
struct HappinessParts {
    platform::Text* Text = nullptr;
    HUDHappinessAlert* Alert = nullptr;
    Transform* ClockParent = nullptr;
    platform::Text* CityAge = nullptr;
    GameObject* Root = nullptr;
};

// The happiness meter, and beside it (below it in portrait) the day clock and the city's age.
HappinessParts CreateHappiness(Transform* canvas, HUDLayout& layout, const HUDSprites& sprites) {
    HappinessParts parts;
    const Piece piece =
        NewPiece("Happiness", canvas, Vector2(220.0f, 68.0f), layout, At(kTopLeft, {kMargin, -124.0f}));
    AddPanel(piece, sprites);
    OpensMenu(piece, "DialogHappiness");
    Icon("Icon", piece.Root, sprites.Smiley, 48.0f, Vector2(34.0f, 0.0f));
    parts.Text = Label("Text", piece.Root, Vector2(0.3f, 0.38f), Vector2(0.95f, 0.98f), "0%", kNumberFontSize,
                       TextAnchor::MiddleLeft, true);
    // Simple rather than Filled, because the alert added next sets the fill's size itself.
    platform::Image* fill = Bar(piece.Root, sprites, Vector2(66.0f, -20.0f), Vector2(140.0f, 16.0f), kHappy,
                                platform::ImageType::Simple);
    parts.Alert = CitizenPanelsContent::AddHappinessAlert(*piece.Rect, *fill);
    // A child of the meter, so it moves, shows and hides with it. Its offsets count from the
    // meter, not from the canvas.
    RectTransform* clock = Fixed("ClockAndAge", piece.Root, kRightMiddle, Vector2(0.0f, 0.5f),
                                 Vector2(240.0f, 84.0f), Vector2(12.0f, 0.0f));
    // In landscape its left edge stands 12 units right of the meter; in portrait its top left
    // corner hangs 12 units below the meter's bottom left.
    layout.Add(clock, HUDPlacement{kRightMiddle, Vector2(0.0f, 0.5f), Vector2(12.0f, 0.0f)},
               HUDPlacement{Vector2(0.0f, 0.0f), Vector2(0.0f, 1.0f), Vector2(0.0f, -12.0f)});
    AddImage(clock, sprites.Panel, Color::White(), false);
    // The clock's box is larger than its 84 high panel on purpose of the offset: it starts 14
    // units left of the panel and rises 15 above it.
    parts.ClockParent = Fixed("Clock", clock->GetTransform(), kLeftMiddle, Vector2(0.0f, 0.5f),
                              Vector2(96.0f, 96.0f), {-14.0f, 9.0f})
                            ->GetTransform();
    parts.CityAge = Label("CityAge", clock->GetTransform(), Vector2(0.3f, 0.0f), Vector2(0.97f, 1.0f), "",
                          kBodyFontSize, TextAnchor::MiddleLeft, true);
    AddMenu(piece, "Happiness");
    parts.Root = piece.Object;
    Finish(piece);
    return parts;
}

// The sprite is named by a pointer to a member, so the table can be a compile-time constant while
// the picture comes from the HUDSprites passed in at run time.
struct BarSpec {
    const char* Name;
    ResourceType Type;
    platform::SpritePtr HUDSprites::*Sprite;
};

#ifndef NDEBUG
// A line under its bar (the debug line of a debug build), which reaches over the next bar down: a canvas of
// its own draws it above that bar.
platform::Text* BarLine(const char* name, Transform* parent, float top, float bottom) {
    // Top and bottom are shares of the bar's height, and negative ones lie below it. For a bar 54
    // high, -0.5 and -1.3 give a line from 27 to about 70 units under its lower edge.
    platform::Text* line = Label(name, parent, Vector2(0.0f, bottom), Vector2(1.0f, top), "",
                                 kBodyFontSize - 6, TextAnchor::MiddleLeft, false, kHappy);
    line->SetRaycastTarget(false);
    auto* layer = line->GetGameObject()->AddComponent<platform::Canvas>();
    layer->SetOverrideSorting(true);
    layer->SetSortOrder(MenuContent::kHudFloatingTextLayer);
    line->GetGameObject()->SetActive(false);
    return line;
}
#endif

// The bar's status line ("Demand increased") beside its own bar, on the city side, where it covers no other
// bar.
platform::Text* StatusLine(Transform* parent) {
    // The left pivot on the parent's right edge puts the line wholly outside the bar, 10 units
    // clear of it.
    RectTransform* rect = Fixed("Status", parent, kRightMiddle, Vector2(0.0f, 0.5f), Vector2(240.0f, 40.0f),
                                Vector2(10.0f, 0.0f));
    platform::Text* line = AddText(rect, "", kBodyFontSize - 4, TextAnchor::MiddleLeft, kHappy, true);
    auto* layer = line->GetGameObject()->AddComponent<platform::Canvas>();
    layer->SetOverrideSorting(true);
    layer->SetSortOrder(MenuContent::kHudFloatingTextLayer);
    // Off until there is something to say; the component that gets it through m_status has to
    // switch the object on as well as set the text.
    line->GetGameObject()->SetActive(false);
    return line;
}

// The bar's number in a light face with a dark outline, readable on every fill colour and on the empty bar.
platform::Text* BarNumber(Transform* parent) {
    // Five copies lie 1.5 units to the left, right, below, above and to the lower right, so the
    // outline is a little heavier at that corner. They are made before the number and therefore
    // lie under it.
    constexpr Color kOutline{0.1f, 0.12f, 0.18f, 0.9f};
    constexpr float kOffset = 1.5f;
    std::vector<platform::Text*> copies;
    for (const Vector2 offset : {Vector2(-kOffset, 0.0f), Vector2(kOffset, 0.0f), Vector2(0.0f, -kOffset),
                                 Vector2(0.0f, kOffset), Vector2(kOffset, -kOffset)}) {
        RectTransform* rect = Stretch("TextOutline", parent);
        // The same offset on both corners shifts the stretched rect without changing its size.
        rect->SetOffsetMin(offset);
        rect->SetOffsetMax(offset);
        copies.push_back(AddText(rect, "", kBodyFontSize, TextAnchor::MiddleCenter, kOutline, true));
    }
    platform::Text* number = Label("Text", parent, Vector2(0.0f, 0.0f), Vector2(1.0f, 1.0f), "",
                                   kBodyFontSize, TextAnchor::MiddleCenter, true, Color::White());
    // Ties the copies to the number. The caller gets only the number back, so the outline has to
    // follow its text through this component.
    auto* shadow = number->GetGameObject()->AddComponent<platform::TextShadow>();
    shadow->m_source = number;
    for (platform::Text* copy : copies) {
        shadow->m_copies.emplace_back(copy);
    }
    return number;
}

// The three bars and the singleton that drives them; the icons are the fly-in's targets.
std::array<Transform*, 3> CreateResourceBars(Transform* canvas, HUDLayout& layout,
                                             const HUDSprites& sprites) {
    // The order is a contract: index 0, 1 and 2 select the slot in m_bars, the place on screen
    // and, in HUDContent::Create, the manager's power, food and roads targets. The piece named
    // LevelCarParts shows the Roads resource.
    constexpr std::array<BarSpec, 3> kBars = {{{"LevelPower", ResourceType::Power, &HUDSprites::Power},
                                               {"LevelFood", ResourceType::Food, &HUDSprites::Food},
                                               {"LevelCarParts", ResourceType::Roads, &HUDSprites::Roads}}};
    GameObject* owner = GameObject::Create("HUDResourceBars", canvas);
    // The owner stays off until the loop has filled all three slots, although the bars themselves
    // are finished one by one.
    owner->SetActive(false);
    auto* bars = owner->AddComponent<HUDResourceBars>();
    HUDResourceBar::DressSprites(*bars, sprites.BarFill);
    std::array<Transform*, 3> icons{};
    for (size_t i = 0; i < kBars.size(); ++i) {
        // A step of 60 leaves 6 units between bars 54 high. In landscape they start 220, 280 and
        // 340 below the top. In portrait the clock hangs under the meter and ends at 124 + 68 + 12
        // + 84 = 288, so they start at 304 instead.
        const float step = 60.0f * static_cast<float>(i);
        const Piece piece =
            NewPiece(kBars[i].Name, canvas, Vector2(290.0f, 54.0f), layout,
                     At(kTopLeft, {kMargin, -220.0f - step}), At(kTopLeft, {kMargin, -304.0f - step}));
        AddPanel(piece, sprites);
        platform::Image* icon =
            Icon("Icon", piece.Root, sprites.*kBars[i].Sprite, 46.0f, Vector2(30.0f, 0.0f));
        icons[i] = icon->GetTransform();
        // Read once while the bar is built. Without a Resource instance at that moment the bar
        // takes the fallback colour.
        const Color color =
            Resource::Instance != nullptr ? Resource::Instance->GetColor(kBars[i].Type) : kHappy;
        platform::Image* fill = Bar(piece.Root, sprites, Vector2(60.0f, 0.0f), Vector2(220.0f, 38.0f), color,
                                    platform::ImageType::Filled);
        HUDResourceBars::Bar& bar = bars->m_bars[i];
        bar.m_root = piece.Object;
        bar.m_fill = fill;
        bar.m_icon = icon;
        bar.m_notch = HUDResourceBar::AddNotch(*fill);
        bar.m_warning = HUDResourceBar::AddWarning(*fill);
        bar.m_gain = HUDResourceBar::AddGain(*icon);
        // The number goes on the bar's back, the fill's parent, so it is centred on the whole bar
        // however full it is. Coming after the fill, it is drawn over it.
        bar.m_text = BarNumber(fill->GetTransform()->Parent());
        bar.m_status = StatusLine(piece.Root);
#ifndef NDEBUG
        bar.m_debug = BarLine("Debug", piece.Root, -0.5f, -1.3f);
#endif
        AddMenu(piece, kBars[i].Name);
        Finish(piece);
    }
    owner->SetActive(true);
    return icons;
}

// The three button objects, kept so that the manager can be given each of them separately from the
// piece that holds them.
struct Buttons {
    GameObject* Shop = nullptr;
    GameObject* Road = nullptr;
    GameObject* Props = nullptr;
};

// The instance is looked up at the tap, not when the button is built, so the HUD can be made
// before the game object exists. Without one the tap is dropped.
void GameButton(void (Game::*handler)()) {
    if (Game::Instance != nullptr) {
        (Game::Instance->*handler)();
    }
}

// The shop button with the road tool and the road props beside it, in the bottom right corner.
Buttons CreateBuildButtons(Transform* canvas, HUDLayout& layout, const HUDSprites& sprites) {
    // From the right the shop covers 0 to 132, the road tool 144 to 252 and the props 264 to 372,
    // 12 units apart and within the piece's 380.
    const Piece piece = NewPiece("ButtonShop", canvas, Vector2(380.0f, 132.0f), layout,
                                 At(kBottomRight, {-kMargin, kMargin}));
    Buttons buttons;
    buttons.Shop = IconButton("Shop", piece.Root, Vector2(132.0f, 132.0f), Vector2(0.0f, 0.0f), sprites.Shop,
                              sprites.ShopPressed, "Shop", [] { GameButton(&Game::OnButtonShop); })
                       ->GetGameObject();
    platform::Button* road =
        IconButton("Road", piece.Root, Vector2(108.0f, 108.0f), Vector2(-144.0f, 0.0f), sprites.Road,
                   sprites.RoadPressed, "Roads", [] { GameButton(&Game::OnButtonRoad); });
    buttons.Road = road->GetGameObject();
    buttons.Props =
        IconButton("Props", piece.Root, Vector2(108.0f, 108.0f), Vector2(-264.0f, 0.0f), sprites.Props,
                   sprites.PropsPressed, "Props", [] { GameButton(&Game::OnButtonGizmo); })
            ->GetGameObject();
    // The shop replays this pulse whenever cards are added or spent.
    auto* attention = buttons.Shop->AddComponent<platform::TweenAnimation>();
    platform::TweenAnimationEntry pulse;
    pulse.Id = "Attention";
    pulse.Kind = platform::TweenAnimationKind::Scale;
    // The scale works from the button's pivot, its bottom right corner, so the shop grows up and
    // to the left, from 132 to about 152 units. Four yoyo runs bring it back to its own size.
    pulse.EndValue = platform::Vector4(1.15f, 1.15f, 1.0f, 0.0f);
    pulse.Duration = 0.15f;
    pulse.Loops = 4;
    pulse.Loop = platform::LoopType::Yoyo;
    pulse.AutoPlay = false;
    attention->Add(pulse);
    // The link is made here or not at all by this code: the road placement has to exist before the
    // HUD is built to receive the button's image, which AddButton put on the object.
    if (RoadPlacement::Instance != nullptr) {
        RoadPlacement::Instance->m_hudButtonRoad = buttons.Road->GetComponent<platform::Image>();
    }
    AddMenu(piece, "ButtonShop");
    Finish(piece);
    return buttons;
}

// In portrait the button keeps its left margin but sits at its own height from the bottom, shared
// through kPortraitTaskButtonBottom.
void CreateGoalButton(Transform* canvas, HUDLayout& layout, const HUDSprites& sprites) {
    const Piece piece =
        NewPiece("ButtonGoal", canvas, kTaskButtonSize, layout, At(kBottomLeft, {kMargin, kMargin}),
                 At(kBottomLeft, {kMargin, kPortraitTaskButtonBottom}));
    AddElement(piece, "ButtonGoal");
    auto* goal = piece.Object->AddComponent<UIButtonGoal>();
    const platform::Ref<UIButtonGoal> ref(goal);
    // AddButton hands its text back through this pointer, which is why the colour and the goal's
    // reference are set only after the call.
    platform::Text* label = nullptr;
    AddButton(
        piece.Rect, sprites.Goal, sprites.GoalPressed, "Tasks", kBodyFontSize + 2,
        [ref] {
            if (ref) {
                ref->OnClicked();
            }
        },
        &label);
    label->SetColor(kDarkText);
    goal->m_buttonText = label;
    // The image is the one AddButton placed on this object, so this line cannot move above that
    // call. The standard and new-goal sprites are kept beside it for the component to swap.
    goal->m_backgroundImage = piece.Object->GetComponent<platform::Image>();
    goal->m_standardSprite = sprites.Goal;
    goal->m_newGoalSprite = sprites.GoalNew;
    auto* tween = piece.Object->AddComponent<platform::TweenAnimation>();
    platform::TweenAnimationEntry pulse;
    // The component starts this pulse through m_newTween; it swells by 8 percent twice in 0.8
    // seconds and ends at the normal size.
    pulse.Id = "New";
    pulse.Kind = platform::TweenAnimationKind::Scale;
    pulse.EndValue = platform::Vector4(1.08f, 1.08f, 1.0f, 0.0f);
    pulse.Duration = 0.2f;
    pulse.Loops = 4;
    pulse.Loop = platform::LoopType::Yoyo;
    pulse.AutoPlay = false;
    tween->Add(pulse);
    goal->m_newTween = tween;
    Finish(piece);
}

struct Panels {
    Transform* Truck = nullptr;
    Transform* Express = nullptr;
};

// Measured from the middle of the right edge, deliveries cover 56 to 124, the next citizen -32 to
// 44 and the express panel -108 to -32. In portrait the leaving panel joins them at -232 to -120.
// A change in height or offset of one has to be checked against the others.
Panels CreatePanels(Transform* canvas, HUDLayout& layout, const HUDSprites& sprites) {
    Transform* truck = DeliveryPanelsContent::CreateDeliveriesButton(canvas, layout);
    const Piece next = NewPiece("HUDNextCitizen", canvas, Vector2(260.0f, 76.0f), layout,
                                At(kRightMiddle, {-kMargin, 6.0f}));
    AddPanel(next, sprites);
    // AddMenu adds the element and the sleeping component, and the dresser fills that component
    // before Finish wakes it.
    CitizenPanelsContent::DressNextCitizen(*AddMenu<HUDNextCitizen>(next, "HUDNextCitizen"), *next.Rect,
                                           sprites);
    Finish(next);
    Transform* express = DeliveryPanelsContent::CreateExpressPanel(canvas, layout);
    // Below the advisor's bubble in landscape, clear of the build buttons in portrait.
    const Piece leaving =
        NewPiece("CitizenLeaving", canvas, Vector2(360.0f, 112.0f), layout,
                 At(Vector2(0.5f, 0.0f), {0.0f, kMargin}), At(kRightMiddle, {-kMargin, -176.0f}));
    AddPanel(leaving, sprites);
    CitizenPanelsContent::DressCitizenLeaving(*AddMenu<HUDCitizenLeaving>(leaving, "CitizenLeaving"),
                                              *leaving.Rect, sprites);
    Finish(leaving);
    return {truck, express};
}

// The options button (music and sound) beside the settings button: below the quality switch in landscape;
// in portrait, where the counters lie below the group, to the settings button's left.
void CreateOptionsButton(Transform* group, HUDLayout& layout, const HUDSprites& sprites) {
    // In landscape the button covers 152 to 216 below the group's top, beyond the group's own
    // height of 144, which places its children but does not clip them. In portrait it stands 12
    // units left of the settings button.
    RectTransform* rect = Fixed("Options", group, kTopRight, Vector2(1.0f, 1.0f), Vector2(64.0f, 64.0f), {});
    layout.Add(rect, At(kTopRight, {0.0f, -152.0f}), At(kTopRight, {-76.0f, 0.0f}));
    AddButton(rect, sprites.Options, sprites.OptionsPressed, "", kBodyFontSize, [] {
        if (Game::Instance != nullptr) {
            Game::Instance->OnButtonOption();
        }
    });
}

// The settings button (the back key, or the debug button with test features), the options button and the
// quality switch; the HUD modes switch the group with the top counters.
GameObject* CreateSettings(Transform* canvas, HUDLayout& layout, const HUDSprites& sprites) {
    // The group has no element of its own, so it is not passed to Finish; it is shown and hidden
    // by switching the returned object, which reaches the manager as m_hudDebugButton.
    const Piece group =
        NewPiece("HUDButtons", canvas, Vector2(64.0f, 144.0f), layout, At(kTopRight, {-kMargin, -kMargin}));
    RectTransform* settingsRect =
        Fixed("Settings", group.Root, kTopRight, Vector2(1.0f, 1.0f), Vector2(64.0f, 64.0f), {});
    auto* settings = settingsRect->GetGameObject()->AddComponent<SettingsButton>();
    // The handler tests this reference first, so it does not call into a settings component that
    // is gone.
    const platform::Ref<SettingsButton> settingsRef(settings);
    AddButton(settingsRect, sprites.Settings, sprites.SettingsPressed, "", kBodyFontSize, [settingsRef] {
        if (settingsRef) {
            settingsRef->OnClick();
        }
    });
    // Both icons use the same sprite and fill the button, their centre at 32 of 64; the debug one
    // differs by its orange tint. Which of them shows is up to the component.
    settings->m_backIcon =
        Icon("Back", settingsRect->GetTransform(), sprites.Settings, 64.0f, Vector2(32.0f, 0.0f));
    settings->m_debugIcon =
        Icon("Debug", settingsRect->GetTransform(), sprites.Settings, 64.0f, Vector2(32.0f, 0.0f));
    settings->m_debugIcon->SetColor(Color(1.0f, 0.7f, 0.4f, 1.0f));
    CreateOptionsButton(group.Root, layout, sprites);

    RectTransform* qualityRect = Fixed("HUDQualitySetting", group.Root, kTopRight, Vector2(1.0f, 1.0f),
                                       Vector2(64.0f, 64.0f), {0.0f, -76.0f});
    // The switch is no layout piece of its own, since it moves with the group, so a Piece is put
    // together on the spot to reuse AddElement.
    AddElement({qualityRect, qualityRect->GetGameObject(), qualityRect->GetTransform()}, "HUDQualitySetting");
    auto* quality = qualityRect->GetGameObject()->AddComponent<HUDQualitySetting>();
    platform::Image* image = AddImage(qualityRect, sprites.Quality, Color::White(), true);
    auto* toggle = qualityRect->GetGameObject()->AddComponent<platform::Toggle>();
    toggle->SetTargetGraphic(image);
    const platform::Ref<HUDQualitySetting> qualityRef(quality);
    // The new toggle value is ignored; the component is only told that a change was made and works
    // out the state itself.
    toggle->OnValueChanged().Subscribe([qualityRef](bool) {
        if (qualityRef) {
            qualityRef->OnToggle();
        }
    });
    quality->m_toggle = toggle;
    quality->m_buttonImage = image;
    quality->m_buttonDefault = sprites.Quality;
    quality->m_buttonInset = sprites.QualityInset;
    // The switch names what it switches: the picture's detail, and which of the two is on.
    quality->m_high = Label("High", qualityRect->GetTransform(), {0.04f, 0.0f}, {0.96f, 1.0f}, "Detail\nHigh",
                            kQualityFontSize, TextAnchor::MiddleCenter, true)
                          ->GetGameObject();
    // Both labels cover the same area, so they are readable only while one of the two objects is
    // off.
    quality->m_low = Label("Low", qualityRect->GetTransform(), {0.04f, 0.0f}, {0.96f, 1.0f}, "Detail\nLow",
                           kQualityFontSize, TextAnchor::MiddleCenter, true)
                         ->GetGameObject();
    // The group is on just for this moment: its components wake with their references set, and
    // Show runs on a switch that is active in the scene. After that the group goes off again, with
    // the switch marked as shown inside it.
    group.Object->SetActive(true);
    qualityRect->GetGameObject()->GetComponent<platform::UIElement>()->Show(true);
    group.Object->SetActive(false);
    return group.Object;
}

// Returned inactive and without an element or menu: the manager gets the object as m_loading and
// switches it directly.
GameObject* CreateLoading(Transform* canvas, HUDLayout& layout, const HUDSprites& sprites) {
    const Piece piece = NewPiece("Loading", canvas, Vector2(360.0f, 96.0f), layout,
                                 {Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f), Vector2(0.0f, 0.0f)});
    AddPanel(piece, sprites);
    Label("Text", piece.Root, {0.0f, 0.0f}, {1.0f, 1.0f}, "Loading...", kHeadingFontSize,
          TextAnchor::MiddleCenter, true);
    return piece.Object;
}

// Holds the parts for several kinds of goal at once, some of them on the same spot, and leaves it
// to the alert component to choose what shows. In portrait it sits 470 below the top instead of
// 200, clear of the bars, which end at 478 but keep to the left.
void CreateProgressAlert(Transform* canvas, HUDLayout& layout, const HUDSprites& sprites) {
    const Piece piece = NewPiece("HUDGoalProgressAlert", canvas, Vector2(560.0f, 132.0f), layout,
                                 At(kTopCentre, {0.0f, -200.0f}), At(kTopCentre, {0.0f, -470.0f}));
    piece.Rect->SetPivot(Vector2(0.5f, 1.0f));
    AddPanel(piece, sprites);
    AddElement(piece, "HUDGoalProgressAlert");
    auto* alert = piece.Object->AddComponent<HUDGoalProgressAlert>();
    alert->m_title = Label("Title", piece.Root, {0.04f, 0.55f}, {0.78f, 0.95f}, "", kBodyFontSize,
                           TextAnchor::MiddleLeft, true);
    // Shares its box with the plain title, so only one of them should carry text at a time. Rich
    // text is on for this one, so markup in the string is styled instead of printed.
    alert->m_timerTitle = Label("TimerTitle", piece.Root, {0.04f, 0.55f}, {0.78f, 0.95f}, "", kBodyFontSize,
                                TextAnchor::MiddleLeft, true);
    alert->m_timerTitle->SetSupportRichText(true);
    RectTransform* graph = Stretch("Graph", piece.Root, {0.04f, 0.1f}, {0.78f, 0.5f});
    alert->m_graphRoot = graph->GetGameObject();
    // The width of the fill inside the bar below: 408 less 4 units on both sides is 400. The two
    // numbers have to change together.
    alert->m_fillWidth = 400.0f;
    alert->m_graphFill = Bar(graph->GetTransform(), sprites, Vector2(0.0f, 0.0f), Vector2(408.0f, 40.0f),
                             kLevelFill, platform::ImageType::Filled);
    // Placed on the bar's back and after the fill, so the count stays centred and is not covered
    // as the bar fills up.
    alert->m_graphText = Label("Count", alert->m_graphFill->GetTransform()->Parent(), {0.0f, 0.0f},
                               {1.0f, 1.0f}, "", kBodyFontSize, TextAnchor::MiddleCenter, true);
    // The coin sits 20 above the middle to leave room for its amount below; the truck further down
    // is centred in nearly the same place, as the other form of reward.
    alert->m_rewardCurrency =
        Icon("RewardCoins", piece.Root, sprites.Coin, 52.0f, Vector2(-70.0f, 20.0f), kRightMiddle);
    alert->m_rewardCurrencyText = Label("RewardText", piece.Root, {0.78f, 0.05f}, {0.98f, 0.4f}, "",
                                        kBodyFontSize, TextAnchor::MiddleCenter, true);
    alert->m_rewardOther =
        Icon("RewardTruck", piece.Root, sprites.Truck, 64.0f, Vector2(-62.0f, 0.0f), kRightMiddle);
    // A dark, partly clear cover over the truck. As the truck icon's child it disappears with it,
    // and x 32 on an icon of 64 centres it.
    alert->m_rewardOtherDisabled =
        Icon("Full", alert->m_rewardOther->GetTransform(), sprites.BarFill, 64.0f, Vector2(32.0f, 0.0f));
    alert->m_rewardOtherDisabled->SetColor(Color(0.2f, 0.2f, 0.25f, 0.6f));
    Finish(piece);
}

// Returns the manager still inactive on purpose: the caller has more references to set and must
// switch the object on afterwards.
HUDManager* CreateManager(Transform* canvas, const Counters& counters, const HappinessParts& happiness,
                          const Buttons& buttons) {
    GameObject* object = GameObject::Create("HUDManager", canvas);
    object->SetActive(false);
    auto* manager = object->AddComponent<HUDManager>();
    manager->m_hudCoinsText = counters.Coins;
    manager->m_hudGemsText = counters.Gems;
    manager->m_hudHappiness = happiness.Root;
    manager->m_hudHappinessText = happiness.Text;
    manager->m_happinessAlert = happiness.Alert;
    manager->m_hudButtonShop = buttons.Shop;
    manager->m_hudButtonRoad = buttons.Road;
    manager->m_hudButtonGizmo = buttons.Props;
    // The counters' icons double as targets, so the manager gets their transforms while Currency
    // gets the images.
    manager->m_coinsTarget = counters.CoinIcon->GetTransform();
    manager->m_gemsTarget = counters.GemIcon->GetTransform();
    return manager;
}

} // namespace

// The layout comes first because the builders register their pieces with it, and the manager comes
// after them because it needs what they return.
HUDContent::Result HUDContent::Create(Transform* canvas) {
    const HUDSprites sprites = HUDSprites::Get();
    auto* layout = GameObject::Create("HUDLayout", canvas)->AddComponent<HUDLayout>();
    const Counters counters = CreateMoney(canvas, *layout, sprites);
    CreatePopulation(canvas, *layout, sprites);
    const HappinessParts happiness = CreateHappiness(canvas, *layout, sprites);
    const std::array<Transform*, 3> bars = CreateResourceBars(canvas, *layout, sprites);
    const Buttons buttons = CreateBuildButtons(canvas, *layout, sprites);
    CreateGoalButton(canvas, *layout, sprites);
    const Panels panels = CreatePanels(canvas, *layout, sprites);
    CreateProgressAlert(canvas, *layout, sprites);
    GameObject* settings = CreateSettings(canvas, *layout, sprites);
    GameObject* loading = CreateLoading(canvas, *layout, sprites);

    HUDManager* manager = CreateManager(canvas, counters, happiness, buttons);
    manager->m_hudDebugButton = settings;
    manager->m_loading = loading;
    // The indices follow the table in CreateResourceBars: power, food, roads.
    manager->m_powerTarget = bars[0];
    manager->m_foodTarget = bars[1];
    manager->m_roadsTarget = bars[2];
    manager->m_trucksTarget = panels.Truck;
    // The manager wakes here, after its last reference; a field set below this line would be
    // missing when it starts.
    manager->GetGameObject()->SetActive(true);
    // Currency may not exist yet, and then its two images are simply left unset by this call.
    if (Currency::Instance != nullptr) {
        Currency::Instance->m_coinImage = counters.CoinIcon;
        Currency::Instance->m_gemsImage = counters.GemIcon;
    }
    // The truck icon's parent is the deliveries panel, so the caller gets the whole button here
    // while the manager above got the icon as its target.
    return {manager, happiness.ClockParent, happiness.CityAge, panels.Truck->Parent(), panels.Express};
}
