/*
 * Fills a production building's coin and resource stores over time and pays them out when the
 * player taps. StepProduction advances both stores, marks a full one ready and picks the collect
 * icon. OnCollect then pays whatever that icon shows, empties the store and marks a save.
 * CollectOnBuild uses the same payout path for a one-time grant. The bounce for an arriving
 * citizen is separate and changes only the model's scale.
 */
#include "buildings/Building.h"
#include "buildings/BuildingInfoPort.h"
#include "buildings/BuildingServices.h"
#include "buildings/Resource.h"
#include "core/GameContext.h"
#include "core/Utils.h"
#include "platform/scene/Time.h"
#include "platform/text/Format.h"
#include "progression/Currency.h"
#include "progression/GoalManager.h"
#include "services/GameTime.h"

#include <cmath>
#include <limits>

namespace {

// The floating amount starts one unit over the info panel and rises a unit a second for its one-second life.
const platform::Vector3 kCollectTextOffset{0.0f, 1.0f, 0.0f};
const platform::Vector3 kCollectTextSpeed{0.0f, 1.0f, 0.0f};
constexpr float kCollectTextLife = 1.0f;
// Attraction stores hold seconds taken off the next citizen's wait, shown as negative hours.
constexpr float kAttractionSecondsPerShownHour = -3600.0f;
// The game controller's defaults, for a simulation without the controller.
constexpr float kDefaultBounceTime = 1.0f;
constexpr float kDefaultBounceScale = 0.2f;

// Production follows the city clock, and falls back to plain frame time when there is no GameTime.
float CityFrameTime() {
    return GameTime::Instance != nullptr ? GameTime::Instance->CityDeltaTime() : platform::Time::DeltaTime();
}

// Converting a double outside the int range is undefined in C++, so the value is limited before
// the cast.
int ClampToInt(double value) {
    // The negated comparison also catches NaN, which fails every comparison and comes out as the
    // smallest int.
    if (!(value > static_cast<double>(std::numeric_limits<int>::min()))) {
        return value > 0.0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
    }
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(value);
}

// Halves go to the even neighbour whatever the floating-point rounding mode is.
int RoundHalfToEven(float value) {
    const double lower = std::floor(static_cast<double>(value));
    const double fraction = static_cast<double>(value) - lower;
    double rounded = lower;
    // With 2.5 the lower value 2 is even and stays, while 3.5 has the odd lower value 3 and
    // becomes 4.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(lower, 2.0) != 0.0)) {
        rounded = lower + 1.0;
    }
    return ClampToInt(rounded);
}

int TruncateTowardsZero(float value) {
    return ClampToInt(std::trunc(static_cast<double>(value)));
}

} // namespace

void Building::StepProduction() {
    if (!IsProductionBuilding || m_buildingLevel == nullptr) {
        return;
    }
    // A lifted building or one in a disaster counts as empty, so its citizen-based rates drop to
    // zero without touching what is already stored.
    const int occupants = Landed() && !DisasterActive() ? m_carParks.NumVehiclesAssigned() : 0;
    const float dt = CityFrameTime();
    const float coinRate = static_cast<float>(occupants) * m_buildingLevel->CoinProductionRatePerCitizen();
    FillStore(m_coinProduction, m_isReadyToCollectCoins, m_coinProductionExtraTime,
              m_buildingLevel->m_coinSupply.m_productionCapacity, dt, coinRate);
    // An attraction produces at its full rate whatever the number of occupants. Other types scale
    // with the vehicles assigned to the car parks.
    const float resourceRate =
        m_buildingData->m_resourceType == ResourceType::Attraction
            ? m_buildingLevel->MaxResourceProductionRate()
            : static_cast<float>(occupants) * m_buildingLevel->ResourceProductionRatePerCitizen();
    FillStore(m_resourceProduction, m_isReadyToCollectResources, m_resourceProductionExtraTime,
              m_buildingLevel->m_resourceSupply.m_productionCapacity, dt, resourceRate);
    // Chosen anew on each step, so the icon returns after an edit ends, and a second full store
    // gets its turn after the first is collected.
    SetCollectIcon(WantedCollect());
}

// The time-away credit is spent by the first step whatever the store's state: a full store could not have
// produced while away, and crediting it after the next collection would pay for time that produced nothing.
void Building::FillStore(float& store, bool& ready, float& extraTime, int capacity, float dt, float rate) {
    // A negative credit counts as zero, so it cannot drain the store.
    const float credit = extraTime > 0.0f ? extraTime : 0.0f;
    extraTime = 0.0f;
    // A full store waits for collection, and a capacity of zero or less means this supply never
    // becomes ready.
    if (ready || capacity <= 0) {
        return;
    }
    // With 90 stored, a capacity of 100, a rate of 2, a step of 0.5 and a credit of 10, the sum is
    // 90 + 10.5 x 2 = 111. It is cut to 100 and the store becomes ready.
    store += (dt + credit) * rate;
    if (store >= static_cast<float>(capacity)) {
        store = static_cast<float>(capacity);
        ready = true;
    }
}

Building::CollectType Building::WantedCollect() const {
    if (BuildingServices::IsBuildingEditMode()) {
        return CollectType::None;
    }
    // Resources come before coins when both are full, as there is one icon for the two stores.
    if (m_isReadyToCollectResources) {
        return CollectType::Resources;
    }
    return m_isReadyToCollectCoins ? CollectType::Coins : CollectType::None;
}

void Building::SetCollectIcon(CollectType collect) {
    // StepProduction calls this on each step, so the panel is told only about changes.
    if (collect == m_activeCollect) {
        return;
    }
    // Stored even when there is no panel, because OnCollect decides by this value and not by what
    // is drawn.
    m_activeCollect = collect;
    platform::Component* panel = m_uiInfo.Get();
    if (panel != nullptr) {
        BuildingInfoPort::Get().ShowCollectIcon(*panel, collect);
    }
}

// Pays at most one store per tap. The result tells the tap handler whether the tap was used up, so
// with no icon it can open the status dialog instead.
bool Building::OnCollect() {
    switch (m_activeCollect) {
    case CollectType::Coins:
        OnCollectCoins();
        return true;
    case CollectType::Resources:
        OnCollectResources();
        return true;
    case CollectType::None:
        break;
    }
    return false;
}

void Building::OnCollectCoins() {
    if (!m_isReadyToCollectCoins) {
        return;
    }
    const int amount = RoundHalfToEven(m_coinProduction);
    if (Currency::Instance != nullptr) {
        Currency::Instance->WorldAddCoins(amount, TopPosition);
    }
    if (GoalManager::Instance != nullptr && m_buildingData != nullptr) {
        GoalManager::Instance->OnCollectTax(m_buildingData->m_WRPType, amount);
    }
    ShowCollectText(
        Utils::RichTextColor(platform::Format("{0}", amount), Currency::GetColor(CurrencyType::Coins)));
    m_coinProduction = 0.0f;
    m_isReadyToCollectCoins = false;
    // Cleared at once so a second tap cannot pay again. If the other store is full, the next
    // StepProduction brings up its icon.
    SetCollectIcon(CollectType::None);
    BuildingServices::MarkSavePending();
}

void Building::OnCollectResources() {
    if (!m_isReadyToCollectResources || m_buildingData == nullptr) {
        return;
    }
    // Resources drop their fraction where coins are rounded: 7.9 pays 7.
    const int amount = TruncateTowardsZero(m_resourceProduction);
    const ResourceType type = m_buildingData->m_resourceType;
    if (Resource::Instance != nullptr) {
        Resource::Instance->Add(type, amount, TopPosition);
    }
    if (GoalManager::Instance != nullptr) {
        GoalManager::Instance->OnCollectResources(type, amount);
    }
    // An attraction amount of 5400 seconds is divided by -3600 and reads "-1.5hrs". Other types
    // show the plain number.
    const std::string text =
        type == ResourceType::Attraction
            ? platform::Format("{0:0.0}hrs", static_cast<float>(amount) / kAttractionSecondsPerShownHour)
            : platform::Format("{0}", amount);
    const platform::Color colour =
        Resource::Instance != nullptr ? Resource::Instance->GetColor(type) : platform::Color::White();
    ShowCollectText(Utils::RichTextColor(text, colour));
    m_resourceProduction = 0.0f;
    m_isReadyToCollectResources = false;
    SetCollectIcon(CollectType::None);
    BuildingServices::MarkSavePending();
}

void Building::ShowCollectText(std::string_view richText) {
    platform::Component* panel = m_uiInfo.Get();
    // Without a panel only the text is lost, since the callers have already paid the amount.
    if (panel == nullptr) {
        return;
    }
    BuildingInfoPort::Get().ShowCollectText(
        *panel, BuildingInfoPort::CollectText{m_prefUICollect, std::string(richText), kCollectTextOffset,
                                              kCollectTextSpeed, kCollectTextLife});
}

// Grants the level's one-time amounts by filling each store, marking it ready and collecting it
// straight away. The goals, text and save then behave as for a tap. The amount replaces what was
// stored and is not limited by the capacity.
void Building::CollectOnBuild() {
    if (m_buildingLevel == nullptr || m_buildingData == nullptr) {
        return;
    }
    const int resources = m_buildingLevel->m_resourceSupply.m_collectOnBuild;
    if (m_buildingData->m_resourceType != ResourceType::None && resources > 0) {
        m_resourceProduction = static_cast<float>(resources);
        m_isReadyToCollectResources = true;
        OnCollectResources();
    }
    const int coins = m_buildingLevel->m_coinSupply.m_collectOnBuild;
    if (coins > 0) {
        m_coinProduction = static_cast<float>(coins);
        m_isReadyToCollectCoins = true;
        OnCollectCoins();
    }
}

void Building::OnCitizenArrived() {
    // An earlier bounce must stop first, or two routines would write the model's scale in the same
    // frames.
    StopRoutine(m_bounceCoroutine);
    const GameContext* controller = GameContext::Instance;
    const float time = controller != nullptr ? controller->BuildingBounceTime() : kDefaultBounceTime;
    const float scale = controller != nullptr ? controller->BuildingBounceScale() : kDefaultBounceScale;
    m_bounceCoroutine = StartRoutine(BounceRoutine(time, scale));
}

// A damped vertical squash: v = S x 2^(-10 t) x sin(20 t) over t from 0 to 1.
platform::Routine Building::BounceRoutine(float time, float scale) {
    float t = 0.0f;
    while (true) {
        // A time of zero or less jumps straight to the end and avoids the division. The bounce
        // runs on frame time, not on the city clock.
        t += time > 0.0f ? platform::Time::DeltaTime() / time : 1.0f;
        if (t >= 1.0f) {
            break;
        }
        // With a scale of 0.2 and t at 0.1 this is 0.2 x 0.5 x 0.909, about 0.09, so the model
        // stands at roughly 91 percent of its height.
        const float v = scale * std::exp2(-10.0f * t) * std::sin(20.0f * t);
        m_model.LocalScale = platform::Vector3{1.0f, 1.0f - v, 1.0f};
        co_await platform::NextFrame{};
    }
    // The wave is not exactly zero when the loop ends, so the scale is set back to one explicitly.
    m_model.LocalScale = platform::Vector3::One();
}
