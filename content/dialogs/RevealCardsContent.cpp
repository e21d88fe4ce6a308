/*
 * Builds the card-reveal dialog: a truck drives in, a card flies out of it along three points, and
 * a side panel and two labels describe it, with a separate layer for picking one card of two. The
 * Add functions create one part each and store it in DialogRevealCards, which holds all the state
 * and starts each tween by its id. Control comes back to the dialog through three routes: tween
 * ends through OnEnd, taps through RevealTapArea, and picks through the buttons of the choice
 * layer. Creation order matters, because later siblings lie over earlier ones.
 */
#include "content/dialogs/RevealCardsContent.h"

#include "content/dialogs/ProgressDialogParts.h"
#include "content/ui/MenuSprites.h"
#include "content/ui/UiBuilder.h"
#include "content/vehicles/VehiclePictures.h"
#include "dialogs/DialogRevealCards.h"
#include "dialogs/UICard.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/SpriteImage.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIElement.h"
#include "vehicles/DeliveryData.h"

#include <cmath>
#include <string>

using platform::Color;
using platform::TextAnchor;
using platform::Vector2;
using platform::Vector4;
using namespace UiBuilder;
using namespace ProgressDialogParts;

namespace {

constexpr Vector2 kPanelSize{640.0f, 620.0f};
constexpr Vector2 kCardSize{190.0f, 250.0f};
constexpr Vector2 kTruckSize{200.0f, 110.0f};
// Where the truck stops, from the panel's bottom centre; it drives in from the left.
constexpr Vector2 kTruckStop{0.0f, 78.0f};
// Measured from the panel's bottom centre to the truck's middle. A truck 200 wide at -210 covers
// -310 to -110, just inside the left edge of a 640 wide panel at -320.
constexpr float kTruckStart = -210.0f;
// Shared by the card, the last path point and the info column, so the flight ends exactly where
// the card rests. Moving only one of them would make the card jump on landing.
constexpr float kCardY = 40.0f;
constexpr Color kDim{0.05f, 0.07f, 0.12f, 0.55f};
constexpr Color kRoad{0.35f, 0.37f, 0.42f, 1.0f};
constexpr Color kCardBack{0.2f, 0.36f, 0.62f, 1.0f};
constexpr Color kBadge{0.36f, 0.68f, 0.42f, 1.0f};
constexpr Color kNew{0.86f, 0.25f, 0.3f, 1.0f};
constexpr Color kNamePlate{0.22f, 0.25f, 0.34f, 1.0f};
constexpr int kBackFrames = 6;

using platform::TweenAnimationKind;

// Takes the presses and taps anywhere on the dialog: a press readies the truck, a tap deals on.
class RevealTapArea : public platform::Component,
                      public platform::PointerDownHandler,
                      public platform::PointerClickHandler {
public:
    // A Ref and not a plain pointer, so input that arrives after the dialog is destroyed is
    // ignored.
    platform::Ref<DialogRevealCards> m_dialog;

    void OnPointerDown(platform::PointerEventData&) override {
        if (DialogRevealCards* dialog = m_dialog.Get()) {
            dialog->PointerDown();
        }
    }
    // The tap goes to the flying card and not straight to the dialog: AddFlyingCard subscribes
    // OnCardClicked to that card's click event, so there is one route for dealing on. A tap while
    // no card is set is dropped.
    void OnPointerClick(platform::PointerEventData&) override {
        if (DialogRevealCards* dialog = m_dialog.Get(); dialog != nullptr && dialog->m_UICard) {
            dialog->m_UICard->Clicked();
        }
    }
};

// One tween in short form, written as a braced list, so the order of the fields matters to every
// table below. Loops of -1 repeats without end, and a null Target means the object that carries
// the animation.
struct TweenStep {
    const char* Id;
    TweenAnimationKind Kind;
    Vector4 End;
    float Duration;
    int Loops = 1;
    platform::LoopType Loop = platform::LoopType::Restart;
    bool Relative = false;
    bool From = false;
    platform::GameObject* Target = nullptr;
};

// AutoPlay is switched off for every step, so nothing moves when the dialog is built; each tween
// waits until it is started by its id.
void AddEntry(platform::TweenAnimation& tween, const TweenStep& step) {
    platform::TweenAnimationEntry entry;
    entry.Id = step.Id;
    entry.Kind = step.Kind;
    entry.EndValue = step.End;
    entry.Duration = step.Duration;
    entry.Loops = step.Loops;
    entry.Loop = step.Loop;
    entry.Relative = step.Relative;
    entry.From = step.From;
    entry.Target = step.Target;
    entry.AutoPlay = false;
    tween.Add(std::move(entry));
}

// All steps go into one component, and its end event reports only an id. Ids therefore have to be
// unique within one list, or OnEnd could not tell two steps apart.
platform::TweenAnimation* AddTweens(platform::GameObject* object, std::initializer_list<TweenStep> steps) {
    auto* tween = object->AddComponent<platform::TweenAnimation>();
    for (const TweenStep& step : steps) {
        AddEntry(*tween, step);
    }
    return tween;
}

// Calls the dialog's hook when the named tween of the animation ends.
template <class Call>
void OnEnd(platform::TweenAnimation* tween, DialogRevealCards* dialog, std::string id, Call call) {
    // The event fires for every tween of the component, so each subscriber filters by id. When
    // MoveIn ends, the handlers for MoveIn and TruckUp both run and only the first calls its hook.
    // A misspelt id gives no error; its hook is just not called. The Ref covers a dialog that is
    // destroyed before the tween ends.
    tween->OnForwardComplete().Subscribe(
        [ref = platform::Ref<DialogRevealCards>(dialog), id, call](const std::string& ended) {
            if (ended == id && ref) {
                call(*ref.Get());
            }
        });
}

// The truck of that type from its own model, seen from the side it drives in on; a drawn one when the
// vehicle table is not in the scene.
platform::SpritePtr TruckSprite(const std::string& name, EntityType truck, Color cargo) {
    // `cargo` matters only for the drawn fallback; a truck found in the vehicle table takes its
    // look from its data.
    if (const DeliveryData* data = VehiclePictures::FindTruck(truck)) {
        return VehiclePictures::TruckSide("reveal_truck_" + name, *data);
    }
    // The atlas key holds the name but not the colour, so two trucks with different cargo colours
    // need different names, as with reward1 to reward5.
    return platform::SpriteAtlas::Current().FindOrAdd("reveal_truck_" + name, [cargo] {
        platform::SpriteImage image(160, 88);
        const Color cab(0.33f, 0.55f, 0.86f, 1.0f);
        const Color wheel(0.16f, 0.17f, 0.2f, 1.0f);
        // Later stamps cover earlier ones, so the window has to follow the cab and the wheels come
        // last, over the bodies' lower edge. The cargo box spans 4 to 104 and the cab 106 to 156
        // of the 160 pixels, which leaves a gap of 2 between them.
        image.Stamp(platform::SpriteImage::RoundedRectangle(100, 60, 8.0f, cargo), 4, 20);
        image.Stamp(platform::SpriteImage::RoundedRectangle(50, 48, 10.0f, cab), 106, 20);
        image.Stamp(platform::SpriteImage::Rectangle(28, 18, Color(0.8f, 0.92f, 1.0f, 1.0f)), 118, 44);
        image.Stamp(platform::SpriteImage::Circle(28, wheel), 18, 2);
        image.Stamp(platform::SpriteImage::Circle(28, wheel), 114, 2);
        return image;
    });
}

// The card back with a shine sweeping across it, one frame per step.
std::vector<platform::SpritePtr> CardBackFrames() {
    std::vector<platform::SpritePtr> frames;
    for (int i = 0; i < kBackFrames; ++i) {
        frames.push_back(platform::SpriteAtlas::Current().FindOrAdd("reveal_back_" + std::to_string(i), [i] {
            platform::SpriteImage image = platform::SpriteImage::RoundedRectangle(76, 100, 8.0f, kCardBack);
            // The stripe starts 12 pixels further right in each frame: 8, 20, 32, 44, 56 and 68
            // for the six frames. With more frames it would run off the 76 pixel wide card, so
            // kBackFrames and this step belong together.
            const int shine = 8 + i * 12;
            for (int y = 6; y < 94; ++y) {
                for (int x = 6; x < 70; ++x) {
                    // Half of y is added to x, so the stripe leans: it moves one pixel left for
                    // every two rows. In frame 0 row 6 gives x + 3 - 8, which is 0 to 9 for x from
                    // 5 to 14, and the loop's margin trims that to 6 to 14. The margin of 6 also
                    // keeps the shine off the card's rim and rounded corners.
                    const int band = x + y / 2 - shine;
                    if (band >= 0 && band < 10) {
                        image.Blend(x, y, Color(1.0f, 1.0f, 1.0f, 1.0f), 0.35f);
                    }
                }
            }
            return image;
        }));
    }
    return frames;
}

platform::Text* Label(platform::Transform* parent, const std::string& name, Vector2 anchorMin,
                      Vector2 anchorMax, const std::string& text, int size, Color color = kDarkText) {
    return AddText(Stretch(name, parent, anchorMin, anchorMax), text, size, TextAnchor::MiddleCenter, color,
                   true);
}

// The pivot is the centre whatever the anchor is, so `position` is the offset from the anchor to
// the rect's middle. With anchor (1, 1) and (-10, -10), the middle lies 10 inside the parent's top
// right corner.
platform::RectTransform* At(platform::Transform* parent, const std::string& name, Vector2 size,
                            Vector2 position, Vector2 anchor = Vector2(0.5f, 0.5f)) {
    return Fixed(name, parent, anchor, Vector2(0.5f, 0.5f), size, position);
}

// The badge is returned as an object and starts inactive, so showing it takes a single SetActive.
// All badges share one white sprite and differ only in tint and text.
platform::GameObject* Badge(platform::Transform* parent, const std::string& name, Vector2 position,
                            const std::string& text, Color color) {
    platform::RectTransform* rect = At(parent, name, Vector2(120.0f, 34.0f), position);
    AddImage(rect, Rounded("reveal_badge", 12), color, false);
    Label(rect->GetTransform(), "Text", Vector2(0.0f, 0.0f), Vector2(1.0f, 1.0f), text, 18, Color::White());
    rect->GetGameObject()->SetActive(false);
    return rect->GetGameObject();
}

// The currency face inside a card: the large icon, the amount and the name on a coloured plate.
void AddCurrencyFace(UICard& card, platform::Transform* front) {
    platform::RectTransform* currency = Stretch("Currency", front);
    platform::Transform* root = currency->GetTransform();
    card.m_currencyContainer = currency->GetGameObject();
    card.m_currencyBackground = AddImage(Stretch("Plate", root, Vector2(0.06f, 0.06f), Vector2(0.94f, 0.32f)),
                                         Rounded("reveal_plate", 8), Color::White(), false);
    card.m_largeCurrencyIcon =
        AddImage(Stretch("LargeIcon", root, Vector2(0.15f, 0.4f), Vector2(0.85f, 0.92f)), nullptr,
                 Color::White(), false);
    card.m_largeCurrencyIcon->SetPreserveAspect(true);
    card.m_currencyIcon =
        AddImage(At(root, "SmallIcon", Vector2(30.0f, 30.0f), Vector2(26.0f, -26.0f), Vector2(0.0f, 1.0f)),
                 nullptr, Color::White(), false);
    // The amount takes the plate's upper half, 0.19 to 0.32, and the name its lower half, 0.06 to
    // 0.19. Changing the plate's height means moving the line at 0.19 too.
    card.m_currencyAmount = Label(root, "Amount", Vector2(0.06f, 0.19f), Vector2(0.94f, 0.32f), "", 20);
    card.m_currencyName = Label(root, "CurrencyName", Vector2(0.06f, 0.06f), Vector2(0.94f, 0.19f), "", 16);
    // Both faces fill the same area of the front, so only one may be active. A new card starts
    // with the building face.
    currency->GetGameObject()->SetActive(false);
}

// The building face: the picture over a name plate.
void AddBuildingFace(UICard& card, platform::Transform* front) {
    platform::RectTransform* building = Stretch("Building", front);
    platform::Transform* root = building->GetTransform();
    card.m_buildingContainer = building->GetGameObject();
    card.Icon = AddImage(Stretch("Icon", root, Vector2(0.08f, 0.3f), Vector2(0.92f, 0.94f)), nullptr,
                         Color::White(), false);
    card.Icon->SetPreserveAspect(true);
    platform::RectTransform* plate = Stretch("NamePlate", root, Vector2(0.04f, 0.04f), Vector2(0.96f, 0.28f));
    AddImage(plate, Rounded("reveal_name_plate", 8), kNamePlate, false);
    card.Name = AddText(Stretch("Name", plate->GetTransform(), Vector2(0.04f, 0.0f), Vector2(0.96f, 1.0f)),
                        "", 16, TextAnchor::MiddleCenter, Color::White(), true);
}

// A card: its face (rarity frame, building or currency, resource icon, count below) under "Front".
UICard* AddCard(platform::Transform* parent, const std::string& name, Vector2 position) {
    platform::RectTransform* rect = At(parent, name, kCardSize, position);
    auto* card = rect->GetGameObject()->AddComponent<UICard>();
    platform::Transform* front = Stretch("Front", rect->GetTransform())->GetTransform();
    // The frame is created before the faces, so it lies behind them; the resource icon and the
    // count come last and stay on top of either face.
    card->Border = AddImage(Stretch("Border", front), Rounded("reveal_card", 12), Color::White(), false);
    AddBuildingFace(*card, front);
    AddCurrencyFace(*card, front);
    card->m_resourceIcon = AddImage(
        At(front, "ResourceIcon", Vector2(34.0f, 34.0f), Vector2(-10.0f, -10.0f), Vector2(1.0f, 1.0f)),
        nullptr, Color::White(), false);
    // Anchored to the bottom edge with its middle 20 below it, the count covers 4 to 36 below the
    // card. Anything placed under a card has to leave that strip free.
    card->Count =
        AddText(At(front, "Count", Vector2(90.0f, 32.0f), Vector2(0.0f, -20.0f), Vector2(0.5f, 0.0f)), "",
                kBodyFontSize, TextAnchor::MiddleCenter, kDarkText, true);
    return card;
}

// Carries the parts out of AddDetailPanel, so that one builder can serve both the rarity and the
// kind fields of the dialog.
struct DetailPanel {
    platform::Image* Background = nullptr;
    platform::Image* Icon = nullptr;
    platform::Text* Text = nullptr;
    platform::TweenAnimation* Tween = nullptr;
};

// A small coloured panel with an icon and a name, faded in when a card lands and out when the next flies.
DetailPanel AddDetailPanel(platform::Transform* parent, const std::string& name, Vector2 position) {
    DetailPanel panel;
    platform::RectTransform* rect = At(parent, name, Vector2(250.0f, 56.0f), position);
    // The fade steps below work on this group's alpha, which covers the background, icon and text
    // together. Without it they could not fade as one.
    rect->GetGameObject()->AddComponent<platform::CanvasGroup>();
    panel.Background = AddImage(rect, Rounded("reveal_detail", 14), Color::White(), false);
    panel.Icon = AddImage(
        At(rect->GetTransform(), "Icon", Vector2(40.0f, 40.0f), Vector2(30.0f, 0.0f), Vector2(0.0f, 0.5f)),
        nullptr, Color::White(), false);
    panel.Icon->SetPreserveAspect(true);
    panel.Text =
        Label(rect->GetTransform(), "Text", Vector2(0.25f, 0.0f), Vector2(1.0f, 1.0f), "", kBodyFontSize);
    panel.Tween =
        AddTweens(rect->GetGameObject(), {{"In", TweenAnimationKind::Fade, Vector4(1, 0, 0, 0), 0.2f},
                                          {"Out", TweenAnimationKind::Fade, Vector4(0, 0, 0, 0), 0.1f}});
    return panel;
}

void AddTruck(DialogRevealCards& dialog, platform::Transform* panel) {
    platform::RectTransform* road = Stretch("Road", panel, Vector2(0.03f, 0.02f), Vector2(0.97f, 0.1f));
    AddImage(road, Rounded("reveal_road", 10), kRoad, false);
    platform::RectTransform* truck = Fixed("Truck", panel, Vector2(0.5f, 0.0f), Vector2(0.5f, 0.5f),
                                           kTruckSize, Vector2(kTruckStart, kTruckStop.y));
    platform::RectTransform* body = Stretch("Body", truck->GetTransform());
    dialog.m_truckPicture = AddImage(body, nullptr, Color::White(), false);
    dialog.m_truckPicture->SetPreserveAspect(true);
    platform::GameObject* bodyObject = body->GetGameObject();
    // MoveIn shifts the truck itself, while the other three steps act on its body. That separation
    // lets the body bounce or squash without disturbing the position the drive sets. TruckDown and
    // TruckUp use two yoyo loops and so return to where they began; TruckUp is relative, a hop of
    // 14 from the current place.
    dialog.m_animation =
        AddTweens(truck->GetGameObject(),
                  {{"MoveIn", TweenAnimationKind::AnchorPos, Vector4(kTruckStop.x, kTruckStop.y, 0, 0), 0.8f},
                   {"Idle", TweenAnimationKind::Scale, Vector4(1.0f, 1.03f, 1.0f, 0.0f), 0.45f, -1,
                    platform::LoopType::Yoyo, false, false, bodyObject},
                   {"TruckDown", TweenAnimationKind::Scale, Vector4(1.05f, 0.9f, 1.0f, 0.0f), 0.08f, 2,
                    platform::LoopType::Yoyo, false, false, bodyObject},
                   {"TruckUp", TweenAnimationKind::LocalMove, Vector4(0.0f, 14.0f, 0.0f, 0.0f), 0.12f, 2,
                    platform::LoopType::Yoyo, true, false, bodyObject}});
    // The two ends that move the dialog on are the stop and the hop. Idle loops without end and so
    // cannot complete, which is why no hook may depend on it.
    OnEnd(dialog.m_animation.Get(), &dialog, "MoveIn", [](DialogRevealCards& d) { d.TruckStopped(); });
    OnEnd(dialog.m_animation.Get(), &dialog, "TruckUp", [](DialogRevealCards& d) { d.TruckUpFinished(); });
    dialog.m_pictureTutorial =
        TruckSprite("tutorial", EntityType::DeliveryTruckTutorial1, Color(0.8f, 0.42f, 0.3f, 1.0f));
    dialog.m_pictureAuto =
        TruckSprite("auto", EntityType::DeliveryTruckAuto, Color(0.98f, 0.78f, 0.2f, 1.0f));
    constexpr EntityType kRewardTrucks[5] = {
        EntityType::DeliveryTruckReward1, EntityType::DeliveryTruckReward2, EntityType::DeliveryTruckReward3,
        EntityType::DeliveryTruckReward4, EntityType::DeliveryTruckReward5};
    const Color rewards[5] = {{0.36f, 0.68f, 0.42f, 1.0f},
                              {0.3f, 0.55f, 0.95f, 1.0f},
                              {0.7f, 0.35f, 0.9f, 1.0f},
                              {0.98f, 0.6f, 0.15f, 1.0f},
                              {0.86f, 0.25f, 0.3f, 1.0f}};
    // The loop runs over the dialog's own array, while the types and colours here have five
    // entries each. Should m_pictureReward grow, both lists must grow first, or the loop reads
    // past them.
    for (size_t i = 0; i < dialog.m_pictureReward.size(); ++i) {
        dialog.m_pictureReward[i] =
            TruckSprite("reward" + std::to_string(i + 1), kRewardTrucks[i], rewards[i]);
    }
}

// The flight: out of the truck's cargo, up past its side, onto the card's place.
void AddPath(DialogRevealCards& dialog, platform::Transform* panel) {
    // Points are measured from the panel's centre, but the truck's stop from its bottom edge, so
    // half the panel's height of 620 is taken off: -310 + 78 + 10 = -222, a little above the
    // truck's middle. The value is written out here, so a change to kPanelSize must be repeated in
    // it.
    const Vector2 points[3] = {{-30.0f, -310.0f + kTruckStop.y + 10.0f}, {-170.0f, -60.0f}, {0.0f, kCardY}};
    for (int i = 0; i < 3; ++i) {
        // The points are kept as tiny objects without an image, parented to the panel so that they
        // move and scale with it. Their order in the list is the order of the flight.
        dialog.m_pathPoints.emplace_back(
            At(panel, "PathPoint" + std::to_string(i), Vector2(1.0f, 1.0f), points[i])->GetTransform());
    }
}

void AddFlyingCard(DialogRevealCards& dialog, platform::Transform* panel) {
    UICard* card = AddCard(panel, "RevealCard", Vector2(0.0f, kCardY));
    dialog.m_UICard = card;
    card->OnClicked().Subscribe(On(dialog, [](DialogRevealCards& d) { d.OnCardClicked(); }));
    // The lookup depends on the child name given in AddCard; renaming it there would leave nothing
    // to find here.
    dialog.m_cardFront = card->GetTransform()->Find("Front")->GetGameObject();
    // The back is added after the front and fills the same rect, so it covers the face for as long
    // as it is active.
    dialog.m_cardAnim = AddImage(Stretch("Back", card->GetTransform()), nullptr, Color::White(), false);
    dialog.m_cardSprites = CardBackFrames();
    // CardRotate swings four times for 0.3 seconds, 1.2 in all, which matches CardScale, so the
    // swaying ends as the card reaches full size. The even loop counts bring the angle and the
    // landing bump back to their start. Change one duration and the other has to follow.
    dialog.m_cardAnimation =
        AddTweens(card->GetGameObject(),
                  {{"CardScale", TweenAnimationKind::Scale, Vector4(1.0f, 1.0f, 1.0f, 0.0f), 1.2f},
                   {"CardRotate", TweenAnimationKind::LocalRotate, Vector4(0.0f, 0.0f, 14.0f, 0.0f), 0.3f, 4,
                    platform::LoopType::Yoyo},
                   {"LandingScale", TweenAnimationKind::Scale, Vector4(1.08f, 1.08f, 1.0f, 0.0f), 0.1f, 2,
                    platform::LoopType::Yoyo}});
    // Both badges sit at the same place, 129 above the card's middle and so across its top edge at
    // 125. Only one can be readable at a time.
    dialog.m_upgradeAvailable = Badge(card->GetTransform(), "UpgradeBadge",
                                      Vector2(0.0f, kCardSize.y * 0.5f + 4.0f), "Upgrade!", kBadge);
    dialog.m_expansionAvailable = Badge(card->GetTransform(), "ExpansionBadge",
                                        Vector2(0.0f, kCardSize.y * 0.5f + 4.0f), "Expand!", kBadge);
    // The card grows from this size as it leaves the truck: the flight's scale starts where it first finds
    // it.
    card->GetTransform()->SetLocalScale(platform::Vector3(0.3f, 0.3f, 1.0f));
    card->GetGameObject()->SetActive(false);
}

void AddDetails(DialogRevealCards& dialog, platform::Transform* panel) {
    // At 250 wide and 135 either side of the centre, the two labels leave a gap of 20 between
    // them. Their lower edge is at 187, above the card's top at 165.
    const DetailPanel rarity = AddDetailPanel(panel, "Rarity", Vector2(-135.0f, 215.0f));
    dialog.m_rarityBackground = rarity.Background;
    dialog.m_rarityCards = rarity.Icon;
    dialog.m_rarityText = rarity.Text;
    dialog.m_rarityTween = rarity.Tween;
    const DetailPanel kind = AddDetailPanel(panel, "Kind", Vector2(135.0f, 215.0f));
    dialog.m_typeBackground = kind.Background;
    dialog.m_typeIcon = kind.Icon;
    dialog.m_typeText = kind.Text;
    dialog.m_typeTween = kind.Tween;

    // The column spans 135 to 305: clear of the card, whose right edge is at 95, and inside the
    // panel's edge at 320.
    platform::RectTransform* info = At(panel, "Info", Vector2(170.0f, 230.0f), Vector2(220.0f, kCardY));
    dialog.m_infoContainer = info->GetGameObject();
    platform::RectTransform* stack =
        At(info->GetTransform(), "Remaining", Vector2(64.0f, 64.0f), Vector2(0.0f, 70.0f));
    dialog.m_remainingCardsBackgroud = AddImage(stack, Rounded("reveal_stack", 16), Color::White(), false);
    dialog.m_remainingCardsIcon =
        AddImage(Stretch("Icon", stack->GetTransform(), Vector2(0.15f, 0.15f), Vector2(0.85f, 0.85f)),
                 nullptr, Color::White(), false);
    dialog.m_totalCardsText =
        Label(info->GetTransform(), "Total", Vector2(0.0f, 0.35f), Vector2(1.0f, 0.5f), "", 18);
    dialog.m_cardsIcon =
        AddImage(At(info->GetTransform(), "CardsIcon", Vector2(40.0f, 40.0f), Vector2(-30.0f, -50.0f)),
                 nullptr, Color::White(), false);
    dialog.m_resourceIcon =
        AddImage(At(info->GetTransform(), "Resource", Vector2(40.0f, 40.0f), Vector2(30.0f, -50.0f)), nullptr,
                 Color::White(), false);
    dialog.m_newBackground =
        Badge(info->GetTransform(), "NewBadge", Vector2(0.0f, -100.0f), "New card!", kNew);
}

// The layer hangs on the dialog and not on the panel, so its dimmer covers the full screen. It is
// built last and lies over everything else, and its dimmer accepts pointer input, so taps beside
// the two cards do not reach the tap area below and deal on.
void AddChoice(DialogRevealCards& dialog, platform::Transform* root, const MenuSprites& sprites) {
    platform::RectTransform* container = Stretch("Choice", root);
    dialog.m_choiceContainer = container->GetGameObject();
    platform::RectTransform* dim = Stretch("Dimmer", container->GetTransform());
    dim->GetGameObject()->AddComponent<platform::CanvasGroup>();
    AddImage(dim, Rounded("reveal_dim", 4), kDim, true);
    dialog.m_backgroundTween =
        AddTweens(dim->GetGameObject(), {{"FadeIn", TweenAnimationKind::Fade, Vector4(1, 0, 0, 0), 0.2f},
                                         {"FadeOut", TweenAnimationKind::Fade, Vector4(0, 0, 0, 0), 0.2f}});
    platform::RectTransform* sub =
        At(container->GetTransform(), "ChoicePanel", Vector2(560.0f, 420.0f), Vector2());
    AddImage(sub, sprites.Panel, Color::White(), true);
    // The panel grows from here when it opens: its scale-in starts where it first finds the panel.
    sub->GetTransform()->SetLocalScale(platform::Vector3(0.6f, 0.6f, 1.0f));
    dialog.m_subDialogTween = AddTweens(
        sub->GetGameObject(), {{"ScaleIn", TweenAnimationKind::Scale, Vector4(1.0f, 1.0f, 1, 0), 0.2f},
                               {"ScaleOut", TweenAnimationKind::Scale, Vector4(0.05f, 0.05f, 1, 0), 0.15f}});
    // The dialog hears of the closing only once the panel has finished shrinking, so work done in
    // OnSubDialogClosed does not cut the animation short.
    OnEnd(dialog.m_subDialogTween.Get(), &dialog, "ScaleOut",
          [](DialogRevealCards& d) { d.OnSubDialogClosed(); });
    Label(sub->GetTransform(), "Heading", Vector2(0.0f, 0.84f), Vector2(1.0f, 0.98f), "Pick one card",
          kHeadingFontSize);
    // Builds one of the two choices and writes its parts through the reference parameters, so the
    // left and right fields are filled by the same code and cannot drift apart. The index is also
    // what OnCardSelected receives: 0 for left, 1 for right.
    const auto side = [&](int index, float x, platform::Ref<UICard>& card,
                          platform::Ref<platform::Image>& cards, platform::Ref<platform::GameObject>& badge,
                          platform::Ref<platform::Image>& resource) {
        UICard* face =
            AddCard(sub->GetTransform(), index == 0 ? "ChoiceFirst" : "ChoiceSecond", Vector2(x, -10.0f));
        card = face;
        resource = face->m_resourceIcon;
        cards =
            AddImage(At(face->GetTransform(), "CardsIcon", Vector2(34.0f, 34.0f), Vector2(-70.0f, 100.0f)),
                     nullptr, Color::White(), false);
        badge = Badge(face->GetTransform(), "NewBadge", Vector2(0.0f, 135.0f), "New card!", kNew);
        auto* button = face->GetGameObject()->AddComponent<platform::Button>();
        button->SetTargetGraphic(face->Border.Get());
        // Pointer input has to hit a graphic on the card for its button to react, and the border
        // is the one that fills the whole face.
        face->Border->SetRaycastTarget(true);
        button->OnClick().Subscribe(On(dialog, [index](DialogRevealCards& d) { d.OnCardSelected(index); }));
    };
    side(0, -130.0f, dialog.m_cardLeft, dialog.m_cardsLeftIcon, dialog.m_newBackgroundLeftIcon,
         dialog.m_resourceLeft);
    side(1, 130.0f, dialog.m_cardRight, dialog.m_cardsRightIcon, dialog.m_newBackgroundRightIcon,
         dialog.m_resourceRight);
    container->GetGameObject()->SetActive(false);
}

} // namespace

DialogRevealCards* RevealCardsContent::Create(platform::Transform* canvas) {
    const MenuSprites sprites = MenuSprites::Get();
    auto* dialog = CreateDialog<DialogRevealCards>("DialogRevealCards", canvas);
    dialog->m_useBackgroundOverlay = true;
    // Taps outside the panel belong to the tap area here, where they deal on, so they must not
    // close the dialog as they do in the population dialog.
    dialog->m_useBackgroundClose = false;
    // Created first, so it lies beneath the panel and the choice layer. Its image is fully
    // transparent but still receives input, and the panel's image is added without input, so taps
    // on the panel fall through to it.
    platform::RectTransform* catcher = Stretch("TapArea", dialog->GetTransform());
    AddImage(catcher, Rounded("reveal_dim", 4), Color(0.0f, 0.0f, 0.0f, 0.0f), true);
    catcher->GetGameObject()->AddComponent<RevealTapArea>()->m_dialog = dialog;

    platform::RectTransform* panel = At(dialog->GetTransform(), "Panel", kPanelSize, Vector2());
    AddImage(panel, sprites.Panel, Color::White(), false);
    platform::Transform* root = panel->GetTransform();
    dialog->m_headingText =
        Label(root, "Heading", Vector2(0.0f, 0.9f), Vector2(1.0f, 0.98f), "", kHeadingFontSize);
    // The truck comes before the flying card so that the card passes over it on its way out. The
    // choice layer goes last and under the dialog itself, which puts it above the whole panel.
    AddDetails(*dialog, root);
    AddTruck(*dialog, root);
    AddPath(*dialog, root);
    AddFlyingCard(*dialog, root);
    AddChoice(*dialog, dialog->GetTransform(), sprites);
    return dialog;
}
