/*
 * Builds the menu objects under one canvas and then hands that canvas to a UIController.
 * CreateMenus comes first: its builders hang panels, texts and buttons on a menu and store the
 * pointers in the menu's public fields. CreateController has to follow, because it prepares just
 * the menus that exist at that moment, giving them a category and, for dialogs, a sort order taken
 * from the name. Click handlers hold a Ref to their menu and test it before calling, so a click
 * that outlives the menu does nothing.
 */
#include "content/ui/MenuContent.h"

#include "content/ui/MenuSprites.h"
#include "content/ui/TitleScreenContent.h"
#include "content/ui/UiBuilder.h"
#include "dialogs/PermissionDenied.h"
#include "game/ResetSaveGame.h"
#include "hud/OrientationController.h"
#include "hud/UIBackground.h"
#include "hud/UIController.h"
#include "hud/UIMenu.h"
#include "hud/UIMessage.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIElement.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>

using platform::Color;
using platform::TextAnchor;
using platform::Vector2;
using namespace UiBuilder;

namespace {

constexpr Color kMessageBlocker{0.0f, 0.0f, 0.0f, 0.3f};

// Menus that are dialogs though their names do not start with "Dialog".
constexpr std::array<std::string_view, 5> kOtherDialogs = {"UIShop", "UIMessage", "UIBackground",
                                                           "PermissionDenied", "ResetSaveGame"};
// Shown beside the stack, above every dialog.
constexpr std::array<std::string_view, 2> kTopmost = {"UIMessage", "DialogInactiveQuit"};

// Compares whole names, case included: "UIShop" matches the entry "UIShop", but "UIShopCard" does
// not.
template <class List>
bool Contains(const List& list, std::string_view name) {
    for (std::string_view entry : list) {
        if (entry == name) {
            return true;
        }
    }
    return false;
}

// Two ways to qualify: "DialogInactiveQuit" passes by its prefix, "UIShop" by the list. A new
// dialog whose name lacks the prefix has to be added to kOtherDialogs, or PrepareMenu files it as
// an overlay and gives it no layer.
bool IsDialogName(std::string_view name) {
    return name.starts_with("Dialog") || Contains(kOtherDialogs, name);
}

// "UIBackground" gets 10, a name in kTopmost gets 30 and any other name 20. The background thus
// lies under the dialogs it serves, while the message box covers both.
int LayerOf(std::string_view name) {
    if (name == "UIBackground") {
        return MenuContent::kBackgroundLayer;
    }
    return Contains(kTopmost, name) ? MenuContent::kMessageLayer : MenuContent::kDialogLayer;
}

// A full-screen menu object whose element starts hidden; `T` wakes once the element exists.
template <class T>
T* MenuObject(const char* name, platform::Transform* canvas) {
    platform::RectTransform* rect = Stretch(name, canvas);
    auto* element = rect->GetGameObject()->AddComponent<platform::UIElement>();
    element->SetName(name);
    // Set here so that PrepareMenu finds a category already present, keeps it and goes straight on
    // to the layer.
    element->SetCategory(std::string(UIMenu::CategoryDialog));
    T* menu = rect->GetGameObject()->template AddComponent<T>();
    // This call is what keeps the menu out of sight at the start: PrepareMenu hides a menu only if
    // it had no element before.
    element->Hide(true);
    return menu;
}

// A centred rounded panel of the given size.
platform::RectTransform* Panel(const char* name, platform::Transform* parent, Vector2 size,
                               const MenuSprites& sprites) {
    // Anchor and pivot are both the middle, so the panel stays centred at any screen size. It is a
    // raycast target: a tap between its buttons lands on the panel and not on what lies behind it.
    platform::RectTransform* panel =
        Fixed(name, parent, Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f), size, Vector2(0.0f, 0.0f));
    AddImage(panel, sprites.Panel, Color::White(), true);
    return panel;
}

// A dialog over the shared background: its centred panel with a heading and a message above the buttons
// (the message's lower edge at `messageBottom` of the panel's height). Returns the panel and the heading.
std::pair<platform::Transform*, platform::Text*> DialogPanel(UIMenu& dialog, const MenuSprites& sprites,
                                                             const std::string& title,
                                                             const std::string& message,
                                                             float messageBottom) {
    // These dialogs have no blocker of their own, unlike the message box, and rely on the shared
    // background behind them.
    dialog.m_useBackgroundOverlay = true;
    platform::Transform* panel =
        Panel("Panel", dialog.GetTransform(), Vector2(620.0f, 330.0f), sprites)->GetTransform();
    platform::Text* heading = AddText(Stretch("Title", panel, Vector2(0.05f, 0.76f), Vector2(0.95f, 0.95f)),
                                      title, kHeadingFontSize, TextAnchor::MiddleCenter, kDarkText, true);
    // The buttons of both dialogs end 84 units above the panel's lower edge (20 up, 64 tall),
    // which is about 0.25 of its 330. `messageBottom` has to stay above that, or the text runs
    // into them; 0.32 leaves the message 0.42 * 330, about 139 units.
    AddText(Stretch("Message", panel, Vector2(0.07f, messageBottom), Vector2(0.93f, 0.74f)), message,
            kBodyFontSize, TextAnchor::MiddleCenter, kDarkText);
    return {panel, heading};
}

void CreateBackground(platform::Transform* canvas) {
    auto* background = MenuObject<UIBackground>("UIBackground", canvas);
    auto* rect = background->GetComponent<platform::RectTransform>();
    // No sprite, just a plain area in the colour the component itself holds. It is the raycast
    // target that lets the button below take taps across the whole screen.
    platform::Image* image = AddImage(rect, nullptr, Color(background->m_overlayEnabledColor), true);
    const platform::Ref<UIBackground> ref(background);
    auto* button = background->GetGameObject()->AddComponent<platform::Button>();
    button->SetTargetGraphic(image);
    button->OnClick().Subscribe([ref] {
        if (ref) {
            ref->CloseButtonCallback();
        }
    });
    // Filled in after the component was attached, so code that runs on attaching cannot count on
    // these two fields yet.
    background->m_overlayImage = image;
    background->m_closeButton = button;
}

void CreateMessageBox(platform::Transform* canvas, const MenuSprites& sprites) {
    auto* box = MenuObject<UIMessage>("UIMessage", canvas);
    const platform::Ref<UIMessage> ref(box);
    platform::Transform* root = box->GetTransform();
    // Catches taps beside the box so that they never reach the city or a dialog below.
    AddImage(Stretch("Blocker", root), nullptr, kMessageBlocker, true);
    platform::Transform* panel = Panel("Box", root, Vector2(640.0f, 340.0f), sprites)->GetTransform();

    platform::RectTransform* bar = Stretch("Titlebar", panel, Vector2(0.0f, 1.0f), Vector2(1.0f, 1.0f));
    // Both anchors lie on the panel's top edge, so the offsets alone give the height: from 64
    // below the edge up to the edge itself.
    bar->SetOffsetMin(Vector2(0.0f, -64.0f));
    bar->SetOffsetMax(Vector2(0.0f, 0.0f));
    AddImage(bar, sprites.TitleBar, Color::White(), false);
    box->Titlebar = bar->GetGameObject();
    box->TitleText =
        AddText(Stretch("Title", bar->GetTransform(), Vector2(0.08f, 0.0f), Vector2(0.92f, 1.0f)), "",
                kHeadingFontSize, TextAnchor::MiddleCenter, Color::White(), true);

    // The icon's centre is 72 from the left edge and it is 80 wide, so it ends at 112. The message
    // starts at 0.2 * 640 = 128, which leaves a gap of 16; a larger icon needs the text moved as
    // well.
    box->Icon = AddImage(Fixed("Icon", panel, Vector2(0.0f, 0.55f), Vector2(0.5f, 0.5f),
                               Vector2(80.0f, 80.0f), Vector2(72.0f, 0.0f)),
                         nullptr, Color::White(), false);
    box->MessageText = AddText(Stretch("Message", panel, Vector2(0.2f, 0.3f), Vector2(0.95f, 0.78f)), "",
                               kBodyFontSize + 2, TextAnchor::MiddleLeft, kDarkText);

    // AddButton makes no text for an empty label unless it is given a place to return it. Passing
    // this address is what creates the label that ButtonText points to.
    platform::Text* buttonLabel = nullptr;
    box->Button = AddButton(
        Fixed("Button", panel, Vector2(0.5f, 0.0f), Vector2(0.5f, 0.0f), Vector2(240.0f, 64.0f),
              Vector2(0.0f, 20.0f)),
        sprites.Button, sprites.ButtonPressed, "", kButtonFontSize,
        [ref] {
            if (ref) {
                ref->YesCallback();
            }
        },
        &buttonLabel);
    box->ButtonText = buttonLabel;
    // The centre sits 12 in and 12 down from the panel's top right corner. At 56 across, the
    // button sticks out 16 beyond both edges.
    box->CancelButton =
        AddButton(Fixed("Cancel", panel, Vector2(1.0f, 1.0f), Vector2(0.5f, 0.5f), Vector2(56.0f, 56.0f),
                        Vector2(-12.0f, -12.0f)),
                  sprites.CloseButton, sprites.CloseButtonPressed, "X", kButtonFontSize, [ref] {
                      if (ref) {
                          ref->UICallback_Cancel();
                      }
                  });
}

void CreatePermissionDenied(platform::Transform* canvas, const MenuSprites& sprites) {
    auto* dialog = MenuObject<PermissionDenied>("PermissionDenied", canvas);
    const platform::Ref<PermissionDenied> ref(dialog);
    platform::Transform* panel =
        DialogPanel(*dialog, sprites, "Storage permission needed",
                    "Cities are saved as files on this device. Without the permission to write files no city "
                    "can be started or deleted.",
                    0.32f)
            .first;
    AddButton(Fixed("Button", panel, Vector2(0.5f, 0.0f), Vector2(0.5f, 0.0f), Vector2(220.0f, 64.0f),
                    Vector2(0.0f, 20.0f)),
              sprites.Button, sprites.ButtonPressed, "OK", kButtonFontSize, [ref] {
                  if (ref) {
                      ref->OnButton();
                  }
              });
}

// The title screen's question before a city is deleted for good.
void CreateResetSaveGame(platform::Transform* canvas, const MenuSprites& sprites) {
    auto* dialog = MenuObject<ResetSaveGame>("ResetSaveGame", canvas);
    const platform::Ref<ResetSaveGame> ref(dialog);
    const auto [panel, question] = DialogPanel(*dialog, sprites, "Delete City?",
                                               "The city and everything in it will be gone for good.", 0.36f);
    // The second half of the pair is the heading, so the dialog's question is the "Delete City?"
    // line and not the longer message below it.
    dialog->m_questionText = question;
    // Both buttons hang from the bottom centre by their facing edges: this one by its right edge
    // at -12, Cancel by its left edge at +12. That leaves 24 between them and a row of 464 in a
    // panel 620 wide.
    AddButton(Fixed("Delete", panel, Vector2(0.5f, 0.0f), Vector2(1.0f, 0.0f), Vector2(220.0f, 64.0f),
                    Vector2(-12.0f, 20.0f)),
              sprites.DeleteButton, sprites.DeleteButtonPressed, "Delete", kButtonFontSize, [ref] {
                  if (ref) {
                      ref->OnDelete();
                  }
              });
    AddButton(Fixed("Cancel", panel, Vector2(0.5f, 0.0f), Vector2(0.0f, 0.0f), Vector2(220.0f, 64.0f),
                    Vector2(12.0f, 20.0f)),
              sprites.Button, sprites.ButtonPressed, "Cancel", kButtonFontSize, [ref] {
                  if (ref) {
                      ref->OnCancel();
                  }
              });
}

void AddCanvasScaler(platform::Transform* canvas) {
    platform::GameObject* object = canvas->GetGameObject();
    // A canvas that already has a scaler keeps its settings, and a second call adds nothing.
    if (object->GetComponent<platform::CanvasScaler>() != nullptr) {
        return;
    }
    auto* scaler = object->AddComponent<platform::CanvasScaler>();
    scaler->SetScaleMode(platform::CanvasScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution(MenuContent::kReferenceResolution);
    // Halfway between width and height, so a portrait phone window keeps the landscape text size.
    scaler->SetMatchWidthOrHeight(0.5f);
}

void PrepareMenu(UIMenu& menu) {
    // Has to be read before UiElement(), which supplies the element when the menu lacks one. Asked
    // afterwards, the answer would no longer tell a new element from one whose visibility was
    // already chosen.
    const bool hadElement = menu.HasUiElement();
    platform::UIElement* element = menu.UiElement();
    if (!hadElement) {
        element->Hide(true);
    }
    // A category that is already set wins over the name; the name decides only when there is none.
    if (element->Category().empty()) {
        element->SetCategory(
            std::string(IsDialogName(element->Name()) ? UIMenu::CategoryDialog : UIMenu::CategoryOverlay));
    }
    // An overlay gets no sort order here and stays in whatever drawing place it was built with.
    if (element->Category() != UIMenu::CategoryDialog) {
        return;
    }
    platform::Canvas& layer = element->GetCanvas();
    layer.SetOverrideSorting(true);
    // The place comes from the name and not from the position in the hierarchy, so dialogs may be
    // created in any order.
    layer.SetSortOrder(LayerOf(element->Name()));
}

} // namespace

UITitleScreen* MenuContent::CreateMenus(platform::Transform* canvas) {
    AddCanvasScaler(canvas);
    platform::GameObject::Create("OrientationController")->AddComponent<OrientationController>();
    const MenuSprites sprites = MenuSprites::Get();
    CreateBackground(canvas);
    CreatePermissionDenied(canvas, sprites);
    CreateResetSaveGame(canvas, sprites);
    // Gets its layer as an argument because it does not go through MenuObject and sets up its own
    // canvas.
    UITitleScreen* titleScreen = TitleScreenContent::Create(canvas, sprites, kTitleScreenLayer);
    CreateMessageBox(canvas, sprites);
    return titleScreen;
}

UIController* MenuContent::CreateController(platform::Transform* canvas) {
    // `true` takes in inactive objects too; without it a menu that is switched off at this point
    // would be left without element and layer.
    for (UIMenu* menu : canvas->GetGameObject()->GetComponentsInChildren<UIMenu>(true)) {
        PrepareMenu(*menu);
    }
    platform::GameObject* object = platform::GameObject::Create("UIController");
    // Inactive until its roots are set: it registers the menus when it wakes.
    object->SetActive(false);
    auto* controller = object->AddComponent<UIController>();
    controller->m_menuRoots.emplace_back(canvas->GetGameObject());
    object->SetActive(true);
    return controller;
}
