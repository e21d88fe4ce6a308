/*
 * Draws full-screen passes through a shared sprite batch: copies, outlines, and a composite of a
 * picture with vignette, frame and bloom. Apply first runs the bloom chain, then composites the
 * source into the target, then adds the blurred glow on top. The smallest bloom level is also
 * copied to a pixel buffer, and a later Glow call reads it to skip the blur while the picture is
 * dark. The passes set the depth, blend and cull state they need and do not restore what was there
 * before.
 */
#include "platform/sdl/GlImageEffects.h"

#include "platform/render/ImageEffectSettings.h"
#include "platform/sdl/GlFrameTimings.h"
#include "platform/sdl/GlProgram.h"
#include "platform/sdl/GlSpriteBatch.h"

#include <algorithm>
#include <cassert>
#include <cstdint>

namespace platform::sdl {

namespace {

// Width of the white frame as a share of the shorter side.
constexpr float kFrameShare = 0.04f;
// A glow this faint (a luma of 8-bit channels in weights summing to 1000, about 1/255) is invisible.
constexpr int kGlowThreshold = 1000;

// The part of the source texture that holds the picture, in texture coordinates.
void SetSourceBox(GlProgram& program, const PictureSource& source) {
    // A box 400 wide at X 100 in a texture 800 wide gives an origin of 0.125 and a size of 0.5.
    const float width = static_cast<float>(source.TextureWidth);
    const float height = static_cast<float>(source.TextureHeight);
    program.Set("uSourceOrigin",
                Vector2(static_cast<float>(source.Box.X) / width, static_cast<float>(source.Box.Y) / height));
    program.Set("uSourceSize", Vector2(static_cast<float>(source.Box.Width) / width,
                                       static_cast<float>(source.Box.Height) / height));
}

void BlitColor(GLuint from, PixelBox source, const GlRenderTarget& to, GLenum filter) {
    // Blits replace both framebuffer bindings, so callers bind their own target again before
    // drawing. The scissor test clips blits as well, which is one reason DrawComposite turns it
    // off when done.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to.Framebuffer);
    glBlitFramebuffer(source.X, source.Y, source.X + source.Width, source.Y + source.Height, 0, 0, to.Width,
                      to.Height, GL_COLOR_BUFFER_BIT, filter);
}

} // namespace

GlImageEffects::~GlImageEffects() {
    if (m_probe != 0) {
        glDeleteBuffers(1, &m_probe);
    }
    m_picture.Release();
    for (GlRenderTarget& level : m_bloom) {
        level.Release();
    }
}

// The bits are independent: variant 10 is vignette (2) plus clamped (8) and yields those two
// defines.
std::string GlImageEffects::CompositeDefines(int variant) {
    std::string defines;
    if ((variant & kCompositeGlow) != 0) {
        defines += "#define GLOW\n";
    }
    if ((variant & kCompositeVignette) != 0) {
        defines += "#define VIGNETTE\n";
    }
    if ((variant & kCompositeFrame) != 0) {
        defines += "#define FRAME\n";
    }
    if ((variant & kCompositeClamped) != 0) {
        defines += "#define CLAMPED\n";
    }
    return defines;
}

void GlImageEffects::SwitchPart(GlEffectPart part) {
    if (m_timings != nullptr) {
        m_timings->SwitchPart(part);
    }
}

// The quad spans the whole viewport, so the viewport and scissor decide which pixels are touched.
// The program, its uniforms and the textures must be set before the call, because the batch is
// flushed here.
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
    // The corners are already in clip space, so the matrix must leave them alone.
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

void GlImageEffects::Outline(GLuint texture, GLuint mask, const OutlineValues& values) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    m_outline.Use();
    m_outline.Set("uSource", 0);
    m_outline.Set("uMask", 1);
    m_outline.Set("uThickness", values.Thickness);
    m_outline.Set("uFillAmount", values.FillAmount);
    m_outline.Set("uOutsideAlpha", values.OutsideAlpha);
    // Four colours of four floats lie end to end, so the green of colour 2 lands at index 9.
    std::array<float, 16> colors{};
    for (size_t i = 0; i < values.LineColors.size(); ++i) {
        colors[i * 4] = values.LineColors[i].r;
        colors[i * 4 + 1] = values.LineColors[i].g;
        colors[i * 4 + 2] = values.LineColors[i].b;
        colors[i * 4 + 3] = values.LineColors[i].a;
    }
    m_outline.SetArray("uLineColors", colors.data(), 4, 4);
    m_outline.Set("uFlipY", values.FlipY ? 1.0f : 0.0f);
    m_outline.Set("uCorners", values.Corners ? 1.0f : 0.0f);
    // The mask goes first so that unit 0 is the active one afterwards.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, mask);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    DrawFullViewport();
}

// The sixteenth-size picture; 0 when a level cannot be allocated.
GLuint GlImageEffects::Blur(const PictureSource& source) {
    // When the picture quarters evenly, the bright pass writes the quarter level itself, sparing the
    // half-size picture and its blit.
    const bool quarter = source.Box.Width % 4 == 0 && source.Box.Height % 4 == 0;
    // A 1920 x 1080 picture divides by 4 both ways, so the bright pass writes 480 x 270 straight
    // into level 1. For 1366 x 768 the width leaves a remainder of 2, so it writes 683 x 384 into
    // level 0, and the blit below makes 341 x 192 of it.
    const size_t first = quarter ? 1 : 0;
    const int divisor = quarter ? 4 : 2;
    GlRenderTarget& bright = m_bloom[first];
    // The lower bound of 1 keeps a picture one pixel wide or high from asking for an empty target.
    if (!bright.Ensure(std::max(source.Box.Width / divisor, 1), std::max(source.Box.Height / divisor, 1),
                       false)) {
        return 0;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, bright.Framebuffer);
    glViewport(0, 0, bright.Width, bright.Height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    GlProgram& program = quarter ? m_brightQuarter : m_bright;
    program.Use();
    program.Set("uSource", 0);
    SetSourceBox(program, source);
    if (quarter) {
        // One source pixel as a share of the picture's box, not of the whole texture.
        program.Set("uTap", Vector2(1.0f / static_cast<float>(source.Box.Width),
                                    1.0f / static_cast<float>(source.Box.Height)));
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source.Texture);
    DrawFullViewport();
    GlRenderTarget& quarterLevel = m_bloom[1];
    if (!quarter) {
        const GlRenderTarget& half = m_bloom[0];
        if (!quarterLevel.Ensure(std::max(half.Width / 2, 1), std::max(half.Height / 2, 1), false)) {
            return 0;
        }
        BlitColor(half.Framebuffer, {0, 0, half.Width, half.Height}, quarterLevel, GL_LINEAR);
    }
    GlRenderTarget& sixteenth = m_bloom[2];
    // Integer division drops the remainder: 480 x 270 becomes 120 x 67.
    if (!sixteenth.Ensure(std::max(quarterLevel.Width / 4, 1), std::max(quarterLevel.Height / 4, 1), false)) {
        return 0;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, sixteenth.Framebuffer);
    glViewport(0, 0, sixteenth.Width, sixteenth.Height);
    m_sixteenth.Use();
    m_sixteenth.Set("uSource", 0);
    // Unit 0 is still active from the bright pass. The level read here is a different target from
    // the one being drawn, as GL requires.
    glBindTexture(GL_TEXTURE_2D, quarterLevel.ColorTexture);
    DrawFullViewport();
    return sixteenth.ColorTexture;
}

// Queues a copy of the smallest bloom level into the pixel buffer for ReadProbe to look at later.
// Call it only after Blur has succeeded, since the level's size and framebuffer come from there. A
// level of 120 x 67 takes 32160 bytes.
void GlImageEffects::StartProbe() {
    const GlRenderTarget& level = m_bloom.back();
    const auto size = static_cast<GLsizeiptr>(level.Width) * level.Height * 4;
    if (m_probe == 0) {
        glGenBuffers(1, &m_probe);
    }
    glBindBuffer(GL_PIXEL_PACK_BUFFER, m_probe);
    // Storage is replaced only when the level changes size; ReadProbe maps exactly this many
    // bytes.
    if (size != m_probeSize) {
        glBufferData(GL_PIXEL_PACK_BUFFER, size, nullptr, GL_STREAM_READ);
        m_probeSize = size;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, level.Framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // With a pack buffer bound, the last argument is an offset into it, so null means its start
    // and the call need not wait for the pixels.
    glReadPixels(0, 0, level.Width, level.Height, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Left bound, the buffer would turn the pointer of any later glReadPixels into an offset.
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    m_probePending = true;
}

// Uses up a pending probe and updates m_anythingGlows. If the buffer cannot be mapped, the
// previous answer stands. Mapping may wait when the copy has not finished yet.
void GlImageEffects::ReadProbe() {
    if (!m_probePending) {
        return;
    }
    m_probePending = false;
    glBindBuffer(GL_PIXEL_PACK_BUFFER, m_probe);
    const auto* pixels = static_cast<const std::uint8_t*>(
        glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, m_probeSize, GL_MAP_READ_BIT));
    if (pixels != nullptr) {
        m_anythingGlows = false;
        // Stops at the first pixel that glows. A pixel of 1, 1, 1 sums to exactly 1000 and counts
        // as dark, while 0, 2, 0 gives 1174 and counts as glowing.
        for (GLsizeiptr i = 0; i + 3 < m_probeSize && !m_anythingGlows; i += 4) {
            const int luma = 299 * pixels[i] + 587 * pixels[i + 1] + 114 * pixels[i + 2];
            m_anythingGlows = luma > kGlowThreshold;
        }
        glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
    }
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
}

void GlImageEffects::ApplyInPlace(const ImageEffectSettings& settings, GLuint framebuffer, PixelBox box) {
    if (box.Width <= 0 || box.Height <= 0 || !m_picture.Ensure(box.Width, box.Height, false)) {
        return;
    }
    // The copy has the box's size, so nearest filtering moves texels one to one. It is needed
    // because drawing into a framebuffer while sampling its own texture is undefined. The picture
    // then starts at 0, 0, whatever the box's position was.
    BlitColor(framebuffer, box, m_picture, GL_NEAREST);
    Apply(
        settings,
        {m_picture.Framebuffer, m_picture.ColorTexture, box.Width, box.Height, {0, 0, box.Width, box.Height}},
        framebuffer, box);
}

GLuint GlImageEffects::Glow(const ImageEffectSettings& settings, const PictureSource& source) {
    if (!settings.BloomEnabled || settings.BloomIntensity <= 0.0f) {
        // An old probe says nothing about the picture at the time bloom returns. Dropping it and
        // assuming a glow makes the first call with bloom on run the blur at once.
        m_probePending = false;
        m_anythingGlows = true;
        return 0;
    }
    // Last frame's probe: a light switched on shows its glow a few frames late at most.
    ReadProbe();
    // The counter moves only while the last answer was dark: seven such calls in a row return
    // early, and the eighth blurs and probes again.
    if (!m_anythingGlows && ++m_darkFrames < kDarkProbeInterval) {
        return 0;
    }
    m_darkFrames = 0;
    const GLuint glow = Blur(source);
    // After a failed blur the smallest level may have no storage, so there is nothing to probe.
    if (glow != 0) {
        StartProbe();
    }
    return glow;
}

void GlImageEffects::Apply(const ImageEffectSettings& settings, const PictureSource& source,
                           GLuint framebuffer, PixelBox box) {
    if (box.Width <= 0 || box.Height <= 0 || source.TextureWidth <= 0 || source.TextureHeight <= 0) {
        return;
    }
    assert(source.Box.Width == box.Width && source.Box.Height == box.Height &&
           "the composite reads each pixel's own texel: the picture must have the target's size");
    SwitchPart(GlEffectPart::Bloom);
    // This has to come before the target is bound, because the blur changes the framebuffer,
    // viewport, program and textures.
    const GLuint glow = Glow(settings, source);
    SwitchPart(GlEffectPart::Composite);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(box.X, box.Y, box.Width, box.Height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE1);
    // Without a glow the source stands in on unit 1, so the uBloom sampler does not depend on a
    // texture left there by other code.
    glBindTexture(GL_TEXTURE_2D, glow != 0 ? glow : source.Texture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source.Texture);
    const int variant =
        (settings.VignetteEnabled ? kCompositeVignette : 0) | (settings.FrameEnabled ? kCompositeFrame : 0);
    DrawComposite(variant, settings, source, box);
    if (glow != 0) {
        SwitchPart(GlEffectPart::Glow);
        // The glow variant keeps the vignette and frame bits of the base pass. It must follow that
        // pass, which writes without blending and would overwrite the glow.
        AddGlow(variant | kCompositeGlow, settings, source, box, m_bloom.back());
    }
    SwitchPart(GlEffectPart::Other);
}

void GlImageEffects::AddGlow(int variant, const ImageEffectSettings& settings, const PictureSource& source,
                             PixelBox box, const GlRenderTarget& glow) {
    // Most of a picture does not glow: a filtered read of the small picture for every pixel would cost a
    // software rasteriser about a sixth of the composite, so the quads over black texels are dropped.
    glEnable(GL_BLEND);
    // Source and target are summed unscaled, so black adds nothing.
    glBlendFunc(GL_ONE, GL_ONE);
    UseComposite(variant, settings, source, box);
    // Texel centres in the viewport's coordinates; the outer quads reach the edges, where the reads clamp.
    const auto centre = [](int index, int count) {
        // With a count of 4 the centres are 0.125, 0.375, 0.625 and 0.875; index -1 gives 0 and
        // index 4 gives 1.
        return index < 0        ? 0.0f
               : index >= count ? 1.0f
                                : (static_cast<float>(index) + 0.5f) / static_cast<float>(count);
    };
    // Quads run between neighbouring texel centres, so starting at -1 covers the half-texel
    // margin. A glow of 120 x 67 takes 121 x 68 quads.
    for (int row = -1; row < glow.Height; ++row) {
        const float y0 = centre(row, glow.Height);
        const float y1 = centre(row + 1, glow.Height);
        for (int column = -1; column < glow.Width; ++column) {
            const float x0 = centre(column, glow.Width);
            const float x1 = centre(column + 1, glow.Width);
            const Vector3 corners[4] = {{x0, y0, 0.0f}, {x1, y0, 0.0f}, {x1, y1, 0.0f}, {x0, y1, 0.0f}};
            // All four corners carry the same pair, the indices of the quad's lower-left texel
            // rather than a texture coordinate. It is -1 in the first row or column.
            const Vector2 texel(static_cast<float>(column), static_cast<float>(row));
            m_batch.AddQuad(corners, texel, texel, Color::White());
        }
    }
    // The queued quads must be drawn while blending is still on.
    m_batch.Flush();
    glDisable(GL_BLEND);
}

void GlImageEffects::DrawComposite(int variant, const ImageEffectSettings& settings,
                                   const PictureSource& source, PixelBox box) {
    // A box this small has no inside: taking a pixel off each side would leave a scissor width or
    // height of zero or less.
    if (box.Width <= 2 || box.Height <= 2) {
        UseComposite(variant | kCompositeClamped, settings, source, box);
        DrawFullViewport();
        return;
    }
    // Only the outermost pixels have neighbours that may lie past the source's edges: the inside skips the
    // clamping, which costs a software rasteriser about a tenth of the pass.
    glEnable(GL_SCISSOR_TEST);
    // For a box of 100 x 50 the inside is 98 x 48 pixels. The rim adds two rows of 100 and two
    // columns of 48, which makes 5000 in all, so each pixel is drawn once.
    glScissor(box.X + 1, box.Y + 1, box.Width - 2, box.Height - 2);
    UseComposite(variant, settings, source, box);
    DrawFullViewport();
    UseComposite(variant | kCompositeClamped, settings, source, box);
    const PixelBox rim[4] = {{box.X, box.Y, box.Width, 1},
                             {box.X, box.Y + box.Height - 1, box.Width, 1},
                             {box.X, box.Y + 1, 1, box.Height - 2},
                             {box.X + box.Width - 1, box.Y + 1, 1, box.Height - 2}};
    // Each strip redraws the full quad and lets the scissor trim it, so interpolated values match
    // those of the inside pass.
    for (const PixelBox& strip : rim) {
        glScissor(strip.X, strip.Y, strip.Width, strip.Height);
        DrawFullViewport();
    }
    glDisable(GL_SCISSOR_TEST);
}

void GlImageEffects::UseComposite(int variant, const ImageEffectSettings& settings,
                                  const PictureSource& source, PixelBox box) {
    // The bit mix is the array index, so it must stay below kCompositeVariants. Uniforms belong to
    // a program, which is why they are set again each time the variant changes.
    GlProgram& composite = *m_composites[static_cast<size_t>(variant)];
    composite.Use();
    composite.Set("uSource", 0);
    composite.Set("uBloom", 1);
    // Added to a window pixel, this gives the source texel: with the box at X 200 and the picture
    // at 0 the offset is -200, and pixel 250 reads texel 50. That holds only while both boxes have
    // the same size, as Apply asserts.
    composite.Set("uSourceOffset", source.Box.X - box.X, source.Box.Y - box.Y);
    composite.Set("uSourceLast", source.TextureWidth - 1, source.TextureHeight - 1);
    composite.Set("uBloomIntensity", settings.BloomIntensity);
    composite.Set("uBoxSize", Vector2(static_cast<float>(box.Width), static_cast<float>(box.Height)));
    // In pixels: a box of 1920 x 1080 gets a frame 43.2 wide.
    composite.Set("uFrameWidth", kFrameShare * static_cast<float>(std::min(box.Width, box.Height)));
}

} // namespace platform::sdl
