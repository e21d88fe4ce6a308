/*
 * Loads shipped savegame texts from a folder and turns them into game state snapshots on demand.
 * ReadFolder builds a list of named texts whose position is the index that Name, Text and Record
 * later take. Awake claims the singleton and then parses each text once purely to report problems,
 * keeping none of the results. Record does its own parsing and caches by index, in a list that
 * runs parallel to m_files.
 */
#include "game/InternalSaveGames.h"

#include "core/Utils.h"
#include "game/GameState.h"
#include "platform/scene/Log.h"
#include "platform/scene/SingletonGuard.h"
#include "platform/storage/JsonText.h"

#include <filesystem>

const std::vector<std::string>& InternalSaveGames::DefaultFileNames() {
    static const std::vector<std::string> names = {"NewGame.json", "TitleScreen.json", "Intro.json"};
    return names;
}

std::vector<InternalSaveGames::TextAsset>
InternalSaveGames::ReadFolder(std::string_view folder, const std::vector<std::string>& fileNames) {
    std::vector<TextAsset> assets;
    for (const std::string& fileName : fileNames) {
        const std::string path = (std::filesystem::path(folder) / fileName).string();
        auto text = Utils::ReadStringFromFile(path);
        if (!text) {
            // Stops instead of skipping: a skipped file would move each later one down an index,
            // and callers would get the wrong city. If the second of three is missing, the list
            // holds just index 0.
            platform::Log::Error("built-in savegame missing: " + path + ": " + text.Error());
            break;
        }
        assets.push_back(TextAsset{std::filesystem::path(fileName).stem().string(), std::move(text.Value())});
    }
    return assets;
}

const std::string* InternalSaveGames::Name(int index) const {
    return IsValidIndex(index) ? &m_files[static_cast<size_t>(index)].Name : nullptr;
}

const std::string* InternalSaveGames::Text(int index) const {
    return IsValidIndex(index) ? &m_files[static_cast<size_t>(index)].Text : nullptr;
}

std::shared_ptr<const GameState::Snapshot> InternalSaveGames::Record(int index) const {
    const std::string* text = Text(index);
    if (text == nullptr)
        return nullptr;
    // Keeps the cache as long as m_files, which is public and may have grown since the last call.
    // Records already cached below the new size survive the resize.
    m_parsed.resize(m_files.size());
    ParsedText& parsed = m_parsed[static_cast<size_t>(index)];
    // Compares the whole text, so replacing an asset's content causes a fresh parse. When that
    // parse fails, the older entry stays cached but is not returned.
    if (parsed.Record == nullptr || parsed.Text != *text) {
        std::optional<GameState::Snapshot> record = platform::FromJsonText<GameState::Snapshot>(*text);
        if (!record)
            return nullptr;
        parsed.Text = *text;
        parsed.Record = std::make_shared<const GameState::Snapshot>(std::move(*record));
    }
    return parsed.Record;
}

void InternalSaveGames::Awake() {
    if (!platform::SingletonGuard::Claim(Instance, this, "InternalSaveGames"))
        return;
    CheckFiles();
}

void InternalSaveGames::OnDestroy() {
    platform::SingletonGuard::Release(Instance, this);
}

void InternalSaveGames::CheckFiles() const {
    if (Count() < kExpectedCount)
        platform::Log::Error(
            Utils::Format("built-in savegames: {0} of {1} present", Count(), kExpectedCount));
    for (const TextAsset& file : m_files) {
        std::string reason;
        // A broken file is logged and the loop goes on, so one run reports the problems of each
        // file.
        auto record = platform::FromJsonText<GameState::Snapshot>(file.Text, &reason);
        if (!record) {
            platform::Log::Error("built-in savegame " + file.Name + " is broken: " + reason);
            continue;
        }
        if (record->Version != GameState::SaveGameVersion)
            platform::Log::Error(Utils::Format("built-in savegame {0} has version {1}, not {2}", file.Name,
                                               record->Version, GameState::SaveGameVersion));
    }
}
