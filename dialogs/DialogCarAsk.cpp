/*
 * Presents a vehicle waiting to enter the city, reveals its citizen and asks the player to accept
 * or deny it. ShowFor stores the vehicle and opens the dialog, then OnShowUiElement either plays
 * the reveal from the start or, for a vehicle already viewed, jumps to its end. A press and
 * release on the car starts the reveal, which leads to ShowInfoContainer. Accepting starts a jump,
 * and only OnHappyJumpFinished takes the coins and lets the vehicle in. Meanwhile Update refreshes
 * the countdown about once a second and closes the dialog when the vehicle is no longer queued.
 * The flags m_carFinishedIn, m_citizenTweenPlaying and m_jumping decide which input counts at each
 * stage.
 */
#include "dialogs/DialogCarAsk.h"

#include "core/AudioManager.h"
#include "core/TimeString.h"
#include "dialogs/CarAskRevealArea.h"
#include "dialogs/CitizenView.h"
#include "dialogs/CityLevelsPort.h"
#include "dialogs/StageModel.h"
#include "dialogs/UiRefs.h"
#include "hud/HUDAssistant.h"
#include "hud/UIController.h"
#include "hud/UIMessage.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Renderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/text/Format.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "progression/CardManager.h"
#include "progression/Currency.h"
#include "progression/GoalManager.h"
#include "services/Analytics.h"
#include "vehicles/CitizenData.h"
#include "vehicles/CitizenRarityData.h"
#include "vehicles/CommuteManager.h"
#include "vehicles/SpawnerCitizenVehicles.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehicleComponent.h"
#include "vehicles/VehicleData.h"
#include "vehicles/VehicleDatabase.h"
#include "vehicles/VehicleModel.h"

#include <algorithm>

namespace {

using UiRefs::SetShown;
using UiRefs::SetText;

constexpr const char* kNoFavourite = "Something...";

// Applies the action to the tween component when the content gave one.
template <class Action>
void With(const platform::Ref<platform::TweenAnimation>& tween, Action action) {
    if (platform::TweenAnimation* animation = tween.Get()) {
        action(*animation);
    }
}

// Values outside the four rarities fall back to Rarity0, so the name and colour lookups get a
// rarity in range. The test relies on the enumerators being in ascending order.
EntityRarity KnownRarity(EntityRarity rarity) {
    return rarity >= EntityRarity::Rarity0 && rarity <= EntityRarity::Rarity3 ? rarity
                                                                              : EntityRarity::Rarity0;
}

} // namespace

void DialogCarAsk::Start() {
    RecordCitizenRest();
}

// Keeps the figure's resting place for FastForward. It must be read before SetupWaypoints first
// moves the figure, and only once, or a point on the path would be taken for the rest. Both Start
// and OnShowUiElement call it, so whichever runs first records it.
void DialogCarAsk::RecordCitizenRest() {
    if (!m_citizenRestRecorded && m_citizenMesh) {
        m_citizenLocalPos = m_citizenMesh->GetTransform()->LocalPosition();
        m_citizenRestRecorded = true;
    }
}

void DialogCarAsk::Show(EntityType entityType, Vehicle& vehicle) {
    if (Instance != nullptr) {
        Instance->ShowFor(entityType, vehicle);
    }
}

// The vehicle and its data are stored before the dialog opens, because setting up the page reads
// both.
void DialogCarAsk::ShowFor(EntityType entityType, Vehicle& vehicle) {
    if (Analytics::Instance != nullptr) {
        Analytics::Instance->ScreenVisit("citizen_ask");
    }
    m_entityType = entityType;
    m_vehicle = &vehicle;
    m_vehicleData = VehicleDatabase::Instance != nullptr
                        ? VehicleDatabase::Instance->GetVehicleData(entityType)
                        : nullptr;
    if (UIController::Instance != nullptr) {
        UIController::Instance->OpenDialog(MenuName(), false);
    }
}

Vehicle* DialogCarAsk::GetVehicle() const {
    return m_vehicle.Get();
}

// Data may be missing at each step, from vehicle data to citizen to rarity pool. Citizen and Pool
// pass the null on, and their callers put in a default.
const CitizenData* DialogCarAsk::Citizen() const {
    return m_vehicleData != nullptr ? m_vehicleData->GetCitizenData() : nullptr;
}

const CitizenRarityData* DialogCarAsk::Pool() const {
    const CitizenData* citizen = Citizen();
    return citizen != nullptr ? citizen->GetCitizenRarityData() : nullptr;
}

// Without a pool the price is 0. The label and both coin checks use this method, so they cannot
// disagree on the amount.
int DialogCarAsk::AcceptPrice() const {
    const CitizenRarityData* pool = Pool();
    return pool != nullptr ? pool->m_acceptPriceCoins : 0;
}

// Resets the shared stage for the current vehicle. The widgets still hold the state of the
// previous opening, so tweens are rewound and parts hidden before anything plays.
void DialogCarAsk::OnShowUiElement() {
    AudioManager::SoundPlay(AudioType::OpenNewCitizen);
    RecordCitizenRest();
    m_jumping = false;
    InitDialog();
    With(m_carTween, [](platform::TweenAnimation& tween) { tween.Rewind(); });
    SetShown(m_carMesh, true);
    const Vehicle* vehicle = m_vehicle.Get();
    // The reveal is played once per vehicle; reopening the dialog for the same one goes straight
    // to the result.
    if (vehicle != nullptr && IsViewed(*vehicle)) {
        FastForward();
    } else {
        With(m_citizenTween, [](platform::TweenAnimation& tween) { tween.Rewind(); });
        SetShown(m_citizenMesh, false);
        With(m_titleTween, [](platform::TweenAnimation& tween) { tween.Rewind(); });
        With(m_rarityTween, [](platform::TweenAnimation& tween) { tween.Rewind(); });
        SetShown(m_titleTween, false);
        SetShown(m_rarityTween, false);
        SetShown(m_tapTextTween, true);
        With(m_tapTextTween, [](platform::TweenAnimation& tween) { tween.Restart(); });
        With(m_infoContainerTween, [](platform::TweenAnimation& tween) { tween.Rewind(); });
        SetShown(m_infoContainer, false);
        With(m_carContainerTween, [](platform::TweenAnimation& tween) { tween.Rewind(); });
        With(m_carTween, [](platform::TweenAnimation& tween) { tween.Play("MoveIn"); });
    }
    // Tapping stays off until OnCarFinishedIn allows it, and for a viewed vehicle it stays off.
    if (m_revealButton) {
        m_revealButton->SetInteractable(false);
    }
}

void DialogCarAsk::OnHideUiElement() {
    // A jump cut short by closing must not complete the entry later.
    m_jumping = false;
    // CitizenRevealFinished may have queued this with a delay. Left pending, it could fire after
    // the dialog was reopened and show the next citizen before its reveal.
    CancelInvoke(this, &DialogCarAsk::ShowInfoContainer);
}

// Puts flags, texts and models into the state before the reveal. Missing data gives an empty name,
// Rarity0 and a price of 0 rather than stopping the setup.
void DialogCarAsk::InitDialog() {
    m_carFinishedIn = false;
    m_citizenTweenPlaying = false;
    m_updateTimer = 1.0f;
    const CitizenData* citizen = Citizen();
    const CitizenRarityData* pool = Pool();
    const EntityRarity rarity = KnownRarity(pool != nullptr ? pool->m_entityRarity : EntityRarity::Rarity0);
    SetText(m_citizenText, citizen != nullptr ? citizen->m_name : std::string());
    const std::string rarityName =
        CardManager::Instance != nullptr ? CardManager::Instance->GetRarityName(rarity) : std::string();
    SetText(m_rarityText, rarityName + "\nCitizen");
    // Accepting hides the answer buttons for the jump, so each opening has to bring them back.
    SetAnswerButtonsShown(true);
    InitModels();
    // Groups thousands, so 12500 reads 12,500, and a price of 0 still shows a digit.
    SetText(m_acceptPriceCoins, platform::Format("{0:#,##0}", AcceptPrice()));
    // Likes, name and icon would give the citizen away; they wait for ShowInfoContainer, which
    // also takes the new-citizen title down.
    SetShown(m_likesContainer, false);
    SetShown(m_likesCitizenName, false);
    SetShown(m_citizenIcon, false);
    SetShown(m_newCitizenTitle, true);
    // Undoes the rarity tint that ShowInfoContainer left on the title at an earlier opening.
    if (m_titleImage) {
        m_titleImage->SetColor(m_titleBaseColor);
    }
    // Fills the countdown now instead of a second later, and closes the dialog if the vehicle has
    // already left the queue.
    UpdateDialog();
}

// With no vehicle or model the calls are still made with null sources, so StageModel gets to
// handle the empty case instead of being passed over.
void DialogCarAsk::InitModels() {
    const CitizenData* citizen = Citizen();
    const Vehicle* vehicle = m_vehicle.Get();
    const VehicleModel* model = vehicle != nullptr ? vehicle->GetVehicleModel() : nullptr;
    StageModel::Show(m_citizenMesh.Get(), citizen != nullptr ? citizen->m_citizenMesh : nullptr,
                     model != nullptr ? model->m_goCitizen.Get() : nullptr);
    StageModel::Copy(m_carMesh.Get(), model != nullptr ? model->m_goVehicle.Get() : nullptr);
    StageModel::Copy(m_carLightsMesh.Get(), model != nullptr ? model->m_goLights.Get() : nullptr);
}

// Compares the vehicle object itself, not its type or citizen: a second vehicle of the same kind
// still gets its own reveal.
bool DialogCarAsk::IsViewed(const Vehicle& vehicle) const {
    return std::any_of(m_viewedCars.begin(), m_viewedCars.end(),
                       [&vehicle](const platform::Ref<Vehicle>& car) { return car.Get() == &vehicle; });
}

void DialogCarAsk::MarkViewed(Vehicle& vehicle) {
    // References to destroyed vehicles are dropped on each addition, which keeps the list from
    // growing for as long as the game runs.
    std::erase_if(m_viewedCars, [](const platform::Ref<Vehicle>& car) { return !car; });
    if (!IsViewed(vehicle)) {
        m_viewedCars.emplace_back(&vehicle);
    }
}

void DialogCarAsk::Update() {
    // During the jump the entry is decided at its end; a refresh could close the dialog under it.
    if (!IsInUse() || m_jumping) {
        return;
    }
    // Unscaled time keeps the refresh going while the game's time scale is zero.
    m_updateTimer -= platform::Time::UnscaledDeltaTime();
    if (m_updateTimer < 0.0f) {
        m_updateTimer = 1.0f;
        UpdateDialog();
    }
}

// True only while the vehicle exists, has not despawned and the spawner still has a departure time
// for it. The output is zeroed first, so it is defined on failure too.
bool DialogCarAsk::SecondsBeforeDeparture(float& seconds) const {
    seconds = 0.0f;
    const Vehicle* vehicle = m_vehicle.Get();
    return vehicle != nullptr && !vehicle->IsDespawned() && SpawnerCitizenVehicles::Instance != nullptr &&
           SpawnerCitizenVehicles::Instance->GetSecsBeforeDeparture(*vehicle, seconds);
}

bool DialogCarAsk::IsStillQueued() const {
    float seconds = 0.0f;
    return SecondsBeforeDeparture(seconds);
}

// Being out of the queue means there is nothing left to answer, so the dialog closes instead of
// showing an expired timer.
void DialogCarAsk::UpdateDialog() {
    float seconds = 0.0f;
    if (!SecondsBeforeDeparture(seconds)) {
        CloseDialog();
        return;
    }
    const CitizenRarityData* pool = Pool();
    const float wait = pool != nullptr ? pool->m_waitTimeAtGate.Seconds() : 0.0f;
    // A pool without a wait reads as a full bar, never as a division by zero.
    const float fill = wait > 0.0f ? std::clamp(1.0f - seconds / wait, 0.0f, 1.0f) : 1.0f;
    SetShown(m_graph, true);
    CitizenView::SetFill(m_graph.Get(), fill, m_fillWidth);
    SetShown(m_expireTime, true);
    SetText(m_expireTime, TimeString::Timer(seconds, false));
}

// Brings the stage to where the reveal would have ended, without taps or path. Setting
// m_carFinishedIn matches a car that has already driven in.
void DialogCarAsk::FastForward() {
    m_carFinishedIn = true;
    m_citizenTweenPlaying = false;
    With(m_carTween, [](platform::TweenAnimation& tween) {
        tween.Play("MoveIn");
        tween.Complete("MoveIn");
    });
    // The stage is shared by every car: another car's opening may have hidden the figure since.
    if (m_citizenMesh) {
        m_citizenMesh->GetGameObject()->SetActive(true);
        // SetupWaypoints may have left the figure at the end of its path, so it is put back at the
        // recorded rest.
        m_citizenMesh->GetTransform()->SetLocalPosition(m_citizenLocalPos);
    }
    SetShown(m_infoContainer, true);
    SetShown(m_tapTextTween, false);
    for (const auto* tween : {&m_carContainerTween, &m_infoContainerTween, &m_titleTween}) {
        With(*tween, [](platform::TweenAnimation& animation) {
            animation.Rewind();
            animation.Restart();
            animation.Complete();
        });
    }
    SetShown(m_rarityTween, true);
    With(m_rarityTween, [](platform::TweenAnimation& tween) {
        tween.Restart();
        tween.Complete();
    });
    // Called directly, without the delay that follows a played reveal.
    ShowInfoContainer();
}

// From here on presses count. Only a vehicle not yet viewed gets the reveal control, since a
// viewed one has nothing left to reveal.
void DialogCarAsk::OnCarFinishedIn() {
    m_carFinishedIn = true;
    const Vehicle* vehicle = m_vehicle.Get();
    if (vehicle != nullptr && !IsViewed(*vehicle)) {
        SetRevealEnabled(true);
    }
}

void DialogCarAsk::SetRevealEnabled(bool enabled) {
    if (m_revealButton) {
        m_revealButton->SetInteractable(enabled);
    }
    if (m_revealTrigger) {
        m_revealTrigger->SetEnabled(enabled);
    }
}

// The press only dips the car; the reveal itself starts on release. Both are ignored before the
// car has arrived and while the figure is on its way.
void DialogCarAsk::PointerDown() {
    if (!m_carFinishedIn || m_citizenTweenPlaying) {
        return;
    }
    With(m_carTween, [](platform::TweenAnimation& tween) {
        tween.Pause("Idle");
        tween.Restart("CarDown");
    });
}

void DialogCarAsk::PointerUp() {
    if (!m_carFinishedIn || m_citizenTweenPlaying) {
        return;
    }
    // Set before anything plays, so a second release cannot start the reveal twice.
    // CitizenRevealFinished clears it.
    m_citizenTweenPlaying = true;
    SetupWaypoints();
    With(m_citizenTween, [](platform::TweenAnimation& tween) {
        tween.Restart("CitizenScale");
        tween.Play("CitizenScale");
    });
    AudioManager::SoundPlay(AudioType::QuickMovement);
    With(m_carTween, [](platform::TweenAnimation& tween) {
        // A dip still running is brought to its end first, so the upward move does not start while
        // it is under way.
        if (tween.IsPlaying()) {
            tween.Complete();
        }
        tween.Restart("CarUp");
    });
    // Stays off for the rest of this opening, because m_citizenTweenPlaying alone would let taps
    // through again once the figure has landed.
    SetRevealEnabled(false);
    float tapTextDuration = 0.0f;
    With(m_tapTextTween, [&tapTextDuration](platform::TweenAnimation& tween) {
        tween.PlayBackwards();
        tapTextDuration = tween.TotalDuration();
    });
    // Marked on release, not at the end of the reveal: closing the dialog halfway makes the next
    // opening skip to the result.
    if (Vehicle* vehicle = m_vehicle.Get()) {
        MarkViewed(*vehicle);
    }
    // The text is hidden only after its backward tween has had time to run. Without a tween the
    // duration stays 0.
    Invoke(this, &DialogCarAsk::DisableTapText, tapTextDuration);
}

void DialogCarAsk::SetupWaypoints() {
    platform::Transform* figure = m_citizenMesh ? m_citizenMesh->GetTransform() : nullptr;
    if (figure == nullptr) {
        return;
    }
    // Made visible before the points are checked, so the citizen appears even when no path is set
    // up.
    figure->GetGameObject()->SetActive(true);
    std::vector<platform::Vector3> points;
    for (const auto& point : m_pathPoints) {
        if (const platform::Transform* at = point.Get()) {
            points.push_back(at->Position());
        }
    }
    if (points.empty()) {
        return;
    }
    // Path points are world positions, unlike the local rest position. Starting on the first one
    // avoids a visible slide from the rest to the path.
    figure->SetPosition(points.front());
    platform::Tweens::Path(*figure, points, m_citizenPathDuration, platform::PathType::CatmullRom,
                           platform::PathMode::Full3D, 10)
        .SetIgnoreTimeScale(true);
}

void DialogCarAsk::DisableTapText() {
    SetShown(m_tapTextTween, false);
}

// Ends the reveal and leaves the given pause before the details appear.
void DialogCarAsk::CitizenRevealFinished(float delay) {
    m_citizenTweenPlaying = false;
    Invoke(this, &DialogCarAsk::ShowInfoContainer, delay);
}

// Shows the result for both the played and the skipped reveal. Containers are made visible before
// their tweens restart, and the texts are taken from the current vehicle.
void DialogCarAsk::ShowInfoContainer() {
    SetShown(m_infoContainer, true);
    With(m_infoContainerTween, [](platform::TweenAnimation& tween) { tween.Restart(); });
    With(m_carContainerTween, [](platform::TweenAnimation& tween) { tween.Restart(); });
    SetShown(m_citizenText, true);
    SetShown(m_rarityText, true);
    SetShown(m_titleTween, true);
    SetShown(m_rarityTween, true);
    With(m_titleTween, [](platform::TweenAnimation& tween) { tween.Restart(); });
    With(m_rarityTween, [](platform::TweenAnimation& tween) { tween.Restart(); });
    SetShown(m_likesContainer, true);
    SetShown(m_likesCitizenName, true);
    const CitizenData* citizen = Citizen();
    const std::string name = citizen != nullptr ? citizen->m_name : std::string();
    SetText(m_citizenText, name);
    // Without a card manager there is no rarity colour to ask for, and the title keeps its base
    // colour.
    if (m_titleImage && CardManager::Instance != nullptr) {
        const CitizenRarityData* pool = Pool();
        m_titleImage->SetColor(CardManager::Instance->GetRarityColor(
            KnownRarity(pool != nullptr ? pool->m_entityRarity : EntityRarity::Rarity0)));
    }
    SetText(m_likesCitizenName, name + " Likes");
    const Vehicle* vehicle = m_vehicle.Get();
    SetText(m_likesItem, vehicle != nullptr ? CitizenView::FavouriteTitle(*vehicle, kNoFavourite)
                                            : std::string(kNoFavourite));
    SetShown(m_newCitizenTitle, false);
    SetShown(m_citizenIcon, true);
}

void DialogCarAsk::SetAnswerButtonsShown(bool shown) {
    SetShown(m_denyButton, shown);
    SetShown(m_acceptButton, shown);
    SetShown(m_dismissButton, shown);
}

// Only checks and starts the jump; no coins move yet. A press during a jump, or after the vehicle
// has left the queue, does nothing.
void DialogCarAsk::OnButtonAccept() {
    if (m_jumping || !IsStillQueued()) {
        return;
    }
    Currency* currency = Currency::Instance;
    // Having exactly the price is enough: at 250, a player with 250 coins passes and one with 249
    // gets the message.
    if (currency == nullptr || currency->Coins() < AcceptPrice()) {
        UIMessage::Show("Collect more coins to accept this car", "", "Oops",
                        Currency::GetIcon(CurrencyType::Coins), nullptr);
        return;
    }
    const bool tutorial = GoalManager::Instance != nullptr && GoalManager::Instance->IsTutorial();
    HUDAssistant* advisor = HUDAssistant::Instance;
    // The assistant can turn new citizens away, but never during the tutorial. In that case the
    // dialog closes and its tip explains the refusal; the vehicle is sent no message.
    if (tutorial || advisor == nullptr || !advisor->IsNewCitizenDenied()) {
        // Set before the tween starts, because OnHappyJumpFinished ignores a call that arrives
        // without it. It also holds back Update, deny and close.
        m_jumping = true;
        With(m_citizenTween, [](platform::TweenAnimation& tween) { tween.Restart("HappyJump"); });
        SetAnswerButtonsShown(false);
        // Without a jump to wait for, the entry completes at once.
        if (!m_citizenTween) {
            OnHappyJumpFinished();
        }
        return;
    }
    CloseDialog();
    advisor->ShowMessageNow(HUDAssistant::MessageType::NewCitizenDeny, HUDAssistant::Mode::Tip, -1.0f,
                            HUDAssistant::Overlay::With);
}

// Completes the entry. Since hiding the dialog clears m_jumping, a callback arriving after that
// falls out at the first check.
void DialogCarAsk::OnHappyJumpFinished() {
    if (!m_jumping) {
        return;
    }
    // Cleared before the checks, so when coins are short the refresh runs and the buttons respond
    // again.
    m_jumping = false;
    Vehicle* vehicle = m_vehicle.Get();
    // The wait may have run out during the jump: the car drove off and nothing is paid.
    if (vehicle == nullptr || !IsStillQueued()) {
        CloseDialog();
        return;
    }
    Currency* currency = Currency::Instance;
    const int price = AcceptPrice();
    // Coins may have been spent elsewhere during the jump.
    if (currency == nullptr || currency->Coins() < price) {
        // Accepting had hidden the answers; the player may collect coins and try again while the
        // vehicle still waits.
        SetAnswerButtonsShown(true);
        UIMessage::Show("Collect more coins to accept this car", "", "Oops",
                        Currency::GetIcon(CurrencyType::Coins), nullptr);
        return;
    }
    // Payment comes right after the last checks and before the vehicle is let in, so no entry goes
    // through unpaid.
    currency->SpendCoins(price, "citizen_entry");
    vehicle->SendMessage(VehicleMessage::EnterCity);
    CloseDialog();
    CityLevelsPort::Get().VehicleEnteredCity();
    if (CommuteManager::Instance != nullptr) {
        CommuteManager::Instance->VehicleEnteredCity();
    }
    // Read again through the reference instead of reusing the pointer from above, as the vehicle
    // may be gone after the calls in between.
    if (Vehicle* entered = m_vehicle.Get()) {
        entered->CheckLikedBuildings();
    }
    if (Analytics::Instance != nullptr) {
        Analytics::Instance->CitizenEnter();
    }
}

// Refused during the jump, because the player has already accepted by then.
void DialogCarAsk::OnButtonDeny() {
    if (m_jumping) {
        return;
    }
    if (Vehicle* vehicle = m_vehicle.Get()) {
        vehicle->SendMessage(VehicleMessage::LeaveCity);
    }
    CloseDialog();
}

// Closing is not an answer: the vehicle gets no message and keeps its place in the queue, so it
// can be asked about again until its wait ends.
void DialogCarAsk::OnCloseMenu() {
    if (!m_jumping) {
        CloseDialog();
    }
}

void DialogCarAsk::CloseDialog() {
    // The in-use check makes a repeated close harmless, which matters because the countdown and
    // the buttons can both ask for it.
    if (UIController::Instance != nullptr && IsInUse()) {
        UIController::Instance->CloseDialog(MenuName(), false);
    }
}
