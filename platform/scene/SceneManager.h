#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// Scenes of the current engine, registered by name as assembly functions. Loading one destroys every
// object except those kept with DontDestroyOnLoad, then assembles the new scene inside a ConstructionScope.
class SceneManager {
public:
    using Assembly = std::function<void()>;

    static void RegisterScene(std::string name, Assembly assemble);
    static bool HasScene(std::string_view name);
    // Outside a frame the load happens at once; inside a frame it happens at the end of the frame (after the
    // destroy flush). Unknown names log an error and return false.
    static bool LoadScene(std::string_view name);
    // Empty before the first load.
    static const std::string& ActiveSceneName();
};

namespace detail {
// Runs a load requested during the frame; called by the engine at the end of each frame.
void ProcessPendingSceneLoad();
} // namespace detail

} // namespace platform
