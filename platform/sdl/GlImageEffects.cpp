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
    for (GlRenderTarget& level : m_bloom) {
        level.Release();
    }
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

// The sixteenth-size picture; 0 when a level cannot be allocated.
GLuint GlImageEffects::Blur(const PictureSource& source) {
    GLuint readFrom = source.Framebuffer;
    PixelBox from = source.Box;
    GLuint result = 0;
    for (GlRenderTarget& level : m_bloom) {
        if (!level.Ensure(std::max(from.Width / 2, 1), std::max(from.Height / 2, 1), false)) {
            result = 0;
            break;
        }
        BlitColor(readFrom, from, level, GL_LINEAR);
        readFrom = level.Framebuffer;
        from = {0, 0, level.Width, level.Height};
        result = level.ColorTexture;
    }
    return result;
}

void GlImageEffects::ApplyInPlace(const ImageEffectSettings& settings, GLuint framebuffer, PixelBox box) {
    if (box.Width <= 0 || box.Height <= 0 || !m_picture.Ensure(box.Width, box.Height, false)) {
        return;
    }
    BlitColor(framebuffer, box, m_picture, GL_NEAREST);
    Apply(
        settings,
        {m_picture.Framebuffer, m_picture.ColorTexture, box.Width, box.Height, {0, 0, box.Width, box.Height}},
        framebuffer, box);
}

void GlImageEffects::Apply(const ImageEffectSettings& settings, const PictureSource& source,
                           GLuint framebuffer, PixelBox box) {
    if (box.Width <= 0 || box.Height <= 0 || source.TextureWidth <= 0 || source.TextureHeight <= 0) {
        return;
    }
    const bool bloom = settings.BloomEnabled && settings.BloomIntensity > 0.0f;
    const GLuint glow = bloom ? Blur(source) : 0;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(box.X, box.Y, box.Width, box.Height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    m_composite.Use();
    m_composite.Set("uSource", 0);
    m_composite.Set("uBloom", 1);
    const float textureWidth = static_cast<float>(source.TextureWidth);
    const float textureHeight = static_cast<float>(source.TextureHeight);
    m_composite.Set("uSourceOrigin", Vector2(static_cast<float>(source.Box.X) / textureWidth,
                                             static_cast<float>(source.Box.Y) / textureHeight));
    m_composite.Set("uSourceSize", Vector2(static_cast<float>(source.Box.Width) / textureWidth,
                                           static_cast<float>(source.Box.Height) / textureHeight));
    m_composite.Set("uTexel", Vector2(1.0f / textureWidth, 1.0f / textureHeight));
    m_composite.Set("uBloomIntensity", glow != 0 ? settings.BloomIntensity : 0.0f);
    if (glow != 0) {
        const GlRenderTarget& last = m_bloom.back();
        m_composite.Set("uBloomTexel", Vector2(1.0f / static_cast<float>(last.Width),
                                               1.0f / static_cast<float>(last.Height)));
    }
    m_composite.Set("uVignette", settings.VignetteEnabled ? 1.0f : 0.0f);
    m_composite.Set("uFrame", settings.FrameEnabled ? 1.0f : 0.0f);
    m_composite.Set("uBoxSize", Vector2(static_cast<float>(box.Width), static_cast<float>(box.Height)));
    m_composite.Set("uFrameWidth", kFrameShare * static_cast<float>(std::min(box.Width, box.Height)));
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, glow != 0 ? glow : source.Texture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source.Texture);
    DrawFullViewport();
}

} // namespace platform::sdl
