#pragma once

#include "core/Vector2i.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

#include <memory>

class Road;

// The visible piece of one road: an instance of the template for the road's type and damage state. Game
// code writes the desired look at any time; ApplySettings pushes only what changed, once per frame. While
// the piece and its neighbours are at rest and each open side meets one of them, it shows the piece's
// joined mesh (RoadData), which leaves out the faces those neighbours hide.
class RoadModel {
public:
    static constexpr int OutlineIndexNone = -1;
    // The road surface above the ground plane.
    static constexpr float Height = 0.0625f;
    static constexpr const char* kLayerDefaultName = "Road";
    static constexpr const char* kLayerFadedName = "RoadFaded";

    RoadModel() = default;
    RoadModel(const RoadModel&) = delete;
    RoadModel& operator=(const RoadModel&) = delete;
    ~RoadModel() = default;

    // Rebuilds the model for the road's current type and damage state.
    void Set(Road* road);
    // How a cleared model leaves: taken off the road at once, as a new model follows in the same frame, or
    // left under a road that goes itself, so that it goes with the road.
    enum class Leaving { OffTheRoad, WithTheRoad };
    void Clear(Leaving leaving = Leaving::OffTheRoad);
    void ApplySettings();

    bool IsValid() const { return m_road != nullptr; }
    // The template instance; null while empty or when the road's type has no template.
    platform::GameObject* RootObject() const { return m_modelRoot.Get(); }
    platform::MeshRenderer* Renderer() const { return m_meshRenderer.Get(); }
    platform::MeshFilter* MeshFilter() const { return m_meshFilter.Get(); }
    bool ShowsJoinedMesh() const { return m_joined; }

    // Desired settings.
    platform::Vector3 LocalPosition;
    bool SunEnabled = true;
    platform::Color TintColor;
    int OutlineIndex = OutlineIndexNone;
    bool Faded = false;
    float QuakeHeight = 0.0f;

private:
    void ApplyPosition();
    void ApplyOutline();
    void ApplyFaded();
    void ApplySunAndTint();
    void SetMeshLayer(int layer);
    // Where the model stands as last applied: not lifted or shaken.
    void ApplyJoin();
    bool AtRest() const;
    bool JoinsNeighbours() const;
    void UpdateJoin();
    // The neighbours of the road's tile, whose joins depend on this road.
    void UpdateNeighbourJoins(Vector2i tilePos) const;

    Road* m_road = nullptr;
    platform::Ref<platform::GameObject> m_modelRoot;
    platform::Vector3 m_localPosition;
    bool m_sunEnabled = true;
    platform::Color m_tintColor;
    platform::Ref<platform::MeshRenderer> m_meshRenderer;
    platform::SharedPropertyBlock m_propertyBlock;
    int m_outlineIndex = OutlineIndexNone;
    bool m_faded = false;
    platform::Ref<platform::MeshFilter> m_meshFilter;
    float m_quakeHeight = 0.0f;
    int m_layerDefault = -1;
    int m_layerFaded = -1;
    std::shared_ptr<platform::Mesh> m_wholeMesh;
    std::shared_ptr<platform::Mesh> m_joinedMesh;
    bool m_joined = false;
    bool m_joinPending = false;
};
