/*
 * Runs the frames of one engine: queued renderer changes are taken in first, then each live camera
 * is culled, drawn and post-processed in depth order, and the result is presented. Renderers in
 * m_dynamic are culled anew for each camera; kept ones leave their draws in m_listedItems and the
 * grid, and their changes reach the camera caches through the log in m_changes. Each cache
 * remembers how far into that log it has read, so an entry may go only once every cache has passed
 * it. The registration lists hold raw pointers, so objects have to be unregistered before they
 * die.
 */
#include "platform/render/RenderSystem.h"

#include "platform/render/Camera.h"
#include "platform/render/CommandBuffer.h"
#include "platform/render/DrawOrder.h"
#include "platform/render/ImageEffectSettings.h"
#include "platform/render/Light.h"
#include "platform/render/LodGroup.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/PostEffect.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/Shader.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/LayerMask.h"
#include "platform/scene/Transform.h"

#include <algorithm>
#include <cassert>

namespace platform {

namespace {

// Counts on AfterEverything being the last enumerator; an event added behind it would trip the
// assert in RunCommandBuffers.
constexpr int kCameraEventCount = static_cast<int>(CameraEvent::AfterEverything) + 1;

// The alive test comes first and short-circuits, so a component that is no longer alive is not
// asked whether it is enabled.
bool IsLive(const Component& component) {
    return component.IsAlive() && component.IsActiveAndEnabled();
}

// Plain == on each element: a matrix holding a NaN does not even equal itself, so its renderer
// counts as changed at each refresh.
bool SameExactly(const Matrix4x4& a, const Matrix4x4& b) {
    return std::equal(std::begin(a.m), std::end(a.m), std::begin(b.m));
}

// Field by field and without tolerance: the kept lists hold copies of the items, so only items that draw
// exactly what the copies draw may stand for them.
bool SameItems(const std::vector<DrawItem>& a, const std::vector<DrawItem>& b) {
    // With both ends given, lists of different length differ, and so do the same items in another
    // order. Geometry, material and properties are compared as pointers, not by content.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const DrawItem& x, const DrawItem& y) {
        return x.Source == y.Source && x.Origin == y.Origin && x.Geometry == y.Geometry &&
               x.SubMesh == y.SubMesh && x.MaterialUsed == y.MaterialUsed && x.Properties == y.Properties &&
               x.Layer == y.Layer && x.Queue == y.Queue && x.SortDistance == y.SortDistance &&
               x.CastShadows == y.CastShadows && x.ReceiveShadows == y.ReceiveShadows && x.Order == y.Order &&
               SameExactly(x.LocalToWorld, y.LocalToWorld);
    });
}

// SameItems does not cover bounds, so Refresh compares them separately: when only the bounds
// moved, culling still has to hear of it.
bool SameExactly(const Bounds& a, const Bounds& b) {
    return SameExactly(a.center, b.center) && SameExactly(a.extents, b.extents);
}

// Mesh renderers draw the same items whatever the camera; LOD groups choose per camera.
bool IsKept(const Renderer& renderer) {
    // The kind test is also what makes the static_cast to MeshRenderer in Refresh valid.
    return renderer.Kind() == RendererKind::Mesh && renderer.GetLodGroup() == nullptr;
}

} // namespace

RenderSystem::RenderSystem(Engine& engine)
    : m_engine(engine), m_backend(std::make_unique<NullRenderBackend>()),
      m_screenWidth(Screen::kDefaultWidth), m_screenHeight(Screen::kDefaultHeight),
      m_screenDpi(Screen::kDefaultDpi), m_ambient(RenderSettings::kDefaultAmbient) {
    // The hook captures a raw this, so the destructor has to remove it by this token.
    m_hookToken = m_engine.AddFrameHook(FramePhase::Render, [this] { Render(); });
    // Both handlers look up m_backend when they are called, so a backend set later gets the events
    // without subscribing again.
    m_resourceCreated =
        EventSubscription(RenderResources::Created(), [this](RenderResourceKind kind, std::uint64_t id) {
            m_backend->ResourceCreated(kind, id);
        });
    m_resourceDestroyed =
        EventSubscription(RenderResources::Destroyed(), [this](RenderResourceKind kind, std::uint64_t id) {
            m_backend->ResourceDestroyed(kind, id);
        });
}

// Renderers, cameras and lights may outlive the system, so each one still registered loses its
// back pointer here.
RenderSystem::~RenderSystem() {
    m_engine.RemoveFrameHook(m_hookToken);
    for (Renderer* renderer : m_renderers) {
        renderer->m_system = nullptr;
        // The slots index vectors that die with this system. Left set, they would make MarkChanged
        // of another system return early and never refresh the renderer.
        renderer->m_dirtySlot = Renderer::kNoSlot;
        renderer->m_dynamicSlot = Renderer::kNoSlot;
        renderer->m_listedItems.clear();
    }
    m_grid.Clear();
    for (Camera* camera : m_cameras) {
        camera->m_system = nullptr;
    }
    for (Light* light : m_lights) {
        light->m_system = nullptr;
    }
}

// The first call makes the system a service of the current engine, which also adds its Render
// hook; it needs a current engine, while Find copes without one.
RenderSystem& RenderSystem::Get() {
    Engine& engine = Engine::Require();
    if (RenderSystem* existing = engine.Services().Get<RenderSystem>()) {
        return *existing;
    }
    return engine.Services().Emplace<RenderSystem>(engine);
}

RenderSystem* RenderSystem::Find() {
    Engine* engine = Engine::Current();
    return engine != nullptr ? engine->Services().Get<RenderSystem>() : nullptr;
}

// Takes ownership and destroys the previous backend, so nothing obtained from Backend() or
// NullBackend() may be held across the call. Resource events raised earlier are not replayed to
// the new backend here.
void RenderSystem::SetBackend(std::unique_ptr<RenderBackend> backend) {
    assert(backend != nullptr && "a render system always has a backend");
    assert(!m_rendering && "the backend cannot change during a render");
    m_backend = std::move(backend);
}

NullRenderBackend* RenderSystem::NullBackend() const {
    return dynamic_cast<NullRenderBackend*>(m_backend.get());
}

void RenderSystem::SetScreenSize(int width, int height) {
    if (width == m_screenWidth && height == m_screenHeight) {
        return;
    }
    // Stored before the event is raised, so handlers that ask for the screen size already get the
    // new one. Setting the same size raises nothing.
    m_screenWidth = width;
    m_screenHeight = height;
    m_screenResized.Raise(width, height);
}

void RenderSystem::SetScreenDpi(float dpi) {
    // Zero, negative and NaN values all fail the comparison and give the default.
    m_screenDpi = dpi > 0.0f ? dpi : Screen::kDefaultDpi;
}

std::vector<Light*> RenderSystem::ActiveLights() const {
    std::vector<Light*> lights;
    for (Light* light : m_lights) {
        if (IsLive(*light)) {
            lights.push_back(light);
        }
    }
    return lights;
}

void RenderSystem::Register(Renderer* renderer) {
    renderer->m_system = this;
    // The index lets Unregister find the entry without a search.
    renderer->m_systemIndex = m_renderers.size();
    m_renderers.push_back(renderer);
    // Registration does not decide between dynamic and kept; Refresh does that when the changes
    // are next processed.
    MarkChanged(renderer);
}

// A renderer has at most one entry in m_dirty, so many changes between two culls cost a single
// refresh. The slot lets Unregister blank that entry.
void RenderSystem::MarkChanged(Renderer* renderer) {
    if (renderer->m_dirtySlot != Renderer::kNoSlot) {
        return;
    }
    renderer->m_dirtySlot = m_dirty.size();
    m_dirty.push_back(renderer);
}

bool RenderSystem::IsListed(const Renderer& renderer) const {
    // Both tests are needed: the count can stay above zero after Refresh has emptied the items,
    // until the caches take that change in.
    return !renderer.m_listedItems.empty() && renderer.m_listedCount > 0;
}

void RenderSystem::AddDynamic(Renderer& renderer) {
    if (renderer.m_dynamicSlot == Renderer::kNoSlot) {
        renderer.m_dynamicSlot = m_dynamic.size();
        m_dynamic.push_back(&renderer);
    }
}

void RenderSystem::RemoveDynamic(Renderer& renderer) {
    const std::size_t slot = renderer.m_dynamicSlot;
    if (slot == Renderer::kNoSlot) {
        return;
    }
    // The last entry fills the gap: removing A from A, B, C leaves C, B, with C now in slot 0.
    m_dynamic[slot] = m_dynamic.back();
    m_dynamic[slot]->m_dynamicSlot = slot;
    m_dynamic.pop_back();
    // Has to follow the swap: when the renderer is itself the last entry, the lines above write
    // its own slot back.
    renderer.m_dynamicSlot = Renderer::kNoSlot;
    // CommitVisibility visits dynamic renderers only, so a flag left true here would never be
    // cleared again.
    renderer.m_visible = false;
    renderer.m_visibleThisFrame = false;
}

void RenderSystem::NoticeSharedEdits() {
    // Queues and meshes are shared by many renderers and edited rarely: an edit sends every kept renderer
    // (or those whose mesh it was) back through Refresh rather than every renderer watching its materials.
    const bool queues = Shader::QueueEdits() != m_seenQueueEdits;
    const bool meshes = Mesh::WatchedEdits() != m_seenMeshEdits;
    if (!queues && !meshes) {
        return;
    }
    m_seenQueueEdits = Shader::QueueEdits();
    m_seenMeshEdits = Mesh::WatchedEdits();
    for (Renderer* renderer : m_renderers) {
        // Dynamic renderers collect their items anew at each cull and pick up shared edits that
        // way.
        if (renderer->m_dynamicSlot != Renderer::kNoSlot) {
            continue;
        }
        // The queue counter does not say whose queue was edited, so all kept renderers are marked.
        // For a mesh edit, the version stored by Refresh narrows it down to the renderers whose
        // geometry really differs.
        if (queues || renderer->GeometryVersion() != renderer->m_listedGeometry) {
            MarkChanged(renderer);
        }
    }
}

void RenderSystem::ProcessChanges() {
    NoticeSharedEdits();
    // Indexed: refreshing never marks renderers, but stay safe against it.
    for (std::size_t i = 0; i < m_dirty.size(); ++i) {
        // Null where Unregister took the renderer away after it was marked.
        if (Renderer* renderer = m_dirty[i]) {
            // Cleared before the refresh, so a mark made during it adds a new entry, which this
            // loop still reaches because it reads the size each time.
            renderer->m_dirtySlot = Renderer::kNoSlot;
            Refresh(*renderer);
        }
    }
    m_dirty.clear();
}

// Puts the renderer in the group it now belongs to, rebuilds its listed items from scratch and
// logs the old and new lists if they differ. The three branches rely on the items being cleared
// first: whichever leaves them empty amounts to a removal from the kept lists.
void RenderSystem::Refresh(Renderer& renderer) {
    // Every list is copied into a spare one rather than moved out: a car re-listed every frame then keeps
    // reusing the same few buffers instead of allocating its lists anew.
    DrawListChange change;
    change.RendererId = renderer.Id();
    change.Before = TakeSpareList();
    change.Before.assign(renderer.m_listedItems.begin(), renderer.m_listedItems.end());
    change.BeforeBounds = renderer.m_listedBounds;
    renderer.m_listedItems.clear();
    if (!renderer.IsAlive() || renderer.GetGameObject() == nullptr) {
        RemoveDynamic(renderer);
    } else if (!IsKept(renderer)) {
        // Its listed items stay empty, so a renderer that joined a LOD group is logged as gone
        // from the kept lists and is not drawn twice.
        AddDynamic(renderer);
    } else {
        RemoveDynamic(renderer);
        renderer.Observe(renderer.GetTransform());
        if (const Mesh* mesh = static_cast<const MeshRenderer&>(renderer).GetMesh()) {
            mesh->Watch();
        }
        // NoticeSharedEdits compares against this version, so it is stored even when the renderer
        // is disabled and lists nothing.
        renderer.m_listedGeometry = renderer.GeometryVersion();
        Bounds bounds;
        if (IsLive(renderer) && renderer.GetWorldBounds(bounds)) {
            // An empty view will do because one list serves all cameras; what a kept renderer
            // collects must not depend on the view.
            renderer.CollectDrawItems(CameraView(), renderer.m_listedItems);
            renderer.m_listedBounds = bounds;
        }
    }
    // The grid holds exactly the renderers with listed items, and it is brought up to date before
    // the early return below.
    if (renderer.m_listedItems.empty()) {
        m_grid.Remove(renderer);
    } else {
        m_grid.Place(renderer, renderer.m_listedBounds);
    }
    // A renderer marked changed that draws just what it drew (a parked car set to where it stands, a block
    // set to the values it had) leaves the caches as they are.
    if (SameItems(change.Before, renderer.m_listedItems) &&
        (change.Before.empty() || SameExactly(change.BeforeBounds, renderer.m_listedBounds))) {
        // Two empty lists end here whatever the bounds, since nothing is drawn that they could
        // cull.
        KeepSpareList(std::move(change.Before));
        return;
    }
    change.After = TakeSpareList();
    change.After.assign(renderer.m_listedItems.begin(), renderer.m_listedItems.end());
    change.AfterBounds = renderer.m_listedBounds;
    // The entry waits here until all caches have applied it; RetireCaches then takes its two lists
    // back as spares.
    m_changes.push_back(std::move(change));
    ++m_keptListChanges;
}

std::vector<DrawItem> RenderSystem::TakeSpareList() {
    if (m_spareLists.empty()) {
        return {};
    }
    // The list is empty but still has its buffer, which the assign in Refresh fills without
    // allocating if it is large enough.
    std::vector<DrawItem> list = std::move(m_spareLists.back());
    m_spareLists.pop_back();
    return list;
}

void RenderSystem::KeepSpareList(std::vector<DrawItem>&& list) {
    // Enough for every car of a busy city; what a mass removal frees goes.
    constexpr std::size_t kMostSpareLists = 4096;
    // A list without a buffer saves nothing. A refused list is not moved from, so its buffer is
    // freed with the caller's vector.
    if (list.capacity() == 0 || m_spareLists.size() >= kMostSpareLists) {
        return;
    }
    list.clear();
    m_spareLists.push_back(std::move(list));
}

void RenderSystem::Unregister(Renderer* renderer) {
    // Swap-remove: draw order never depends on the list order (sorts break ties by creation order).
    const std::size_t index = renderer->m_systemIndex;
    assert(index < m_renderers.size() && m_renderers[index] == renderer && "renderer not registered here");
    m_renderers[index] = m_renderers.back();
    // Must be updated with the move, or unregistering the moved renderer later would take out the
    // wrong entry.
    m_renderers[index]->m_systemIndex = index;
    m_renderers.pop_back();
    if (renderer->m_dirtySlot != Renderer::kNoSlot) {
        // Blanked rather than erased: erasing would shift the entries behind it and make the slots
        // of their renderers wrong.
        m_dirty[renderer->m_dirtySlot] = nullptr;
        renderer->m_dirtySlot = Renderer::kNoSlot;
    }
    RemoveDynamic(*renderer);
    m_grid.Remove(*renderer);
    // Also when a cache still lists what the renderer drew before its last change: the mark keeps the
    // caches from counting on it.
    if (!renderer->m_listedItems.empty() || renderer->m_listedCount > 0) {
        DrawListChange& change = m_changes.emplace_back();
        change.RendererId = renderer->Id();
        change.Before = std::move(renderer->m_listedItems);
        change.BeforeBounds = renderer->m_listedBounds;
        // After stays empty: the change only takes draws out.
        change.Gone = true;
        // A moved-from vector has no promised content, so it is emptied explicitly.
        renderer->m_listedItems.clear();
    }
    renderer->m_system = nullptr;
}

void RenderSystem::Register(Camera* camera) {
    camera->m_system = this;
    m_cameras.push_back(camera);
}

void RenderSystem::Unregister(Camera* camera) {
    std::erase(m_cameras, camera);
    // Caches are found by camera address. One left behind could be mistaken for that of a new
    // camera made at the same address.
    std::erase_if(m_caches, [&](auto& entry) {
        if (entry.first != camera) {
            return false;
        }
        ReleaseCache(*entry.second);
        return true;
    });
    camera->m_system = nullptr;
}

void RenderSystem::ReleaseCache(CameraDrawCache& cache) {
    // The changes it has not seen take out what is gone before the counts are dropped.
    cache.Apply(std::span(m_changes).subspan(cache.AppliedChanges), CameraDrawCache::ChangeUse::BeforeRecull);
    cache.Release();
}

void RenderSystem::Register(Light* light) {
    light->m_system = this;
    m_lights.push_back(light);
}

void RenderSystem::Unregister(Light* light) {
    std::erase(m_lights, light);
    light->m_system = nullptr;
}

// The draw waits for the next Render and lasts one frame. It shares ownership of mesh and material
// and copies the block, so the caller may drop or change its own afterwards. The camera pointer is
// only compared, never followed; null means every camera.
void RenderSystem::QueueImmediate(std::shared_ptr<const Mesh> mesh, const Matrix4x4& matrix,
                                  std::shared_ptr<const Material> material, int layer,
                                  const MaterialPropertyBlock* block, const Camera* camera, int subMesh,
                                  bool castShadows, bool receiveShadows) {
    if (mesh == nullptr || material == nullptr) {
        return;
    }
    ImmediateDraw& draw = m_immediate.emplace_back();
    draw.MeshToDraw = std::move(mesh);
    draw.Matrix = matrix;
    draw.MaterialUsed = std::move(material);
    if (block != nullptr) {
        draw.Block = *block;
    }
    draw.OnlyCamera = camera;
    draw.Layer = layer;
    draw.SubMesh = subMesh;
    draw.CastShadows = castShadows;
    draw.ReceiveShadows = receiveShadows;
}

void RenderSystem::Blit(RenderTexture& source, RenderTexture* destination, const Material* material) {
    BlitRequest request;
    request.Source = &source;
    // While image effects run, a null destination stands for the camera's final target, which may
    // be null itself; at other times null is passed on as it is.
    request.Destination = destination == nullptr && m_inEffects ? m_effectFinalTarget : destination;
    request.MaterialUsed = material;
    m_backend->Blit(request);
}

void RenderSystem::Render() {
    // Hooks and events raised below may call Render again; the flag stays set until the very end
    // of the frame.
    if (m_rendering) {
        return;
    }
    m_rendering = true;
    ++m_frameIndex;
    // Draws queued while this frame renders (from camera hooks) belong to the next one.
    m_immediateThisFrame.swap(m_immediate);
    m_immediate.clear();
    ProcessChanges();
    PrepareRenderers();

    // Taken once per frame: a light that a camera hook switches on or off counts from the next
    // frame.
    const std::vector<Light*> lights = ActiveLights();
    FrameInfo frame;
    frame.FrameIndex = m_frameIndex;
    frame.ScreenWidth = m_screenWidth;
    frame.ScreenHeight = m_screenHeight;
    frame.Dpi = m_screenDpi;
    frame.Ambient = m_ambient;
    frame.Lights = lights;
    frame.Globals = &Shader::Globals();
    m_backend->BeginFrame(frame);

    std::vector<Camera*> order;
    for (Camera* camera : m_cameras) {
        if (IsLive(*camera)) {
            order.push_back(camera);
        }
    }
    // Stable, so cameras of equal depth keep their registration order: A, B, C with depths 1, 0, 1
    // render as B, A, C.
    std::stable_sort(order.begin(), order.end(),
                     [](const Camera* a, const Camera* b) { return a->Depth() < b->Depth(); });
    // A camera hook may destroy or disable a later camera; Refs notice the destruction.
    std::vector<Ref<Camera>> pending(order.begin(), order.end());
    for (const Ref<Camera>& camera : pending) {
        if (camera && IsLive(*camera)) {
            RenderCamera(*camera);
        }
    }

    m_afterCameras.Raise();
    // Visibility changes once per frame, after all cameras, so hooks running earlier in the frame
    // still see the previous frame's answer.
    CommitVisibility();
    m_backend->Present();
    if (!m_screenshotPath.empty()) {
        m_backend->SaveScreenshot(m_screenshotPath);
        // Cleared so that one request gives one screenshot.
        m_screenshotPath.clear();
    }
    // Draw items point at the meshes, materials and blocks held in this list, so it must stay
    // untouched until all cameras are done.
    m_immediateThisFrame.clear();
    // Has to run before the next frame raises m_frameIndex, which is how it tells the caches used
    // in this frame.
    RetireCaches();
    m_rendering = false;
}

void RenderSystem::PrepareRenderers() {
    // Kept renderers (mesh renderers) prepare nothing. Indexed: a trail's preparation never adds
    // renderers, but stay safe against it.
    for (std::size_t i = 0; i < m_dynamic.size(); ++i) {
        Renderer* renderer = m_dynamic[i];
        if (renderer->IsAlive()) {
            renderer->PrepareFrame();
        }
    }
}

// Matrices, mask and colors are read at the time of the call, so a later change to the camera does
// not reach a view already made.
CameraView RenderSystem::MakeView(const Camera& camera, RenderTexture* target) const {
    CameraView view;
    view.Source = &camera;
    view.View = camera.WorldToCameraMatrix();
    view.Projection = camera.ProjectionMatrix();
    view.Position = camera.GetTransform()->Position();
    view.Forward = camera.GetTransform()->Forward();
    view.PixelRect = camera.PixelRect();
    view.Target = target;
    view.ClearFlags = camera.ClearFlags();
    view.ClearColor = camera.BackgroundColor();
    view.CullingMask = camera.CullingMask();
    view.Effects = camera.GetComponent<ImageEffectSettings>();
    return view;
}

void RenderSystem::RenderCamera(Camera& camera) {
    camera.PreRender().Raise(camera);
    // A PreRender handler may have disabled or destroyed the camera; PostRender is then not raised
    // either.
    if (!IsLive(camera)) {
        return;
    }
    RenderTexture* finalTarget = camera.TargetTexture().get();
    CollectPostEffects(camera);
    RenderTexture* source = finalTarget;
    if (!m_effects.empty()) {
        // Effects read the camera's picture as a texture, so the scene is drawn into a temporary
        // first and only their result goes to the final target.
        source = AcquireTemporary(camera.PixelWidth(), camera.PixelHeight());
    }
    CameraView view = MakeView(camera, source);
    if (source != finalTarget) {
        // The temporary is just as large as the camera's picture, so the origin moves to zero: 640
        // by 360 pixels placed at 100, 50 on screen become the rectangle 0, 0, 640, 360.
        view.PixelRect = {0.0f, 0.0f, static_cast<float>(source->Width()),
                          static_cast<float>(source->Height())};
    }

    // Must come before the draws, as it fills the four lists they use.
    Cull(camera, view);

    m_backend->BeginCamera(view);
    RunCommandBuffers(camera, static_cast<int>(CameraEvent::BeforeForwardOpaque), view);
    // Both lists are already sorted by the comparison passed along, which is what lets the backend
    // merge them.
    m_backend->DrawMerged(view, m_keptOpaque, m_opaque, draw_order::Opaque);
    RunCommandBuffers(camera, static_cast<int>(CameraEvent::AfterForwardOpaque), view);
    RunCommandBuffers(camera, static_cast<int>(CameraEvent::BeforeForwardAlpha), view);
    m_backend->DrawMerged(view, m_keptTransparent, m_transparent, draw_order::Transparent);
    RunCommandBuffers(camera, static_cast<int>(CameraEvent::AfterForwardAlpha), view);
    RunCommandBuffers(camera, static_cast<int>(CameraEvent::BeforeImageEffects), view);
    if (!m_effects.empty()) {
        RunPostEffects(*source, finalTarget);
        m_backend->EndCamera(view);
        // Whatever follows the image effects lands on the final target, on top of their result.
        view = MakeView(camera, finalTarget);
        // Clearing again would wipe out what the effects have just written.
        view.ClearFlags = CameraClearFlags::Nothing;
        m_backend->BeginCamera(view);
    }
    RunCommandBuffers(camera, static_cast<int>(CameraEvent::AfterImageEffects), view);
    RunCommandBuffers(camera, static_cast<int>(CameraEvent::AfterEverything), view);
    m_backend->EndCamera(view);
    // Not earlier, since the effects and the view may still use them; the next camera can then
    // take them over.
    ReleaseTemporaries();

    camera.PostRender().Raise(camera);
}

bool RenderSystem::PassesLod(const Renderer& renderer, const Camera& camera) {
    LodGroup* group = renderer.GetLodGroup();
    if (group == nullptr || !IsLive(*group)) {
        return true;
    }
    // The group chooses once per cull and the map keeps the answer, so all its renderers agree on
    // the level. Cull empties the map, so each camera gets its own choice.
    auto [it, added] = m_lodChoice.try_emplace(group, -1);
    if (added) {
        it->second = group->SelectAndRemember(camera);
    }
    // The mask has one bit per level: with mask 6 (levels 1 and 2), level 1 gives 6 & 2 = 2 and
    // passes, level 0 gives 6 & 1 = 0 and does not. A negative choice hides the whole group, and
    // the upper limit keeps the shift within 32 bits.
    return it->second >= 0 && it->second < 32 && (renderer.m_lodMask & (1u << it->second)) != 0;
}

CameraDrawCache& RenderSystem::CacheFor(const Camera& camera) {
    for (auto& [owner, cache] : m_caches) {
        if (owner == &camera) {
            return *cache;
        }
    }
    // The cache sits behind a unique_ptr, so the returned reference stays valid when the vector
    // grows.
    return *m_caches.emplace_back(&camera, std::make_unique<CameraDrawCache>()).second;
}

void RenderSystem::UpdateCache(const Camera& camera, const CameraView& view) {
    CameraDrawCache& cache = CacheFor(camera);
    // Only the unread end of the log is passed: with 5 changes and 3 applied, the cache gets the
    // last 2.
    cache.Update(view, m_grid, std::span(m_changes).subspan(cache.AppliedChanges), ++m_cullStamp);
    cache.AppliedChanges = m_changes.size();
    // RetireCaches drops the cache if this is not the current frame.
    cache.LastFrame = m_frameIndex;
    SortAndSplit(cache);
}

// Collects the dynamic and immediate draws in m_items; the cache update comes last because it ends
// by sorting and splitting that list.
void RenderSystem::Cull(Camera& camera, const CameraView& view) {
    // Changes made since the last cull (also by this frame's camera hooks) reach this camera's lists.
    ProcessChanges();
    m_items.clear();
    m_lodChoice.clear();
    // Taken from projection times view, so the planes are in world space, like the bounds tested
    // against them.
    const FrustumPlanes planes = BoundsUtility::PlanesFromMatrix(view.Projection * view.View);
    CullDynamic(camera, planes, view);
    CullImmediate(view, planes);
    UpdateCache(camera, view);
}

void RenderSystem::CullDynamic(Camera& camera, const FrustumPlanes& planes, const CameraView& view) {
    const LayerMask mask(camera.CullingMask());
    for (std::size_t i = 0; i < m_dynamic.size(); ++i) {
        Renderer* renderer = m_dynamic[i];
        // The renderer is still drawn from here this time. It keeps its dynamic slot until Refresh
        // moves it, so it is in one of the two sets and never in both.
        if (IsKept(*renderer)) {
            // Left its LOD group: drawn from the kept lists from the next cull on.
            MarkChanged(renderer);
        }
        // The LOD test stands last because it may make the group choose and remember a level;
        // disabled renderers and those outside the mask do not trigger that.
        if (!IsLive(*renderer) || !mask.Contains(renderer->Layer()) || !PassesLod(*renderer, camera)) {
            continue;
        }
        Bounds bounds;
        if (!renderer->GetWorldBounds(bounds) || !BoundsUtility::TestPlanesAabb(planes, bounds)) {
            continue;
        }
        const std::size_t before = m_items.size();
        renderer->CollectDrawItems(view, m_items);
        // Being inside the frustum is not enough to count as visible; the renderer has to have
        // drawn something.
        if (m_items.size() == before) {
            continue;
        }
        renderer->m_visibleThisFrame = true;
        // The square sorts just like the distance itself and needs no root. All items of the
        // renderer share the distance to the center of its bounds.
        const float distance = (bounds.center - view.Position).SqrMagnitude();
        for (std::size_t i = before; i < m_items.size(); ++i) {
            m_items[i].SortDistance = distance;
        }
    }
}

void RenderSystem::CullImmediate(const CameraView& view, const FrustumPlanes& planes) {
    const LayerMask mask(view.CullingMask);
    std::uint64_t order = 0;
    for (const ImmediateDraw& draw : m_immediateThisFrame) {
        // Raised before the tests, so an item's number is its place in the queue whatever this
        // camera skips.
        ++order;
        if ((draw.OnlyCamera != nullptr && draw.OnlyCamera != view.Source) || !mask.Contains(draw.Layer) ||
            draw.SubMesh < 0 || draw.SubMesh >= draw.MeshToDraw->SubMeshCount()) {
            continue;
        }
        const Bounds bounds = BoundsUtility::Transform(draw.MeshToDraw->GetBounds(), draw.Matrix);
        if (!BoundsUtility::TestPlanesAabb(planes, bounds)) {
            continue;
        }
        DrawItem& item = m_items.emplace_back();
        item.Origin = DrawSource::Immediate;
        item.Geometry = draw.MeshToDraw.get();
        item.SubMesh = draw.SubMesh;
        item.MaterialUsed = draw.MaterialUsed.get();
        // Points into m_immediateThisFrame, which does not change until the cameras have rendered.
        item.Properties = draw.Block.IsEmpty() ? nullptr : &draw.Block;
        item.LocalToWorld = draw.Matrix;
        item.Layer = draw.Layer;
        item.Queue = draw.MaterialUsed->RenderQueue();
        item.SortDistance = (bounds.center - view.Position).SqrMagnitude();
        item.CastShadows = draw.CastShadows;
        item.ReceiveShadows = draw.ReceiveShadows;
        item.Order = order;
    }
}

void RenderSystem::SortAndSplit(const CameraDrawCache& cache) {
    // These are views of lists the cache owns, so they hold only until the cache is next updated
    // or released.
    m_keptOpaque = cache.Opaque();
    m_keptTransparent = cache.Transparent();
    m_opaque.clear();
    m_transparent.clear();
    for (const DrawItem& item : m_items) {
        (draw_order::IsTransparent(item) ? m_transparent : m_opaque).push_back(item);
    }
    // The same comparisons go to DrawMerged, which needs both of its lists in that order.
    std::sort(m_opaque.begin(), m_opaque.end(), draw_order::Opaque);
    std::sort(m_transparent.begin(), m_transparent.end(), draw_order::Transparent);
}

void RenderSystem::RunCommandBuffers(const Camera& camera, int when, const CameraView& view) {
    assert(when >= 0 && when < kCameraEventCount);
    for (const auto& attached : camera.m_commandBuffers) {
        if (static_cast<int>(attached.When) != when || attached.Buffer == nullptr) {
            continue;
        }
        // Culling has already copied m_items into the split lists, so the vector is free to gather
        // this buffer's draws.
        m_items.clear();
        // Hands over the draws gathered so far, in command order and unsorted.
        const auto flush = [&] {
            m_backend->Draw(view, m_items);
            m_items.clear();
        };
        for (const RenderCommand& command : attached.Buffer->Commands()) {
            if (command.Type == RenderCommandType::ClearRenderTarget) {
                // Draws recorded before the clear must reach the backend before it, or they would
                // end up on top of the cleared target.
                flush();
                m_backend->ClearTarget(view, command.ClearDepth, command.ClearColor, command.BackgroundColor);
                continue;
            }
            if (command.Type == RenderCommandType::DrawMesh) {
                if (command.MeshToDraw == nullptr || command.MaterialOverride == nullptr) {
                    continue;
                }
                DrawItem& item = m_items.emplace_back();
                item.Origin = DrawSource::CommandBuffer;
                item.Geometry = command.MeshToDraw.get();
                item.SubMesh = command.SubMesh;
                item.MaterialUsed = command.MaterialOverride.get();
                item.LocalToWorld = command.Matrix;
                item.Queue = command.MaterialOverride->RenderQueue();
                continue;
            }
            // Any command that is neither a clear nor a mesh is treated as a renderer draw; the
            // reference yields null if its renderer is gone.
            Renderer* renderer = command.TargetRenderer.Get();
            if (renderer == nullptr || !renderer->IsAlive() || command.MaterialOverride == nullptr) {
                continue;
            }
            m_scratch.clear();
            renderer->CollectGeometry(view, m_scratch);
            for (DrawItem item : m_scratch) {
                // Of a mesh with submeshes 0, 1 and 2, a command for 1 keeps only that item. Items
                // without geometry have no submesh to match and all pass.
                if (item.Geometry != nullptr && item.SubMesh != command.SubMesh) {
                    continue;
                }
                item.Origin = DrawSource::CommandBuffer;
                item.MaterialUsed = command.MaterialOverride.get();
                // The renderer's own property block is dropped together with its material.
                item.Properties = nullptr;
                item.Queue = command.MaterialOverride->RenderQueue();
                m_items.push_back(item);
            }
        }
        // Sends what follows the last clear; the list may be empty.
        flush();
    }
}

// Effects run in the order their components have on the camera's object.
void RenderSystem::CollectPostEffects(const Camera& camera) {
    m_effects.clear();
    const GameObject* object = camera.GetGameObject();
    for (std::size_t i = 0; i < object->ComponentCount(); ++i) {
        auto* effect = ComponentCast<PostEffect>(object->GetComponentAt(i));
        if (effect != nullptr && IsLive(*effect)) {
            m_effects.push_back(effect);
        }
    }
}

void RenderSystem::RunPostEffects(RenderTexture& source, RenderTexture* finalTarget) {
    // Effects may disable or destroy each other while running; Refs and the live check cover both.
    std::vector<Ref<PostEffect>> effects(m_effects.begin(), m_effects.end());
    // Blit reads these two fields, so they are set only while the effects run and reset
    // afterwards.
    m_effectFinalTarget = finalTarget;
    m_inEffects = true;
    RenderTexture* input = &source;
    for (std::size_t i = 0; i < effects.size(); ++i) {
        PostEffect* effect = effects[i].Get();
        if (effect == nullptr || !IsLive(*effect)) {
            continue;
        }
        const bool last = i + 1 == effects.size();
        // Each effect reads what the one before it wrote: with three running, source goes to a
        // first temporary, that to a second, and that to the final target. Temporaries stay in use
        // meanwhile, so input and output are different textures.
        RenderTexture* output = last ? finalTarget : AcquireTemporary(input->Width(), input->Height());
        effect->OnRenderImage(*input, output);
        // A null output is the final target of a camera without a target texture; it cannot serve
        // as input, so the chain ends.
        if (output == nullptr) {
            break;
        }
        input = output;
    }
    m_inEffects = false;
    m_effectFinalTarget = nullptr;
}

RenderTexture* RenderSystem::AcquireTemporary(int width, int height) {
    // A camera with no area still gets a valid texture: 0 by 360 becomes 1 by 360.
    width = std::max(width, 1);
    height = std::max(height, 1);
    for (TemporaryTexture& entry : m_temporaries) {
        // Only an exact size match is reused.
        if (!entry.InUse && entry.Texture->Width() == width && entry.Texture->Height() == height) {
            entry.InUse = true;
            return entry.Texture.get();
        }
    }
    // Textures of sizes no longer asked for (after a resize) are dropped rather than kept forever.
    std::erase_if(m_temporaries, [](const TemporaryTexture& entry) { return !entry.InUse; });
    // Entries may move as the vector changes, but the textures are held by pointer, so those
    // handed out earlier stay valid.
    TemporaryTexture& added = m_temporaries.emplace_back();
    added.Texture = RenderTexture::Create(width, height, 24);
    added.Texture->SetName("Temporary");
    added.InUse = true;
    return added.Texture.get();
}

// Only marks them free; the textures remain for the next camera or frame that asks for the same
// size.
void RenderSystem::ReleaseTemporaries() {
    for (TemporaryTexture& entry : m_temporaries) {
        entry.InUse = false;
    }
}

void RenderSystem::RetireCaches() {
    // A camera that did not render this frame starts over when it renders again.
    std::erase_if(m_caches, [&](auto& entry) {
        if (entry.second->LastFrame == m_frameIndex) {
            return false;
        }
        // Reads the log at the cache's own position, so it has to happen before the log is trimmed
        // below.
        ReleaseCache(*entry.second);
        return true;
    });
    std::size_t applied = m_changes.size();
    for (const auto& entry : m_caches) {
        // The slowest cache decides. With 10 changes and caches at 10 and 7, the first 7 go, and
        // the caches then stand at 3 and 0 in a log of 3. Without caches the whole log goes.
        applied = std::min(applied, entry.second->AppliedChanges);
    }
    for (std::size_t i = 0; i < applied; ++i) {
        for (std::vector<DrawItem>* list : {&m_changes[i].Before, &m_changes[i].After}) {
            KeepSpareList(std::move(*list));
        }
    }
    m_changes.erase(m_changes.begin(), m_changes.begin() + static_cast<std::ptrdiff_t>(applied));
    for (auto& entry : m_caches) {
        // Positions count from the start of the log, so they move back by as much as was cut off.
        entry.second->AppliedChanges -= applied;
    }
}

void RenderSystem::CommitVisibility() {
    for (Renderer* renderer : m_dynamic) {
        // True if at least one camera of this frame drew the renderer; the flag is then reset for
        // the next frame.
        renderer->m_visible = renderer->m_visibleThisFrame;
        renderer->m_visibleThisFrame = false;
    }
}

} // namespace platform
