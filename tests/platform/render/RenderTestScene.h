/*
 * Helpers that put materials, boxes and cameras into the current engine's scene for the render
 * tests. An engine with a null backend must be alive before they are called. Making a camera also
 * switches on draw recording, so a test that starts with one can read its draws after the next
 * RunFrame.
 */
#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

#include <memory>
#include <string>

namespace rendertest {

// Creates a new material on each call, so two calls give distinct materials even under the same
// name.
inline std::shared_ptr<platform::Material> OpaqueMaterial(const std::string& name = "Opaque") {
    return platform::Material::Create(platform::Shader::Find("Test/Opaque"), name);
}

inline std::shared_ptr<platform::Material> TransparentMaterial(const std::string& name = "Transparent") {
    auto material = platform::Material::Create(platform::Shader::Find("Test/Transparent"), name);
    // Set on the material itself in addition to choosing the transparent shader.
    material->SetTransparent(true);
    return material;
}

// A unit box at `position` on `layer`, drawn with `material` (an opaque one by default).
inline platform::MeshRenderer* MakeBox(const std::string& name, platform::Vector3 position, int layer = 0,
                                       std::shared_ptr<platform::Material> material = nullptr) {
    platform::GameObject* object = platform::GameObject::Create(name);
    object->GetTransform()->SetPosition(position);
    object->SetLayer(layer);
    object->AddComponent<platform::MeshFilter>()->SetSharedMesh(
        platform::MeshBuilder::Box(platform::Vector3::One()));
    auto* renderer = object->AddComponent<platform::MeshRenderer>();
    // Without a material each box gets a fresh one, so such boxes don't share a material; pass the
    // same pointer to several boxes where sharing matters.
    renderer->SetSharedMaterial(material != nullptr ? material : OpaqueMaterial());
    return renderer;
}

// The engine's null backend, recording every draw from here on.
inline platform::NullRenderBackend& Backend() {
    platform::NullRenderBackend& backend = *platform::RenderSystem::Get().NullBackend();
    // Repeated on each call, which lets tests use this accessor freely without a separate setup
    // step.
    backend.SetRecordDraws(true);
    return backend;
}

// Scenes with a camera made here record their draws from the first frame.
inline platform::Camera* MakeCamera(const std::string& name, platform::Vector3 position,
                                    platform::Quaternion rotation = platform::Quaternion::Identity()) {
    // Called for its side effect: recording has to be on before the first frame is rendered.
    Backend();
    platform::GameObject* object = platform::GameObject::Create(name);
    object->GetTransform()->SetPositionAndRotation(position, rotation);
    return object->AddComponent<platform::Camera>();
}

} // namespace rendertest
