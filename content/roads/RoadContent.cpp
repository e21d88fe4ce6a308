/*
 * Registers the road templates by name and builds the table that refers to them. Install first
 * makes sure the layers exist, then registers one template per road type and damage state, and
 * last creates a RoadDatabase object with one RoadData child per type. TemplateName ties the parts
 * together: registration and table rows both get their strings from it, so a row finds its
 * template by name alone.
 */
#include "content/roads/RoadContent.h"

#include "content/roads/RoadMeshes.h"
#include "core/Entity.h"
#include "map/RoadData.h"
#include "map/RoadDatabase.h"
#include "map/RoadModel.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/LayerMask.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/scene/Transform.h"
#include "platform/text/EnumNames.h"

#include <array>
#include <bit>
#include <memory>

namespace {

constexpr std::array<Road::DamageType, 3> kDamageStates{Road::DamageType::None, Road::DamageType::Warning,
                                                        Road::DamageType::Damaged};
// The first layers are the engine's built-in ones.
constexpr int kFirstFreeLayer = 8;

// Does nothing when the name is already on a layer, so repeated calls are harmless. With no free
// slot left the name stays unset, and the templates then leave the layer of their objects as
// created.
void EnsureLayer(const char* name) {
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

void RegisterTemplate(EntityType type, Road::DamageType damage) {
    // The mesh is built once, here, and the lambda keeps it alive. Every object made from the
    // template shares it, so a change to it would show on all of them.
    std::shared_ptr<platform::Mesh> mesh = RoadMeshes::Build(type, damage);
    const std::string name = RoadContent::TemplateName(type, damage);
    platform::TemplateLibrary::Register(name, [name, mesh]() {
        platform::GameObject* root = platform::GameObject::Create(name);
        // Looked up when an object is made, not at registration, so templates may be registered
        // before the layers are named.
        const int layer = platform::LayerMask::NameToLayer(RoadModel::kLayerDefaultName);
        if (layer >= 0) {
            root->SetLayer(layer);
        }
        root->AddComponent<platform::MeshFilter>()->SetSharedMesh(mesh);
        root->AddComponent<platform::MeshRenderer>();
        return root;
    });
}

} // namespace

std::string RoadContent::TemplateName(EntityType pieceType, Road::DamageType damage) {
    std::string name = platform::EnumToString(pieceType);
    if (damage == Road::DamageType::Warning) {
        name += "Warning";
    } else if (damage == Road::DamageType::Damaged) {
        name += "Damaged";
    }
    return name;
}

void RoadContent::EnsureLayers() {
    EnsureLayer(RoadModel::kLayerDefaultName);
    EnsureLayer(RoadModel::kLayerFadedName);
}

void RoadContent::RegisterTemplates() {
    for (EntityType type : Entity::RoadTypes) {
        for (Road::DamageType damage : kDamageStates) {
            RegisterTemplate(type, damage);
        }
    }
}

RoadDatabase* RoadContent::Install(platform::Transform* parent) {
    EnsureLayers();
    RegisterTemplates();
    platform::ConstructionScope scope;
    // Rows go in as children first; the RoadDatabase component is added to their parent last.
    platform::GameObject* root = platform::GameObject::Create("RoadDatabase", parent);
    for (EntityType type : Entity::RoadTypes) {
        auto* data = platform::GameObject::Create(platform::EnumToString(type), root->GetTransform())
                         ->AddComponent<RoadData>();
        data->m_entityType = type;
        data->m_prefabNormal = TemplateName(type, Road::DamageType::None);
        data->m_prefabWarning = TemplateName(type, Road::DamageType::Warning);
        data->m_prefabDamaged = TemplateName(type, Road::DamageType::Damaged);
        // One bit per open side: a corner is 1 | 4 = 5, which counts 2, and a T is 11, which
        // counts 3.
        data->m_openSideCount = std::popcount(static_cast<unsigned>(RoadMeshes::OpenSides(type)));
        // Build ignores Joined for a demolished piece, so a second mesh would only repeat the
        // first.
        if (type != EntityType::RoadDemolished) {
            for (Road::DamageType damage : kDamageStates) {
                data->m_joinedMeshes[static_cast<size_t>(damage)] =
                    RoadMeshes::Build(type, damage, RoadMeshes::Sides::Joined);
            }
        }
    }
    return root->AddComponent<RoadDatabase>();
}
