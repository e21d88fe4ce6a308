/*
 * Keeps the list of outlined renderers and, each time the mask camera is about to render, turns it
 * into draw commands for the mask texture. AddRenderer switches that camera on; its pre-render
 * event runs MaskPass, which copies the main camera's view, checks the texture size, refills the
 * command buffer and hands the mask to the compositing effect. A non-empty list means m_active is
 * true, and an emptied one leads through Reset to switching camera and effect off. Renderers may
 * be registered before Start, as SetUp takes over the state it finds.
 */
#include "render/OutlineCamera.h"

#include "platform/math/Color.h"
#include "platform/render/Camera.h"
#include "platform/render/CommandBuffer.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/Shader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/text/Format.h"
#include "render/OutlinePostProcess.h"
#include "services/GameTime.h"

#include <algorithm>

namespace {

constexpr int kMaskDepthBits = 16;

// One component is 1 and the rest are 0: channel 2 gives (0, 0, 1, 0), and channel 3 sets alpha
// alone.
platform::Color ChannelColor(int channel) {
    return {channel == 0 ? 1.0f : 0.0f, channel == 1 ? 1.0f : 0.0f, channel == 2 ? 1.0f : 0.0f,
            channel == 3 ? 1.0f : 0.0f};
}

} // namespace

void OutlineCamera::Start() {
    SetUp();
}

// Does its work once: m_setUp is not cleared again, so a second call returns at the guard.
void OutlineCamera::SetUp() {
    if (m_setUp) {
        return;
    }
    m_setUp = true;
    m_commandBuffer = std::make_shared<platform::CommandBuffer>(kCommandBufferName);
    if (m_outlineMaskShader == nullptr) {
        m_outlineMaskShader = platform::Shader::Find(kMaskShaderName);
    }
    for (int i = 0; i < kNumChannels; ++i) {
        auto material = platform::Material::Create(m_outlineMaskShader, "OutlineMask" + std::to_string(i));
        material->SetMainColor(ChannelColor(i));
        m_outlineMaskMaterials[static_cast<size_t>(i)] = std::move(material);
    }
    if (platform::Camera* camera = m_camera.Get()) {
        // Buffers already on the camera are dropped, so this is the one left on it. It is attached
        // once; MaskPass later changes its contents, not the attachment.
        camera->RemoveAllCommandBuffers();
        camera->AddCommandBuffer(platform::CameraEvent::BeforeImageEffects, m_commandBuffer);
        // Switched on by the first renderer, unless one came before this first frame.
        camera->SetEnabled(m_active);
        // The handler captures this, so the subscription must end before the object does;
        // OnDestroy resets it.
        m_preRender = platform::EventSubscription(camera->PreRender(),
                                                  [this](platform::Camera& seen) { MaskPass(seen); });
    }
    EnsureMaskTexture();
}

void OutlineCamera::OnDestroy() {
    if (platform::Camera* camera = m_camera.Get()) {
        camera->RemoveAllCommandBuffers();
        camera->SetEnabled(false);
    }
    m_preRender.Reset();
    ReleaseMaskTexture();
    SceneSingleton::OnDestroy();
}

// Called at set-up and in each mask pass, so a new screen size is picked up by the next pass. A
// change from 1280x720 to 1920x1080 frees the old texture and gives the camera a new one; an
// unchanged size returns at once.
void OutlineCamera::EnsureMaskTexture() {
    const int width = platform::Screen::Width();
    const int height = platform::Screen::Height();
    if (m_outlineMaskTexture != nullptr && m_outlineMaskTexture->Width() == width &&
        m_outlineMaskTexture->Height() == height) {
        return;
    }
    platform::Log::Info(platform::Format("screen size {0}x{1}", width, height));
    ReleaseMaskTexture();
    m_outlineMaskTexture = platform::RenderTexture::Create(width, height, kMaskDepthBits);
    if (platform::Camera* camera = m_camera.Get()) {
        camera->SetTargetTexture(m_outlineMaskTexture);
    }
}

void OutlineCamera::ReleaseMaskTexture() {
    if (m_outlineMaskTexture == nullptr) {
        return;
    }
    if (platform::Camera* camera = m_camera.Get()) {
        // Detached first, so that the camera does not keep a released texture as its target.
        camera->SetTargetTexture(nullptr);
    }
    m_outlineMaskTexture->Release();
    m_outlineMaskTexture.reset();
}

void OutlineCamera::MaskPass(platform::Camera& camera) {
    // The mask must line up with the city's picture pixel for pixel.
    if (const platform::Camera* city = platform::Camera::Main(); city != nullptr && city != &camera) {
        camera.GetGameObject()->GetTransform()->SetPositionAndRotation(
            city->GetGameObject()->GetTransform()->Position(),
            city->GetGameObject()->GetTransform()->Rotation());
        camera.SetFieldOfView(city->FieldOfView());
        camera.SetNearClipPlane(city->NearClipPlane());
        camera.SetFarClipPlane(city->FarClipPlane());
    }
    EnsureMaskTexture();
    // The buffer stays attached between passes; without this the draws of earlier passes would
    // pile up, those of removed renderers included.
    m_commandBuffer->Clear();
    m_rendererCount = 0;
    // A renderer destroyed while registered leaves the set here.
    std::erase_if(m_renderers, [](const Entry& entry) { return !entry.Target; });
    // Dead entries are gone by now, so Get needs no null test. Inactive or invisible renderers
    // stay registered and are only left out of this pass.
    for (const Entry& entry : m_renderers) {
        platform::Renderer* renderer = entry.Target.Get();
        if (!renderer->GetGameObject()->ActiveInHierarchy() || !renderer->IsVisible()) {
            continue;
        }
        m_commandBuffer->DrawRenderer(renderer, m_outlineMaskMaterials[static_cast<size_t>(entry.Channel)]);
        ++m_rendererCount;
    }
    // Tests the registered list, not the drawn count: with three renderers that are all hidden,
    // camera and effect stay on.
    if (m_renderers.empty()) {
        Reset();
        return;
    }
    if (OutlinePostProcess* effect = m_outlinePostProcess.Get()) {
        // Assigned in each pass, since EnsureMaskTexture may just have replaced the texture the
        // effect holds.
        effect->m_maskTexture = m_outlineMaskTexture;
        effect->SetEnabled(true);
    }
}

void OutlineCamera::AddRenderer(platform::Renderer* renderer, int outlineIndex) {
    if (renderer == nullptr) {
        return;
    }
    // MaskPass indexes the material array with the channel unchecked, so this test keeps that
    // access in bounds.
    if (outlineIndex < 0 || outlineIndex >= kNumChannels) {
        platform::Log::Warning(
            platform::Format("outline index {0} is not a mask channel (0..3); ignored", outlineIndex));
        return;
    }
    // A renderer has at most one entry: moving it from channel 0 to 2 rewrites that entry instead
    // of adding another.
    const auto found = std::find_if(m_renderers.begin(), m_renderers.end(), [renderer](const Entry& entry) {
        return entry.Target.Get() == renderer;
    });
    if (found != m_renderers.end() && found->Channel == outlineIndex) {
        return;
    }
    if (found != m_renderers.end()) {
        found->Channel = outlineIndex;
    } else {
        m_renderers.push_back({renderer, outlineIndex});
    }
    m_active = true;
    if (platform::Camera* camera = m_camera.Get()) {
        camera->SetEnabled(true);
    }
}

void OutlineCamera::RemoveRenderer(platform::Renderer* renderer) {
    const auto found = std::find_if(m_renderers.begin(), m_renderers.end(), [renderer](const Entry& entry) {
        return entry.Target.Get() == renderer;
    });
    if (found == m_renderers.end()) {
        return;
    }
    m_renderers.erase(found);
    // Counts living renderers, so dead entries do not keep the camera on: if the two entries left
    // are both destroyed, the count is 0 and Reset clears them.
    if (RendererCount() == 0) {
        Reset();
    }
}

void OutlineCamera::Reset() {
    m_renderers.clear();
    m_rendererCount = 0;
    SwitchOff();
}

void OutlineCamera::SwitchOff() {
    m_active = false;
    if (platform::Camera* camera = m_camera.Get()) {
        camera->SetEnabled(false);
    }
    if (OutlinePostProcess* effect = m_outlinePostProcess.Get()) {
        effect->SetEnabled(false);
    }
}

// Bloom 0.4 gives 1 - 0.5 * 0.6 = 0.7. Without a GameTime or its effect settings bloom counts as
// 0, which gives 0.5.
void OutlineCamera::SetDimming(bool enabled) {
    float factor = 1.0f;
    if (enabled) {
        const platform::ImageEffectSettings* effect =
            GameTime::Instance != nullptr ? GameTime::Instance->ImageEffect() : nullptr;
        const float bloom = effect != nullptr ? effect->BloomIntensity : 0.0f;
        factor = 1.0f - 0.5f * (1.0f - bloom);
    }
    m_outsideAlpha = factor;
    if (OutlinePostProcess* post = m_outlinePostProcess.Get()) {
        post->m_outsideAlpha = factor;
    }
}

// The effect's own field wins when there is an effect, so a value written to it directly is
// reported too.
float OutlineCamera::OutsideAlpha() const {
    const OutlinePostProcess* post = m_outlinePostProcess.Get();
    return post != nullptr ? post->m_outsideAlpha : m_outsideAlpha;
}

int OutlineCamera::RendererCount() const {
    return static_cast<int>(std::count_if(m_renderers.begin(), m_renderers.end(), [](const Entry& entry) {
        return static_cast<bool>(entry.Target);
    }));
}

int OutlineCamera::GetChannel(const platform::Renderer* renderer) const {
    for (const Entry& entry : m_renderers) {
        if (entry.Target.Get() == renderer) {
            return entry.Channel;
        }
    }
    return -1;
}
