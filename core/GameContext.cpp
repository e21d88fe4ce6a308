/*
 * Supplies the context's defaults: the test-feature switch, the camera lookup and the price of
 * skipping a wait.
 */
#include "core/GameContext.h"

#include "platform/render/Camera.h"

#include <cmath>

namespace {

// Shared by the whole process; while empty, the build setting decides.
std::optional<bool> g_testFeaturesOverride;

} // namespace

bool GameContext::EnableTestFeatures() {
    if (g_testFeaturesOverride)
        return *g_testFeaturesOverride;
#ifdef CITYBUILDER_TEST_FEATURES
    return true;
#else
    return false;
#endif
}

void GameContext::OverrideTestFeatures(std::optional<bool> enabled) {
    g_testFeaturesOverride = enabled;
}

platform::Camera* GameContext::MainCamera() {
    return platform::Camera::Main();
}

int GameContext::GetSkipWaitPriceGems(float seconds) const {
    constexpr float kSecondsPerGem = 10.0f * 60.0f;
    // Rounds up: 600 seconds cost 1 gem and 601 cost 2. Zero or negative waits are free.
    return seconds > 0.0f ? static_cast<int>(std::ceil(seconds / kSecondsPerGem)) : 0;
}

int GameContext::SkipWaitPrice(float seconds) {
    if (Instance != nullptr) {
        return Instance->GetSkipWaitPriceGems(seconds);
    }
    // Repeats the default formula because the virtual method needs an instance; keep both alike.
    return seconds > 0.0f ? static_cast<int>(std::ceil(seconds / (10.0f * 60.0f))) : 0;
}
