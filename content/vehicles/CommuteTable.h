#pragma once

#include "core/WRPType.h"
#include "platform/storage/JsonRecord.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CommuteManager;
class Vehicle;

// The commute cycle and the citizens' happiness tuning, as authored in content/data/commute.json. The
// three happiness tables are indexed by the number of usable buildings (0 to 3). Values that cannot work
// are logged and leave the built-in defaults in place.
struct CommuteTable {
    std::vector<std::string> Cycle;
    int32_t SecondsBetweenCommutes = 15;
    float HappinessIncreaseRate = 0.05f;
    float HappinessDecreaseRate = 0.05f;
    std::vector<float> HappinessTargets;
    std::vector<float> WarningTimes;
    std::vector<float> LeaveTimes;
    float UnhappyLeaveBuffer = 10.0f;
    float TimeBetweenUnhappyCitizens = 30.0f;
    float ExtraHappiness = 0.2f;
    PLATFORM_JSON_RECORD(CommuteTable, Cycle, SecondsBetweenCommutes, HappinessIncreaseRate,
                         HappinessDecreaseRate, HappinessTargets, WarningTimes, LeaveTimes,
                         UnhappyLeaveBuffer, TimeBetweenUnhappyCitizens, ExtraHappiness);

    static std::string TablePath();
    // An unreadable file is logged and read as an empty table (all defaults).
    static CommuteTable Read(std::string_view path);
    static CommuteTable Parse(std::string_view text, std::string_view source);

    // The cycle's entries; nothing when it is empty or names anything but Work, Rest and Play (logged).
    std::optional<std::vector<WRPType>> ValidCycle() const;
    // The three tables; nothing when any has not four entries, the targets fall as the count rises, or a
    // leave time is less than the leave buffer after its warning time (logged).
    struct HappinessTables {
        std::array<float, 4> Targets{};
        std::array<float, 4> WarningTimes{};
        std::array<float, 4> LeaveTimes{};
    };
    std::optional<HappinessTables> ValidTables() const;

    void ApplyTo(CommuteManager& manager) const;
    // The vehicle template's happiness tuning.
    void ApplyTo(Vehicle& vehicle) const;
};
