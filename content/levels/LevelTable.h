#pragma once

#include "platform/storage/JsonRecord.h"

#include <string>
#include <string_view>
#include <vector>

// The city levels as authored in content/data/levels.json: for each level from 0 up, the citizens needed to
// reach it, its title and whether reaching it opens the level-up dialog. The last row finishes the game, so
// a table that cannot work as a whole (too few rows, thresholds that do not rise, a blank title) is logged
// and replaced by the built-in one rather than patched row by row.
struct LevelTable {
    struct Row {
        int32_t NumCars = 0;
        std::string Name;
        bool ShowDialog = true;
        PLATFORM_JSON_RECORD(Row, NumCars, Name, ShowDialog);
    };

    std::vector<Row> Levels;
    PLATFORM_JSON_RECORD(LevelTable, Levels);

    // Levels "0" to "6": the game ends at the seventh row.
    static constexpr size_t kLevelCount = 7;

    // content/data/levels.json under the data folder.
    static std::string DefaultPath();
    // An unreadable file is logged and read as an empty table (which then falls back).
    static LevelTable Read(std::string_view path);
    static LevelTable Parse(std::string_view text, std::string_view source);
    static LevelTable BuiltIn();
    // Logs the first fault found and puts the built-in table in place of a table that cannot work.
    void Validate();
};
