#pragma once

#include "platform/math/Color.h"
#include "platform/render/PostEffect.h"

#include <memory>

namespace platform {
class Material;
class RenderTexture;
class Shader;
} // namespace platform

// The city camera's image effect that turns OutlineCamera's mask into lines of each channel's colour around
// the masked regions, dimming everything outside them. Enabled by the outline camera's mask pass.
class OutlinePostProcess : public platform::PostEffect {
public:
    static constexpr const char* kBlitShaderName = "Effects/OutlineComposite";

    std::shared_ptr<platform::Shader> m_blitShader;
    // Shows the mask itself instead of the picture.
    bool m_blitRawTexture = false;
    // In UI canvas units: times the canvas scale, pixels.
    float m_lineThickness = 3.0f;
    float m_fillAmount = 0.0f;
    float m_outsideAlpha = 0.5f;
    platform::Color m_lineColor0 = platform::Color::White();
    platform::Color m_lineColor1 = platform::Color::White();
    platform::Color m_lineColor2 = platform::Color::White();
    platform::Color m_lineColor3 = platform::Color::White();
    bool m_flipY = false;
    bool m_cornerOutlines = false;
    float m_UICanvasScaleFactor = 1.0f;
    float m_pixelThickness = 1.0f;
    std::shared_ptr<platform::RenderTexture> m_maskTexture;

    void Activate(std::shared_ptr<platform::RenderTexture> maskTexture);
    void Deactivate();

    void OnRenderImage(platform::RenderTexture& source, platform::RenderTexture* destination) override;

    // The compositing material with the values of the last composite; null before the first.
    const std::shared_ptr<platform::Material>& BlitMaterial() const { return m_blitMaterial; }

private:
    std::shared_ptr<platform::Material> m_blitMaterial;
};
