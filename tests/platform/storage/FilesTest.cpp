/*
 * Checks the file helpers against a real temporary folder that each test creates for itself.
 * Content is set up and read back through raw byte helpers, so that what WriteText and ReadText do
 * to the byte order mark stays visible. Failures are expected to come back as values with a
 * message, and many tests end by listing the folder, which exposes leftovers as well as missing
 * files.
 */
#include "platform/storage/Files.h"

#include "support/TempFolder.h"

#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace platform {
namespace {

namespace fs = std::filesystem;
using test_support::TempFolder;

// Goes through AtomicReplace and not WriteText, which would put a byte order mark in front. A
// failed ASSERT_TRUE leaves only this helper; the calling test runs on.
void WriteRaw(const fs::path& path, std::string_view bytes) {
    ASSERT_TRUE(Files::AtomicReplace(path, bytes));
}

// Returns the bytes with any mark still in place. A failed read becomes a marker text, so the
// caller's comparison fails with a readable message instead of touching a missing value.
std::string ReadRaw(const fs::path& path) {
    Result<std::vector<std::uint8_t>> bytes = Files::ReadBytes(path);
    return bytes ? std::string(bytes.Value().begin(), bytes.Value().end()) : "<unreadable>";
}

// As in ReadRaw, a failure turns into a name that no test expects. Callers compare the whole list,
// so they rely on ListDirectory returning sorted names.
std::vector<std::string> Names(const fs::path& folder) {
    Result<std::vector<std::string>> names = Files::ListDirectory(folder);
    return names ? names.Value() : std::vector<std::string>{"<unlistable>"};
}

TEST(FilesTest, TextIsWrittenWithAByteOrderMarkAndReadWithout) {
    TempFolder folder;
    const fs::path file = folder / "Game1.json";
    // The name holds characters of two and three bytes in UTF-8, so a conversion that treats bytes
    // as characters would show.
    const std::string text = "{\"name\": \"Gr\xC3\xBCn \xE2\x82\xAC\"}\n";

    ASSERT_TRUE(Files::WriteText(file, text));
    EXPECT_EQ(ReadRaw(file), "\xEF\xBB\xBF" + text);
    Result<std::string> read = Files::ReadText(file);
    ASSERT_TRUE(read) << read.Error();
    EXPECT_EQ(read.Value(), text);

    // Text without a mark reads unchanged; only one leading mark is dropped.
    WriteRaw(file, "plain");
    EXPECT_EQ(Files::ReadText(file).Value(), "plain");
    WriteRaw(file, "\xEF\xBB\xBF\xEF\xBB\xBFx");
    EXPECT_EQ(Files::ReadText(file).Value(), "\xEF\xBB\xBFx");
    // Empty text must also survive the round trip: the mark is dropped on reading and nothing
    // remains.
    ASSERT_TRUE(Files::WriteText(file, ""));
    EXPECT_EQ(Files::ReadText(file).Value(), "");
}

TEST(FilesTest, ReplaceWorksOverReadOnlyFilesAndLeavesNoTemporaries) {
    TempFolder folder;
    const fs::path file = folder / "Game2.json";
    WriteRaw(file, "old");
    // Without write permission, an ordinary user could not open the file and overwrite it in
    // place. Renaming a new file over it needs permission on the folder only.
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);

    ASSERT_TRUE(Files::WriteText(file, "new"));
    EXPECT_EQ(Files::ReadText(file).Value(), "new");
    // The exact list matters here: a temporary left behind would appear as a second name.
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"Game2.json"});
}

TEST(FilesTest, FailuresComeBackAsStatuses) {
    TempFolder folder;
    const fs::path regular = folder / "regular.txt";
    WriteRaw(regular, "x");
    // The parent of this path is a regular file, while the parent of the next one does not exist
    // at all; the cases below use both kinds of bad parent.
    const fs::path underFile = regular / "inside.txt";
    const fs::path missingFolder = folder / "missing" / "inside.txt";
    fs::create_directory(folder / "folder");

    // Every call is reduced to a Status, with ToStatus dropping the value type of a Result, so
    // that one loop can check them all. The lambdas capture the paths by reference and run before
    // the test returns, while those are still alive.
    struct FailureCase {
        const char* Name;
        std::function<Status()> Call;
    };
    const FailureCase cases[] = {
        {"ReadMissing",
         [&] {
             return Files::ReadText(folder / "absent.json").ToStatus();
         }},
        {"ReadFolder",
         [&] {
             return Files::ReadText(folder / "folder").ToStatus();
         }},
        {"WriteUnderAFile",
         [&] {
             return Files::WriteText(underFile, "x");
         }},
        {"WriteIntoMissingFolder",
         [&] {
             return Files::WriteText(missingFolder, "x");
         }},
        {"WriteOverAFolder",
         [&] {
             return Files::WriteText(folder / "folder", "x");
         }},
        {"CopyMissingSource",
         [&] {
             return Files::CopyFile(folder / "absent", folder / "copy");
         }},
        {"CopyIntoMissingFolder",
         [&] {
             return Files::CopyFile(regular, missingFolder);
         }},
        {"RenameIntoMissingFolder",
         [&] {
             return Files::Rename(regular, missingFolder);
         }},
        {"CopyMissingFolder",
         [&] {
             return Files::CopyDirectory(folder / "absent", folder / "dest");
         }},
        {"CopyFolderOntoAFile",
         [&] {
             return Files::CopyDirectory(folder / "folder", regular);
         }},
        {"CreateFolderUnderAFile",
         [&] {
             return Files::CreateDirectories(underFile);
         }},
        {"CreateFolderOverAFile",
         [&] {
             return Files::CreateDirectories(regular);
         }},
        {"ListMissing",
         [&] {
             return Files::ListDirectory(folder / "absent").ToStatus();
         }},
        {"MoveAsideMissing",
         [&] {
             return Files::MoveAside(folder / "absent", DateTime()).ToStatus();
         }},
    };
    for (const FailureCase& c : cases) {
        const Status status = c.Call();
        EXPECT_FALSE(status.IsOk()) << c.Name;
        // A failure without a message would leave the caller nothing to report, so the text is
        // checked along with the status.
        EXPECT_FALSE(status.Message().empty()) << c.Name;
    }
    EXPECT_NE(Files::ReadText(folder / "absent.json").Error().find((folder / "absent.json").string()),
              std::string::npos);
    // After all the failed calls the folder must look as it did before: no half-made copy, no new
    // folder, no temporary, and the regular file unchanged.
    EXPECT_EQ(Names(folder.Path()), (std::vector<std::string>{"folder", "regular.txt"}));
    EXPECT_EQ(ReadRaw(regular), "x");
}

// Deleting or renaming something absent counts as success, unlike copying it or moving it aside,
// which fail in the test above. The rename must not create its target either.
TEST(FilesTest, MissingFilesAreFineToDeleteOrRename) {
    TempFolder folder;
    EXPECT_TRUE(Files::Delete(folder / "absent"));
    EXPECT_TRUE(Files::Rename(folder / "absent", folder / "target"));
    EXPECT_TRUE(Files::DeleteDirectory(folder / "absent"));
    EXPECT_FALSE(Files::Exists(folder / "target"));
    EXPECT_TRUE(Names(folder.Path()).empty());
}

TEST(FilesTest, DeleteRenameAndCopyMoveContent) {
    TempFolder folder;
    const fs::path a = folder / "a.json";
    const fs::path b = folder / "b.json";
    WriteRaw(a, "first");
    WriteRaw(b, "second");

    // The target already exists with other content, so this also shows that a rename replaces it.
    ASSERT_TRUE(Files::Rename(a, b));
    EXPECT_FALSE(Files::Exists(a));
    EXPECT_EQ(ReadRaw(b), "first");

    ASSERT_TRUE(Files::CopyFile(b, a));
    EXPECT_EQ(ReadRaw(a), "first");
    EXPECT_EQ(ReadRaw(b), "first");

    ASSERT_TRUE(Files::Delete(a));
    EXPECT_FALSE(Files::Exists(a));
    EXPECT_TRUE(Files::Exists(b));
    // Exists answers for files only: a folder that is there gives false, and DirectoryExists has
    // to be asked instead.
    EXPECT_FALSE(Files::Exists(folder.Path()));
    EXPECT_TRUE(Files::DirectoryExists(folder.Path()));
}

TEST(FilesTest, CopyDirectoryRebuildsTheTreeByRelativePath) {
    TempFolder folder;
    const fs::path source = folder / "source";
    ASSERT_TRUE(Files::CreateDirectories(source / "b" / "c"));
    ASSERT_TRUE(Files::CreateDirectories(source / "empty"));
    WriteRaw(source / "x.txt", "x");
    WriteRaw(source / "b" / "y.json", "y");
    WriteRaw(source / "b" / "c" / "z", "z");

    // The destination path text contains the source's: only the relative part must be reused.
    const fs::path destination = folder / "source-copy" / "source";
    ASSERT_TRUE(Files::CreateDirectories(destination / "b"));
    // One file is in the way with old content and another has no counterpart in the source. The
    // copy must overwrite the first and leave the second, so it merges into the destination and
    // does not replace it.
    WriteRaw(destination / "b" / "y.json", "stale");
    WriteRaw(destination / "kept.txt", "kept");

    ASSERT_TRUE(Files::CopyDirectory(source, destination));
    EXPECT_EQ(Names(destination), (std::vector<std::string>{"b", "empty", "kept.txt", "x.txt"}));
    EXPECT_EQ(Names(destination / "b"), (std::vector<std::string>{"c", "y.json"}));
    EXPECT_EQ(ReadRaw(destination / "x.txt"), "x");
    EXPECT_EQ(ReadRaw(destination / "b" / "y.json"), "y");
    EXPECT_EQ(ReadRaw(destination / "b" / "c" / "z"), "z");
    EXPECT_EQ(ReadRaw(destination / "kept.txt"), "kept");
    // The source must come through unchanged, which a copy that moved its entries would fail.
    EXPECT_EQ(Names(source), (std::vector<std::string>{"b", "empty", "x.txt"}));
}

TEST(FilesTest, ListDirectoryFiltersAndSorts) {
    TempFolder folder;
    WriteRaw(folder / "b.txt", "");
    // Written second but listed first, so the order below cannot be that of creation.
    WriteRaw(folder / "A.txt", "");
    ASSERT_TRUE(Files::CreateDirectories(folder / "sub"));

    EXPECT_EQ(Names(folder.Path()), (std::vector<std::string>{"A.txt", "b.txt", "sub"}));
    EXPECT_EQ(Files::ListDirectory(folder.Path(), Files::ListFilter::Files).Value(),
              (std::vector<std::string>{"A.txt", "b.txt"}));
    EXPECT_EQ(Files::ListDirectory(folder.Path(), Files::ListFilter::Directories).Value(),
              std::vector<std::string>{"sub"});
}

TEST(FilesTest, MoveAsideNeverOverwritesAnEarlierReject) {
    TempFolder folder;
    const fs::path file = folder / "Game3.json";
    // Both moves use this same fixed time, so the second name would equal the first; the "-1"
    // suffix is what keeps them apart.
    const DateTime when = *DateTime::FromParts(2024, 5, 6, 7, 8, 9, 0, DateTimeKind::Utc);

    WriteRaw(file, "one");
    Result<fs::path> first = Files::MoveAside(file, when);
    // The first move took the file away, so it has to be written again; moving a missing file
    // aside is a failure.
    WriteRaw(file, "two");
    Result<fs::path> second = Files::MoveAside(file, when);

    ASSERT_TRUE(first) << first.Error();
    ASSERT_TRUE(second) << second.Error();
    EXPECT_EQ(first.Value().filename(), "Game3.json.rejected-2024-05-06T07:08:09Z");
    EXPECT_EQ(second.Value().filename(), "Game3.json.rejected-2024-05-06T07:08:09Z-1");
    // Checking the content and not just the names shows that the second move left the first reject
    // alone.
    EXPECT_EQ(ReadRaw(first.Value()), "one");
    EXPECT_EQ(ReadRaw(second.Value()), "two");
    EXPECT_FALSE(Files::Exists(file));
}

} // namespace
} // namespace platform
