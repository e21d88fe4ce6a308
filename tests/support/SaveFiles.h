#pragma once

#include "platform/storage/JsonText.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace test_support {

// The file's bytes as they are on disk (byte-order mark included); empty when it cannot be read.
inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The copies of a slot file that were moved aside as "<slot>.rejected-<utc>".
inline std::vector<std::filesystem::path> RejectedFiles(const std::filesystem::path& folder,
                                                        const std::string& slotFileName) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with(slotFileName + ".rejected-")) {
            found.push_back(entry.path());
        }
    }
    return found;
}

// The keys of a JSON object in file order; empty when the text is not an object.
inline std::vector<std::string> TopLevelKeys(const std::string& text) {
    std::vector<std::string> keys;
    const platform::Json json = platform::ParseJson(text).value_or(platform::Json());
    if (!json.is_object()) {
        return keys;
    }
    for (auto it = json.begin(); it != json.end(); ++it) {
        keys.push_back(it.key());
    }
    return keys;
}

} // namespace test_support
