#include "platform/sdl/GlImageEffects.h"

#include "platform/render/ImageEffectSettings.h"
#include "platform/sdl/GlProgram.h"
#include "platform/sdl/GlSpriteBatch.h"

#include <algorithm>

namespace platform::sdl {

namespace {

// Width of the white frame as a share of the shorter side.
constexpr float kFrameShare = 0.04f;

void BlitColor(GLuint from, PixelBox source, const GlRenderTarget& to, GLenum filter) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to.Framebuffer);
    glBlitFramebuffer(source.X, source.Y, source.X + source.Width, source.Y + source.Height, 0, 0, to.Width,
                      to.Height, GL_COLOR_BUFFER_BIT, filter);
}

} // namespace

GlImageEffects::~GlImageEffects() {
    m_picture.Release();
    m_half.Release();
    m_blurred.Release();
}

void GlImageEffects::DrawFullViewport() {
    const Vector3 corners[4] = {
        {-1.0f, -1.0f, 0.0f}, {1.0f, -1.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, {-1.0f, 1.0f, 0.0f}};
    m_batch.AddQuad(corners, {0.0f, 0.0f}, {1.0f, 1.0f}, Color::White());
    m_batch.Flush();
}

void GlImageEffects::Copy(GLuint texture, Color tint) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    m_sprite.Use();
    m_sprite.Set("uMatrix", Matrix4x4::Identity());
    m_sprite.Set("uTexture", 0);
    m_sprite.Set("uAlphaFromRed", 0.0f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    const Vector3 corners[4] = {
        {-1.0f, -1.0f, 0.0f}, {1.0f, -1.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, {-1.0f, 1.0f, 0.0f}};
    m_batch.AddQuad(corners, {0.0f, 0.0f}, {1.0f, 1.0f}, tint);
    m_batch.Flush();
}

void GlImageEffects::Apply(const ImageEffectSettings& settings, GLuint framebuffer, PixelBox box) {
    if (box.Width <= 0 || box.Height <= 0 || !m_picture.Ensure(box.Width, box.Height, false)) {
        return;
    }
    BlitColor(framebuffer, box, m_picture, GL_NEAREST);
    const bool bloom = settings.BloomEnabled && settings.BloomIntensity > 0.0f;
    GLuint glow = m_picture.ColorTexture;
    // Two linear downsamples and the linear upsample when compositing make a cheap wide blur.
    if (bloom && m_half.Ensure(std::max(box.Width / 4, 1), std::max(box.Height / 4, 1), false) &&
        m_blurred.Ensure(std::max(box.Width / 16, 1), std::max(box.Height / 16, 1), false)) {
        BlitColor(m_picture.Framebuffer, {0, 0, m_picture.Width, m_picture.Height}, m_half, GL_LINEAR);
        BlitColor(m_half.Framebuffer, {0, 0, m_half.Width, m_half.Height}, m_blurred, GL_LINEAR);
        glow = m_blurred.ColorTexture;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(box.X, box.Y, box.Width, box.Height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    m_composite.Use();
    m_composite.Set("uSource", 0);
    m_composite.Set("uBloom", 1);
    m_composite.Set("uBloomIntensity", bloom ? settings.BloomIntensity : 0.0f);
    m_composite.Set("uVignette", settings.VignetteEnabled ? 1.0f : 0.0f);
    m_composite.Set("uFrame", settings.FrameEnabled ? 1.0f : 0.0f);
    const float frame = kFrameShare * static_cast<float>(std::min(box.Width, box.Height));
    m_composite.Set("uFrameWidth",
                    Vector2(frame / static_cast<float>(box.Width), frame / static_cast<float>(box.Height)));
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, glow);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_picture.ColorTexture);
    DrawFullViewport();
}

} // namespace platform::sdl
