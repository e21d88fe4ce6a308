/*
 * Dresses a stage holder in the look of a car part, with Copy finding the part's mesh and leaving
 * the rest to Show.
 */
#include "dialogs/StageModel.h"

#include "platform/render/MeshFilter.h"
#include "platform/render/Renderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

void StageModel::Show(platform::MeshFilter* holder, std::shared_ptr<platform::Mesh> mesh,
                      const platform::GameObject* part) {
    if (holder == nullptr) {
        return;
    }
    // The mesh is set before the part is tested, so a null mesh empties the holder even when no
    // part is given.
    holder->SetSharedMesh(std::move(mesh));
    if (part == nullptr) {
        return;
    }
    holder->GetTransform()->SetLocalScale(part->GetTransform()->LocalScale());
    const auto* from = part->GetComponent<platform::Renderer>();
    // Materials are copied only when both sides have a renderer; otherwise the holder keeps its
    // own.
    if (auto* to = holder->GetComponent<platform::Renderer>(); from != nullptr && to != nullptr) {
        to->SetSharedMaterials(from->SharedMaterials());
    }
}

void StageModel::Copy(platform::MeshFilter* holder, const platform::GameObject* part) {
    const auto* filter = part != nullptr ? part->GetComponent<platform::MeshFilter>() : nullptr;
    Show(holder, filter != nullptr ? filter->SharedMesh() : nullptr, part);
}
