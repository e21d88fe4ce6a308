/*
 * Covers the parts of Utils that touch process-wide state, the disk, text and the user interface.
 * Start-up, the persistent data path, the shared string buffer and the remembered canvas outlive a
 * single test, so tests that change the path or the canvas put them back, and the start-up tests
 * share a fixture for it. File tests work inside a TempFolder and check results by reading the
 * files again. Log output is checked through a LogCapture that is in scope while the code under
 * test runs.
 */
#include "core/Utils.h"

#include "platform/math/Random.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Time.h"
#include "platform/storage/Files.h"
#include "platform/storage/Paths.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

using platform::Color;
using platform::LogCapture;
using platform::LogLevel;
using platform::Vector2;
using test_support::TempFolder;

// Binary mode keeps the bytes as they are on disk, including a byte order mark that
// Utils::ReadStringFromFile would strip. A file that cannot be opened gives an empty string.
std::string RawBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every start-up test begins as a fresh process would.
class UtilsStartUpTest : public testing::Test {
protected:
    // The started flag and the main thread's identity live in Utils for the whole process, so an
    // earlier test could otherwise turn StartUpRoutine into a no-op here.
    void SetUp() override { Utils::ResetStartUpForTests(); }
    // Runs even when an ASSERT ends the test early, so the fixed seed and the data path do not
    // leak into later tests.
    void TearDown() override {
        Utils::SetStartUpSeed(std::nullopt);
        Utils::ResetStartUpForTests();
        platform::Paths::SetPersistentDataPath("");
    }
};

TEST_F(UtilsStartUpTest, FirstRunSetsTheEngineUpAndLogsVersionsPlatformAndFolders) {
    TempFolder folder;
    // Set before start-up, because the routine logs the save folder and the last check expects
    // this path in it.
    platform::Paths::SetPersistentDataPath(folder.Path().string());
    platform::Engine engine;
    // Any value other than 1 will do: it shows that start-up resets the time scale instead of
    // finding it right already.
    platform::Time::SetTimeScale(0.25f);
    Utils::SetStartUpSeed(1234u);
    LogCapture log;

    Utils::StartUpRoutine();

    EXPECT_TRUE(Utils::HasStartedUp());
    EXPECT_TRUE(Utils::IsMainThread());
    EXPECT_EQ(platform::Time::TargetFrameRate(), 60);
    EXPECT_EQ(platform::Time::TimeScale(), 1.0f);
    // This is the first number drawn after start-up. Seeding again with 1234 and drawing once
    // gives the same number only if start-up used that seed and left the sequence at its
    // beginning.
    const float drawn = platform::Random::Value();
    platform::Random::InitState(1234u);
    EXPECT_EQ(drawn, platform::Random::Value());

    const std::vector<std::string> lines = log.Messages(LogLevel::Info);
    // An ASSERT, since the lines are indexed below and a shorter list would be read out of range.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("0.1.1535"), std::string::npos) << lines[0];
    // Searching backwards from position 0 can match only at the start of the text, so this is a
    // prefix test.
    EXPECT_EQ(lines[1].rfind("RuntimePlatform=[", 0), 0u) << lines[1];
    EXPECT_NE(lines[1].find("] Quality=["), std::string::npos);
    EXPECT_NE(lines[1].find("] Debug=["), std::string::npos);
    EXPECT_EQ(lines[2],
              platform::Format("RootPath=[{0}]\nDataPath=[{1}]\nStreamingAssetsPath=[{2}]\nSavePath=[{3}]",
                               Utils::RootPath(), Utils::DataPath(), Utils::StreamingAssetsPath(),
                               folder.Path().string()));
    EXPECT_EQ(Utils::RootPath(), std::filesystem::path(Utils::DataPath()).parent_path().string());
}

TEST_F(UtilsStartUpTest, SecondRunChangesNothingAndLogsNothing) {
    platform::Engine engine;
    Utils::StartUpRoutine();
    // Both values differ from the 1.0 and 60 that a first run sets, so a repeated set-up would
    // show.
    platform::Time::SetTimeScale(0.5f);
    platform::Time::SetTargetFrameRate(30);
    LogCapture log;

    Utils::StartUpRoutine();

    EXPECT_TRUE(log.Messages().empty());
    EXPECT_EQ(platform::Time::TimeScale(), 0.5f);
    EXPECT_EQ(platform::Time::TargetFrameRate(), 30);
}

TEST_F(UtilsStartUpTest, MainThreadTestBeforeAndAfterStartUp) {
    {
        LogCapture log;
        // Before start-up there is no recorded thread to compare with, so the answer is false even
        // on the thread that later counts as the main one.
        EXPECT_FALSE(Utils::IsMainThread());
        EXPECT_TRUE(log.Contains(LogLevel::Error, "MainThreadId not set - call StartUpRoutine() first"));
    }
    platform::Engine engine;
    Utils::StartUpRoutine();
    EXPECT_TRUE(Utils::IsMainThread());
    // Starts as true so that the check fails if the worker never writes its answer. The join comes
    // before the read, which makes sharing the variable free of a data race.
    bool onWorker = true;
    std::thread worker([&] { onWorker = Utils::IsMainThread(); });
    worker.join();
    EXPECT_FALSE(onWorker);
}

TEST(UtilsPathsTest, SaveFullPathJoinsTheDataFolderAndTheName) {
    TempFolder folder;
    platform::Paths::SetPersistentDataPath(folder.Path().string());
    EXPECT_EQ(Utils::SavePath(), folder.Path().string());
    EXPECT_EQ(Utils::GetSaveFullPath("Game2.json"), (folder.Path() / "Game2.json").string());
    // This test has no fixture to undo the path, which would otherwise carry over into later
    // tests.
    platform::Paths::SetPersistentDataPath("");
}

TEST(UtilsFilesTest, WriteThenReadRoundTripsUtf8WithAByteOrderMark) {
    TempFolder folder;
    const std::string path = folder / "Game1.json";
    const std::string text = "{\n  \"Name\": \"Grüße 城市\"\n}";

    ASSERT_TRUE(Utils::WriteStringToFile(text, path).IsOk());

    EXPECT_TRUE(Utils::FileExists(path));
    // The file starts with the three-byte UTF-8 mark, followed by the text unchanged. Reading must
    // remove the mark again, or the round trip below would return three extra bytes.
    EXPECT_EQ(RawBytes(path), "\xEF\xBB\xBF" + text);
    platform::Result<std::string> read = Utils::ReadStringFromFile(path);
    // Stops the test on a failed read, before Value is taken from a result that holds an error.
    ASSERT_TRUE(read.IsOk()) << read.Error();
    EXPECT_EQ(read.Value(), text);
}

TEST(UtilsFilesTest, WriteReplacesAReadOnlyFileWhole) {
    TempFolder folder;
    const std::string path = folder / "slot.json";
    // The first version is longer than the second, so leftover characters would appear if the file
    // were overwritten without being cut.
    ASSERT_TRUE(Utils::WriteStringToFile("a much longer first version of the file", path).IsOk());
    // Replaces the permissions and so takes away the owner's right to write, which the next write
    // has to cope with.
    std::filesystem::permissions(path,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::group_read);

    ASSERT_TRUE(Utils::WriteStringToFile("short", path).IsOk());

    EXPECT_EQ(Utils::ReadStringFromFile(path).Value(), "short");
}

TEST(UtilsFilesTest, FailuresComeBackAsValues) {
    TempFolder folder;
    const std::string missing = folder / "missing.json";

    EXPECT_FALSE(Utils::FileExists(missing));
    EXPECT_FALSE(Utils::FileExists(folder.Path().string())) << "a folder is not a file";
    EXPECT_FALSE(Utils::ReadStringFromFile(missing).IsOk());
    // The missing parent folder is not created by the write; it comes back as a failed result and
    // not as an exception.
    EXPECT_FALSE(Utils::WriteStringToFile("x", (folder / "no-such-folder/file.json").string()).IsOk());
}

TEST(UtilsFilesTest, DeleteAndRenameOfAMissingFileDoNothing) {
    TempFolder folder;
    const std::string missing = folder / "missing.json";
    const std::string other = folder / "other.json";
    ASSERT_TRUE(Utils::WriteStringToFile("kept", other).IsOk());

    EXPECT_TRUE(Utils::DeleteFile(missing).IsOk());
    // The target exists while the source does not. The call has to notice the missing source
    // before it clears the way for the new name, or the content of other.json would be lost.
    EXPECT_TRUE(Utils::RenameFile(missing, other).IsOk());

    EXPECT_EQ(Utils::ReadStringFromFile(other).Value(), "kept");
}

TEST(UtilsFilesTest, DeleteRenameAndCopyMoveTheContent) {
    TempFolder folder;
    const std::string a = folder / "a.json";
    const std::string b = folder / "b.json";
    const std::string c = folder / "c.json";
    ASSERT_TRUE(Utils::WriteStringToFile("first", a).IsOk());
    ASSERT_TRUE(Utils::WriteStringToFile("old copy", c).IsOk());

    ASSERT_TRUE(Utils::RenameFile(a, b).IsOk());
    EXPECT_FALSE(Utils::FileExists(a));
    EXPECT_EQ(Utils::ReadStringFromFile(b).Value(), "first");

    // The target already holds an old copy, which the copy must replace; the standard library's
    // copy_file refuses this by default. The source stays in place, unlike after a rename.
    ASSERT_TRUE(Utils::CopyFile(b, c).IsOk());
    EXPECT_EQ(Utils::ReadStringFromFile(c).Value(), "first");
    EXPECT_TRUE(Utils::FileExists(b));

    ASSERT_TRUE(Utils::DeleteFile(b).IsOk());
    EXPECT_FALSE(Utils::FileExists(b));
}

TEST(UtilsFilesTest, CopyDirectoryCopiesEveryLevel) {
    TempFolder folder;
    const std::filesystem::path source = folder.Path() / "source";
    const std::filesystem::path target = folder.Path() / "target";
    std::filesystem::create_directories(source / "deep" / "deeper");
    ASSERT_TRUE(Utils::WriteStringToFile("top", (source / "top.txt").string()).IsOk());
    ASSERT_TRUE(
        Utils::WriteStringToFile("bottom", (source / "deep" / "deeper" / "bottom.txt").string()).IsOk());
    // A folder without files is covered as well, since a copy that only followed files would never
    // create it.
    std::filesystem::create_directories(source / "empty");

    // The target folder does not exist yet, so the copy has to create it along with the nested
    // levels.
    ASSERT_TRUE(Utils::CopyDirectory(source.string(), target.string()).IsOk());

    EXPECT_EQ(Utils::ReadStringFromFile((target / "top.txt").string()).Value(), "top");
    EXPECT_EQ(Utils::ReadStringFromFile((target / "deep" / "deeper" / "bottom.txt").string()).Value(),
              "bottom");
    EXPECT_TRUE(std::filesystem::is_directory(target / "empty"));
}

// Channels are written in the order red, green, blue, alpha, two digits each. A value of 0.5 gives
// 127.5, which is cut to 127, or 7F; 0.0625 gives 15.9, cut to 15 and padded to 0F. Values outside
// 0 to 1 are clamped first, so 2 becomes FF and -1 becomes 00.
TEST(UtilsTextTest, ColorHexStringTruncatesAndClampsEachChannel) {
    struct Case {
        Color Col;
        const char* Expected;
    };
    const Case cases[] = {
        {Color(1.0f, 0.5f, 0.0f, 1.0f), "FF7F00FF"},
        {Color(2.0f, -1.0f, 0.0f, 1.0f), "FF0000FF"},
        {Color(0.0f, 0.0f, 0.0f, 0.0f), "00000000"},
        {Color(1.0f, 1.0f, 1.0f, 1.0f), "FFFFFFFF"},
        // 0.999 x 255 = 254.7 truncates to FE; 100/255 comes back as 64 (the grey of the save log line).
        {Color(0.999f, 100.0f / 255.0f, 0.0625f, 0.5f), "FE640F7F"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utils::ColorHexString(c.Col), c.Expected);
    }
}

TEST(UtilsTextTest, RichTextColorWrapsTheTextInAColourTag) {
    EXPECT_EQ(Utils::RichTextColor("abc", Color::White()), "<color=#FFFFFFFF>abc</color>");
    // The green channel is 0.845 * 255 = 215.5, cut to D7, and the blue one is 0.024 * 255 = 6.1,
    // cut to 06.
    EXPECT_EQ(Utils::RichTextColor("+25", Color(1.0f, 0.845f, 0.024f, 1.0f)), "<color=#FFD706FF>+25</color>");
    // The console form returns the text without a tag.
    EXPECT_EQ(Utils::ConsoleRichTextColor("saved user savegame", Color::Gray()), "saved user savegame");
}

TEST(UtilsTextTest, FormatUsesTheCompositePatternsThroughTheSharedBuffer) {
    EXPECT_EQ(Utils::Format("{0}", 7), "7");
    EXPECT_EQ(Utils::Format("{0}-{1:00}", "slot", 3), "slot-03");
    EXPECT_EQ(Utils::Format("{0:f3} {1} {2}", 1.5, true, 'x'), "1.500 True x");
    // The placeholders run backwards, so the output shows that the index picks the argument and
    // not its position in the pattern.
    EXPECT_EQ(Utils::Format("{7}{6}{5}{4}{3}{2}{1}{0}", 0, 1, 2, 3, 4, 5, 6, 7), "76543210");
    EXPECT_EQ(Utils::SB().Capacity(), 500u);
    // The buffer keeps the latest result until the next Format call, so a view of it should not be
    // held across calls.
    EXPECT_EQ(Utils::SB().View(), "76543210") << "the result is the shared buffer's text";

    const std::string longText(700, 'y');
    EXPECT_EQ(Utils::Format("[{0}]", longText), "[" + longText + "]") << "text beyond the buffer is not cut";
}

// Formats itself through the shared buffer while an outer Format is using it.
struct NestedFormat {
    int Value = 0;
    // The pattern pads to three digits, so 7 becomes <007>.
    std::string ToString() const { return Utils::Format("<{0:000}>", Value); }
};

TEST(UtilsTextTest, FormatInsideAnArgumentDoesNotOverwriteTheOuterText) {
    // Each nested call comes when the outer text is partly built. Starting over in the same buffer
    // would wipe out the leading "a " or the text before the second argument, so a nested call
    // needs storage of its own.
    EXPECT_EQ(Utils::Format("a {0} b {1} c", NestedFormat{7}, NestedFormat{42}), "a <007> b <042> c");
    EXPECT_EQ(Utils::Format("{0}", 5), "5") << "the buffer is free again afterwards";
    // Shows that the nested calls released the buffer: a plain call writes to it again.
    EXPECT_EQ(Utils::SB().View(), "5");
}

TEST(UtilsTextTest, LogExceptionLogsTypeMessageAndBothStacks) {
    struct Case {
        const char* UserText;
        const char* ExpectedStart;
    };
    const Case cases[] = {
        {"loading slot 2", "loading slot 2: std::runtime_error: disk on fire\n--------exception stack:\n"},
        {"", "std::runtime_error: disk on fire\n--------exception stack:\n"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        try {
            // The exception is really thrown and then caught by its base class, so the logged
            // std::runtime_error has to come from the object's dynamic type.
            throw std::runtime_error("disk on fire");
        } catch (const std::exception& e) {
            Utils::LogException(e, c.UserText);
        }
        const std::vector<std::string> errors = log.Messages(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        // Only the start is compared, because the stack text that follows differs between builds
        // and machines.
        EXPECT_EQ(errors[0].rfind(c.ExpectedStart, 0), 0u) << errors[0];
        EXPECT_NE(errors[0].find("\n--------environment stack:\n"), std::string::npos);
        EXPECT_EQ(errors[0].back(), '\n');
    }
}

TEST(UtilsTextTest, WidthOfA3DTextScalesTheGlyphAdvancesByTheCharacterSize) {
    platform::Engine engine;
    auto* mesh = platform::GameObject::Create("Label")->AddComponent<platform::TextMesh>();
    mesh->SetFontSize(20);
    mesh->SetText("Ab");
    // The width is the sum of the glyph advances at the font size, times 0.1, times the character
    // size. The first check leaves the character size at its initial value, which acts as 1.
    const float expected = (mesh->GlyphAdvance(U'A') + mesh->GlyphAdvance(U'b')) * 0.1f;
    // Without this, a font that yields no advances would make the comparisons pass as 0 equal to
    // 0.
    ASSERT_GT(expected, 0.0f);

    EXPECT_FLOAT_EQ(Utils::GetWidth(*mesh), expected);
    mesh->SetCharacterSize(2.5f);
    EXPECT_FLOAT_EQ(Utils::GetWidth(*mesh), expected * 2.5f);
    // A private-use character has no glyph in the font and adds nothing.
    mesh->SetText("Ab\xEE\x80\x80");
    EXPECT_FLOAT_EQ(Utils::GetWidth(*mesh), expected * 2.5f);
}

TEST(UtilsCanvasTest, ConversionsUseTheMasterCanvasScale) {
    platform::Engine engine;
    EXPECT_EQ(Utils::UICanvas(), nullptr);
    EXPECT_EQ(Utils::ScreenSpaceToUICanvasSpace(Vector2(100.0f, 50.0f)), Vector2(100.0f, 50.0f))
        << "no canvas: scale 1";

    // Created first and with another scale, so that picking the first canvas found would give 4
    // and fail the checks below.
    platform::GameObject::Create("Overlay")->AddComponent<platform::Canvas>()->SetScaleFactor(4.0f);
    auto* master = platform::GameObject::Create("UICanvas")->AddComponent<platform::Canvas>();
    master->SetScaleFactor(2.0f);

    EXPECT_EQ(Utils::UICanvas(), master) << "the canvas named UICanvas wins over the first root canvas";
    EXPECT_EQ(Utils::UICanvasRect(), &master->Rect());
    // Going to canvas space divides by the scale, 100 / 2 = 50, and the way back multiplies by it.
    EXPECT_EQ(Utils::ScreenSpaceToUICanvasSpace(Vector2(100.0f, 50.0f)), Vector2(50.0f, 25.0f));
    EXPECT_EQ(Utils::UICanvasSpaceToScreenSpace(Vector2(50.0f, 25.0f)), Vector2(100.0f, 50.0f));

    platform::DestroyImmediate(master->GetGameObject());
    // After the named canvas is gone the lookup falls back to the remaining one. Returning the
    // remembered pointer here would read a destroyed object.
    EXPECT_EQ(Utils::UICanvas()->ScaleFactor(), 4.0f) << "a destroyed canvas is looked up again";
    // Forgets the remembered canvas before the engine goes out of scope, so that no later test
    // meets a pointer from this one.
    Utils::SetUICanvas(nullptr);
}

TEST(UtilsCanvasTest, PointInScreenIsThePointInTheCanvasTimesTheScale) {
    platform::Engine engine;
    auto* canvas = platform::GameObject::Create("UICanvas")->AddComponent<platform::Canvas>();
    canvas->SetScaleFactor(2.0f);
    auto* panel = platform::GameObject::Create("Panel", canvas->GetTransform());
    auto* rect = panel->AddComponent<platform::RectTransform>();
    rect->SetSizeDelta(Vector2(40.0f, 20.0f));
    // Lays the panel out now, so that the points read below reflect the size that was just set.
    platform::Canvas::ForceUpdateCanvases();

    const Vector2 inCanvas = Utils::GetPointInUICanvas(*rect, Vector2(1.0f, 1.0f));
    EXPECT_EQ(Utils::GetPointInScreen(*rect, Vector2(1.0f, 1.0f)), inCanvas * 2.0f);
    // The point is given as a fraction of the rectangle, so going from (0, 0) to (1, 1) spans its
    // full size of 40 by 20. Taking the difference keeps the panel's position out of the check.
    EXPECT_EQ(Utils::GetPointInUICanvas(*rect, Vector2(1.0f, 1.0f)) -
                  Utils::GetPointInUICanvas(*rect, Vector2(0.0f, 0.0f)),
              Vector2(40.0f, 20.0f));
    Utils::SetUICanvas(nullptr);
}

} // namespace
