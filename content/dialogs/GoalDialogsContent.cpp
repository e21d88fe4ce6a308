/*
 * Builds three dialogs about tasks under one canvas, then a separate object that carries their
 * view. Each builder creates its dialog, lays out a panel and stores the widgets in the dialog's
 * fields; many labels start empty and wait for their text. A slot of the list holds two faces over
 * the same area, the task and the countdown, and starts with the task showing. The description and
 * the completion dialog share one foot with a button and a reward. Handlers are wrapped by On
 * together with their dialog, and those inside a slot also carry its index.
 */
#include "content/dialogs/GoalDialogsContent.h"

#include "content/dialogs/ProgressDialogParts.h"
#include "content/hud/HUDSprites.h"
#include "content/markers/MarkersContent.h"
#include "content/ui/MenuSprites.h"
#include "content/ui/UiBuilder.h"
#include "dialogs/DialogGoalComplete.h"
#include "dialogs/DialogGoalDescription.h"
#include "dialogs/DialogGoalStatus.h"
#include "dialogs/GoalDialogsView.h"
#include "hud/UIController.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <string>

using platform::Color;
using platform::TextAnchor;
using platform::Vector2;
using namespace UiBuilder;
using namespace ProgressDialogParts;

namespace {

// Three slots side by side fit the portrait canvas too (720 units wide), with the close button that
// overhangs the panel's corner inside the window.
constexpr Vector2 kStatusPanel{676.0f, 470.0f};
// With a pitch of 220 the gap between neighbours is 12. Three slots then reach from -324 to 324,
// which leaves 14 on each side of the 676 wide panel, so a wider slot or pitch needs a wider
// panel.
constexpr Vector2 kSlotSize{208.0f, 370.0f};
constexpr float kSlotPitch = 220.0f;
// Shared by the two dialogs that use AddFoot, whose fixed offsets are matched to this size: its
// button and reward end 26 to 28 above the lower edge.
constexpr Vector2 kTaskPanel{620.0f, 400.0f};
constexpr Color kSlotBack{0.93f, 0.95f, 0.98f, 1.0f};
constexpr Color kNewBadge{0.86f, 0.25f, 0.3f, 1.0f};
constexpr Color kTruckFull{0.2f, 0.2f, 0.25f, 0.6f};
constexpr int kSmallFontSize = 20;

// The position runs from the parent's centre to the label's centre. The text starts empty, so a
// label with fixed wording needs a SetText afterwards.
platform::Text* AddLabel(platform::Transform* parent, const std::string& name, Vector2 size, Vector2 position,
                         int fontSize, bool bold) {
    return AddText(Fixed(name, parent, Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f), size, position), "",
                   fontSize, TextAnchor::MiddleCenter, kDarkText, bold);
}

// A bare container with nothing to draw: hiding it hides its children together, and their offsets
// can count from its centre.
platform::GameObject* AddGroup(platform::Transform* parent, const std::string& name, Vector2 size,
                               Vector2 position) {
    return Fixed(name, parent, Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f), size, position)->GetGameObject();
}

// The coin icon with its amount, and the truck picture with its full-slots overlay, centred at `position`.
GoalRewardView AddReward(platform::Transform* parent, Vector2 position) {
    const HUDSprites hud = HUDSprites::Get();
    platform::Transform* root = AddGroup(parent, "Reward", Vector2(180.0f, 64.0f), position)->GetTransform();
    GoalRewardView view;
    // The amount is a child of the coin icon, so it moves and hides with it. The icon covers -68
    // to -20 and the text starts 8 further right, at -12.
    view.CoinIcon = AddImage(Fixed("Coins", root, Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f),
                                   Vector2(48.0f, 48.0f), Vector2(-44.0f, 0.0f)),
                             hud.Coin, Color::White(), false);
    view.CoinText = AddText(Fixed("Amount", view.CoinIcon->GetTransform(), Vector2(1.0f, 0.5f),
                                  Vector2(0.0f, 0.5f), Vector2(110.0f, 48.0f), Vector2(8.0f, 0.0f)),
                            "", kHeadingFontSize, TextAnchor::MiddleLeft, kDarkText, true);
    view.Truck = AddImage(
        Fixed("Truck", root, Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f), Vector2(64.0f, 64.0f), Vector2()),
        hud.Truck, Color::White(), false);
    view.TruckDisabled =
        AddImage(Stretch("Full", view.Truck->GetTransform()), hud.BarFill, kTruckFull, false);
    // The truck covers -32 to 32 and so overlaps the coin and its amount; a new view therefore
    // starts with the coins alone. The overlay is a child of the truck and is hidden with it.
    view.Truck->GetGameObject()->SetActive(false);
    return view;
}

// Returns the finished slot by value. The handlers are given the dialog and the index, not the
// slot, so copying the result into the dialog's array does not affect them.
DialogGoalStatus::Slot AddSlot(DialogGoalStatus& dialog, platform::Transform* panel,
                               const MenuSprites& sprites, int index) {
    const HUDSprites hud = HUDSprites::Get();
    DialogGoalStatus::Slot slot;
    const std::string name = "Slot" + std::to_string(index + 1);
    // Taking one off the index centres a row of three: 0, 1 and 2 give -220, 0 and 220. Another
    // number of slots would need another offset here.
    platform::RectTransform* card =
        Fixed("GoalStatus" + name, panel, Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f), kSlotSize,
              Vector2(kSlotPitch * static_cast<float>(index - 1), -22.0f));
    platform::Transform* cardRoot = card->GetTransform();

    // A slot with a task opens its description when tapped.
    platform::RectTransform* goal = Stretch("Goal", cardRoot);
    // The whole task face is the button. Both states use the same sprite, so a press does not
    // change its shape.
    AddButton(goal, Rounded("goal_slot", 16), Rounded("goal_slot", 16), "", kBodyFontSize,
              On(dialog, [index](DialogGoalStatus& d) { d.OnButtonGoalSlot(index); }));
    // The image comes with the button, so the colour can only be set after AddButton.
    goal->GetGameObject()->GetComponent<platform::Image>()->SetColor(kSlotBack);
    platform::Transform* goalRoot = goal->GetTransform();
    slot.GoalRoot = goal->GetGameObject();
    slot.GoalType =
        AddLabel(goalRoot, "Type", Vector2(190.0f, 40.0f), Vector2(0.0f, 150.0f), kBodyFontSize, true);
    slot.GoalTitle =
        AddLabel(goalRoot, "Title", Vector2(192.0f, 120.0f), Vector2(0.0f, 66.0f), kSmallFontSize, false);
    // Sits at the title's height of 66 and would cover it, so it starts hidden.
    slot.GoalLocked =
        AddLabel(goalRoot, "Locked", Vector2(190.0f, 40.0f), Vector2(0.0f, 66.0f), kSmallFontSize, true);
    slot.GoalLocked->SetText("Locked");
    slot.GoalLocked->GetGameObject()->SetActive(false);
    platform::GameObject* graph = AddGroup(goalRoot, "Graph", Vector2(190.0f, 80.0f), Vector2(0.0f, -34.0f));
    slot.GraphRoot = graph;
    slot.GraphFill = AddBar(graph->GetTransform(), Vector2(0.0f, 16.0f), GoalDialogsContent::kSlotBarWidth);
    // The same constant that sized the bar. Once the fill has been resized, its own width no
    // longer tells the full one, so that is kept here.
    slot.m_fillInitialSize = GoalDialogsContent::kSlotBarWidth;
    slot.GraphText = AddLabel(graph->GetTransform(), "Count", Vector2(190.0f, 32.0f), Vector2(0.0f, -22.0f),
                              kSmallFontSize, true);
    // The graph above covers 6 down to -74 and the rewards -95 down to -165, which stays inside
    // the slot's lower edge at -185.
    platform::GameObject* rewards =
        AddGroup(goalRoot, "Rewards", Vector2(190.0f, 70.0f), Vector2(0.0f, -130.0f));
    slot.RewardsRoot = rewards;
    slot.Reward = AddReward(rewards->GetTransform(), Vector2());
    slot.NotImplementedRoot = AddGroup(goalRoot, "NotImplemented", Vector2(190.0f, 40.0f), Vector2());
    slot.NotImplementedRoot->SetActive(false);
    // Centred 14 in from the right edge and 8 below the top, the 64 by 30 badge sticks out by 18
    // at the side and by 7 at the top.
    platform::RectTransform* badge = Fixed("New", goalRoot, Vector2(1.0f, 1.0f), Vector2(0.5f, 0.5f),
                                           Vector2(64.0f, 30.0f), Vector2(-14.0f, -8.0f));
    AddImage(badge, Rounded("goal_new", 12), kNewBadge, false);
    AddText(Stretch("Text", badge->GetTransform()), "NEW", 16, TextAnchor::MiddleCenter, Color::White(),
            true);
    slot.NewGoal = badge->GetGameObject();
    slot.NewGoal->SetActive(false);

    // A slot waiting for its next task counts down and offers the skip.
    platform::RectTransform* charging = Stretch("Charging", cardRoot);
    AddImage(charging, Rounded("goal_slot", 16), kSlotBack, false);
    slot.ChargingRoot = charging->GetGameObject();
    slot.ChargingTitle = AddLabel(charging->GetTransform(), "Countdown", Vector2(192.0f, 120.0f),
                                  Vector2(0.0f, 80.0f), kBodyFontSize, true);
    platform::RectTransform* skip =
        Fixed("Skip", charging->GetTransform(), Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f),
              Vector2(180.0f, 120.0f), Vector2(0.0f, -80.0f));
    // The button's own label stays empty because its face is made of three children: the caption
    // above, the gem and the price side by side below.
    AddButton(skip, sprites.Button, sprites.ButtonPressed, "", kButtonFontSize,
              On(dialog, [index](DialogGoalStatus& d) { d.OnButtonSkipWait(index); }));
    AddText(Fixed("Label", skip->GetTransform(), Vector2(0.5f, 1.0f), Vector2(0.5f, 1.0f),
                  Vector2(170.0f, 50.0f), Vector2(0.0f, -6.0f)),
            "Skip wait", kBodyFontSize, TextAnchor::MiddleCenter, Color::White(), true);
    // The gem covers -50 to -10 from the button's middle and the price starts at -4, aligned left,
    // so a longer price grows away from the gem.
    AddImage(Fixed("Gem", skip->GetTransform(), Vector2(0.5f, 0.0f), Vector2(0.5f, 0.0f),
                   Vector2(40.0f, 40.0f), Vector2(-30.0f, 14.0f)),
             hud.Gem, Color::White(), false);
    slot.SkipPriceText = AddText(Fixed("Price", skip->GetTransform(), Vector2(0.5f, 0.0f),
                                       Vector2(0.0f, 0.0f), Vector2(80.0f, 40.0f), Vector2(-4.0f, 14.0f)),
                                 "", kBodyFontSize, TextAnchor::MiddleLeft, Color::White(), true);
    // Both faces fill the whole card, so only one may be active; with both on, the countdown and
    // the task would overlap.
    slot.ChargingRoot->SetActive(false);
    return slot;
}

void CreateStatus(platform::Transform* canvas, const MenuSprites& sprites) {
    auto* dialog = CreateDialog<DialogGoalStatus>(DialogGoalStatus::kMenuName, canvas);
    dialog->m_useBackgroundOverlay = true;
    dialog->m_useBackgroundClose = true;
    const Panel panel = TitledPanel(dialog->GetTransform(), sprites, kStatusPanel, "Tasks");
    // The array's size sets how many slots are built, and the index ties each slot's handlers to
    // its place in the array.
    for (int index = 0; index < static_cast<int>(dialog->m_slots.size()); ++index) {
        dialog->m_slots[static_cast<size_t>(index)] = AddSlot(*dialog, panel.Root, sprites, index);
    }
    // Closes by menu name through the controller, so the dialog parameter goes unused. Without a
    // controller the press does nothing.
    AddCloseButton(panel.Root, sprites, On(*dialog, [](DialogGoalStatus& /*dialog*/) {
                       if (UIController* ui = UIController::Instance) {
                           ui->CloseDialog(DialogGoalStatus::kMenuName, false);
                       }
                   }));
}

// The button at the foot of the panel's left half, with the reward beside it on the right: the advisor's
// box, at the screen's lower right while it talks, leaves the button free.
void AddFoot(platform::Transform* panel, const MenuSprites& sprites, const std::string& label,
             std::function<void()> onClick, GoalRewardView& reward) {
    // Measured from the panel's middle, the button covers -260 to -40, while the reward group on
    // the other side covers 60 to 240.
    AddButton(Fixed("Ok", panel, Vector2(0.5f, 0.0f), Vector2(0.5f, 0.0f), Vector2(220.0f, 72.0f),
                    Vector2(-150.0f, 28.0f)),
              sprites.Button, sprites.ButtonPressed, label, kButtonFontSize, std::move(onClick));
    platform::Text* heading = AddLabel(panel, "RewardHeading", Vector2(200.0f, 30.0f),
                                       Vector2(150.0f, -96.0f), kSmallFontSize, true);
    heading->SetText("Reward");
    // This replaces the whole view, heading included, so the heading must be stored after it; the
    // other way round it would be lost.
    reward = AddReward(panel, Vector2(150.0f, -142.0f));
    reward.Heading = heading;
}

void CreateDescription(platform::Transform* canvas, const MenuSprites& sprites) {
    auto* dialog = CreateDialog<DialogGoalDescription>(DialogGoalDescription::kMenuName, canvas);
    // Unlike the task list, this dialog does not set the flag for closing by the background, so
    // the OK button is the way out built here.
    dialog->m_useBackgroundOverlay = true;
    const Panel panel = TitledPanel(dialog->GetTransform(), sprites, kTaskPanel, "");
    dialog->m_title = panel.Title;
    dialog->m_body =
        AddLabel(panel.Root, "Body", Vector2(560.0f, 150.0f), Vector2(0.0f, 46.0f), kBodyFontSize, false);
    AddFoot(panel.Root, sprites, "OK", On(*dialog, [](DialogGoalDescription& d) { d.CloseMenu(); }),
            dialog->m_reward);
}

void CreateComplete(platform::Transform* canvas, const MenuSprites& sprites) {
    auto* dialog = CreateDialog<DialogGoalComplete>(DialogGoalComplete::kMenuName, canvas);
    dialog->m_useBackgroundOverlay = true;
    const Panel panel = TitledPanel(dialog->GetTransform(), sprites, kTaskPanel, "Task complete!");
    dialog->m_goalTitle = AddLabel(panel.Root, "GoalTitle", Vector2(560.0f, 110.0f), Vector2(0.0f, 60.0f),
                                   kHeadingFontSize, true);
    AddFoot(panel.Root, sprites, "Collect", On(*dialog, [](DialogGoalComplete& d) { d.CloseMenu(); }),
            dialog->m_reward);
    // The coin icon is known only once AddFoot has filled m_reward, so the animations have to be
    // added after it.
    dialog->m_animations.emplace_back(AddPunch(panel.Root->GetGameObject(), 1.05f, 0.15f));
    dialog->m_animations.emplace_back(AddPunch(dialog->m_reward.CoinIcon->GetGameObject(), 1.3f, 0.2f));
}

} // namespace

GoalDialogsView* GoalDialogsContent::Create(platform::Transform* canvas) {
    const MenuSprites sprites = MenuSprites::Get();
    CreateStatus(canvas, sprites);
    CreateDescription(canvas, sprites);
    CreateComplete(canvas, sprites);
    // The view gets an object of its own, without the canvas as parent, and the dialogs are not
    // passed to it here.
    auto* view = platform::GameObject::Create("GoalDialogsView")->AddComponent<GoalDialogsView>();
    view->m_rewardLabelPrefab = MarkersContent::kCollectLabelTemplate;
    return view;
}
