/*
 * Draws the scene's particle systems and makes the soft round sprite used when a material has no
 * texture. DrawPendingParticles picks the systems worth drawing, orders them by SortingOrder and
 * resolves surface values once per system. A system then goes either to DrawParticleQuads, which
 * turns its particles into camera-facing quads in the sprite batch, or through DrawMeshWith once
 * per particle. The camera position and axes, culling mask and globals are members read on the
 * way, so they must already describe the current camera.
 */
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/particles/ParticleWorld.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/LayerMask.h"
#include "platform/sdl/GlRenderBackend.h"
#include "platform/sdl/GlSpriteBatch.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform::sdl {

namespace {

constexpr int kParticleTextureSize = 32;

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

} // namespace

// Pixel centres are measured from the middle in units of half the texture, and alpha falls to 0 at
// distance 1. Pixel (0, 0) has dx = dy = (0.5 - 16) / 16 = -0.969, a distance of 1.37, so the
// clamp gives 0; pixel (15, 15) lies 0.044 from the middle and gets about 254. The colour stays
// white up to the corners, so filtering near the rim brings in no dark fringe.
GLuint GlRenderBackend::MakeParticleTexture() {
    std::vector<std::uint8_t> pixels(static_cast<size_t>(kParticleTextureSize * kParticleTextureSize * 4));
    const float half = static_cast<float>(kParticleTextureSize) * 0.5f;
    for (int y = 0; y < kParticleTextureSize; ++y) {
        for (int x = 0; x < kParticleTextureSize; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - half) / half;
            const float dy = (static_cast<float>(y) + 0.5f - half) / half;
            const float alpha = Mathf::Clamp01(1.0f - std::sqrt(dx * dx + dy * dy));
            std::uint8_t* pixel = &pixels[static_cast<size_t>((y * kParticleTextureSize + x) * 4)];
            pixel[0] = pixel[1] = pixel[2] = 255;
            pixel[3] = static_cast<std::uint8_t>(std::lround(Mathf::SmoothStep(0.0f, 1.0f, alpha) * 255.0f));
        }
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kParticleTextureSize, kParticleTextureSize, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, pixels.data());
    // Only level 0 is uploaded, while GL's default minifying filter reads mipmaps; without this
    // line the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

void GlRenderBackend::DrawPendingParticles() {
    if (!m_particlesPending) {
        return;
    }
    // Cleared ahead of the other early returns, so a further call draws nothing until the flag is
    // raised again.
    m_particlesPending = false;
    const ParticleWorld* world = m_engine.Services().Get<ParticleWorld>();
    if (world == nullptr) {
        return;
    }
    std::vector<const ParticleSystem*> systems;
    const LayerMask mask(m_cullingMask);
    for (const ParticleSystem* system : world->Systems()) {
        // Qualified: ParticleSystem::IsAlive means "has work left", not "not destroyed".
        if (system->Component::IsAlive() && system->IsActiveAndEnabled() && system->ParticleCount() > 0 &&
            mask.Contains(system->GetGameObject()->GetLayer())) {
            systems.push_back(system);
        }
    }
    // Stable, so systems with equal orders keep the sequence in which the world lists them.
    std::stable_sort(systems.begin(), systems.end(), [](const ParticleSystem* a, const ParticleSystem* b) {
        return a->Render.SortingOrder < b->Render.SortingOrder;
    });
    for (const ParticleSystem* system : systems) {
        const SurfaceValues values =
            SurfaceValues::Resolve(system->Render.Material.get(), nullptr, &m_globals);
        if (values.Family == ShaderFamily::Invisible) {
            continue;
        }
        if (system->Render.Billboard || system->Render.Mesh == nullptr) {
            DrawParticleQuads(*system, values);
            continue;
        }
        for (const Particle& particle : system->Particles()) {
            // A fresh copy for each particle; tinting the shared values would multiply every
            // colour onto the one before it.
            SurfaceValues tinted = values;
            tinted.MainColor = Multiply(values.MainColor, particle.CurrentColor);
            const Matrix4x4 placement = Matrix4x4::TRS(
                system->WorldPosition(particle), Quaternion::Identity(), Vector3::One() * particle.Size);
            DrawMeshWith(*system->Render.Mesh, 0, placement, tinted, true, true);
        }
    }
}

void GlRenderBackend::DrawParticleQuads(const ParticleSystem& system, const SurfaceValues& values) {
    struct Placed {
        Vector3 Position;
        // Holds the squared distance, which sorts the same without a square root: 2 and 3 become 4
        // and 9.
        float Distance;
        const Particle* Source;
    };
    std::vector<Placed> placed;
    placed.reserve(system.Particles().size());
    for (const Particle& particle : system.Particles()) {
        const Vector3 position = system.WorldPosition(particle);
        placed.push_back({position, (position - m_cameraPosition).SqrMagnitude(), &particle});
    }
    // Farthest first, so that nearer particles are drawn over those behind them.
    std::sort(placed.begin(), placed.end(),
              [](const Placed& a, const Placed& b) { return a.Distance > b.Distance; });
    for (const Placed& entry : placed) {
        // Size is the full edge length: with unit camera axes, size 2 gives half 1 and corners one
        // unit from the centre along each axis.
        const float half = entry.Source->Size * 0.5f;
        const Vector3 right = m_cameraRight * half;
        const Vector3 up = m_cameraUp * half;
        const Vector3 corners[4] = {entry.Position - right - up, entry.Position + right - up,
                                    entry.Position + right + up, entry.Position - right + up};
        m_batch->AddQuad(corners, {0.0f, 0.0f}, {1.0f, 1.0f},
                         Multiply(values.MainColor, entry.Source->CurrentColor));
    }
    UseSpriteProgram(false);
    glBindTexture(GL_TEXTURE_2D,
                  values.MainTexture != nullptr ? m_textures.Sample(values.MainTexture) : m_particleTexture);
    m_batch->Flush();
}

} // namespace platform::sdl
