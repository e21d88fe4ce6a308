/*
 * Holds the GLSL text for drawing surfaces and sprites and for the passes that work on a finished
 * picture: glow extraction, compositing and outlines. The strings carry no version line, and
 * macros select their variants, so the code that compiles them has to put both in front. The
 * macros must agree between the vertex and fragment halves of a program, because they change which
 * stage does the lighting and how values are interpolated. Sprite fragments built with SCENE_DEPTH
 * also need the kSceneDepthTest text ahead of them, as it defines the function they call.
 */
#include "platform/sdl/GlShaderSources.h"

namespace platform::sdl {

// With none of the four listed features, the whole colour is worked out per vertex and the
// fragment stage just passes it on. uSunDirection is the way the light travels: a normal pointing
// straight against it gets ambient plus full sun in front and ambient alone behind. A vertex
// colour within 0.02 of a key is replaced by that key's illumination colour; one channel off by
// 5/255 (0.0196) still matches, 6/255 does not, and key 1 wins over key 2. UNIFORM_FACES takes one
// corner's colour for the whole triangle, so all three must agree.
const char* const GlShaderSources::kSurfaceVertex = R"(
#if !defined(FLAT) && !defined(TEXTURED) && !defined(POINT_LIGHTS) && !defined(TWO_SIDED)
#define SHADE_VERTICES
#endif
in vec3 aPosition;
in vec3 aNormal;
in vec4 aColor;
in vec2 aUv;
#ifdef INSTANCED
in mat4 aModel;
in mat3 aNormalMatrix;
#define MODEL aModel
#define NORMAL_MATRIX aNormalMatrix
#else
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
#define MODEL uModel
#define NORMAL_MATRIX uNormalMatrix
#endif
uniform mat4 uViewProjection;
uniform vec3 uAmbient;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform float uUseKeys;
uniform vec3 uKey1;
uniform vec3 uKey2;
uniform vec3 uIllum1;
uniform vec3 uIllum2;
#ifdef SHADE_VERTICES
uniform vec4 uMainColor;
uniform vec4 uTint;
uniform vec4 uLandscapeTint;
uniform float uAlpha;
uniform float uEnableSun;
#endif
out vec3 vWorld;
out vec3 vNormal;
#ifdef UNIFORM_FACES
flat out vec4 vColor;
#else
out vec4 vColor;
#endif
out vec2 vUv;
out vec3 vLightFront;
out vec3 vLightBack;
out vec4 vIllum;
void main() {
    vec4 world = MODEL * vec4(aPosition, 1.0);
    gl_Position = uViewProjection * world;
#ifndef FLAT
    vWorld = world.xyz;
    vec3 n = normalize(NORMAL_MATRIX * aNormal);
    vNormal = n;
    vColor = aColor;
    vUv = aUv;
    // Faces are flat, so the sun and the ambient light are the same all over one: light them per vertex,
    // for either side, and leave the pixels only the choice.
    float facing = dot(n, -uSunDirection);
    vLightFront = uAmbient + uSunColor * max(facing, 0.0);
    vLightBack = uAmbient + uSunColor * max(-facing, 0.0);
    // Selects, not branches: a software renderer runs both sides of a branch under masks, dearly.
    bool keys = uUseKeys > 0.5;
    bool key1 = keys && distance(aColor.rgb, uKey1) < 0.02;
    bool key2 = keys && distance(aColor.rgb, uKey2) < 0.02;
    vIllum = key1 ? vec4(uIllum1, 1.0) : (key2 ? vec4(uIllum2, 1.0) : vec4(0.0));
#endif
#ifdef SHADE_VERTICES
    vec4 base = aColor * uMainColor;
    vec3 rgb = mix(base.rgb, base.rgb * vLightFront, uEnableSun);
    rgb = mix(rgb, vIllum.rgb, vIllum.a);
    rgb = mix(rgb, uTint.rgb, uTint.a);
    rgb = mix(rgb, uLandscapeTint.rgb, uLandscapeTint.a);
    vColor = vec4(rgb, base.a * uAlpha);
#endif
}
)";

// Repeats the SHADE_VERTICES condition of the vertex stage; the two must stay identical, or vColor
// would be lit twice or not at all. The mixes run in the same order as there, so a later tint
// covers an earlier one, and an alpha of 1 replaces the colour completely. A point light's w is
// its range: at half of it the falloff is 0.5 * 0.5 = 0.25, and beyond it 0. The 1e-4 floor avoids
// dividing by zero when the light sits on the surface. With uEnableSun at 0, point lights have no
// effect either.
const char* const GlShaderSources::kSurfaceFragment = R"(
#if !defined(FLAT) && !defined(TEXTURED) && !defined(POINT_LIGHTS) && !defined(TWO_SIDED)
#define SHADE_VERTICES
#endif
in vec3 vWorld;
in vec3 vNormal;
#ifdef UNIFORM_FACES
flat in vec4 vColor;
#else
in vec4 vColor;
#endif
in vec2 vUv;
in vec3 vLightFront;
in vec3 vLightBack;
in vec4 vIllum;
uniform vec4 uMainColor;
uniform vec4 uTint;
uniform vec4 uLandscapeTint;
uniform float uAlpha;
uniform float uEnableSun;
uniform int uPointCount;
uniform vec4 uPointPositions[4];
uniform vec3 uPointColors[4];
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
#if defined(FLAT)
    fragColor = uMainColor;
#elif defined(SHADE_VERTICES)
    fragColor = vColor;
#else
    vec4 base = vColor * uMainColor;
#ifdef TEXTURED
    base *= texture(uTexture, vUv);
#endif
#ifdef TWO_SIDED
    vec3 light = gl_FrontFacing ? vLightFront : vLightBack;
#else
    vec3 light = vLightFront;
#endif
#ifdef POINT_LIGHTS
#ifdef TWO_SIDED
    vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
#else
    vec3 n = normalize(vNormal);
#endif
    for (int i = 0; i < 4; ++i) {
        if (i >= uPointCount) {
            break;
        }
        vec3 toLight = uPointPositions[i].xyz - vWorld;
        float distance = length(toLight);
        float falloff = clamp(1.0 - distance / uPointPositions[i].w, 0.0, 1.0);
        light += uPointColors[i] * falloff * falloff * max(dot(n, toLight / max(distance, 1e-4)), 0.0);
    }
#endif
    vec3 rgb = mix(base.rgb, base.rgb * light, uEnableSun);
    rgb = mix(rgb, vIllum.rgb, vIllum.a);
    rgb = mix(rgb, uTint.rgb, uTint.a);
    rgb = mix(rgb, uLandscapeTint.rgb, uLandscapeTint.a);
    fragColor = vec4(rgb, base.a * uAlpha);
#endif
}
)";

// Feeds all three sprite fragment shaders. The flat one does not read vUv, which GLSL permits for
// an output of the vertex stage.
const char* const GlShaderSources::kSpriteVertex = R"(
in vec3 aPosition;
in vec2 aUv;
in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

// Above 0.5, uAlphaFromRed treats the texture as a coverage mask: a red of 0.5 becomes (1, 1, 1,
// 0.5), so a red vertex colour (1, 0, 0, 1) gives (1, 0, 0, 0.5). Otherwise the texel is used as
// it is. The depth test comes first, so hidden fragments are dropped before the colour is worked
// out.
const char* const GlShaderSources::kSpriteFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform float uAlphaFromRed;
out vec4 fragColor;
void main() {
#ifdef SCENE_DEPTH
    SceneDepthTest();
#endif
    vec4 texel = texture(uTexture, vUv);
    vec4 sampled = uAlphaFromRed > 0.5 ? vec4(1.0, 1.0, 1.0, texel.r) : texel;
    fragColor = vColor * sampled;
}
)";

// Gives the same result as kSpriteFragment with uAlphaFromRed at 0, without the uniform and the
// selection per pixel.
const char* const GlShaderSources::kSpriteImageFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
#ifdef SCENE_DEPTH
    SceneDepthTest();
#endif
    fragColor = vColor * texture(uTexture, vUv);
}
)";

// Needs no texture bound, since the vertex colour alone decides the result; transparency comes
// from its alpha.
const char* const GlShaderSources::kSpriteFlatFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() {
#ifdef SCENE_DEPTH
    SceneDepthTest();
#endif
    fragColor = vColor;
}
)";

// 16777215 is 2^24 - 1, the highest value of a 24-bit buffer. Only a strictly greater depth is
// discarded, so a fragment that rounds to the stored step stays visible. The texel is fetched at
// the fragment's own pixel position, so the depth texture must line up pixel for pixel with the
// target being drawn.
const char* const GlShaderSources::kSceneDepthTest = R"(
uniform highp sampler2D uSceneDepth;
// The fixed-function LEQUAL test against a 24-bit depth buffer: the fragment's depth rounded to the
// buffer's steps, then scaled back as the buffer's value reads, so that ties pass as they would there.
void SceneDepthTest() {
    float stored = texelFetch(uSceneDepth, ivec2(gl_FragCoord.xy), 0).r;
    if (roundEven(gl_FragCoord.z * 16777215.0) * (1.0 / 16777215.0) > stored) {
        discard;
    }
}
)";

// Positions are already in clip space, so corners at -1 and 1 cover the whole viewport; the z of
// aPosition is ignored.
const char* const GlShaderSources::kCompositeVertex = R"(
in vec3 aPosition;
in vec2 aUv;
out vec2 vUv;
void main() {
    vUv = aUv;
    gl_Position = vec4(aPosition.xy, 0.0, 1.0);
}
)";

// All corners of a quad must carry the same aUv, so that they agree on whether it is lit;
// otherwise part of it would be stretched to the point outside. Adding 0.5 before floor rounds to
// the nearest texel, so 2.9999 still means 3. Positions run from 0 to 1 and serve as texture
// coordinates too: 0.25 maps to -0.5 in clip space.
const char* const GlShaderSources::kGlowVertex = R"(
in vec3 aPosition;
in vec2 aUv;
uniform sampler2D uBloom;
out vec2 vUv;
bool Lit(ivec2 texel, ivec2 last) {
    vec3 glow = texelFetch(uBloom, clamp(texel, ivec2(0), last), 0).rgb;
    return glow.r + glow.g + glow.b > 0.0;
}
void main() {
    // aUv is the quad's lower-left glow texel: its filtered reads see only that texel and the three
    // above and to the right of it.
    ivec2 texel = ivec2(floor(aUv + 0.5));
    ivec2 last = textureSize(uBloom, 0) - 1;
    bool lit = Lit(texel, last) || Lit(texel + ivec2(1, 0), last) || Lit(texel + ivec2(0, 1), last) ||
               Lit(texel + ivec2(1, 1), last);
    vUv = aPosition.xy;
    // A quad over black texels would add nothing: outside the clip volume, it is dropped unshaded.
    gl_Position = lit ? vec4(aPosition.xy * 2.0 - 1.0, 0.0, 1.0) : vec4(2.0, 2.0, 2.0, 1.0);
}
)";

// Smoothed on a vertical edge, black on the left and white on the right: the last black pixel has
// above 0.5 and below 0, a step of 1, and becomes 0.25 * 0.5 = 0.125, while its white neighbour
// becomes 0.875. The vignette leaves the centre alone and scales the corners by 0.45. In the
// frame, d is 0 at uFrameWidth pixels from the border and grows outwards. GLOW multiplies by 1 -
// paper where the composite mixes in the mount, so adding the two passes leaves the mount's colour
// untouched.
const char* const GlShaderSources::kCompositeFragment = R"(
in vec2 vUv;
uniform sampler2D uSource;
uniform sampler2D uBloom;
// From a target pixel to its texel in the source, and the source's last texel.
uniform ivec2 uSourceOffset;
uniform ivec2 uSourceLast;
uniform float uBloomIntensity;
uniform vec2 uBoxSize;
uniform float uFrameWidth;
out vec4 fragColor;
float Luma(vec3 c) {
    return dot(c, vec3(0.299, 0.587, 0.114));
}
vec3 Texel(int x, int y) {
    return texelFetch(uSource, ivec2(x, y), 0).rgb;
}
// Softens stair-stepped edges: the means of the 2 x 2 blocks above-right and below-left of the pixel; where
// they differ in brightness (an edge runs through), the pixel takes their mean, in proportion to the step.
// Flat areas and gentle gradients keep the pixel as it is. Unfiltered reads cost a software rasteriser less
// than filtered ones. With CLAMPED, neighbours past the source's edges repeat its edge, as a clamped texture
// does; without, every neighbour must lie inside the source.
vec3 Smoothed() {
    ivec2 at = ivec2(gl_FragCoord.xy) + uSourceOffset;
#ifdef CLAMPED
    ivec2 lo = max(at - 1, ivec2(0));
    ivec2 hi = min(at + 1, uSourceLast);
#else
    ivec2 lo = at - 1;
    ivec2 hi = at + 1;
#endif
    vec3 centre = Texel(at.x, at.y);
    vec3 above = 0.25 * (centre + Texel(hi.x, at.y) + Texel(at.x, hi.y) + Texel(hi.x, hi.y));
    vec3 below = 0.25 * (centre + Texel(lo.x, at.y) + Texel(at.x, lo.y) + Texel(lo.x, lo.y));
    // Luma is linear: two dot products stand for the four of the blocks' and the centre's.
    float step = abs(Luma(above - below)) + abs(Luma(above + below - 2.0 * centre));
    float edge = smoothstep(0.04, 0.2, step);
    return mix(centre, 0.25 * (above + below) + 0.5 * centre, edge);
}
void main() {
#ifdef GLOW
    // Only the glow, added onto the composite without it, and shaded as the composite shades it.
    vec3 color = texture(uBloom, vUv).rgb * uBloomIntensity;
#else
    vec3 color = Smoothed();
#endif
#ifdef VIGNETTE
    // Per pixel over one quad: a software rasteriser pays more for a grid of small triangles than for this.
    color *= 1.0 - 0.55 * smoothstep(0.45, 1.0, distance(vUv, vec2(0.5)) * 1.4142);
#endif
#ifdef FRAME
    {
        // A photo mount: an off-white border with rounded inner corners, a crisp edge and a faint shadow
        // cast onto the picture. Signed distance in pixels from the picture's rounded rectangle.
        float radius = uFrameWidth * 0.6;
        vec2 q = abs(vUv * uBoxSize - uBoxSize * 0.5) - (uBoxSize * 0.5 - vec2(uFrameWidth + radius));
        float d = length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0) - radius;
        float paper = clamp(d + 0.5, 0.0, 1.0);
        color *= 1.0 - 0.22 * (1.0 - smoothstep(0.0, 7.0, -d)) * (1.0 - paper);
#ifdef GLOW
        color *= 1.0 - paper;
#else
        color = mix(color, vec3(0.96, 0.95, 0.92), paper);
#endif
    }
#endif
    fragColor = vec4(color, 1.0);
}
)";

const char* const GlShaderSources::kBrightFragment = R"(
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uSourceOrigin;
uniform vec2 uSourceSize;
// With QUARTER: one source pixel in vUv units, the offset from a quarter-size pixel centre to the centres
// of the four half-size pixels it stands for.
uniform vec2 uTap;
out vec4 fragColor;
vec3 Bright(vec2 uv) {
    // At half size each pixel centre lies between four source pixels: the linear tap is their mean.
    vec3 color = texture(uSource, uSourceOrigin + uv * uSourceSize).rgb;
    // Only what is bright overall glows (lit windows, lamps), not a saturated green or blue surface.
    float luma = dot(color, vec3(0.299, 0.587, 0.114));
    return color * smoothstep(0.6, 0.95, luma);
}
void main() {
#if defined(SIXTEENTH)
    // From the quarter-size level: the mean of the 4 x 4 pixels under this one, the two 2:1 averages in one.
    // One pass costs a software rasteriser much less than two small blits.
    // A level under 4 pixels across repeats its last pixel.
    ivec2 at = 4 * ivec2(gl_FragCoord.xy);
    ivec2 last = textureSize(uSource, 0) - 1;
    vec3 sum = vec3(0.0);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            sum += texelFetch(uSource, min(at + ivec2(x, y), last), 0).rgb;
        }
    }
    fragColor = vec4(sum * (1.0 / 16.0), 1.0);
#elif defined(QUARTER)
    // The half-size pass and its 2:1 average in one: the mean of four half-size pixels.
    vec3 sum = Bright(vUv - uTap) + Bright(vUv + uTap) + Bright(vUv + vec2(uTap.x, -uTap.y)) +
               Bright(vUv + vec2(-uTap.x, uTap.y));
    fragColor = vec4(sum * 0.25, 1.0);
#else
    fragColor = vec4(Bright(vUv), 1.0);
#endif
}
)";

// Each mask channel marks a region of its own, cut to 0 or 1 at 0.5. The two rings tap at half and
// full thickness. Being inside any region takes precedence over lines: with inside (1, 0, 0, 0)
// and near (1, 1, 0, 0), the second channel's line is found, but the pixel gets only the first
// channel's fill. Where regions or lines overlap, higher channels are mixed over lower ones. Fill
// strength comes from uFillAmount, line strength from the colour's alpha. uFlipY turns only the
// mask lookup, not the source, and uOutsideAlpha at 1 leaves the remaining pixels unchanged.
const char* const GlShaderSources::kOutlineFragment = R"(
in vec2 vUv;
uniform sampler2D uSource;
uniform sampler2D uMask;
uniform vec2 uThickness;
uniform float uFillAmount;
uniform float uOutsideAlpha;
uniform vec4 uLineColors[4];
uniform float uFlipY;
uniform float uCorners;
out vec4 fragColor;
vec4 Mask(vec2 uv) {
    if (uFlipY > 0.5) {
        uv.y = 1.0 - uv.y;
    }
    return step(vec4(0.5), texture(uMask, uv));
}
void main() {
    vec4 color = texture(uSource, vUv);
    vec4 inside = Mask(vUv);
    // A pixel outside a channel's region lies on its line when a neighbour within the line's width is in
    // it: two rings of taps, along the axes and, with corners, the diagonals too.
    vec4 near = vec4(0.0);
    for (int ring = 1; ring <= 2; ++ring) {
        vec2 d = uThickness * (float(ring) / 2.0);
        near = max(near, Mask(vUv + vec2(d.x, 0.0)));
        near = max(near, Mask(vUv - vec2(d.x, 0.0)));
        near = max(near, Mask(vUv + vec2(0.0, d.y)));
        near = max(near, Mask(vUv - vec2(0.0, d.y)));
        if (uCorners > 0.5) {
            near = max(near, Mask(vUv + d));
            near = max(near, Mask(vUv - d));
            near = max(near, Mask(vUv + vec2(d.x, -d.y)));
            near = max(near, Mask(vUv + vec2(-d.x, d.y)));
        }
    }
    vec4 line = near * (vec4(1.0) - inside);
    float anyInside = max(max(inside.r, inside.g), max(inside.b, inside.a));
    float anyLine = max(max(line.r, line.g), max(line.b, line.a));
    vec3 rgb = color.rgb;
    if (anyInside > 0.5) {
        for (int i = 0; i < 4; ++i) {
            rgb = mix(rgb, uLineColors[i].rgb, inside[i] * uFillAmount);
        }
    } else if (anyLine > 0.5) {
        for (int i = 0; i < 4; ++i) {
            rgb = mix(rgb, uLineColors[i].rgb, line[i] * uLineColors[i].a);
        }
    } else {
        rgb *= uOutsideAlpha;
    }
    fragColor = vec4(rgb, 1.0);
}
)";

} // namespace platform::sdl
