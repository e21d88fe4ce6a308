#pragma once

#include "game/GameState.h"
#include "platform/scene/Component.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The built-in savegames shipped with the game, indexed by GameState's InternalLoadIndex_ constants: the
// map of every new city, the title screen's backdrop city and the intro's city. Content fills m_files; each
// is checked at creation and a missing or broken one is reported as a content error. A scene singleton.
class InternalSaveGames : public platform::Component {
public:
    // A read-only text shipped with the game.
    struct TextAsset {
        std::string Name;
        std::string Text;
    };

    static constexpr int kExpectedCount = 3;
    static inline InternalSaveGames* Instance = nullptr;

    std::vector<TextAsset> m_files;

    int Count() const { return static_cast<int>(m_files.size()); }
    bool IsValidIndex(int index) const { return index >= 0 && index < Count(); }
    // Null for an invalid index.
    const std::string* Name(int index) const;
    const std::string* Text(int index) const;
    // The record a text holds, parsed once while the text stays as it is: the title city is entered at
    // every leave. Null for an invalid index or a text that does not parse.
    std::shared_ptr<const GameState::Snapshot> Record(int index) const;

    // Reads the assets from files in a folder, in index order; a missing file is reported and left out of
    // the list from there on.
    static std::vector<TextAsset> ReadFolder(std::string_view folder,
                                             const std::vector<std::string>& fileNames);
    // The file names of the three built-in savegames, in index order.
    static const std::vector<std::string>& DefaultFileNames();

    void Awake() override;
    void OnDestroy() override;

private:
    struct ParsedText {
        std::string Text;
        std::shared_ptr<const GameState::Snapshot> Record;
    };

    void CheckFiles() const;

    mutable std::vector<ParsedText> m_parsed;
};
