/*
 * Keeps the registered canvases and layout groups of an engine, updates them in the render phase,
 * and turns their object trees into a draw list or a hit test. CollectGraphics is the shared core:
 * it walks each sorted batch with Visit, passing clip, alpha and raycast state down from parent to
 * child, and lists graphics in draw order. BuildDrawList reads that list forwards to make meshes,
 * while RaycastAll reads it backwards to find the topmost hit first. Hit tests do not run the
 * canvas update themselves, so they see the rectangles the last one left.
 */
#include "platform/ui/UiSystem.h"

#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace platform {

namespace {

// An empty optional means no clip yet, so the result is just b. Disjoint rectangles collapse to
// zero size instead of a negative one: x ranges 0 to 10 and 20 to 30 give xMin 20, and the outer
// max lifts xMax from 10 to 20.
std::optional<Rect> Intersect(const std::optional<Rect>& a, const Rect& b) {
    if (!a) {
        return b;
    }
    const float xMin = std::max(a->XMin(), b.XMin());
    const float yMin = std::max(a->YMin(), b.YMin());
    const float xMax = std::max(xMin, std::min(a->XMax(), b.XMax()));
    const float yMax = std::max(yMin, std::min(a->YMax(), b.YMax()));
    return Rect::MinMaxRect(xMin, yMin, xMax, yMax);
}

const Mask* EnabledMask(const GameObject& object) {
    const Mask* mask = object.GetComponent<Mask>();
    return mask != nullptr && mask->IsEnabled() ? mask : nullptr;
}

// What lies below the object is cut to this rectangle: a mask's own, or a scroll view's viewport, so that
// a list never draws or takes taps beyond the window it scrolls in.
const RectTransform* ClipRectOf(const GameObject& object) {
    // An enabled mask wins over a scroll view on the same object. Visit makes the same choice
    // inline, so the two must change together or nested batches would be clipped differently from
    // ordinary children.
    if (EnabledMask(object) != nullptr) {
        return object.GetComponent<RectTransform>();
    }
    const ScrollRect* scroll = object.GetComponent<ScrollRect>();
    return scroll != nullptr && scroll->IsEnabled() ? &scroll->Viewport() : nullptr;
}

// Under a canvas: a group elsewhere is no UI and is never laid out.
bool InCanvas(const LayoutGroup& group) {
    return group.GetGameObject()->GetComponentInParent<Canvas>(true) != nullptr;
}

} // namespace

UiSystem::UiSystem(Engine& engine) : m_engine(engine) {}

// The hook is added only when the service is created, so repeated calls do not make the canvases
// update several times a frame. It captures the system by reference, so the system must stay in
// place for as long as the hook can run.
UiSystem& UiSystem::Of(Engine& engine) {
    if (auto* existing = engine.Services().Get<UiSystem>()) {
        return *existing;
    }
    UiSystem& system = engine.Services().Emplace<UiSystem>(engine);
    engine.AddFrameHook(FramePhase::Render, [&system] { system.UpdateCanvases(); });
    return system;
}

UiSystem& UiSystem::Current() {
    return Of(Engine::Require());
}

// Registering twice keeps one entry; a duplicate would make the canvas draw and take hits twice.
// The list holds plain pointers and owns nothing, so a canvas has to be unregistered before its
// memory goes away.
void UiSystem::Register(Canvas& canvas) {
    if (std::find(m_canvases.begin(), m_canvases.end(), &canvas) == m_canvases.end()) {
        m_canvases.push_back(&canvas);
    }
}

void UiSystem::Unregister(Canvas& canvas) {
    std::erase(m_canvases, &canvas);
}

void UiSystem::Register(LayoutGroup& group) {
    if (std::find(m_layoutGroups.begin(), m_layoutGroups.end(), &group) == m_layoutGroups.end()) {
        m_layoutGroups.push_back(&group);
    }
}

void UiSystem::Unregister(LayoutGroup& group) {
    std::erase(m_layoutGroups, &group);
}

std::vector<Canvas*> UiSystem::SortedCanvases() const {
    // Each canvas's order is found once: for a canvas below another it walks the parents.
    struct Keyed {
        int Order;
        std::uint64_t Id;
        Canvas* Batch;
    };
    std::vector<Keyed> keyed;
    for (Canvas* canvas : m_canvases) {
        // A nested canvas that does not override sorting is left out here because Visit reaches it
        // as part of the batch above it. Listing it too would draw its graphics twice.
        if (!canvas->IsAlive() || !(canvas->OverrideSorting() || canvas->IsRootCanvas())) {
            continue;
        }
        if (canvas->IsVisibleInHierarchy()) {
            keyed.push_back({canvas->SortOrder(), canvas->Id(), canvas});
        }
    }
    // Equal orders fall back to the id, so the result does not depend on the order of
    // registration. Orders 1, 0, 1 with ids 7, 9, 3 sort to ids 9, 3, 7.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.Order != b.Order) {
            return a.Order < b.Order;
        }
        return a.Id < b.Id;
    });
    std::vector<Canvas*> batches;
    batches.reserve(keyed.size());
    for (const Keyed& entry : keyed) {
        batches.push_back(entry.Batch);
    }
    return batches;
}

void UiSystem::UpdateCanvases() {
    // Marks this frame as done so that a later BuildDrawList in the same frame does not repeat the
    // work.
    m_updatedFrame = Time::FrameCount();
    const Vector2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    // Looping over a copy keeps the iteration valid if an update registers or unregisters a
    // canvas.
    const std::vector<Canvas*> canvases = m_canvases;
    Camera* mainCamera = Camera::Main();
    for (Canvas* canvas : canvases) {
        // Activity first: most canvases are hidden markers, and finding the root walks every parent.
        if (canvas->IsAlive() && canvas->GetGameObject()->ActiveInHierarchy() && canvas->IsRootCanvas()) {
            canvas->UpdateRootCanvas(screen, mainCamera);
        }
    }
    // Layout comes after the canvases because their update sets the sizes that the groups'
    // rectangles may depend on.
    UpdateLayoutGroups();
}

void UiSystem::UpdateLayoutGroups() {
    // A group that lays out changes its children, so the groups below it look again; parents never read
    // what their children's groups place, so this settles after at most one pass per level.
    const std::vector<LayoutGroup*> groups = m_layoutGroups;
    // The limit of one pass more than there are groups guarantees an end even if some group keeps
    // reporting a change. Three groups get at most four passes, and the first pass without a
    // change stops the loop.
    for (size_t pass = 0; pass <= groups.size(); ++pass) {
        bool changed = false;
        for (LayoutGroup* group : groups) {
            if (!group->IsAlive() || !group->IsEnabled() || !group->GetGameObject()->ActiveInHierarchy()) {
                continue;
            }
            if (InCanvas(*group) && group->UpdateLayout()) {
                changed = true;
            }
        }
        if (!changed) {
            return;
        }
    }
}

std::vector<UiGraphicEntry> UiSystem::CollectGraphics() const {
    std::vector<UiGraphicEntry> entries;
    for (Canvas* batch : SortedCanvases()) {
        std::optional<Rect> clip;
        CanvasGroupState groups;
        const Camera* camera = batch->EventCamera();
        // A batch below another object does not get its parents' state from a walk, so groups and
        // clips above it are gathered here. Both start at the parent, since Visit applies the
        // batch's own components; starting at the batch would count its group twice, turning alpha
        // 0.5 into 0.25.
        if (Transform* parent = batch->GetTransform()->Parent()) {
            groups = ResolveCanvasGroups(*parent);
            for (Transform* node = parent; node != nullptr; node = node->Parent()) {
                if (const RectTransform* rect = ClipRectOf(*node->GetGameObject())) {
                    clip = Intersect(clip, UiGeometry::ScreenRect(*rect, camera));
                }
            }
        }
        Visit(*batch->GetTransform(), *batch, camera, clip, groups.Alpha, groups.BlocksRaycasts,
              groups.Interactable, entries);
    }
    return entries;
}

// Clip, alpha and the two flags are passed by value, so what a node changes reaches its children
// but not its siblings. Graphics are appended parent first, then children in order, which is the
// draw order.
void UiSystem::Visit(Transform& node, const Canvas& batch, const Camera* camera, std::optional<Rect> clip,
                     float alpha, bool blocks, bool interactable, std::vector<UiGraphicEntry>& out) const {
    GameObject* object = node.GetGameObject();
    if (!object->ActiveInHierarchy()) {
        return;
    }
    // One pass over the components for what the node imposes, a second for its graphics: the walk runs
    // over every node of every canvas each frame.
    const bool nested = &node != batch.GetTransform();
    const Mask* firstMask = nullptr;
    const ScrollRect* firstScroll = nullptr;
    bool hasGraphic = false;
    for (size_t i = 0; i < object->ComponentCount(); ++i) {
        Component* component = object->GetComponentAt(i);
        if (!component->IsAlive()) {
            continue;
        }
        if (const auto* canvas = ComponentCast<const Canvas>(component)) {
            // A disabled nested canvas hides its whole subtree, and one that overrides sorting is
            // walked as a batch of its own.
            if (nested && (!canvas->IsEnabled() || canvas->OverrideSorting())) {
                return;
            }
        } else if (const auto* group = ComponentCast<const CanvasGroup>(component)) {
            if (!group->IsEnabled()) {
                continue;
            }
            // The reset comes before this group's own values are applied. Under a parent alpha of
            // 0.5, a group of 0.5 gives 0.25, or 0.5 when it ignores its parents.
            if (group->IgnoreParentGroups()) {
                alpha = 1.0f;
                blocks = true;
                interactable = true;
            }
            alpha *= group->Alpha();
            blocks = blocks && group->BlocksRaycasts();
            interactable = interactable && group->Interactable();
        } else if (const auto* mask = ComponentCast<const Mask>(component)) {
            // Only the first mask counts, and whether it is enabled is checked after the loop; a
            // second, enabled mask behind a disabled one has no effect.
            firstMask = firstMask != nullptr ? firstMask : mask;
        } else if (const auto* scroll = ComponentCast<const ScrollRect>(component)) {
            firstScroll = firstScroll != nullptr ? firstScroll : scroll;
        } else if (ComponentCast<const Graphic>(component) != nullptr) {
            hasGraphic = true;
        }
    }
    const Mask* mask = firstMask != nullptr && firstMask->IsEnabled() ? firstMask : nullptr;
    // Graphics wait for the second pass because a group may come after them in component order and
    // still has to affect their alpha and flags.
    if (hasGraphic) {
        for (size_t i = 0; i < object->ComponentCount(); ++i) {
            Component* component = object->GetComponentAt(i);
            Graphic* graphic = component->IsAlive() ? ComponentCast<Graphic>(component) : nullptr;
            if (graphic != nullptr && graphic->IsEnabled()) {
                // The cast only removes the const added by the parameter; the batch came from
                // SortedCanvases as a mutable pointer.
                out.push_back({graphic, const_cast<Canvas*>(&batch), clip, alpha, blocks, interactable,
                               mask == nullptr || mask->ShowMaskGraphic()});
            }
        }
    }
    const RectTransform* clipRect = nullptr;
    if (mask != nullptr) {
        clipRect = object->GetComponent<RectTransform>();
    } else if (firstScroll != nullptr && firstScroll->IsEnabled()) {
        clipRect = &firstScroll->Viewport();
    }
    // The clip is narrowed after this node's graphics were added, so a mask or scroll view cuts
    // its children but not its own graphic.
    if (clipRect != nullptr) {
        clip = Intersect(clip, UiGeometry::ScreenRect(*clipRect, camera));
    }
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        Visit(*node.GetChild(i), batch, camera, clip, alpha, blocks, interactable, out);
    }
}

UiDrawList UiSystem::BuildDrawList() {
    if (m_updatedFrame != Time::FrameCount()) {
        UpdateCanvases();
    }
    UiDrawList list;
    for (const UiGraphicEntry& entry : CollectGraphics()) {
        // Entries of one batch are contiguous, so comparing with the last canvas is enough to
        // detect a new one. This runs before the visibility check, so a canvas whose entries are
        // all hidden still appears, with no items.
        if (list.Canvases.empty() || list.Canvases.back().Source != entry.DrawCanvas) {
            UiCanvasDraw canvas;
            canvas.Source = entry.DrawCanvas;
            canvas.SortOrder = entry.DrawCanvas->SortOrder();
            canvas.Mode = entry.DrawCanvas->RenderMode();
            canvas.ViewCamera = entry.DrawCanvas->EventCamera();
            canvas.ScaleFactor = entry.DrawCanvas->ScaleFactor();
            list.Canvases.push_back(std::move(canvas));
        }
        if (!entry.Visible) {
            continue;
        }
        UiDrawItem item;
        item.Source = entry.Source;
        item.Alpha = entry.Alpha;
        item.Clip = entry.Clip;
        item.LocalToWorld = entry.Source->GetTransform()->LocalToWorldMatrix();
        item.MainTexture = entry.Source->MainTexture();
        item.ScreenRect = UiGeometry::ScreenRect(entry.Source->Rect(), list.Canvases.back().ViewCamera);
        entry.Source->BuildMesh(item.Mesh);
        // BuildMesh fills the vertices in local space; here they move to world space and take the
        // inherited alpha. The mesh must not be multiplied by the item's Alpha again, or 0.5 would
        // fade to 0.25.
        for (UiVertex& vertex : item.Mesh.Vertices) {
            vertex.Position = item.LocalToWorld.MultiplyPoint3x4(vertex.Position);
            vertex.Tint.a *= entry.Alpha;
        }
        // The layout is stored as it is, neither transformed nor faded like the vertices above, so
        // drawing it needs the item's LocalToWorld and Alpha.
        if (const auto* text = ComponentCast<const Text>(entry.Source)) {
            item.TextLines = text->Layout();
        }
        list.Canvases.back().Items.push_back(std::move(item));
    }
    return list;
}

std::vector<UiRaycastHit> UiSystem::RaycastAll(Vector2 screenPoint) const {
    std::vector<UiRaycastHit> hits;
    const std::vector<UiGraphicEntry> entries = CollectGraphics();
    // Walks from the last drawn to the first, so hits come out topmost first. The decrement inside
    // the condition lets the unsigned index reach 0 without wrapping.
    for (size_t i = entries.size(); i-- > 0;) {
        const UiGraphicEntry& entry = entries[i];
        // Visible is not consulted, so a mask graphic that is not drawn can still take hits.
        // Interactable is not consulted either.
        if (!entry.Source->RaycastTarget() || !entry.BlocksRaycasts) {
            continue;
        }
        if (entry.Clip && !entry.Clip->Contains(screenPoint)) {
            continue;
        }
        const RectTransform& rect = entry.Source->Rect();
        Vector2 local;
        if (!UiGeometry::ScreenPointToLocalPoint(rect, screenPoint, entry.DrawCanvas->EventCamera(), local)) {
            continue;
        }
        // The rectangle test comes before the graphic's own check, so IsRaycastLocationValid is
        // only asked about points inside the rectangle.
        if (!rect.GetRect().Contains(local) || !entry.Source->IsRaycastLocationValid(local)) {
            continue;
        }
        hits.push_back({entry.Source, entry.DrawCanvas, screenPoint, local, static_cast<int>(i)});
    }
    return hits;
}

std::optional<UiRaycastHit> UiSystem::Raycast(Vector2 screenPoint) const {
    auto hits = RaycastAll(screenPoint);
    if (hits.empty()) {
        return std::nullopt;
    }
    return hits.front();
}

namespace UiGeometry {

bool ScreenPointToLocalPoint(const RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                             Vector2& local) {
    const Transform* transform = rect.GetTransform();
    const Vector3 planePoint = transform->Position();
    const Vector3 normal = transform->TransformDirection(Vector3::Forward());
    // Without a camera the ray runs straight along z from 1000 units before the rectangle's
    // position. For an unrotated rectangle the denominator is 1 and the distance 1000, which lands
    // exactly on its plane.
    Vector3 origin(screenPoint.x, screenPoint.y, planePoint.z - 1000.0f);
    Vector3 direction = Vector3::Forward();
    if (camera != nullptr) {
        const Ray ray = camera->ScreenPointToRay(screenPoint);
        origin = ray.origin;
        direction = ray.direction;
    }
    const float denominator = Vector3::Dot(normal, direction);
    // A ray almost parallel to the plane has no usable meeting point, and dividing by a value this
    // near zero would give a huge or infinite distance.
    if (std::fabs(denominator) < 1e-6f) {
        return false;
    }
    const float distance = Vector3::Dot(normal, planePoint - origin) / denominator;
    // With a camera, a negative distance means the plane lies behind the ray's origin. Without one
    // the origin is an arbitrary start, so a strongly tilted rectangle may meet the line behind it
    // and still count.
    if (camera != nullptr && distance < 0.0f) {
        return false;
    }
    local = transform->InverseTransformPoint(origin + direction * distance).ToVector2();
    return true;
}

bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint, const Camera* camera) {
    Vector2 local;
    return ScreenPointToLocalPoint(rect, screenPoint, camera, local) && rect.GetRect().Contains(local);
}

Rect ScreenRect(const RectTransform& rect, const Camera* camera) {
    // Starting from inverted infinite bounds lets the first corner set both min and max.
    Vector2 min(Mathf::Infinity, Mathf::Infinity);
    Vector2 max(Mathf::NegativeInfinity, Mathf::NegativeInfinity);
    auto corners = rect.WorldCorners();
    if (camera != nullptr) {
        camera->WorldToScreenPoints(corners);
    }
    for (const Vector3& screen : corners) {
        min = Vector2::Min(min, screen.ToVector2());
        max = Vector2::Max(max, screen.ToVector2());
    }
    return Rect::MinMaxRect(min.x, min.y, max.x, max.y);
}

Rect InnerScreenRect(const RectTransform& rect, const Camera* camera, float border) {
    const Rect outer = ScreenRect(rect, camera);
    const Canvas* canvas = rect.GetComponentInParent<Canvas>(true);
    const float inset = border * (canvas != nullptr ? canvas->ScaleFactor() : 1.0f);
    // Shrinks about the centre, and each axis stops at zero on its own. A 100 x 50 outer rectangle
    // with border 10 at scale 2 has inset 20 and leaves 60 x 10; border 15 gives inset 30 and
    // leaves 40 x 0.
    const float width = std::max(outer.width - 2.0f * inset, 0.0f);
    const float height = std::max(outer.height - 2.0f * inset, 0.0f);
    return {outer.Center().x - width * 0.5f, outer.Center().y - height * 0.5f, width, height};
}

} // namespace UiGeometry

} // namespace platform
