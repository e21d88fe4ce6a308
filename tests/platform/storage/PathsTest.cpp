/*
 * Checks which folders Paths picks for saves and content, and how it joins paths. The override and
 * the data path are process-wide state, so the tests set them, compare the results and clear them
 * with an empty string, while ScopedEnv puts HOME and XDG_DATA_HOME back. Folders made on the way
 * lie under a TempFolder instead of the real home.
 */
#include "platform/storage/Paths.h"

#include "platform/storage/Files.h"
#include "support/TempFolder.h"

#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace platform {
namespace {

namespace fs = std::filesystem;
using test_support::TempFolder;

// Sets or clears an environment variable for one scope.
class ScopedEnv {
public:
    // The old value is copied before Apply runs, since setenv may invalidate the text getenv
    // points to.
    ScopedEnv(const char* name, std::optional<std::string> value) : m_name(name) {
        if (const char* old = std::getenv(name)) {
            m_old = old;
        }
        Apply(value);
    }
    ~ScopedEnv() { Apply(m_old); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // An empty optional unsets the variable, which is not the same as setting it to empty text.
    void Apply(const std::optional<std::string>& value) {
        if (value) {
            ::setenv(m_name, value->c_str(), 1);
        } else {
            ::unsetenv(m_name);
        }
    }

    // Kept as a pointer, so the name must outlive this object; the tests pass literals.
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(PathsTest, PersistentFolderFollowsOverrideThenXdgThenHome) {
    TempFolder folder;
    const std::string home = (folder / "home").string();
    const std::string xdg = (folder / "xdg").string();
    ScopedEnv homeEnv("HOME", home);

    struct PathCase {
        const char* Name;
        std::optional<std::string> Xdg;
        std::string Override;
        std::string Expected;
    };
    const PathCase cases[] = {
        {"Xdg", xdg, "", xdg + "/citybuilder"},
        {"NoXdg", std::nullopt, "", home + "/.local/share/citybuilder"},
        {"RelativeXdgIgnored", "relative/dir", "", home + "/.local/share/citybuilder"},
        {"DataDirWins", xdg, (folder / "data dir" / "nested").string(),
         (folder / "data dir" / "nested").string()},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ScopedEnv xdgEnv("XDG_DATA_HOME", c.Xdg);
        Paths::SetPersistentDataPath(c.Override);
        EXPECT_EQ(Paths::PersistentDataPath(), c.Expected);
        // Asking for the path has to create the folder, nested levels included.
        EXPECT_TRUE(Files::DirectoryExists(c.Expected)) << "created on first use";
    }
    // Without this a later test in the same process would still get the override of the last case.
    Paths::SetPersistentDataPath("");
}

TEST(PathsTest, ContentFoldersAndCombine) {
    const std::string defaultData = Paths::DataPath();
    EXPECT_EQ(fs::path(defaultData).filename(), "content");
    EXPECT_EQ(Paths::RootPath(), fs::path(defaultData).parent_path().string());
    EXPECT_EQ(Paths::StreamingAssetsPath(), defaultData);

    Paths::SetDataPath("/opt/game/content");
    EXPECT_EQ(Paths::DataPath(), "/opt/game/content");
    EXPECT_EQ(Paths::RootPath(), "/opt/game");
    Paths::SetDataPath("");
    EXPECT_EQ(Paths::DataPath(), defaultData);

    // One slash joins the parts whether or not the folder already ends in one.
    EXPECT_EQ(Paths::Combine("/save", "Game1.json"), "/save/Game1.json");
    EXPECT_EQ(Paths::Combine("/save/", "Game1.json"), "/save/Game1.json");
}

} // namespace
} // namespace platform
