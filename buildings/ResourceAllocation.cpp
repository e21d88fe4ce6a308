/*
 * Shares the stocks of power, food and roads out to their consumers. Power can be given in part,
 * food is all or nothing, and roads left without supply go from warned to damaged on a timer.
 * Buildings and citizens are served in the order of their demand lists, so in a shortage the front
 * of a list is supplied first. The short-road pass carries its balance and flags from road to road
 * in one ShortRoadsPass.
 */
#include "buildings/Resource.h"
#include "core/Session.h"
#include "map/Road.h"
#include "platform/math/Random.h"
#include "platform/scene/Log.h"
#include "platform/scene/Time.h"
#include "platform/text/Format.h"

#include <algorithm>
#include <cmath>

namespace {

void LogNullRoad(size_t position, size_t length) {
    platform::Log::Error(
        platform::Format("roadsRequringResource list contains null road ({0} / {1})", position, length));
}

void CountDownDamage(Road& road, float dt) {
    road.m_damageTimer -= dt;
    // Strictly below zero, so a timer that lands exactly on zero lasts until the next countdown.
    if (road.m_damageTimer < 0.0f) {
        road.SetDamaged(Road::DamageType::Damaged);
    }
}

} // namespace

// The title-screen city loses all its power for one frame every 30 to 60 seconds.
bool Resource::TitleScreenPowerCut() {
    if (!Session::Current().IsTitleScreen()) {
        return false;
    }
    const float now = platform::Time::ScaledTime();
    // Zero stands for "no cut scheduled". At time 100 a draw of 42 sets 142; the first call at or
    // after 142 reports the cut and puts zero back, so the next call draws a new time.
    if (m_powerLossTime == 0.0f) {
        m_powerLossTime = now + platform::Random::Range(30.0f, 60.0f);
    }
    if (now < m_powerLossTime) {
        return false;
    }
    m_powerLossTime = 0.0f;
    return true;
}

void Resource::AllocateResourcesToBuildings() {
    ResourceCity& city = City();
    float available = static_cast<float>(m_levelPower);
    if (TitleScreenPowerCut()) {
        available = 0.0f;
    }
    const bool supplied = InfinitePower || available >= static_cast<float>(m_requiredPower);
    for (const BuildingSortItem& item : m_buildingsRequiringPower) {
        if (supplied) {
            city.SetPowerLevelIfConnected(item.m_building, 1.0f);
            continue;
        }
        const auto required = static_cast<float>(item.m_powerRequirement);
        // With 10 available and connected demands of 6, 8 and 5, the levels are 1, 0.5 and 0: the
        // full demand is charged each time, leaving 4, then -4. An unconnected building is not
        // charged.
        if (city.SetPowerLevelIfConnected(item.m_building, std::clamp(available / required, 0.0f, 1.0f))) {
            available -= required;
        }
    }
}

void Resource::AllocateResourcesToVehicles() {
    ResourceCity& city = City();
    if (InfiniteFood || m_levelFood >= m_requiredFood) {
        for (const CitizenItem& item : m_vehiclesRequiringFood) {
            city.SetFoodLevel(item.m_citizen, 1.0f);
        }
        return;
    }
    int64_t available = m_levelFood;
    for (const CitizenItem& item : m_vehiclesRequiringFood) {
        // Charged before the test and not refunded when it fails. From 10, demands of 4, 5, 3 and
        // 1 leave 6, 1, -2 and -3, so the fourth citizen goes without although 1 was left before
        // the third.
        available -= item.m_foodRequirement;
        city.SetFoodLevel(item.m_citizen, available >= 0 ? 1.0f : 0.0f);
    }
}

void Resource::AllocateResourcesToRoads() {
    const Session& session = Session::Current();
    if (InfiniteRoads || m_levelRoads >= m_requiredRoads || session.IsTitleScreen() ||
        session.IsGameIntro()) {
        AllocateRoadsSupplied();
        return;
    }
    AllocateRoadsShort();
}

void Resource::AllocateRoadsSupplied() {
    if (RebuildSoundRoadDemandList()) {
        return;
    }
    BuildPendingRoadDemandList();
    for (size_t i = 0; i < m_roadsRequringResource.size(); ++i) {
        if (Road* road = m_roadsRequringResource[i].m_road.Get()) {
            road->ClearDamaged();
        } else {
            LogNullRoad(i, m_roadsRequringResource.size());
        }
    }
    UpdateRoadDemandList();
}

void Resource::AllocateRoadsShort() {
    BuildPendingRoadDemandList();
    const size_t length = m_roadsRequringResource.size();
    // The percentage is used as a fraction: 10 roads at 0.25 want 2.5, rounded up to 3 roads that
    // may decay. A negative setting counts as 0.
    const auto wanted =
        static_cast<double>(length) * static_cast<double>(std::max(m_maxRoadDamagePercent, 0.0f));
    const size_t n = std::min(length, static_cast<size_t>(std::ceil(wanted)));
    if (n == 0) {
        return;
    }
    ShortRoadsPass pass{n, SafeRoadDamagePercent(), platform::Time::DeltaTime(),
                        static_cast<float>(m_levelRoads)};
    size_t i = 0;
    while (i < n) {
        // Full steps run until a road is warned and the balance is spent; the cheaper countdown
        // then takes over, and a road of negative demand brings the full step back.
        for (; i < n && !(pass.Warned && pass.Balance <= 0.0f); ++i) {
            StepShortRoad(i, pass);
        }
        i = CountDownWarnedRoads(i, pass);
        if (i < n) {
            StepShortRoad(i++, pass);
        }
    }
    if (pass.Changed) {
        UpdateRoadDemandList();
    }
}

void Resource::StepShortRoad(size_t i, ShortRoadsPass& pass) {
    Road* road = m_roadsRequringResource[i].m_road.Get();
    if (road == nullptr) {
        LogNullRoad(i, pass.Count);
        return;
    }
    bool countDown = false;
    if (pass.Balance > 0.0f) {
        if (road->m_damage != Road::DamageType::None) {
            road->ClearDamaged();
            pass.Changed = true;
        }
    } else if (!pass.Warned) {
        // Only the first sound road reached without balance gets a new warning in a pass; later
        // sound roads are left alone.
        if (road->m_damage == Road::DamageType::None) {
            road->SetDamaged(Road::DamageType::Warning);
            road->m_damageTimer = m_roadDamageTime;
            pass.Warned = true;
        } else if (road->m_damage == Road::DamageType::Warning) {
            pass.Warned = true;
            // The last road that may decay only ever stays warned.
            countDown = i + 1 != pass.Count;
        }
    } else {
        countDown = road->m_damage == Road::DamageType::Warning;
    }
    if (countDown) {
        CountDownDamage(*road, pass.DeltaTime);
    }
    if (!road->UnderConstruction()) {
        // Charged after the decision, so the road that overdraws the balance still counts as
        // supplied. With a divisor of 0.5, a demand of 2 costs 4.
        pass.Balance -= static_cast<float>(road->m_demand) / pass.Divisor;
    }
}

// With a road warned and the balance spent, a demand of 0 or more leaves it spent: the roads only count
// down their warnings, without the construction test and its cache line of every road. Stops at a road of
// negative demand, whose step may bring the balance back; returns where it stopped.
size_t Resource::CountDownWarnedRoads(size_t i, const ShortRoadsPass& pass) {
    for (; i < pass.Count; ++i) {
        Road* road = m_roadsRequringResource[i].m_road.Get();
        if (road == nullptr) {
            LogNullRoad(i, pass.Count);
            continue;
        }
        // Tested before the countdown, because StepShortRoad handles this road next and would
        // otherwise count it down twice in one frame.
        if (road->m_demand < 0) {
            return i;
        }
        if (road->m_damage == Road::DamageType::Warning) {
            CountDownDamage(*road, pass.DeltaTime);
        }
    }
    return i;
}
