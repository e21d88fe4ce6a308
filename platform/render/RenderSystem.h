#pragma once

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/render/BoundsUtility.h"
#include "platform/render/CameraDrawCache.h"
#include "platform/render/DrawItem.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RendererGrid.h"
#include "platform/scene/Event.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

class Camera;
class Engine;
class Light;
class LodGroup;
class Material;
class Mesh;
class NullRenderBackend;
class PostEffect;
class Renderer;
class RenderTexture;

// The per-engine render frontend. It keeps the engine's renderers, cameras and lights, the screen state and
// the backend (the null backend until one is set), and runs in the engine's Render phase: cameras by depth,
// each culling the renderers whose layer is in its mask, that are enabled, selected by their LOD group and
// inside its frustum; it runs the camera's hooks, command buffers and image effects around the draws and
// hands sorted lists to the backend. Mesh renderers outside LOD groups are culled and sorted once per
// camera and kept in lists that later frames update only where something changed (see CameraDrawCache);
// the other renderers and immediate draws are culled every frame and merged in.
class RenderSystem {
public:
    explicit RenderSystem(Engine& engine);
    ~RenderSystem();
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // The current engine's frontend, made on first use.
    static RenderSystem& Get();
    // Null without a current engine or before anything used rendering.
    static RenderSystem* Find();

    RenderBackend& Backend() { return *m_backend; }
    void SetBackend(std::unique_ptr<RenderBackend> backend);
    // The backend when it is the null one (headless runs and tests), else null.
    NullRenderBackend* NullBackend() const;

    int ScreenWidth() const { return m_screenWidth; }
    int ScreenHeight() const { return m_screenHeight; }
    float ScreenDpi() const { return m_screenDpi; }
    void SetScreenSize(int width, int height);
    void SetScreenDpi(float dpi);
    Event<int, int>& ScreenResized() { return m_screenResized; }

    Color Ambient() const { return m_ambient; }
    void SetAmbient(Color color) { m_ambient = color; }

    // One frame; the engine calls it in its Render phase. Calls from inside a render are ignored.
    void Render();
    int RenderedFrames() const { return m_frameIndex; }
    // Raised after every camera has rendered, before the frame is presented: where overlays (the UI) draw.
    Event<>& AfterCameras() { return m_afterCameras; }
    // Written by the backend after the next presented frame.
    void RequestScreenshot(std::string path) { m_screenshotPath = std::move(path); }

    const std::vector<Camera*>& Cameras() const { return m_cameras; }
    std::vector<Light*> ActiveLights() const;
    std::size_t RendererCount() const { return m_renderers.size(); }

    void QueueImmediate(std::shared_ptr<const Mesh> mesh, const Matrix4x4& matrix,
                        std::shared_ptr<const Material> material, int layer,
                        const MaterialPropertyBlock* block, const Camera* camera, int subMesh,
                        bool castShadows, bool receiveShadows);
    void Blit(RenderTexture& source, RenderTexture* destination, const Material* material);

    void Register(Renderer* renderer);
    void Unregister(Renderer* renderer);
    void Register(Camera* camera);
    void Unregister(Camera* camera);
    void Register(Light* light);
    void Unregister(Light* light);
    // The renderer's draws may differ from what the lists hold; looked at again before the next cull.
    void MarkChanged(Renderer* renderer);
    // In a camera's kept lists, i.e. drawn in the frame those lists were last drawn in.
    bool IsListed(const Renderer& renderer) const;
    // How many changes of renderers reached the kept lists: a renderer marked changed that draws what it
    // drew costs the cameras nothing.
    std::uint64_t KeptListChanges() const { return m_keptListChanges; }

private:
    struct ImmediateDraw {
        std::shared_ptr<const Mesh> MeshToDraw;
        Matrix4x4 Matrix;
        std::shared_ptr<const Material> MaterialUsed;
        MaterialPropertyBlock Block;
        const Camera* OnlyCamera = nullptr;
        int Layer = 0;
        int SubMesh = 0;
        bool CastShadows = false;
        bool ReceiveShadows = false;
    };
    struct TemporaryTexture {
        std::shared_ptr<RenderTexture> Texture;
        bool InUse = false;
    };

    void PrepareRenderers();
    void NoticeSharedEdits();
    void ProcessChanges();
    void Refresh(Renderer& renderer);
    std::vector<DrawItem> TakeSpareList();
    void KeepSpareList(std::vector<DrawItem>&& list);
    void AddDynamic(Renderer& renderer);
    void RemoveDynamic(Renderer& renderer);
    CameraDrawCache& CacheFor(const Camera& camera);
    void ReleaseCache(CameraDrawCache& cache);
    void UpdateCache(const Camera& camera, const CameraView& view);
    void CullDynamic(Camera& camera, const FrustumPlanes& planes, const CameraView& view);
    void RetireCaches();
    void RenderCamera(Camera& camera);
    CameraView MakeView(const Camera& camera, RenderTexture* target) const;
    void Cull(Camera& camera, const CameraView& view);
    void CullImmediate(const CameraView& view, const FrustumPlanes& planes);
    bool PassesLod(const Renderer& renderer, const Camera& camera);
    void SortAndSplit(const CameraDrawCache& cache);
    void RunCommandBuffers(const Camera& camera, int when, const CameraView& view);
    void CollectPostEffects(const Camera& camera);
    void RunPostEffects(RenderTexture& source, RenderTexture* finalTarget);
    RenderTexture* AcquireTemporary(int width, int height);
    void ReleaseTemporaries();
    void CommitVisibility();

    Engine& m_engine;
    int m_hookToken = 0;
    std::unique_ptr<RenderBackend> m_backend;
    EventSubscription m_resourceCreated;
    EventSubscription m_resourceDestroyed;

    std::vector<Renderer*> m_renderers;
    // Renderers to look at again (null where one went away), and those culled every frame.
    std::vector<Renderer*> m_dirty;
    std::vector<Renderer*> m_dynamic;
    // The renderers with listed items, by where they stand.
    RendererGrid m_grid;
    // What changed in the kept lists, until every camera's cache has taken it in.
    std::vector<DrawListChange> m_changes;
    // Emptied lists of applied changes, kept for their buffers.
    std::vector<std::vector<DrawItem>> m_spareLists;
    std::vector<std::pair<const Camera*, std::unique_ptr<CameraDrawCache>>> m_caches;
    // New for every cache update: marks the renderers a cache lists while it culls.
    std::uint64_t m_cullStamp = 0;
    std::uint64_t m_keptListChanges = 0;
    std::uint64_t m_seenMeshEdits = 0;
    std::uint64_t m_seenQueueEdits = 0;
    std::vector<Camera*> m_cameras;
    std::vector<Light*> m_lights;

    int m_screenWidth;
    int m_screenHeight;
    float m_screenDpi;
    Event<int, int> m_screenResized;
    Color m_ambient;

    std::vector<ImmediateDraw> m_immediate;
    std::vector<ImmediateDraw> m_immediateThisFrame;
    std::vector<DrawItem> m_items;
    std::vector<DrawItem> m_opaque;
    std::vector<DrawItem> m_transparent;
    std::vector<DrawItem> m_scratch;
    // What the current camera draws: its kept lists merged with this frame's other draws (m_opaque and
    // m_transparent, sorted).
    std::span<const DrawItem> m_keptOpaque;
    std::span<const DrawItem> m_keptTransparent;
    std::unordered_map<const LodGroup*, int> m_lodChoice;
    std::vector<PostEffect*> m_effects;
    std::vector<TemporaryTexture> m_temporaries;
    RenderTexture* m_effectFinalTarget = nullptr;
    bool m_inEffects = false;

    Event<> m_afterCameras;
    std::string m_screenshotPath;
    int m_frameIndex = 0;
    bool m_rendering = false;
};

} // namespace platform
