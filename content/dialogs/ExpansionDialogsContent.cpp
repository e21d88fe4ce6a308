/*
 * Builds two dialogs under a canvas and fills the fields of their components with the panels'
 * texts, images and buttons. Each dialog component is created first, because the helpers write the
 * widgets they make straight into it. Currency pictures and building data are read from the scene
 * during the build, so both have to be there by then to show up. Button handlers hold a reference
 * to their dialog and test it on each press. Texts such as "x0" and "0/0" are only starting
 * values.
 */
#include "content/dialogs/ExpansionDialogsContent.h"

#include "buildings/BuildingData.h"
#include "buildings/BuildingDatabase.h"
#include "content/buildings/BuildingPictures.h"
#include "content/shop/CardPictures.h"
#include "content/ui/MenuSprites.h"
#include "content/ui/UiBuilder.h"
#include "dialogs/DialogExpansionUnlock.h"
#include "dialogs/DialogExpansionZone.h"
#include "dialogs/UICard.h"
#include "game/GameLevelManager.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/text/EnumNames.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/SpriteImage.h"
#include "platform/ui/Text.h"
#include "progression/Currency.h"

#include <string>

using platform::Color;
using platform::TextAnchor;
using platform::Vector2;
using namespace UiBuilder;

namespace {

// AddPrice builds the price background in this colour and also hands the pair to the dialog, so
// both uses change together.
constexpr Color kCanAfford{0.86f, 0.95f, 0.86f, 1.0f};
constexpr Color kCantAfford{0.98f, 0.8f, 0.78f, 1.0f};
constexpr Color kBarBack{0.82f, 0.85f, 0.9f, 1.0f};
// The farms' wheat accent, as on the zones' unlock markers.
constexpr Color kBarFill{0.91f, 0.77f, 0.36f, 1.0f};
constexpr Color kHintInk{0.7f, 0.28f, 0.2f, 1.0f};
constexpr Color kDisabledTint{0.62f, 0.64f, 0.68f, 1.0f};

// Greys the button while it cannot be pressed, so a zone that cannot be bought reads as such.
class DisabledTint : public platform::Component {
public:
    platform::Ref<platform::Button> m_button;
    platform::Ref<platform::Image> m_image;

protected:
    // Sets the colour anew from the button's state on every pass, so any other colour put on this
    // image is soon overwritten. White shows the sprite as drawn. While either reference is unset,
    // nothing is touched.
    void LateUpdate() override {
        if (m_button && m_image) {
            m_image->SetColor(m_button->IsInteractable() ? Color::White() : kDisabledTint);
        }
    }
};

// The scene's managers wake once the scene is assembled, so the currency's sprites are read off its object.
platform::SpritePtr CurrencySprite(platform::SpritePtr Currency::*sprite) {
    // The member pointer picks which sprite to read, so one lookup serves both the card and the
    // coin. Without a Currency in the scene the result is null, and the image is then built with
    // no sprite.
    const auto* currency = platform::FindObjectOfType<Currency>(true);
    return currency != nullptr ? currency->*sprite : nullptr;
}

// The shape is white so that the image showing it decides the colour. The name is the key in the
// atlas: callers that share a name must pass the same radius, as both users of "expansion_bar" do
// with 10.
platform::SpritePtr Rounded(const std::string& name, int radius) {
    // The border reaches 4 pixels past the corner's curve, so stretching leaves the corner intact.
    // A radius of 14 gives borders of 18 and leaves 64 - 36 = 28 pixels to stretch; at a radius of
    // 28 the two borders would use up all 64.
    const float border = static_cast<float>(radius) + 4.0f;
    return platform::SpriteAtlas::Current().FindOrAdd(name,
                                                      [&] {
                                                          return platform::SpriteImage::RoundedRectangle(
                                                              64, 64, static_cast<float>(radius),
                                                              Color::White());
                                                      },
                                                      {border, border, border, border});
}

// Returns the panel's transform, under which the callers place the rest. A caller that must change
// the title later passes titleOut; with null it gets no handle on the text.
platform::Transform* TitledPanel(platform::Transform* root, const MenuSprites& sprites, Vector2 size,
                                 const std::string& title, platform::Text** titleOut = nullptr) {
    platform::RectTransform* panelRect =
        Fixed("Panel", root, Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f), size, Vector2());
    AddImage(panelRect, sprites.Panel, Color::White(), true);
    platform::Transform* panel = panelRect->GetTransform();
    // Both anchors lie on the panel's top edge, so the bar has no height until the offsets pull
    // its lower side down by 64. Its width follows the panel.
    platform::RectTransform* bar = Stretch("Titlebar", panel, Vector2(0.0f, 1.0f), Vector2(1.0f, 1.0f));
    bar->SetOffsetMin(Vector2(0.0f, -64.0f));
    bar->SetOffsetMax(Vector2(0.0f, 0.0f));
    AddImage(bar, sprites.TitleBar, Color::White(), false);
    platform::Text* text =
        AddText(Stretch("Title", bar->GetTransform(), Vector2(0.1f, 0.0f), Vector2(0.9f, 1.0f)), title,
                kHeadingFontSize, TextAnchor::MiddleCenter, Color::White(), true);
    if (titleOut != nullptr) {
        *titleOut = text;
    }
    return panel;
}

// The expansion card face with the count along its foot.
UICard* AddExpansionCard(platform::Transform* panel) {
    // Held by its left middle, the card covers 36 to 156 from the panel's left edge, clear of the
    // column that AddCardBar starts at 190.
    platform::RectTransform* rect = Fixed("Card", panel, Vector2(0.0f, 0.5f), Vector2(0.0f, 0.5f),
                                          Vector2(120.0f, 160.0f), Vector2(36.0f, 10.0f));
    auto* card = rect->GetGameObject()->AddComponent<UICard>();
    card->Border = AddImage(rect, Rounded("expansion_card_frame", 12), kBarFill, false);
    // The icon stops at 0.24 of the height, where the count begins: of the card's 160 units the
    // foot takes about 38.
    card->Icon = AddImage(Stretch("Icon", rect->GetTransform(), Vector2(0.08f, 0.24f), Vector2(0.92f, 0.94f)),
                          CurrencySprite(&Currency::m_largeExpansionCardsSprite), Color::White(), false);
    card->Count = AddText(Stretch("Count", rect->GetTransform(), Vector2(0.0f, 0.0f), Vector2(1.0f, 0.24f)),
                          "x0", kBodyFontSize, TextAnchor::MiddleCenter, kDarkText, true);
    return card;
}

// Stacks three rows beside the card, measured from the panel's middle line: the heading covers 56
// to 92, the bar 12 to 48, and the hint runs from 8 down to -48. Their pivots differ (bottom,
// middle, top), so each y value means a different edge of its row.
void AddCardBar(platform::Transform* panel, DialogExpansionZone& dialog) {
    AddText(Fixed("CardsTitle", panel, Vector2(0.0f, 0.5f), Vector2(0.0f, 0.0f), Vector2(300.0f, 36.0f),
                  Vector2(190.0f, 56.0f)),
            "Expansion cards", kBodyFontSize, TextAnchor::MiddleLeft, kDarkText, true);
    platform::RectTransform* back =
        Fixed("CardBar", panel, Vector2(0.0f, 0.5f), Vector2(0.0f, 0.5f),
              Vector2(ExpansionDialogsContent::kCardBarWidth, 36.0f), Vector2(190.0f, 30.0f));
    AddImage(back, Rounded("expansion_bar", 10), kBarBack, false);
    // Starts with no width and is pivoted on its left edge, so changing the width alone makes it
    // grow to the right.
    platform::RectTransform* fill = Fixed("Fill", back->GetTransform(), Vector2(0.0f, 0.5f),
                                          Vector2(0.0f, 0.5f), Vector2(0.0f, 36.0f), Vector2());
    dialog.m_progressFill = AddImage(fill, Rounded("expansion_bar", 10), kBarFill, false);
    // Taken from the same constant as the bar's background, so a fill of this width ends exactly
    // at the background's edge.
    dialog.m_fillWidth = ExpansionDialogsContent::kCardBarWidth;
    dialog.m_progressText = AddText(Stretch("Progress", back->GetTransform()), "0/0", kBodyFontSize,
                                    TextAnchor::MiddleCenter, kDarkText, true);
    dialog.m_hintText =
        AddText(Fixed("Hint", panel, Vector2(0.0f, 0.5f), Vector2(0.0f, 1.0f), Vector2(340.0f, 56.0f),
                      Vector2(190.0f, 8.0f)),
                "Expansion cards come in deliveries.", kBodyFontSize - 4, TextAnchor::UpperLeft, kHintInk);
}

// The price is held by its right edge 12 left of the panel's middle, and the buy button by its
// left edge 12 right of it, so they sit side by side with a gap of 24.
void AddPrice(platform::Transform* panel, DialogExpansionZone& dialog) {
    platform::RectTransform* background = Fixed("Price", panel, Vector2(0.5f, 0.0f), Vector2(1.0f, 0.0f),
                                                Vector2(200.0f, 64.0f), Vector2(-12.0f, 24.0f));
    dialog.m_coinBackground = AddImage(background, Rounded("expansion_price", 14), kCanAfford, false);
    // The coin covers 14 to 54 of the 200 wide background. The cost starts at 0.32 of it, which is
    // 64, and so clears the coin by 10.
    AddImage(Fixed("Coin", background->GetTransform(), Vector2(0.0f, 0.5f), Vector2(0.0f, 0.5f),
                   Vector2(40.0f, 40.0f), Vector2(14.0f, 0.0f)),
             CurrencySprite(&Currency::m_spriteCoins), Color::White(), false);
    dialog.m_costText =
        AddText(Stretch("Cost", background->GetTransform(), Vector2(0.32f, 0.0f), Vector2(1.0f, 1.0f)), "x0",
                kHeadingFontSize, TextAnchor::MiddleLeft, kDarkText, true);
    dialog.m_canAffordColor = kCanAfford;
    dialog.m_cantAffordColor = kCantAfford;
}

// The page's title and description are the building's own, so the dialog names it as its card does.
platform::GameObject* AddUnlockPage(platform::Transform* pictures, EntityType type, std::string& title,
                                    std::string& description) {
    // A type without a record still gets a page: the title falls back to the enum's name, the
    // description to the closing sentence alone, and the picture to the card's.
    const BuildingData* data = BuildingDatabase::FindRecordInScene(type);
    title = data != nullptr ? data->m_title : std::string(platform::EnumToString(type));
    description = data != nullptr ? data->m_description : std::string();
    // The space goes in only after existing text, so an empty description does not start with a
    // blank.
    description += description.empty() ? "" : " ";
    description += "Its cards are found in a bought expansion zone.";
    platform::RectTransform* picture = Stretch(platform::EnumToString(type), pictures);
    auto* image = AddImage(
        picture, data != nullptr ? BuildingPictures::Sprite(*data, 1, 0) : CardPictures::Sprite(type, 1),
        Color::White(), false);
    // The picture area is about 240 by 198, so a sprite of another shape would be distorted
    // without this.
    image->SetPreserveAspect(true);
    // All four pages fill the same area, so each starts hidden; left active, their pictures would
    // lie over one another.
    picture->GetGameObject()->SetActive(false);
    return picture->GetGameObject();
}

} // namespace

DialogExpansionZone* ExpansionDialogsContent::CreateZoneDialog(platform::Transform* canvas) {
    const MenuSprites sprites = MenuSprites::Get();
    platform::RectTransform* rect = Stretch("DialogExpansionZone", canvas);
    auto* dialog = rect->GetGameObject()->AddComponent<DialogExpansionZone>();
    dialog->m_useBackgroundOverlay = true;
    // This panel is given no close button, so without the flag the buy button would be its only
    // control.
    dialog->m_useBackgroundClose = true;
    dialog->m_advisorSuccessMessage = "The city has grown! There is new land to build on.";
    // Captures nothing and asks for the level manager on each call, so it can be set before the
    // manager exists and does nothing while there is none.
    dialog->m_playFireworks = [] {
        if (GameLevelManager::Instance != nullptr) {
            GameLevelManager::Instance->PlayExpansionFireworks();
        }
    };
    const platform::Ref<DialogExpansionZone> ref(dialog);

    platform::Transform* panel =
        TitledPanel(rect->GetTransform(), sprites, Vector2(600.0f, 440.0f), "Expand the city");
    // The label ends at 0.5, aligned right, and the value starts at 0.52, aligned left, so they
    // read as one line however long the value is. Their top, 0.83 of 440, is about 365 and stays
    // under the title bar's lower edge at 376.
    AddText(Stretch("SizeTitle", panel, Vector2(0.06f, 0.7f), Vector2(0.5f, 0.83f)),
            "Zone size:", kBodyFontSize, TextAnchor::MiddleRight, kDarkText);
    dialog->m_sizeText = AddText(Stretch("Size", panel, Vector2(0.52f, 0.7f), Vector2(0.94f, 0.83f)), "Small",
                                 kHeadingFontSize, TextAnchor::MiddleLeft, kDarkText, true);
    dialog->m_card = AddExpansionCard(panel);
    AddCardBar(panel, *dialog);
    AddPrice(panel, *dialog);
    dialog->m_buyButton = AddButton(Fixed("Buy", panel, Vector2(0.5f, 0.0f), Vector2(0.0f, 0.0f),
                                          Vector2(200.0f, 64.0f), Vector2(12.0f, 24.0f)),
                                    sprites.Button, sprites.ButtonPressed, "Buy", kButtonFontSize, [ref] {
                                        if (ref) {
                                            ref->Buy();
                                        }
                                    });
    // Has to follow AddButton, which supplies both the button and the image. Only the image on the
    // button's own object is tinted, so the label keeps its colour.
    auto* tint = dialog->m_buyButton->GetGameObject()->AddComponent<DisabledTint>();
    tint->m_button = dialog->m_buyButton;
    tint->m_image = dialog->m_buyButton->GetComponent<platform::Image>();
    return dialog;
}

DialogExpansionUnlock* ExpansionDialogsContent::CreateUnlockDialog(platform::Transform* canvas) {
    const MenuSprites sprites = MenuSprites::Get();
    platform::RectTransform* rect = Stretch("DialogExpansionUnlock", canvas);
    auto* dialog = rect->GetGameObject()->AddComponent<DialogExpansionUnlock>();
    dialog->m_useBackgroundOverlay = true;
    dialog->m_useBackgroundClose = true;
    const platform::Ref<DialogExpansionUnlock> ref(dialog);

    // The title depends on the building shown, so the panel is built with an empty one and the
    // text element itself goes to the dialog.
    platform::Text* title = nullptr;
    platform::Transform* panel =
        TitledPanel(rect->GetTransform(), sprites, Vector2(600.0f, 460.0f), "", &title);
    dialog->m_titleText = title;
    platform::Transform* pictures =
        Stretch("Pictures", panel, Vector2(0.3f, 0.4f), Vector2(0.7f, 0.83f))->GetTransform();
    // The last two arguments are written by the call, so each of these statements fills three
    // fields: the hidden page, its title and its description. The texts are copies made now and do
    // not follow a later change of the record.
    dialog->m_beachHouse = AddUnlockPage(pictures, EntityType::House6, dialog->m_beachHouseTitle,
                                         dialog->m_beachHouseDescription);
    dialog->m_pettingZoo = AddUnlockPage(pictures, EntityType::Recreation5, dialog->m_pettingZooTitle,
                                         dialog->m_pettingZooDescription);
    dialog->m_themePark = AddUnlockPage(pictures, EntityType::Recreation6, dialog->m_themeParkTitle,
                                        dialog->m_themeParkDescription);
    dialog->m_yachtClub = AddUnlockPage(pictures, EntityType::Attraction6, dialog->m_yachtClubTitle,
                                        dialog->m_yachtClubDescription);
    // One text serves all four pages, so it is built once, outside them, and starts empty.
    dialog->m_description =
        AddText(Stretch("Description", panel, Vector2(0.07f, 0.06f), Vector2(0.93f, 0.38f)), "",
                kBodyFontSize, TextAnchor::MiddleCenter, kDarkText);
    // Centred 12 in from the panel's corner with half a width of 28, the button sticks out by 16
    // at the top and at the right.
    AddButton(Fixed("Close", panel, Vector2(1.0f, 1.0f), Vector2(0.5f, 0.5f), Vector2(56.0f, 56.0f),
                    Vector2(-12.0f, -12.0f)),
              sprites.CloseButton, sprites.CloseButtonPressed, "X", kButtonFontSize, [ref] {
                  if (ref) {
                      ref->OnCloseButton();
                  }
              });
    return dialog;
}
