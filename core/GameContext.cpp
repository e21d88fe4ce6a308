#include "core/GameContext.h"

#include "platform/render/Camera.h"

namespace {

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
