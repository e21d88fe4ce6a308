/*
 * Works out the content and player data folders from overrides, the environment and the place of
 * the executable. Overrides win over defaults, and one mutex guards the state they share. The
 * default content folder is looked up once and kept, while the default player folder is worked out
 * at each call.
 */
#include "platform/storage/Paths.h"

#include "platform/scene/Log.h"
#include "platform/storage/Files.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>
#include <system_error>

#include <pwd.h>
#include <unistd.h>

namespace platform {

namespace fs = std::filesystem;

namespace {

// Mutex guards the other fields. An empty override means none is set; Prepared holds the folders
// whose creation was already tried.
struct PathState {
    std::mutex Mutex;
    std::string PersistentOverride;
    std::string DataOverride;
    std::set<std::string> Prepared;
};

PathState& State() {
    static PathState state;
    return state;
}

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return home;
    }
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        return entry->pw_dir;
    }
    // With no home known, player data goes below the current working folder.
    return ".";
}

std::string DefaultPersistentPath() {
    // Relative values of XDG_DATA_HOME are invalid by its rules and ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/') {
        return (fs::path(xdg) / "citybuilder").string();
    }
    return (fs::path(HomeFolder()) / ".local" / "share" / "citybuilder").string();
}

bool IsFolder(const fs::path& path) {
    // The error_code form makes a missing or unreadable path answer false instead of throwing.
    std::error_code code;
    return fs::is_directory(path, code);
}

// A "content" folder next to the executable or one of its parents (an installed or in-tree build),
// else the source tree of the build.
std::string DefaultDataPath() {
    std::error_code code;
    const fs::path executable = fs::read_symlink("/proc/self/exe", code);
    if (!code) {
        // For /opt/game/bin/app this tries /opt/game/bin, /opt/game, /opt and then /.
        for (fs::path folder = executable.parent_path(); !folder.empty(); folder = folder.parent_path()) {
            if (IsFolder(folder / "content" / "data")) {
                return (folder / "content").string();
            }
            // The parent of the root is the root itself, so without this stop the walk would not
            // end.
            if (folder == folder.root_path()) {
                break;
            }
        }
    }
    return (fs::path(CITYBUILDER_SOURCE_DIR) / "content").string();
}

} // namespace

std::string Paths::RootPath() {
    // DataPath takes the lock itself; holding it here as well would deadlock, as std::mutex is not
    // recursive.
    return fs::path(DataPath()).parent_path().string();
}

std::string Paths::DataPath() {
    PathState& state = State();
    std::lock_guard lock(state.Mutex);
    if (!state.DataOverride.empty()) {
        return state.DataOverride;
    }
    static const std::string defaultPath = DefaultDataPath();
    return defaultPath;
}

std::string Paths::StreamingAssetsPath() {
    return DataPath();
}

std::string Paths::PersistentDataPath() {
    PathState& state = State();
    std::lock_guard lock(state.Mutex);
    std::string path = state.PersistentOverride.empty() ? DefaultPersistentPath() : state.PersistentOverride;
    // The insert succeeds only the first time a path is seen, so a failed creation is neither
    // repeated nor logged again for that path.
    if (state.Prepared.insert(path).second) {
        if (Status status = Files::CreateDirectories(path); !status) {
            Log::Warning("cannot create the persistent data folder: " + status.Message());
        }
    }
    return path;
}

void Paths::SetPersistentDataPath(std::string_view path) {
    PathState& state = State();
    std::lock_guard lock(state.Mutex);
    state.PersistentOverride = std::string(path);
}

void Paths::SetDataPath(std::string_view path) {
    PathState& state = State();
    std::lock_guard lock(state.Mutex);
    state.DataOverride = std::string(path);
}

std::string Paths::Combine(std::string_view folder, std::string_view name) {
    // An absolute name replaces the folder: "a" and "/b" give "/b".
    return (fs::path(folder) / fs::path(name)).string();
}

} // namespace platform
