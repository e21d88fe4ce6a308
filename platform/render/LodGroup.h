#pragma once

#include "platform/math/Vector3.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Component.h"

#include <vector>

namespace platform {

class Camera;

struct Lod {
    // The level is used while the group's height on screen, as a share of the screen height, is at least
    // this value. Levels go from the most detailed (highest threshold) down.
    float ScreenRelativeTransitionHeight = 0.0f;
    std::vector<Renderer*> Renderers;
};

// Levels of detail: each camera draws only the renderers of the level it selects, none when the group is
// smaller on screen than the last threshold. A forced level wins for every camera.
class LodGroup : public Component {
public:
    static constexpr int kAutomatic = -1;

    ~LodGroup() override;

    // Takes over the renderers' membership and recalculates the bounds.
    void SetLods(std::vector<Lod> lods);
    int LodCount() const { return static_cast<int>(m_lods.size()); }
    float TransitionHeight(int index) const { return m_lods[static_cast<size_t>(index)].TransitionHeight; }
    // The live renderers of a level.
    std::vector<Renderer*> LodRenderers(int index) const;

    // kAutomatic (-1) returns to selection by size; a level past the last one is clamped to it.
    void ForceLod(int index) { m_forcedLod = index; }
    int ForcedLod() const { return m_forcedLod; }

    // The group's extent in local space: the size is the largest side of the box around its renderers.
    void RecalculateBounds();
    float Size() const { return m_size; }
    void SetSize(float size) { m_size = size; }
    Vector3 LocalReferencePoint() const { return m_localReferencePoint; }
    void SetLocalReferencePoint(Vector3 point) { m_localReferencePoint = point; }

    // The level this camera draws, or -1 when the group is culled.
    int SelectLod(const Camera& camera) const;
    // What the last camera to look at the group selected (-1 before any).
    int LastSelectedLod() const { return m_lastSelected; }

private:
    friend class Renderer;
    friend class RenderSystem;

    void ReleaseRenderers();
    int SelectAndRemember(const Camera& camera);

    struct Level {
        float TransitionHeight = 0.0f;
        std::vector<Ref<Renderer>> Renderers;
    };

    std::vector<Level> m_lods;
    float m_size = 1.0f;
    Vector3 m_localReferencePoint;
    int m_forcedLod = kAutomatic;
    int m_lastSelected = -1;
};

} // namespace platform
