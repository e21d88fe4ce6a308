/*
 * Builds the building status dialog entirely in code and fills the fields through which
 * DialogBuildingStatus drives it. Create registers the two look-button templates, puts the dialog
 * component on a full-canvas object, lets Builder make the element tree and then hides it. The
 * panel holds two pages in the same place: the status page with card, info rows and upgrade band,
 * and the page for choosing a look. For each kind of building a layout is stored with heights,
 * button places and the objects to switch on or off. Clicks go back to the dialog's own methods.
 */
#include "content/dialogs/BuildingStatusContent.h"

#include "content/ui/MenuSprites.h"
#include "content/ui/UiBuilder.h"
#include "dialogs/DialogBuildingStatus.h"
#include "dialogs/UICard.h"
#include "dialogs/UIVariantButton.h"
#include "hud/OrientationAnchors.h"
#include "hud/UIMenu.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/scene/Transform.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/SpriteImage.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIElement.h"
#include "progression/Currency.h"

#include <array>
#include <functional>
#include <string>

using platform::Color;
using platform::Ref;
using platform::TextAnchor;
using platform::Vector2;
using namespace UiBuilder;

namespace {

// Both the height of the title bar and the inset of the pages, so the pages start right below the
// bar.
constexpr float kTitleHeight = 64.0f;
constexpr float kRowWidth = 372.0f;
constexpr float kRowHeight = 44.0f;
// The bar starts 48 into its row, so it ends at 368 of the row's 372.
constexpr float kBarWidth = 320.0f;
// Used for the band itself and again in Positions to place the buttons above it, so the two move
// together.
constexpr float kUpgradeHeight = 170.0f;
// The upgrade band's distance from the page's bottom.
constexpr float kBandBottom = 10.0f;
// The card column ends at 16 + 170 = 186, which leaves 20 between the columns.
constexpr float kInfoColumnX = 206.0f;
constexpr float kMoveButtonWidth = 80.0f;
constexpr float kButtonHeight = 44.0f;
// Between the Move and Looks buttons and the band below them.
constexpr float kButtonGap = 6.0f;
constexpr float kVariantButtonWidth = 132.0f;
// These colours, except the supercharge-off one in its sprite, serve as tints over white sprites,
// so they appear as written.
constexpr Color kBarBack{0.84f, 0.86f, 0.90f, 1.0f};
constexpr Color kBarFill{0.36f, 0.74f, 0.42f, 1.0f};
constexpr Color kSuperchargeOn{0.98f, 0.70f, 0.18f, 1.0f};
constexpr Color kSuperchargeOff{0.62f, 0.63f, 0.68f, 1.0f};
constexpr Color kCoinAvailable{0.30f, 0.62f, 0.36f, 1.0f};
constexpr Color kCoinUnavailable{0.78f, 0.34f, 0.30f, 1.0f};
constexpr Color kCostSelected{0.98f, 0.80f, 0.25f, 1.0f};
constexpr Color kCostDefault{0.26f, 0.29f, 0.38f, 1.0f};
// Body colours of the look pictures, one per look.
constexpr std::array<Color, 4> kLookColors = {
    Color{0.86f, 0.52f, 0.40f, 1.0f}, Color{0.44f, 0.62f, 0.86f, 1.0f}, Color{0.52f, 0.76f, 0.50f, 1.0f},
    Color{0.80f, 0.66f, 0.88f, 1.0f}};

// The coin pictures of the panel: the currency's sprites exist only once the currency has woken.
class CoinIcon : public platform::Component {
protected:
    // Fetches the sprite a second time, because the one asked for while the panel was being built
    // may not have existed yet.
    void Start() override {
        if (auto* image = GetComponent<platform::Image>()) {
            image->SetSprite(Currency::GetIcon(CurrencyType::Coins));
        }
    }
};

// Sets the sprite at once and adds CoinIcon to set it again at start, so the order in which panel
// and currency come up does not matter.
platform::Image* AddCoin(platform::RectTransform* rect) {
    platform::Image* image = AddImage(rect, Currency::GetIcon(CurrencyType::Coins), Color::White(), false);
    rect->GetGameObject()->AddComponent<CoinIcon>();
    return image;
}

// The name is the key in the atlas, so two different drawings must never share one. The picture is
// drawn by the caller before the lookup, even when the name is already known. The lambda refers to
// `image` by reference and is only valid during this call.
platform::SpritePtr Generated(const std::string& name, const platform::SpriteImage& image,
                              platform::Vector4 border = {}) {
    return platform::SpriteAtlas::Current().FindOrAdd(
        name, [&] { return image; }, border);
}

// The border of 20 on each side is wider than the corner radius of 14, so the corners keep their
// shape and only the middle 24 of the 64 pixels stretch. Fill and outline are not part of the key:
// another look needs another name.
platform::SpritePtr Rounded(const std::string& name, Color fill, float outline = 0.0f,
                            Color outlineColor = Color::Clear()) {
    return Generated(name,
                     platform::SpriteImage::RoundedRectangle(64, 64, 14.0f, fill, outline, outlineColor),
                     {20, 20, 20, 20});
}

platform::SpritePtr White() {
    return Rounded("status_white", Color::White());
}

// Two cards, one behind the other: the card count's picture.
platform::SpritePtr CardStack() {
    // Two cards of 28 by 36, shifted by 8 both ways, fill the 36 by 44 picture exactly. The rear
    // card is stamped first so that the front one covers it.
    platform::SpriteImage image(36, 44);
    const Color edge(0.40f, 0.43f, 0.52f, 1.0f);
    image.Stamp(
        platform::SpriteImage::RoundedRectangle(28, 36, 4.0f, Color(0.80f, 0.83f, 0.90f, 1.0f), 2.0f, edge),
        8, 8);
    image.Stamp(
        platform::SpriteImage::RoundedRectangle(28, 36, 4.0f, Color(0.97f, 0.97f, 1.0f, 1.0f), 2.0f, edge), 0,
        0);
    return Generated("status_card_stack", image);
}

// A little house in the look's colour: what the look buttons show.
platform::SpritePtr LookPicture(int index) {
    // Colours repeat after four looks, so index 5 takes the colour of index 1. The sprite name
    // keeps the full index, and each index gets its own atlas entry.
    const Color body = kLookColors[static_cast<size_t>(index) % kLookColors.size()];
    const Color roof(body.r * 0.6f, body.g * 0.6f, body.b * 0.6f, 1.0f);
    platform::SpriteImage image(96, 96);
    image.Stamp(platform::SpriteImage::RoundedRectangle(96, 96, 16.0f, Color(0.93f, 0.94f, 0.97f, 1.0f)), 0,
                0);
    // Positions count from the lower left. The body covers x 20 to 76 and y 14 to 54, and the roof
    // starts at 54 and overhangs it by 8 on both sides; body, roof and door are all centred on x =
    // 48.
    image.Stamp(platform::SpriteImage::Rectangle(56, 40, body), 20, 14);
    image.Stamp(platform::SpriteImage::Triangle(72, 30, roof), 12, 54);
    image.Stamp(platform::SpriteImage::Rectangle(14, 22, roof), 41, 14);
    return Generated("status_look_" + std::to_string(index), image);
}

// Positions count from the parent's top-left corner with y upwards, so going down takes a negative
// y: (16, -14) is 16 to the right and 14 down.
platform::RectTransform* TopLeft(const std::string& name, platform::Transform* parent, Vector2 size,
                                 Vector2 position) {
    return Fixed(name, parent, Vector2(0.0f, 1.0f), Vector2(0.0f, 1.0f), size, position);
}

platform::Text* Label(platform::RectTransform* rect, const std::string& text, int size,
                      TextAnchor anchor = TextAnchor::MiddleLeft, Color color = kDarkText,
                      bool bold = false) {
    return AddText(rect, text, size, anchor, color, bold);
}

template <class F>
std::function<void()> Call(DialogBuildingStatus& dialog, F action) {
    // The handler keeps a Ref and tests it at each click, so a click that comes after the dialog
    // is gone does nothing.
    const Ref<DialogBuildingStatus> ref(&dialog);
    return [ref, action] {
        if (ref) {
            action(*ref);
        }
    };
}

// Exists only while Create runs. The click handlers refer to the dialog and never to the builder,
// so it can go as soon as the tree stands.
class Builder {
public:
    explicit Builder(DialogBuildingStatus& dialog) : m_dialog(dialog), m_sprites(MenuSprites::Get()) {}

    // The order matters: the upgrade band copies the sprite of an icon that the info column makes,
    // and Layouts collects rows and cells from both. Placement depends on none of them.
    void Build() {
        platform::Transform* own = m_dialog.GetTransform();
        // Hangs on the dialog's own object and not on the panel, so the squash of the panel does
        // not move it.
        Target(own);
        // The height of 600 is that of the work layout; the other layouts bring their own.
        platform::RectTransform* root = Fixed("Root", own, Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f),
                                              Vector2(BuildingStatusContent::kPanelWidth, 600.0f), Vector2());
        AddImage(root, m_sprites.Panel, Color::White(), true);
        m_dialog.m_dialogRoot = root;
        TitleBar(root->GetTransform());
        platform::RectTransform* status = Page("StatusRoot", root->GetTransform());
        m_dialog.m_statusRoot = status->GetGameObject();
        CardColumn(status->GetTransform());
        InfoColumn(status->GetTransform());
        UpgradeBand(status->GetTransform());
        platform::RectTransform* variants = Page("VariantsRoot", root->GetTransform());
        m_dialog.m_variantsRoot = variants->GetGameObject();
        VariantPage(variants->GetTransform());
        // Both pages cover the same area, so the dialog starts with the status page alone.
        variants->GetGameObject()->SetActive(false);
        Transition(*root);
        Layouts();
        Placement();
    }

private:
    // The point under which the framed building appears: beside the panel, in the screen's open part.
    void Target(platform::Transform* own) {
        platform::RectTransform* target = Fixed("BuildingTarget", own, Vector2(0.5f, 0.5f),
                                                Vector2(0.5f, 0.5f), Vector2(8.0f, 8.0f), Vector2());
        // Minimum and maximum anchors are equal, which makes the target a point at a fraction of
        // the dialog's area: in portrait 30 percent from the left and 56 percent from the bottom.
        auto* anchors = target->GetGameObject()->AddComponent<OrientationAnchors>();
        anchors->rectTransform = target;
        // Portrait: below the left column of counters and left of the delivery and next-citizen panels.
        anchors->portraitAnchorMin = Vector2(0.3f, 0.56f);
        anchors->portraitAnchorMax = Vector2(0.3f, 0.56f);
        anchors->landscapeAnchorMin = Vector2(0.32f, 0.45f);
        anchors->landscapeAnchorMax = Vector2(0.32f, 0.45f);
        m_dialog.m_buildingUiTarget = target;
    }

    // Only the top edge is inset, so a page follows the panel's height: 536 in a panel of 600.
    // Vertical positions on a page therefore count from below the title bar.
    static platform::RectTransform* Page(const char* name, platform::Transform* root) {
        platform::RectTransform* page = Stretch(name, root);
        page->SetOffsetMax(Vector2(0.0f, -kTitleHeight));
        return page;
    }

    void TitleBar(platform::Transform* root) {
        // Anchored to the top edge over the full width; the lower offset alone gives the bar its
        // height.
        platform::RectTransform* bar = Stretch("TitleBar", root, Vector2(0.0f, 1.0f), Vector2(1.0f, 1.0f));
        bar->SetOffsetMin(Vector2(0.0f, -kTitleHeight));
        m_dialog.m_titleBackground =
            AddImage(bar, Rounded("status_titlebar", Color::White()), Color::White(), false);
        m_dialog.m_textTitle =
            Label(Stretch("Title", bar->GetTransform(), Vector2(0.03f, 0.0f), Vector2(0.97f, 1.0f)), "",
                  kHeadingFontSize, TextAnchor::MiddleCenter, kDarkText, true);
    }

    // Also makes the Move and Looks buttons, although they stand at the info column's x. Their y
    // of -318 is just a starting value, as each layout carries its own.
    void CardColumn(platform::Transform* page) {
        platform::RectTransform* cardRect =
            TopLeft("Card", page, Vector2(170.0f, 232.0f), Vector2(16.0f, -14.0f));
        platform::GameObject* cardObject = cardRect->GetGameObject();
        auto* card = cardObject->AddComponent<UICard>();
        card->Border = AddImage(cardRect, White(), Color::White(), false);
        // The card's border is also entered in the list of card icons; both refer to the same
        // image.
        m_dialog.m_cardIcons.emplace_back(card->Border.Get());
        // The card is divided in fractions from the bottom up: count to 0.14, name plate from 0.15
        // to 0.32, picture from 0.34 to 0.92. The strips do not overlap, so one can grow only at
        // the cost of its neighbour.
        platform::RectTransform* picture =
            Stretch("Icon", cardRect->GetTransform(), Vector2(0.08f, 0.34f), Vector2(0.92f, 0.92f));
        card->Icon = AddImage(picture, nullptr, Color::White(), false);
        // The picture's area has a fixed shape, so sprites of other proportions are fitted into it
        // and not stretched.
        card->Icon->SetPreserveAspect(true);
        platform::RectTransform* plate =
            Stretch("NamePlate", cardRect->GetTransform(), Vector2(0.04f, 0.15f), Vector2(0.96f, 0.32f));
        AddImage(plate, Rounded("status_name_plate", Color::White()), Color(0.22f, 0.25f, 0.34f, 1.0f),
                 false);
        card->Name = Label(Stretch("Name", plate->GetTransform()), "", 20, TextAnchor::MiddleCenter,
                           Color::White(), true);
        card->Count =
            Label(Stretch("Count", cardRect->GetTransform(), Vector2(0.04f, 0.0f), Vector2(0.96f, 0.14f)), "",
                  20, TextAnchor::MiddleCenter, kDarkText, true);
        m_dialog.m_UICard = card;
        // Centred 6 inside the card's top-right corner. At 44 wide it sticks out 16 to the right,
        // to x = 186, and stays clear of the info column at 206.
        m_dialog.m_statusIcon =
            AddImage(Fixed("StatusIcon", cardRect->GetTransform(), Vector2(1.0f, 1.0f), Vector2(0.5f, 0.5f),
                           Vector2(44.0f, 44.0f), Vector2(-6.0f, -6.0f)),
                     nullptr, Color::White(), false);
        m_dialog.m_statusIcon->GetGameObject()->SetActive(false);

        // The lines under the card are packed tightly: the card ends at 246, the type line runs
        // from 254 to 282 and the rarity from 284 to 310. In a 560 high panel the upgrade band
        // starts at 316.
        m_dialog.m_typeIcon =
            AddImage(TopLeft("TypeIcon", page, Vector2(28.0f, 28.0f), Vector2(16.0f, -254.0f)), nullptr,
                     Color::White(), false);
        m_dialog.m_typeText =
            Label(TopLeft("TypeText", page, Vector2(136.0f, 28.0f), Vector2(50.0f, -254.0f)), "", 20,
                  TextAnchor::MiddleLeft, kDarkText, true);
        m_dialog.m_rarityText =
            Label(TopLeft("RarityText", page, Vector2(170.0f, 26.0f), Vector2(16.0f, -284.0f)), "", 18,
                  TextAnchor::MiddleLeft);
        // The outer element carries the position and the button fills it, so the dialog can move
        // the pair by one handle.
        platform::RectTransform* move = TopLeft("MoveRoot", page, Vector2(kMoveButtonWidth, kButtonHeight),
                                                Vector2(kInfoColumnX, -318.0f));
        AddButton(Stretch("Move", move->GetTransform()), m_sprites.Button, m_sprites.ButtonPressed, "Move",
                  22, Call(m_dialog, [](DialogBuildingStatus& d) { d.OnButtonMove(); }));
        m_dialog.m_moveRoot = move;
        // Two handles for two purposes: the root gives the place, the inner option is the button
        // itself and can be switched on its own. The 90 is the Move button's width plus a gap of
        // 10, as in Positions.
        platform::RectTransform* variant = TopLeft("VariantRoot", page, Vector2(84.0f, kButtonHeight),
                                                   Vector2(kInfoColumnX + 90.0f, -318.0f));
        platform::RectTransform* option = Stretch("VariantOption", variant->GetTransform());
        AddButton(option, m_sprites.Button, m_sprites.ButtonPressed, "Looks", 22,
                  Call(m_dialog, [](DialogBuildingStatus& d) { d.VariantButtonPressed(); }));
        m_dialog.m_variantRoot = variant;
        m_dialog.m_variantOption = option->GetGameObject();
    }

    // One bar row: an icon, then a bar with its text over it.
    platform::GameObject* BarRow(platform::Transform* column, const char* name, Ref<platform::Image>& icon,
                                 Ref<platform::Image>& fill, Ref<platform::Text>& text) {
        // No position is given, because the column's layout group places the rows.
        platform::RectTransform* row = TopLeft(name, column, Vector2(kRowWidth, kRowHeight), Vector2());
        icon = AddImage(TopLeft("Icon", row->GetTransform(), Vector2(38.0f, 38.0f), Vector2(0.0f, -3.0f)),
                        nullptr, Color::White(), false);
        platform::RectTransform* bar =
            TopLeft("Bar", row->GetTransform(), Vector2(kBarWidth, 34.0f), Vector2(48.0f, -5.0f));
        AddImage(bar, Rounded("status_bar", Color::White()), kBarBack, false);
        // Both horizontal anchors lie on the bar's left edge, so the fill starts with no width;
        // with the pivot on the left it grows to the right only.
        platform::RectTransform* fillRect =
            Stretch("Fill", bar->GetTransform(), Vector2(0.0f, 0.0f), Vector2(0.0f, 1.0f));
        fillRect->SetPivot(Vector2(0.0f, 0.5f));
        fill = AddImage(fillRect, Rounded("status_bar", Color::White()), kBarFill, false);
        // Created after the fill so that it is drawn on top of it.
        text = Label(Stretch("Text", bar->GetTransform()), "", 20, TextAnchor::MiddleCenter, kDarkText, true);
        return row->GetGameObject();
    }

    // The layout group stacks the rows in the order they are created here: resource, tax, people,
    // extra, supercharge.
    void InfoColumn(platform::Transform* page) {
        platform::RectTransform* column =
            TopLeft("InfoRoot", page, Vector2(kRowWidth, 300.0f), Vector2(kInfoColumnX, -14.0f));
        auto* layout = column->GetGameObject()->AddComponent<platform::VerticalLayoutGroup>();
        layout->SetSpacing(10.0f);
        m_dialog.m_infoRoot = column;
        platform::Transform* rows = column->GetTransform();
        m_dialog.m_infoResourceRoot = BarRow(rows, "ResourceRow", m_dialog.m_infoProductionIcon,
                                             m_dialog.m_resourceFill, m_dialog.m_resourceProgress);
        // Two fields, one image: a sprite set through either of them shows in the same place.
        m_dialog.m_resourceIcon = m_dialog.m_infoProductionIcon;
        m_dialog.m_infoTaxRoot =
            BarRow(rows, "TaxRow", m_dialog.m_taxIcon, m_dialog.m_taxFill, m_dialog.m_taxProgress);
        m_dialog.m_infoPeopleRoot =
            BarRow(rows, "PeopleRow", m_dialog.m_peopleIcon, m_dialog.m_peopleFill, m_dialog.m_peopleText);
        // Set here and not left to the dialog, since UpgradeBand reads this sprite back for its
        // own cell.
        m_dialog.m_peopleIcon->SetSprite(
            Generated("status_person", platform::SpriteImage::Circle(32, Color(0.55f, 0.80f, 0.98f, 1.0f))));
        // The bays: a tap on the row shows the thoughts of the first assigned citizen.
        auto* bays = m_dialog.m_infoPeopleRoot->AddComponent<platform::Button>();
        bays->SetTargetGraphic(m_dialog.m_peopleIcon.Get());
        // BarRow makes its images without raycasts and the row has no graphic of its own, so the
        // tap needs this icon to land on.
        m_dialog.m_peopleIcon->SetRaycastTarget(true);
        bays->OnClick().Subscribe(Call(m_dialog, [](DialogBuildingStatus& d) { d.OnParkingBayClicked(0); }));
        // Equal to the bar's width, so a fill of this length covers the bar exactly and half of it
        // is 160.
        m_dialog.m_statusFillLength = kBarWidth;

        platform::RectTransform* extra = TopLeft("ExtraRow", rows, Vector2(kRowWidth, 34.0f), Vector2());
        // The dialog has fields for the two texts but gets the row itself only through the
        // layouts, so the builder remembers it.
        m_extraRow = extra->GetGameObject();
        m_dialog.m_extraTitle =
            Label(Stretch("Title", extra->GetTransform(), Vector2(0.0f, 0.0f), Vector2(0.62f, 1.0f)), "", 20,
                  TextAnchor::MiddleLeft, kDarkText, true);
        m_dialog.m_extraValue =
            Label(Stretch("Value", extra->GetTransform(), Vector2(0.62f, 0.0f), Vector2(1.0f, 1.0f)), "", 20,
                  TextAnchor::MiddleRight, Color(0.2f, 0.5f, 0.25f, 1.0f), true);

        platform::RectTransform* shift =
            TopLeft("ExtraShiftRoot", rows, Vector2(kRowWidth, 50.0f), Vector2());
        // The button takes the middle 80 percent of the row, about 298 of 372.
        platform::RectTransform* shiftButton =
            Stretch("Supercharge", shift->GetTransform(), Vector2(0.1f, 0.0f), Vector2(0.9f, 1.0f));
        platform::Text* shiftText = nullptr;
        // White serves for both the normal and the pressed sprite, which leaves the colour to the
        // two tints handed over below.
        m_dialog.m_overtimeButton =
            AddButton(shiftButton, White(), White(), "SUPERCHARGE", 24,
                      Call(m_dialog, [](DialogBuildingStatus& d) { d.OnButtonSupercharge(); }), &shiftText);
        m_dialog.m_extraShiftButtonText = shiftText;
        m_dialog.m_extraShiftButtonImage = shiftButton->GetComponent<platform::Image>();
        m_dialog.m_extraShiftButtonEnabled = kSuperchargeOn;
        m_dialog.m_extraShiftButtonDisabled = kSuperchargeOff;
        m_dialog.m_extraShiftRoot = shift->GetGameObject();
    }

    // Makes one cell of the upgrade band: a title above an icon and the next level's value. Pass
    // null for `icon` when the dialog keeps no handle to it; `coin` replaces `sprite` with the
    // coin picture, which is set again at start.
    void NextValue(platform::Transform* band, const char* name, float x, Ref<platform::Text>& title,
                   Ref<platform::Image>* icon, Ref<platform::Text>& next, const std::string& titleText,
                   const platform::SpritePtr& sprite, bool coin = false) {
        platform::RectTransform* cell = TopLeft(name, band, Vector2(180.0f, 64.0f), Vector2(x, -30.0f));
        // The place in this list is what Positions goes by, so the order of the NextValue calls is
        // fixed.
        m_upgradeCells.emplace_back(cell->GetGameObject());
        title = Label(TopLeft("Title", cell->GetTransform(), Vector2(180.0f, 26.0f), Vector2()), titleText,
                      18, TextAnchor::MiddleCenter);
        // The icon covers x 44 to 74 and the value 80 to 180, the cell's right edge.
        platform::RectTransform* iconRect =
            TopLeft("Icon", cell->GetTransform(), Vector2(30.0f, 30.0f), Vector2(44.0f, -30.0f));
        platform::Image* image = coin ? AddCoin(iconRect) : AddImage(iconRect, sprite, Color::White(), false);
        if (icon != nullptr) {
            *icon = image;
        }
        next = Label(TopLeft("Next", cell->GetTransform(), Vector2(100.0f, 32.0f), Vector2(80.0f, -29.0f)),
                     "", 22, TextAnchor::MiddleLeft, kDarkText, true);
    }

    // Hangs on the page's bottom edge and moves with it when the panel's height changes, while
    // elements placed by TopLeft stay where they are. That is why Positions has to work out the
    // buttons' height.
    void UpgradeBand(platform::Transform* page) {
        platform::RectTransform* band =
            Stretch("UpgradeRoot", page, Vector2(0.0f, 0.0f), Vector2(1.0f, 0.0f));
        band->SetPivot(Vector2(0.5f, 0.0f));
        // From 10 to 180 above the page's bottom, 170 high, and 10 in from both sides.
        band->SetOffsetMin(Vector2(10.0f, kBandBottom));
        band->SetOffsetMax(Vector2(-10.0f, kBandBottom + kUpgradeHeight));
        m_dialog.m_upgradeBackground =
            AddImage(band, Rounded("status_band", Color(1.0f, 1.0f, 1.0f, 0.35f)), Color::White(), false);
        m_dialog.m_upgradeRoot = band;
        platform::Transform* inside = band->GetTransform();
        Label(TopLeft("Heading", inside, Vector2(560.0f, 28.0f), Vector2(10.0f, -2.0f)), "Next level", 20,
              TextAnchor::MiddleCenter, kDarkText, true);
        m_upgradeCells.clear();
        // Cell 0. No layout switches it, so the coin value stays visible for each kind of building
        // that shows the band.
        NextValue(inside, "NextTax", 10.0f, m_dialog.m_upgradeTaxTitle, nullptr, m_dialog.m_upgradeTaxNext,
                  "Coins", nullptr, true);
        // Cell 1, switched by the `production` flag. The cells are 180 wide and start at 10, 195
        // and 380, so 5 stays free between them.
        NextValue(inside, "NextProduction", 195.0f, m_dialog.m_upgradeProductionTitle,
                  &m_dialog.m_upgradeProductionIcon, m_dialog.m_upgradeProductionNext, "Production", nullptr);
        // Cell 2, switched by the `bays` flag. It borrows the sprite of the people row, which must
        // already be set.
        NextValue(inside, "NextPeople", 380.0f, m_dialog.m_upgradePeopleTitle, &m_dialog.m_upgradePeopleIcon,
                  m_dialog.m_upgradePeopleNext, "Bays", m_dialog.m_peopleIcon->GetSprite());
        PriceRow(inside);
        // Has the same size and place as the price row. The two are alternatives, so this one
        // starts hidden and only one of them should be active at a time.
        platform::RectTransform* full =
            TopLeft("FullyUpgraded", inside, Vector2(560.0f, 60.0f), Vector2(10.0f, -100.0f));
        Label(Stretch("Text", full->GetTransform()), "Fully upgraded", 26, TextAnchor::MiddleCenter,
              Color(0.2f, 0.5f, 0.25f, 1.0f), true);
        m_dialog.m_fullyUpgradeObject = full->GetGameObject();
        full->GetGameObject()->SetActive(false);
    }

    void PriceRow(platform::Transform* band) {
        platform::RectTransform* row =
            TopLeft("UpgradeAvailable", band, Vector2(560.0f, 60.0f), Vector2(10.0f, -100.0f));
        m_dialog.m_upgradeAvailableObject = row->GetGameObject();
        // A second handle to the same object as the line above: switching either one off hides the
        // whole price row.
        m_dialog.m_upgradePanelPrice = row->GetGameObject();
        platform::Transform* inside = row->GetTransform();
        // Across the row's 560 the parts lie at 0 to 36 for the cards, 42 to 172 for the bar, 186
        // to 336 for the coins and 352 to 552 for the button.
        m_dialog.m_cardImage = AddImage(TopLeft("Cards", inside, Vector2(36.0f, 44.0f), Vector2(0.0f, -8.0f)),
                                        CardStack(), Color::White(), false);
        platform::RectTransform* bar =
            TopLeft("CardBar", inside, Vector2(130.0f, 30.0f), Vector2(42.0f, -15.0f));
        AddImage(bar, Rounded("status_bar", Color::White()), kBarBack, false);
        platform::RectTransform* fill =
            Stretch("Fill", bar->GetTransform(), Vector2(0.0f, 0.0f), Vector2(0.0f, 1.0f));
        fill->SetPivot(Vector2(0.0f, 0.5f));
        m_dialog.m_requiredCardsFill = AddImage(fill, Rounded("status_bar", Color::White()), kBarFill, false);
        // Repeats the width of the card bar above. Change both together, or a full bar ends short
        // of its frame or beyond it.
        m_dialog.m_cardFillLength = 130.0f;
        m_dialog.m_textRequiredCards =
            Label(Stretch("Text", bar->GetTransform()), "", 20, TextAnchor::MiddleCenter, kDarkText, true);
        platform::RectTransform* coins =
            TopLeft("CoinPrice", inside, Vector2(150.0f, 40.0f), Vector2(186.0f, -10.0f));
        // Starts in the available colour over a white sprite; the dialog receives both colours to
        // tint it with.
        m_dialog.m_coinBackground =
            AddImage(coins, Rounded("status_coins", Color::White()), kCoinAvailable, false);
        m_dialog.m_upgradeAvailableColor = kCoinAvailable;
        m_dialog.m_upgradeUnAvailableColor = kCoinUnavailable;
        AddCoin(TopLeft("Coin", coins->GetTransform(), Vector2(28.0f, 28.0f), Vector2(8.0f, -6.0f)));
        m_dialog.m_priceCoins =
            Label(Stretch("Text", coins->GetTransform(), Vector2(0.25f, 0.0f), Vector2(1.0f, 1.0f)), "", 22,
                  TextAnchor::MiddleCenter, Color::White(), true);
        platform::RectTransform* upgrade =
            TopLeft("Upgrade", inside, Vector2(200.0f, 52.0f), Vector2(352.0f, -4.0f));
        // The dialog gets the button's normal and pressed sprites along with a grey one for the
        // last level, so it can exchange the pictures on one button.
        m_dialog.m_upgradeAvailableSprite = m_sprites.Button;
        m_dialog.m_upgradeAvailableDownSprite = m_sprites.ButtonPressed;
        m_dialog.m_fullyUpgradedSprite =
            Rounded("status_upgrade_off", kSuperchargeOff, 3.0f, Color(0.45f, 0.46f, 0.5f, 1.0f));
        m_dialog.m_upgradeButton =
            AddButton(upgrade, m_sprites.Button, m_sprites.ButtonPressed, "UPGRADE", 26,
                      Call(m_dialog, [](DialogBuildingStatus& d) { d.OnButtonUpgrade(); }));
        m_dialog.m_upgradeButtonImage = upgrade->GetComponent<platform::Image>();
    }

    // The heading and the scrolling strip sit in a panel that hangs from the page's top, while
    // Accept and Cancel hang from the page's bottom and are not part of that panel.
    void VariantPage(platform::Transform* page) {
        platform::RectTransform* panel =
            Stretch("VariantDialogRoot", page, Vector2(0.0f, 1.0f), Vector2(1.0f, 1.0f));
        panel->SetPivot(Vector2(0.5f, 1.0f));
        panel->SetOffsetMin(Vector2(0.0f, -300.0f));
        m_dialog.m_variantDialogRoot = panel;
        // Two sets of heights, for looks with and without a price. They differ by 30, exactly as
        // the two button templates do (180 and 150), and the strip is 100 lower than the panel in
        // both: 50 above it and 50 below.
        m_dialog.m_variantsHeightCost = 300.0f;
        m_dialog.m_variantsHeightNoCost = 270.0f;
        m_dialog.m_variantsScrollHeightCost = 200.0f;
        m_dialog.m_variantsScrollHeightNoCost = 170.0f;
        Label(TopLeft("Heading", panel->GetTransform(), Vector2(560.0f, 34.0f), Vector2(20.0f, -10.0f)),
              "Choose a look", 24, TextAnchor::MiddleCenter, kDarkText, true);
        platform::RectTransform* mask =
            Stretch("VariantMaskRoot", panel->GetTransform(), Vector2(0.0f, 1.0f), Vector2(1.0f, 1.0f));
        mask->SetPivot(Vector2(0.5f, 1.0f));
        // From 50 to 250 below the panel's top, which is the strip height of 200 for looks with a
        // price.
        mask->SetOffsetMin(Vector2(20.0f, -250.0f));
        mask->SetOffsetMax(Vector2(-20.0f, -50.0f));
        // Draws nothing visible, but gives the strip's area a graphic, so a drag between the
        // buttons is caught as well.
        AddImage(mask, nullptr, Color::Clear(), true);
        // Mask and container are one element here; the dialog reaches it through either field.
        m_dialog.m_variantMaskRoot = mask;
        m_dialog.m_variantContainerRoot = mask;
        auto* scroll = mask->GetGameObject()->AddComponent<platform::ScrollRect>();
        scroll->SetVertical(false);
        // Starts with no width at the mask's left edge and extends to the right from there, at the
        // mask's full height.
        platform::RectTransform* strip =
            Stretch("VariantContent", mask->GetTransform(), Vector2(0.0f, 0.0f), Vector2(0.0f, 1.0f));
        strip->SetPivot(Vector2(0.0f, 0.5f));
        auto* layout = strip->GetGameObject()->AddComponent<platform::HorizontalLayoutGroup>();
        layout->SetSpacing(16.0f);
        // The vertical padding of 4 and 4 brings a 180 high button to 188, inside the strip's 200;
        // without a price it is 158 of 170.
        layout->SetPadding({8.0f, 8.0f, 4.0f, 4.0f});
        layout->SetChildAlignment(TextAnchor::MiddleLeft);
        scroll->SetContent(strip);
        m_dialog.m_variantContent = strip;
        // The dialog knows the buttons by template name only, so these must be the names
        // RegisterVariantTemplates uses.
        m_dialog.m_variantCostPrefab = BuildingStatusContent::kVariantCostTemplate;
        m_dialog.m_variantNoCostPrefab = BuildingStatusContent::kVariantNoCostTemplate;

        // Accept and Cancel are centred 110 to the right and left of the middle. At 200 wide they
        // cover 10 to 210 on each side, with 20 between them.
        platform::RectTransform* accept = Fixed("Accept", page, Vector2(0.5f, 0.0f), Vector2(0.5f, 0.0f),
                                                Vector2(200.0f, 56.0f), Vector2(110.0f, 24.0f));
        AddButton(accept, m_sprites.Button, m_sprites.ButtonPressed, "Accept", 26,
                  Call(m_dialog, [](DialogBuildingStatus& d) { d.AcceptVaraintPressed(); }));
        m_dialog.m_acceptVariantButton = accept->GetGameObject();
        platform::RectTransform* cancel = Fixed("Cancel", page, Vector2(0.5f, 0.0f), Vector2(0.5f, 0.0f),
                                                Vector2(200.0f, 56.0f), Vector2(-110.0f, 24.0f));
        AddButton(cancel, m_sprites.DeleteButton, m_sprites.DeleteButtonPressed, "Cancel", 26,
                  Call(m_dialog, [](DialogBuildingStatus& d) { d.CancelVariantPressed(); }));
        m_dialog.m_cancelVariantButton = cancel->GetGameObject();
    }

    // A quick squash of the panel; the page changes while it is flat.
    void Transition(platform::RectTransform& root) {
        auto* tween = root.GetGameObject()->AddComponent<platform::TweenAnimation>();
        platform::TweenAnimationEntry entry;
        entry.Id = "PageSwitch";
        entry.Kind = platform::TweenAnimationKind::Scale;
        // Only the height shrinks, to 2 percent and not quite to nothing.
        entry.EndValue = platform::Vector4(1.0f, 0.02f, 1.0f, 0.0f);
        entry.Duration = 0.14f;
        // Two loops with Yoyo are one way down and one way back, so the whole move takes 0.28
        // seconds and the panel is flattest after 0.14.
        entry.Loops = 2;
        entry.Loop = platform::LoopType::Yoyo;
        entry.EaseType = platform::Ease::QuadraticEaseIn;
        // Adding the entry must not start it; it waits until it is played through the handle
        // stored below.
        entry.AutoPlay = false;
        tween->Add(entry);
        m_dialog.m_transitionTween = tween;
    }

    // Describes one layout: the heights, the places of the two buttons and the state of six
    // objects. Must be called after the info column and the upgrade band have been built, because
    // it copies references to their parts.
    DialogBuildingStatus::UIPositions Positions(float height, float infoHeight, bool resource, bool tax,
                                                bool people, bool extra, bool production, bool bays) const {
        DialogBuildingStatus::UIPositions positions;
        positions.m_dialogHeight = height;
        positions.m_infoContainerHeight = infoHeight;
        positions.m_upgradeContainerHeight = kUpgradeHeight;
        // Under the info rows, just above the upgrade band: the card column has no room left for them, and
        // on the band they would cover its headings.
        const float buttonsTop =
            -(height - kTitleHeight - kBandBottom - kUpgradeHeight) + kButtonGap + kButtonHeight;
        // With a height of 600 the band starts 600 - 64 - 10 - 170 = 356 below the page's top, so
        // the buttons go to -356 + 6 + 44 = -306 and end at 350, 6 above the band. With 560 they
        // go to -266.
        positions.m_moveButtonPos = Vector2(kInfoColumnX, buttonsTop);
        positions.m_variantButtonPos = Vector2(kInfoColumnX + kMoveButtonWidth + 10.0f, buttonsTop);
        const std::array<std::pair<Ref<platform::GameObject>, bool>, 6> switches = {
            std::pair{m_dialog.m_infoResourceRoot, resource},
            std::pair{m_dialog.m_infoTaxRoot, tax},
            std::pair{m_dialog.m_infoPeopleRoot, people},
            std::pair{Ref<platform::GameObject>(m_extraRow), extra},
            std::pair{m_upgradeCells[1], production},
            std::pair{m_upgradeCells[2], bays}};
        // Each of the six lands in exactly one of the two lists. A layout thus states the full
        // set, and nothing stays on from the building shown before.
        for (const auto& [object, on] : switches) {
            (on ? positions.m_enabledObjects : positions.m_disabledObjects).push_back(object);
        }
        return positions;
    }

    // The flags stand for resource, tax, people and extra row, then the production and bays cells.
    // Work shows all but the extra row, rest drops resource and production, attractions show
    // resource and extra, services the extra row alone, and decorations none of the six.
    void Layouts() {
        m_dialog.m_workPositions = Positions(600.0f, 300.0f, true, true, true, false, true, true);
        m_dialog.m_restPositions = Positions(560.0f, 260.0f, false, true, true, false, false, true);
        // A copy, so a later change to the rest layout applies here too only if it is made above
        // this line.
        m_dialog.m_playPositions = m_dialog.m_restPositions;
        m_dialog.m_attractionPositions = Positions(560.0f, 260.0f, true, false, false, true, false, false);
        m_dialog.m_decorationPositions = Positions(560.0f, 260.0f, false, false, false, false, false, false);
        m_dialog.m_servicePositions = Positions(560.0f, 260.0f, false, false, false, true, false, false);
    }

    void Placement() {
        // Below the coin and gem counters and left of the settings column, so a payment shows as it happens.
        m_dialog.m_dialogPositions.landscapePos = Vector2(250.0f, -40.0f);
        // Measured from the centre, where the panel is anchored: centred across and 335 below the
        // middle.
        m_dialog.m_dialogPositions.portraitPos = Vector2(0.0f, -335.0f);
        m_dialog.m_landscapeOffset = Vector2(4.0f, 0.0f);
        m_dialog.m_portraitOffset = Vector2(0.0f, -3.0f);
        m_dialog.m_useBackgroundClose = true;
    }

    DialogBuildingStatus& m_dialog;
    MenuSprites m_sprites;
    // Not owned: set by InfoColumn and read by Layouts, so it is null until the column has been
    // built.
    platform::GameObject* m_extraRow = nullptr;
    // In the order coins, production, bays; Positions reads entries 1 and 2 directly and needs all
    // three cells to be there.
    std::vector<Ref<platform::GameObject>> m_upgradeCells;
};

// Runs once per button, as the factory behind both templates. Without a price the cost fields of
// the button are left unset, so its user has to allow for that.
platform::GameObject* BuildVariantButton(bool withCost) {
    const char* name = withCost ? BuildingStatusContent::kVariantCostTemplate
                                : BuildingStatusContent::kVariantNoCostTemplate;
    platform::GameObject* root = platform::GameObject::Create(name);
    auto* rect = root->AddComponent<platform::RectTransform>();
    // The extra 30 make room for the price: the icon ends 122 below the top, and the price plate
    // starts at 180 - 10 - 38 = 132.
    rect->SetSizeDelta(Vector2(kVariantButtonWidth, withCost ? 180.0f : 150.0f));
    auto* button = root->AddComponent<UIVariantButton>();
    button->m_selectedSprite = Rounded("status_look_selected", Color(1.0f, 0.93f, 0.70f, 1.0f), 4.0f,
                                       Color(0.98f, 0.72f, 0.18f, 1.0f));
    button->m_defaultSprite = Rounded("status_look_default", Color(0.92f, 0.93f, 0.96f, 1.0f), 2.0f,
                                      Color(0.7f, 0.72f, 0.78f, 1.0f));
    // Shows the default sprite first; the selected one is only stored on the component for it to
    // switch to.
    button->m_backgroundImage = AddImage(rect, button->m_defaultSprite, Color::White(), true);
    auto* press = root->AddComponent<platform::Button>();
    press->SetTargetGraphic(button->m_backgroundImage.Get());
    // The same guard as in Call: the press does nothing once the button's component is gone.
    const Ref<UIVariantButton> ref(button);
    press->OnClick().Subscribe([ref] {
        if (ref) {
            ref->OnSelect();
        }
    });
    button->m_buildingIcon =
        AddImage(Fixed("Icon", root->GetTransform(), Vector2(0.5f, 1.0f), Vector2(0.5f, 1.0f),
                       Vector2(110.0f, 110.0f), Vector2(0.0f, -12.0f)),
                 nullptr, Color::White(), false);
    // Adds one picture per look colour, so position and look index agree. The names are the same
    // for each button, so the atlas can serve them again.
    for (int index = 0; index < static_cast<int>(kLookColors.size()); ++index) {
        button->m_variantIcons.push_back(LookPicture(index));
    }
    if (withCost) {
        platform::RectTransform* cost =
            Fixed("Cost", root->GetTransform(), Vector2(0.5f, 0.0f), Vector2(0.5f, 0.0f),
                  Vector2(112.0f, 38.0f), Vector2(0.0f, 10.0f));
        button->m_costBackground =
            AddImage(cost, Rounded("status_look_cost", Color::White()), kCostDefault, false);
        AddCoin(Fixed("Coin", cost->GetTransform(), Vector2(0.0f, 0.5f), Vector2(0.0f, 0.5f),
                      Vector2(26.0f, 26.0f), Vector2(8.0f, 0.0f)));
        // The "0" is only a starting text until a price is set.
        button->m_costText =
            Label(Stretch("Text", cost->GetTransform(), Vector2(0.3f, 0.0f), Vector2(1.0f, 1.0f)), "0", 22,
                  TextAnchor::MiddleCenter, Color::White(), true);
        button->m_costObject = cost->GetGameObject();
        button->m_selectedColor = kCostSelected;
        button->m_defaultColor = kCostDefault;
    }
    return root;
}

} // namespace

// Only the factories are stored here; a button is built each time one is asked for by name.
void BuildingStatusContent::RegisterVariantTemplates() {
    platform::TemplateLibrary::Register(kVariantCostTemplate, [] { return BuildVariantButton(true); });
    platform::TemplateLibrary::Register(kVariantNoCostTemplate, [] { return BuildVariantButton(false); });
}

DialogBuildingStatus* BuildingStatusContent::Create(platform::Transform* canvas) {
    // Done before the dialog exists, so the template names it receives can be resolved from the
    // start.
    RegisterVariantTemplates();
    platform::RectTransform* rect = Stretch("DialogBuildingStatus", canvas);
    platform::GameObject* object = rect->GetGameObject();
    auto* element = object->AddComponent<platform::UIElement>();
    element->SetName("DialogBuildingStatus");
    element->SetCategory(std::string(UIMenu::CategoryDialog));
    auto* dialog = object->AddComponent<DialogBuildingStatus>();
    // The dialog component has to be on the object already, since the builder writes straight into
    // its fields. The temporary builder ends with this line.
    Builder(*dialog).Build();
    // Comes last, so that the tree is complete when the dialog is hidden and the caller gets it
    // closed.
    element->Hide(true);
    return dialog;
}
