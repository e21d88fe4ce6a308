#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/sdl/GlResources.h"

#include <array>
#include <string>

#include <epoxy/gl.h>

namespace platform {
class ImageEffectSettings;
} // namespace platform

namespace platform::sdl {

class GlFrameTimings;
class GlProgram;
class GlSpriteBatch;
enum class GlEffectPart;

// A rectangle of a framebuffer in pixels, origin bottom-left.
struct PixelBox {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
};

// A colour texture (with a framebuffer to read it through) and the part of it that holds a picture.
struct PictureSource {
    GLuint Framebuffer = 0;
    GLuint Texture = 0;
    int TextureWidth = 0;
    int TextureHeight = 0;
    PixelBox Box;
};

// What the outline composite draws: line widths in texture coordinates, the share of the line colour over
// the regions' insides, the brightness outside every region, one line colour per mask channel.
struct OutlineValues {
    Vector2 Thickness;
    float FillAmount = 0.0f;
    float OutsideAlpha = 1.0f;
    std::array<Color, 4> LineColors{};
    bool FlipY = false;
    bool Corners = false;
};

// Full-screen passes: plain and tinted copies, and the camera's built-in effects (bloom from a blurred
// downsample, vignette, white frame, and edge smoothing) composited from its picture in one pass, the bloom
// added after it only where something glows.
class GlImageEffects {
public:
    // The composite program is built once per mix of effects (bits of these), so that a pixel pays only
    // for the effects that are on.
    // Only the bloom's share, over the glowing part of the picture (built with kGlowVertex).
    static constexpr int kCompositeGlow = 1;
    static constexpr int kCompositeVignette = 2;
    static constexpr int kCompositeFrame = 4;
    // Clamps the neighbours' reads to the source: for the pixels at the picture's edges.
    static constexpr int kCompositeClamped = 8;
    static constexpr int kCompositeVariants = 16;
    using CompositePrograms = std::array<GlProgram*, kCompositeVariants>;
    static std::string CompositeDefines(int variant);

    // `bright` keeps what glows at half size, `brightQuarter` (built with QUARTER) at quarter size;
    // `sixteenth` (built with SIXTEENTH) averages the quarter-size level down to a sixteenth.
    GlImageEffects(const CompositePrograms& composites, GlProgram& bright, GlProgram& brightQuarter,
                   GlProgram& sixteenth, GlProgram& sprite, GlProgram& outline, GlSpriteBatch& batch)
        : m_composites(composites), m_bright(bright), m_brightQuarter(brightQuarter), m_sixteenth(sixteenth),
          m_sprite(sprite), m_outline(outline), m_batch(batch) {}
    ~GlImageEffects();
    GlImageEffects(const GlImageEffects&) = delete;
    GlImageEffects& operator=(const GlImageEffects&) = delete;

    // Charges the parts of each pass to `timings` (none: not measured).
    void SetTimings(GlFrameTimings* timings) { m_timings = timings; }

    // Composites `source` with the effects into `box` of `framebuffer`, which must be another framebuffer
    // than the source's; the source's box has the size of `box`. Leaves that framebuffer bound.
    void Apply(const ImageEffectSettings& settings, const PictureSource& source, GLuint framebuffer,
               PixelBox box);
    // The same in place: `box` of `framebuffer` is copied aside first.
    void ApplyInPlace(const ImageEffectSettings& settings, GLuint framebuffer, PixelBox box);
    // Draws the texture over the current viewport, tinted, without blending or depth.
    void Copy(GLuint texture, Color tint);
    // Draws the texture over the current viewport with outlines around the mask's regions.
    void Outline(GLuint texture, GLuint mask, const OutlineValues& values);

private:
    static constexpr int kBloomLevels = 3;
    // While nothing is bright enough to glow, the blur runs only this often, to notice when something is.
    static constexpr int kDarkProbeInterval = 8;

    // The blurred glow to add, 0 for none.
    GLuint Glow(const ImageEffectSettings& settings, const PictureSource& source);
    GLuint Blur(const PictureSource& source);
    // Draws the composite over the viewport `box`, clamping the reads only on its outermost pixels.
    void DrawComposite(int variant, const ImageEffectSettings& settings, const PictureSource& source,
                       PixelBox box);
    void UseComposite(int variant, const ImageEffectSettings& settings, const PictureSource& source,
                      PixelBox box);
    // Adds the glow where it is not black.
    void AddGlow(int variant, const ImageEffectSettings& settings, const PictureSource& source, PixelBox box,
                 const GlRenderTarget& glow);
    void StartProbe();
    void ReadProbe();
    void DrawFullViewport();
    void SwitchPart(GlEffectPart part);

    CompositePrograms m_composites;
    GlProgram& m_bright;
    GlProgram& m_brightQuarter;
    GlProgram& m_sixteenth;
    GlProgram& m_sprite;
    GlProgram& m_outline;
    GlSpriteBatch& m_batch;
    GlFrameTimings* m_timings = nullptr;
    GlRenderTarget m_picture;
    // The half, quarter and sixteenth of the picture: the first keeps only what glows, the quarter is its
    // linear 2:1 blit (2 x 2 pixels averaged) and the sixteenth the mean of each 4 x 4 pixels of the quarter,
    // so the chain is a box filter without the gaps a single 16:1 blit leaves. A picture that quarters evenly
    // skips the first level: its bright pass averages four taps itself.
    std::array<GlRenderTarget, kBloomLevels> m_bloom;
    // The smallest level read back without waiting (a pixel buffer), checked a frame later: when it is black,
    // nothing glows and the bloom would add nothing anywhere, so it is left out.
    GLuint m_probe = 0;
    GLsizeiptr m_probeSize = 0;
    bool m_probePending = false;
    bool m_anythingGlows = true;
    int m_darkFrames = 0;
};

} // namespace platform::sdl
