/*
 * Builds the welcome-back dialog from a titled panel, four tweens and a column of news lines. The
 * lines come from a constant table: each entry goes through AddLine, which asks LinePicture for an
 * icon, tags the line with its kind and leaves it hidden until it is wanted. Lines and tweens are
 * stored in the dialog, which has to start the tweens itself, as AddTween turns automatic play
 * off. The end of the entry tween is reported back to the dialog.
 */
#include "content/dialogs/WelcomeBackContent.h"

#include "content/dialogs/ProgressDialogParts.h"
#include "content/ui/MenuSprites.h"
#include "content/ui/UiBuilder.h"
#include "content/vehicles/VehiclePictures.h"
#include "dialogs/DialogWelcomeBack.h"
#include "dialogs/WelcomeBackItem.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "vehicles/DeliveryData.h"

#include <array>
#include <string>

using platform::Color;
using platform::TextAnchor;
using platform::Vector2;
using platform::Vector4;
using namespace UiBuilder;
using namespace ProgressDialogParts;

namespace {

constexpr Vector2 kPanelSize{680.0f, 460.0f};
// The list gets 76% of the panel's height of 460, about 350. Three lines with two gaps of 8 take
// 304 and fit; a fourth would need 408 and overflow.
constexpr float kLineHeight = 96.0f;

// The colour serves in one of two ways: it tints the plain rounded icon, or it is handed to the
// citizen figure. A truck line that finds its picture does not use it.
struct LineLook {
    WelcomeBackType Type;
    const char* Name;
    Color Icon;
    // Layout text; the dialog writes the lines whose text depends on the city.
    const char* Text;
};

// The icons take the accents of what they tell of: trucks the road works' blue, citizens the houses'
// terracotta, the level gold, hints the services' red.
constexpr std::array<LineLook, 6> kLines = {{
    {WelcomeBackType::DeliveryTruckArrived, "Trucks", {0.33f, 0.52f, 0.8f, 1.0f}, ""},
    {WelcomeBackType::CitizensWaiting, "Citizens", {0.8f, 0.42f, 0.3f, 1.0f}, ""},
    {WelcomeBackType::LevelUp, "LevelUp", {0.93f, 0.72f, 0.2f, 1.0f}, ""},
    {WelcomeBackType::CitizensUnhappy,
     "Unhappy",
     {0.82f, 0.3f, 0.3f, 1.0f},
     "Some citizens have nowhere to park: build or upgrade work, rest and play places."},
    {WelcomeBackType::UnusedBuildings,
     "Unused",
     {0.82f, 0.3f, 0.3f, 1.0f},
     "A building stands empty: no citizen works, rests or plays there yet."},
    {WelcomeBackType::NextCitizenArrives, "NextCitizen", {0.8f, 0.42f, 0.3f, 1.0f}, ""},
}};

// Trucks and citizens show their own models: the supply truck that arrives while the player is away, and a
// citizen in the line's colour.
platform::SpritePtr LinePicture(const LineLook& look) {
    if (look.Type == WelcomeBackType::DeliveryTruckArrived) {
        // When no truck data is found, control falls through to the null at the end, since the
        // truck kind matches no later test.
        if (const DeliveryData* data = VehiclePictures::FindTruck(EntityType::DeliveryTruckAuto)) {
            return data->m_icon;
        }
    }
    if (look.Type == WelcomeBackType::CitizensWaiting || look.Type == WelcomeBackType::NextCitizenArrives) {
        // Both citizen lines pass the same name and, in the table, the same colour, so they ask
        // for the same figure.
        return VehiclePictures::Figure("welcome_citizen", look.Icon);
    }
    // Null is a normal result here: AddLine answers it with the rounded icon in the line's colour.
    return nullptr;
}

// Makes one line with its icon, quantity and text. The position stays zero because the column's
// layout group places the line.
WelcomeBackItem* AddLine(platform::Transform* list, const LineLook& look) {
    platform::RectTransform* rect = Fixed(look.Name, list, Vector2(0.0f, 1.0f), Vector2(0.0f, 1.0f),
                                          Vector2(600.0f, kLineHeight), Vector2());
    auto* item = rect->GetGameObject()->AddComponent<WelcomeBackItem>();
    item->m_type = look.Type;
    const platform::SpritePtr picture = LinePicture(look);
    // A picture gets a white tint, which leaves its own colours unchanged; the plain shape needs
    // the line's colour to be told apart.
    item->m_icon = AddImage(Fixed("Icon", rect->GetTransform(), Vector2(0.0f, 0.5f), Vector2(0.0f, 0.5f),
                                  Vector2(56.0f, 56.0f), Vector2(4.0f, 0.0f)),
                            picture ? picture : Rounded("welcome_icon", 28),
                            picture ? Color::White() : look.Icon, false);
    // Across the line, the icon covers 4 to 60, the quantity 70 to 140, and the text starts at 24%
    // of 600, which is 144.
    item->m_quantity = AddText(Fixed("Quantity", rect->GetTransform(), Vector2(0.0f, 0.5f),
                                     Vector2(0.0f, 0.5f), Vector2(70.0f, 56.0f), Vector2(70.0f, 0.0f)),
                               "", kHeadingFontSize, TextAnchor::MiddleLeft, kDarkText, true);
    item->m_text = AddText(Stretch("Text", rect->GetTransform(), Vector2(0.24f, 0.0f), Vector2(1.0f, 1.0f)),
                           look.Text, kBodyFontSize, TextAnchor::MiddleLeft, kDarkText);
    // An active line would take room in the column even with nothing to tell.
    rect->GetGameObject()->SetActive(false);
    return item;
}

// Each call adds a new component with a single entry, so one object can carry several tweens that
// are played separately, even under the same id. With Yoyo an even number of loops ends at the
// starting value, and -1 repeats without end. A relative end value is added to the starting one.
platform::TweenAnimation* AddTween(platform::GameObject* object, const std::string& id,
                                   platform::TweenAnimationKind kind, Vector4 end, float duration, int loops,
                                   bool relative) {
    auto* tween = object->AddComponent<platform::TweenAnimation>();
    platform::TweenAnimationEntry entry;
    entry.Id = id;
    entry.Kind = kind;
    entry.EndValue = end;
    entry.Duration = duration;
    entry.Loops = loops;
    entry.Loop = platform::LoopType::Yoyo;
    entry.Relative = relative;
    entry.EaseType = platform::Ease::SineEaseInOut;
    // Building the dialog must not set off any motion; the holder of the returned tween plays it.
    entry.AutoPlay = false;
    tween->Add(entry);
    return tween;
}

} // namespace

DialogWelcomeBack* WelcomeBackContent::Create(platform::Transform* canvas) {
    const MenuSprites sprites = MenuSprites::Get();
    auto* dialog = CreateDialog<DialogWelcomeBack>("DialogWelcomeBack", canvas);
    dialog->m_useBackgroundOverlay = true;
    dialog->m_useBackgroundClose = true;
    dialog->m_nextCitizenThresholdHrs = kNextCitizenThresholdHrs;

    const Panel panel = TitledPanel(dialog->GetTransform(), sprites, kPanelSize, "Welcome back!");
    platform::GameObject* panelObject = panel.Root->GetGameObject();
    // A pop of the whole panel as it comes up.
    dialog->m_entryTween = AddTween(panelObject, "Enter", platform::TweenAnimationKind::Scale,
                                    Vector4(1.05f, 1.05f, 1.0f, 0.0f), 0.15f, 2, false);
    // The pop above has two loops of 0.15 seconds: the scale goes to 1.05 and back, 0.3 seconds in
    // all, and only then does the handler below tell the dialog.
    const platform::Ref<DialogWelcomeBack> ref(dialog);
    dialog->m_entryTween->OnForwardComplete().Subscribe([ref](const std::string&) {
        if (ref) {
            ref->OnEnterComplete();
        }
    });
    // The idle motion: the title bar sways gently while the dialog is up.
    platform::GameObject* title = panel.TitleBackground->GetGameObject();
    // The sideways move acts on the title's background and the vertical one on its text, so no two
    // tweens write the same object's position. The differing durations, 1.6, 1.1 and 2.0, keep the
    // motions from falling into one beat.
    dialog->m_xAxisTween = AddTween(title, "Tip", platform::TweenAnimationKind::LocalMove,
                                    Vector4(6.0f, 0.0f, 0.0f, 0.0f), 1.6f, -1, true);
    dialog->m_yAxisTween =
        AddTween(panel.Title->GetGameObject(), "Tip", platform::TweenAnimationKind::LocalMove,
                 Vector4(0.0f, 3.0f, 0.0f, 0.0f), 1.1f, -1, true);
    dialog->m_rotationTween = AddTween(title, "Tip", platform::TweenAnimationKind::LocalRotate,
                                       Vector4(0.0f, 0.0f, 1.5f, 0.0f), 2.0f, -1, true);

    platform::RectTransform* list =
        Stretch("Lines", panel.Root, Vector2(0.06f, 0.06f), Vector2(0.94f, 0.82f));
    auto* column = list->GetGameObject()->AddComponent<platform::VerticalLayoutGroup>();
    column->SetSpacing(8.0f);
    column->SetChildAlignment(TextAnchor::MiddleCenter);
    // The lines stack in the order they are created, so the table's order is the order on screen:
    // trucks first, the next citizen last.
    for (const LineLook& look : kLines) {
        dialog->m_welcomeBackItems.emplace_back(AddLine(list->GetTransform(), look));
    }
    AddCloseButton(panel.Root, sprites, On(*dialog, [](DialogWelcomeBack& d) { d.ButtonClose(); }));
    return dialog;
}
