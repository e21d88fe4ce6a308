/*
 * Keeps the visible piece of a road in step with what game code asks for. Set instantiates the
 * template and resets most of the look, ApplySettings compares the public desired values with the
 * private applied ones and pushes the differences, and Clear undoes outline and fading before it
 * lets go of the objects. The choice between whole and joined mesh depends on the adjacent roads
 * too, so a model that starts or stops resting, arrives or leaves also makes its neighbours choose
 * again.
 */
#include "map/RoadModel.h"

#include "map/Map.h"
#include "map/MapServices.h"
#include "map/Road.h"
#include "map/RoadData.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/LayerMask.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/scene/Transform.h"
#include "render/GameMaterials.h"

#include <array>
#include <memory>
#include <string>

namespace {

// Damaged wins over the warning state. The result points into the road's RoadData, so it is
// borrowed, and it is null when the road has no data.
const std::string* TemplateFor(const Road& road) {
    const RoadData* data = road.m_roadData;
    if (data == nullptr) {
        return nullptr;
    }
    if (road.IsDamaged()) {
        return &data->m_prefabDamaged;
    }
    return road.IsDamageWarning() ? &data->m_prefabWarning : &data->m_prefabNormal;
}

constexpr std::array<Vector2i, 4> kNeighbourOffsets{{{-1, 0}, {1, 0}, {0, -1}, {0, 1}}};

// Follows the same order of precedence as TemplateFor, so that the joined mesh belongs to the same
// damage state as the instantiated template.
std::shared_ptr<platform::Mesh> JoinedMeshFor(const Road& road) {
    const RoadData* data = road.m_roadData;
    if (data == nullptr) {
        return nullptr;
    }
    const auto damage = static_cast<size_t>(road.IsDamaged()         ? Road::DamageType::Damaged
                                            : road.IsDamageWarning() ? Road::DamageType::Warning
                                                                     : Road::DamageType::None);
    return data->m_joinedMeshes[damage];
}

} // namespace

void RoadModel::Set(Road* road) {
    // The layers are looked up before Clear, which may need the default layer to take a faded old
    // model back.
    m_layerDefault = platform::LayerMask::NameToLayer(kLayerDefaultName);
    m_layerFaded = platform::LayerMask::NameToLayer(kLayerFadedName);
    // Runs while m_road still names the previous road, as Clear works on that one.
    Clear();
    m_road = road;
    const std::string* templateName = TemplateFor(*road);
    if (templateName != nullptr && !templateName->empty()) {
        m_modelRoot = platform::Instantiate(*templateName, road->GetTransform());
    }
    if (platform::GameObject* root = m_modelRoot.Get()) {
        m_meshRenderer = root->GetComponent<platform::MeshRenderer>();
        m_meshFilter = root->GetComponent<platform::MeshFilter>();
        root->GetTransform()->SetLocalPosition(platform::Vector3::Zero());
    }
    if (platform::MeshFilter* filter = m_meshFilter.Get()) {
        // Kept so that UpdateJoin can put the template's own mesh back when the piece stops
        // joining.
        m_wholeMesh = filter->SharedMesh();
        m_joinedMesh = JoinedMeshFor(*road);
    }
    if (platform::MeshRenderer* renderer = m_meshRenderer.Get()) {
        m_propertyBlock = GameMaterials::InitRendererMaterial(*renderer, ShaderType::Standard, true);
    }
    // Without a renderer, or when the material set-up yields no block, these fallbacks supply one,
    // because ApplySunAndTint writes to the block without a null check.
    if (m_propertyBlock == nullptr) {
        m_propertyBlock = GameMaterials::CreatePropertyBlock();
    }
    if (m_propertyBlock == nullptr) {
        m_propertyBlock = platform::MakeSharedPropertyBlock();
    }
    // Desired and applied values are reset together, so the next ApplySettings sees no difference
    // in them. Faded is left alone: Clear has reset m_faded, so a road that should be faded gets
    // its new model faded at the next apply.
    m_localPosition = LocalPosition = platform::Vector3::Zero();
    m_sunEnabled = SunEnabled = true;
    m_tintColor = TintColor = GameMaterials::TintColorNoEffect;
    m_outlineIndex = OutlineIndex = OutlineIndexNone;
    m_joinPending = true;
    // A new road takes its tile after its first model: that one joins at the first apply.
    if (Map::Instance != nullptr && Map::Instance->GetRoad(road->TilePos()) == road) {
        // A road already on its tile, as when its model is rebuilt, joins right away and does not
        // show the whole mesh until the next apply.
        ApplyJoin();
    }
}

void RoadModel::Clear(Leaving leaving) {
    if (m_road == nullptr) {
        return;
    }
    // Outline and fading are registered with MapServices by renderer and mesh filter, so they have
    // to be removed while both references are still held.
    if (m_outlineIndex != OutlineIndexNone) {
        MapServices::RemoveOutline(m_meshRenderer.Get());
        m_outlineIndex = OutlineIndexNone;
    }
    if (m_faded) {
        SetMeshLayer(m_layerDefault);
        MapServices::RemoveFadedMesh(m_meshFilter.Get());
        m_faded = false;
    }
    if (platform::GameObject* root = m_modelRoot.Get()) {
        if (leaving == Leaving::OffTheRoad) {
            root->GetTransform()->SetParent(nullptr);
        }
        // Under a road that goes, the model goes with the road's own destroy, one tree instead of two.
        if (leaving == Leaving::OffTheRoad || root->GetTransform()->Parent() != m_road->GetTransform()) {
            platform::Destroy(root);
        }
    }
    // Read before m_road is dropped; the neighbour update at the end needs the tile.
    const Vector2i tilePos = m_road->TilePos();
    m_modelRoot = nullptr;
    m_meshRenderer = nullptr;
    m_meshFilter = nullptr;
    m_propertyBlock = nullptr;
    m_wholeMesh = nullptr;
    m_joinedMesh = nullptr;
    m_joined = false;
    m_joinPending = false;
    m_road = nullptr;
    // A road that goes has left the map's tiles: its neighbours no longer meet anything there.
    if (leaving == Leaving::WithTheRoad) {
        // A model taken off with OffTheRoad skips this, since the ApplyJoin of the model that
        // follows updates the neighbours.
        UpdateNeighbourJoins(tilePos);
    }
}

void RoadModel::ApplySettings() {
    if (m_road == nullptr) {
        return;
    }
    // Position goes first because the join test reads the applied position, not the desired one.
    ApplyPosition();
    ApplyJoin();
    ApplyOutline();
    ApplyFaded();
    ApplySunAndTint();
}

void RoadModel::ApplyPosition() {
    if (LocalPosition == m_localPosition && QuakeHeight == m_quakeHeight) {
        return;
    }
    // Taken before the applied values are overwritten. Joins depend on resting or not, so a quake
    // height going from 0 to 0.1 brings back the whole meshes here and next door, while 0.1 to 0.2
    // just moves the piece.
    const bool wasAtRest = AtRest();
    m_localPosition = LocalPosition;
    m_quakeHeight = QuakeHeight;
    if (platform::GameObject* root = m_modelRoot.Get()) {
        root->GetTransform()->SetLocalPosition(m_localPosition +
                                               platform::Vector3(0.0f, m_quakeHeight, 0.0f));
    }
    if (AtRest() != wasAtRest) {
        UpdateJoin();
        UpdateNeighbourJoins(m_road->TilePos());
    }
}

// Does the first join of a new model once; later changes of rest come through ApplyPosition.
void RoadModel::ApplyJoin() {
    if (!m_joinPending) {
        return;
    }
    m_joinPending = false;
    UpdateJoin();
    UpdateNeighbourJoins(m_road->TilePos());
}

bool RoadModel::AtRest() const {
    return m_localPosition == platform::Vector3::Zero() && m_quakeHeight == 0.0f;
}

// Needs m_road set, which UpdateJoin checks first. One neighbour off its rest position is enough
// to refuse, since the gap would show the faces the joined mesh leaves out. A piece with two open
// sides joins with two resting neighbours, but not with one.
bool RoadModel::JoinsNeighbours() const {
    const Map* map = Map::Instance;
    if (map == nullptr || m_road->m_roadData == nullptr) {
        return false;
    }
    int neighbours = 0;
    for (const Vector2i offset : kNeighbourOffsets) {
        const Road* neighbour = map->GetRoad(m_road->TilePos() + offset);
        if (neighbour == nullptr) {
            continue;
        }
        if (!neighbour->Model().AtRest()) {
            return false;
        }
        ++neighbours;
    }
    // The pieces open exactly toward their neighbours, but for a highway's end, which is open toward nothing.
    return neighbours == m_road->m_roadData->m_openSideCount;
}

// Swaps the mesh of this model alone and tells no one, so neighbours can be updated from here and
// there without calling each other in circles. Without a joined mesh the whole one stays.
void RoadModel::UpdateJoin() {
    platform::MeshFilter* filter = m_meshFilter.Get();
    if (m_road == nullptr || filter == nullptr || m_joinedMesh == nullptr) {
        return;
    }
    const bool joined = AtRest() && JoinsNeighbours();
    if (joined == m_joined) {
        return;
    }
    m_joined = joined;
    filter->SetSharedMesh(joined ? m_joinedMesh : m_wholeMesh);
}

// Takes the tile as an argument because Clear calls it after m_road has been set to null.
void RoadModel::UpdateNeighbourJoins(Vector2i tilePos) const {
    const Map* map = Map::Instance;
    // An unload takes every road: nothing is drawn before it ends.
    if (map == nullptr || map->IsUnloading()) {
        return;
    }
    for (const Vector2i offset : kNeighbourOffsets) {
        if (Road* neighbour = map->GetRoad(tilePos + offset); neighbour != nullptr && neighbour != m_road) {
            neighbour->Model().UpdateJoin();
        }
    }
}

// A change from one index to another goes straight to AddOutline with the new index; RemoveOutline
// is kept for the change to none.
void RoadModel::ApplyOutline() {
    if (OutlineIndex == m_outlineIndex) {
        return;
    }
    m_outlineIndex = OutlineIndex;
    if (m_outlineIndex == OutlineIndexNone) {
        MapServices::RemoveOutline(m_meshRenderer.Get());
    } else {
        MapServices::AddOutline(m_meshRenderer.Get(), m_outlineIndex);
    }
}

void RoadModel::ApplyFaded() {
    if (Faded == m_faded) {
        return;
    }
    m_faded = Faded;
    if (m_faded) {
        // Layer and registration change together in both directions; Clear relies on m_faded
        // standing for both.
        SetMeshLayer(m_layerFaded);
        MapServices::AddFadedMesh(m_meshFilter.Get());
    } else {
        SetMeshLayer(m_layerDefault);
        MapServices::RemoveFadedMesh(m_meshFilter.Get());
    }
}

void RoadModel::ApplySunAndTint() {
    if (SunEnabled == m_sunEnabled && TintColor == m_tintColor) {
        return;
    }
    m_sunEnabled = SunEnabled;
    m_tintColor = TintColor;
    // The block is updated even when there is no renderer to hand it to. It is not null here: Set
    // supplies one, and ApplySettings returns early after a Clear.
    m_propertyBlock->SetFloat(GameMaterials::ShaderPropEnableSun, m_sunEnabled ? 1.0f : 0.0f);
    m_propertyBlock->SetColor(GameMaterials::ShaderPropTintColor, m_tintColor);
    if (platform::MeshRenderer* renderer = m_meshRenderer.Get()) {
        renderer->SetSharedPropertyBlock(m_propertyBlock);
    }
}

void RoadModel::SetMeshLayer(int layer) {
    platform::MeshFilter* filter = m_meshFilter.Get();
    // A negative layer, which the fields hold until Set looks the names up, leaves the object on
    // its present layer.
    if (filter != nullptr && layer >= 0) {
        filter->GetGameObject()->SetLayer(layer);
    }
}
