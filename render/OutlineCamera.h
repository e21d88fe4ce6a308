#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneSingleton.h"

#include <vector>

namespace platform {
class Renderer;
}

// Draws outlines around registered renderers, one colour per mask channel 0..3, and dims the rest of the
// scene. A scene singleton.
class OutlineCamera : public platform::SceneSingleton<OutlineCamera, platform::Component> {
public:
    static constexpr int kNumChannels = 4;

    // Registers (or moves) the renderer under the channel and switches the outline camera on.
    void AddRenderer(platform::Renderer* renderer, int outlineIndex);
    // Removing the last renderer switches the camera and its effect off.
    void RemoveRenderer(platform::Renderer* renderer);
    // Forgets every renderer and switches the camera and its effect off.
    void Reset();
    // Enabled: outside alpha 1 - 0.5 * (1 - bloom); disabled: 1.
    void SetDimming(bool enabled);

    bool IsOutlineActive() const { return m_active; }
    float OutsideAlpha() const { return m_outsideAlpha; }
    int RendererCount() const;
    // The channel of the renderer, -1 when it is not registered.
    int GetChannel(const platform::Renderer* renderer) const;

private:
    struct Entry {
        platform::Ref<platform::Renderer> Target;
        int Channel = 0;
    };

    std::vector<Entry> m_entries;
    bool m_active = false;
    float m_outsideAlpha = 1.0f;
};
