#include "game/GameState.h"
#include "map/Map.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/storage/Paths.h"
#include "support/Scenario.h"

#include <filesystem>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// A city of a few thousand roads, so that one write of its file takes long enough to be cut.
Map::Snapshot LargeMap() {
    Map::Snapshot map;
    map.Roads.emplace();
    int64_t spawnId = 1;
    for (int y = 41; y <= 82; ++y) {
        for (int x = 30; x < 100; ++x)
            map.Roads->push_back({spawnId++, {x, y}});
    }
    return map;
}

// Runs in the child: tells the parent before every write, then writes the slot file, forever.
[[noreturn]] void SaveForever(const fs::path& folder, int notify) {
    platform::Log::SetConsoleEnabled(false);
    platform::Engine engine;
    platform::Paths::SetPersistentDataPath(folder.string());
    platform::GameObject::Create("Map")->AddComponent<Map>();
    const Map::Snapshot map = LargeMap();
    Map::Instance->Restore(&map);
    GameState city = GameState::City(GameSlot::User1, false);
    for (;;) {
        const char mark = 'w';
        if (::write(notify, &mark, 1) != 1)
            ::_exit(1);
        city.ProcessSave(true);
    }
}

TEST(KillWhileSavingTest, ASlotFileKilledMidWriteAlwaysLoads) {
    test_support::TempFolder folder("scenario");
    const fs::path slotFile = folder.Path() / "Game1.json";
    int completedWrites = 0;
    for (int round = 0; round < 30; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            SaveForever(folder.Path(), fds[1]);
        }
        ::close(fds[1]);
        // Each mark is the start of one more write; the kill lands inside the last one begun.
        const int writesToLetStart = 1 + round % 3;
        char mark = 0;
        for (int i = 0; i < writesToLetStart; ++i)
            ASSERT_EQ(::read(fds[0], &mark, 1), 1);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status));
        completedWrites += writesToLetStart - 1;

        if (!fs::exists(slotFile))
            continue;
        platform::LogCapture log;
        EXPECT_TRUE(GameState::LoadUserGame(slotFile.string()).has_value()) << "round " << round;
    }
    EXPECT_GT(completedWrites, 0);
    EXPECT_TRUE(fs::exists(slotFile));
}

} // namespace
