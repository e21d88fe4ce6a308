/*
 * Draws the camera's picture to the destination, with outlines composed from the mask.
 * OnRenderImage has three ways out: a plain copy while there is no mask, the bare mask when
 * m_blitRawTexture is set, and otherwise a blit through a material that gets the current settings
 * on each call.
 */
#include "render/OutlinePostProcess.h"

#include "core/Utils.h"
#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Screen.h"
#include "platform/render/Shader.h"
#include "platform/ui/Canvas.h"

#include <algorithm>

void OutlinePostProcess::Activate(std::shared_ptr<platform::RenderTexture> maskTexture) {
    m_maskTexture = std::move(maskTexture);
    SetEnabled(true);
}

void OutlinePostProcess::Deactivate() {
    SetEnabled(false);
}

void OutlinePostProcess::OnRenderImage(platform::RenderTexture& source,
                                       platform::RenderTexture* destination) {
    // Worked out before the early exits, so both public fields are current even when nothing is
    // composed. Thickness 3 at canvas scale 2 gives 6 pixels; at scale 0.25 the 0.75 is raised to
    // 1.
    const platform::Canvas* canvas = Utils::UICanvas();
    m_UICanvasScaleFactor = canvas != nullptr ? canvas->ScaleFactor() : 1.0f;
    m_pixelThickness = std::max(m_lineThickness * m_UICanvasScaleFactor, 1.0f);
    if (m_maskTexture == nullptr) {
        platform::Graphics::Blit(source, destination);
        return;
    }
    if (m_blitRawTexture) {
        platform::Graphics::Blit(*m_maskTexture, destination);
        return;
    }
    // Made on first need and then kept, so a shader assigned later has no effect.
    if (m_blitMaterial == nullptr) {
        if (m_blitShader == nullptr) {
            m_blitShader = platform::Shader::Find(kBlitShaderName);
        }
        m_blitMaterial = platform::Material::Create(m_blitShader, "OutlineComposite");
    }
    platform::Material& material = *m_blitMaterial;
    // At least 1, so the divisions below cannot be by zero. A 6 pixel line on a 1920 wide screen
    // becomes 0.003125 of the width.
    const float width = static_cast<float>(std::max(platform::Screen::Width(), 1));
    const float height = static_cast<float>(std::max(platform::Screen::Height(), 1));
    material.SetFloat("_LineThicknessU", m_pixelThickness / width);
    material.SetFloat("_LineThicknessV", m_pixelThickness / height);
    material.SetFloat("_FillAmount", m_fillAmount);
    material.SetFloat("_OutsideAlpha", m_outsideAlpha);
    material.SetColor("_LineColor0", m_lineColor0);
    material.SetColor("_LineColor1", m_lineColor1);
    material.SetColor("_LineColor2", m_lineColor2);
    material.SetColor("_LineColor3", m_lineColor3);
    material.SetInt("_FlipY", m_flipY ? 1 : 0);
    material.SetInt("_CornerOutlines", m_cornerOutlines ? 1 : 0);
    material.SetTexture("_OutlineMask", m_maskTexture);
    platform::Graphics::Blit(source, destination, &material);
}
