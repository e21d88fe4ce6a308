/*
 * Moves preferences between the in-memory store of the base class and a JSON file. The constructor
 * loads once through ParseJsonObject and ValueFromJson; Save rebuilds the whole document with
 * ValueToJson and hands the text to Files. The dirty state of the base class decides whether a
 * save does anything, and the destructor relies on it for a last save.
 */
#include "platform/storage/FilePreferences.h"

#include "platform/scene/DeviceClock.h"
#include "platform/scene/Log.h"
#include "platform/storage/Files.h"
#include "platform/storage/JsonText.h"
#include "platform/storage/Paths.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace platform {

namespace {

std::optional<MemoryPreferences::Value> ValueFromJson(const Json& json) {
    // The unsigned test comes first because nlohmann also answers true to is_number_integer for
    // unsigned numbers, and one above the int64 range would wrap in the branch below.
    if (json.is_number_unsigned()) {
        const auto value = json.get<std::uint64_t>();
        // 2147483647 is the largest value kept; 2147483648 is refused rather than wrapped to a
        // negative int.
        if (value > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
            return std::nullopt;
        }
        return static_cast<int>(value);
    }
    if (json.is_number_integer()) {
        const auto value = json.get<std::int64_t>();
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
            return std::nullopt;
        }
        return static_cast<int>(value);
    }
    if (json.is_number_float()) {
        // IEEE conversion: beyond float range (or read as infinite) the value turns infinite.
        const auto value = static_cast<float>(json.get<double>());
        if (!std::isfinite(value)) {
            return std::nullopt;
        }
        return value;
    }
    if (json.is_string()) {
        return json.get<std::string>();
    }
    // Booleans, null, arrays and objects have no preference type.
    return std::nullopt;
}

Json ValueToJson(const MemoryPreferences::Value& value) {
    if (const int* integer = std::get_if<int>(&value)) {
        return *integer;
    }
    if (const float* real = std::get_if<float>(&value)) {
        // Written as a double so it reads back to the same float and keeps its decimal point.
        return detail::FiniteForWriting(static_cast<double>(*real),
                                        static_cast<double>(std::numeric_limits<float>::max()));
    }
    return std::get<std::string>(value);
}

} // namespace

FilePreferences::FilePreferences(std::filesystem::path file) : m_file(std::move(file)) {
    Load();
}

FilePreferences::~FilePreferences() {
    // A failure here has no caller to go to; Save has logged it by then.
    if (IsDirty()) {
        (void)Save();
    }
}

std::filesystem::path FilePreferences::DefaultFile() {
    return std::filesystem::path(Paths::PersistentDataPath()) / "preferences.json";
}

Status FilePreferences::Save() {
    if (!IsDirty()) {
        return Status::Ok();
    }
    // Built from the store alone, so entries that Load ignored are absent from the next saved
    // file.
    Json document = Json::object();
    for (const auto& [key, value] : All()) {
        document[key] = ValueToJson(value);
    }
    // With the replace handler, invalid UTF-8 in a string becomes the replacement character; the
    // default handler would throw, and out of the destructor that would end the process.
    const std::string text = document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
    Status status = Files::CreateDirectories(FolderOrCurrent());
    if (status) {
        status = Files::WriteText(m_file, text);
    }
    if (!status) {
        Log::Error("cannot save preferences: " + status.Message());
        return status;
    }
    // Reached only after a successful write, so a failed save stays dirty and is tried again by
    // the next Save or the destructor.
    MarkClean();
    return Status::Ok();
}

void FilePreferences::Load() {
    if (!Files::Exists(m_file)) {
        return;
    }
    Result<std::string> text = Files::ReadText(m_file);
    // Unlike a file that does not parse, one that cannot be read stays under its name.
    if (!text) {
        Log::Warning("cannot read preferences, starting empty: " + text.Error());
        return;
    }
    std::string reason;
    const std::optional<Json> document = ParseJsonObject(text.Value(), &reason);
    if (!document) {
        Reject(reason);
        return;
    }
    Values values;
    for (const auto& [key, json] : document->items()) {
        // Values are judged one by one, so an unusable one costs its own entry and not the rest.
        if (std::optional<Value> value = ValueFromJson(json)) {
            values.emplace(key, std::move(*value));
        } else {
            Log::Warning("preferences: ignored the value of \"" + key + "\" in " + m_file.string());
        }
    }
    ReplaceAll(std::move(values));
}

void FilePreferences::Reject(const std::string& reason) {
    Result<std::filesystem::path> moved = Files::MoveAside(m_file, DeviceClock::Current().UtcNow());
    if (!moved) {
        Log::Warning("preferences file is not a JSON object, starting empty (" + moved.Error() +
                     "): " + reason);
        return;
    }
    Log::Warning("preferences file is not a JSON object, moved aside to " + moved.Value().string() +
                 "; starting empty: " + reason);
}

std::filesystem::path FilePreferences::FolderOrCurrent() const {
    // A bare file name has an empty parent path, which cannot be created as a folder.
    return m_file.has_parent_path() ? m_file.parent_path() : std::filesystem::path(".");
}

} // namespace platform
