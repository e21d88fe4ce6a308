/*
 * Runs the economy's frame step and produces the texts that go with it. Each normal frame first
 * drains the stocks, then checks them for shortages, then allocates what is left, so alerts and
 * allocation both see the levels after this frame's use. New shortages enter m_alertQueue, and a
 * single signed timer decides when the head is shown and when the next may follow. The status
 * lines are separate: they are set when demand or storage changes and cleared together by a
 * delayed routine.
 */
#include "buildings/Resource.h"
#include "buildings/ResourceAlertPort.h"
#include "buildings/ResourceHudPort.h"
#include "core/Session.h"
#include "platform/scene/Time.h"
#include "platform/text/Format.h"
#include "progression/GoalManager.h"
#include "services/Analytics.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kAlertTaskDelay = 3.0f;
constexpr float kAlertMessageSeconds = 9.0f;
// Rate differences up to this size count as unchanged, so rounding noise raises no status line or
// goal event.
constexpr float kRateChangeEpsilon = 0.0001f;

Resource::AlertType LowAlertOf(ResourceType type) {
    switch (type) {
    case ResourceType::Power:
        return Resource::AlertType::LowPower;
    case ResourceType::Food:
        return Resource::AlertType::LowFood;
    default:
        return Resource::AlertType::LowRoads;
    }
}

// The resource a single low-stock alert is about; None for the others.
ResourceType ResourceOfAlert(Resource::AlertType alert) {
    // None has a use of its own: RunAlertClock drops a queued alert that maps to no single
    // resource instead of showing it.
    switch (alert) {
    case Resource::AlertType::LowPower:
        return ResourceType::Power;
    case Resource::AlertType::LowFood:
        return ResourceType::Food;
    case Resource::AlertType::LowRoads:
        return ResourceType::Roads;
    default:
        return ResourceType::None;
    }
}

void ReportLow(ResourceType type) {
    if (Analytics::Instance == nullptr) {
        return;
    }
    switch (type) {
    case ResourceType::Power:
        Analytics::Instance->LowPowerResources();
        break;
    case ResourceType::Food:
        Analytics::Instance->LowFoodResources();
        break;
    default:
        Analytics::Instance->LowRoadResources();
        break;
    }
}

ResourceAlertPort& Alerts() {
    return ResourceAlertPort::Get();
}

ResourceHudPort& Hud() {
    return ResourceHudPort::Get();
}

} // namespace

void Resource::Update() {
    const Session& session = Session::Current();
    // On the title screen and in the intro nothing is consumed and no alert runs; only building
    // power is handed out.
    if (session.IsTitleScreen() || session.IsGameIntro()) {
        AllocateResourcesToBuildings();
        return;
    }
    const float dt = platform::Time::DeltaTime();
    UpdateConsumption(dt);
    UpdateAlerts(dt);
    AllocateResourcesToBuildings();
    AllocateResourcesToVehicles();
    AllocateResourcesToRoads();
}

void Resource::UpdateConsumption(float dt) {
    // The pause stops consumption and alerts, while Update goes on allocating from the unchanged
    // levels.
    if (ResourceDemandPaused) {
        return;
    }
    for (int slot = 0; slot < 3; ++slot) {
        Stock stock = StockAt(slot);
        if (stock.Infinite) {
            continue;
        }
        float rate = stock.ConsumeRate;
        // A shortage scales the rate by the curve at the missing share: level 25 of a required 100
        // evaluates it at 0.75. The zero test keeps the division valid.
        if (stock.Level < stock.Required && stock.Required != 0) {
            rate *= stock.Critical.Evaluate(1.0f - static_cast<float>(stock.Level) /
                                                       static_cast<float>(stock.Required));
        }
        stock.Consume += rate * dt;
        // Stock is taken in whole units and the fraction carries over: 0.9 plus 0.3 takes 1 and
        // keeps 0.2. The amount taken is capped at the level, so use cannot push the stock below
        // zero.
        const float whole = std::trunc(stock.Consume);
        if (whole >= 1.0f) {
            const int taken = static_cast<int>(std::min(whole, static_cast<float>(stock.Level)));
            stock.Level -= taken;
            NotifyStock(stock.Type, StockChange::Counted);
            // All of it leaves the accumulator, so an empty stock builds up no debt.
            stock.Consume -= whole;
        }
    }
}

void Resource::UpdateAlerts(float dt) {
    if (ResourceDemandPaused) {
        return;
    }
    bool anyHaveRequired = false;
    for (int slot = 0; slot < 3; ++slot) {
        Stock stock = StockAt(slot);
        const bool ok = stock.Level >= stock.Required;
        // HaveRequired still holds the previous check's result here, so a shortage is reported and
        // queued once, on the frame it begins, not on each frame it lasts.
        if (!ok && !stock.Hidden && stock.HaveRequired) {
            ReportLow(stock.Type);
            const AlertType alert = LowAlertOf(stock.Type);
            if (std::find(m_alertQueue.begin(), m_alertQueue.end(), alert) == m_alertQueue.end()) {
                m_alertQueue.push_back(alert);
            }
        }
        // A hidden resource counts as supplied. It raises no alert while hidden, keeps the
        // combined alert away, and can alert as soon as it is shown while short.
        stock.HaveRequired = stock.Hidden || ok;
        anyHaveRequired = anyHaveRequired || stock.HaveRequired;
    }
    // With all three short the clock below does not run, so the combined alert stays up until at
    // least one resource recovers.
    if (!anyHaveRequired) {
        RaiseLowAll();
        return;
    }
    RunAlertClock(dt);
}

void Resource::RaiseLowAll() {
    // This is reached on every frame of a total shortage; the test keeps the alert and its
    // callback from being restarted each time.
    if (!m_alertQueue.empty() && m_alertQueue.front() == AlertType::LowAll) {
        return;
    }
    m_alertShowing = AlertType::LowAll;
    if (!m_alertQueue.empty()) {
        Alerts().ClearAlert(m_alertQueue.front());
    }
    // The combined alert replaces whatever was queued. Resources still short when it ends are not
    // queued again until they recover and dip anew.
    m_alertQueue.assign(1, AlertType::LowAll);
    m_alertTimer = m_alertDisplaySeconds;
    // Removal has to come first, since a registration made while another waits is ignored.
    Alerts().RemoveAlertCallback();
    Alerts().RegisterAlertCallback(kAlertTaskDelay);
}

void Resource::RunAlertClock(float dt) {
    // The sign of the timer is the state: positive while an alert shows, negative during the gap
    // after it, zero when the next may start.
    if (m_alertTimer > 0.0f) {
        const AlertType head = m_alertQueue.empty() ? AlertType::None : m_alertQueue.front();
        const ResourceType about = ResourceOfAlert(head);
        // Ends the display early once the resource has recovered, or, for the combined alert, once
        // any has, since this clock runs only then. Setting zero lets the subtraction below fall
        // through to the clearing.
        if (head == AlertType::LowAll || (about != ResourceType::None && HaveRequired(about))) {
            m_alertTimer = 0.0f;
        }
        m_alertTimer -= dt;
        if (m_alertTimer > 0.0f) {
            return;
        }
        Alerts().ClearAlert(head);
        Alerts().RemoveAlertCallback();
        m_alertShowing = AlertType::None;
        if (!m_alertQueue.empty()) {
            m_alertQueue.erase(m_alertQueue.begin());
        }
        m_alertTimer = -m_alertGapSeconds;
        return;
    }
    if (m_alertTimer < 0.0f) {
        // The gap counts up and is capped at zero, as an overshoot into positive values would read
        // as an alert on display.
        m_alertTimer = std::min(m_alertTimer + dt, 0.0f);
        return;
    }
    // Alerts whose resource recovered while they waited are dropped, and the first one still short
    // is shown.
    while (!m_alertQueue.empty()) {
        const AlertType head = m_alertQueue.front();
        const ResourceType about = ResourceOfAlert(head);
        if (about != ResourceType::None && !HaveRequired(about)) {
            m_alertShowing = head;
            m_alertTimer = m_alertDisplaySeconds;
            Alerts().OnResourceDipped(head);
            Alerts().RegisterAlertCallback(kAlertTaskDelay);
            return;
        }
        m_alertQueue.erase(m_alertQueue.begin());
    }
}

void Resource::AlertCallback() {
    // The message is looked up when the callback fires, not when it was registered, so it follows
    // the alert showing at that moment. With none showing the text is empty and nothing is queued.
    const std::string& message = GetMessage(m_alertShowing);
    if (message.empty()) {
        return;
    }
    Alerts().QueueAlertMessage(message, m_alertShowing == AlertType::LowAll, m_alertShowing,
                               kAlertMessageSeconds);
}

const std::string& Resource::GetMessage(AlertType alertType) const {
    // Static because the method returns a reference, which must outlive the call.
    static const std::string kEmpty;
    switch (alertType) {
    case AlertType::LowPower:
        return m_alertLowPowerMessage;
    case AlertType::LowFood:
        return m_alertLowFoodMessage;
    case AlertType::LowRoads:
        return m_alertLowRoadsMessage;
    case AlertType::HighDemandPower:
        return m_alertHighDemandPowerMessage;
    case AlertType::HighDemandFood:
        return m_alertHighDemandFoodMessage;
    case AlertType::HighDemandRoads:
        return m_alertHighDemandRoadsMessage;
    case AlertType::LowAll:
        return m_alertLowAllMessage;
    default:
        return kEmpty;
    }
}

namespace {

bool IsStocked(ResourceType type) {
    return type == ResourceType::Power || type == ResourceType::Food || type == ResourceType::Roads;
}

} // namespace

float Resource::NotchRatio(int notchValue, int fullRange) {
    if (fullRange >= 1) {
        return std::clamp(static_cast<float>(notchValue) / static_cast<float>(fullRange), 0.0f, 1.0f);
    }
    // Without any storage the ratio cannot be divided out: a demand of 1 or more fills the notch,
    // anything less gives 0. Otherwise 30 of 120 gives 0.25 and 150 of 120 is held at 1.
    return notchValue >= 1 ? 1.0f : 0.0f;
}

float Resource::NotchRatio(ResourceType type) const {
    if (!IsStocked(type)) {
        return 0.0f;
    }
    // StockOf is not const, hence the cast; the stock is only read here.
    const Stock stock = const_cast<Resource*>(this)->StockOf(type);
    return NotchRatio(stock.Required, stock.Storage);
}

const std::string& Resource::StatusText(ResourceType type) const {
    static const std::string kNone;
    return IsStocked(type) ? m_statusText[static_cast<size_t>(type)] : kNone;
}

std::string Resource::DebugLine(ResourceType type) const {
    if (!IsStocked(type)) {
        return {};
    }
    const Stock stock = const_cast<Resource*>(this)->StockOf(type);
    const float make = type == ResourceType::Power  ? m_maxProduceRatePower
                       : type == ResourceType::Food ? m_maxProduceRateFood
                                                    : m_maxProduceRateRoads;
    return platform::Format("{0}/{1} req={2}\nmake={3:0.00}/s use={4:0.00}/s", stock.Level, stock.Storage,
                            stock.Required, make, stock.ConsumeRate);
}

void Resource::ShowStatusLine(ResourceType type, const char* text) {
    // The test also guards the index, as m_statusText is addressed by the type's numeric value.
    if (IsStocked(type)) {
        m_statusText[static_cast<size_t>(type)] = text;
        Hud().StatusChanged();
    }
}

void Resource::UpdateUsageStatus(float oldPower, float newPower, float oldFood, float newFood, float oldRoads,
                                 float newRoads) {
    const auto report = [this](ResourceType type, bool increased) {
        ShowStatusLine(type, increased ? "Demand increased" : "Demand decreased");
    };
    if (std::fabs(newPower - oldPower) > kRateChangeEpsilon) {
        const bool up = newPower > oldPower;
        report(ResourceType::Power, up);
        // Goals hear of power demand in both directions, of roads only when demand rises, and of
        // food not at all.
        if (GoalManager::Instance != nullptr) {
            up ? GoalManager::Instance->OnIncreasePowerDemand()
               : GoalManager::Instance->OnDecreasePowerDemand();
        }
    }
    if (std::fabs(newFood - oldFood) > kRateChangeEpsilon) {
        report(ResourceType::Food, newFood > oldFood);
    }
    if (std::fabs(newRoads - oldRoads) > kRateChangeEpsilon) {
        const bool up = newRoads > oldRoads;
        report(ResourceType::Roads, up);
        if (up && GoalManager::Instance != nullptr) {
            GoalManager::Instance->OnIncreaseRoadsDemand();
        }
    }
    RestartStatusClear();
}

void Resource::UpdateStorageStatus(int oldPower, int newPower, int oldFood, int newFood, int oldRoads,
                                   int newRoads) {
    const auto report = [this](ResourceType type, int before, int after) {
        if (after != before) {
            ShowStatusLine(type, after > before ? "Storage increased" : "Storage decreased");
        }
    };
    report(ResourceType::Power, oldPower, newPower);
    report(ResourceType::Food, oldFood, newFood);
    report(ResourceType::Roads, oldRoads, newRoads);
    RestartStatusClear();
}

void Resource::RestartStatusClear() {
    // Stops an earlier countdown so that it cannot wipe a newer line too soon. It stops every
    // other routine of this object as well, which matters if one is added.
    StopAllRoutines();
    StartRoutine(ClearStatusLines());
}

platform::Routine Resource::ClearStatusLines() {
    co_await platform::Seconds{m_statusClearTime};
    // All lines go at once, so a change to one resource also prolongs the lines of the others.
    m_statusText = {};
    Hud().StatusChanged();
}
