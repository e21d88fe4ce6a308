/*
 * Exercises the in-memory and the file-backed preference stores and the PlayerPrefs facade in
 * front of them. The file tests share a fixture with a temporary folder and a stopped clock; they
 * usually change a store inside a block, let its destructor write the file, then open a second
 * store on the same path to see what survived. Messages logged while loading or saving are caught
 * by a LogCapture made beforehand.
 */
#include "platform/scene/DeviceClock.h"
#include "platform/scene/Log.h"
#include "platform/storage/FilePreferences.h"
#include "platform/storage/Files.h"
#include "platform/storage/MemoryPreferences.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/TempFolder.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace platform {
namespace {

namespace fs = std::filesystem;
using test_support::TempFolder;

TEST(MemoryPreferencesTest, TypesStayDistinctAndDefaultsApply) {
    MemoryPreferences prefs;
    EXPECT_FALSE(prefs.HasKey("MusicVolume"));
    EXPECT_EQ(prefs.GetInt("MusicVolume"), 0);
    EXPECT_EQ(prefs.GetInt("MusicVolume", 100), 100);
    EXPECT_EQ(prefs.GetString("VPConfigCacheKey", "shipped"), "shipped");

    prefs.SetInt("MusicVolume", 0);
    prefs.SetFloat("Zoom", 0.75f);
    prefs.SetString("LastGameEndUtc", "5250082658427387904");
    EXPECT_TRUE(prefs.HasKey("MusicVolume"));
    // A stored 0 is a value, so the default of 100 must not replace it.
    EXPECT_EQ(prefs.GetInt("MusicVolume", 100), 0);
    EXPECT_EQ(prefs.GetFloat("Zoom"), 0.75f);
    EXPECT_EQ(prefs.GetString("LastGameEndUtc"), "5250082658427387904");

    // Reading with another type than stored gives the default.
    EXPECT_EQ(prefs.GetFloat("MusicVolume", -1.0f), -1.0f);
    EXPECT_EQ(prefs.GetInt("Zoom", -1), -1);
    EXPECT_EQ(prefs.GetInt("LastGameEndUtc", -1), -1);

    // Setting another type replaces the value and its type.
    prefs.SetString("MusicVolume", "loud");
    EXPECT_EQ(prefs.GetInt("MusicVolume", 7), 7);
    EXPECT_EQ(prefs.GetString("MusicVolume"), "loud");

    prefs.DeleteKey("MusicVolume");
    prefs.DeleteKey("NeverSet");
    EXPECT_FALSE(prefs.HasKey("MusicVolume"));
    EXPECT_TRUE(prefs.HasKey("Zoom"));
    prefs.DeleteAll();
    EXPECT_TRUE(prefs.All().empty());
    EXPECT_TRUE(prefs.Save());
}

class FilePreferencesTest : public testing::Test {
protected:
    fs::path File() const { return m_folder / "preferences.json"; }
    std::vector<std::string> Names() const { return Files::ListDirectory(m_folder.Path()).Value(); }

    TempFolder m_folder;
    // The fixed time makes the name of a moved-aside file predictable.
    ManualDeviceClock m_clock{*DateTime::FromParts(2024, 2, 3, 4, 5, 6, 0, DateTimeKind::Utc)};
    // Declared after m_clock, which it is built from, so that it is constructed later and
    // destroyed first.
    ScopedDeviceClock m_scopedClock{m_clock};
};

TEST_F(FilePreferencesTest, RoundTripKeepsValuesAndTypesAcrossReloads) {
    // Looks like JSON itself and holds quotes, a line break and a two-byte UTF-8 letter, so wrong
    // escaping would show.
    const std::string text = "{\"a\": [1, 2]}\n\"quoted\" \xC3\xA9";
    {
        FilePreferences prefs(File());
        prefs.SetInt("MusicVolume", 100);
        prefs.SetInt("ntpTimeOffset", -3600);
        prefs.SetFloat("Whole", 3.0f);
        prefs.SetFloat("Tenth", 0.1f);
        prefs.SetString("VPConfigCacheKey", text);
        prefs.SetString("Empty", "");
        ASSERT_TRUE(prefs.Save());
    }

    const std::string raw = Files::ReadText(File()).Value();
    EXPECT_TRUE(Files::ReadBytes(File()).Value()[0] == 0xEF) << "written with a byte-order mark";
    const auto json = nlohmann::json::parse(raw);
    EXPECT_TRUE(json["MusicVolume"].is_number_integer());
    // 3.0 must stay a float in the file; written as 3 it would come back as an integer and
    // GetFloat would give its default.
    EXPECT_TRUE(json["Whole"].is_number_float());
    EXPECT_TRUE(json["VPConfigCacheKey"].is_string());

    FilePreferences reloaded(File());
    EXPECT_EQ(reloaded.GetInt("MusicVolume"), 100);
    EXPECT_EQ(reloaded.GetInt("ntpTimeOffset"), -3600);
    EXPECT_EQ(reloaded.GetFloat("Whole"), 3.0f);
    EXPECT_EQ(reloaded.GetInt("Whole", -1), -1);
    EXPECT_EQ(reloaded.GetFloat("Tenth"), 0.1f);
    EXPECT_EQ(reloaded.GetString("VPConfigCacheKey"), text);
    EXPECT_TRUE(reloaded.HasKey("Empty"));
    EXPECT_EQ(reloaded.All().size(), 6u);
}

TEST_F(FilePreferencesTest, WritesOnlyWhenChangedAndAtDestruction) {
    {
        FilePreferences prefs(File());
        ASSERT_TRUE(prefs.Save());
        EXPECT_FALSE(Files::Exists(File())) << "nothing to write yet";
        // No Save follows, so the destructor at the end of the block has to write this.
        prefs.SetInt("StageRunCount", 3);
    }
    EXPECT_EQ(FilePreferences(File()).GetInt("StageRunCount"), 3);

    {
        FilePreferences prefs(File());
        // A deletion alone also counts as a change that the destructor writes.
        prefs.DeleteKey("StageRunCount");
    }
    EXPECT_FALSE(FilePreferences(File()).HasKey("StageRunCount"));
}

TEST_F(FilePreferencesTest, CorruptFileIsMovedAsideAndTheStoreStartsEmpty) {
    // The text before the first bracket is 29 bytes long and its object is level 1, so the bracket
    // at offset 29 opens level 2. Level 257, the first one past the limit of 256, is opened at
    // offset 29 + 255 = 284, the position named in the expected message.
    const std::string deep =
        "{\"MusicVolume\": 100, \"Deep\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    const std::pair<std::string, std::string> corrupt[] = {
        {"{\"MusicVolume\": 100", "syntax error"},
        {"[1, 2]", "not a JSON object: an array"},
        {"", "empty text"},
        {"\"text\"", "not a JSON object: a string"},
        {"\xEF\xBB\xBF garbage", "syntax error"},
        {deep, "nested deeper than 256 levels at byte 284"}};
    for (const auto& [content, reason] : corrupt) {
        // Cut to 40 characters because the deep case is over 200,000 long.
        SCOPED_TRACE(content.substr(0, 40));
        ASSERT_TRUE(Files::AtomicReplace(File(), content));
        LogCapture log;
        {
            FilePreferences prefs(File());
            EXPECT_TRUE(prefs.All().empty());
            EXPECT_TRUE(log.ContainsPrefix("preferences file is not a JSON object, moved aside to "));
            EXPECT_NE(log.Messages().back().find("; starting empty: "), std::string::npos);
            EXPECT_NE(log.Messages().back().find(reason), std::string::npos) << log.Messages().back();
            EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
            // Leaving the block writes this to a new file at the original path, which shows that
            // the store still works after the rejection.
            prefs.SetInt("SoundVolume", 0);
        }
        const fs::path rejected = m_folder / "preferences.json.rejected-2024-02-03T04:05:06Z";
        const std::vector<std::uint8_t> kept = Files::ReadBytes(rejected).Value();
        EXPECT_EQ(std::string(kept.begin(), kept.end()), content);
        EXPECT_EQ(FilePreferences(File()).GetInt("SoundVolume", 100), 0);
        // The clock stands still, so the next round uses this same name again.
        ASSERT_TRUE(Files::Delete(rejected));
    }
    EXPECT_EQ(Names(), std::vector<std::string>{"preferences.json"});
}

TEST_F(FilePreferencesTest, UnsupportedEntriesAreSkippedOthersKept) {
    // Of the ten entries Kept, Name, Max and Min stay. Flag, List and Null have unsupported types,
    // Huge and Low fall outside a 32-bit int (Low by one), and 3.5e38 exceeds the largest float,
    // about 3.4e38; these six give the six warnings counted below.
    ASSERT_TRUE(Files::WriteText(File(), R"({"Flag": true, "List": [1], "Huge": 99999999999, "Null": null,
        "Low": -2147483649, "Zoom": 3.5e38, "Kept": 5, "Name": "x", "Max": 2147483647, "Min": -2147483648})"));
    LogCapture log;
    FilePreferences prefs(File());
    EXPECT_EQ(prefs.All().size(), 4u);
    EXPECT_EQ(prefs.GetInt("Kept"), 5);
    EXPECT_EQ(prefs.GetString("Name"), "x");
    EXPECT_EQ(prefs.GetInt("Max"), 2147483647);
    EXPECT_EQ(prefs.GetInt("Min"), -2147483648);
    EXPECT_FALSE(prefs.HasKey("Zoom")) << "beyond float range";
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "preferences: ignored the value of \"Zoom\" in " + File().string()));
    EXPECT_EQ(log.Count(LogLevel::Warning), 6u);
    EXPECT_TRUE(Files::Exists(File())) << "a readable file is not rejected";
}

TEST_F(FilePreferencesTest, SaveFailureIsReportedAndRetried) {
    // A plain file in the place of the parent folder makes the save fail whatever rights the user
    // has.
    ASSERT_TRUE(Files::WriteText(m_folder / "blocker", "a file where a folder should be"));
    const fs::path unwritable = m_folder / "blocker" / "preferences.json";
    LogCapture log;
    FilePreferences prefs(unwritable);
    prefs.SetInt("GlobalGameCount", 1);
    const Status status = prefs.Save();
    EXPECT_FALSE(status.IsOk());
    EXPECT_TRUE(log.ContainsPrefix("cannot save preferences: "));

    // Still pending: once the folder can exist, the next save writes it.
    ASSERT_TRUE(Files::Delete(m_folder / "blocker"));
    EXPECT_TRUE(prefs.Save());
    EXPECT_EQ(FilePreferences(unwritable).GetInt("GlobalGameCount"), 1);
}

TEST(PlayerPrefsTest, FacadeUsesTheCurrentStoreAndFallsBackToMemory) {
    PlayerPrefs::SetStore(nullptr);
    // The reference is kept to check at the end that the same built-in object comes back.
    PreferencesStore& builtIn = PlayerPrefs::Store();
    EXPECT_NE(dynamic_cast<MemoryPreferences*>(&builtIn), nullptr);

    MemoryPreferences mine;
    // Only the address is handed over, so mine sees the changes made through PlayerPrefs and must
    // live as long as it is the store.
    PlayerPrefs::SetStore(&mine);
    PlayerPrefs::SetInt("NotifyGameSlot", 2);
    PlayerPrefs::SetFloat("F", 1.5f);
    PlayerPrefs::SetString("S", "t");
    EXPECT_EQ(mine.GetInt("NotifyGameSlot"), 2);
    EXPECT_EQ(PlayerPrefs::GetFloat("F"), 1.5f);
    EXPECT_EQ(PlayerPrefs::GetString("S"), "t");
    EXPECT_TRUE(PlayerPrefs::HasKey("S"));
    PlayerPrefs::DeleteKey("S");
    EXPECT_FALSE(mine.HasKey("S"));
    EXPECT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::DeleteAll();
    EXPECT_TRUE(mine.All().empty());

    // Detaches mine before it goes out of scope; the built-in store saw none of the values set
    // meanwhile.
    PlayerPrefs::SetStore(nullptr);
    EXPECT_EQ(&PlayerPrefs::Store(), &builtIn);
    EXPECT_FALSE(builtIn.HasKey("NotifyGameSlot"));
}

} // namespace
} // namespace platform
