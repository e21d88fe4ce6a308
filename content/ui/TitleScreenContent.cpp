/*
 * Assembles the title screen as one inactive root with its own canvas, fills it from back to front
 * and wakes it at the end. The touch area comes first, then the title, connect and slot panels,
 * then the toggle and the version text. The helpers store what they build in the public fields of
 * UITitleScreen, so these are in place before the root is activated. Taps travel the other way,
 * from a button through a Ref to a callback of the screen.
 */
#include "content/ui/TitleScreenContent.h"

#include "content/ui/MenuSprites.h"
#include "content/ui/UiBuilder.h"
#include "game/UITitleScreen.h"
#include "hud/OrientationAnchors.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

#include <functional>
#include <string>

using platform::Color;
using platform::TextAnchor;
using platform::Vector2;
using namespace UiBuilder;

namespace {

constexpr Color kShade{0.0f, 0.0f, 0.0f, 0.45f};
// A share of the slot menu's size, not pixels: its width between columns, its height between rows.
constexpr float kCardGap = 0.02f;
constexpr int kInfoFontSize = kBodyFontSize - 4;

using TitleCall = std::function<void(UITitleScreen&)>;

// Turns a call on the screen into a handler without arguments. The closure owns copies of the ref
// and the call, so it can outlive the builder, and it tests the ref at the moment of the click.
std::function<void()> Call(const platform::Ref<UITitleScreen>& ref, TitleCall call) {
    return [ref, call = std::move(call)] {
        if (ref) {
            call(*ref);
        }
    };
}

// The two parts of a card that the screen needs later. They are plain pointers into the scene and
// own nothing.
struct SlotCard {
    platform::Text* Info = nullptr;
    platform::GameObject* DeleteButton = nullptr;
};

// Card `index` of three: a column of a row in landscape, a row of a column in portrait.
void AnchorCard(platform::RectTransform* card, int index) {
    auto* anchors = card->GetGameObject()->AddComponent<OrientationAnchors>();
    anchors->rectTransform = card;
    // Three columns and two gaps fill 0.94 of the width: (0.94 - 0.04) / 3 = 0.30. The cards start
    // at 0.03, 0.35 and 0.67, and the last ends at 0.97, which leaves the same margin on both
    // sides.
    const float columnWidth = (0.94f - 2.0f * kCardGap) / 3.0f;
    const float left = 0.03f + static_cast<float>(index) * (columnWidth + kCardGap);
    anchors->landscapeAnchorMin = Vector2(left, 0.1f);
    anchors->landscapeAnchorMax = Vector2(left + columnWidth, 0.84f);
    // Rows are (0.84 - 0.04) / 3, about 0.267 high. Anchors count upwards, so the top is lowered
    // for later cards: 0.88, 0.593 and 0.307. The first touches the heading's lower edge at 0.88
    // and the last ends at 0.04.
    const float rowHeight = (0.84f - 2.0f * kCardGap) / 3.0f;
    const float top = 0.88f - static_cast<float>(index) * (rowHeight + kCardGap);
    anchors->portraitAnchorMin = Vector2(0.05f, top - rowHeight);
    anchors->portraitAnchorMax = Vector2(0.95f, top);
    anchors->currentOrientation = ScreenOrientation::Portrait;
    // Comes after the anchors so that it works with the final values.
    anchors->UpdatePosition();
}

SlotCard CreateSlotCard(platform::Transform* menu, int slot, const MenuSprites& sprites,
                        const platform::Ref<UITitleScreen>& ref) {
    platform::RectTransform* card = Stretch("Slot" + std::to_string(slot), menu);
    AddImage(card, sprites.Card, Color::White(), true);
    // Slots count from 1 in names, titles and callbacks, while the anchors count from 0.
    AnchorCard(card, slot - 1);
    platform::Transform* parent = card->GetTransform();
    AddText(Stretch("SlotTitle", parent, Vector2(0.05f, 0.8f), Vector2(0.95f, 0.97f)),
            "City " + std::to_string(slot), kHeadingFontSize, TextAnchor::MiddleCenter, kDarkText, true);
    SlotCard result;
    // A size below the body text's, over the card's whole width: a summary line ("Level 3, 12 citizens,
    // 7 buildings") and a time line stay one line each on a landscape card.
    result.Info = AddText(Stretch("Info", parent, Vector2(0.05f, 0.3f), Vector2(0.95f, 0.8f)), "New city",
                          kInfoFontSize, TextAnchor::UpperLeft, kDarkText);
    // The text is shown as it stands, so characters that look like markup stay visible.
    result.Info->SetSupportRichText(false);
    result.Info->SetLineSpacing(1.15f);
    // The slot number is captured by value and stays right after this function has returned.
    AddButton(Stretch("StartButton", parent, Vector2(0.06f, 0.05f), Vector2(0.6f, 0.27f)), sprites.Button,
              sprites.ButtonPressed, "Play", kButtonFontSize,
              Call(ref, [slot](UITitleScreen& screen) { screen.OnSlotSelected(slot); }));
    // Kept in a variable because the screen is given the delete button's object, not its Button
    // component.
    platform::RectTransform* remove =
        Stretch("DeleteButton", parent, Vector2(0.64f, 0.05f), Vector2(0.94f, 0.27f));
    AddButton(remove, sprites.DeleteButton, sprites.DeleteButtonPressed, "Delete", kBodyFontSize,
              Call(ref, [slot](UITitleScreen& screen) { screen.UICallback_DeleteGame(slot); }));
    result.DeleteButton = remove->GetGameObject();
    return result;
}

void CreateTitlePanel(UITitleScreen& screen, platform::Transform* root, const MenuSprites& sprites) {
    platform::RectTransform* panel = Stretch("TitleRoot", root, Vector2(0.1f, 0.28f), Vector2(0.9f, 0.8f));
    // The shade is black, so it turns the light panel sprite into a dark see-through one. Neither
    // this image nor the texts take taps, so a touch on the title still reaches the touch area
    // behind.
    AddImage(panel, sprites.Panel, kShade, false);
    AddText(Stretch("GameTitle", panel->GetTransform(), Vector2(0.0f, 0.42f), Vector2(1.0f, 0.95f)),
            "City Builder", kTitleFontSize, TextAnchor::MiddleCenter, Color::White(), true);
    AddText(Stretch("TouchToStart", panel->GetTransform(), Vector2(0.0f, 0.08f), Vector2(1.0f, 0.4f)),
            "Touch the screen to start", kHeadingFontSize, TextAnchor::MiddleCenter, Color::White());
    screen.m_titleRoot = panel->GetGameObject();
}

void CreateConnectPanel(UITitleScreen& screen, platform::Transform* root, const MenuSprites& sprites) {
    platform::RectTransform* panel = Stretch("ConnectRoot", root);
    auto* anchors = panel->GetGameObject()->AddComponent<OrientationAnchors>();
    anchors->rectTransform = panel;
    anchors->landscapeAnchorMin = Vector2(0.14f, 0.28f);
    anchors->landscapeAnchorMax = Vector2(0.86f, 0.72f);
    anchors->portraitAnchorMin = Vector2(0.05f, 0.34f);
    anchors->portraitAnchorMax = Vector2(0.95f, 0.66f);
    // The anchors for both orientations have to be set before this call. They replace the
    // full-screen ones that Stretch gave the panel.
    anchors->UpdatePosition();
    AddImage(panel, sprites.Panel, Color::White(), false);
    platform::Transform* parent = panel->GetTransform();
    screen.m_connectIcon = AddImage(Fixed("ConnectIcon", parent, Vector2(0.0f, 0.5f), Vector2(0.5f, 0.5f),
                                          Vector2(72.0f, 72.0f), Vector2(60.0f, 0.0f)),
                                    sprites.ConnectIcon, Color(0.22f, 0.38f, 0.66f, 1.0f), false);
    // The first status and details come from the screen's own text functions, given empty values,
    // so their wording is not repeated here.
    screen.m_connectStatus = AddText(
        Stretch("ConnectStatus", parent, Vector2(0.15f, 0.68f), Vector2(0.96f, 0.92f)),
        UITitleScreen::ConnectStatus("", false), kBodyFontSize + 4, TextAnchor::MiddleLeft, kDarkText, true);
    screen.m_connectDetails =
        AddText(Stretch("ConnectDetails", parent, Vector2(0.15f, 0.08f), Vector2(0.96f, 0.64f)),
                UITitleScreen::ConnectDetails(0, 0), kBodyFontSize, TextAnchor::UpperLeft, kDarkText);
    screen.m_connectStatus->SetSupportRichText(false);
    screen.m_connectDetails->SetSupportRichText(false);
    screen.m_connectRoot = panel->GetGameObject();
}

void CreateSlotMenu(UITitleScreen& screen, platform::Transform* root, const MenuSprites& sprites) {
    // Has no image of its own: a tap between the cards goes through to the touch area, while a tap
    // on a card is caught by the card's image.
    platform::RectTransform* menu = Stretch("MenuRoot", root);
    const platform::Ref<UITitleScreen> ref(&screen);
    AddText(Stretch("Heading", menu->GetTransform(), Vector2(0.05f, 0.88f), Vector2(0.95f, 0.98f)),
            "Choose a city", kHeadingFontSize + 8, TextAnchor::MiddleCenter, Color::White(), true);
    const SlotCard one = CreateSlotCard(menu->GetTransform(), 1, sprites, ref);
    const SlotCard two = CreateSlotCard(menu->GetTransform(), 2, sprites, ref);
    const SlotCard three = CreateSlotCard(menu->GetTransform(), 3, sprites, ref);
    // Slots are matched to fields by hand. Info text and delete button of the same card must go to
    // the same number, or the screen would show one city's data beside another's button.
    screen.m_infoText1 = one.Info;
    screen.m_infoText2 = two.Info;
    screen.m_infoText3 = three.Info;
    screen.m_deleteButton1 = one.DeleteButton;
    screen.m_deleteButton2 = two.DeleteButton;
    screen.m_deleteButton3 = three.DeleteButton;
    screen.m_menuRoot = menu->GetGameObject();
}

void CreateExtras(UITitleScreen& screen, platform::Transform* root, const MenuSprites& sprites) {
    const platform::Ref<UITitleScreen> ref(&screen);
    platform::RectTransform* toggleRect =
        Fixed("GreyboxToggle", root, Vector2(0.0f, 0.0f), Vector2(0.0f, 0.0f), Vector2(240.0f, 48.0f),
              Vector2(12.0f, 10.0f));
    // A raycast target over the full 240 x 48 box, so the label can be tapped as well as the check
    // mark.
    platform::Image* box = AddImage(toggleRect, sprites.Panel, Color::White(), true);
    auto* toggle = toggleRect->GetGameObject()->AddComponent<platform::Toggle>();
    toggle->SetTargetGraphic(box);
    // Centred at 26 and 28 wide, the mark ends at 40; the label starts at 0.22 * 240, about 53.
    toggle->SetCheckmark(AddImage(Fixed("Check", toggleRect->GetTransform(), Vector2(0.0f, 0.5f),
                                        Vector2(0.5f, 0.5f), Vector2(28.0f, 28.0f), Vector2(26.0f, 0.0f)),
                                  sprites.Check, Color::White(), false));
    // The new value is dropped: the screen learns that the toggle changed, not to what.
    toggle->OnValueChanged().Subscribe([ref](bool) {
        if (ref) {
            ref->UICallback_ToggleGreybox();
        }
    });
    AddText(Stretch("Label", toggleRect->GetTransform(), Vector2(0.22f, 0.0f), Vector2(1.0f, 1.0f)),
            "Greybox", kBodyFontSize, TextAnchor::MiddleLeft, kDarkText);
    screen.m_greyboxToggle = toggle;
    // Starts empty; the screen holds the pointer through which the text can be set.
    screen.m_versionNumber = AddText(Fixed("Version", root, Vector2(1.0f, 0.0f), Vector2(1.0f, 0.0f),
                                           Vector2(200.0f, 36.0f), Vector2(-12.0f, 8.0f)),
                                     "", kBodyFontSize - 4, TextAnchor::LowerRight, Color::White());
}

} // namespace

UITitleScreen* TitleScreenContent::Create(platform::Transform* canvas, const MenuSprites& sprites,
                                          int layer) {
    platform::RectTransform* rootRect = Stretch("UITitleScreen", canvas);
    platform::GameObject* root = rootRect->GetGameObject();
    // Wakes (and hides itself) once its fields are set.
    root->SetActive(false);
    // A canvas of its own lets the whole screen be placed among the menu layers by one number.
    auto* layerCanvas = root->AddComponent<platform::Canvas>();
    layerCanvas->SetOverrideSorting(true);
    layerCanvas->SetSortOrder(layer);
    auto* screen = root->AddComponent<UITitleScreen>();
    const platform::Ref<UITitleScreen> ref(screen);
    // Created before the panels so that it lies behind them and their buttons get a tap first.
    platform::RectTransform* touch = Stretch("TouchArea", root->GetTransform());
    AddButton(touch, nullptr, nullptr, "", kBodyFontSize,
              Call(ref, [](UITitleScreen& title) { title.UICallback_TouchBackground(); }));
    // AddButton tints its image white, which would cover the screen. The image is made clear
    // rather than left out because it is what receives the taps.
    touch->GetComponent<platform::Image>()->SetColor(Color::Clear());
    CreateTitlePanel(*screen, root->GetTransform(), sprites);
    CreateConnectPanel(*screen, root->GetTransform(), sprites);
    CreateSlotMenu(*screen, root->GetTransform(), sprites);
    CreateExtras(*screen, root->GetTransform(), sprites);
    root->SetActive(true);
    return screen;
}
