#pragma once

#include "platform/render/DrawItem.h"
#include "platform/render/Shader.h"

namespace platform {

// The order draws reach the backend in: by queue, then opaque front to back and transparent back to
// front, scene items before the others at equal distance, then creation order. Every scene item has its
// own (creation order, sub-mesh) pair, so the order is total and lists kept sorted between frames come
// out exactly as a fresh sort would.
namespace draw_order {

inline bool IsTransparent(const DrawItem& item) {
    return item.Queue > kRenderQueueLastOpaque;
}

inline int OriginRank(const DrawItem& item) {
    return item.Origin == DrawSource::Scene ? 0 : 1;
}

inline bool TieBreak(const DrawItem& a, const DrawItem& b) {
    if (OriginRank(a) != OriginRank(b)) {
        return OriginRank(a) < OriginRank(b);
    }
    return a.Order != b.Order ? a.Order < b.Order : a.SubMesh < b.SubMesh;
}

inline bool Opaque(const DrawItem& a, const DrawItem& b) {
    if (a.Queue != b.Queue) {
        return a.Queue < b.Queue;
    }
    if (a.SortDistance != b.SortDistance) {
        return a.SortDistance < b.SortDistance;
    }
    return TieBreak(a, b);
}

inline bool Transparent(const DrawItem& a, const DrawItem& b) {
    if (a.Queue != b.Queue) {
        return a.Queue < b.Queue;
    }
    if (a.SortDistance != b.SortDistance) {
        return a.SortDistance > b.SortDistance;
    }
    return TieBreak(a, b);
}

} // namespace draw_order

} // namespace platform
