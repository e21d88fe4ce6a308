#pragma once

namespace platform::sdl {

// GLSL bodies of the backend's programs, written for both GL 3.3 core and GL ES 3.0 (the version line is
// added when building).
struct GlShaderSources {
    // Meshes: vertex colours lit by the sun, the ambient colour and up to four point lights, with the
    // game's tint, key-colour and alpha values. Built once per variant, with FLAT, TEXTURED, POINT_LIGHTS or
    // TWO_SIDED defined as a draw needs, and INSTANCES (the most a call draws) for instanced calls: a
    // software rasteriser pays for every branch of a fragment shader, taken or not. With none of them, all
    // that varies over a flat face is affine in the vertex colour, so the vertices shade alone and the pixels
    // only interpolate.
    static const char* const kSurfaceVertex;
    static const char* const kSurfaceFragment;
    // Screen and world quads: UI, glyphs (coverage in the red channel), particles and blits.
    static const char* const kSpriteVertex;
    static const char* const kSpriteFragment;
    // The sprite program for colour images alone, without the glyphs' choice of channel.
    static const char* const kSpriteImageFragment;
    // The sprite program's colour alone, for UI parts whose texture would sample to one colour all over.
    static const char* const kSpriteFlatFragment;
    // Put before a sprite fragment body with SCENE_DEPTH defined: the depth test against the depth texture
    // uSceneDepth of the framebuffer's size, for drawing over a picture whose depth is not attached.
    static const char* const kSceneDepthTest;
    // The built-in image effects over a camera's picture: edge smoothing, then VIGNETTE and the white FRAME
    // where defined, over one quad whose pixels match the source's texels one to one; CLAMPED for pixels
    // whose neighbours may lie past the source's edges. With GLOW (and kGlowVertex), only the bloom's share
    // of the same picture, to add onto it.
    static const char* const kCompositeVertex;
    static const char* const kCompositeFragment;
    // A grid of quads between the glow texels' centres, each dropped where its four texels are black.
    static const char* const kGlowVertex;
    // The first step of the bloom's blur: only what is bright enough to glow, at half size, or with QUARTER
    // defined at quarter size.
    static const char* const kBrightFragment;
    // Coloured lines around the regions of a four-channel mask, dimming the picture outside them.
    static const char* const kOutlineFragment;
};

} // namespace platform::sdl
