/*
 * Assembles models from coloured boxes: start with Root, hang boxes on it with AddBox, then call
 * Merge once the last box is in place.
 */
#include "content/props/BoxModel.h"

#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshMerge.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "render/GameMaterials.h"

platform::GameObject* BoxModel::Root(const char* name) {
    return platform::GameObject::Create(name);
}

platform::GameObject* BoxModel::AddBox(platform::Transform* parent, const char* name, platform::Vector3 size,
                                       platform::Color32 color, platform::Vector3 center) {
    platform::GameObject* object = platform::GameObject::Create(name, parent);
    // The offset goes into the mesh as its centre; the child's transform is not moved, so centres
    // are measured from the parent's origin.
    object->AddComponent<platform::MeshFilter>()->SetSharedMesh(
        platform::MeshBuilder::Box(size, color, center, name));
    auto* renderer = object->AddComponent<platform::MeshRenderer>();
    GameMaterials::InitRendererMaterialGeneralPurpose(*renderer);
    return object;
}

// Returns the same object it was given, so a builder can end with it.
platform::GameObject* BoxModel::Merge(platform::GameObject* part) {
    platform::MeshMerge::MergeTree(*part);
    return part;
}
