/*
 * Checks the level table along two paths: the shipped file must pass Validate unchanged, and a
 * text that cannot be used must end up as the seven built-in levels with an error logged. Reading
 * or parsing comes first and Validate second, since it is the validated table that game code can
 * rely on having seven rows.
 */
#include "content/levels/LevelTable.h"

#include "platform/scene/Log.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(LevelTableTest, TheShippedTableReadsCleanlyWithSevenTitledLevelsEachAskingForMoreCitizens) {
    platform::LogCapture log;
    LevelTable table = LevelTable::Read(LevelTable::DefaultPath());
    // Validate may replace the rows in place, and the built-in set has seven rows too, so the
    // file's own row count is only known from a copy taken before.
    const LevelTable shipped = table;
    table.Validate();
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0u);
    ASSERT_EQ(table.Levels.size(), 7u);
    EXPECT_EQ(table.Levels.front().NumCars, 0);
    EXPECT_EQ(table.Levels.front().Name, table.Levels[1].Name)
        << "the tutorial's city shows as LVL 1 too, so its name does not change when the tutorial ends";
    EXPECT_EQ(table.Levels.back().Name, "Metropolis") << "the game-finished text names the last level";
    for (size_t i = 1; i < table.Levels.size(); ++i) {
        EXPECT_GT(table.Levels[i].NumCars, table.Levels[i - 1].NumCars) << "level " << i;
        // Each step asks for more new citizens than the one before, so each level takes longer.
        if (i > 1) {
            // Thresholds 0, 5, 10 would fail here, as both steps are 5; 0, 5, 12 would pass. The
            // first step has no earlier one to compare with, and i - 2 would wrap around.
            EXPECT_GT(table.Levels[i].NumCars - table.Levels[i - 1].NumCars,
                      table.Levels[i - 1].NumCars - table.Levels[i - 2].NumCars)
                << "level " << i;
        }
    }
    EXPECT_EQ(shipped.Levels.size(), table.Levels.size()) << "validation kept the file's own rows";
}

// A levels file of the given thresholds and titles.
std::string LevelsText(const std::vector<std::pair<int, std::string>>& rows) {
    std::string text = R"({"Levels": [)";
    for (size_t i = 0; i < rows.size(); ++i) {
        // The std::string is needed because two character pointers cannot be added. Titles are not
        // escaped, so they must hold no quotes.
        text += (i > 0 ? ", " : "") + std::string(R"({"NumCars": )") + std::to_string(rows[i].first) +
                R"(, "Name": ")" + rows[i].second + R"("})";
    }
    return text + "]}";
}

TEST(LevelTableTest, ATableThatCannotWorkIsLoggedAndReplacedByTheBuiltInLevels) {
    struct Case {
        const char* What;
        std::string Text;
    };
    // Apart from the broken JSON, each text breaks a single rule. No second row asks for 5 and no
    // last row for 64, so those values below can only come from the built-in levels.
    const Case cases[] = {
        {"not json", "{ broken"},
        {"no levels", LevelsText({})},
        {"six levels", LevelsText({{0, "A"}, {1, "B"}, {2, "C"}, {3, "D"}, {4, "E"}, {5, "F"}})},
        {"a threshold that does not rise",
         LevelsText({{0, "A"}, {1, "B"}, {2, "C"}, {3, "D"}, {3, "E"}, {5, "F"}, {6, "G"}})},
        {"a first level asking for citizens",
         LevelsText({{1, "A"}, {2, "B"}, {3, "C"}, {4, "D"}, {5, "E"}, {6, "F"}, {7, "G"}})},
        {"a blank title", LevelsText({{0, "A"}, {1, "B"}, {2, "C"}, {3, ""}, {4, "E"}, {5, "F"}, {6, "G"}})},
    };
    for (const Case& c : cases) {
        platform::LogCapture log;
        LevelTable table = LevelTable::Parse(c.Text, "test");
        table.Validate();
        EXPECT_GE(log.Count(platform::LogLevel::Error), 1u) << c.What;
        ASSERT_EQ(table.Levels.size(), 7u) << c.What;
        EXPECT_EQ(table.Levels[1].NumCars, 5) << c.What;
        EXPECT_EQ(table.Levels[6].NumCars, 64) << c.What;
        EXPECT_EQ(table.Levels[6].Name, "Metropolis") << c.What;
    }

    std::string text = LevelsText({{0, "A"}, {1, "B"}, {2, "C"}, {3, "D"}, {4, "E"}, {5, "F"}, {9, "G"}});
    // The text ends in "}]}", so searching back from size - 3 finds the brace closing the last
    // row, and the switch lands inside that row.
    text.insert(text.rfind('}', text.size() - 3), R"(, "ShowDialog": false)");
    platform::LogCapture log;
    LevelTable good = LevelTable::Parse(text, "test");
    good.Validate();
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0u);
    ASSERT_EQ(good.Levels.size(), 7u);
    // The 9 shows that the rows were kept, as the built-in level has 64. Steps of equal size are
    // accepted too: only the shipped table is held to growing ones.
    EXPECT_EQ(good.Levels[6].NumCars, 9);
    EXPECT_FALSE(good.Levels[6].ShowDialog);
    EXPECT_TRUE(good.Levels[5].ShowDialog) << "the dialog switch defaults to on";
}

} // namespace
