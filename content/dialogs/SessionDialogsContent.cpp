/*
 * Builds three dialogs under the canvas it is given. Each builder fetches the sprites, creates the
 * dialog component, sets its fields, adds a titled panel and hangs texts, buttons or switches on
 * that panel's root. Widgets that the dialog needs later are stored in its fields, and input
 * travels back to it through callbacks. Places inside a panel are either anchor fractions, which
 * scale with it, or a fixed size with an offset from an anchor.
 */
#include "content/dialogs/SessionDialogsContent.h"

#include "content/dialogs/ProgressDialogParts.h"
#include "content/ui/MenuSprites.h"
#include "content/ui/UiBuilder.h"
#include "dialogs/DialogGameFinished.h"
#include "dialogs/DialogInactiveQuit.h"
#include "dialogs/DialogOptions.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

#include <string>

using platform::Color;
using platform::TextAnchor;
using platform::Vector2;
using namespace UiBuilder;
using namespace ProgressDialogParts;

namespace {

// The anchors are fractions of the panel, so the text box follows the panel's size and the text
// stays centred in it. The text is returned for callers that keep it, as the countdown line does.
platform::Text* AddMessage(platform::Transform* panel, const std::string& name, Vector2 anchorMin,
                           Vector2 anchorMax, const std::string& text, int fontSize) {
    return AddText(Stretch(name, panel, anchorMin, anchorMax), text, fontSize, TextAnchor::MiddleCenter,
                   kDarkText, true);
}

// A switch whose check shows while that output is muted.
platform::Toggle* AddSwitch(platform::Transform* panel, const MenuSprites& sprites, const std::string& name,
                            const std::string& label, float y) {
    // Anchor and pivot are both the centre, so y is the distance from the panel's middle to the
    // switch's middle, positive upwards.
    platform::RectTransform* rect = Fixed(name, panel, Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f),
                                          Vector2(320.0f, 56.0f), Vector2(0.0f, y));
    platform::Image* box = AddImage(rect, sprites.Panel, Color(0.9f, 0.92f, 0.95f, 1.0f), true);
    auto* toggle = rect->GetGameObject()->AddComponent<platform::Toggle>();
    toggle->SetTargetGraphic(box);
    // The check is 32 wide and centred 32 from the left edge, so it covers 16 to 48. The label
    // starts at 20% of the width of 320, which is 64, and stays clear of it.
    toggle->SetCheckmark(AddImage(Fixed("Check", rect->GetTransform(), Vector2(0.0f, 0.5f),
                                        Vector2(0.5f, 0.5f), Vector2(32.0f, 32.0f), Vector2(32.0f, 0.0f)),
                                  sprites.Check, Color::White(), false));
    AddText(Stretch("Label", rect->GetTransform(), Vector2(0.2f, 0.0f), Vector2(1.0f, 1.0f)), label,
            kBodyFontSize, TextAnchor::MiddleLeft, kDarkText, true);
    return toggle;
}

} // namespace

DialogGameFinished* SessionDialogsContent::CreateGameFinished(platform::Transform* canvas) {
    const MenuSprites sprites = MenuSprites::Get();
    auto* dialog = CreateDialog<DialogGameFinished>("DialogGameFinished", canvas);
    dialog->m_useBackgroundOverlay = true;
    dialog->m_partyParticles = AddConfetti();
    const Panel panel =
        TitledPanel(dialog->GetTransform(), sprites, Vector2(620.0f, 360.0f), "Congratulations!");
    // The box runs from 38% to 80% of the panel's height of 360, about 137 to 288 from the bottom.
    // The button below covers 28 to 92, so a taller button or a lower box must keep that gap.
    AddMessage(panel.Root, "Message", Vector2(0.07f, 0.38f), Vector2(0.93f, 0.8f),
               "Your city has grown into a Metropolis.\nYou have finished the game!", kBodyFontSize);
    AddButton(Fixed("Button", panel.Root, Vector2(0.5f, 0.0f), Vector2(0.5f, 0.0f), Vector2(260.0f, 64.0f),
                    Vector2(0.0f, 28.0f)),
              sprites.Button, sprites.ButtonPressed, "Title screen", kButtonFontSize,
              On(*dialog, [](DialogGameFinished& d) { d.OnButton(); }));
    return dialog;
}

DialogInactiveQuit* SessionDialogsContent::CreateInactiveQuit(platform::Transform* canvas) {
    const MenuSprites sprites = MenuSprites::Get();
    auto* dialog = CreateDialog<DialogInactiveQuit>("DialogInactiveQuit", canvas);
    // Must be set before the countdown text is built below, which joins it with the starting
    // count. The trailing space separates the two.
    dialog->m_timerPrefix = "Leaving the city in ";
    const Panel panel = TitledPanel(dialog->GetTransform(), sprites, Vector2(560.0f, 260.0f), "Still there?");
    AddMessage(panel.Root, "Message", Vector2(0.07f, 0.42f), Vector2(0.93f, 0.72f),
               "Touch the screen to stay.", kBodyFontSize);
    dialog->m_leavingText =
        AddMessage(panel.Root, "Leaving", Vector2(0.07f, 0.1f), Vector2(0.93f, 0.4f),
                   dialog->m_timerPrefix + std::to_string(DialogInactiveQuit::kCountFrom), kHeadingFontSize);
    return dialog;
}

DialogOptions* SessionDialogsContent::CreateOptions(platform::Transform* canvas) {
    const MenuSprites sprites = MenuSprites::Get();
    auto* dialog = CreateDialog<DialogOptions>("DialogOptions", canvas);
    dialog->m_useBackgroundOverlay = true;
    dialog->m_useBackgroundClose = true;
    const Panel panel = TitledPanel(dialog->GetTransform(), sprites, Vector2(520.0f, 320.0f), "Options");
    // With a height of 56, the switches centred at 30 and -50 cover 2 to 58 and -78 to -22, which
    // leaves 24 between them.
    dialog->uiMusicToggle = AddSwitch(panel.Root, sprites, "Music", "Mute music", 30.0f);
    dialog->uiSoundToggle = AddSwitch(panel.Root, sprites, "Sound", "Mute sounds", -50.0f);
    // The handlers capture this reference instead of the raw pointer and test it at each change,
    // so a change that comes when it no longer holds a dialog is dropped.
    const platform::Ref<DialogOptions> ref(dialog);
    // The value is passed on as the check state: true means muted, not that the music plays. The
    // sound switch below follows the same rule.
    dialog->uiMusicToggle->OnValueChanged().Subscribe([ref](bool value) {
        if (ref) {
            ref->MusicToggled(value);
        }
    });
    dialog->uiSoundToggle->OnValueChanged().Subscribe([ref](bool value) {
        if (ref) {
            ref->SoundToggled(value);
        }
    });
    AddCloseButton(panel.Root, sprites, On(*dialog, [](DialogOptions& d) { d.OnButtonClose(); }));
    return dialog;
}
