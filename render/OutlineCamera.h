#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneSingleton.h"

#include <array>
#include <memory>
#include <vector>

namespace platform {
class Camera;
class CommandBuffer;
class Material;
class RenderTexture;
class Renderer;
class Shader;
} // namespace platform

class OutlinePostProcess;

// Draws outlines around registered renderers, one colour per mask channel 0..3, and dims the rest of the
// scene: a second camera draws the registered renderers into a screen-sized mask, one channel per outline
// index, which the city camera's OutlinePostProcess turns into coloured edges. Both are off while nothing is
// outlined. A scene singleton.
class OutlineCamera : public platform::SceneSingleton<OutlineCamera, platform::Component> {
public:
    static constexpr int kNumChannels = 4;
    static constexpr const char* kCommandBufferName = "Render objects for outline mask";
    static constexpr const char* kMaskShaderName = "Flat/OutlineMask";

    // Scene data: the mask camera (sees what the city camera sees, draws nothing by itself, clears to
    // transparent black) and the city camera's compositing effect.
    platform::Ref<platform::Camera> m_camera;
    platform::Ref<OutlinePostProcess> m_outlinePostProcess;
    std::shared_ptr<platform::Shader> m_outlineMaskShader;

    void Start() override;
    void OnDestroy() override;

    // Registers (or moves) the renderer under the channel and switches the mask camera on; a channel
    // outside 0..3 is refused with a log line.
    void AddRenderer(platform::Renderer* renderer, int outlineIndex);
    // Removing the last renderer switches the camera and its effect off.
    void RemoveRenderer(platform::Renderer* renderer);
    // Forgets every renderer and switches the camera and its effect off.
    void Reset();
    // Enabled: outside factor 1 - 0.5 * (1 - bloom) at the time of the call; disabled: 1.
    void SetDimming(bool enabled);

    const std::shared_ptr<platform::RenderTexture>& MaskTexture() const { return m_outlineMaskTexture; }
    bool IsOutlineActive() const { return m_active; }
    float OutsideAlpha() const;
    // Registered renderers that still exist.
    int RendererCount() const;
    // Renderers drawn into the mask by the last pass.
    int DrawnCount() const { return m_rendererCount; }
    // The channel of the renderer, -1 when it is not registered.
    int GetChannel(const platform::Renderer* renderer) const;
    const std::shared_ptr<platform::CommandBuffer>& Commands() const { return m_commandBuffer; }
    const std::shared_ptr<platform::Material>& MaskMaterial(int channel) const {
        return m_outlineMaskMaterials[static_cast<size_t>(channel)];
    }

private:
    struct Entry {
        platform::Ref<platform::Renderer> Target;
        int Channel = 0;
    };

    void SetUp();
    void EnsureMaskTexture();
    void ReleaseMaskTexture();
    void MaskPass(platform::Camera& camera);
    void SwitchOff();

    std::vector<Entry> m_renderers;
    std::array<std::shared_ptr<platform::Material>, kNumChannels> m_outlineMaskMaterials;
    std::shared_ptr<platform::RenderTexture> m_outlineMaskTexture;
    std::shared_ptr<platform::CommandBuffer> m_commandBuffer;
    int m_rendererCount = 0;
    bool m_active = false;
    bool m_setUp = false;
    // Kept across Reset, as the next outline reuses the last dimming.
    float m_outsideAlpha = 1.0f;
    platform::EventSubscription m_preRender;
};
