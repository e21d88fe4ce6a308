/*
 * Loads the city levels from JSON and decides whether they can be used. Read fetches the file's
 * text and passes it to Parse, and a failure in either is logged and gives an empty table instead
 * of an error to the caller. Neither checks the rows, so a caller must run Validate before relying
 * on them. Validate takes its verdict from FaultOf and swaps in BuiltIn on any fault.
 */
#include "content/levels/LevelTable.h"

#include "core/Utils.h"
#include "platform/scene/Log.h"
#include "platform/storage/JsonText.h"
#include "platform/storage/Paths.h"
#include "platform/text/Format.h"

namespace {

// Empty when the table can work, else what is wrong with it.
std::string FaultOf(const LevelTable& table) {
    // The count comes first because front() below needs at least one row; the empty table of a
    // failed read stops here.
    if (table.Levels.size() != LevelTable::kLevelCount) {
        return platform::Format("{0} levels where {1} are needed", table.Levels.size(),
                                LevelTable::kLevelCount);
    }
    if (table.Levels.front().NumCars != 0) {
        return platform::Format("level 0 asks for {0} citizens, not 0", table.Levels.front().NumCars);
    }
    for (size_t i = 0; i < table.Levels.size(); ++i) {
        const LevelTable::Row& row = table.Levels[i];
        if (row.Name.empty()) {
            return platform::Format("level {0} has no title", i);
        }
        // Thresholds must rise strictly, so 12 after 12 is a fault; level 0 has no row before it
        // to compare.
        if (i > 0 && row.NumCars <= table.Levels[i - 1].NumCars) {
            return platform::Format("level {0} asks for {1} citizens, no more than level {2}", i, row.NumCars,
                                    i - 1);
        }
    }
    return {};
}

} // namespace

std::string LevelTable::DefaultPath() {
    return platform::Paths::Combine(platform::Paths::Combine(platform::Paths::DataPath(), "data"),
                                    "levels.json");
}

LevelTable LevelTable::Read(std::string_view path) {
    auto text = Utils::ReadStringFromFile(path);
    if (!text) {
        platform::Log::Error("level table unreadable: " + std::string(path) + ": " + text.Error());
        return {};
    }
    return Parse(text.Value(), path);
}

LevelTable LevelTable::Parse(std::string_view text, std::string_view source) {
    std::string reason;
    std::optional<LevelTable> table = platform::FromJsonText<LevelTable>(text, &reason);
    if (!table) {
        platform::Log::Error("level table " + std::string(source) + " does not read: " + reason);
        return {};
    }
    return std::move(*table);
}

LevelTable LevelTable::BuiltIn() {
    LevelTable table;
    // These rows must pass FaultOf themselves, as Validate does not check them again. Titles may
    // repeat, thresholds may not.
    table.Levels = {
        {0, "Village", true}, {5, "Village", true},     {12, "Town", true},       {22, "Large Town", true},
        {34, "City", true},   {48, "Large City", true}, {64, "Metropolis", true},
    };
    return table;
}

void LevelTable::Validate() {
    const std::string fault = FaultOf(*this);
    if (fault.empty()) {
        return;
    }
    platform::Log::Error("level table: " + fault + "; using the built-in levels");
    *this = BuiltIn();
}
