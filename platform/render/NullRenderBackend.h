#pragma once

#include "platform/math/Rect.h"
#include "platform/render/PropertySheet.h"
#include "platform/render/RenderBackend.h"

#include <cstdint>
#include <vector>

namespace platform {

struct DrawRecord {
    // Identity only: the objects may be gone by the time a test reads the record.
    const Renderer* Source = nullptr;
    const Material* MaterialUsed = nullptr;
    DrawSource Origin = DrawSource::Scene;
    std::uint64_t MeshId = 0;
    int VertexCount = 0;
    int SubMesh = 0;
    int Layer = 0;
    int Queue = 0;
    Matrix4x4 LocalToWorld;
};

struct CameraRecord {
    const Camera* Source = nullptr;
    // 0 for the screen.
    std::uint64_t TargetId = 0;
    Rect PixelRect;
    // Filled only while the backend records draws; the total always is.
    std::vector<DrawRecord> Draws;
    int DrawTotal = 0;
    int Clears = 0;
};

struct BlitRecord {
    std::uint64_t SourceId = 0;
    // 0 for the screen.
    std::uint64_t DestinationId = 0;
    const Material* MaterialUsed = nullptr;
    // The material's values at the time of the blit.
    PropertySheet Properties;
};

struct FrameRecord {
    int FrameIndex = 0;
    int ScreenWidth = 0;
    int ScreenHeight = 0;
    Color Ambient;
    int LightCount = 0;
    std::vector<CameraRecord> Cameras;
    std::vector<BlitRecord> Blits;
};

// The headless backend: draws nothing and counts the draws of each camera; while recording it also keeps
// a record of every draw, so tests can assert what a frame drew.
class NullRenderBackend final : public RenderBackend {
public:
    // Off by default: a headless game would copy every draw of every frame.
    void SetRecordDraws(bool record) { m_recordDraws = record; }
    bool RecordsDraws() const { return m_recordDraws; }

    void BeginFrame(const FrameInfo& frame) override;
    void BeginCamera(const CameraView& view) override;
    void Draw(const CameraView& view, std::span<const DrawItem> items) override;
    void DrawMerged(const CameraView& view, std::span<const DrawItem> first, std::span<const DrawItem> second,
                    DrawLess less) override;
    void ClearTarget(const CameraView& view, bool clearDepth, bool clearColor, Color color) override;
    void Blit(const BlitRequest& request) override;
    void EndCamera(const CameraView& view) override;
    void Present() override;
    bool SaveScreenshot(const std::string& path) override;
    void ResourceCreated(RenderResourceKind kind, std::uint64_t id) override;
    void ResourceDestroyed(RenderResourceKind kind, std::uint64_t id) override;

    // The last presented frame (empty before the first).
    const FrameRecord& LastFrame() const { return m_last; }
    int PresentedFrames() const { return m_presented; }
    std::uint64_t TotalDraws() const { return m_totalDraws; }
    // Draws by that camera in the last presented frame, command buffers included.
    int DrawCount(const Camera* camera) const;
    // Needs the draws recorded.
    int DrawCount(const Camera* camera, DrawSource origin) const;
    // Every camera's draws in the last presented frame.
    int DrawCount() const;
    // Whether the renderer was drawn in the last presented frame (by that camera, or by any); needs the
    // draws recorded.
    bool WasDrawn(const Renderer* renderer, const Camera* camera = nullptr) const;
    // Cameras in the order they rendered in the last presented frame.
    std::vector<const Camera*> CameraOrder() const;
    int ResourcesCreated(RenderResourceKind kind) const { return m_created[static_cast<size_t>(kind)]; }
    int ResourcesDestroyed(RenderResourceKind kind) const { return m_destroyed[static_cast<size_t>(kind)]; }

private:
    CameraRecord* Current(const CameraView& view);
    static void Record(CameraRecord& record, const DrawItem& item);

    FrameRecord m_frame;
    FrameRecord m_last;
    int m_presented = 0;
    bool m_recordDraws = false;
    std::uint64_t m_totalDraws = 0;
    int m_created[2] = {};
    int m_destroyed[2] = {};
};

} // namespace platform
