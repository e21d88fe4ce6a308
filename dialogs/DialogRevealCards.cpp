/*
 * Takes one delivery from the draw to its credit. Open draws it into m_delivered, shows its report
 * first where that is called for, and then opens the dialog. Once the truck has stopped, the first
 * card flies out; each tap after that goes through SetupCard, which lands a card in flight, deals
 * the next one, opens the choice or calls Finish. While m_delivered holds a value the delivery is
 * unpaid, and Finish empties it before doing anything else. Many steps arrive as callbacks from
 * animations, so they test this state before they act.
 */
#include "dialogs/DialogRevealCards.h"

#include "core/AudioManager.h"
#include "core/Entity.h"
#include "core/GameContext.h"
#include "core/Session.h"
#include "core/Utils.h"
#include "dialogs/DialogDeliveries.h"
#include "dialogs/DialogDeliveryReport.h"
#include "dialogs/UICard.h"
#include "hud/UIController.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/text/EnumNames.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/CardManager.h"
#include "progression/Currency.h"
#include "progression/DeliveryDatabase.h"
#include "progression/DeliveryHistory.h"
#include "progression/GoalManager.h"
#include "services/Analytics.h"
#include "vehicles/Vehicle.h"

namespace {

constexpr const char* kTruckUp = "TruckUp";
constexpr const char* kIdle = "Idle";

void SetActive(const platform::Ref<platform::GameObject>& object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}

void SetActive(const platform::Component* component, bool active) {
    if (component != nullptr) {
        component->GetGameObject()->SetActive(active);
    }
}

void Restart(const platform::Ref<platform::TweenAnimation>& tween, const char* id) {
    if (tween) {
        tween->Restart(id);
    }
}

void SendTruckAway(Vehicle* vehicle) {
    if (vehicle != nullptr) {
        vehicle->SendMessage(VehicleMessage::LeaveCity);
    }
}

std::optional<Delivered> DrawDelivery(EntityType deliveryType) {
    DeliveryDatabase* database = DeliveryDatabase::Instance;
    const int level = GameContext::Instance != nullptr ? GameContext::Instance->GameLvl() : 0;
    std::optional<Delivered> delivery =
        database != nullptr ? database->GetNextDelivery(level, deliveryType) : std::nullopt;
    // A delivery without items counts as none, since InitDialog reads the first item without a
    // test.
    if (delivery && delivery->Items.empty()) {
        return std::nullopt;
    }
    return delivery;
}

// What is credited: the items in order, the last replaced by the first alternate when that was chosen.
std::vector<DeliveredItem> CreditedItems(const Delivered& delivery, int chosenIndex) {
    std::vector<DeliveredItem> items = delivery.Items;
    // The index is still -1 when the session ends before a choice was made; the last item itself
    // is then credited, just as for 0.
    if (chosenIndex > 0 && !items.empty() && !delivery.LastItemAlternates.empty()) {
        items.back() = delivery.LastItemAlternates.front();
    }
    return items;
}

} // namespace

void DialogRevealCards::Show(EntityType deliveryType, Vehicle* vehicle) {
    if (Instance == nullptr) {
        platform::Log::Error("DialogRevealCards shown without the dialog in the scene");
        return;
    }
    Instance->Open(deliveryType, vehicle);
}

void DialogRevealCards::Open(EntityType deliveryType, Vehicle* vehicle) {
    // Comes before the repeat test below, so the deliveries dialog closes even when this truck is
    // already being opened.
    if (DialogDeliveries* deliveries = DialogDeliveries::Instance;
        deliveries != nullptr && deliveries->IsInUse()) {
        deliveries->Close();
    }
    // The null test matters: two deliveries without a truck would otherwise be taken for the same
    // one.
    if (m_delivered && vehicle != nullptr && m_vehicle.Get() == vehicle) {
        // The truck being opened already: one truck brings one delivery.
        return;
    }
    if (m_delivered) {
        // Another delivery while one is dealt: the first is settled now rather than overwritten unpaid.
        Finish();
    }
    // Stored only after Finish, which still needs the earlier truck and type to send that truck
    // away and report its collection.
    m_vehicle = vehicle;
    m_deliveryType = deliveryType;
    if (!InitDialog()) {
        platform::Log::Error("no delivery could be drawn for " + platform::EnumToString(deliveryType));
        // Finish does nothing without a drawn delivery, so the truck has to be sent away here.
        SendTruckAway(vehicle);
        return;
    }
    DeliveryDatabase* database = DeliveryDatabase::Instance;
    if (database != nullptr && database->m_autoShowDeliveryReports && m_delivered->Report &&
        DialogDeliveryReport::Instance != nullptr) {
        // The report may stay open for a while, so the callback holds a reference it can test
        // instead of a bare pointer to the dialog.
        const platform::Ref<DialogRevealCards> self(this);
        DialogDeliveryReport::Instance->Open([self] {
            if (self) {
                self->OnReportClosed();
            }
        });
        return;
    }
    OnReportClosed();
}

bool DialogRevealCards::InitDialog() {
    SetTruckPicture();
    m_delivered = DrawDelivery(m_deliveryType);
    if (!m_delivered) {
        return false;
    }
    // The report is filed as soon as the delivery is drawn, whether or not the viewer opens for it
    // now.
    if (m_delivered->Report && DeliveryHistory::Instance != nullptr) {
        DeliveryHistory::Instance->AddReport(*m_delivered->Report);
    }
    m_showingIndex = 0;
    // No choice made yet. An index left over from the delivery before would skip the choice and
    // could credit the wrong item.
    m_chosenIndex = -1;
    // The first card gets its face here, before the truck arrives, so TruckStopped only has to
    // show it and start its flight. Later cards get theirs in SetupCard.
    SetUICard(m_delivered->Items.front());
    UpdateDetails(m_delivered->Items.front());
    return true;
}

void DialogRevealCards::OnReportClosed() {
    // The report viewer also answers when the session is left, after the delivery was settled.
    if (!m_delivered) {
        return;
    }
    if (Analytics::Instance != nullptr) {
        Analytics::Instance->DeliveryOpen(m_deliveryType);
    }
    if (UIController::Instance != nullptr) {
        UIController::Instance->OpenDialog(MenuName(), false);
    }
}

void DialogRevealCards::OnShowUiElement() {
    if (Analytics::Instance != nullptr) {
        Analytics::Instance->ScreenVisit("reveal_cards");
    }
    // The same dialog object serves one delivery after another, so what the last showing left
    // behind is put back before the truck moves in.
    SetActive(m_choiceContainer, false);
    if (m_animation) {
        m_animation->Rewind();
    }
    SetActive(m_truckPicture.Get(), true);
    SetActive(m_UICard.Get(), false);
    SetActive(m_upgradeAvailable, false);
    Restart(m_animation, "MoveIn");
    // OnCardClicked refuses taps until TruckStopped sets this, so no card can be passed over while
    // the truck drives in.
    m_truckFinishedIn = false;
}

void DialogRevealCards::TruckStopped() {
    m_truckFinishedIn = true;
    SetActive(m_UICard.Get(), true);
    PlayCardFlyOut();
}

void DialogRevealCards::TruckUpFinished() {
    if (m_animation) {
        m_animation->Play(kIdle);
    }
}

void DialogRevealCards::PointerDown() {
    // The truck goes down only while another card is to come: with three items this happens at
    // index 0 and 1, but not at 2.
    if (!m_delivered || m_showingIndex + 1 >= static_cast<int>(m_delivered->Items.size())) {
        return;
    }
    if (m_animation) {
        m_animation->Pause(kIdle);
    }
    RestartTruck("TruckDown");
}

void DialogRevealCards::PlayCardFlyOut() {
    SetupWaypoints();
    Restart(m_cardAnimation, "CardScale");
    Restart(m_cardAnimation, "CardRotate");
    AudioManager::SoundPlay(AudioType::QuickMovement);
}

void DialogRevealCards::SetupWaypoints() {
    SetActive(m_upgradeAvailable, false);
    // Stops a flight still under way, so that two tweens do not move the card at once.
    m_flight.Kill();
    UICard* card = m_UICard.Get();
    std::vector<platform::Vector3> points;
    for (const auto& point : m_pathPoints) {
        if (point) {
            points.push_back(point->Position());
        }
    }
    // With no card or no usable point there is nothing to fly, so the landing steps run at once
    // and the card's front still appears.
    if (card == nullptr || points.empty()) {
        OnPathComplete();
        return;
    }
    platform::Transform& transform = *card->GetTransform();
    // Read from the list before it is moved into the tween just below.
    transform.SetPosition(points.front());
    const platform::Ref<DialogRevealCards> self(this);
    platform::Tween& flight =
        platform::Tweens::Path(transform, std::move(points), m_cardPathTime, platform::PathType::CatmullRom,
                               platform::PathMode::Full3D, 10);
    // The unscaled clock keeps the card flying at any time scale, even while play is paused at
    // zero.
    flight.SetEase(m_cardEase).SetClock(platform::TweenClock::Unscaled).OnComplete([self] {
        if (self) {
            self->OnPathComplete();
        }
    });
    m_flight = platform::TweenHandle(flight);
}

void DialogRevealCards::OnPathComplete() {
    SetActive(m_cardFront, true);
    // Hiding the turning back also stops the sprite changes, since Update makes them only while
    // this image is active.
    SetActive(m_cardAnim.Get(), false);
    CheckUpgradeBuilding();
    AudioManager::SoundPlay(AudioType::NextCard);
    Restart(m_rarityTween, "In");
    Restart(m_typeTween, "In");
    Restart(m_cardAnimation, "LandingScale");
}

bool DialogRevealCards::IsCardFlying() const {
    // Scaling and rotating count as flight too, so a tap after the path has ended may still go to
    // finishing them rather than to the next card.
    return m_flight.IsPlaying() || (m_cardAnimation && (m_cardAnimation->IsPlaying("CardScale") ||
                                                        m_cardAnimation->IsPlaying("CardRotate")));
}

bool DialogRevealCards::IsChoiceOpen() const {
    return m_choiceContainer && m_choiceContainer->ActiveSelf();
}

void DialogRevealCards::OnCardClicked() {
    if (!IsInUse() || !m_truckFinishedIn || IsChoiceOpen()) {
        return;
    }
    // Real time, so the delay holds at any time scale. With a delay of 0.2, a tap 0.1 seconds
    // after the last accepted one is dropped, and a dropped tap does not start the wait again.
    const double now = platform::Time::RealtimeSinceStartupAsDouble();
    if (now - m_lastTouchTime < static_cast<double>(m_touchDelay)) {
        return;
    }
    m_lastTouchTime = now;
    SetupCard(true);
}

void DialogRevealCards::CompleteFlight() {
    if (m_cardAnimation) {
        // Both must be brought to their end along with the path, or IsCardFlying would stay true
        // and the next tap would be spent on them as well.
        m_cardAnimation->Complete("CardScale");
        m_cardAnimation->Complete("CardRotate");
    }
    if (UICard* card = m_UICard.Get()) {
        // Completing the path runs its callback, so the card lands now.
        platform::TweenManager::Current().Complete(*card->GetTransform());
    }
    // The press that led to this tap may have sent the truck down through PointerDown, which also
    // paused the idle animation; both are undone here.
    RestartTruck(kTruckUp);
    if (m_animation) {
        m_animation->Play(kIdle);
    }
}

void DialogRevealCards::SetupCard(bool nextCard) {
    if (!m_delivered) {
        return;
    }
    // A tap during a flight only lands the card. The index stays as it is, so the player still
    // sees that card before the next tap moves on.
    if (IsCardFlying()) {
        CompleteFlight();
        return;
    }
    // False on the way back from the choice, where the index already points at the last item.
    if (nextCard) {
        ++m_showingIndex;
    }
    const int count = static_cast<int>(m_delivered->Items.size());
    // With three items the index runs 0, 1, 2; the tap after the last card makes it 3 and settles
    // the delivery.
    if (m_showingIndex >= count) {
        Finish();
        return;
    }
    RestartTruck(kTruckUp);
    const DeliveredItem& item = m_delivered->Items[static_cast<size_t>(m_showingIndex)];
    const bool last = m_showingIndex == count - 1;
    if (last && !m_delivered->LastItemAlternates.empty()) {
        // The last card does not fly out until it is chosen: the call ends here, and
        // OnSubDialogClosed comes back with the index set.
        if (m_chosenIndex < 0) {
            ShowCardChoice(item, m_delivered->LastItemAlternates.front());
            return;
        }
        const DeliveredItem& chosen = m_chosenIndex != 0 ? m_delivered->LastItemAlternates.front() : item;
        PlayCardFlyOut();
        SetUICard(chosen);
        UpdateDetails(chosen);
        return;
    }
    PlayCardFlyOut();
    SetUICard(item);
    UpdateDetails(item);
}

void DialogRevealCards::ShowCardChoice(const DeliveredItem& item0, const DeliveredItem& item1) {
    SetActive(m_choiceContainer, true);
    SetActive(m_backgroundTween.Get(), true);
    SetActive(m_subDialogTween.Get(), true);
    Restart(m_backgroundTween, "FadeIn");
    Restart(m_subDialogTween, "ScaleIn");
    // The sides must match the indices the content passes to OnCardSelected, 0 for the left card
    // and 1 for the right, or the player is credited with the other one.
    if (UICard* left = m_cardLeft.Get()) {
        SetupChoiceCard(*left, item0, m_cardsLeftIcon.Get(), m_newBackgroundLeftIcon.Get(),
                        m_resourceLeft.Get());
    }
    if (UICard* right = m_cardRight.Get()) {
        SetupChoiceCard(*right, item1, m_cardsRightIcon.Get(), m_newBackgroundRightIcon.Get(),
                        m_resourceRight.Get());
    }
}

void DialogRevealCards::OnCardSelected(int index) {
    // The first pick stands: a tap while the panel is closing finds the index already set.
    if (m_chosenIndex != -1 || !IsChoiceOpen()) {
        return;
    }
    m_chosenIndex = index;
    Restart(m_backgroundTween, "FadeOut");
    Restart(m_subDialogTween, "ScaleOut");
    // The end of "ScaleOut" normally leads to OnSubDialogClosed. Without that tween nothing would,
    // and the reveal would stop at the choice.
    if (!m_subDialogTween) {
        OnSubDialogClosed();
    }
}

void DialogRevealCards::OnSubDialogClosed() {
    // An end event before any pick must change nothing: SetupCard would open the choice again and
    // the line after it would hide it, leaving no way to choose.
    if (m_chosenIndex < 0) {
        return;
    }
    SetupCard(false);
    SetActive(m_choiceContainer, false);
}

void DialogRevealCards::Finish() {
    if (!m_delivered) {
        return;
    }
    // Moved out and emptied first, so a call that leads back here during the steps below returns
    // at once, and IsOwed already answers no when the goal manager hears of the collection.
    const Delivered delivery = std::move(*m_delivered);
    m_delivered.reset();
    // A card can still be in the air when the session ends or another delivery takes over.
    m_flight.Kill();
    if (UIController::Instance != nullptr && UIController::Instance->IsTopDialog(this)) {
        UIController::Instance->CloseDialog(MenuName(), false);
    }
    SendTruckAway(m_vehicle.Get());
    m_vehicle = nullptr;
    if (GoalManager::Instance != nullptr) {
        GoalManager::Instance->OnCollectDelivery(m_deliveryType);
    }
    CreditDelivery(delivery);
    Session::Current().Save();
}

void DialogRevealCards::Reset() {
    if (m_delivered) {
        platform::Log::Info("the session ends mid-reveal: the delivery of " +
                            platform::EnumToString(m_deliveryType) + " is credited");
    }
    // Returns at once when nothing is owed, so leaving a session without an open delivery credits
    // nothing.
    Finish();
    SetActive(m_choiceContainer, false);
    // A save follows at once: a goal that waited for this delivery must be past it in that save.
    if (GoalManager::Instance != nullptr) {
        GoalManager::Instance->SettleBeforeSave();
    }
}

void DialogRevealCards::CreditDelivery(const Delivered& delivery) const {
    for (const DeliveredItem& item : CreditedItems(delivery, m_chosenIndex)) {
        WorldDeployEntity(item);
    }
}

void DialogRevealCards::WorldDeployEntity(const DeliveredItem& item) {
    if (item.Quantity <= 0) {
        return;
    }
    const platform::Camera* camera = platform::Camera::Main();
    // The spot in the world where coins and gems are added: the ground point of the main camera,
    // or the origin when there is no camera.
    const platform::Vector3 point =
        camera != nullptr ? Utils::CameraGroundIntersection(*camera) : platform::Vector3::Zero();
    Currency* currency = Currency::Instance;
    switch (item.EntityType) {
    case EntityType::CurrencyExpansionCards:
        if (currency != nullptr) {
            currency->AddExpansionCards(item.Quantity);
        }
        return;
    case EntityType::CurrencyGems:
        if (currency != nullptr) {
            currency->WorldAddGems(item.Quantity, point);
        }
        return;
    case EntityType::CurrencyCoins:
        if (currency != nullptr) {
            currency->WorldAddCoins(item.Quantity, point);
        }
        return;
    default:
        break;
    }
    // Whatever is not one of the three currencies has to be a card building to be credited.
    if (Entity::IsCardBuilding(item.EntityType) && CardManager::Instance != nullptr) {
        CardManager::Instance->DeployCards(item.EntityType, item.Quantity);
    }
}

// Follows the same rule as CreditedItems, so the item shown is the one paid. The pointer reaches
// into m_delivered and is good only until Finish empties it or another delivery is drawn.
const DeliveredItem* DialogRevealCards::ItemOnShow() const {
    if (!m_delivered || m_showingIndex < 0 || m_showingIndex >= static_cast<int>(m_delivered->Items.size())) {
        return nullptr;
    }
    const bool last = m_showingIndex + 1 == static_cast<int>(m_delivered->Items.size());
    if (last && m_chosenIndex > 0 && !m_delivered->LastItemAlternates.empty()) {
        return &m_delivered->LastItemAlternates.front();
    }
    return &m_delivered->Items[static_cast<size_t>(m_showingIndex)];
}

void DialogRevealCards::Update() {
    if (IsInUse() && m_cardAnim && m_cardAnim->GetGameObject()->ActiveInHierarchy()) {
        m_cardTimer -= platform::Time::DeltaTime();
        // At most one sprite changes per frame, and UpdateCard sets the timer afresh rather than
        // adding to it, so long frames slow the turning instead of skipping sprites.
        if (m_cardTimer < 0.0f) {
            UpdateCard();
        }
    }
}

void DialogRevealCards::UpdateCard() {
    m_cardTimer = m_cardAnimateSpeed;
    if (m_cardSprites.empty() || !m_cardAnim) {
        return;
    }
    // Wraps round: with four sprites, index 3 is followed by 0. The empty test above also keeps
    // this from dividing by zero.
    m_cardIndex = (m_cardIndex + 1) % static_cast<int>(m_cardSprites.size());
    m_cardAnim->SetSprite(m_cardSprites[static_cast<size_t>(m_cardIndex)]);
}

void DialogRevealCards::RestartTruck(const char* id) {
    if (m_animation) {
        m_animation->Restart(id);
        m_animation->Play(id);
    }
}

int DialogRevealCards::TruckPictureIndex(EntityType deliveryType) {
    switch (deliveryType) {
    case EntityType::DeliveryTruckReward1:
        return 0;
    case EntityType::DeliveryTruckReward2:
        return 1;
    case EntityType::DeliveryTruckReward3:
        return 2;
    case EntityType::DeliveryTruckReward4:
        return 3;
    case EntityType::DeliveryTruckReward5:
        return 4;
    case EntityType::DeliveryTruckTutorial1:
    case EntityType::DeliveryTruckTutorial2:
    case EntityType::DeliveryTruckTutorial3:
        return 5;
    default:
        return 6;
    }
}

void DialogRevealCards::SetTruckPicture() {
    platform::Image* picture = m_truckPicture.Get();
    if (picture == nullptr) {
        return;
    }
    const int index = TruckPictureIndex(m_deliveryType);
    // Indices 0 to 4 read the array of five pictures, while 5 and 6 have fields of their own; the
    // limit must stay in step with the array's size.
    picture->SetSprite(index < 5    ? m_pictureReward[static_cast<size_t>(index)]
                       : index == 5 ? m_pictureTutorial
                                    : m_pictureAuto);
}

std::string DialogRevealCards::HeadingText(int showing, int count) {
    // Both numbers are printed as given, so a position taken from m_showingIndex, which counts
    // from 0, needs one added first.
    return "<color=#FFD706FF>" + std::to_string(showing) + "</color> of <color=#FFD706FF>" +
           std::to_string(count) + "</color>";
}
