/*
 * Picks a level of detail from an object's relative height on screen. SetLods links each renderer
 * to the group with a bit mask of its levels, then measures their combined bounds; SelectLod works
 * from that stored size and reference point, so the bounds must be recalculated when the
 * renderers' extents change.
 */
#include "platform/render/LodGroup.h"

#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace platform {

LodGroup::~LodGroup() {
    ReleaseRenderers();
}

void LodGroup::ReleaseRenderers() {
    for (Level& lod : m_lods) {
        for (const Ref<Renderer>& ref : lod.Renderers) {
            Renderer* renderer = ref.Get();
            // A renderer may since have joined another group, whose link must be left alone.
            if (renderer != nullptr && renderer->GetLodGroup() == this) {
                renderer->m_lodGroup.Reset();
                renderer->m_lodMask = 0;
                renderer->MarkDrawStateChanged();
            }
        }
    }
}

void LodGroup::SetLods(std::vector<Lod> lods) {
    ReleaseRenderers();
    m_lods.clear();
    // The mask has 32 bits, one per level, so further levels are dropped.
    for (size_t level = 0; level < lods.size() && level < 32; ++level) {
        Level& added = m_lods.emplace_back();
        added.TransitionHeight = lods[level].ScreenRelativeTransitionHeight;
        for (Renderer* renderer : lods[level].Renderers) {
            if (renderer == nullptr) {
                continue;
            }
            added.Renderers.emplace_back(renderer);
            // The release above unlinked the old renderers, so each one enters here on first sight
            // and starts with an empty mask. Later levels only add bits: levels 0 and 1 give 1 | 2
            // = 3.
            if (renderer->GetLodGroup() != this) {
                renderer->m_lodGroup = this;
                renderer->m_lodMask = 0;
                renderer->MarkDrawStateChanged();
            }
            renderer->m_lodMask |= 1u << level;
        }
    }
    RecalculateBounds();
}

// The index must be a valid level. Destroyed renderers are left out, so the result can be shorter
// than the list that was set.
std::vector<Renderer*> LodGroup::LodRenderers(int index) const {
    std::vector<Renderer*> live;
    for (const Ref<Renderer>& renderer : m_lods[static_cast<size_t>(index)].Renderers) {
        if (Renderer* target = renderer.Get()) {
            live.push_back(target);
        }
    }
    return live;
}

void LodGroup::RecalculateBounds() {
    bool any = false;
    Bounds total;
    for (const Level& lod : m_lods) {
        for (const Ref<Renderer>& ref : lod.Renderers) {
            const Renderer* renderer = ref.Get();
            Bounds bounds;
            if (renderer == nullptr || !renderer->GetWorldBounds(bounds)) {
                continue;
            }
            if (!any) {
                total = bounds;
                any = true;
            } else {
                total.Encapsulate(bounds);
            }
        }
    }
    // With nothing to measure, the previous size and reference point stay.
    if (!any) {
        return;
    }
    const Transform* transform = GetTransform();
    m_localReferencePoint = transform->InverseTransformPoint(total.center);
    const Vector3 scale = transform->LossyScale();
    const float largestScale = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z), 1e-6f});
    const Vector3 size = total.Size();
    // Stored without scale so that SelectLod can apply the current one: 6 units at scale 2 is kept
    // as 3 and counts as 12 at scale 4. The 1e-6 floor prevents division by zero.
    m_size = std::max({size.x, size.y, size.z}) / largestScale;
}

int LodGroup::SelectLod(const Camera& camera) const {
    if (m_lods.empty()) {
        return -1;
    }
    if (m_forcedLod >= 0) {
        return std::min(m_forcedLod, LodCount() - 1);
    }
    const Transform* transform = GetTransform();
    const Vector3 scale = transform->LossyScale();
    const float worldSize = m_size * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    const Vector3 reference = transform->TransformPoint(m_localReferencePoint);
    const float distance = Vector3::Distance(reference, camera.GetTransform()->Position());
    const float halfHeight = std::tan(camera.FieldOfView() * 0.5f * Mathf::Deg2Rad) * distance;
    // With a 90 degree field of view at distance 10, halfHeight is 10, so a size of 5 gives 5 / 20
    // = 0.25. A camera at the reference point gets infinity and thus level 0.
    const float relativeHeight = halfHeight > 0.0f ? worldSize / (2.0f * halfHeight) : Mathf::Infinity;
    // The first match wins, so transition heights should descend: with 0.5 and 0.2, a height of
    // 0.25 picks level 1 and 0.1 picks none, returned as -1.
    for (int level = 0; level < LodCount(); ++level) {
        if (relativeHeight >= m_lods[static_cast<size_t>(level)].TransitionHeight) {
            return level;
        }
    }
    return -1;
}

int LodGroup::SelectAndRemember(const Camera& camera) {
    m_lastSelected = SelectLod(camera);
    return m_lastSelected;
}

} // namespace platform
