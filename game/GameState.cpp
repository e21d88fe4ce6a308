#include "game/GameState.h"

#include "core/Utils.h"
#include "game/Game.h"
#include "game/GameLevelManager.h"
#include "game/InternalSaveGames.h"
#include "platform/math/Color32.h"
#include "platform/scene/DeviceClock.h"
#include "platform/scene/Log.h"
#include "platform/scene/Time.h"
#include "platform/storage/Files.h"
#include "platform/storage/JsonText.h"
#include "platform/text/EnumNames.h"
#include "progression/GoalManager.h"

#include <algorithm>

namespace {

const platform::Color kSavedLogColor = platform::Color32(100, 100, 100, 255);

bool IsGameLoading() {
    return Game::Instance != nullptr && Game::Instance->IsLoading();
}

std::string SlotFileName(GameSlot slot) {
    switch (slot) {
    case GameSlot::User1:
        return "Game1.json";
    case GameSlot::User2:
        return "Game2.json";
    case GameSlot::User3:
        return "Game3.json";
    case GameSlot::None:
        break;
    }
    return {};
}

void LogRejected(platform::LogLevel level, std::string_view reason, std::string_view fullPath) {
    platform::Log::Write(level, "failed to load user savegame (" + std::string(reason) +
                                    "): " + std::string(fullPath));
}

} // namespace

GameState::GameState(bool isTitleScreen, bool isGameIntro, GameSlot loadSlot, GameSlot saveSlot,
                     bool forceGreybox)
    : Session(isTitleScreen, isGameIntro, loadSlot, saveSlot, forceGreybox) {}

GameState GameState::Intro(GameSlot slot, bool forceGreybox) {
    return GameState(false, true, slot, GameSlot::None, forceGreybox);
}

GameState GameState::City(GameSlot slot, bool forceGreybox) {
    return GameState(false, false, slot, slot, forceGreybox);
}

std::string GameState::GetGameFile(GameSlot slot) {
    const std::string name = SlotFileName(slot);
    if (name.empty())
        return {};
    return Utils::GetSaveFullPath(name);
}

void GameState::ProcessSave(bool forced) {
    if (!forced) {
        if (!m_isSavePending || !m_isSavingEnabled || IsGameLoading())
            return;
        if (m_failedWrites > 0 && platform::Time::RealtimeSinceStartupAsDouble() < m_nextWriteAttempt)
            return;
    }
    if (m_saveSlot != GameSlot::None && !WriteSlotFile(GetGameFile(m_saveSlot))) {
        NoteWriteFailure();
        return;
    }
    m_failedWrites = 0;
    m_isSavePending = false;
}

bool GameState::WriteSlotFile(const std::string& path) {
    if (!m_rejectedFile.empty() && !MoveRejectedFileAside())
        return false;
    const std::string text = platform::DumpJson(platform::ToJson(TakeSnapshot()));
    const int frame = platform::Time::FrameCount();
    if (platform::Status status = Utils::WriteStringToFile(text, path); !status) {
        platform::Log::Error(Utils::Format("failed to save user savegame (frame {0}): {1}: {2}", frame, path,
                                           status.Message()));
        return false;
    }
    platform::Log::Info(Utils::ConsoleRichTextColor(
        Utils::Format("saved user savegame (frame {0}): {1}", frame, path), kSavedLogColor));
    return true;
}

void GameState::NoteWriteFailure() {
    const double delay =
        std::min(kMaxRetryDelaySeconds,
                 kFirstRetryDelaySeconds * static_cast<double>(1 << std::min(m_failedWrites, 16)));
    ++m_failedWrites;
    m_nextWriteAttempt = platform::Time::RealtimeSinceStartupAsDouble() + delay;
}

bool GameState::MoveRejectedFileAside() {
    if (!Utils::FileExists(m_rejectedFile)) {
        m_rejectedFile.clear();
        return true;
    }
    auto moved = platform::Files::MoveAside(m_rejectedFile, platform::DeviceClock::Current().UtcNow());
    if (!moved) {
        platform::Log::Error("cannot move the rejected savegame aside: " + m_rejectedFile + ": " +
                             moved.Error());
        return false;
    }
    platform::Log::Warning("rejected savegame kept as " + moved.Value().string());
    m_rejectedFile.clear();
    return true;
}

bool GameState::Load() {
    if (m_isTitleScreen || m_isGameIntro) {
        platform::Log::Info(m_isTitleScreen ? "LOAD REQUEST: Title Screen" : "LOAD REQUEST: New Game Intro");
        auto data =
            LoadInternalGame(m_isTitleScreen ? InternalLoadIndex_TitleScreen : InternalLoadIndex_Demo);
        if (!data)
            return false;
        Restore(*data, false);
        return true;
    }
    platform::Log::Info("LOAD REQUEST: GameSlot " + std::string(platform::EnumToString(m_loadSlot)));
    const std::string path = GetGameFile(m_loadSlot);
    if (!path.empty() && Utils::FileExists(path)) {
        if (auto data = LoadUserGame(path)) {
            Restore(*data, false);
            return true;
        }
        m_rejectedFile = path;
        MoveRejectedFileAside();
    }
    auto data = LoadInternalGame(InternalLoadIndex_NewGame);
    if (!data)
        return false;
    Restore(*data, true);
    return true;
}

std::optional<GameState::Snapshot> GameState::LoadUserGame(std::string_view fullPath) {
    auto text = Utils::ReadStringFromFile(fullPath);
    if (!text) {
        platform::Log::Error("failed to load user savegame (unreadable): " + std::string(fullPath) + ": " +
                             text.Error());
        return std::nullopt;
    }
    if (text.Value().empty()) {
        LogRejected(platform::LogLevel::Error, "empty file", fullPath);
        return std::nullopt;
    }
    std::optional<platform::Json> json = platform::ParseJsonObject(text.Value());
    std::optional<SnapshotCheck> check = json ? platform::FromJson<SnapshotCheck>(*json) : std::nullopt;
    if (!check || !check->Version) {
        LogRejected(platform::LogLevel::Error, "no version", fullPath);
        return std::nullopt;
    }
    if (*check->Version != SaveGameVersion) {
        LogRejected(platform::LogLevel::Warning, "old version", fullPath);
        return std::nullopt;
    }
    std::string reason;
    std::optional<Snapshot> record = platform::FromJson<Snapshot>(*json, &reason);
    if (!record) {
        LogRejected(platform::LogLevel::Error, "deserialise", fullPath);
        platform::Log::Info("  " + reason);
        return std::nullopt;
    }
    if (!IsValid(*record)) {
        LogRejected(platform::LogLevel::Error, "invalid", fullPath);
        return std::nullopt;
    }
    platform::Log::Info("loaded user savegame: " + std::string(fullPath));
    return record;
}

std::optional<GameState::Snapshot> GameState::LoadInternalGame(int index) {
    const InternalSaveGames* saveGames = InternalSaveGames::Instance;
    const std::string* name = saveGames != nullptr ? saveGames->Name(index) : nullptr;
    const std::string* text = saveGames != nullptr ? saveGames->Text(index) : nullptr;
    const std::string label = name != nullptr ? *name : "#" + std::to_string(index);
    std::optional<Snapshot> record = text != nullptr ? platform::FromJsonText<Snapshot>(*text) : std::nullopt;
    if (!record) {
        platform::Log::Error("failed to load internal savegame: " + label);
        return std::nullopt;
    }
    platform::Log::Info("loaded internal savegame: " + label);
    return record;
}

bool GameState::IsValid(const Snapshot& record) {
    return GoalManager::Instance == nullptr || GoalManager::Instance->IsSnapshotValid(&record.GoalManager);
}
