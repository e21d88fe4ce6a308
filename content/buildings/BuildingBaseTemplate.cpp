/*
 * Builds a Building root with a Grid child for the tiles and an Outline below that for the lines,
 * and registers this as a named template. Install creates the two materials once and the factory
 * captures them, so the buildings made from the template start with the same materials, and
 * editing one of these affects all overlays that share it.
 */
#include "content/buildings/BuildingBaseTemplate.h"

#include "buildings/Building.h"
#include "buildings/BuildingGrid.h"
#include "content/markers/MarkersContent.h"
#include "map/Map.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/scene/Transform.h"

#include <memory>

namespace {

// Just above the ground and the roads, so the overlay is never hidden under them.
constexpr float kOverlayHeight = 0.03f;

// Returns the filter still without a mesh, for the caller to store in the overlay.
platform::MeshFilter* AddDrawnMesh(platform::GameObject& object,
                                   std::shared_ptr<platform::Material> material) {
    auto* filter = object.AddComponent<platform::MeshFilter>();
    auto* renderer = object.AddComponent<platform::MeshRenderer>();
    renderer->SetSharedMaterial(std::move(material));
    return filter;
}

platform::GameObject* MakeBuildingBase(const std::shared_ptr<platform::Material>& tiles,
                                       const std::shared_ptr<platform::Material>& lines) {
    platform::GameObject* root = platform::GameObject::Create("Building");
    platform::GameObject* grid = platform::GameObject::Create("Grid", root->GetTransform());
    grid->GetTransform()->SetLocalPosition({0.0f, kOverlayHeight, 0.0f});
    auto* overlay = grid->AddComponent<BuildingGrid>();
    overlay->m_materialGrid = tiles;
    overlay->m_meshFilterGrid = AddDrawnMesh(*grid, tiles);
    // The lines need their own object because they have a different mesh and material. As a child
    // of the grid it shares the grid's height above the ground.
    platform::GameObject* outline = platform::GameObject::Create("Outline", grid->GetTransform());
    overlay->m_meshFilterGridOutline = AddDrawnMesh(*outline, lines);
    auto* building = root->AddComponent<Building>();
    building->m_goGrid = grid;
    building->m_prefUICollect = MarkersContent::kCollectLabelTemplate;
    return root;
}

} // namespace

void BuildingBaseTemplate::Install(Map& map) {
    auto tiles = platform::Material::Create(platform::Shader::Find("Unlit/Transparent"), "BuildingGridTiles");
    tiles->SetTransparent(true);
    tiles->SetTexture(BuildingGrid::kColorMapProperty, BuildingGrid::SharedTexture());
    auto lines = platform::Material::Create(platform::Shader::Find("Unlit/Color"), "BuildingGridLines");
    lines->SetMainColor(platform::Color{0.08f, 0.08f, 0.08f, 1.0f});
    // The lambda holds its own shared pointers, so the materials stay alive after Install returns.
    platform::TemplateLibrary::Register(kName, [tiles, lines] { return MakeBuildingBase(tiles, lines); });
    map.m_buildingBasePrefab = kName;
}
