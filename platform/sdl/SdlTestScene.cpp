/*
 * Builds the test scene from game objects and predicts the colour its ground is lit to. Build
 * fills one struct in two steps, first the camera, sun and models, then the canvas with its panel,
 * and returns it by value with plain pointers to the components made. LitGroundColor reads the sun
 * through that struct, so it needs a built scene whose light still exists.
 */
#include "platform/sdl/SdlTestScene.h"

#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Shader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <memory>
#include <string>

namespace platform::sdl {

namespace {

constexpr float kSunIntensity = 0.9f;

// BuildWorld calls this once and shares the result among the ground and the boxes; their colours
// differ only through the colour given to each mesh.
std::shared_ptr<Material> VertexColorMaterial() {
    return Material::Create(Shader::Find("VertexColor/Standard"), "TestSceneSurface");
}

void AddModel(const std::string& name, std::shared_ptr<Mesh> mesh, Vector3 position,
              const std::shared_ptr<Material>& material) {
    GameObject* object = GameObject::Create(name);
    object->GetTransform()->SetPosition(position);
    object->AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
    object->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
}

// Both anchors are the same point, so the node does not stretch with its parent: the size delta is
// its size, and the position is the offset of its pivot from that point. The panel, anchored and
// pivoted at the top left with position (20, -20) and size 360 by 180, spans 20 to 380 from the
// left and 20 to 200 down from the top.
RectTransform* UiNode(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pivot, Vector2 size,
                      Vector2 position) {
    auto* rect = GameObject::Create(name, parent)->AddComponent<RectTransform>();
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot(pivot);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

void BuildWorld(SdlTestScene& scene) {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag(Camera::kMainCameraTag);
    // Six units up and pitched 25 degrees down, the centre of the view meets the ground about 6 /
    // tan 25 = 12.9 units ahead, near z = 2.9, which keeps the boxes around the origin in view.
    cameraObject->GetTransform()->SetPositionAndRotation({0.0f, 6.0f, -10.0f},
                                                         Quaternion::Euler(25.0f, 0.0f, 0.0f));
    scene.MainCamera = cameraObject->AddComponent<Camera>();
    scene.MainCamera->SetClearFlags(CameraClearFlags::SolidColor);
    scene.MainCamera->SetBackgroundColor(SdlTestScene::kSkyColor);

    GameObject* sunObject = GameObject::Create("Sun");
    sunObject->GetTransform()->SetRotation(Quaternion::Euler(50.0f, 30.0f, 0.0f));
    scene.Sun = sunObject->AddComponent<Light>();
    scene.Sun->Intensity = kSunIntensity;
    RenderSettings::SetAmbientLight(SdlTestScene::kAmbient);

    const auto material = VertexColorMaterial();
    AddModel("Ground", MeshBuilder::PlaneGrid({40.0f, 40.0f}, 4, 4, Color32(SdlTestScene::kGroundColor)), {},
             material);
    // Each box sits at half its height (1.0 at 0.5, 2.0 at 1.0, 1.2 at 0.6) so that it stands on
    // the ground at y = 0; change a height and its position together.
    AddModel("Red box", MeshBuilder::Box({1.5f, 1.0f, 1.5f}, Color32(220, 50, 40, 255)), {-2.5f, 0.5f, 0.0f},
             material);
    AddModel("Yellow box", MeshBuilder::Box({1.0f, 2.0f, 1.0f}, Color32(235, 200, 40, 255)),
             {0.0f, 1.0f, 1.5f}, material);
    AddModel("White box", MeshBuilder::Box({1.2f, 1.2f, 1.2f}, Color32(240, 240, 240, 255)),
             {2.5f, 0.6f, 0.0f}, material);
}

void BuildPanel(SdlTestScene& scene) {
    auto* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    Transform* root = canvas->GetTransform();
    RectTransform* panel =
        UiNode("Panel", root, {0.0f, 1.0f}, {0.0f, 1.0f}, {360.0f, 180.0f}, {20.0f, -20.0f});
    scene.Panel = panel->GetGameObject()->AddComponent<Image>();
    scene.Panel->SetColor(SdlTestScene::kPanelColor);

    // Inside the 180 high panel the title covers 15 to 75 from the top, and the bar, placed from
    // the bottom edge, covers 115 to 155, so the two do not overlap.
    RectTransform* title =
        UiNode("Title", panel->GetTransform(), {0.5f, 1.0f}, {0.5f, 1.0f}, {320.0f, 60.0f}, {0.0f, -15.0f});
    scene.Title = title->GetGameObject()->AddComponent<Text>();
    scene.Title->SetText("City builder");
    scene.Title->SetFontSize(36);
    scene.Title->SetAlignment(TextAnchor::MiddleCenter);
    scene.Title->SetColor(Color::White());

    RectTransform* bar =
        UiNode("Bar", panel->GetTransform(), {0.5f, 0.0f}, {0.5f, 0.0f}, {300.0f, 40.0f}, {0.0f, 25.0f});
    scene.Bar = bar->GetGameObject()->AddComponent<Image>();
    // The fill settings below apply to the Filled type: at a fill of 0.5, 150 of the bar's 300
    // units are drawn.
    scene.Bar->SetType(ImageType::Filled);
    scene.Bar->SetFillMethod(FillMethod::Horizontal);
    scene.Bar->SetFillOrigin(0);
    scene.Bar->SetFillAmount(SdlTestScene::kBarFill);
    scene.Bar->SetColor(SdlTestScene::kBarColor);
}

} // namespace

SdlTestScene SdlTestScene::Build() {
    SdlTestScene scene;
    BuildWorld(scene);
    BuildPanel(scene);
    return scene;
}

// The light's direction is negated to point towards the sun, and a sun below the horizon adds
// nothing. At a pitch of 50 degrees facing is sin 50 = 0.766, and an intensity of 0.9 makes that
// 0.689; under a white light the green channel is then 0.6 * (0.3 + 0.689) = 0.594.
Color SdlTestScene::LitGroundColor() const {
    const float facing = std::max(0.0f, Vector3::Dot(Vector3::Up(), -Sun->Direction()));
    const Color sun = Sun->LightColor * (Sun->Intensity * facing);
    const auto channel = [&](float base, float ambient, float light) {
        return std::min(1.0f, base * (ambient + light));
    };
    return {channel(kGroundColor.r, kAmbient.r, sun.r), channel(kGroundColor.g, kAmbient.g, sun.g),
            channel(kGroundColor.b, kAmbient.b, sun.b), 1.0f};
}

} // namespace platform::sdl
