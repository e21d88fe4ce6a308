/*
 * Builds the supercharge confirmation: a root stretched over the canvas that carries the dialog
 * component, and on it a centred panel of fixed size with title, message, rewards, risk and two
 * buttons. The reward icons start without a sprite, and the quantities and the risk start with
 * placeholder texts. Pointers to them go into the dialog's fields, through which it can fill them
 * in. Clicks take the opposite way, through handlers that test their reference to the dialog
 * first.
 */
#include "content/dialogs/SuperchargeContent.h"

#include "content/ui/MenuSprites.h"
#include "content/ui/UiBuilder.h"
#include "dialogs/DialogSupercharge.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <functional>
#include <string>

using platform::Color;
using platform::TextAnchor;
using platform::Vector2;
using namespace UiBuilder;

namespace {

// The anchor fractions in Create are shares of this size: a step of 0.1 is 60 across and 42 up.
constexpr Vector2 kPanelSize{600.0f, 420.0f};
constexpr Color kRiskInk{0.82f, 0.2f, 0.16f, 1.0f};

// Carries the parts of one line from AddRewardLine to the dialog's fields. It owns nothing: the
// objects hang under the row.
struct RewardLine {
    platform::GameObject* Root = nullptr;
    platform::Image* Icon = nullptr;
    platform::Text* Qty = nullptr;
};

// Two lines and the spacing of 24 take 424 of the row's width, which is 88% of 600, or 528. The
// height of 64 fits the row's 16% of 420, about 67.
constexpr Vector2 kRewardLineSize{200.0f, 64.0f};

// One reward: an icon with its quantity to the right.
RewardLine AddRewardLine(const char* name, platform::Transform* row) {
    // The position stays zero because the row's layout group places its children.
    platform::RectTransform* root =
        Fixed(name, row, Vector2(0.0f, 1.0f), Vector2(0.0f, 1.0f), kRewardLineSize, Vector2());
    RewardLine line;
    line.Root = root->GetGameObject();
    // The icon covers 4 to 60 from the left; the quantity starts at 36% of 200, which is 72.
    line.Icon = AddImage(Fixed("Icon", root->GetTransform(), Vector2(0.0f, 0.5f), Vector2(0.0f, 0.5f),
                               Vector2(56.0f, 56.0f), Vector2(4.0f, 0.0f)),
                         nullptr, Color::White(), false);
    line.Qty = AddText(Stretch("Qty", root->GetTransform(), Vector2(0.36f, 0.0f), Vector2(1.0f, 1.0f)), "x0",
                       kHeadingFontSize, TextAnchor::MiddleLeft, kDarkText, true);
    return line;
}

// Both anchors lie on the panel's top edge, so the bar has no height until the offsets give it 64
// downwards. Its width follows the panel.
void AddTitleBar(platform::Transform* panel, const MenuSprites& sprites, const std::string& title) {
    platform::RectTransform* bar = Stretch("Titlebar", panel, Vector2(0.0f, 1.0f), Vector2(1.0f, 1.0f));
    bar->SetOffsetMin(Vector2(0.0f, -64.0f));
    bar->SetOffsetMax(Vector2(0.0f, 0.0f));
    AddImage(bar, sprites.TitleBar, Color::White(), false);
    AddText(Stretch("Title", bar->GetTransform(), Vector2(0.05f, 0.0f), Vector2(0.95f, 1.0f)), title,
            kHeadingFontSize, TextAnchor::MiddleCenter, Color::White(), true);
}

// Turns a call on the dialog into a click handler without arguments. The reference is copied into
// the handler and tested when the click comes, not when the handler is made, so a click does
// nothing once the reference is empty.
template <class Call>
std::function<void()> Relay(const platform::Ref<DialogSupercharge>& dialog, Call call) {
    return [dialog, call] {
        if (dialog) {
            call(*dialog);
        }
    };
}

} // namespace

DialogSupercharge* SuperchargeContent::Create(platform::Transform* canvas) {
    const MenuSprites sprites = MenuSprites::Get();
    platform::RectTransform* rect = Stretch("DialogSupercharge", canvas);
    auto* dialog = rect->GetGameObject()->AddComponent<DialogSupercharge>();
    dialog->m_useBackgroundOverlay = true;
    dialog->m_useBackgroundClose = true;
    const platform::Ref<DialogSupercharge> ref(dialog);

    platform::RectTransform* panelRect =
        Fixed("Panel", rect->GetTransform(), Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f), kPanelSize, Vector2());
    AddImage(panelRect, sprites.Panel, Color::White(), true);
    platform::Transform* panel = panelRect->GetTransform();
    AddTitleBar(panel, sprites, "Supercharge!");
    // The title bar takes the top 64 of 420 and ends at 356 from the bottom; this box ends at 84%,
    // about 353, just under it. The message, reward title and reward row share their edges at 0.7
    // and 0.6, so moving one means moving its neighbour.
    AddText(Stretch("Message", panel, Vector2(0.06f, 0.7f), Vector2(0.94f, 0.84f)),
            "Work at full stretch for an extra batch.", kBodyFontSize, TextAnchor::MiddleCenter, kDarkText);

    dialog->m_rewardTitle = AddText(Stretch("RewardTitle", panel, Vector2(0.06f, 0.6f), Vector2(0.94f, 0.7f)),
                                    "Rewards:", kBodyFontSize, TextAnchor::MiddleCenter, kDarkText, true);
    platform::RectTransform* rowRect = Stretch("Rewards", panel, Vector2(0.06f, 0.44f), Vector2(0.94f, 0.6f));
    // The shown lines are centred as a block: line 1 alone sits in the middle.
    auto* layout = rowRect->GetGameObject()->AddComponent<platform::HorizontalLayoutGroup>();
    layout->SetChildAlignment(TextAnchor::MiddleCenter);
    layout->SetSpacing(24.0f);
    const RewardLine line1 = AddRewardLine("Reward1", rowRect->GetTransform());
    const RewardLine line2 = AddRewardLine("Reward2", rowRect->GetTransform());
    // The root is kept beside the icon and quantity so that a whole line can be shown or hidden at
    // once.
    dialog->m_reward1Root = line1.Root;
    dialog->m_reward1Icon = line1.Icon;
    dialog->m_reward1Qty = line1.Qty;
    dialog->m_reward2Root = line2.Root;
    dialog->m_reward2Icon = line2.Icon;
    dialog->m_reward2Qty = line2.Qty;

    // Right-aligned up to 62%, while the number starts left-aligned at 64%, so the two read as one
    // line with a gap of 12.
    AddText(Stretch("RiskTitle", panel, Vector2(0.06f, 0.3f), Vector2(0.62f, 0.42f)),
            "Risk of failure:", kBodyFontSize, TextAnchor::MiddleRight, kDarkText);
    // The placeholder is padded to four characters, as many as in "100%".
    dialog->m_riskOfFailureText = AddText(Stretch("Risk", panel, Vector2(0.64f, 0.3f), Vector2(0.94f, 0.42f)),
                                          "  0%", kHeadingFontSize, TextAnchor::MiddleLeft, kRiskInk, true);

    // The pivots face each other: this button's right edge lies 12 left of the centre and the
    // other's left edge 12 right of it. They cover -232 to -12 and 12 to 232.
    AddButton(Fixed("Confirm", panel, Vector2(0.5f, 0.0f), Vector2(1.0f, 0.0f), Vector2(220.0f, 64.0f),
                    Vector2(-12.0f, 24.0f)),
              sprites.Button, sprites.ButtonPressed, "Go!", kButtonFontSize,
              Relay(ref, [](DialogSupercharge& d) { d.OnButtonConfirm(); }));
    AddButton(Fixed("Cancel", panel, Vector2(0.5f, 0.0f), Vector2(0.0f, 0.0f), Vector2(220.0f, 64.0f),
                    Vector2(12.0f, 24.0f)),
              sprites.DeleteButton, sprites.DeleteButtonPressed, "Cancel", kButtonFontSize,
              Relay(ref, [](DialogSupercharge& d) { d.OnButtonCancel(); }));
    return dialog;
}
