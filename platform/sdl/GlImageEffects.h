#pragma once

#include "platform/math/Color.h"
#include "platform/sdl/GlResources.h"

#include <epoxy/gl.h>

namespace platform {
class ImageEffectSettings;
} // namespace platform

namespace platform::sdl {

class GlProgram;
class GlSpriteBatch;

// A rectangle of a framebuffer in pixels, origin bottom-left.
struct PixelBox {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
};

// Full-screen passes: plain and tinted copies, and the camera's built-in effects (bloom from a blurred
// downsample, vignette, white frame) composited over its picture.
class GlImageEffects {
public:
    GlImageEffects(GlProgram& composite, GlProgram& sprite, GlSpriteBatch& batch)
        : m_composite(composite), m_sprite(sprite), m_batch(batch) {}
    ~GlImageEffects();
    GlImageEffects(const GlImageEffects&) = delete;
    GlImageEffects& operator=(const GlImageEffects&) = delete;

    // Rewrites `box` of `framebuffer` with the effects applied. Leaves that framebuffer bound.
    void Apply(const ImageEffectSettings& settings, GLuint framebuffer, PixelBox box);
    // Draws the texture over the current viewport, tinted, without blending or depth.
    void Copy(GLuint texture, Color tint);

private:
    void DrawFullViewport();

    GlProgram& m_composite;
    GlProgram& m_sprite;
    GlSpriteBatch& m_batch;
    GlRenderTarget m_picture;
    GlRenderTarget m_half;
    GlRenderTarget m_blurred;
};

} // namespace platform::sdl
