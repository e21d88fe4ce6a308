#pragma once

#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"
#include "platform/render/PropertySheet.h"
#include "platform/render/RenderBackend.h"
#include "platform/sdl/GlDrawGroups.h"
#include "platform/sdl/GlFrameTimings.h"
#include "platform/sdl/GlImageEffects.h"
#include "platform/sdl/GlMergedGroups.h"
#include "platform/sdl/GlResources.h"
#include "platform/sdl/SurfaceValues.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include <epoxy/gl.h>

namespace platform {
class Engine;
class ParticleSystem;
struct UiDrawList;
} // namespace platform

namespace platform::sdl {

class GlGlyphAtlas;
class GlInstanceBuffer;
class GlProgram;
class GlSpriteBatch;
class GlUiRenderer;

// The window that the frames are shown in.
struct GlWindowOutput {
    // Shows the window's back buffer.
    std::function<void()> Swap;
    // The window's drawable size in pixels.
    std::function<void(int& width, int& height)> DrawableSize;
    // A swap leaves the frame it showed in the back buffer (SdlWindow::SwapKeepsBackBuffer).
    bool SwapKeepsBackBuffer = false;
};

// The OpenGL renderer of the desktop backend. Every frame draws into an off-screen picture of the screen's
// size. A screen camera with image effects draws into a second picture that shares the first one's depth, and
// its effects composite that onto the screen picture. Where the window has the screen's size and keeps its
// back buffer through a swap, an effects composite that covers the whole screen goes into the window's back
// buffer instead, and so does the UI after it (testing world-space canvases against the off-screen depth):
// the swap shows the frame without a copy, and screenshots read the back buffer until the next frame. In any
// other frame, or once something else draws on the screen after that composite, Present copies the off-screen
// picture into the window and screenshots read that picture. GPU objects belong to this object: destroy it
// while its GL context is still current.
class GlRenderBackend final : public RenderBackend {
public:
    // Needs a current GL 3.3 core (or ES 3.0) context. With `frameTimings` every frame measures its passes
    // (and waits for the GPU between them). Null (logged) when the programs cannot be built.
    static std::unique_ptr<GlRenderBackend> Create(Engine& engine, bool gles, GlWindowOutput window,
                                                   bool frameTimings = false);
    ~GlRenderBackend() override;

    void BeginFrame(const FrameInfo& frame) override;
    void BeginCamera(const CameraView& view) override;
    void Draw(const CameraView& view, std::span<const DrawItem> items) override;
    void ClearTarget(const CameraView& view, bool clearDepth, bool clearColor, Color color) override;
    void Blit(const BlitRequest& request) override;
    void EndCamera(const CameraView& view) override;
    void Present() override;
    bool SaveScreenshot(const std::string& path) override;
    void ResourceDestroyed(RenderResourceKind kind, std::uint64_t id) override;

    // Draws the UI over the screen picture: after the cameras, before Present.
    void DrawUi(const UiDrawList& list);
    // The screen picture as RGBA rows from bottom to top; empty before the first frame.
    std::vector<std::uint8_t> ReadScreen(int& width, int& height);
    int PresentedFrames() const { return m_presentedFrames; }
    // The presented frames that were copied from the off-screen picture into the window.
    int CopiedFrames() const { return m_copiedFrames; }
    // Null unless created with frame timings.
    const GlFrameTimings* Timings() const { return m_timings.get(); }
    int ScreenWidth() const { return m_screen.Width; }
    int ScreenHeight() const { return m_screen.Height; }

private:
    struct PointLight {
        Vector3 Position;
        float Range = 0.0f;
        Vector3 Color;
    };
    struct Programs;

    GlRenderBackend(Engine& engine, GlWindowOutput window, std::unique_ptr<Programs> programs);
    static GlImageEffects::CompositePrograms CompositesOf(const Programs& programs);

    void BindTarget(RenderTexture* target);
    // Whether the composite into `box` of the screen can go to the window instead.
    bool CompositesToWindow(const PixelBox& box) const;
    // The screen picture leaves the window for the off-screen one, for what draws on it next.
    void LeaveWindow();
    GLuint ScreenFramebuffer() const { return m_inWindow ? 0 : m_screen.Framebuffer; }
    void FlushScreenClear();
    bool EnsureScene();
    int SurfaceVariant(const SurfaceValues& values, bool cullBackFaces, const GlMesh& mesh) const;
    GlProgram& UseSurfaceProgram(int variant);
    void DrawMesh(const DrawItem& item);
    void GroupMesh(const DrawItem& item);
    void DrawGroups();
    // `index`: the group's place in the list the instance buffer was given.
    void PlanGroupDraws(std::span<const GlDrawGroups::Group* const> order);
    void DrawInstanced(const GlDrawGroups::Group& group, size_t index, const GlMesh* baked, size_t count);
    void DrawMeshWith(const Mesh& mesh, int subMesh, const Matrix4x4& localToWorld,
                      const SurfaceValues& values, bool transparent, bool cullBackFaces);
    void ApplyMeshState(bool transparent, bool cullBackFaces);
    void SetSurfaceValues(GlProgram& program, const SurfaceValues& values);
    void DrawText(const DrawItem& item);
    // A soft round sprite for particles without a texture.
    static GLuint MakeParticleTexture();
    void DrawPendingParticles();
    void DrawParticleQuads(const ParticleSystem& system, const SurfaceValues& values);
    void UseSpriteProgram(bool alphaFromRed);
    void RestoreCameraTarget();
    void ReportGlErrors();
    void SwitchPass(GlPass pass);

    Engine& m_engine;
    GlWindowOutput m_window;
    std::unique_ptr<Programs> m_programs;
    std::unique_ptr<GlSpriteBatch> m_batch;
    // The opaque mesh draws of the list being drawn, until something else must be drawn after them.
    std::unique_ptr<GlDrawGroups> m_groups;
    std::unique_ptr<GlInstanceBuffer> m_instances;
    std::unique_ptr<GlMergedGroups> m_merged;
    // The draws of the list's groups: a group's baked patches, then its placements still drawn instanced.
    struct GroupDraw {
        const GlDrawGroups::Group* Source = nullptr;
        const GlDrawGroups::Group* Placements = nullptr;
        const GlMesh* Baked = nullptr;
    };
    std::vector<GroupDraw> m_groupDraws;
    std::deque<GlDrawGroups::Group> m_rest;
    GlMergedGroups::Split m_split;
    std::vector<const GlDrawGroups::Group*> m_uploaded;
    std::unique_ptr<GlGlyphAtlas> m_atlas;
    std::unique_ptr<GlUiRenderer> m_ui;
    std::unique_ptr<GlImageEffects> m_effects;
    std::unique_ptr<GlFrameTimings> m_timings;
    std::uint64_t m_meshDraws = 0;
    std::uint64_t m_meshTriangles = 0;
    GlMeshCache m_meshes;
    GlTextureCache m_textures;
    GlRenderTarget m_screen;
    // The picture of a screen camera with image effects; its depth is the screen's.
    GlRenderTarget m_scene;
    GLuint m_sceneDepth = 0;
    GLuint m_sceneDepthFramebuffer = 0;
    // The screen is cleared by the first thing that draws on it, unless a camera's own clear covers it.
    bool m_screenClearPending = false;
    // The camera being drawn renders into m_scene.
    bool m_toScene = false;
    // This frame, the window's drawable has the screen's size.
    bool m_windowFitsScreen = false;
    // The screen picture is in the window's back buffer (from an effects composite on), not in m_screen.
    bool m_inWindow = false;
    // The last presented frame is still in the window's back buffer.
    bool m_presentedInWindow = false;
    // The mesh state and values of the last mesh draw, so runs of similar draws set only what changes.
    struct MeshState {
        bool Valid = false;
        bool Transparent = false;
        bool CullBackFaces = false;
        bool ValuesValid = false;
        // The surface program variant in use, -1 for none.
        int Variant = -1;
        SurfaceValues Values;
    };
    MeshState m_meshState;
    GLuint m_particleTexture = 0;

    PropertySheet m_globals;
    Vector3 m_ambient;
    Vector3 m_sunDirection{0.0f, -1.0f, 0.0f};
    Vector3 m_sunColor;
    std::vector<PointLight> m_pointLights;

    // The camera being drawn.
    const Camera* m_camera = nullptr;
    const RenderTexture* m_target = nullptr;
    std::vector<const Camera*> m_camerasBegun;
    bool m_particlesPending = false;
    int m_cullingMask = -1;
    GLuint m_framebuffer = 0;
    PixelBox m_box;
    Matrix4x4 m_viewProjection;
    Vector3 m_cameraPosition;
    Vector3 m_cameraRight{1.0f, 0.0f, 0.0f};
    Vector3 m_cameraUp{0.0f, 1.0f, 0.0f};
    // One bit per surface program variant that has this camera's values.
    unsigned m_surfaceCameraSet = 0;

    int m_presentedFrames = 0;
    int m_copiedFrames = 0;
    bool m_reportedGlError = false;
};

} // namespace platform::sdl
