/*
 * Builds two dialogs in code: the one that offers an arriving citizen and the one that announces a
 * discovered favourite. Each create function makes the dialog and a titled panel, sets up a small
 * 3D stage linked to a picture on that panel, then adds texts, bars and buttons and stores the
 * pieces the dialog needs in its fields. The helpers only assemble; the tweens wait to be played,
 * and the stage's tween completions call back into the dialog to move the arrival sequence on.
 * Many texts start empty, with their pointers handed to the dialog.
 */
#include "content/dialogs/CitizenEntryContent.h"

#include "content/dialogs/DialogStage.h"
#include "content/dialogs/ProgressDialogParts.h"
#include "content/hud/HUDSprites.h"
#include "content/ui/MenuSprites.h"
#include "content/ui/UiBuilder.h"
#include "dialogs/CarAskRevealArea.h"
#include "dialogs/DialogCarAsk.h"
#include "dialogs/DialogLikeDiscovered.h"
#include "platform/render/MeshFilter.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/SpriteImage.h"
#include "platform/ui/Text.h"

#include <string>

using platform::Color;
using platform::TextAnchor;
using platform::TweenAnimationEntry;
using platform::TweenAnimationKind;
using platform::Vector2;
using platform::Vector3;
using platform::Vector4;
using namespace UiBuilder;
using namespace ProgressDialogParts;

namespace {

// Far below the city, out of its camera's reach; the two stages stand apart.
constexpr Vector3 kCarAskStage{0.0f, -400.0f, 0.0f};
// Sits 40 units along x from the car stage at the same depth, so neither scene stands inside the
// other if both dialogs exist at once.
constexpr Vector3 kLikeStage{40.0f, -400.0f, 0.0f};
// Heights in the panel are shared out by hand. Measured from the centre, the picture runs from 220
// down to -20, the info block from -30 to -130, the wait row is centred at -150 and the answer
// buttons take -208 to -280. Changing this height or the picture's means checking all of these
// offsets again.
constexpr Vector2 kPanelSize{640.0f, 600.0f};
constexpr Vector2 kPictureSize{560.0f, 240.0f};
// Serves both as the width the bar is built with and as the full width given to the dialog for its
// fill, so the two can't drift apart.
constexpr float kBarWidth = 380.0f;
// Where the car comes from, where it stands, and where its citizen stands beside it.
constexpr Vector3 kCarOffStage{-4.5f, 0.0f, 0.0f};
// In the car dialog this one point is the figure's starting place, the last point of its path and
// the landing point of its jump. The three must agree, or the figure would snap sideways between
// motions.
constexpr Vector3 kCitizenRest{1.35f, 0.0f, -0.2f};
constexpr float kDriveInSeconds = 0.9f;
// The pause between the citizen landing and its card coming up.
constexpr float kInfoDelay = 0.15f;
constexpr Color kAcceptGreen{0.36f, 0.68f, 0.42f, 1.0f};
constexpr Color kAcceptGreenDown{0.28f, 0.56f, 0.34f, 1.0f};
constexpr Color kTitleBase{0.55f, 0.58f, 0.62f, 1.0f};
constexpr Color kHint{0.3f, 0.36f, 0.48f, 1.0f};

// A tween of the target played on demand.
TweenAnimationEntry OnDemand(std::string id, TweenAnimationKind kind, platform::GameObject* target,
                             Vector4 end, float duration) {
    TweenAnimationEntry entry;
    entry.Id = std::move(id);
    entry.Kind = kind;
    entry.Target = target;
    entry.EndValue = end;
    entry.Duration = duration;
    // Without this the entry would not wait for a Play call with its id, and the arrival steps
    // would lose their order.
    entry.AutoPlay = false;
    return entry;
}

// Two yoyo loops go out to the scale and back, so the object ends at the size it started with. The
// duration covers one way only: a pop of 0.15 seconds takes 0.3 in all.
TweenAnimationEntry Pop(platform::GameObject* target, float scale, float duration) {
    TweenAnimationEntry entry =
        OnDemand("Pop", TweenAnimationKind::Scale, target, Vector4(scale, scale, 1.0f, 0.0f), duration);
    entry.Loops = 2;
    entry.Loop = platform::LoopType::Yoyo;
    return entry;
}

// The returned component holds a single entry with the id "Pop". Callers that animate a piece keep
// this pointer in a dialog field, which is how the dialog can replay it.
platform::TweenAnimation* AddPop(platform::GameObject* object, float scale, float duration) {
    auto* tween = object->AddComponent<platform::TweenAnimation>();
    tween->Add(Pop(object, scale, duration));
    return tween;
}

platform::Text* Line(platform::Transform* parent, const std::string& name, Vector2 size, Vector2 position,
                     const std::string& text, int fontSize, Color color = kDarkText) {
    return AddText(Fixed(name, parent, Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f), size, position), text,
                   fontSize, TextAnchor::MiddleCenter, color, true);
}

// The atlas is asked by name alone and the colour is not part of that key, so each shade needs its
// own name, as the normal and pressed accept sprites have. The 18 pixel borders are wider than the
// 14 pixel corner radius, which keeps the corners from being stretched.
platform::SpritePtr Green(const std::string& name, Color color) {
    return platform::SpriteAtlas::Current().FindOrAdd(
        name, [color] { return platform::SpriteImage::RoundedRectangle(64, 64, 14.0f, color); },
        {18.0f, 18.0f, 18.0f, 18.0f});
}

// The car's motions on its body (the drive-in moves the container above it, so the two never fight).
void AddCarTweens(DialogCarAsk& dialog, platform::Transform* container, platform::Transform* body) {
    // All four entries live in one component on the container, though only "MoveIn" moves the
    // container itself; the other three target the body. The dialog can therefore run the whole
    // car through one pointer and the entry ids.
    auto* tween = container->GetGameObject()->AddComponent<platform::TweenAnimation>();
    platform::GameObject* car = container->GetGameObject();
    platform::GameObject* carBody = body->GetGameObject();
    // The empty end value is the stage's origin, so the car covers the 4.5 units from its
    // off-stage position and slows as it arrives.
    TweenAnimationEntry moveIn =
        OnDemand("MoveIn", TweenAnimationKind::LocalMove, car, Vector4(), kDriveInSeconds);
    moveIn.EaseType = platform::Ease::QuadraticEaseOut;
    tween->Add(moveIn);
    // Only the height stretches, by four percent and back, and the loop count of -1 keeps it going
    // until it is stopped.
    TweenAnimationEntry idle =
        OnDemand("Idle", TweenAnimationKind::Scale, carBody, Vector4(1.0f, 1.04f, 1.0f, 0.0f), 0.6f);
    idle.Loops = -1;
    idle.Loop = platform::LoopType::Yoyo;
    tween->Add(idle);
    tween->Add(OnDemand("CarDown", TweenAnimationKind::LocalMove, carBody, Vector4(0.0f, -0.12f, 0.0f, 0.0f),
                        0.12f));
    // Brings the body back to zero from the -0.12 that "CarDown" leaves it at. The back ease
    // overshoots slightly before settling, which gives the release a spring.
    TweenAnimationEntry up = OnDemand("CarUp", TweenAnimationKind::LocalMove, carBody, Vector4(), 0.25f);
    up.EaseType = platform::Ease::BackEaseOut;
    tween->Add(up);
    // The handler can outlive the objects it talks to, so it holds references that it tests before
    // use instead of the raw pointers.
    const platform::Ref<DialogCarAsk> ref(&dialog);
    const platform::Ref<platform::TweenAnimation> self(tween);
    // Parked on the stage, the car idles.
    tween->OnForwardComplete().Subscribe([ref, self](const std::string& id) {
        // The same event also reports the ends of the other entries, such as "CarDown" and
        // "CarUp". Without the id check each press on the car would announce its arrival again.
        if (id != "MoveIn" || !ref || !self) {
            return;
        }
        self->Play("Idle");
        ref->OnCarFinishedIn();
    });
    dialog.m_carTween = tween;
}

void AddCitizenTweens(DialogCarAsk& dialog, platform::GameObject* figure) {
    auto* tween = figure->AddComponent<platform::TweenAnimation>();
    // Every citizen figure stands at half scale; the pop grows it from there and back.
    TweenAnimationEntry scale =
        OnDemand("CitizenScale", TweenAnimationKind::Scale, figure, Vector4(0.65f, 0.65f, 0.65f, 0.0f),
                 dialog.m_citizenPathDuration / 2.0f);
    scale.Loops = 2;
    scale.Loop = platform::LoopType::Yoyo;
    tween->Add(scale);
    // The end point equals the resting place, so the figure hops twice on the spot, about 0.3
    // seconds a hop.
    TweenAnimationEntry jump = OnDemand("HappyJump", TweenAnimationKind::LocalJump, figure,
                                        Vector4(kCitizenRest.x, kCitizenRest.y, kCitizenRest.z, 0.0f), 0.6f);
    jump.JumpPower = 0.7f;
    jump.Jumps = 2;
    tween->Add(jump);
    const platform::Ref<DialogCarAsk> ref(&dialog);
    tween->OnForwardComplete().Subscribe([ref](const std::string& id) {
        if (!ref) {
            return;
        }
        // The end of the scale pop stands for the landing, which works because it is timed to the
        // path. The dialog gets the delay to wait before it shows the card.
        if (id == "CitizenScale") {
            ref->CitizenRevealFinished(kInfoDelay);
        } else if (id == "HappyJump") {
            ref->OnHappyJumpFinished();
        }
    });
    dialog.m_citizenTween = tween;
}

void BuildCarAskStage(DialogCarAsk& dialog, platform::RectTransform& picture) {
    DialogStage* stage = DialogStage::Create("CarAskStage", kCarAskStage, picture);
    stage->m_menu = &dialog;
    platform::Transform* root = stage->GetTransform();
    // The container carries the drive-in and the sideways turn, the body below it the idle and
    // press motions. The drive-in is a move in the stage root's space, so the container's own turn
    // does not bend its direction.
    platform::Transform* container = DialogStage::Node("CarAskCar", root, kCarOffStage);
    // Side on to the camera, nose first into the stage.
    container->SetLocalEulerAngles(Vector3(0.0f, 90.0f, 0.0f));
    platform::Transform* body = DialogStage::Node("CarAskCarBody", container, Vector3());
    // Car and lights are separate meshes under the same body, so they squash and dip together.
    dialog.m_carMesh = DialogStage::Holder("CarAskCarMesh", body, Vector3());
    dialog.m_carLightsMesh = DialogStage::Holder("CarAskCarLights", body, Vector3());
    AddCarTweens(dialog, container, body);
    platform::MeshFilter* figure = DialogStage::Holder("CarAskCitizen", root, kCitizenRest);
    figure->GetTransform()->SetLocalEulerAngles(Vector3(0.0f, 200.0f, 0.0f));
    figure->GetTransform()->SetLocalScale(Vector3::One() * 0.5f);
    dialog.m_citizenMesh = figure;
    AddCitizenTweens(dialog, figure->GetGameObject());
    // Out of the car's door, up in an arc and down beside it.
    const Vector3 path[] = {{0.1f, 0.3f, -0.2f}, {0.6f, 0.9f, -0.3f}, kCitizenRest};
    // The order of the array is the order of the path, and the points are children of the stage
    // root like the figure, so their local positions can be compared directly with its own.
    for (size_t i = 0; i < std::size(path); ++i) {
        dialog.m_pathPoints.emplace_back(DialogStage::Node("CarAskPath" + std::to_string(i), root, path[i]));
    }
}

void BuildRevealArea(DialogCarAsk& dialog, platform::Transform* picture, const MenuSprites& sprites) {
    platform::RectTransform* rect = Stretch(CitizenEntryContent::kRevealName, picture);
    // First on its object, so the press and the lift reach it rather than the button.
    auto* trigger = rect->GetGameObject()->AddComponent<CarAskRevealArea>();
    trigger->m_dialog = &dialog;
    // Both the trigger and the button start switched off, so presses before the car has arrived do
    // nothing here. The dialog receives both pointers and has to turn them on itself.
    trigger->SetEnabled(false);
    // Fully transparent but still a raycast target: it gives the pointer something to hit across
    // the whole picture without hiding the car.
    platform::Image* hit = AddImage(rect, sprites.Panel, Color(1.0f, 1.0f, 1.0f, 0.0f), true);
    auto* button = rect->GetGameObject()->AddComponent<platform::Button>();
    button->SetTargetGraphic(hit);
    button->SetInteractable(false);
    dialog.m_revealTrigger = trigger;
    dialog.m_revealButton = button;
    // Hangs below the picture, between -60 and -100 from the panel's centre. That lies inside the
    // info block's band, so showing both at once would make them overlap.
    platform::Text* hint = AddText(Fixed("CarAskTapHint", picture, Vector2(0.5f, 0.0f), Vector2(0.5f, 1.0f),
                                         Vector2(520.0f, 40.0f), Vector2(0.0f, -40.0f)),
                                   "Tap the car to meet your new citizen!", kBodyFontSize,
                                   TextAnchor::MiddleCenter, kHint, true);
    hint->SetRaycastTarget(false);
    dialog.m_tapTextTween = AddPop(hint->GetGameObject(), 1.08f, 0.3f);
}

void BuildTitle(DialogCarAsk& dialog, const Panel& panel) {
    dialog.m_titleImage = panel.TitleBackground;
    dialog.m_titleBaseColor = kTitleBase;
    // The bar holds two texts, this fixed heading and the citizen's name, which starts empty. The
    // heading is stored as an object so that it can be switched separately from the name.
    panel.Title->SetText("New Citizen!");
    dialog.m_newCitizenTitle = panel.Title->GetGameObject();
    platform::Transform* bar = panel.TitleBackground->GetTransform();
    platform::Text* name = AddText(Stretch("CarAskName", bar, Vector2(0.16f, 0.0f), Vector2(0.84f, 1.0f)), "",
                                   kHeadingFontSize, TextAnchor::MiddleCenter, Color::White(), true);
    dialog.m_citizenText = name;
    dialog.m_titleTween = AddPop(name->GetGameObject(), 1.1f, 0.15f);
}

// Across the 560 units the icon takes 8 to 80, the rarity text 90 to 260 and the likes block 266
// to 556. Widening one piece means moving its neighbour.
void BuildInfo(DialogCarAsk& dialog, platform::Transform* root) {
    platform::RectTransform* info = Fixed("CarAskInfo", root, Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f),
                                          Vector2(560.0f, 100.0f), Vector2(0.0f, -80.0f));
    dialog.m_infoContainer = info->GetGameObject();
    dialog.m_infoContainerTween = AddPop(info->GetGameObject(), 1.04f, 0.15f);
    platform::Transform* at = info->GetTransform();
    platform::Image* icon = AddImage(Fixed("CarAskCitizenIcon", at, Vector2(0.0f, 0.5f), Vector2(0.0f, 0.5f),
                                           Vector2(72.0f, 72.0f), Vector2(8.0f, 0.0f)),
                                     HUDSprites::Get().People, Color::White(), false);
    icon->SetPreserveAspect(true);
    dialog.m_citizenIcon = icon->GetGameObject();
    platform::Text* rarity = AddText(Fixed("CarAskRarity", at, Vector2(0.0f, 0.5f), Vector2(0.0f, 0.5f),
                                           Vector2(170.0f, 80.0f), Vector2(90.0f, 0.0f)),
                                     "", kBodyFontSize, TextAnchor::MiddleLeft, kDarkText, true);
    dialog.m_rarityText = rarity;
    dialog.m_rarityTween = AddPop(rarity->GetGameObject(), 1.1f, 0.15f);
    platform::RectTransform* likes = Fixed("CarAskLikes", at, Vector2(1.0f, 0.5f), Vector2(1.0f, 0.5f),
                                           Vector2(290.0f, 100.0f), Vector2(-4.0f, 0.0f));
    dialog.m_likesContainer = likes->GetGameObject();
    dialog.m_likesCitizenName =
        AddText(Stretch("CarAskLikesName", likes->GetTransform(), Vector2(0.0f, 0.5f), Vector2(1.0f, 1.0f)),
                "", kBodyFontSize - 2, TextAnchor::MiddleCenter, kDarkText, false);
    dialog.m_likesItem =
        AddText(Stretch("CarAskLikesItem", likes->GetTransform(), Vector2(0.0f, 0.0f), Vector2(1.0f, 0.5f)),
                "", kBodyFontSize, TextAnchor::MiddleCenter, kAccent, true);
}

void BuildWait(DialogCarAsk& dialog, platform::Transform* root) {
    Line(root, "CarAskWaitLabel", Vector2(160.0f, 36.0f), Vector2(-240.0f, -150.0f), "Waiting",
         kBodyFontSize - 2);
    platform::Image* fill = AddBar(root, Vector2(20.0f, -150.0f), kBarWidth);
    dialog.m_graph = fill;
    dialog.m_fillWidth = kBarWidth;
    // Parented to the bar rather than to the fill, so the remaining time keeps its place and width
    // while the fill changes size.
    dialog.m_expireTime = AddText(
        Stretch("CarAskExpire", fill->GetTransform()->Parent(), Vector2(0.0f, 0.0f), Vector2(1.0f, 1.0f)), "",
        kBodyFontSize - 4, TextAnchor::MiddleCenter, kDarkText, true);
}

void BuildAnswers(DialogCarAsk& dialog, platform::Transform* root, const MenuSprites& sprites) {
    // Receives the button's own label, which doubles as the price text; the "0" is only there
    // until the dialog sets a price.
    platform::Text* price = nullptr;
    dialog.m_acceptButton =
        AddButton(Fixed(CitizenEntryContent::kAcceptName, root, Vector2(0.5f, 0.0f), Vector2(0.0f, 0.0f),
                        Vector2(250.0f, 72.0f), Vector2(12.0f, 20.0f)),
                  Green("carask_accept", kAcceptGreen), Green("carask_accept_down", kAcceptGreenDown), "0",
                  kButtonFontSize, On(dialog, [](DialogCarAsk& d) { d.OnButtonAccept(); }), &price);
    // Starts the label at 30 percent of the 250 unit button, which is 75, clear of the coin that
    // covers 18 to 62.
    price->GetComponent<platform::RectTransform>()->SetAnchorMin(Vector2(0.3f, 0.0f));
    price->SetColor(Color::White());
    dialog.m_acceptPriceCoins = price;
    AddImage(Fixed("CarAskCoin", dialog.m_acceptButton->GetTransform(), Vector2(0.0f, 0.5f),
                   Vector2(0.0f, 0.5f), Vector2(44.0f, 44.0f), Vector2(18.0f, 0.0f)),
             HUDSprites::Get().Coin, Color::White(), false)
        ->SetPreserveAspect(true);
    // Anchored to the same bottom centre as the accept button but growing to the left, with
    // offsets of -12 and 12 leaving a gap of 24 between them.
    dialog.m_denyButton =
        AddButton(Fixed(CitizenEntryContent::kDenyName, root, Vector2(0.5f, 0.0f), Vector2(1.0f, 0.0f),
                        Vector2(220.0f, 72.0f), Vector2(-12.0f, 20.0f)),
                  sprites.DeleteButton, sprites.DeleteButtonPressed, "Send away", kButtonFontSize,
                  On(dialog, [](DialogCarAsk& d) { d.OnButtonDeny(); }));
    // Calls the menu's close handler and not the deny handler, so closing the dialog and sending
    // the citizen away stay separate paths. Its centre lies 12 units inside the corner, so the
    // button sticks out by 16.
    dialog.m_dismissButton =
        AddButton(Fixed(CitizenEntryContent::kDismissName, root, Vector2(1.0f, 1.0f), Vector2(0.5f, 0.5f),
                        Vector2(56.0f, 56.0f), Vector2(-12.0f, -12.0f)),
                  sprites.CloseButton, sprites.CloseButtonPressed, "X", kButtonFontSize,
                  On(dialog, [](DialogCarAsk& d) { d.OnCloseMenu(); }));
}

} // namespace

// The title passed to the panel is empty because BuildTitle fills it in. The picture has to exist
// before the stage and the reveal area, since both are built onto it.
DialogCarAsk* CitizenEntryContent::CreateCarAsk(platform::Transform* canvas) {
    const MenuSprites sprites = MenuSprites::Get();
    auto* dialog = CreateDialog<DialogCarAsk>("DialogCarAsk", canvas);
    dialog->m_useBackgroundOverlay = true;
    dialog->m_useBackgroundClose = true;
    const Panel panel = TitledPanel(dialog->GetTransform(), sprites, kPanelSize, "");
    BuildTitle(*dialog, panel);
    platform::RectTransform* picture = Fixed("CarAskPicture", panel.Root, Vector2(0.5f, 1.0f),
                                             Vector2(0.5f, 1.0f), kPictureSize, Vector2(0.0f, -80.0f));
    dialog->m_carContainerTween = AddPop(picture->GetGameObject(), 1.02f, 0.15f);
    BuildCarAskStage(*dialog, *picture);
    BuildRevealArea(*dialog, picture->GetTransform(), sprites);
    BuildInfo(*dialog, panel.Root);
    BuildWait(*dialog, panel.Root);
    BuildAnswers(*dialog, panel.Root, sprites);
    return dialog;
}

// Uses a still scene: car and citizen are placed at their final positions and no tweens are added,
// so nothing has to be played before the dialog can be read.
DialogLikeDiscovered* CitizenEntryContent::CreateLikeDiscovered(platform::Transform* canvas) {
    const MenuSprites sprites = MenuSprites::Get();
    auto* dialog = CreateDialog<DialogLikeDiscovered>("DialogLikeDiscovered", canvas);
    dialog->m_useBackgroundOverlay = true;
    dialog->m_useBackgroundClose = true;
    const Panel panel =
        TitledPanel(dialog->GetTransform(), sprites, Vector2(600.0f, 560.0f), "Favourite found!");
    // Keeps the 7 to 3 shape of the car dialog's picture: 520 times 3 over 7 is about 223.
    platform::RectTransform* picture =
        Fixed("LikePicture", panel.Root, Vector2(0.5f, 1.0f), Vector2(0.5f, 1.0f), Vector2(520.0f, 223.0f),
              Vector2(0.0f, -80.0f));
    DialogStage* stage = DialogStage::Create("LikeStage", kLikeStage, *picture);
    stage->m_menu = dialog;
    platform::Transform* car =
        DialogStage::Node("LikeCar", stage->GetTransform(), Vector3(-0.4f, 0.0f, 0.0f));
    car->SetLocalEulerAngles(Vector3(0.0f, 90.0f, 0.0f));
    dialog->m_carMesh = DialogStage::Holder("LikeCarMesh", car, Vector3());
    platform::MeshFilter* figure = DialogStage::Holder("LikeCitizen", stage->GetTransform(), kCitizenRest);
    figure->GetTransform()->SetLocalEulerAngles(Vector3(0.0f, 200.0f, 0.0f));
    dialog->m_citizenMesh = figure;
    // Three lines read as one sentence: the citizen's name, the fixed words, then the building's
    // name. Only the first and last are stored, as the dialog has to fill them in.
    dialog->m_citizenName = Line(panel.Root, "LikeCitizenName", Vector2(520.0f, 44.0f), Vector2(0.0f, -90.0f),
                                 "", kHeadingFontSize);
    Line(panel.Root, "LikeFound", Vector2(520.0f, 36.0f), Vector2(0.0f, -134.0f),
         "has found a favourite place:", kBodyFontSize);
    dialog->m_buildingName = Line(panel.Root, "LikeBuildingName", Vector2(520.0f, 44.0f),
                                  Vector2(0.0f, -176.0f), "", kHeadingFontSize, kAccent);
    AddButton(Fixed(kLikeCloseName, panel.Root, Vector2(0.5f, 0.0f), Vector2(0.5f, 0.0f),
                    Vector2(220.0f, 64.0f), Vector2(0.0f, 24.0f)),
              sprites.Button, sprites.ButtonPressed, "Great!", kButtonFontSize,
              On(*dialog, [](DialogLikeDiscovered& d) { d.OnCloseButton(); }));
    return dialog;
}
