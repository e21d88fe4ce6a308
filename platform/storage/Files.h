#pragma once

#include "platform/scene/DateTime.h"
#include "platform/storage/Status.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// File access for game and engine code. Every call reports failure as a value; none throws.
namespace platform::Files {

// UTF-8 text; a leading byte-order mark is skipped.
Result<std::string> ReadText(const std::filesystem::path& path);
Result<std::vector<std::uint8_t>> ReadBytes(const std::filesystem::path& path);

// Replaces the whole file with the text as UTF-8 with a byte-order mark, atomically (see AtomicReplace).
// The folder must exist.
Status WriteText(const std::filesystem::path& path, std::string_view text);

// Replaces the file so that readers (and a process that dies mid-way) see either the old or the new
// content, never a mix: a temporary file in the same folder is written, flushed and synced, renamed over
// the target, and the folder is synced. Works over read-only files. Leftover temporaries of processes
// that died mid-write are removed on the next write of the same file.
Status AtomicReplace(const std::filesystem::path& path, std::string_view bytes);

// What identifies a file's content without reading it: replacing the file (a rename) or writing to it
// changes the stamp.
struct FileStamp {
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
    std::uint64_t Size = 0;
    std::int64_t ModifiedNanoseconds = 0;
    bool operator==(const FileStamp&) const = default;
};
// Null when the path is not a regular file.
std::optional<FileStamp> Stamp(const std::filesystem::path& path);

// Regular files only (a folder of that name is not a file).
bool Exists(const std::filesystem::path& path);
bool DirectoryExists(const std::filesystem::path& path);

// A missing file is not an error: nothing happens.
Status Delete(const std::filesystem::path& path);
// Moves the file to the new name, replacing a file there. A missing source is not an error: nothing
// happens. Falls back to copy and delete across file systems.
Status Rename(const std::filesystem::path& from, const std::filesystem::path& to);
// Replaces the destination with a copy of the source (atomically).
Status CopyFile(const std::filesystem::path& source, const std::filesystem::path& destination);
// Copies every folder and file below the source to the same relative path below the destination,
// creating folders as needed; existing files there are replaced.
Status CopyDirectory(const std::filesystem::path& source, const std::filesystem::path& destination);
// Creates the folder and its missing parents; an existing folder is fine.
Status CreateDirectories(const std::filesystem::path& path);
// Removes the folder and everything below it; a missing folder is not an error.
Status DeleteDirectory(const std::filesystem::path& path);

enum class ListFilter { All, Files, Directories };
// Names (not paths) of the folder's direct entries, sorted.
Result<std::vector<std::string>> ListDirectory(const std::filesystem::path& path,
                                               ListFilter filter = ListFilter::All);

// Renames a file that could not be used to "<name>.rejected-<yyyy-MM-ddTHH:mm:ssZ>" (a counter is
// appended if that name is taken), so nothing overwrites it. Returns the new path.
Result<std::filesystem::path> MoveAside(const std::filesystem::path& path, const DateTime& utcNow);

} // namespace platform::Files
