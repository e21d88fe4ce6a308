#pragma once

#include "platform/scene/Component.h"

namespace platform {

// Switches of the camera's built-in image effects: plain data that the backend reads for the camera on
// the same object. Bypass turns them all off at once (a quality setting).
class ImageEffectSettings : public Copyable<ImageEffectSettings> {
public:
    bool BloomEnabled = false;
    float BloomIntensity = 0.0f;
    bool VignetteEnabled = false;
    bool FrameEnabled = false;
    bool Bypass = false;

    bool AnyActive() const { return !Bypass && (BloomEnabled || VignetteEnabled || FrameEnabled); }
};

} // namespace platform
