#include "platform/render/CameraDrawCache.h"

#include "platform/render/DrawOrder.h"
#include "platform/render/Renderer.h"
#include "platform/scene/LayerMask.h"

#include <algorithm>

namespace platform {

namespace {

// The draw orders as function objects, so that the sorts and searches inline them.
constexpr auto kOpaque = [](const DrawItem& a, const DrawItem& b) {
    return draw_order::Opaque(a, b);
};
constexpr auto kTransparent = [](const DrawItem& a, const DrawItem& b) {
    return draw_order::Transparent(a, b);
};

bool SameDraw(const DrawItem& a, const DrawItem& b) {
    return a.Order == b.Order && a.SubMesh == b.SubMesh && a.Origin == b.Origin && a.Queue == b.Queue &&
           a.SortDistance == b.SortDistance;
}

void TakeOut(std::vector<DrawItem>& list, std::vector<std::size_t>& positions) {
    if (positions.empty()) {
        return;
    }
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    std::size_t write = positions.front();
    std::size_t next = 0;
    for (std::size_t read = positions.front(); read < list.size(); ++read) {
        if (next < positions.size() && positions[next] == read) {
            ++next;
            continue;
        }
        list[write++] = list[read];
    }
    list.resize(write);
    positions.clear();
}

// Merges the sorted additions into the sorted list from the back, moving each element once.
template <typename Less>
void MergeIn(std::vector<DrawItem>& list, std::vector<DrawItem>& added, Less less) {
    if (added.empty()) {
        return;
    }
    if (!std::is_sorted(added.begin(), added.end(), less)) {
        std::sort(added.begin(), added.end(), less);
    }
    std::size_t i = list.size();
    std::size_t j = added.size();
    list.resize(i + j);
    std::size_t k = list.size();
    while (j > 0) {
        if (i > 0 && less(added[j - 1], list[i - 1])) {
            list[--k] = list[--i];
        } else {
            list[--k] = added[--j];
        }
    }
    added.clear();
}

// Where the list holds the item as it was listed (sort distance set), or the list's end.
std::size_t FindListed(const std::vector<DrawItem>& list, const DrawItem& key, bool transparent) {
    const auto it = transparent ? std::lower_bound(list.begin(), list.end(), key, kTransparent)
                                : std::lower_bound(list.begin(), list.end(), key, kOpaque);
    return it != list.end() && SameDraw(*it, key) ? static_cast<std::size_t>(it - list.begin()) : list.size();
}

// A listed renderer that only moved or changed looks (a driving car) keeps its places: its new items take
// them over with the old sort keys, so the lists stay sorted for the old view until they are re-sorted for
// the new one. False, touching nothing, when the items do not pair up with what is listed.
bool ReplaceInPlace(std::vector<DrawItem>& opaque, std::vector<DrawItem>& transparent,
                    const std::vector<DrawItem>& before, float distance, const std::vector<DrawItem>& after) {
    constexpr std::size_t kMostItems = 8;
    if (before.empty() || before.size() != after.size() || before.size() > kMostItems) {
        return false;
    }
    std::size_t places[kMostItems];
    for (std::size_t i = 0; i < before.size(); ++i) {
        DrawItem key = before[i];
        key.SortDistance = distance;
        const bool inTransparent = draw_order::IsTransparent(key);
        const DrawItem& next = after[i];
        if (next.Queue != key.Queue || next.Order != key.Order || next.SubMesh != key.SubMesh ||
            next.Origin != key.Origin) {
            return false;
        }
        const std::vector<DrawItem>& list = inTransparent ? transparent : opaque;
        places[i] = FindListed(list, key, inTransparent);
        if (places[i] == list.size()) {
            return false;
        }
    }
    for (std::size_t i = 0; i < before.size(); ++i) {
        std::vector<DrawItem>& list = draw_order::IsTransparent(after[i]) ? transparent : opaque;
        DrawItem& slot = list[places[i]];
        const float kept = slot.SortDistance;
        slot = after[i];
        slot.SortDistance = kept;
    }
    return true;
}

// Moves the item at `place` along the otherwise sorted list to where its key belongs; returns that place.
template <typename Less>
std::size_t Reposition(std::vector<DrawItem>& list, std::size_t place, Less less) {
    const DrawItem item = list[place];
    std::size_t i = place;
    for (; i > 0 && less(item, list[i - 1]); --i) {
        list[i] = list[i - 1];
    }
    for (; i + 1 < list.size() && less(list[i + 1], item); ++i) {
        list[i] = list[i + 1];
    }
    list[i] = item;
    return i;
}

// Whether the items after a change pair up with the listed ones: the same draws of the same renderer, in
// the same order, so that each new item can stand for its old one.
bool PairsUp(const std::vector<DrawItem>& before, const std::vector<DrawItem>& after, std::size_t most) {
    if (before.empty() || before.size() != after.size() || before.size() > most) {
        return false;
    }
    for (std::size_t i = 0; i < before.size(); ++i) {
        const DrawItem& was = before[i];
        const DrawItem& next = after[i];
        if (next.Queue != was.Queue || next.Order != was.Order || next.SubMesh != was.SubMesh ||
            next.Origin != was.Origin) {
            return false;
        }
    }
    return true;
}

// The corner of a box farthest along each plane's normal is its centre plus the extents signed like the
// normal; the signs are worked out once per view, and a product with +-1 is exact, so the test gives what
// BoundsUtility::TestPlanesAabb gives.
Vector3 CornerSigns(const Plane& plane) {
    const Vector3& n = plane.normal;
    return {n.x >= 0.0f ? 1.0f : -1.0f, n.y >= 0.0f ? 1.0f : -1.0f, n.z >= 0.0f ? 1.0f : -1.0f};
}

bool Keeps(const Plane& plane, const Vector3& signs, const Bounds& bounds) {
    const Vector3 corner{bounds.center.x + signs.x * bounds.extents.x,
                         bounds.center.y + signs.y * bounds.extents.y,
                         bounds.center.z + signs.z * bounds.extents.z};
    return !(plane.GetDistanceToPoint(corner) < 0.0f);
}

// Starts with the plane that cut the box off last time: what is out of view mostly stays behind the same
// plane while the camera moves, so it costs one plane instead of several.
bool InFrustum(const FrustumPlanes& planes, const std::array<Vector3, 6>& signs, const Bounds& bounds,
               std::uint8_t& cutBy) {
    if (!Keeps(planes[cutBy], signs[cutBy], bounds)) {
        return false;
    }
    for (std::uint8_t i = 0; i < planes.size(); ++i) {
        if (i != cutBy && !Keeps(planes[i], signs[i], bounds)) {
            cutBy = i;
            return false;
        }
    }
    return true;
}

// Sorts a list whose order was right for a nearby view: few items change places, so moving each back
// into place is close to linear; a list that is far off is sorted outright.
template <typename Less>
void Resort(std::vector<DrawItem>& list, Less less) {
    std::size_t budget = 4 * list.size() + 64;
    for (std::size_t i = 1; i < list.size(); ++i) {
        if (!less(list[i], list[i - 1])) {
            continue;
        }
        const DrawItem item = list[i];
        std::size_t j = i;
        for (; j > 0 && less(item, list[j - 1]) && budget > 0; --j, --budget) {
            list[j] = list[j - 1];
        }
        list[j] = item;
        if (budget == 0) {
            std::sort(list.begin(), list.end(), less);
            return;
        }
    }
}

} // namespace

bool CameraDrawCache::Matches(const CameraView& view) const {
    return m_built && view.View == m_view && view.Projection == m_projection &&
           SameExactly(view.Position, m_position) && view.CullingMask == m_cullingMask;
}

bool CameraDrawCache::Passes(const std::vector<DrawItem>& items, const Bounds& bounds) const {
    return !items.empty() && BoundsUtility::TestPlanesAabb(m_planes, bounds) &&
           LayerMask(m_cullingMask).Contains(items.front().Layer);
}

bool CameraDrawCache::Passes(const Renderer& renderer) const {
    return !renderer.m_listedItems.empty() &&
           InFrustum(m_planes, m_planeSigns, renderer.m_listedBounds, renderer.m_cutBy) &&
           LayerMask(m_cullingMask).Contains(renderer.m_listedItems.front().Layer);
}

bool CameraDrawCache::PassesInLayer(const Renderer& renderer) const {
    return !renderer.m_listedItems.empty() &&
           LayerMask(m_cullingMask).Contains(renderer.m_listedItems.front().Layer);
}

bool CameraDrawCache::PassesInCell(const Renderer& renderer) const {
    const auto cell = static_cast<std::size_t>(renderer.m_gridCell);
    const CellView seen =
        renderer.m_gridCell >= 0 && cell < m_cellViews.size() ? m_cellViews[cell] : CellView::Cut;
    switch (seen) {
    case CellView::Outside:
        return false;
    case CellView::Inside:
        return PassesInLayer(renderer);
    case CellView::Cut:
        break;
    }
    return Passes(renderer);
}

CameraDrawCache::CellView CameraDrawCache::SeeCell(const RendererGrid::Cell& cell) const {
    if (!cell.HasBox) {
        return CellView::Cut;
    }
    // A margin well above the rounding of a box's corners keeps the answer the one each box would get.
    constexpr float kMargin = 0.01f;
    const Vector3 center = (cell.Min + cell.Max) * 0.5f;
    const Vector3 extents = (cell.Max - cell.Min) * 0.5f;
    bool inside = true;
    for (std::size_t i = 0; i < m_planes.size(); ++i) {
        const Vector3& s = m_planeSigns[i];
        const Vector3 far{center.x + s.x * extents.x, center.y + s.y * extents.y, center.z + s.z * extents.z};
        if (m_planes[i].GetDistanceToPoint(far) < -kMargin) {
            return CellView::Outside;
        }
        const Vector3 near{center.x - s.x * extents.x, center.y - s.y * extents.y,
                           center.z - s.z * extents.z};
        inside = inside && m_planes[i].GetDistanceToPoint(near) > kMargin;
    }
    return inside ? CellView::Inside : CellView::Cut;
}

float CameraDrawCache::Distance(const Bounds& bounds) const {
    return (bounds.center - m_position).SqrMagnitude();
}

void CameraDrawCache::Add(const std::vector<DrawItem>& items, const Bounds& bounds) {
    const float distance = Distance(bounds);
    for (const DrawItem& item : items) {
        DrawItem& added =
            (draw_order::IsTransparent(item) ? m_addTransparent : m_addOpaque).emplace_back(item);
        added.SortDistance = distance;
    }
    items.front().Source->m_listedCount += static_cast<int>(items.size());
}

void CameraDrawCache::Update(const CameraView& view, const RendererGrid& grid,
                             std::span<const DrawListChange> changes, std::uint64_t stamp) {
    if (!m_built) {
        Follow(view, grid, stamp);
        return;
    }
    if (Matches(view)) {
        Apply(changes);
        return;
    }
    // What is gone leaves first; what changed leaves or keeps its places, and is culled again with the rest.
    Apply(changes, ChangeUse::BeforeRecull);
    Follow(view, grid, stamp);
}

void CameraDrawCache::SetView(const CameraView& view, const RendererGrid& grid) {
    m_view = view.View;
    m_projection = view.Projection;
    m_position = view.Position;
    m_cullingMask = view.CullingMask;
    m_planes = BoundsUtility::PlanesFromMatrix(view.Projection * view.View);
    for (std::size_t i = 0; i < m_planes.size(); ++i) {
        m_planeSigns[i] = CornerSigns(m_planes[i]);
    }
    const std::vector<RendererGrid::Cell>& cells = grid.Cells();
    m_cellViews.resize(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        m_cellViews[i] =
            i == static_cast<std::size_t>(RendererGrid::kLooseCell) ? CellView::Cut : SeeCell(cells[i]);
    }
    m_built = true;
}

void CameraDrawCache::Follow(const CameraView& view, const RendererGrid& grid, std::uint64_t stamp) {
    SetView(view, grid);
    Recull(m_opaque, stamp);
    Recull(m_transparent, stamp);
    GatherEntering(grid, stamp);
    CommitEdits();
}

void CameraDrawCache::Recull(std::vector<DrawItem>& list, std::uint64_t stamp) {
    // A renderer's items pass or fail together; the stamp also tells GatherEntering it was listed.
    std::size_t write = 0;
    for (std::size_t read = 0; read < list.size(); ++read) {
        const Renderer& renderer = *list[read].Source;
        if (renderer.m_cullStamp != stamp) {
            renderer.m_cullStamp = stamp;
            renderer.m_cullPasses = PassesInCell(renderer);
        }
        if (!renderer.m_cullPasses) {
            --renderer.m_listedCount;
            continue;
        }
        if (write != read) {
            list[write] = list[read];
        }
        list[write++].SortDistance = Distance(renderer.m_listedBounds);
    }
    list.resize(write);
    if (&list == &m_opaque) {
        Resort(list, kOpaque);
    } else {
        Resort(list, kTransparent);
    }
}

void CameraDrawCache::GatherEntering(const RendererGrid& grid, std::uint64_t stamp) {
    // Sorting small keys and copying each item once is several times faster than sorting the items.
    m_opaqueKeys.clear();
    m_transparentKeys.clear();
    const std::vector<RendererGrid::Cell>& cells = grid.Cells();
    for (std::size_t cell = 0; cell < cells.size(); ++cell) {
        const CellView seen = m_cellViews[cell];
        if (seen == CellView::Outside) {
            continue;
        }
        for (const Renderer* renderer : cells[cell].Members) {
            if (renderer->m_cullStamp == stamp ||
                !(seen == CellView::Inside ? PassesInLayer(*renderer) : Passes(*renderer))) {
                continue;
            }
            AddEntering(*renderer);
        }
    }
    Gather(m_opaqueKeys, m_addOpaque, 1.0f);
    Gather(m_transparentKeys, m_addTransparent, -1.0f);
}

void CameraDrawCache::AddEntering(const Renderer& renderer) {
    const float distance = Distance(renderer.m_listedBounds);
    for (const DrawItem& item : renderer.m_listedItems) {
        const bool transparent = draw_order::IsTransparent(item);
        // Transparent items sort far to near: the negated distance keeps one comparison for both.
        (transparent ? m_transparentKeys : m_opaqueKeys)
            .push_back({item.Queue, transparent ? -distance : distance, item.Order, item.SubMesh, &item});
    }
    renderer.m_listedCount += static_cast<int>(renderer.m_listedItems.size());
}

void CameraDrawCache::Gather(std::vector<SortKey>& keys, std::vector<DrawItem>& out, float sign) {
    std::sort(keys.begin(), keys.end(), [](const SortKey& a, const SortKey& b) {
        if (a.Queue != b.Queue) {
            return a.Queue < b.Queue;
        }
        if (a.Distance != b.Distance) {
            return a.Distance < b.Distance;
        }
        return a.Order != b.Order ? a.Order < b.Order : a.SubMesh < b.SubMesh;
    });
    out.resize(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        out[i] = *keys[i].Item;
        out[i].SortDistance = keys[i].Distance * sign;
    }
}

void CameraDrawCache::MarkRemoved(const std::vector<DrawItem>& items, const Bounds& bounds, bool gone) {
    const float distance = Distance(bounds);
    for (DrawItem key : items) {
        key.SortDistance = distance;
        const bool transparent = draw_order::IsTransparent(key);
        const std::size_t place = FindListed(transparent ? m_transparent : m_opaque, key, transparent);
        if (place == (transparent ? m_transparent : m_opaque).size()) {
            continue;
        }
        (transparent ? m_removeTransparent : m_removeOpaque).push_back(place);
        if (!gone) {
            --key.Source->m_listedCount;
        }
    }
}

bool CameraDrawCache::MoveInPlace(const DrawListChange& before, const DrawListChange& after) {
    constexpr std::size_t kMostItems = 8;
    if (after.Gone || !PairsUp(before.Before, after.After, kMostItems) ||
        !Passes(after.After, after.AfterBounds)) {
        return false;
    }
    const std::size_t count = before.Before.size();
    std::size_t places[kMostItems];
    bool inTransparent[kMostItems];
    const float was = Distance(before.BeforeBounds);
    for (std::size_t i = 0; i < count; ++i) {
        DrawItem key = before.Before[i];
        key.SortDistance = was;
        inTransparent[i] = draw_order::IsTransparent(key);
        const std::vector<DrawItem>& list = inTransparent[i] ? m_transparent : m_opaque;
        places[i] = FindListed(list, key, inTransparent[i]);
        if (places[i] == list.size()) {
            return false;
        }
    }
    // The lists stay sorted in between: moving one item shifts the places of the others it passes by one.
    const float now = Distance(after.AfterBounds);
    for (std::size_t i = 0; i < count; ++i) {
        std::vector<DrawItem>& list = inTransparent[i] ? m_transparent : m_opaque;
        const std::size_t from = places[i];
        list[from] = after.After[i];
        list[from].SortDistance = now;
        const std::size_t to =
            inTransparent[i] ? Reposition(list, from, kTransparent) : Reposition(list, from, kOpaque);
        for (std::size_t j = i + 1; j < count; ++j) {
            if (inTransparent[j] != inTransparent[i]) {
                continue;
            }
            if (from < places[j] && places[j] <= to) {
                --places[j];
            } else if (to <= places[j] && places[j] < from) {
                ++places[j];
            }
        }
    }
    return true;
}

void CameraDrawCache::Apply(std::span<const DrawListChange> changes, ChangeUse use) {
    if (changes.empty()) {
        return;
    }
    // A renderer changed several times counts once: what it had before the first change goes out, what
    // it has after the last comes in. Only its last change can say it is gone.
    m_groups.clear();
    for (std::size_t i = 0; i < changes.size(); ++i) {
        m_groups.emplace_back(changes[i].RendererId, i);
    }
    std::sort(m_groups.begin(), m_groups.end());
    // Renderers that only moved (a driving car) move along the lists first, before the places of what
    // goes out are taken: moving shifts the items between a renderer's old and new places.
    m_movedGroups.assign(m_groups.size(), false);
    if (use == ChangeUse::TakeOutAndPutIn) {
        for (std::size_t first = 0; first < m_groups.size();) {
            std::size_t last = first;
            while (last + 1 < m_groups.size() && m_groups[last + 1].first == m_groups[first].first) {
                ++last;
            }
            m_movedGroups[first] =
                MoveInPlace(changes[m_groups[first].second], changes[m_groups[last].second]);
            first = last + 1;
        }
    }
    for (std::size_t first = 0; first < m_groups.size();) {
        std::size_t last = first;
        while (last + 1 < m_groups.size() && m_groups[last + 1].first == m_groups[first].first) {
            ++last;
        }
        const DrawListChange& before = changes[m_groups[first].second];
        const DrawListChange& after = changes[m_groups[last].second];
        if (m_movedGroups[first]) {
            first = last + 1;
            continue;
        }
        if (use == ChangeUse::BeforeRecull && !after.Gone &&
            ReplaceInPlace(m_opaque, m_transparent, before.Before, Distance(before.BeforeBounds),
                           after.After)) {
            first = last + 1;
            continue;
        }
        MarkRemoved(before.Before, before.BeforeBounds, after.Gone);
        if (use == ChangeUse::TakeOutAndPutIn && Passes(after.After, after.AfterBounds)) {
            Add(after.After, after.AfterBounds);
        }
        first = last + 1;
    }
    CommitEdits();
}

void CameraDrawCache::CommitEdits() {
    TakeOut(m_opaque, m_removeOpaque);
    TakeOut(m_transparent, m_removeTransparent);
    MergeIn(m_opaque, m_addOpaque, kOpaque);
    MergeIn(m_transparent, m_addTransparent, kTransparent);
}

void CameraDrawCache::Release() {
    for (const auto* list : {&m_opaque, &m_transparent}) {
        for (const DrawItem& item : *list) {
            --item.Source->m_listedCount;
        }
    }
    m_opaque.clear();
    m_transparent.clear();
    m_built = false;
}

} // namespace platform
