#pragma once

#include <string>
#include <string_view>

namespace platform {

// The folders the game works with. Content (read-only, shipped with the game) lives in the repository's
// content folder; player data lives in the persistent data folder.
class Paths {
public:
    // The folder that holds the data folder (the repository root).
    static std::string RootPath();
    // The content folder.
    static std::string DataPath();
    // Read-only files shipped with the game: the content folder.
    static std::string StreamingAssetsPath();
    // Where saves, preferences and the log live. Default $XDG_DATA_HOME/citybuilder, else
    // ~/.local/share/citybuilder. Created on first use (a failure is logged once).
    static std::string PersistentDataPath();

    // --data-dir. An empty path restores the default.
    static void SetPersistentDataPath(std::string_view path);
    // Overrides where the content folder is looked up. An empty path restores the default: a "content"
    // folder next to the executable or one of its parents, else the source tree the build came from.
    static void SetDataPath(std::string_view path);

    // The two joined with one separator.
    static std::string Combine(std::string_view folder, std::string_view name);
};

} // namespace platform
