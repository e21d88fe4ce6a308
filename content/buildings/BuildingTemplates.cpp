/*
 * Registers one factory per named look with the template library, plus the grey box. A look's
 * factory builds its meshes from the procedural shapes on its first call, keeps them, and from
 * then on only assembles new objects around the same meshes: a root with the building, the ground
 * and the extra parts as children. Ground plates are shared further, between the looks of one
 * Register call. The factories own what they need through shared pointers, so nothing has to
 * outlive Register on the caller's side.
 */
#include "content/buildings/BuildingTemplates.h"

#include "buildings/BuildingData.h"
#include "buildings/BuildingPoints.h"
#include "buildings/BuildingSourceModel.h"
#include "content/buildings/BuildingAnimators.h"
#include "content/buildings/BuildingFunctionsContent.h"
#include "content/buildings/BuildingShapes.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/LayerMask.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/scene/Transform.h"
#include "render/GameMaterials.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using platform::GameObject;
using platform::Vector3;

namespace {

// The first layers are the engine's built-in ones.
constexpr int kFirstFreeLayer = 8;

// The key facts of a look: Level is the number parsed from the level's name, Variant the
// zero-based place in the level's list, and the sizes are the footprint in tiles.
struct Look {
    EntityType Type = EntityType::None;
    int Level = 1;
    int Variant = 0;
    int SizeX = 1;
    int SizeY = 1;
};

// The meshes of one look, made on its first use and shared by every instance.
struct BuiltLook {
    std::shared_ptr<platform::Mesh> Main;
    std::shared_ptr<platform::Mesh> Ground;
    // The shape stays beside its mesh because each new instance still needs the part's name and
    // pivot.
    std::vector<std::pair<BuildingShapes::Extra, std::shared_ptr<platform::Mesh>>> Extras;
    float Height = 0.0f;
    std::vector<Vector3> Points;
};

// Ground plates repeat from look to look (one per footprint and colour): the looks share one mesh for each,
// so that the renderer draws all copies of a plate together.
class GroundMeshes {
public:
    // Compares whole shapes by value, corners and colours included, in a linear search. The first
    // look that brings a plate builds and names it; a later look with an equal plate gets that
    // same mesh, and its own name is not used.
    std::shared_ptr<platform::Mesh> Get(const LowPolyMesh& ground, const std::string& name) {
        for (const auto& [shape, mesh] : m_meshes) {
            if (shape == ground) {
                return mesh;
            }
        }
        m_meshes.emplace_back(ground, ground.Build(name));
        return m_meshes.back().second;
    }

private:
    // Grows as looks are first used. Get returns the pointer by value, so a reallocation here does
    // not disturb meshes already handed out.
    std::vector<std::pair<LowPolyMesh, std::shared_ptr<platform::Mesh>>> m_meshes;
};

BuiltLook BuildLook(const Look& look, const std::string& name, GroundMeshes& grounds) {
    BuildingShapes::Parts parts =
        BuildingShapes::Build(look.Type, look.Level, look.Variant, look.SizeX, look.SizeY);
    BuiltLook built;
    built.Main = parts.Main.Build(name);
    built.Ground = grounds.Get(parts.Ground, name + "Ground");
    for (BuildingShapes::Extra& extra : parts.Extras) {
        // The mesh is built before the extra is moved into the list, since its shape and name are
        // read here.
        std::shared_ptr<platform::Mesh> mesh = extra.Mesh.Build(name + extra.Name);
        built.Extras.emplace_back(std::move(extra), std::move(mesh));
    }
    built.Height = parts.Height;
    built.Points = std::move(parts.Points);
    return built;
}

// Leaves an existing name where it is, so repeated calls change nothing. If no layer from
// kFirstFreeLayer up is free, the name stays unknown.
void EnsureNamedLayer(const char* name) {
    if (platform::LayerMask::NameToLayer(name) >= 0) {
        return;
    }
    for (int layer = kFirstFreeLayer; layer < platform::LayerMask::kLayerCount; ++layer) {
        if (platform::LayerMask::LayerToName(layer).empty()) {
            platform::LayerMask::SetLayerName(layer, name);
            return;
        }
    }
}

void SetLayerAndTag(GameObject* object) {
    const int layer = platform::LayerMask::NameToLayer(BuildingTemplates::kLayerName);
    // Without the named layer the object keeps the layer it was created with; the tag is set
    // either way.
    if (layer >= 0) {
        object->SetLayer(layer);
    }
    object->SetTag(BuildingTemplates::kTag);
}

// A null parent makes the object a root, which is how the grey box uses it.
GameObject* MeshChild(const std::string& name, platform::Transform* parent,
                      std::shared_ptr<platform::Mesh> mesh) {
    GameObject* object = GameObject::Create(name, parent);
    SetLayerAndTag(object);
    object->AddComponent<platform::MeshFilter>()->SetSharedMesh(std::move(mesh));
    GameMaterials::InitRendererMaterialGeneralPurpose(*object->AddComponent<platform::MeshRenderer>());
    return object;
}

// Sized from the footprint and the model's height, so a tap anywhere on the building finds it.
void AddCollider(GameObject* root, const Look& look, float height) {
    auto* collider = root->AddComponent<platform::BoxCollider>();
    // The box ends 0.05 short of the footprint on each side, so neighbours do not touch: a
    // building of 2 by 3 tiles and height 4 gets 1.9 by 4 by 2.9. The centre at half the height
    // makes it stand on the ground.
    collider->SetSize({static_cast<float>(look.SizeX) - 0.1f, height, static_cast<float>(look.SizeY) - 0.1f});
    collider->SetCenter({0.0f, height * 0.5f, 0.0f});
}

// Works from a shared, constant look, so meshes are shared while the points are copied for each
// instance.
GameObject* Instantiate(const std::string& name, const Look& look, const BuiltLook& built) {
    GameObject* root = GameObject::Create(name);
    SetLayerAndTag(root);
    auto* source = root->AddComponent<BuildingSourceModel>();
    source->building = MeshChild("Building", root->GetTransform(), built.Main);
    source->ground = MeshChild("Ground", root->GetTransform(), built.Ground);
    for (const auto& [extra, mesh] : built.Extras) {
        GameObject* part = MeshChild(extra.Name, root->GetTransform(), mesh);
        part->GetTransform()->SetLocalPosition(extra.Pivot);
        source->extra.emplace_back(part);
    }
    // Follows the loop above because it takes the finished list of extra parts.
    BuildingAnimators::Attach(*root, source->extra);
    // The area passed on is 0.15 smaller than the footprint, for instance 1.85 for two tiles.
    BuildingFunctionsContent::Attach(*root, look.Type, look.Level, static_cast<float>(look.SizeX) - 0.15f,
                                     static_cast<float>(look.SizeY) - 0.15f);
    source->tileSize = {look.SizeX, look.SizeY};
    source->height = built.Height;
    source->points = built.Points;
    root->AddComponent<BuildingPoints>();
    AddCollider(root, look, built.Height);
    return root;
}

// The cache sits behind a shared pointer so that the lambda can fill it without being mutable, and
// copies of the lambda see the same meshes. Name and look are captured by value, as the caller's
// are gone by the time the factory runs.
void RegisterLook(const std::string& name, const Look& look, const std::shared_ptr<GroundMeshes>& grounds) {
    auto cache = std::make_shared<std::optional<BuiltLook>>();
    platform::TemplateLibrary::Register(name, [name, look, cache, grounds]() {
        if (!cache->has_value()) {
            *cache = BuildLook(look, name, *grounds);
        }
        return Instantiate(name, look, **cache);
    });
}

} // namespace

void BuildingTemplates::EnsureLayer() {
    for (const char* name : {kLayerName, kLayerFadedName, kLayerNoEffectsName}) {
        EnsureNamedLayer(name);
    }
}

// A unit box raised onto the ground by the model, with a label that the model lays flat on top.
void BuildingTemplates::RegisterGreybox() {
    // Made once at registration and captured, so the grey boxes share one mesh. Unlike a look, the
    // box carries no BuildingSourceModel.
    std::shared_ptr<platform::Mesh> box =
        platform::MeshBuilder::Box({1.0f, 1.0f, 1.0f}, {150, 150, 156, 255});
    platform::TemplateLibrary::Register(kGreyboxName, [box]() {
        GameObject* root = MeshChild(kGreyboxName, nullptr, box);
        auto* collider = root->AddComponent<platform::BoxCollider>();
        collider->SetSize({1.0f, 1.0f, 1.0f});
        GameObject* label = GameObject::Create("Label", root->GetTransform());
        auto* text = label->AddComponent<platform::TextMesh>();
        text->SetAnchor(platform::TextAnchor::UpperCenter);
        text->SetAlignment(platform::TextAlignment::Center);
        text->SetTextColor({0.15f, 0.15f, 0.18f, 1.0f});
        text->SetCharacterSize(0.1f);
        return root;
    });
}

void BuildingTemplates::Register(const std::vector<BuildingTable::TypeRow>& rows) {
    // The layers come first because the factories look the building layer up by name whenever they
    // make an object.
    EnsureLayer();
    RegisterGreybox();
    BuildingFunctionsContent::RegisterTemplates();
    // One pool for the whole call. Each factory keeps a reference, so it lives on after Register
    // returns.
    const auto grounds = std::make_shared<GroundMeshes>();
    for (const BuildingTable::TypeRow& row : rows) {
        for (size_t level = 0; level < row.Levels.size(); ++level) {
            const BuildingTable::LevelRow& levelRow = row.Levels[level];
            // The index also counts variants with no template, so a look keeps its place in the
            // table: with the names A, empty, C the looks get the numbers 0 and 2.
            for (size_t variant = 0; variant < levelRow.Variants.size(); ++variant) {
                const std::string& name = levelRow.Variants[variant].Template;
                if (name.empty()) {
                    continue;
                }
                RegisterLook(name,
                             {row.EntityType, BuildingData::ParseLevelNumber(levelRow.Name),
                              static_cast<int>(variant), row.TileSizeX, row.TileSizeY},
                             grounds);
            }
        }
    }
}
