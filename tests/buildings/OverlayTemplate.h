/*
 * Registers a building template under a fixed name, so that tests can create a building complete
 * with its grid overlay; registration has to come before the template is used.
 */
#pragma once

#include "buildings/Building.h"
#include "buildings/BuildingGrid.h"
#include "platform/render/MeshFilter.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TemplateLibrary.h"

namespace building_test {

// The building template with its footprint overlay: a grid object whose two mesh filters get the meshes.
constexpr const char* kOverlayTemplate = "BuildingWithOverlay";

inline void RegisterOverlayTemplate() {
    platform::TemplateLibrary::Register(kOverlayTemplate, [] {
        platform::GameObject* root = platform::GameObject::Create("Building");
        platform::GameObject* grid = platform::GameObject::Create("Grid", root->GetTransform());
        auto* overlay = grid->AddComponent<BuildingGrid>();
        overlay->m_meshFilterGrid = grid->AddComponent<platform::MeshFilter>();
        // Grid and outline are separate meshes and need a filter each, so the outline gets its own
        // child under the grid and follows its transform.
        overlay->m_meshFilterGridOutline = platform::GameObject::Create("Outline", grid->GetTransform())
                                               ->AddComponent<platform::MeshFilter>();
        // This reference ties the building to its overlay object.
        root->AddComponent<Building>()->m_goGrid = grid;
        return root;
    });
}

} // namespace building_test
