/*
 * Forwards the ambient color to the render system; reading never creates one and falls back to the
 * default, writing does.
 */
#include "platform/render/RenderSettings.h"

#include "platform/render/RenderSystem.h"

namespace platform {

Color RenderSettings::AmbientLight() {
    const RenderSystem* system = RenderSystem::Find();
    return system != nullptr ? system->Ambient() : kDefaultAmbient;
}

void RenderSettings::SetAmbientLight(Color color) {
    RenderSystem::Get().SetAmbient(color);
}

} // namespace platform
