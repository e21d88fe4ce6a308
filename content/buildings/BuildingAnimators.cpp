/*
 * Walks a model's extra parts and adds one animator component to the root for each part whose name
 * starts with a known prefix. An animator stores the part's index in that list rather than a
 * pointer, so reordering the list afterwards would make it drive another part. Parts with other
 * names get nothing.
 */
#include "content/buildings/BuildingAnimators.h"

#include "buildings/BuildingAnimateFlag.h"
#include "buildings/BuildingAnimateFrames.h"
#include "buildings/BuildingAnimatePingPong.h"
#include "buildings/BuildingAnimateRotators.h"
#include "platform/scene/GameObject.h"

#include <string>
#include <string_view>

namespace {

constexpr float kTurbineDegreesPerSec = 150.0f;
constexpr float kSailsDegreesPerSec = 30.0f;
constexpr float kWheelDegreesPerSec = 15.0f;
constexpr float kBeaconTimeOff = 1.2f;
constexpr float kBeaconTimeOn = 0.4f;
constexpr float kLampSweepDegrees = 60.0f;
constexpr float kMastSweepDegrees = 35.0f;
constexpr float kMastTiltDegrees = -25.0f;

bool StartsWith(std::string_view name, std::string_view prefix) {
    // substr stops at the end of a shorter name, which then compares unequal, so no length check
    // is needed.
    return name.substr(0, prefix.size()) == prefix;
}

void Spin(platform::GameObject& root, int index, float degreesPerSec) {
    auto* spin = root.AddComponent<BuildingAnimateSpin>();
    spin->m_extraModelIndex = index;
    spin->m_spinAxis = BuildingAnimateSpin::SpinAxis::ZAxis;
    spin->m_degreesPerSec = degreesPerSec;
}

void Searchlight(platform::GameObject& root, int lamp, int light, float sweep, float tilt) {
    auto* searchlight = root.AddComponent<BuildingAnimateSearchlight>();
    searchlight->m_extraModelIndex = lamp;
    searchlight->m_extraModelIndexLight = light;
    searchlight->m_randomStartTime = true;
    // The two angles are the ends of the sweep around Y, at a fixed tilt around X: a sweep of 60
    // covers 120 degrees.
    searchlight->m_angles0 = {tilt, -sweep, 0.0f};
    searchlight->m_angles1 = {tilt, sweep, 0.0f};
}

// Needs the full name and returns the first match, or -1. Empty slots are passed over but still
// count, so the index fits the list.
int IndexOf(const std::vector<platform::Ref<platform::GameObject>>& extra, std::string_view name) {
    for (size_t i = 0; i < extra.size(); ++i) {
        if (const platform::GameObject* part = extra[i].Get(); part != nullptr && part->GetName() == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void AttachOne(platform::GameObject& root, const std::vector<platform::Ref<platform::GameObject>>& extra,
               int index) {
    const std::string& name = extra[static_cast<size_t>(index)].Get()->GetName();
    if (StartsWith(name, "Turbine")) {
        Spin(root, index, kTurbineDegreesPerSec);
    } else if (StartsWith(name, "Sails")) {
        Spin(root, index, kSailsDegreesPerSec);
    } else if (StartsWith(name, "Wheel")) {
        Spin(root, index, kWheelDegreesPerSec);
    } else if (StartsWith(name, "Flag")) {
        root.AddComponent<BuildingAnimateFlag>()->m_extraModelIndex = index;
    } else if (StartsWith(name, "Radar")) {
        root.AddComponent<BuildingAnimateAirportRadar>()->m_extraModelIndex = index;
    } else if (StartsWith(name, "ClockMinutes")) {
        // Tested before the plain Clock prefix, which would also match this name and give the
        // minute hand an hour animator.
        root.AddComponent<BuildingAnimateClockMinutes>()->m_extraModelIndex = index;
    } else if (StartsWith(name, "Clock")) {
        root.AddComponent<BuildingAnimateClockHours>()->m_extraModelIndex = index;
    } else if (StartsWith(name, "Beacon")) {
        auto* blink = root.AddComponent<BuildingAnimateLightBlink>();
        blink->m_extraModelIndex = index;
        blink->m_timeOff = kBeaconTimeOff;
        blink->m_timeOn = kBeaconTimeOn;
    } else if (StartsWith(name, "Searchlight")) {
        // A beam above a lamp of the same number sweeps with it; a lone one is its own beam.
        const int lamp = IndexOf(extra, "Lamp" + name.substr(std::string_view("Searchlight").size()));
        // "Searchlight2" looks for "Lamp2". If it is found, one component gets both indices; a
        // lamp has no branch of its own, so without a beam it gets no animator.
        if (lamp >= 0) {
            Searchlight(root, lamp, index, kLampSweepDegrees, 0.0f);
        } else {
            Searchlight(root, index, index, kMastSweepDegrees, kMastTiltDegrees);
        }
    }
}

} // namespace

void BuildingAnimators::Attach(platform::GameObject& root,
                               const std::vector<platform::Ref<platform::GameObject>>& extra) {
    for (size_t i = 0; i < extra.size(); ++i) {
        // AttachOne dereferences the part, so empty slots must be skipped here.
        if (extra[i].Get() != nullptr) {
            AttachOne(root, extra, static_cast<int>(i));
        }
    }
}
