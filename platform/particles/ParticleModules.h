#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/scene/GameObject.h"

#include <memory>
#include <vector>

namespace platform {

class Material;
class Mesh;

// A value drawn uniformly between Min and Max (both included) for each particle.
struct FloatRange {
    float Min = 0.0f;
    float Max = 0.0f;

    constexpr FloatRange() = default;
    constexpr FloatRange(float value) : Min(value), Max(value) {}
    constexpr FloatRange(float min, float max) : Min(min), Max(max) {}
};

// A colour blended between Min and Max by one random factor per particle.
struct ColorRange {
    Color Min = Color::White();
    Color Max = Color::White();

    constexpr ColorRange() = default;
    constexpr ColorRange(Color color) : Min(color), Max(color) {}
    constexpr ColorRange(Color min, Color max) : Min(min), Max(max) {}
};

enum class ParticleSimulationSpace {
    // Particles move with the system's transform.
    Local,
    // Particles stay where they were emitted.
    World,
};

struct ParticleMainModule {
    float Duration = 5.0f;
    bool Looping = true;
    // Plays when the system becomes enabled.
    bool PlayOnAwake = false;
    FloatRange StartLifetime{5.0f};
    FloatRange StartSpeed{5.0f};
    FloatRange StartSize{1.0f};
    ColorRange StartColor;
    // Multiplies the engine's gravity (0: none).
    float GravityModifier = 0.0f;
    ParticleSimulationSpace SimulationSpace = ParticleSimulationSpace::Local;
    int MaxParticles = 1000;
};

// Emitted once when the system's time passes `Time` in each cycle.
struct ParticleBurst {
    float Time = 0.0f;
    int Count = 0;
};

struct ParticleEmissionModule {
    bool Enabled = true;
    // Particles per second while emitting.
    float RateOverTime = 10.0f;
    std::vector<ParticleBurst> Bursts;

    // Replaces the bursts by one burst of `count` particles at time 0.
    void SetSingleBurst(int count) { Bursts.assign(1, ParticleBurst{0.0f, count}); }
};

enum class ParticleShapeType {
    // From the origin in random directions.
    Point,
    // Inside a sphere of Radius, moving outwards.
    Sphere,
    // The upper half (y >= 0) of the sphere.
    Hemisphere,
    // From a disc of Radius in the XZ plane, upwards within Angle degrees of +Y.
    Cone,
    // From the surface of Mesh, along the face normals.
    Mesh,
    // From the surface of the mesh on MeshObject (its MeshFilter), read at each emission.
    ObjectMesh,
};

// Emission positions in the system's local space: Position + Scale * (point of the shape).
struct ParticleShapeModule {
    ParticleShapeType Type = ParticleShapeType::Sphere;
    float Radius = 1.0f;
    float Angle = 25.0f;
    Vector3 Position;
    Vector3 Scale = Vector3::One();
    std::shared_ptr<platform::Mesh> Mesh;
    Ref<GameObject> MeshObject;
};

// Tint and size at the end of a particle's life, blended linearly from the start values.
struct ParticleLifetimeModule {
    bool Enabled = false;
    Color EndTint = Color::White();
    float EndSize = 1.0f;
};

// What the drawing backend needs besides the particles themselves.
struct ParticleRenderModule {
    // Camera-facing quads; otherwise each particle draws Mesh.
    bool Billboard = true;
    std::shared_ptr<platform::Mesh> Mesh;
    // None: the backend's default particle material.
    std::shared_ptr<platform::Material> Material;
    // Order between transparent systems (higher draws later).
    int SortingOrder = 0;
};

} // namespace platform
