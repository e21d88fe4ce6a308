/*
 * Chooses for each piece of UI geometry a batch it can join without changing what blends over
 * what. Place searches back from the newest batch and opens a new one when no batch within reach
 * has the key. Batches must be drawn from first to last, and geometry placed in painting order.
 */
#include "platform/sdl/GlUiBatches.h"

#include <algorithm>

namespace platform::sdl {

namespace {

UiArea Union(const UiArea& a, const UiArea& b) {
    return {std::min(a.X0, b.X0), std::min(a.Y0, b.Y0), std::max(a.X1, b.X1), std::max(a.Y1, b.Y1)};
}

} // namespace

bool GlUiBatches::Overlaps(const Batch& batch, const std::optional<UiArea>& area) {
    if (!area || !batch.Bounds) {
        return true;
    }
    if (!batch.Bounds->Overlaps(*area)) {
        return false;
    }
    // The bounds are only a quick rejection: two areas in opposite corners have bounds that also
    // cover the gap between them.
    return std::any_of(batch.Areas.begin(), batch.Areas.end(),
                       [&](const UiArea& queued) { return queued.Overlaps(*area); });
}

std::size_t GlUiBatches::FirstFree(const std::optional<UiArea>& area) const {
    for (std::size_t i = m_used; i > 0; --i) {
        if (Overlaps(m_batches[i - 1], area)) {
            // The overlapped batch itself may still be joined, since its triangles draw in the
            // order they were added.
            return i - 1;
        }
    }
    return 0;
}

SpriteGeometry& GlUiBatches::Place(const UiBatchKey& key, const std::optional<UiArea>& area) {
    const std::size_t first = FirstFree(area);
    std::size_t chosen = m_used;
    for (std::size_t i = m_used; i > first; --i) {
        if (m_batches[i - 1].Key == key) {
            chosen = i - 1;
            break;
        }
    }
    if (chosen == m_used) {
        if (m_used == m_batches.size()) {
            m_batches.emplace_back();
        }
        Batch& fresh = m_batches[m_used++];
        fresh.Key = key;
        fresh.Geometry.Clear();
        fresh.Areas.clear();
        fresh.Bounds = area;
        if (area) {
            fresh.Areas.push_back(*area);
        }
        return fresh.Geometry;
    }
    Batch& batch = m_batches[chosen];
    if (!area) {
        // Once unknown, the bounds stay so until the batch is reused.
        batch.Bounds.reset();
    } else if (batch.Bounds) {
        batch.Bounds = Union(*batch.Bounds, *area);
    }
    if (area) {
        batch.Areas.push_back(*area);
    }
    return batch.Geometry;
}

void GlUiBatches::Clear() {
    m_used = 0;
}

} // namespace platform::sdl
