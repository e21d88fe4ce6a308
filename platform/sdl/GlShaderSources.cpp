#include "platform/sdl/GlShaderSources.h"

namespace platform::sdl {

const char* const GlShaderSources::kSurfaceVertex = R"(
in vec3 aPosition;
in vec3 aNormal;
in vec4 aColor;
in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vColor = aColor;
    vUv = aUv;
    gl_Position = uViewProjection * world;
}
)";

const char* const GlShaderSources::kSurfaceFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
uniform vec4 uMainColor;
uniform vec4 uTint;
uniform vec4 uLandscapeTint;
uniform float uAlpha;
uniform float uEnableSun;
uniform vec3 uAmbient;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform int uPointCount;
uniform vec4 uPointPositions[4];
uniform vec3 uPointColors[4];
uniform float uUseKeys;
uniform vec3 uKey1;
uniform vec3 uKey2;
uniform vec3 uIllum1;
uniform vec3 uIllum2;
uniform float uUseTexture;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 base = vColor * uMainColor;
    if (uUseTexture > 0.5) {
        base *= texture(uTexture, vUv);
    }
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) {
        n = -n;
    }
    vec3 light = uAmbient + uSunColor * max(dot(n, -uSunDirection), 0.0);
    for (int i = 0; i < 4; ++i) {
        if (i >= uPointCount) {
            break;
        }
        vec3 toLight = uPointPositions[i].xyz - vWorld;
        float distance = length(toLight);
        float falloff = clamp(1.0 - distance / uPointPositions[i].w, 0.0, 1.0);
        light += uPointColors[i] * falloff * falloff * max(dot(n, toLight / max(distance, 1e-4)), 0.0);
    }
    vec3 rgb = mix(base.rgb, base.rgb * light, uEnableSun);
    if (uUseKeys > 0.5) {
        if (distance(vColor.rgb, uKey1) < 0.02) {
            rgb = uIllum1;
        } else if (distance(vColor.rgb, uKey2) < 0.02) {
            rgb = uIllum2;
        }
    }
    rgb = mix(rgb, uTint.rgb, uTint.a);
    rgb = mix(rgb, uLandscapeTint.rgb, uLandscapeTint.a);
    fragColor = vec4(rgb, base.a * uAlpha);
}
)";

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

const char* const GlShaderSources::kSpriteFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform float uAlphaFromRed;
out vec4 fragColor;
void main() {
    vec4 texel = texture(uTexture, vUv);
    vec4 sampled = uAlphaFromRed > 0.5 ? vec4(1.0, 1.0, 1.0, texel.r) : texel;
    fragColor = vColor * sampled;
}
)";

const char* const GlShaderSources::kCompositeVertex = R"(
in vec3 aPosition;
in vec2 aUv;
out vec2 vUv;
void main() {
    vUv = aUv;
    gl_Position = vec4(aPosition.xy, 0.0, 1.0);
}
)";

const char* const GlShaderSources::kCompositeFragment = R"(
in vec2 vUv;
uniform sampler2D uSource;
uniform sampler2D uBloom;
uniform float uBloomIntensity;
uniform float uVignette;
uniform float uFrame;
uniform vec2 uFrameWidth;
out vec4 fragColor;
void main() {
    vec3 color = texture(uSource, vUv).rgb;
    vec3 glow = max(texture(uBloom, vUv).rgb - vec3(0.55), vec3(0.0));
    color += glow * uBloomIntensity * 2.0;
    float fromCentre = distance(vUv, vec2(0.5)) * 1.4142;
    color *= mix(1.0, 1.0 - 0.55 * smoothstep(0.45, 1.0, fromCentre), uVignette);
    vec2 edge = min(vUv, vec2(1.0) - vUv) / max(uFrameWidth, vec2(1e-4));
    float inside = smoothstep(0.7, 1.0, min(edge.x, edge.y));
    color = mix(color, mix(vec3(1.0), color, inside), uFrame);
    fragColor = vec4(color, 1.0);
}
)";

} // namespace platform::sdl
