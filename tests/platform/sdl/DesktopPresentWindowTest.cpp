#include "DesktopWindowFixture.h"
#include "ScreenNodes.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/ImageEffectSettings.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PostEffect.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Screen.h"
#include "platform/render/Shader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Transform.h"
#include "platform/sdl/GlRenderBackend.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

namespace platform::sdl {
namespace {

using platform::testing::Near;
using platform::testing::PngImage;
using platform::testing::ScreenImage;

constexpr Color kBackdrop{0.2f, 0.2f, 0.2f, 1.0f};
constexpr Color kMagenta{1.0f, 0.0f, 1.0f, 1.0f};
constexpr Color kPanel{0.0f, 0.8f, 0.8f, 1.0f};
constexpr int kFrames = 3;

// Copies the camera's picture onto the screen unchanged, so that its built-in effects run on the screen.
class PlainCopy : public Copyable<PlainCopy, PostEffect> {
public:
    void OnRenderImage(RenderTexture& source, RenderTexture* destination) override {
        Graphics::Blit(source, destination, nullptr);
    }
};

// How the camera's picture reaches the screen before its built-in effects composite it.
enum class Effects { Composited, AfterAPostEffect };

// A frame whose last passes can go into the window: a full-screen camera with image effects, a screen-space
// panel, and a world-space board half hidden behind a red quad in front of it, so that the board's depth
// test decides what shows.
struct PresentScene {
    Camera* Main = nullptr;

    static PresentScene Build(Effects effects = Effects::Composited) {
        PresentScene scene;
        GameObject* eye = GameObject::Create("Main");
        eye->SetTag(Camera::kMainCameraTag);
        eye->GetTransform()->SetPositionAndRotation({0.0f, 0.0f, -10.0f}, Quaternion::Identity());
        scene.Main = eye->AddComponent<Camera>();
        scene.Main->SetClearFlags(CameraClearFlags::SolidColor);
        scene.Main->SetBackgroundColor(kBackdrop);
        eye->AddComponent<ImageEffectSettings>()->VignetteEnabled = true;
        if (effects == Effects::AfterAPostEffect) {
            eye->AddComponent<PlainCopy>();
        }

        GameObject* occluder = GameObject::Create("Occluder");
        occluder->GetTransform()->SetPosition({1.0f, 0.0f, 0.0f});
        occluder->AddComponent<MeshFilter>()->SetSharedMesh(
            MeshBuilder::Quad({2.0f, 2.0f}, Color32(255, 255, 255, 255), "Occluder"));
        auto red = Material::Create(Shader::Find("Unlit/VertexColor"), "Red");
        red->SetMainColor(Color::Red());
        occluder->AddComponent<MeshRenderer>()->SetSharedMaterial(red);

        GameObject* board = GameObject::Create("Board");
        board->GetTransform()->SetPosition({0.0f, 0.0f, 1.0f});
        board->GetTransform()->SetLocalScale({0.02f, 0.02f, 0.02f});
        auto* worldCanvas = board->AddComponent<Canvas>();
        worldCanvas->SetRenderMode(CanvasRenderMode::WorldSpace);
        worldCanvas->SetWorldCamera(scene.Main);
        auto* boardImage =
            GameObject::Create("Board image", board->GetTransform())->AddComponent<RectTransform>();
        boardImage->SetSizeDelta({100.0f, 100.0f});
        boardImage->GetGameObject()->AddComponent<Image>()->SetColor(Color::Yellow());

        auto* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
        ScreenImage("Panel", canvas->GetTransform(), {20.0f, 20.0f}, {100.0f, 100.0f}, kPanel);
        return scene;
    }

    Vector2 ScreenOf(Vector3 world) const {
        const Vector3 screen = Main->WorldToScreenPoint(world);
        return {screen.x, screen.y};
    }
};

// A camera after the main one that draws on the screen: a clear-colour inset, or (with no clear) nothing.
Camera* AddCameraAfter(const PresentScene& scene, CameraClearFlags clear, const Rect& viewport) {
    GameObject* object = GameObject::Create("After");
    object->GetTransform()->SetPositionAndRotation({0.0f, 0.0f, -10.0f}, Quaternion::Identity());
    auto* camera = object->AddComponent<Camera>();
    camera->SetDepth(scene.Main->Depth() + 1.0f);
    camera->SetCullingMask(0);
    camera->SetClearFlags(clear);
    camera->SetBackgroundColor(kMagenta);
    camera->SetViewportRect(viewport);
    return camera;
}

// The pixels of two pictures that differ by more than one 8-bit step (the window's rasterisation may round
// a filtered or interpolated value the other way).
int PixelsApart(const PngImage& a, const PngImage& b) {
    int apart = 0;
    for (size_t i = 0; i < a.Rgba.size(); i += 4) {
        for (size_t channel = 0; channel < 3; ++channel) {
            if (std::abs(static_cast<int>(a.Rgba[i + channel]) - static_cast<int>(b.Rgba[i + channel])) > 1) {
                ++apart;
                break;
            }
        }
    }
    return apart;
}

class DesktopPresentWindowTest : public platform::testing::DesktopWindowFixture {
protected:
    bool WindowKeepsBackBuffer() { return m_desktop->Window().SwapKeepsBackBuffer(); }
    int CopiedFrames() const { return m_desktop->Renderer()->CopiedFrames(); }

    // The board's visible half, its hidden half, the panel. After a post effect the world's depth stays with
    // the camera's temporary picture, and the board shows over the quad as well.
    void ExpectTheScene(const PngImage& png, const PresentScene& scene, const std::string& what,
                        Effects effects = Effects::Composited) {
        ASSERT_FALSE(png.Empty()) << what;
        EXPECT_EQ(png.Width, Screen::Width()) << what;
        EXPECT_EQ(png.Height, Screen::Height()) << what;
        EXPECT_TRUE(Near(png.At(scene.ScreenOf({-0.5f, 0.0f, 1.0f})), Color::Yellow(), kTolerance))
            << what << ": the world-space board in front of the backdrop";
        const Color behind = effects == Effects::Composited ? Color::Red() : Color::Yellow();
        EXPECT_TRUE(Near(png.At(scene.ScreenOf({0.5f, 0.0f, 0.0f})), behind, kTolerance))
            << what << ": the board's half behind the red quad";
        EXPECT_TRUE(Near(png.At(70.0f, 70.0f), kPanel, kTolerance)) << what << ": the screen-space panel";
    }
};

class DesktopPresentDirectWindowTest : public DesktopPresentWindowTest,
                                       public ::testing::WithParamInterface<Effects> {};

TEST_P(DesktopPresentDirectWindowTest, TheEffectsAndTheUiGoStraightIntoTheWindowAndReadBackAsTheCopyWould) {
    const PresentScene scene = PresentScene::Build(GetParam());
    LogCapture log;
    const PngImage direct = RenderAndCapture(kFrames, "present_direct.png");
    ExpectTheScene(direct, scene, "straight into the window", GetParam());
    if (WindowKeepsBackBuffer()) {
        EXPECT_EQ(CopiedFrames(), 0) << "no frame copied into the window";
    } else {
        EXPECT_EQ(CopiedFrames(), kFrames) << "a window that loses its back buffer gets a copy";
    }

    // A camera after the composite that draws nothing still sends the frame through the off-screen picture.
    AddCameraAfter(scene, CameraClearFlags::Nothing, Rect(0.0f, 0.0f, 1.0f, 1.0f));
    const int copiedBefore = CopiedFrames();
    const PngImage copied = RenderAndCapture(kFrames, "present_copied.png");
    EXPECT_EQ(CopiedFrames(), copiedBefore + kFrames);
    ExpectTheScene(copied, scene, "copied into the window", GetParam());
    ASSERT_EQ(copied.Rgba.size(), direct.Rgba.size());
    EXPECT_EQ(PixelsApart(direct, copied), 0) << "the same picture either way";
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << "no OpenGL errors";
}

INSTANTIATE_TEST_SUITE_P(Frames, DesktopPresentDirectWindowTest,
                         ::testing::Values(Effects::Composited, Effects::AfterAPostEffect),
                         [](const ::testing::TestParamInfo<Effects>& info) {
                             return info.param == Effects::Composited ? "Composited" : "AfterAPostEffect";
                         });

struct CopiedCase {
    const char* Name;
    bool Inset;
    bool SmallerRender;
};

class DesktopPresentCopiedWindowTest : public DesktopPresentWindowTest,
                                       public ::testing::WithParamInterface<CopiedCase> {};

TEST_P(DesktopPresentCopiedWindowTest, AFrameThatCannotEndInTheWindowIsCopiedWithEveryPass) {
    const CopiedCase& c = GetParam();
    const PresentScene scene = PresentScene::Build();
    if (c.Inset) {
        AddCameraAfter(scene, CameraClearFlags::SolidColor, Rect(0.75f, 0.75f, 0.25f, 0.25f));
    }
    // The server's own events about the new window pass first: a resize event would set the size back.
    m_engine.RunFrames(kFrames);
    if (c.SmallerRender) {
        RenderSystem::Get().SetScreenSize(640, 480);
    }
    const int copiedBefore = CopiedFrames();
    LogCapture log;
    const PngImage png = RenderAndCapture(kFrames, std::string("present_") + c.Name + ".png");
    ExpectTheScene(png, scene, c.Name);
    EXPECT_EQ(CopiedFrames(), copiedBefore + kFrames);
    if (c.Inset) {
        EXPECT_TRUE(Near(png.At(png.Width - 20, png.Height - 20), kMagenta, kTolerance))
            << "the inset over the composite";
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

INSTANTIATE_TEST_SUITE_P(Frames, DesktopPresentCopiedWindowTest,
                         ::testing::Values(CopiedCase{"InsetAfterTheComposite", true, false},
                                           CopiedCase{"RenderSizeUnlikeTheWindows", false, true}),
                         [](const ::testing::TestParamInfo<CopiedCase>& info) { return info.param.Name; });

TEST_F(DesktopPresentWindowTest, TheLastFrameShownInTheWindowOutlivesTheRenderer) {
    PresentScene::Build();
    const PngImage shown = RenderAndCapture(kFrames, "present_shown.png");
    ASSERT_FALSE(shown.Empty());
    m_desktop->Uninstall();
    const std::string kept = TempPath("present_kept.png");
    ASSERT_TRUE(m_desktop->WriteScreenshot(kept));
    const PngImage png = PngImage::Load(kept);
    ASSERT_EQ(png.Rgba.size(), shown.Rgba.size());
    EXPECT_TRUE(png.Rgba == shown.Rgba) << "kept from the back buffer as it was shown";
}

} // namespace
} // namespace platform::sdl
