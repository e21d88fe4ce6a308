#pragma once

#include <string>
#include <string_view>

// The game's two scenes, assembled in code: the boot scene with the splash, and the main scene with every
// manager of the game, created in a fixed order with their editor values.
struct GameScenes {
    static constexpr std::string_view kBootScene = "Boot";
    static constexpr std::string_view kMainScene = "VaviVudodar";

    // Registers both scenes with the current engine's scene manager.
    static void Register();
    static void AssembleBootScene();
    static void AssembleMainScene();

    // The folder of the built-in savegames.
    static std::string SaveGamesFolder();
};
