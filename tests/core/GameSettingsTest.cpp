/*
 * Tests how the static game settings move to and from the preference store. A fixture installs an
 * in-memory store that counts flushes and resets the static fields around each test, since they
 * would otherwise carry over. Loading and saving are checked first through direct calls, then
 * through creating the component, which loads by itself and registers itself as the instance.
 */
#include "core/GameSettings.h"

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/storage/MemoryPreferences.h"
#include "platform/storage/PlayerPrefs.h"

#include <gtest/gtest.h>

namespace {

using platform::PlayerPrefs;

// Counts flushes, so a test can tell that saving the settings leaves the store's own Save to others.
class CountingStore : public platform::MemoryPreferences {
public:
    // Only counts the call and does not forward it to the base class.
    platform::Status Save() override {
        ++Flushes;
        return platform::Status::Ok();
    }
    int Flushes = 0;
};

class GameSettingsTest : public testing::Test {
protected:
    // The store is registered by address, so it must be in place before a test touches
    // PlayerPrefs.
    void SetUp() override {
        PlayerPrefs::SetStore(&m_store);
        GameSettings::ResetToDefaults();
    }
    void TearDown() override {
        // Detaches the store before the fixture and its m_store member are destroyed, or
        // PlayerPrefs would keep a dangling pointer.
        PlayerPrefs::SetStore(nullptr);
        GameSettings::ResetToDefaults();
    }

    CountingStore m_store;
};

TEST_F(GameSettingsTest, FirstRunWritesTheDefaults) {
    // Values other than the defaults, so the checks below prove that Load overwrote them.
    GameSettings::MusicVolume = 0;
    GameSettings::ShowInstruction = 5;

    GameSettings::Load();

    EXPECT_TRUE(GameSettings::bFirstRun);
    EXPECT_EQ(GameSettings::MusicVolume, 100);
    EXPECT_EQ(GameSettings::SoundVolume, 100);
    EXPECT_EQ(GameSettings::StageRunCount, 0);
    EXPECT_EQ(GameSettings::ShowInstruction, 100);
    // The fallback -1 differs from the expected values, so a key that was never written cannot
    // pass.
    EXPECT_EQ(PlayerPrefs::GetInt("MusicVolume", -1), 100);
    EXPECT_EQ(PlayerPrefs::GetInt("SoundVolume", -1), 100);
    EXPECT_EQ(PlayerPrefs::GetInt("StageRunCount", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("ShowInstruction", -1), 100);
    EXPECT_EQ(m_store.Flushes, 0) << "the settings do not flush the store";
}

TEST_F(GameSettingsTest, StoredValuesAreLoadedAndMissingOnesReadAsZero) {
    struct Case {
        const char* Name;
        bool HasSound, HasStage, HasShow;
        int Sound, Stage, Show;
    };
    // The music key alone marks a later run. Other missing keys then read as 0 and not as their
    // first-run defaults: the sound becomes 0, not 100.
    const Case cases[] = {
        {"all stored", true, true, true, 55, 3, 7},
        {"sound missing mutes the sound", false, true, true, 0, 3, 7},
        {"only the music key", false, false, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        m_store.DeleteAll();
        // Stored as 0 to show that the key's presence decides, not its value.
        PlayerPrefs::SetInt("MusicVolume", 0);
        if (c.HasSound)
            PlayerPrefs::SetInt("SoundVolume", 55);
        if (c.HasStage)
            PlayerPrefs::SetInt("StageRunCount", 3);
        if (c.HasShow)
            PlayerPrefs::SetInt("ShowInstruction", 7);
        // Clears what the previous row loaded, so stale fields cannot pass for loaded ones.
        GameSettings::ResetToDefaults();

        GameSettings::Load();

        EXPECT_FALSE(GameSettings::bFirstRun) << c.Name;
        EXPECT_EQ(GameSettings::MusicVolume, 0) << c.Name;
        EXPECT_EQ(GameSettings::SoundVolume, c.Sound) << c.Name;
        EXPECT_EQ(GameSettings::StageRunCount, c.Stage) << c.Name;
        EXPECT_EQ(GameSettings::ShowInstruction, c.Show) << c.Name;
        EXPECT_EQ(PlayerPrefs::HasKey("SoundVolume"), c.HasSound) << "loading writes nothing";
    }
}

TEST_F(GameSettingsTest, SaveWritesTheFourKeys) {
    // Four different values, so two swapped keys would be noticed.
    GameSettings::MusicVolume = 0;
    GameSettings::SoundVolume = 100;
    GameSettings::StageRunCount = 9;
    GameSettings::ShowInstruction = 1;

    GameSettings::Save();

    EXPECT_EQ(PlayerPrefs::GetInt("MusicVolume", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("SoundVolume", -1), 100);
    EXPECT_EQ(PlayerPrefs::GetInt("StageRunCount", -1), 9);
    EXPECT_EQ(PlayerPrefs::GetInt("ShowInstruction", -1), 1);
    EXPECT_EQ(m_store.Flushes, 0);
}

TEST_F(GameSettingsTest, CreationLoadsAndTheLastCreatedIsTheInstance) {
    PlayerPrefs::SetInt("MusicVolume", 0);
    PlayerPrefs::SetInt("SoundVolume", 40);
    platform::Engine engine;

    // No explicit Load call: adding the component is enough to read the stored 40.
    auto* first = platform::GameObject::Create("Settings")->AddComponent<GameSettings>();
    EXPECT_EQ(GameSettings::Instance, first);
    EXPECT_EQ(GameSettings::SoundVolume, 40);

    auto* second = platform::GameObject::Create("Settings2")->AddComponent<GameSettings>();
    EXPECT_EQ(GameSettings::Instance, second) << "no single-instance guard";
    EXPECT_TRUE(first->IsAlive());

    // Destroying the older component must not clear Instance, which already points to the newer
    // one. Only removing the current instance resets it to null.
    platform::DestroyImmediate(first->GetGameObject());
    EXPECT_EQ(GameSettings::Instance, second);
    platform::DestroyImmediate(second->GetGameObject());
    EXPECT_EQ(GameSettings::Instance, nullptr);
}

} // namespace
