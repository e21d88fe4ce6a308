#include "hud/UIInGameManager3D.h"

#include "core/GameContext.h"
#include "core/Session.h"
#include "hud/UIInfo.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"

#include <algorithm>

void UIInGameManager3D::Awake() {
    SceneSingleton::Awake();
    if (Instance != this) {
        return;
    }
    EnsureRoot(m_sortedRoot, "Sorted");
    EnsureRoot(m_unsortedRoot, "Unsorted");
}

platform::Transform* UIInGameManager3D::EnsureRoot(platform::Ref<platform::Transform>& root,
                                                   const char* name) {
    if (!root) {
        root = platform::GameObject::Create(name, GetTransform())->GetTransform();
    }
    return root.Get();
}

UIInfo* UIInGameManager3D::Spawn(bool inUse) {
    platform::Transform* parent =
        EnsureRoot(inUse ? m_sortedRoot : m_unsortedRoot, inUse ? "Sorted" : "Unsorted");
    platform::GameObject* object = nullptr;
    if (!m_infoPrefab.empty() && platform::TemplateLibrary::Has(m_infoPrefab)) {
        object = platform::Instantiate(m_infoPrefab, parent);
    }
    UIInfo* info = object != nullptr ? object->GetComponent<UIInfo>() : nullptr;
    if (info == nullptr) {
        if (object != nullptr) {
            platform::Destroy(object);
        }
        info = platform::GameObject::Create("UIInfo", parent)->AddComponent<UIInfo>();
    }
    auto* canvas = info->GetComponent<platform::Canvas>();
    if (canvas != nullptr) {
        canvas->SetSortOrder(kNearestMarkerSortOrder);
    }
    if (inUse) {
        m_inUseList.push_back({info->GetTransform(), canvas, 0.0f, {}});
        m_sortPending = true;
    }
    return info;
}

void UIInGameManager3D::Despawn(UIInfo* info) {
    if (info == nullptr) {
        return;
    }
    const platform::Transform* transform = info->GetTransform();
    m_sortPending |= std::erase_if(m_inUseList, [transform](const UIElement& element) {
                         return element.transform.Get() == transform;
                     }) > 0;
    platform::Destroy(info->GetGameObject());
}

// Markers are hidden (inactive) most of their life, so the inactive ones go too.
void UIInGameManager3D::DespawnAll() {
    for (const platform::Ref<platform::Transform>& root : {m_unsortedRoot, m_sortedRoot}) {
        if (!root) {
            continue;
        }
        for (UIInfo* info : root->GetGameObject()->GetComponentsInChildren<UIInfo>(true)) {
            platform::Destroy(info->GetGameObject());
        }
    }
    m_inUseList.clear();
    m_sortPending = true;
}

void UIInGameManager3D::Hide() {
    GetGameObject()->SetActive(false);
}

void UIInGameManager3D::Show() {
    if (GetGameObject()->ActiveInHierarchy()) {
        return;
    }
    GetGameObject()->SetActive(true);
    LateUpdate();
}

int UIInGameManager3D::InUseCount() const {
    return static_cast<int>(std::count_if(m_inUseList.begin(), m_inUseList.end(),
                                          [](const UIElement& element) { return element.transform.Get(); }));
}

namespace {

// The rotation a marker under `parent` is given to face the camera, worked out once per parent.
class FacingRotation {
public:
    explicit FacingRotation(const platform::Quaternion& facing) : m_facing(facing) {}

    const platform::Quaternion& LocalUnder(const platform::Transform* parent) {
        if (!m_known || parent != m_parent) {
            m_parent = parent;
            m_local =
                (parent != nullptr ? platform::Quaternion::Inverse(parent->Rotation()) * m_facing : m_facing)
                    .Normalized();
            m_known = true;
        }
        return m_local;
    }
    const platform::Quaternion& World() const { return m_facing; }

private:
    platform::Quaternion m_facing;
    const platform::Transform* m_parent = nullptr;
    platform::Quaternion m_local;
    bool m_known = false;
};

// Turning a marker that already faces the camera would still mark its whole subtree moved; vehicles'
// markers move every frame, so the markers are sorted while the camera stands still.
void FaceCamera(platform::Transform& marker, FacingRotation& facing) {
    const platform::Quaternion& local = facing.LocalUnder(marker.Parent());
    const platform::Quaternion current = marker.LocalRotation();
    if (current.x != local.x || current.y != local.y || current.z != local.z || current.w != local.w) {
        marker.SetRotation(facing.World());
    }
}

// Finding a sibling's index is a walk of the list; most markers keep their place from sort to sort.
void PlaceAtSiblingIndex(platform::Transform& marker, int index) {
    const platform::Transform* parent = marker.Parent();
    if (parent == nullptr || static_cast<size_t>(index) >= parent->ChildCount() ||
        parent->GetChild(static_cast<size_t>(index)) != &marker) {
        marker.SetSiblingIndex(index);
    }
}

// Between two sorts only moving markers change places, and few of them: moving each back into place keeps a
// sort of the nearly ordered list close to linear. A list far out of order is sorted outright.
void SortByDepth(std::vector<UIInGameManager3D::UIElement>& list) {
    const auto nearer = [](const UIInGameManager3D::UIElement& a, const UIInGameManager3D::UIElement& b) {
        return a.depth < b.depth;
    };
    std::size_t budget = 4 * list.size() + 64;
    for (std::size_t i = 1; i < list.size(); ++i) {
        if (!nearer(list[i], list[i - 1])) {
            continue;
        }
        UIInGameManager3D::UIElement element = std::move(list[i]);
        std::size_t j = i;
        for (; j > 0 && nearer(element, list[j - 1]) && budget > 0; --j, --budget) {
            list[j] = std::move(list[j - 1]);
        }
        list[j] = std::move(element);
        if (budget == 0) {
            std::sort(list.begin(), list.end(), nearer);
            return;
        }
    }
}

} // namespace

// Nothing that orders the markers on screen moved: not the camera, no marker (a building that moved takes
// its marker along), and none came or went. Places are compared, not change marks: the camera rig and the
// markers' canvases set their transforms every frame whether or not they move.
bool UIInGameManager3D::SortIsCurrent(const platform::Camera& camera) const {
    const platform::Transform* eye = camera.GetTransform();
    if (m_sortPending || m_sortedFor != &camera || !(eye->Position() == m_cameraPosition) ||
        !(eye->Rotation() == m_cameraRotation)) {
        return false;
    }
    return std::all_of(m_inUseList.begin(), m_inUseList.end(), [](const UIElement& element) {
        return element.transform && element.transform->Position() == element.sortedAt;
    });
}

void UIInGameManager3D::SortMarkers() {
    const platform::Camera* camera = GameContext::MainCamera();
    if (camera == nullptr || SortIsCurrent(*camera)) {
        return;
    }
    std::erase_if(m_inUseList, [](const UIElement& element) { return !element.transform; });
    const platform::Transform* eye = camera->GetTransform();
    FacingRotation facing(eye->Rotation());
    // The depth along the view axis, as WorldToViewportPoint gives it, without the projection.
    const platform::Vector3 eyePosition = eye->Position();
    const platform::Vector3 forward = eye->Forward();
    for (UIElement& element : m_inUseList) {
        FaceCamera(*element.transform, facing);
        element.sortedAt = element.transform->Position();
        element.depth = -platform::Vector3::Dot(element.sortedAt - eyePosition, forward);
    }
    SortByDepth(m_inUseList);
    // Each marker is a canvas of its own, drawn by canvas order: the farthest gets the lowest.
    const int count = static_cast<int>(m_inUseList.size());
    for (int i = 0; i < count; ++i) {
        UIElement& element = m_inUseList[static_cast<size_t>(i)];
        PlaceAtSiblingIndex(*element.transform, i);
        if (platform::Canvas* canvas = element.canvas.Get()) {
            canvas->SetSortOrder(kNearestMarkerSortOrder - (count - 1 - i));
        }
    }
    m_sortedFor = camera;
    m_cameraPosition = eye->Position();
    m_cameraRotation = eye->Rotation();
    m_sortPending = false;
    ++m_sortCount;
}

void UIInGameManager3D::LateUpdate() {
    if (Session::Current().IsTitleScreen() || Session::Current().IsGameIntro()) {
        return;
    }
    SortMarkers();
}

void UIInGameManager3D::OnDestroy() {
    DespawnAll();
    SceneSingleton::OnDestroy();
}
