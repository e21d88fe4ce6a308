/*
 * Wraps POSIX calls and std::filesystem so that failures come back as Status or Result. WriteText
 * and CopyFile both end in AtomicReplace, which goes through WriteTemporary, a rename,
 * RemoveStaleTemporaries and SyncDirectory, in that order. ReadText and CopyFile build on
 * ReadBytes. The temporary marker is shared by the code that names temporaries and the code that
 * finds old ones, so the two must agree on the name's layout.
 */
#include "platform/storage/Files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::Files {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kTemporaryMarker = ".tmp-";

// Takes the error number as a value, because building the message may itself change errno.
Status ErrnoError(std::string_view what, const fs::path& path, int error) {
    return Status::Error(std::string(what) + " " + path.string() + ": " + std::strerror(error));
}

Status CodeError(std::string_view what, const fs::path& path, const std::error_code& code) {
    return Status::Error(std::string(what) + " " + path.string() + ": " + code.message());
}

// Closes the descriptor on every path out of a function.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    // A copy would close the same descriptor twice, and by then the number may belong to another
    // file.
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return m_fd; }
    bool IsOpen() const { return m_fd >= 0; }
    // Reports the error of close(), which can be the first sign of a failed write.
    int Close() {
        const int result = ::close(m_fd);
        // Cleared even when close fails, so the destructor does not close the number a second
        // time.
        m_fd = -1;
        return result;
    }

private:
    int m_fd;
};

// A signal can interrupt open before it has done anything, so EINTR means trying again. The mode
// matters only with O_CREAT.
int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
    int fd = -1;
    do {
        fd = ::open(path, flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

Status WriteAll(int fd, std::string_view bytes, const fs::path& path) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return ErrnoError("cannot write", path, errno);
        }
        // write may take fewer bytes than offered: if 4 of 10 are taken, the loop goes on with the
        // remaining 6.
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return Status::Ok();
}

// Makes a rename inside the folder durable.
Status SyncDirectory(const fs::path& folder) {
    FileDescriptor fd(OpenRetrying(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.IsOpen()) {
        return ErrnoError("cannot open folder", folder, errno);
    }
    // EINVAL is what a file system gives when it cannot sync a folder at all; that is accepted,
    // since nothing more can be done there.
    if (::fsync(fd.Get()) != 0 && errno != EINVAL) {
        return ErrnoError("cannot sync folder", folder, errno);
    }
    return Status::Ok();
}

fs::path FolderOf(const fs::path& path) {
    return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

// Gives names such as "a.json.tmp-4711-0". The process id keeps processes apart and the counter
// keeps threads and repeated writes apart. The folder is the target's own, because rename cannot
// cross file systems.
fs::path TemporaryPathFor(const fs::path& path) {
    static std::atomic<unsigned> sequence{0};
    const std::string name = path.filename().string() + std::string(kTemporaryMarker) +
                             std::to_string(::getpid()) + "-" + std::to_string(sequence.fetch_add(1));
    return FolderOf(path) / name;
}

bool IsProcessGone(pid_t pid) {
    // Signal 0 delivers nothing and only checks the process. Another error such as EPERM means
    // that it exists. Zero and negative ids address process groups, so they are ruled out first;
    // atol gives 0 for text that is no number.
    return pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH;
}

// Temporaries named "<file>.tmp-<pid>-<n>" whose process no longer exists were left by a crash.
void RemoveStaleTemporaries(const fs::path& path) {
    const std::string prefix = path.filename().string() + std::string(kTemporaryMarker);
    std::error_code code;
    // This is best effort: a listing error just ends the loop, and the write that led here is not
    // failed for it.
    for (fs::directory_iterator it(FolderOf(path), code), end; !code && it != end; it.increment(code)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(prefix)) {
            continue;
        }
        // atol stops at the dash, so "4711-0" gives 4711. Temporaries of this process are kept, as
        // its own id is alive; another thread may be writing one.
        const pid_t pid = static_cast<pid_t>(std::atol(name.c_str() + prefix.size()));
        if (IsProcessGone(pid)) {
            std::error_code ignored;
            fs::remove(it->path(), ignored);
        }
    }
}

Status WriteTemporary(const fs::path& temporary, std::string_view bytes) {
    // O_EXCL refuses a name that already exists instead of writing into a file somebody else may
    // have open.
    FileDescriptor fd(OpenRetrying(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (!fd.IsOpen()) {
        return ErrnoError("cannot create", temporary, errno);
    }
    if (Status status = WriteAll(fd.Get(), bytes, temporary); !status) {
        return status;
    }
    // The data must reach the disk before the rename does; otherwise a power loss could leave the
    // new name on an empty or partial file.
    if (::fsync(fd.Get()) != 0) {
        return ErrnoError("cannot sync", temporary, errno);
    }
    // Closed explicitly because the destructor would drop the error.
    if (fd.Close() != 0) {
        return ErrnoError("cannot close", temporary, errno);
    }
    return Status::Ok();
}

} // namespace

Result<std::vector<std::uint8_t>> ReadBytes(const fs::path& path) {
    FileDescriptor fd(OpenRetrying(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.IsOpen()) {
        return ErrnoError("cannot open", path, errno);
    }
    struct stat info {};
    // Opening a folder read-only succeeds, so it is turned down here with the error that read
    // would give.
    if (::fstat(fd.Get(), &info) == 0 && S_ISDIR(info.st_mode)) {
        return ErrnoError("cannot read", path, EISDIR);
    }
    std::vector<std::uint8_t> bytes;
    if (S_ISREG(info.st_mode) && info.st_size > 0) {
        // The size is just a hint for the allocation. The loop below reads until the end, so a
        // file that grows or reports size 0 is still read whole.
        bytes.reserve(static_cast<std::size_t>(info.st_size));
    }
    std::uint8_t buffer[64 * 1024];
    for (;;) {
        const ssize_t count = ::read(fd.Get(), buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return ErrnoError("cannot read", path, errno);
        }
        if (count == 0) {
            return bytes;
        }
        bytes.insert(bytes.end(), buffer, buffer + count);
    }
}

Result<std::string> ReadText(const fs::path& path) {
    Result<std::vector<std::uint8_t>> bytes = ReadBytes(path);
    if (!bytes) {
        return bytes.ToStatus();
    }
    // One copy, as a block: a city's slot file is a few megabytes.
    std::string_view text(reinterpret_cast<const char*>(bytes.Value().data()), bytes.Value().size());
    // Undoes what WriteText puts in front, so text written and read back is the same.
    if (text.starts_with(kByteOrderMark)) {
        text.remove_prefix(kByteOrderMark.size());
    }
    return std::string(text);
}

Status WriteText(const fs::path& path, std::string_view text) {
    std::string bytes;
    bytes.reserve(kByteOrderMark.size() + text.size());
    bytes.append(kByteOrderMark);
    bytes.append(text);
    return AtomicReplace(path, bytes);
}

Status AtomicReplace(const fs::path& path, std::string_view bytes) {
    // An empty path or one ending in a slash names no file to rename onto.
    if (!path.has_filename()) {
        return Status::Error("cannot write " + path.string() + ": not a file name");
    }
    const fs::path temporary = TemporaryPathFor(path);
    if (Status status = WriteTemporary(temporary, bytes); !status) {
        ::unlink(temporary.c_str());
        return status;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        // Kept before unlink, which may overwrite errno.
        const int error = errno;
        ::unlink(temporary.c_str());
        return ErrnoError("cannot replace", path, error);
    }
    // Runs after the rename, when this call's own temporary no longer exists. If the folder sync
    // then fails, an error is returned although the new content is already in place.
    RemoveStaleTemporaries(path);
    return SyncDirectory(FolderOf(path));
}

std::optional<FileStamp> Stamp(const fs::path& path) {
    struct stat info {};
    // stat follows symbolic links, so the stamp describes the file a link points to.
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    // Seconds are widened before the multiplication; 2 s and 5 ns give 2000000005.
    return FileStamp{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
                     static_cast<std::uint64_t>(info.st_size),
                     static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}

bool Exists(const fs::path& path) {
    std::error_code code;
    // The overload with an error code does not throw; a path that cannot be examined counts as not
    // existing.
    return fs::is_regular_file(path, code);
}

bool DirectoryExists(const fs::path& path) {
    std::error_code code;
    return fs::is_directory(path, code);
}

Status Delete(const fs::path& path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        return ErrnoError("cannot delete", path, errno);
    }
    return Status::Ok();
}

Status Rename(const fs::path& from, const fs::path& to) {
    // Exists accepts regular files only, so a folder as source also ends here with nothing done.
    if (!Exists(from)) {
        return Status::Ok();
    }
    if (::rename(from.c_str(), to.c_str()) == 0) {
        return SyncDirectory(FolderOf(to));
    }
    if (errno != EXDEV) {
        return ErrnoError("cannot rename " + from.string() + " to", to, errno);
    }
    // The source is deleted only after the copy has fully succeeded, so a failure in between
    // leaves it in place.
    if (Status status = CopyFile(from, to); !status) {
        return status;
    }
    return Delete(from);
}

Status CopyFile(const fs::path& source, const fs::path& destination) {
    // The whole file is held in memory between reading and writing.
    Result<std::vector<std::uint8_t>> bytes = ReadBytes(source);
    if (!bytes) {
        return bytes.ToStatus();
    }
    const auto& data = bytes.Value();
    return AtomicReplace(destination,
                         std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

Status CopyDirectory(const fs::path& source, const fs::path& destination) {
    if (!DirectoryExists(source)) {
        return Status::Error("cannot copy folder " + source.string() + ": not a folder");
    }
    if (Status status = CreateDirectories(destination); !status) {
        return status;
    }
    std::error_code code;
    // Parents are visited before their contents, so a target folder exists by the time its files
    // are copied. The first failure stops the walk and leaves what was copied so far.
    for (fs::recursive_directory_iterator it(source, code), end; it != end; it.increment(code)) {
        if (code) {
            break;
        }
        // With source "a" and destination "d", the entry "a/b/c.txt" goes to "d/b/c.txt".
        const fs::path target = destination / it->path().lexically_relative(source);
        std::error_code typeCode;
        if (it->is_directory(typeCode)) {
            if (Status status = CreateDirectories(target); !status) {
                return status;
            }
        } else if (it->is_regular_file(typeCode)) {
            if (Status status = CopyFile(it->path(), target); !status) {
                return status;
            }
        }
    }
    // A failed increment also turns the iterator into the end one, so the loop can finish with an
    // error still pending.
    if (code) {
        return CodeError("cannot list", source, code);
    }
    return Status::Ok();
}

Status CreateDirectories(const fs::path& path) {
    std::error_code code;
    fs::create_directories(path, code);
    if (code) {
        return CodeError("cannot create folder", path, code);
    }
    // Checked separately so that success means a folder is really there, whatever
    // create_directories reported for an existing file.
    if (!DirectoryExists(path)) {
        return Status::Error("cannot create folder " + path.string() + ": a file has that name");
    }
    return Status::Ok();
}

Status DeleteDirectory(const fs::path& path) {
    std::error_code code;
    fs::remove_all(path, code);
    if (code) {
        return CodeError("cannot delete folder", path, code);
    }
    return Status::Ok();
}

Result<std::vector<std::string>> ListDirectory(const fs::path& path, ListFilter filter) {
    std::error_code code;
    fs::directory_iterator it(path, code);
    if (code) {
        return CodeError("cannot list", path, code);
    }
    std::vector<std::string> names;
    for (fs::directory_iterator end; it != end; it.increment(code)) {
        if (code) {
            return CodeError("cannot list", path, code);
        }
        std::error_code typeCode;
        const bool isDirectory = it->is_directory(typeCode);
        // Files here means whatever is not a folder, so sockets and entries of unknown type are
        // listed too.
        if ((filter == ListFilter::Files && isDirectory) ||
            (filter == ListFilter::Directories && !isDirectory)) {
            continue;
        }
        names.push_back(it->path().filename().string());
    }
    // As a failed increment ends the loop, a partial listing would otherwise pass for a complete
    // one.
    if (code) {
        return CodeError("cannot list", path, code);
    }
    // The file system returns entries in no particular order.
    std::sort(names.begin(), names.end());
    return names;
}

Result<fs::path> MoveAside(const fs::path& path, const DateTime& utcNow) {
    if (!Exists(path)) {
        return Status::Error("cannot move aside " + path.string() + ": no such file");
    }
    const std::string base = path.string() + ".rejected-" + utcNow.ToIsoUtcText();
    fs::path target = base;
    std::error_code code;
    // If the plain name is taken, "-1" is tried, then "-2", until one is free; rename would
    // silently replace an existing file.
    for (int counter = 1; fs::exists(target, code); ++counter) {
        target = base + "-" + std::to_string(counter);
    }
    if (::rename(path.c_str(), target.c_str()) != 0) {
        return ErrnoError("cannot move aside " + path.string() + " to", target, errno);
    }
    return target;
}

} // namespace platform::Files
