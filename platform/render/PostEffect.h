#pragma once

#include "platform/scene/Component.h"

namespace platform {

class RenderTexture;

// An image effect on a camera's object. While enabled, the camera renders into a temporary texture and
// hands it to its effects in component order; each draws `source` into `destination` (null: the camera's
// own target, the screen when it has none), usually with Graphics::Blit through a material.
class PostEffect : public Component {
public:
    virtual void OnRenderImage(RenderTexture& source, RenderTexture* destination) = 0;
};

} // namespace platform
