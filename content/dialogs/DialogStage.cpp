/*
 * Shows a small 3D set as a picture in the UI. Create builds a root and a camera that renders into
 * a texture, and puts that texture on the given rectangle. A layer of its own keeps the set out of
 * the main camera's view and everything else out of the stage's. The camera starts disabled, and
 * Update runs it only while the linked menu is on screen.
 */
#include "content/dialogs/DialogStage.h"

#include "hud/UIMenu.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/LayerMask.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "render/GameMaterials.h"

namespace {

constexpr const char* kLayerName = "DialogStage";
// Named layers of the content start here; the engine's own sit below.
constexpr int kFirstFreeLayer = 8;
constexpr int kPictureWidth = 560;
constexpr int kPictureHeight = 240;
constexpr platform::Color kBackdrop{0.72f, 0.86f, 0.94f, 1.0f};

} // namespace

int DialogStage::Layer() {
    if (const int layer = platform::LayerMask::NameToLayer(kLayerName); layer >= 0) {
        return layer;
    }
    // The first call claims the highest layer without a name and names it; later calls find it by
    // that name, so all stages share one layer. The search goes down from the top, away from the
    // engine's layers.
    for (int layer = platform::LayerMask::kLayerCount - 1; layer >= kFirstFreeLayer; --layer) {
        if (platform::LayerMask::LayerToName(layer).empty()) {
            platform::LayerMask::SetLayerName(layer, kLayerName);
            return layer;
        }
    }
    return 0;
}

platform::Transform* DialogStage::Node(const std::string& name, platform::Transform* parent,
                                       platform::Vector3 localPosition) {
    platform::GameObject* object = platform::GameObject::Create(name, parent);
    object->SetLayer(Layer());
    object->GetTransform()->SetLocalPosition(localPosition);
    return object->GetTransform();
}

// Returns the mesh filter still empty, with its renderer and material ready, so the caller only
// has to supply a mesh.
platform::MeshFilter* DialogStage::Holder(const std::string& name, platform::Transform* parent,
                                          platform::Vector3 localPosition) {
    platform::Transform* at = Node(name, parent, localPosition);
    auto* filter = at->GetGameObject()->AddComponent<platform::MeshFilter>();
    auto* renderer = at->GetGameObject()->AddComponent<platform::MeshRenderer>();
    GameMaterials::InitRendererMaterialGeneralPurpose(*renderer);
    return filter;
}

DialogStage* DialogStage::Create(const std::string& name, platform::Vector3 origin,
                                 platform::RectTransform& picture) {
    const int layer = Layer();
    if (platform::Camera* city = platform::Camera::Main()) {
        // Clears just this layer's bit and keeps the rest of the mask. Without it the city camera
        // could draw the set as well.
        city->SetCullingMask(city->CullingMask() & ~platform::LayerMask::Bit(layer));
    }
    platform::Transform* root = Node(name, nullptr, origin);
    auto* stage = root->GetGameObject()->AddComponent<DialogStage>();
    platform::Transform* eye = Node(name + "Camera", root, platform::Vector3(0.55f, 1.25f, -3.3f));
    // LookAt is given a world position, hence the added root position. Eye and target share x =
    // 0.55, so the view is straight on and tilts down by 0.85 over 3.3 units, about 14 degrees.
    eye->LookAt(root->Position() + platform::Vector3(0.55f, 0.4f, 0.0f));
    auto* camera = eye->GetGameObject()->AddComponent<platform::Camera>();
    camera->SetCullingMask(platform::LayerMask::Bit(layer));
    camera->SetClearFlags(platform::CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(kBackdrop);
    camera->SetFieldOfView(21.0f);
    camera->SetDepth(-10.0f);
    auto texture = platform::RenderTexture::Create(kPictureWidth, kPictureHeight, 16);
    camera->SetTargetTexture(texture);
    camera->SetEnabled(false);
    stage->m_camera = camera;
    auto* image = picture.GetGameObject()->AddComponent<platform::RawImage>();
    image->SetTexture(texture);
    image->SetRaycastTarget(false);
    return stage;
}

void DialogStage::Update() {
    platform::Camera* camera = m_camera.Get();
    if (camera == nullptr) {
        return;
    }
    const UIMenu* menu = m_menu.Get();
    // Without a menu the camera stays off. Create does not set m_menu, so the picture is filmed
    // only after the caller has linked one.
    const bool filming = menu != nullptr && menu->IsOnScreen();
    if (camera->IsEnabled() != filming) {
        camera->SetEnabled(filming);
    }
}
