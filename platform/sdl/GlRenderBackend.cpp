/*
 * Draws a frame with OpenGL: meshes, text, particles, image effects and UI go into an offscreen
 * screen picture, which Present copies to the window unless the last composite already landed
 * there. BeginFrame comes first and resets the lights, the pending clear and the cached state;
 * each camera then runs BeginCamera, Draw and EndCamera, with Blit in between for effects, and
 * DrawUi and Present finish. Opaque meshes are gathered into groups and drawn instanced, the rest
 * one by one in list order. m_meshState remembers the GL state of the last mesh, so code that
 * changes that state must mark it invalid.
 */
#include "platform/sdl/GlRenderBackend.h"

#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/particles/ParticleWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageEffectSettings.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/LayerMask.h"
#include "platform/scene/Log.h"
#include "platform/scene/Transform.h"
#include "platform/sdl/GlDrawGroups.h"
#include "platform/sdl/GlGlyphAtlas.h"
#include "platform/sdl/GlInstanceBuffer.h"
#include "platform/sdl/GlMergedGroups.h"
#include "platform/sdl/GlProgram.h"
#include "platform/sdl/GlShaderSources.h"
#include "platform/sdl/GlSpriteBatch.h"
#include "platform/sdl/GlUiRenderer.h"
#include "platform/sdl/GlWorldText.h"
#include "platform/sdl/PngWriter.h"
#include "platform/sdl/SurfaceValues.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace platform::sdl {

namespace {

// BeginFrame keeps at most this many point lights, and UseSurfaceProgram sizes its uniform arrays
// by it.
constexpr int kMaxPointLights = 4;

Vector3 Rgb(Color color, float scale = 1.0f) {
    return {color.r * scale, color.g * scale, color.b * scale};
}

// Rounds the edges, not the size, so neighbouring rectangles share their border: 0 to 100.4 and
// 100.4 to 200 both meet at pixel 100, with no gap or overlap. A rectangle wholly outside the
// picture ends up with zero width or height.
PixelBox ToBox(const Rect& rect, int width, int height) {
    const int x0 = std::clamp(Mathf::RoundToInt(rect.XMin()), 0, width);
    const int y0 = std::clamp(Mathf::RoundToInt(rect.YMin()), 0, height);
    const int x1 = std::clamp(Mathf::RoundToInt(rect.XMax()), 0, width);
    const int y1 = std::clamp(Mathf::RoundToInt(rect.YMax()), 0, height);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Lines and trails are drawn from both sides, so callers switch back-face culling off for them.
bool IsRibbon(const Renderer* renderer) {
    return renderer != nullptr &&
           (renderer->Kind() == RendererKind::Line || renderer->Kind() == RendererKind::Trail);
}

// The outline effect's compositing shader; every other blit material only tints a copy.
bool IsOutlineComposite(const Material* material) {
    return material != nullptr && material->GetShader() != nullptr &&
           material->GetShader()->Name() == "Effects/OutlineComposite";
}

// The surface program's variants: any mix of the three options, the flat one, and the plain one for meshes
// of one colour per face; each again instanced.
constexpr int kSurfaceTextured = 1;
constexpr int kSurfacePointLights = 2;
constexpr int kSurfaceTwoSided = 4;
// The three option bits mix to 0 to 7, so 8 and 9 are whole variants and not bits. Adding 10 gives
// the instanced twin: 15 is instanced, textured and two-sided.
constexpr int kSurfaceFlat = 8;
constexpr int kSurfaceUniformFaces = 9;
constexpr int kSurfaceInstanced = 10;
constexpr int kSurfaceVariants = 20;

// The instanced offset comes off first, then the two whole variants are tested before the bits,
// since 9 also has the textured bit set. Variant 15 becomes 5 after INSTANCED, which adds TEXTURED
// and TWO_SIDED.
std::string SurfaceDefines(int variant) {
    std::string defines;
    if (variant >= kSurfaceInstanced) {
        defines += "#define INSTANCED\n";
        variant -= kSurfaceInstanced;
    }
    if (variant == kSurfaceFlat) {
        return defines + "#define FLAT\n";
    }
    if (variant == kSurfaceUniformFaces) {
        return defines + "#define UNIFORM_FACES\n";
    }
    if ((variant & kSurfaceTextured) != 0) {
        defines += "#define TEXTURED\n";
    }
    if ((variant & kSurfacePointLights) != 0) {
        defines += "#define POINT_LIGHTS\n";
    }
    if ((variant & kSurfaceTwoSided) != 0) {
        defines += "#define TWO_SIDED\n";
    }
    return defines;
}

} // namespace

// Owns every program of the backend; the UI renderer and the image effects are only handed
// references or plain pointers to them.
struct GlRenderBackend::Programs {
    std::array<std::unique_ptr<GlProgram>, kSurfaceVariants> Surface;
    std::unique_ptr<GlProgram> Sprite;
    std::unique_ptr<GlProgram> SpriteFlat;
    std::unique_ptr<GlProgram> SpriteImage;
    std::unique_ptr<GlProgram> SpriteDepthTested;
    std::unique_ptr<GlProgram> SpriteFlatDepthTested;
    std::unique_ptr<GlProgram> SpriteImageDepthTested;
    std::array<std::unique_ptr<GlProgram>, GlImageEffects::kCompositeVariants> Composite;
    std::unique_ptr<GlProgram> Bright;
    std::unique_ptr<GlProgram> BrightQuarter;
    std::unique_ptr<GlProgram> BloomSixteenth;
    std::unique_ptr<GlProgram> Outline;
};

GlImageEffects::CompositePrograms GlRenderBackend::CompositesOf(const Programs& programs) {
    GlImageEffects::CompositePrograms out{};
    for (size_t i = 0; i < out.size(); ++i) {
        out[i] = programs.Composite[i].get();
    }
    return out;
}

// Goes on building after a failure, so one run logs every shader that is broken, and only then
// returns null. The check must come before the constructor, which dereferences the programs.
std::unique_ptr<GlRenderBackend> GlRenderBackend::Create(Engine& engine, bool gles, GlWindowOutput window,
                                                         bool frameTimings) {
    auto programs = std::make_unique<Programs>();
    bool built = true;
    for (int variant = 0; variant < kSurfaceVariants; ++variant) {
        const std::string defines = SurfaceDefines(variant);
        auto& program = programs->Surface[static_cast<size_t>(variant)];
        program = GlProgram::Build("surface", defines + GlShaderSources::kSurfaceVertex,
                                   defines + GlShaderSources::kSurfaceFragment, gles);
        built = built && program != nullptr;
    }
    programs->Sprite =
        GlProgram::Build("sprite", GlShaderSources::kSpriteVertex, GlShaderSources::kSpriteFragment, gles);
    programs->SpriteFlat = GlProgram::Build("sprite flat", GlShaderSources::kSpriteVertex,
                                            GlShaderSources::kSpriteFlatFragment, gles);
    programs->SpriteImage = GlProgram::Build("sprite image", GlShaderSources::kSpriteVertex,
                                             GlShaderSources::kSpriteImageFragment, gles);
    // This text goes in front of the ordinary sprite fragment bodies, so the depth-tested programs
    // share their source with the plain ones.
    const std::string depthTested = std::string("#define SCENE_DEPTH\n") + GlShaderSources::kSceneDepthTest;
    programs->SpriteDepthTested = GlProgram::Build("sprite depth-tested", GlShaderSources::kSpriteVertex,
                                                   depthTested + GlShaderSources::kSpriteFragment, gles);
    programs->SpriteFlatDepthTested =
        GlProgram::Build("sprite flat depth-tested", GlShaderSources::kSpriteVertex,
                         depthTested + GlShaderSources::kSpriteFlatFragment, gles);
    programs->SpriteImageDepthTested =
        GlProgram::Build("sprite image depth-tested", GlShaderSources::kSpriteVertex,
                         depthTested + GlShaderSources::kSpriteImageFragment, gles);
    for (int variant = 0; variant < GlImageEffects::kCompositeVariants; ++variant) {
        const std::string defines = GlImageEffects::CompositeDefines(variant);
        auto& program = programs->Composite[static_cast<size_t>(variant)];
        // The glow variants need a vertex stage of their own; the others share the plain composite
        // one.
        const bool glow = (variant & GlImageEffects::kCompositeGlow) != 0;
        program = GlProgram::Build("composite",
                                   glow ? GlShaderSources::kGlowVertex : GlShaderSources::kCompositeVertex,
                                   defines + GlShaderSources::kCompositeFragment, gles);
        built = built && program != nullptr;
    }
    programs->Bright =
        GlProgram::Build("bright", GlShaderSources::kCompositeVertex, GlShaderSources::kBrightFragment, gles);
    programs->BrightQuarter =
        GlProgram::Build("bright", GlShaderSources::kCompositeVertex,
                         std::string("#define QUARTER\n") + GlShaderSources::kBrightFragment, gles);
    programs->BloomSixteenth =
        GlProgram::Build("bloom sixteenth", GlShaderSources::kCompositeVertex,
                         std::string("#define SIXTEENTH\n") + GlShaderSources::kBrightFragment, gles);
    programs->Outline = GlProgram::Build("outline", GlShaderSources::kCompositeVertex,
                                         GlShaderSources::kOutlineFragment, gles);
    if (!built || !programs->Sprite || !programs->SpriteFlat || !programs->SpriteImage ||
        !programs->SpriteDepthTested || !programs->SpriteFlatDepthTested ||
        !programs->SpriteImageDepthTested || !programs->Bright || !programs->BrightQuarter ||
        !programs->BloomSixteenth || !programs->Outline) {
        return nullptr;
    }
    std::unique_ptr<GlRenderBackend> backend(
        new GlRenderBackend(engine, std::move(window), std::move(programs)));
    // Made after the backend because the counter reads the backend's running totals through a raw
    // pointer. The backend owns the timings, so the pointer stays good while they can use it.
    if (frameTimings) {
        GlRenderBackend* counted = backend.get();
        // GLES has no sample counts, only "any sample passed".
        backend->m_timings = std::make_unique<GlFrameTimings>(
            [counted] {
                return GlWorkCount{counted->m_meshDraws + counted->m_batch->DrawCalls(),
                                   counted->m_meshTriangles + counted->m_batch->Triangles()};
            },
            !gles);
        backend->m_effects->SetTimings(backend->m_timings.get());
    }
    return backend;
}

// Members are initialised in the order the class declares them, whatever the order here, so the
// batch, textures, atlas and programs must be declared before the UI renderer and the effects that
// take them.
GlRenderBackend::GlRenderBackend(Engine& engine, GlWindowOutput window, std::unique_ptr<Programs> programs)
    : m_engine(engine), m_window(std::move(window)), m_programs(std::move(programs)),
      m_batch(std::make_unique<GlSpriteBatch>()), m_groups(std::make_unique<GlDrawGroups>()),
      m_instances(std::make_unique<GlInstanceBuffer>()), m_merged(std::make_unique<GlMergedGroups>()),
      m_atlas(std::make_unique<GlGlyphAtlas>()),
      m_ui(std::make_unique<GlUiRenderer>(
          GlUiRenderer::Programs{*m_programs->Sprite, *m_programs->SpriteImage, *m_programs->SpriteFlat,
                                 *m_programs->SpriteDepthTested, *m_programs->SpriteImageDepthTested,
                                 *m_programs->SpriteFlatDepthTested},
          *m_batch, m_textures, *m_atlas)),
      m_effects(std::make_unique<GlImageEffects>(CompositesOf(*m_programs), *m_programs->Bright,
                                                 *m_programs->BrightQuarter, *m_programs->BloomSixteenth,
                                                 *m_programs->Sprite, *m_programs->Outline, *m_batch)),
      m_particleTexture(MakeParticleTexture()) {}

// These calls need the GL context, so the backend has to go before the context does.
GlRenderBackend::~GlRenderBackend() {
    glDeleteTextures(1, &m_particleTexture);
    m_scene.Release();
    m_screen.Release();
}

void GlRenderBackend::SwitchPass(GlPass pass) {
    if (m_timings) {
        m_timings->Switch(pass);
    }
}

// Resets everything that lasts one frame. It must run before the first camera, since the cameras
// rely on the screen picture, the lights and the pending clear set up here.
void GlRenderBackend::BeginFrame(const FrameInfo& frame) {
    if (m_timings) {
        m_timings->BeginFrame();
    }
    m_atlas->BeginFrame();
    // Closes the previous frame for the baked groups: patches that no draw asked for are freed
    // before this frame starts asking.
    m_merged->EndFrame();
    m_camerasBegun.clear();
    // Kept as the backend's own copy, because each later draw resolves its material against
    // m_globals.
    m_globals = frame.Globals != nullptr ? *frame.Globals : PropertySheet();
    m_ambient = Rgb(frame.Ambient);
    // A frame with no directional light keeps this black sun; the direction may then still be an
    // earlier frame's.
    m_sunColor = Vector3::Zero();
    m_pointLights.clear();
    bool haveSun = false;
    for (const Light* light : frame.Lights) {
        // The first directional light in the list is the sun and later ones are passed over. Point
        // lights are taken in list order until four are held, so with six the last two are
        // dropped.
        if (light->Type == LightType::Directional && !haveSun) {
            haveSun = true;
            m_sunDirection = light->Direction().Normalized();
            m_sunColor = Rgb(light->LightColor, light->Intensity);
        } else if (light->Type == LightType::Point &&
                   static_cast<int>(m_pointLights.size()) < kMaxPointLights) {
            m_pointLights.push_back({light->GetTransform()->Position(), std::max(light->Range, 1e-3f),
                                     Rgb(light->LightColor, light->Intensity)});
        }
    }
    // A minimised window may report zero, and a picture needs at least one pixel each way.
    const int width = std::max(frame.ScreenWidth, 1);
    const int height = std::max(frame.ScreenHeight, 1);
    m_screen.Ensure(width, height, true);
    // The black clear is put off until something needs it, as a camera that clears the whole
    // screen itself makes it needless.
    m_screenClearPending = true;
    m_inWindow = false;
    int windowWidth = 0;
    int windowHeight = 0;
    if (m_window.DrawableSize) {
        m_window.DrawableSize(windowWidth, windowHeight);
    }
    // Without a DrawableSize callback both sizes stay 0, which never matches a picture of at least
    // one pixel, so frames are then always copied.
    m_windowFitsScreen = windowWidth == m_screen.Width && windowHeight == m_screen.Height;
    m_meshState = {};
    glBindFramebuffer(GL_FRAMEBUFFER, m_screen.Framebuffer);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    // Front faces are wound clockwise in this engine's meshes.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
}

// Carries out the clear that BeginFrame put off, at most once a frame. It leaves the screen
// picture bound with a full viewport, so callers bind their own target afterwards.
void GlRenderBackend::FlushScreenClear() {
    if (!m_screenClearPending) {
        return;
    }
    m_screenClearPending = false;
    glBindFramebuffer(GL_FRAMEBUFFER, m_screen.Framebuffer);
    glViewport(0, 0, m_screen.Width, m_screen.Height);
    glDisable(GL_SCISSOR_TEST);
    // glClear obeys the depth mask, which transparent draws leave off; without this the old depth
    // would survive.
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    m_meshState.Valid = false;
}

// Prepares the picture that a camera with effects draws into. It borrows the screen's depth
// texture, so the depth the camera writes is there for whatever is drawn on the screen later.
bool GlRenderBackend::EnsureScene() {
    if (!m_scene.Ensure(m_screen.Width, m_screen.Height, false)) {
        return false;
    }
    // Attached again only when either side was recreated; a new framebuffer lacks the attachment,
    // and a new depth texture leaves the old one attached.
    if (m_sceneDepthFramebuffer != m_scene.Framebuffer || m_sceneDepth != m_screen.DepthStencil) {
        glBindFramebuffer(GL_FRAMEBUFFER, m_scene.Framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D,
                               m_screen.DepthStencil, 0);
        m_sceneDepthFramebuffer = m_scene.Framebuffer;
        m_sceneDepth = m_screen.DepthStencil;
    }
    return true;
}

// Chooses where the camera draws: its render texture, else the effects picture or the screen. A
// texture that yields no target falls back to the latter. The scene picture has the screen's size,
// so the same width and height serve both.
void GlRenderBackend::BindTarget(RenderTexture* target) {
    int width = m_screen.Width;
    int height = m_screen.Height;
    m_framebuffer = m_toScene ? m_scene.Framebuffer : m_screen.Framebuffer;
    if (target != nullptr) {
        if (GlRenderTarget* texture = m_textures.Target(*target)) {
            m_framebuffer = texture->Framebuffer;
            width = texture->Width;
            height = texture->Height;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    m_box = {0, 0, width, height};
}

void GlRenderBackend::BeginCamera(const CameraView& view) {
    SwitchPass(GlPass::World);
    m_camera = view.Source;
    // A camera with image effects begins twice: particles belong to its first picture, before the effects.
    m_particlesPending =
        std::find(m_camerasBegun.begin(), m_camerasBegun.end(), view.Source) == m_camerasBegun.end();
    if (m_particlesPending) {
        m_camerasBegun.push_back(view.Source);
    }
    m_cullingMask = view.CullingMask;
    m_target = view.Target;
    // The camera's own texture may differ from the target of this view, for instance while effects
    // redirect it; both must be absent before the camera may use the scene picture.
    const RenderTexture* ownTarget = view.Source != nullptr ? view.Source->TargetTexture().get() : nullptr;
    const bool clearsColor =
        view.ClearFlags == CameraClearFlags::Skybox || view.ClearFlags == CameraClearFlags::SolidColor;
    // A camera that keeps what is under it (no colour clear) composites in place, as it needs that picture.
    m_toScene = view.Target == nullptr && ownTarget == nullptr && clearsColor && view.Effects != nullptr &&
                view.Effects->AnyActive() && EnsureScene();
    if (view.Target == nullptr) {
        // An earlier camera may have composited straight into the window; its picture has to come
        // back before this camera draws over it.
        LeaveWindow();
        const PixelBox box = ToBox(view.PixelRect, m_screen.Width, m_screen.Height);
        const bool coversScreen =
            box.X == 0 && box.Y == 0 && box.Width == m_screen.Width && box.Height == m_screen.Height;
        // Only a colour clear over the full screen replaces the pending one. With a camera on the
        // left 640 of 1280 columns the pending clear still runs, or the right half would keep the
        // last frame's pixels.
        if (clearsColor && coversScreen) {
            m_screenClearPending = false;
        }
        FlushScreenClear();
    }
    BindTarget(view.Target);
    // BindTarget has just set m_box to the whole target; here it shrinks to the camera's rectangle
    // inside it.
    m_box = ToBox(view.PixelRect, m_box.Width, m_box.Height);
    glViewport(m_box.X, m_box.Y, m_box.Width, m_box.Height);
    // Column vectors: the view is applied first and the projection after it.
    m_viewProjection = view.Projection * view.View;
    m_cameraPosition = view.Position;
    // The first two rows of the view matrix are the camera's right and up axes in world space;
    // normalising takes out any scale.
    m_cameraRight = Vector3(view.View.At(0, 0), view.View.At(0, 1), view.View.At(0, 2)).Normalized();
    m_cameraUp = Vector3(view.View.At(1, 0), view.View.At(1, 1), view.View.At(1, 2)).Normalized();
    // Forgets which surface programs have this camera's matrix and lights, so each gets them again
    // at its first use.
    m_surfaceCameraSet = 0;
    switch (view.ClearFlags) {
    case CameraClearFlags::Skybox:
    case CameraClearFlags::SolidColor:
        ClearTarget(view, true, true, view.ClearColor);
        break;
    case CameraClearFlags::Depth:
        ClearTarget(view, true, false, view.ClearColor);
        break;
    case CameraClearFlags::Nothing:
        break;
    }
}

// Clears only m_box of the framebuffer that is bound, so BeginCamera must have bound the target
// and set the box before.
void GlRenderBackend::ClearTarget(const CameraView& view, bool clearDepth, bool clearColor, Color color) {
    (void)view;
    SwitchPass(GlPass::World);
    GLbitfield bits = 0;
    if (clearDepth) {
        bits |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
        // Without depth writes glClear would leave the depth as it is. This changes the state
        // behind m_meshState, which is therefore marked invalid below.
        glDepthMask(GL_TRUE);
    }
    if (clearColor) {
        bits |= GL_COLOR_BUFFER_BIT;
        glClearColor(color.r, color.g, color.b, color.a);
    }
    if (bits == 0) {
        return;
    }
    // glClear ignores the viewport, so the scissor keeps it inside the camera's rectangle.
    glEnable(GL_SCISSOR_TEST);
    glScissor(m_box.X, m_box.Y, m_box.Width, m_box.Height);
    glClear(bits);
    glDisable(GL_SCISSOR_TEST);
    m_meshState.Valid = false;
}

// Opaque meshes are only collected; a text or transparent item first draws what was collected, so
// it blends over it. For the items opaque, opaque, text, opaque, the first two are drawn together,
// then the text, and the last one by the call after the loop.
void GlRenderBackend::Draw(const CameraView& view, std::span<const DrawItem> items) {
    (void)view;
    SwitchPass(GlPass::World);
    for (const DrawItem& item : items) {
        if (item.Geometry != nullptr && item.Queue <= kRenderQueueLastOpaque) {
            GroupMesh(item);
            continue;
        }
        DrawGroups();
        if (item.Geometry == nullptr) {
            DrawText(item);
        } else {
            DrawMesh(item);
        }
    }
    DrawGroups();
}

// Invisible materials are dropped here, so DrawGroups never meets them. The resolved values go
// along with the placement, and nothing is drawn yet.
void GlRenderBackend::GroupMesh(const DrawItem& item) {
    const SurfaceValues values = SurfaceValues::Resolve(item.MaterialUsed, item.Properties, &m_globals);
    if (values.Family != ShaderFamily::Invisible) {
        m_groups->Add(*item.Geometry, item.SubMesh, item.Queue, !IsRibbon(item.Source), values,
                      item.LocalToWorld);
    }
}

// Works in three steps: plan the draws, upload all their placements in one go, then draw. The
// position of a draw in m_groupDraws is also the position of its placements in the upload, so the
// two lists must stay in step.
void GlRenderBackend::DrawGroups() {
    const std::span<const GlDrawGroups::Group* const> order = m_groups->InDrawOrder();
    PlanGroupDraws(order);
    m_uploaded.clear();
    for (const GroupDraw& draw : m_groupDraws) {
        m_uploaded.push_back(draw.Placements);
    }
    m_instances->Upload(m_uploaded);
    // A lone placement draws instanced too: one program for every opaque draw, and no model matrix to upload.
    for (size_t index = 0; index < m_groupDraws.size(); ++index) {
        const GroupDraw& draw = m_groupDraws[index];
        DrawInstanced(*draw.Source, index, draw.Baked, draw.Placements->Placements.size());
    }
    // Cleared last, because the planned draws point into these groups until they are done.
    m_groups->Clear();
}

// Turns each group into one or more draws, each naming the group that supplies the material, the
// group that supplies the placements, and a baked mesh or null. A group of 40 placements in two
// settled patches and a changed one gives three draws: two baked, and one instanced for the rest.
void GlRenderBackend::PlanGroupDraws(std::span<const GlDrawGroups::Group* const> order) {
    // A baked mesh has its placements in its vertices: it draws once, where it is.
    static const GlDrawGroups::Group kInPlace = [] {
        GlDrawGroups::Group group;
        group.Placements = {Matrix4x4::Identity()};
        return group;
    }();
    m_groupDraws.clear();
    m_rest.clear();
    for (const GlDrawGroups::Group* group : order) {
        // Baking reads the triangles of this sub-mesh, so a bad index must not get that far; the
        // group is planned as it is and DrawInstanced passes over it.
        const bool valid = group->SubMesh >= 0 && group->SubMesh < group->Geometry->SubMeshCount();
        if (!valid || !m_merged->Divide(*group->Geometry, group->SubMesh, group->Placements, m_split)) {
            m_groupDraws.push_back({group, group, nullptr});
            continue;
        }
        for (const GlMesh* baked : m_split.Baked) {
            m_groupDraws.push_back({group, &kInPlace, baked});
        }
        if (!m_split.Instanced.empty()) {
            // The draw keeps the address of this element, so m_rest must be a container that
            // leaves its elements in place as it grows.
            GlDrawGroups::Group& rest = m_rest.emplace_back();
            // Copied, because the next Divide refills m_split.
            rest.Placements = m_split.Instanced;
            m_groupDraws.push_back({group, &rest, nullptr});
        }
    }
}

// Draws one planned entry; index picks its placements in the buffer filled by DrawGroups. A baked
// mesh has a single sub-mesh, number 0, whatever sub-mesh of the model it came from.
void GlRenderBackend::DrawInstanced(const GlDrawGroups::Group& group, size_t index, const GlMesh* baked,
                                    size_t count) {
    const GlMesh* model = m_meshes.Get(*group.Geometry);
    const GlMesh* uploaded = baked != nullptr ? baked : model;
    const size_t subMesh = baked != nullptr ? 0 : static_cast<size_t>(group.SubMesh);
    if (group.SubMesh < 0 || subMesh >= uploaded->SubMeshes.size()) {
        return;
    }
    const GlMesh::Range range = uploaded->SubMeshes[subMesh];
    if (range.Count == 0) {
        return;
    }
    ApplyMeshState(false, group.CullBackFaces);
    // Baking keeps whether the model's faces are uniform, which the variant reads from the model.
    GlProgram& program =
        UseSurfaceProgram(SurfaceVariant(group.Values, group.CullBackFaces, *model) + kSurfaceInstanced);
    // Materials are sent only when they differ from the last ones this program received, so
    // neighbouring draws of one material cost no uniform calls.
    if (!m_meshState.ValuesValid || !(m_meshState.Values == group.Values)) {
        SetSurfaceValues(program, group.Values);
    }
    glBindVertexArray(uploaded->VertexArray);
    m_instances->Bind(index);
    // GL wants the start as a byte offset into the index buffer: first index 300 becomes 1200 with
    // 4-byte indices.
    glDrawElementsInstanced(
        GL_TRIANGLES, range.Count, GL_UNSIGNED_INT,
        reinterpret_cast<const void*>(static_cast<std::uintptr_t>(range.First) * sizeof(std::uint32_t)),
        static_cast<GLsizei>(count));
    ++m_meshDraws;
    // Three indices make a triangle, drawn once per placement: 36 indices and 20 placements count
    // as 240.
    m_meshTriangles += static_cast<std::uint64_t>(range.Count / 3) * static_cast<std::uint64_t>(count);
    glBindVertexArray(0);
}

// Picks the cheapest program that can show the surface. Flat wins over everything else; otherwise
// the options add up, so a textured, two-sided surface gives 1 + 4 = 5. Uniform faces apply only
// when no option is set. Callers that draw instanced add the offset themselves.
int GlRenderBackend::SurfaceVariant(const SurfaceValues& values, bool cullBackFaces,
                                    const GlMesh& mesh) const {
    if (values.Family == ShaderFamily::Flat) {
        return kSurfaceFlat;
    }
    int variant = 0;
    if (values.MainTexture != nullptr) {
        variant |= kSurfaceTextured;
    }
    // Point lights add to the sun's light, which an unlit surface ignores.
    if (!m_pointLights.empty() && values.EnableSun != 0.0f) {
        variant |= kSurfacePointLights;
    }
    if (!cullBackFaces) {
        variant |= kSurfaceTwoSided;
    }
    // Lit per vertex, such a face has one colour: no need to interpolate it over the pixels.
    if (variant == 0 && mesh.UniformFaces) {
        return kSurfaceUniformFaces;
    }
    return variant;
}

// Keeps two things apart: which program is in use, and which programs already have this camera's
// values. Switching back to an earlier variant calls Use again but does not resend the matrix and
// lights.
GlProgram& GlRenderBackend::UseSurfaceProgram(int variant) {
    GlProgram& program = *m_programs->Surface[static_cast<size_t>(variant)];
    if (m_meshState.Variant != variant) {
        program.Use();
        m_meshState.Variant = variant;
        // Each variant keeps its own values.
        m_meshState.ValuesValid = false;
    }
    // One bit per variant; all 20 fit in a 32-bit unsigned.
    const unsigned bit = 1u << static_cast<unsigned>(variant);
    if ((m_surfaceCameraSet & bit) != 0) {
        return program;
    }
    m_surfaceCameraSet |= bit;
    program.Set("uViewProjection", m_viewProjection);
    program.Set("uAmbient", m_ambient);
    program.Set("uSunDirection", m_sunDirection);
    program.Set("uTexture", 0);
    // Filled with zeros and always sent at full length, so slots beyond uPointCount hold no light
    // of an earlier frame.
    std::array<float, kMaxPointLights * 4> positions{};
    std::array<float, kMaxPointLights * 3> colors{};
    for (size_t i = 0; i < m_pointLights.size(); ++i) {
        const PointLight& light = m_pointLights[i];
        positions[i * 4] = light.Position.x;
        positions[i * 4 + 1] = light.Position.y;
        positions[i * 4 + 2] = light.Position.z;
        positions[i * 4 + 3] = light.Range;
        colors[i * 3] = light.Color.x;
        colors[i * 3 + 1] = light.Color.y;
        colors[i * 3 + 2] = light.Color.z;
    }
    program.Set("uPointCount", static_cast<int>(m_pointLights.size()));
    program.SetArray("uPointPositions", positions.data(), kMaxPointLights, 4);
    program.SetArray("uPointColors", colors.data(), kMaxPointLights, 3);
    return program;
}

// Draws one item at once, outside the groups. Draw sends only items past the opaque queues here,
// so their order in the list is kept.
void GlRenderBackend::DrawMesh(const DrawItem& item) {
    const SurfaceValues values = SurfaceValues::Resolve(item.MaterialUsed, item.Properties, &m_globals);
    if (values.Family == ShaderFamily::Invisible) {
        return;
    }
    DrawMeshWith(*item.Geometry, item.SubMesh, item.LocalToWorld, values, item.Queue > kRenderQueueLastOpaque,
                 !IsRibbon(item.Source));
}

// The path without instancing: the placement goes up as uniforms for every draw, so it uses the
// plain variants below 10.
void GlRenderBackend::DrawMeshWith(const Mesh& mesh, int subMesh, const Matrix4x4& localToWorld,
                                   const SurfaceValues& values, bool transparent, bool cullBackFaces) {
    const GlMesh* uploaded = m_meshes.Get(mesh);
    if (subMesh < 0 || subMesh >= static_cast<int>(uploaded->SubMeshes.size())) {
        return;
    }
    const GlMesh::Range range = uploaded->SubMeshes[static_cast<size_t>(subMesh)];
    if (range.Count == 0) {
        return;
    }
    ApplyMeshState(transparent, cullBackFaces);
    const int variant = SurfaceVariant(values, cullBackFaces, *uploaded);
    GlProgram& program = UseSurfaceProgram(variant);
    program.Set("uModel", localToWorld);
    // The flat variant is sent no normal matrix, which saves working it out.
    if (variant != kSurfaceFlat) {
        program.SetMatrix3("uNormalMatrix", GlInstanceBuffer::NormalMatrix(localToWorld).data());
    }
    if (!m_meshState.ValuesValid || !(m_meshState.Values == values)) {
        SetSurfaceValues(program, values);
    }
    glBindVertexArray(uploaded->VertexArray);
    glDrawElements(
        GL_TRIANGLES, range.Count, GL_UNSIGNED_INT,
        reinterpret_cast<const void*>(static_cast<std::uintptr_t>(range.First) * sizeof(std::uint32_t)));
    ++m_meshDraws;
    m_meshTriangles += static_cast<std::uint64_t>(range.Count / 3);
    glBindVertexArray(0);
}

// Sets depth, blending and culling for meshes, and returns at once when the last mesh left them as
// needed. Must run before UseSurfaceProgram, since it resets the remembered variant when another
// pass has used the context.
void GlRenderBackend::ApplyMeshState(bool transparent, bool cullBackFaces) {
    if (m_meshState.Valid && m_meshState.Transparent == transparent &&
        m_meshState.CullBackFaces == cullBackFaces) {
        return;
    }
    if (!m_meshState.Valid) {
        // Another pass used the context since the last mesh: its program and values are gone too.
        m_meshState.ValuesValid = false;
        m_meshState.Variant = -1;
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        // Alpha has its own factors so that coverage adds up: 0.5 drawn over 0.5 gives 0.5 + 0.5 *
        // 0.5 = 0.75, where the colour factors would give 0.5.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    m_meshState.Valid = true;
    m_meshState.Transparent = transparent;
    m_meshState.CullBackFaces = cullBackFaces;
    // Transparent surfaces are tested against depth but do not write it, so they cannot hide what
    // is drawn behind them later.
    glDepthMask(transparent ? GL_FALSE : GL_TRUE);
    if (transparent) {
        glEnable(GL_BLEND);
    } else {
        glDisable(GL_BLEND);
    }
    if (cullBackFaces) {
        glEnable(GL_CULL_FACE);
    } else {
        glDisable(GL_CULL_FACE);
    }
}

// Writes to the program in use, so UseSurfaceProgram comes first. What was sent is remembered at
// the end, which lets the callers skip the next equal set.
void GlRenderBackend::SetSurfaceValues(GlProgram& program, const SurfaceValues& values) {
    program.Set("uMainColor", values.MainColor);
    program.Set("uTint", values.Tint);
    program.Set("uLandscapeTint", values.LandscapeTint);
    program.Set("uAlpha", values.Alpha);
    program.Set("uEnableSun", values.EnableSun);
    // Multiplied channel by channel: the frame's sun tinted by the material's own sun colour.
    program.Set("uSunColor", Vector3::Scale(m_sunColor, Rgb(values.SunColor)));
    const bool keyed = values.Family == ShaderFamily::LitKeyed;
    program.Set("uUseKeys", keyed ? 1.0f : 0.0f);
    // For the other families the key colours keep their old values in the program, with uUseKeys
    // at 0.
    if (keyed) {
        program.Set("uKey1", Rgb(values.Key1));
        program.Set("uKey2", Rgb(values.Key2));
        program.Set("uIllum1", Rgb(values.Illum1));
        program.Set("uIllum2", Rgb(values.Illum2));
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_textures.Sample(values.MainTexture));
    m_meshState.Values = values;
    m_meshState.ValuesValid = true;
}

// Sets the state for world-space quads: hidden by nearer meshes, blended, seen from both sides and
// writing no depth. It replaces the mesh program, hence the invalid mesh state.
void GlRenderBackend::UseSpriteProgram(bool alphaFromRed) {
    m_meshState.Valid = false;
    GlProgram& program = *m_programs->Sprite;
    program.Use();
    program.Set("uMatrix", m_viewProjection);
    program.Set("uTexture", 0);
    program.Set("uAlphaFromRed", alphaFromRed ? 1.0f : 0.0f);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE0);
}

// The glyphs are gathered in the shared batch first; GL state is touched only when there is
// something to draw.
void GlRenderBackend::DrawText(const DrawItem& item) {
    if (item.Source == nullptr) {
        return;
    }
    const SurfaceValues values = SurfaceValues::Resolve(item.MaterialUsed, item.Properties, &m_globals);
    if (values.Family == ShaderFamily::Invisible ||
        !GlWorldText::AppendGlyphs(*item.Source, item.LocalToWorld, values.MainColor, *m_atlas, *m_batch) ||
        m_batch->Empty()) {
        // AppendGlyphs may leave quads behind when it gives up, and the next user of the shared
        // batch must not draw them.
        m_batch->Clear();
        return;
    }
    UseSpriteProgram(true);
    // Bound after UseSpriteProgram, which has selected texture unit 0, the one uTexture reads.
    glBindTexture(GL_TEXTURE_2D, m_atlas->Texture());
    m_batch->Flush();
}

// Finishes a camera in one of three ways: composite the scene picture onto the screen or window,
// composite the screen picture straight to the window, or apply the effects in place. Particles
// still waiting are drawn first, so the effects include them.
void GlRenderBackend::EndCamera(const CameraView& view) {
    DrawPendingParticles();
    m_meshState.Valid = false;
    if (m_toScene) {
        SwitchPass(GlPass::Effects);
        m_toScene = false;
        const ImageEffectSettings inactive;
        const ImageEffectSettings& settings = view.Effects != nullptr ? *view.Effects : inactive;
        // When the composite can go to the window, Present has no copy to make for this frame.
        m_inWindow = CompositesToWindow(m_box);
        m_effects->Apply(settings,
                         {m_scene.Framebuffer, m_scene.ColorTexture, m_scene.Width, m_scene.Height, m_box},
                         ScreenFramebuffer(), m_box);
        m_framebuffer = ScreenFramebuffer();
        return;
    }
    const RenderTexture* ownTarget = view.Source != nullptr ? view.Source->TargetTexture().get() : nullptr;
    // Effects run here only when the view drew into the camera's own target; a view sent elsewhere
    // keeps its picture untouched.
    if (view.Effects == nullptr || !view.Effects->AnyActive() || view.Target != ownTarget) {
        return;
    }
    SwitchPass(GlPass::Effects);
    if (view.Target == nullptr && CompositesToWindow(m_box)) {
        // The screen picture is the composite's source as it stands: no copy of it aside.
        m_effects->Apply(
            *view.Effects,
            {m_screen.Framebuffer, m_screen.ColorTexture, m_screen.Width, m_screen.Height, m_box}, 0, m_box);
        m_inWindow = true;
        m_framebuffer = ScreenFramebuffer();
        return;
    }
    m_effects->ApplyInPlace(*view.Effects, m_framebuffer, m_box);
}

// True only if skipping the copy changes nothing: the box fills the screen, the window has the
// same pixel size, and the frame is not in the window yet. The back buffer must survive the swap
// because ReadScreen may read it afterwards.
bool GlRenderBackend::CompositesToWindow(const PixelBox& box) const {
    return m_window.SwapKeepsBackBuffer && m_windowFitsScreen && !m_inWindow && box.X == 0 && box.Y == 0 &&
           box.Width == m_screen.Width && box.Height == m_screen.Height;
}

// Brings a picture that was composited into the window back to the offscreen screen, so that
// drawing can go on there. Only colour is copied, as the depth never left m_screen.
void GlRenderBackend::LeaveWindow() {
    if (!m_inWindow) {
        return;
    }
    m_inWindow = false;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_screen.Framebuffer);
    glBlitFramebuffer(0, 0, m_screen.Width, m_screen.Height, 0, 0, m_screen.Width, m_screen.Height,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, m_screen.Framebuffer);
    // Framebuffer 0 is the window; the camera's remembered target follows the picture.
    if (m_framebuffer == 0) {
        m_framebuffer = m_screen.Framebuffer;
    }
}

// Copies one picture into another through a material; no destination means the screen. Equal
// source and destination are refused, as a texture cannot be read while it is being drawn to.
void GlRenderBackend::Blit(const BlitRequest& request) {
    if (request.Source == nullptr || request.Source == request.Destination) {
        return;
    }
    if (request.Source == m_target) {
        // The image effects take the camera's picture now: it must be complete.
        DrawPendingParticles();
    }
    SwitchPass(GlPass::Effects);
    // The effects set their own program and state, so the next mesh has to set everything again.
    m_meshState.Valid = false;
    const GLuint source = m_textures.Sample(request.Source);
    if (request.Destination != nullptr) {
        GlRenderTarget* target = m_textures.Target(*request.Destination);
        if (target == nullptr) {
            return;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, target->Framebuffer);
        glViewport(0, 0, target->Width, target->Height);
    } else {
        // Both calls bind framebuffers of their own, so they must come before the binding below.
        LeaveWindow();
        FlushScreenClear();
        // While a camera draws into its effects picture, "the screen" is that picture.
        glBindFramebuffer(GL_FRAMEBUFFER, m_toScene ? m_scene.Framebuffer : m_screen.Framebuffer);
        const Rect pixels = m_camera != nullptr ? m_camera->PixelRect()
                                                : Rect(0.0f, 0.0f, static_cast<float>(m_screen.Width),
                                                       static_cast<float>(m_screen.Height));
        // The copy fills the current camera's rectangle, or the whole screen when no camera is
        // set.
        const PixelBox box = ToBox(pixels, m_screen.Width, m_screen.Height);
        glViewport(box.X, box.Y, box.Width, box.Height);
    }
    if (IsOutlineComposite(request.MaterialUsed)) {
        const Material& material = *request.MaterialUsed;
        const std::shared_ptr<Texture> mask = material.GetTexture("_OutlineMask");
        OutlineValues outline;
        outline.Thickness = {material.GetFloat("_LineThicknessU"), material.GetFloat("_LineThicknessV")};
        outline.FillAmount = material.GetFloat("_FillAmount");
        outline.OutsideAlpha = material.GetFloat("_OutsideAlpha");
        for (int i = 0; i < 4; ++i) {
            // Reads _LineColor0 to _LineColor3.
            outline.LineColors[static_cast<size_t>(i)] = material.GetColor("_LineColor" + std::to_string(i));
        }
        outline.FlipY = material.GetInt("_FlipY") != 0;
        outline.Corners = material.GetInt("_CornerOutlines") != 0;
        m_effects->Outline(source, m_textures.Sample(mask.get()), outline);
    } else {
        const SurfaceValues values = SurfaceValues::Resolve(request.MaterialUsed, nullptr, &m_globals);
        // With no material the copy is multiplied by white, which leaves its colours as they are.
        m_effects->Copy(source, request.MaterialUsed != nullptr ? values.MainColor : Color::White());
    }
    // The camera may still have items to draw, and they expect its framebuffer and viewport.
    RestoreCameraTarget();
}

void GlRenderBackend::RestoreCameraTarget() {
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glViewport(m_box.X, m_box.Y, m_box.Width, m_box.Height);
}

// The pending clear is flushed first, so a frame without cameras shows its UI on black and not
// over the last frame.
void GlRenderBackend::DrawUi(const UiDrawList& list) {
    SwitchPass(GlPass::Ui);
    FlushScreenClear();
    m_meshState.Valid = false;
    glBindFramebuffer(GL_FRAMEBUFFER, ScreenFramebuffer());
    // In the window the world's depth is not attached: world-space canvases test against its texture.
    m_ui->Draw(list, m_screen.Width, m_screen.Height, m_inWindow ? m_screen.DepthStencil : 0);
}

// Shows the finished frame. If it was composited in the window only the swap is left; otherwise
// the screen picture is copied there first.
void GlRenderBackend::Present() {
    SwitchPass(GlPass::Present);
    if (!m_inWindow) {
        // Still pending only if nothing was drawn, in which case the window turns black.
        FlushScreenClear();
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_screen.Framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, m_screen.Width, m_screen.Height, 0, 0, m_screen.Width, m_screen.Height,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
        ++m_copiedFrames;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Kept separately because BeginFrame resets m_inWindow, while ReadScreen needs to know where
    // the last shown frame lies.
    m_presentedInWindow = m_inWindow;
    if (m_window.Swap) {
        m_window.Swap();
    }
    // Ended after the swap, so the time spent waiting in it counts towards the Present pass.
    if (m_timings) {
        m_timings->EndFrame();
    }
    ++m_presentedFrames;
    if (m_timings && m_timings->StretchComplete()) {
        Log::Info(m_timings->TakeStretchReport(m_screen.Width, m_screen.Height));
    }
    ReportGlErrors();
}

void GlRenderBackend::ReportGlErrors() {
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR) {
        return;
    }
    // GL can hold several error flags and returns one per call; emptying them keeps this frame's
    // errors from being reported for the next.
    while (glGetError() != GL_NO_ERROR) {
    }
    // Once per run: a broken state repeats every frame and would drown the log.
    if (!m_reportedGlError) {
        m_reportedGlError = true;
        Log::Error("OpenGL error " + std::to_string(error) + " in frame " +
                   std::to_string(m_presentedFrames));
    }
}

// Reads back the last presented frame as RGBA bytes, bottom row first as glReadPixels delivers it.
// Before the first Present the result is empty and both sizes are 0. Call it between Present and
// the next BeginFrame, before new drawing replaces the picture.
std::vector<std::uint8_t> GlRenderBackend::ReadScreen(int& width, int& height) {
    width = height = 0;
    if (m_presentedFrames == 0 || m_screen.Framebuffer == 0) {
        return {};
    }
    width = m_screen.Width;
    height = m_screen.Height;
    std::vector<std::uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    // A frame shown without a copy is still in the back buffer: the swap kept it, and nothing drew since.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_presentedInWindow ? 0 : m_screen.Framebuffer);
    if (m_presentedInWindow) {
        glReadBuffer(GL_BACK);
    }
    // Four-byte pixels make every row a multiple of 4, so no padding is added and the buffer of
    // width * height * 4 bytes is filled exactly.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // The picture is opaque on screen whatever alpha the blending left behind.
    for (size_t i = 3; i < pixels.size(); i += 4) {
        pixels[i] = 255;
    }
    return pixels;
}

// Returns false when there is no presented frame yet or when the PNG cannot be written.
bool GlRenderBackend::SaveScreenshot(const std::string& path) {
    int width = 0;
    int height = 0;
    const std::vector<std::uint8_t> pixels = ReadScreen(width, height);
    if (pixels.empty()) {
        Log::Error("cannot write the screenshot " + path + ": nothing has been drawn yet");
        return false;
    }
    return WritePng(path, width, height, pixels);
}

// Drops the GL copies by id. Baked patches of a destroyed mesh are not touched here: nothing asks
// for them any more, so GlMergedGroups::EndFrame frees them.
void GlRenderBackend::ResourceDestroyed(RenderResourceKind kind, std::uint64_t id) {
    if (kind == RenderResourceKind::Mesh) {
        m_meshes.Forget(id);
    } else {
        m_textures.Forget(id);
        m_ui->TextureDestroyed(id);
    }
}

} // namespace platform::sdl
