/*
 * Registers the two assembly functions under their scene names without running them, and builds
 * the savegame path below the platform's data folder.
 */
#include "content/GameScenes.h"

#include "platform/scene/SceneManager.h"
#include "platform/storage/Paths.h"

void GameScenes::Register() {
    platform::SceneManager::RegisterScene(std::string(kBootScene), &AssembleBootScene);
    platform::SceneManager::RegisterScene(std::string(kMainScene), &AssembleMainScene);
}

std::string GameScenes::SaveGamesFolder() {
    return platform::Paths::Combine(platform::Paths::DataPath(), "savegames");
}
