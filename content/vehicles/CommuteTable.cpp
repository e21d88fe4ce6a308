/*
 * Reads the commute tuning from JSON and copies the values that pass their checks onto the commute
 * manager and vehicles. A rejected value is reported and its target field is left untouched, so
 * whatever the target held before stays in force. Checking happens in the ApplyTo overloads and
 * not at load time, so a faulty value is reported again on each application.
 */
#include "content/vehicles/CommuteTable.h"

#include "core/TableFields.h"
#include "core/Utils.h"
#include "platform/scene/Log.h"
#include "platform/storage/JsonText.h"
#include "platform/storage/Paths.h"
#include "platform/text/EnumNames.h"
#include "platform/text/Format.h"
#include "vehicles/CommuteManager.h"
#include "vehicles/Vehicle.h"

#include <cmath>

namespace {

const TableFields kFields{"commute table"};

void Reject(std::string_view field, std::string_view why) {
    kFields.Reject(field, why);
}

// The finite test matters for infinity, which would pass the comparison alone.
bool Usable(float value) {
    return std::isfinite(value) && value >= 0.0f;
}

template <typename T>
void TakeNonNegative(const char* field, T value, T& into) {
    // The cast serves the check alone; the value is stored in its own type.
    if (Usable(static_cast<float>(value))) {
        into = value;
    } else {
        Reject(field, platform::Format("must be 0 or more (is {0})", value));
    }
}

// All or nothing: a wrong length or one bad entry discards the whole list, and the first bad entry
// ends the check.
std::optional<std::array<float, 4>> FourEntries(const char* field, const std::vector<float>& values) {
    if (values.size() != 4) {
        Reject(field, platform::Format("needs 4 entries (has {0})", values.size()));
        return std::nullopt;
    }
    std::array<float, 4> entries{};
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!Usable(values[i])) {
            Reject(field, platform::Format("entry {0} must be 0 or more", i));
            return std::nullopt;
        }
        entries[i] = values[i];
    }
    return entries;
}

} // namespace

std::string CommuteTable::TablePath() {
    return platform::Paths::Combine(platform::Paths::Combine(platform::Paths::DataPath(), "data"),
                                    "commute.json");
}

CommuteTable CommuteTable::Read(std::string_view path) {
    auto text = Utils::ReadStringFromFile(path);
    if (!text) {
        platform::Log::Error("commute table unreadable: " + std::string(path) + ": " + text.Error());
        return {};
    }
    return Parse(text.Value(), path);
}

CommuteTable CommuteTable::Parse(std::string_view text, std::string_view source) {
    std::string reason;
    std::optional<CommuteTable> table = platform::FromJsonText<CommuteTable>(text, &reason);
    if (!table) {
        platform::Log::Error("commute table " + std::string(source) + " does not read: " + reason);
        return {};
    }
    return std::move(*table);
}

// One bad name rejects the whole cycle, since skipping it would silently change the order of the
// commute.
std::optional<std::vector<WRPType>> CommuteTable::ValidCycle() const {
    if (Cycle.empty()) {
        Reject("Cycle", "is empty");
        return std::nullopt;
    }
    std::vector<WRPType> cycle;
    for (const std::string& name : Cycle) {
        const std::optional<WRPType> type = platform::EnumParse<WRPType>(name);
        // None is a value of the enum and may parse as a name, so it has to be ruled out
        // separately.
        if (!type || *type == WRPType::None) {
            Reject("Cycle", "names \"" + name + "\", not Work, Rest or Play");
            return std::nullopt;
        }
        cycle.push_back(*type);
    }
    return cycle;
}

std::optional<CommuteTable::HappinessTables> CommuteTable::ValidTables() const {
    // Leaving out all three tables is a valid way to keep the defaults and is not logged. Leaving
    // out just one or two is an error, caught by the length check below.
    if (HappinessTargets.empty() && WarningTimes.empty() && LeaveTimes.empty()) {
        return std::nullopt;
    }
    // All three are checked before the test below, so one pass reports the faults of every table.
    const auto targets = FourEntries("HappinessTargets", HappinessTargets);
    const auto warnings = FourEntries("WarningTimes", WarningTimes);
    const auto leaves = FourEntries("LeaveTimes", LeaveTimes);
    if (!targets || !warnings || !leaves) {
        return std::nullopt;
    }
    // Starts at 1 to compare each entry with the one before. Equal neighbours pass: 0.2, 0.2, 0.5,
    // 0.8 is accepted, while 0.2, 0.5, 0.4, 0.8 fails at i = 2.
    for (size_t i = 1; i < 4; ++i) {
        if ((*targets)[i] < (*targets)[i - 1]) {
            Reject("HappinessTargets", "must not fall as the building count rises");
            return std::nullopt;
        }
    }
    for (size_t i = 0; i < 4; ++i) {
        // With a buffer of 10 and a warning at 60, a leave time of 70 passes, while 65 leaves a
        // gap of 5 and is rejected.
        if ((*leaves)[i] - (*warnings)[i] < UnhappyLeaveBuffer) {
            Reject("LeaveTimes",
                   platform::Format("entry {0} must be at least the leave buffer after its warning time", i));
            return std::nullopt;
        }
    }
    return HappinessTables{*targets, *warnings, *leaves};
}

void CommuteTable::ApplyTo(CommuteManager& manager) const {
    if (std::optional<std::vector<WRPType>> cycle = ValidCycle()) {
        manager.m_commuteCycle = std::move(*cycle);
    }
    // Zero is refused here, unlike the rates below, which may be 0.
    if (SecondsBetweenCommutes > 0) {
        manager.m_secondsBetweenCommutes = SecondsBetweenCommutes;
    } else {
        Reject("SecondsBetweenCommutes", "must be above 0");
    }
    TakeNonNegative("HappinessIncreaseRate", HappinessIncreaseRate, manager.m_happinessIncreaseRate);
    TakeNonNegative("HappinessDecreaseRate", HappinessDecreaseRate, manager.m_happinessDecreaseRate);
}

void CommuteTable::ApplyTo(Vehicle& vehicle) const {
    // Checked first because ValidTables measures its gaps against this buffer, and a NaN would
    // make that comparison false and let any gap through. The return also skips the two
    // independent values at the end.
    if (!Usable(UnhappyLeaveBuffer)) {
        Reject("UnhappyLeaveBuffer", "must be 0 or more");
        return;
    }
    // The tables and the buffer they were checked against are stored together, so a vehicle never
    // gets one without the others.
    if (std::optional<HappinessTables> tables = ValidTables()) {
        vehicle.m_happinessTargets = tables->Targets;
        vehicle.m_targetWarningTimes = tables->WarningTimes;
        vehicle.m_targetLeaveTimes = tables->LeaveTimes;
        vehicle.m_unHappyLeaveBuffer = UnhappyLeaveBuffer;
    }
    TakeNonNegative("TimeBetweenUnhappyCitizens", TimeBetweenUnhappyCitizens,
                    vehicle.m_timeBetweenUnhappyCitizens);
    TakeNonNegative("ExtraHappiness", ExtraHappiness, vehicle.m_extraHappiness);
}
