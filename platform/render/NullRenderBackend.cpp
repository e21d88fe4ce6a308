/*
 * Builds a record of the frame in m_frame as calls come in and moves it to m_last at Present. The
 * query methods read m_last, so a question asked mid-frame is answered for the frame before. Draws
 * and clears are credited to the camera begun last, which is why BeginCamera has to come first.
 * Draw totals are kept at all times, but per-draw records exist only while m_recordDraws is on,
 * and the queries by origin or by renderer rest on those. Resource counts run on across frames.
 */
#include "platform/render/NullRenderBackend.h"

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTexture.h"
#include "platform/scene/Log.h"

namespace platform {

namespace {

std::uint64_t TextureId(const RenderTexture* texture) {
    return texture != nullptr ? texture->Id() : 0;
}

} // namespace

void NullRenderBackend::BeginFrame(const FrameInfo& frame) {
    // Starting from an empty record drops whatever an earlier frame collected without reaching
    // Present.
    m_frame = FrameRecord();
    m_frame.FrameIndex = frame.FrameIndex;
    m_frame.ScreenWidth = frame.ScreenWidth;
    m_frame.ScreenHeight = frame.ScreenHeight;
    m_frame.Ambient = frame.Ambient;
    m_frame.LightCount = static_cast<int>(frame.Lights.size());
}

void NullRenderBackend::BeginCamera(const CameraView& view) {
    CameraRecord& record = m_frame.Cameras.emplace_back();
    record.Source = view.Source;
    record.TargetId = TextureId(view.Target);
    record.PixelRect = view.PixelRect;
    // The target is marked although nothing is rendered into it; Blit does the same for its
    // destination.
    if (view.Target != nullptr) {
        view.Target->MarkCreated();
    }
}

// Looks at the latest record only: a view whose camera was not the last to begin gets null, and
// the callers then count nothing. The pointer is good until the next BeginCamera, as growing the
// vector can move the records.
CameraRecord* NullRenderBackend::Current(const CameraView& view) {
    if (m_frame.Cameras.empty() || m_frame.Cameras.back().Source != view.Source) {
        return nullptr;
    }
    return &m_frame.Cameras.back();
}

void NullRenderBackend::Draw(const CameraView& view, std::span<const DrawItem> items) {
    CameraRecord* record = Current(view);
    if (record == nullptr) {
        return;
    }
    // Counted ahead of the recording check, so both totals stay right with recording off. This one
    // is never reset, while DrawTotal starts at 0 with each camera record.
    m_totalDraws += items.size();
    record->DrawTotal += static_cast<int>(items.size());
    if (!m_recordDraws) {
        return;
    }
    for (const DrawItem& item : items) {
        Record(*record, item);
    }
}

void NullRenderBackend::DrawMerged(const CameraView& view, std::span<const DrawItem> first,
                                   std::span<const DrawItem> second, DrawLess less) {
    CameraRecord* record = Current(view);
    if (record == nullptr) {
        return;
    }
    const std::size_t count = first.size() + second.size();
    m_totalDraws += count;
    record->DrawTotal += static_cast<int>(count);
    if (!m_recordDraws) {
        return;
    }
    // Ties go to the first list, as std::merge takes them.
    std::size_t i = 0;
    std::size_t j = 0;
    // With first holding keys 1, 3 and second holding 1, 2, the records come out as 1 (first), 1
    // (second), 2, 3. The end test on i comes before the comparison, so first[i] is not read once
    // that list has run out.
    while (i < first.size() || j < second.size()) {
        const bool fromSecond = i == first.size() || (j < second.size() && less(second[j], first[i]));
        Record(*record, fromSecond ? second[j++] : first[i++]);
    }
}

void NullRenderBackend::Record(CameraRecord& record, const DrawItem& item) {
    DrawRecord& draw = record.Draws.emplace_back();
    draw.Source = item.Source;
    draw.MaterialUsed = item.MaterialUsed;
    draw.Origin = item.Origin;
    // An item without geometry is still recorded, with mesh id 0 and no vertices.
    draw.MeshId = item.Geometry != nullptr ? item.Geometry->Id() : 0;
    draw.VertexCount = item.Geometry != nullptr ? item.Geometry->VertexCount() : 0;
    draw.SubMesh = item.SubMesh;
    draw.Layer = item.Layer;
    draw.Queue = item.Queue;
    draw.LocalToWorld = item.LocalToWorld;
}

void NullRenderBackend::ClearTarget(const CameraView& view, bool clearDepth, bool clearColor, Color color) {
    (void)clearDepth;
    (void)clearColor;
    (void)color;
    if (CameraRecord* record = Current(view)) {
        ++record->Clears;
    }
}

void NullRenderBackend::Blit(const BlitRequest& request) {
    BlitRecord& blit = m_frame.Blits.emplace_back();
    blit.SourceId = TextureId(request.Source);
    blit.DestinationId = TextureId(request.Destination);
    blit.MaterialUsed = request.MaterialUsed;
    if (request.MaterialUsed != nullptr) {
        // The copied sheet shares ownership of its textures, so they stay alive until the record
        // is replaced, at the Present after the one that publishes it.
        blit.Properties = request.MaterialUsed->Properties();
    }
    if (request.Destination != nullptr) {
        request.Destination->MarkCreated();
    }
}

void NullRenderBackend::EndCamera(const CameraView& view) {
    (void)view;
}

void NullRenderBackend::Present() {
    m_last = std::move(m_frame);
    // Moving leaves plain fields such as FrameIndex at their old values, so the record is reset
    // explicitly.
    m_frame = FrameRecord();
    ++m_presented;
}

bool NullRenderBackend::SaveScreenshot(const std::string& path) {
    Log::Warning("screenshot not written (headless backend draws nothing): " + path);
    return false;
}

void NullRenderBackend::ResourceCreated(RenderResourceKind kind, std::uint64_t id) {
    (void)id;
    // The kind's enum value is the index (Mesh 0, Texture 1), so a further kind needs larger count
    // arrays.
    ++m_created[static_cast<size_t>(kind)];
}

void NullRenderBackend::ResourceDestroyed(RenderResourceKind kind, std::uint64_t id) {
    (void)id;
    ++m_destroyed[static_cast<size_t>(kind)];
}

int NullRenderBackend::DrawCount(const Camera* camera) const {
    int count = 0;
    // Sums instead of stopping at the first match, because a camera begun twice in a frame has two
    // records.
    for (const CameraRecord& record : m_last.Cameras) {
        if (record.Source == camera) {
            count += record.DrawTotal;
        }
    }
    return count;
}

int NullRenderBackend::DrawCount(const Camera* camera, DrawSource origin) const {
    int count = 0;
    for (const CameraRecord& record : m_last.Cameras) {
        if (record.Source != camera) {
            continue;
        }
        // Counts the kept records, not DrawTotal, so the result is 0 for a frame whose draws went
        // unrecorded.
        for (const DrawRecord& draw : record.Draws) {
            count += draw.Origin == origin ? 1 : 0;
        }
    }
    return count;
}

int NullRenderBackend::DrawCount() const {
    int count = 0;
    for (const CameraRecord& record : m_last.Cameras) {
        count += record.DrawTotal;
    }
    return count;
}

bool NullRenderBackend::WasDrawn(const Renderer* renderer, const Camera* camera) const {
    for (const CameraRecord& record : m_last.Cameras) {
        if (camera != nullptr && record.Source != camera) {
            continue;
        }
        for (const DrawRecord& draw : record.Draws) {
            if (draw.Source == renderer) {
                return true;
            }
        }
    }
    return false;
}

// A camera begun twice in the frame is listed twice.
std::vector<const Camera*> NullRenderBackend::CameraOrder() const {
    std::vector<const Camera*> order;
    for (const CameraRecord& record : m_last.Cameras) {
        order.push_back(record.Source);
    }
    return order;
}

} // namespace platform
