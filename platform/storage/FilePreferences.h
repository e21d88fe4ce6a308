#pragma once

#include "platform/storage/MemoryPreferences.h"

#include <filesystem>
#include <string>

namespace platform {

// Preferences kept in one JSON object file ({"key": 1, "other": 0.5, "name": "text"}), read at
// construction and written atomically by Save and at destruction when something changed. A file that
// does not read as such an object is logged, moved aside (".rejected-<utc>") and the store starts empty.
class FilePreferences final : public MemoryPreferences {
public:
    explicit FilePreferences(std::filesystem::path file);
    ~FilePreferences() override;
    FilePreferences(const FilePreferences&) = delete;
    FilePreferences& operator=(const FilePreferences&) = delete;

    Status Save() override;
    const std::filesystem::path& File() const { return m_file; }

    // "preferences.json" in the persistent data folder.
    static std::filesystem::path DefaultFile();

private:
    void Load();
    void Reject(const std::string& reason);
    std::filesystem::path FolderOrCurrent() const;

    std::filesystem::path m_file;
};

} // namespace platform
