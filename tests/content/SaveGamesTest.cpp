/*
 * Follows the built-in savegames from their folder to parsed records: ReadFolder loads the texts,
 * the InternalSaveGames component takes them in m_files, and Record parses one on request. The
 * tests cover the shipped files, a folder with one absent and one broken file, and the reuse of a
 * parsed record for as long as its text stays the same.
 */
#include "content/GameScenes.h"
#include "game/GameState.h"
#include "game/InternalSaveGames.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/storage/JsonText.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

TEST(BuiltInSaveGamesTest, AllThreeAreCompleteCurrentRecordsThatReadWithoutAComplaint) {
    platform::LogCapture log;
    const auto files =
        InternalSaveGames::ReadFolder(GameScenes::SaveGamesFolder(), InternalSaveGames::DefaultFileNames());
    ASSERT_EQ(files.size(), 3u);
    for (const InternalSaveGames::TextAsset& file : files) {
        std::string reason;
        const auto record = platform::FromJsonText<GameState::Snapshot>(file.Text, &reason);
        ASSERT_TRUE(record.has_value()) << file.Name << ": " << reason;
        EXPECT_EQ(record->Version, GameState::SaveGameVersion) << file.Name;
        // Roads is optional, so its presence must be settled before the next line looks into it.
        ASSERT_TRUE(record->Map.Roads.has_value()) << file.Name;
        EXPECT_FALSE(record->Map.Roads->empty()) << file.Name << " needs the entrance road";
    }
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0u);
    EXPECT_EQ(log.Count(platform::LogLevel::Warning), 0u);
    // Records are asked for by index, so the order of the default file names has to match these
    // constants.
    EXPECT_EQ(files[GameState::InternalLoadIndex_NewGame].Name, "NewGame");
    EXPECT_EQ(files[GameState::InternalLoadIndex_TitleScreen].Name, "TitleScreen");
    EXPECT_EQ(files[GameState::InternalLoadIndex_Demo].Name, "Intro");
}

TEST(BuiltInSaveGamesTest, AMissingOrBrokenOneIsAContentErrorAtStartUp) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path folder =
        fs::temp_directory_path() / ("citybuilder-savegames-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    // Each stream is a temporary that closes at the end of its statement, so the text is on disk
    // before ReadFolder looks. Intro.json is not written at all, and TitleScreen.json stops inside
    // an array.
    std::ofstream(folder / "NewGame.json") << "{\"Version\": 11}";
    std::ofstream(folder / "TitleScreen.json") << "{\"Version\": 11, \"Map\": [";

    platform::LogCapture log;
    platform::Engine engine;
    auto files = InternalSaveGames::ReadFolder(folder.string(), InternalSaveGames::DefaultFileNames());
    EXPECT_TRUE(log.ContainsPrefix("built-in savegame missing: " + (folder / "Intro.json").string()));
    {
        // The files are handed over while the scope is open; the inner braces close it before the
        // log is examined.
        platform::ConstructionScope scope;
        platform::GameObject::Create("InternalSaveGames")->AddComponent<InternalSaveGames>()->m_files = files;
    }
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "built-in savegames: 2 of 3 present"));
    EXPECT_TRUE(log.ContainsPrefix("built-in savegame TitleScreen is broken: "));
    // One error each for the absent Intro, the count of 2 of 3 and the broken TitleScreen.
    // NewGame, which holds nothing but a version, adds none.
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 3u);
    ASSERT_NE(InternalSaveGames::Instance, nullptr);
    EXPECT_NE(InternalSaveGames::Instance->Name(1), nullptr);
    EXPECT_EQ(InternalSaveGames::Instance->Text(2), nullptr);
    fs::remove_all(folder);
}

// The title city is entered at every leave from the record parsed the first time; it must be the record a
// fresh read of the same text gives, and a text that changes is read again.
TEST(BuiltInSaveGamesTest, ARecordIsParsedOnceAndEqualsAFreshReadUntilItsTextChanges) {
    platform::LogCapture log;
    platform::Engine engine;
    auto files =
        InternalSaveGames::ReadFolder(GameScenes::SaveGamesFolder(), InternalSaveGames::DefaultFileNames());
    ASSERT_EQ(files.size(), 3u);
    auto* saveGames = platform::GameObject::Create("InternalSaveGames")->AddComponent<InternalSaveGames>();
    saveGames->m_files = files;
    const int title = GameState::InternalLoadIndex_TitleScreen;
    // Comparing the dumped JSON covers every field that is saved without listing them here.
    const auto asText = [](const GameState::Snapshot& record) {
        return platform::DumpJson(platform::ToJson(record));
    };

    const auto first = saveGames->Record(title);
    ASSERT_NE(first, nullptr);
    const auto fresh = platform::FromJsonText<GameState::Snapshot>(files[title].Text);
    ASSERT_TRUE(fresh.has_value());
    EXPECT_EQ(asText(*first), asText(*fresh));
    // This compares the pointers, not the contents: a second parse would give equal contents in
    // another object.
    EXPECT_EQ(saveGames->Record(title), first) << "the same text is not parsed again";

    GameState::Snapshot changed = *fresh;
    changed.GameLevel = fresh->GameLevel + 1;
    // The text is changed directly in m_files and nobody is told, so Record has to notice the
    // difference by itself.
    saveGames->m_files[title].Text = asText(changed);
    const auto again = saveGames->Record(title);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GameLevel, fresh->GameLevel + 1);
    EXPECT_EQ(first->GameLevel, fresh->GameLevel) << "a record already handed out stays as it was";

    // Once the text is broken the answer is null, not the last good record. An index beyond the
    // three files gives null as well.
    saveGames->m_files[title].Text = "{\"Version\": 11, \"Map\": [";
    EXPECT_EQ(saveGames->Record(title), nullptr);
    EXPECT_EQ(saveGames->Record(7), nullptr);
}

} // namespace
