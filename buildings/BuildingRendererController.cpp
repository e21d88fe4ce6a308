/*
 * Gathers the renderers and meshes of a building model into lists and applies materials, layers,
 * shadows, outlines and shader properties through them. Construction looks up the layers, takes
 * one of three collection paths, fills the property blocks, applies the default look and pushes
 * all blocks. Afterwards material, layer, shadow and outline calls reach the renderers at once,
 * while colour, alpha and sun values wait for UpdateMaterialProperties. The layer numbers are
 * static and shared by all controllers. The fade manager and the outline camera are optional, and
 * their steps are skipped while no instance exists.
 */
#include "buildings/BuildingRendererController.h"

#include "buildings/BuildingDatabase.h"
#include "buildings/BuildingSourceModel.h"
#include "buildings/FadedBuildingManager.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Renderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/LayerMask.h"
#include "render/GameMaterials.h"
#include "render/OutlineCamera.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

using RendererRef = platform::Ref<platform::Renderer>;

bool Contains(const std::vector<int32_t>& list, int index) {
    return std::ranges::find(list, index) != list.end();
}

// Ignores case and matches anywhere in the name, so both "Ground_01" and "background" count.
bool NameMentionsGround(const std::string& name) {
    std::string lower(name);
    // The lambda takes an unsigned char because std::tolower is undefined for negative values
    // other than EOF, which a plain char can hold for non-ASCII bytes.
    std::ranges::transform(lower, lower.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("ground") != std::string::npos;
}

// Compares by pointer. A null renderer would match a Ref that has become empty, so callers rule
// out null first.
bool InList(const std::vector<RendererRef>& list, const platform::Renderer* renderer) {
    return std::ranges::any_of(list, [renderer](const RendererRef& r) { return r.Get() == renderer; });
}

void RemoveFrom(std::vector<RendererRef>& list, const platform::Renderer* renderer) {
    std::erase_if(list, [renderer](const RendererRef& r) { return r.Get() == renderer; });
}

platform::MeshFilter* MeshOf(platform::GameObject* part) {
    return part != nullptr ? part->GetComponent<platform::MeshFilter>() : nullptr;
}

// Skips Refs that no longer yield a renderer, so the lists need no cleaning up when a part
// disappears.
template <class Action>
void ForEach(const std::vector<RendererRef>& list, Action action) {
    for (const RendererRef& ref : list) {
        if (platform::Renderer* renderer = ref.Get()) {
            action(*renderer);
        }
    }
}

// Maps the byte range 0 to 255 onto 0 to 1, for example 51 to 0.2.
platform::Color ToColor(platform::Color32 c) {
    return platform::Color(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
}

} // namespace

// A null list in the setup means no indices. The temporary vectors live until the delegated
// constructor returns, and that constructor only reads them.
BuildingRendererController::BuildingRendererController(const Setup& setup)
    : BuildingRendererController(
          setup.Root, setup.UsesChromaKeys ? KeyColors::ChromaKeyed : KeyColors::Plain,
          setup.ExtraDisabled != nullptr ? *setup.ExtraDisabled : std::vector<int32_t>{},
          setup.ExtraIlluminated != nullptr ? *setup.ExtraIlluminated : std::vector<int32_t>{},
          setup.ExtraTranslucent != nullptr ? *setup.ExtraTranslucent : std::vector<int32_t>{},
          setup.IsGreybox ? ModelSource::Greybox : ModelSource::Authored) {}

BuildingRendererController::BuildingRendererController(platform::GameObject* modelRoot, KeyColors keyColors,
                                                       const std::vector<int32_t>& extraModelsDisabled,
                                                       const std::vector<int32_t>& extraModelsIlluminated,
                                                       const std::vector<int32_t>& extraModelsTranslucent,
                                                       ModelSource source) {
    const bool usesChromaKeyColors = keyColors == KeyColors::ChromaKeyed;
    ResolveLayers();
    m_mainShader = usesChromaKeyColors ? ShaderType::Combo : ShaderType::Standard;
    // With a null root the lists stay empty, and the calls below then find no renderers to work
    // on.
    if (modelRoot != nullptr) {
        // Greybox is tested first, so a greybox model ignores a BuildingSourceModel component and
        // the extra-model lists.
        if (source == ModelSource::Greybox) {
            CollectGreybox(*modelRoot);
        } else if (modelRoot->GetComponent<BuildingSourceModel>() != nullptr) {
            CollectFromSource(*modelRoot, extraModelsDisabled, extraModelsIlluminated,
                              extraModelsTranslucent);
        } else {
            CollectByName(*modelRoot);
        }
    }
    // The blocks must be filled before the push at the end of the constructor, and the parts must
    // be collected before the default look, which walks the group lists.
    InitBlocks(usesChromaKeyColors);
    SetOpaque(true);
    SetShadowReceiver(true);
    SetShadowCaster(true);
    // The ground renderer keeps whatever enabled state the model came with.
    SetVisible(true, GroundPlate::Excluded);
    // InitBlocks writes the blocks without raising the flags, so they are raised by hand here;
    // otherwise the first push would send nothing.
    m_mainPropertiesChanged = m_illumPropertiesChanged = true;
    m_illumTransPropertiesChanged = m_transPropertiesChanged = true;
    UpdateMaterialProperties();
}

// The lookup runs again on each construction until LayerNormal is no longer negative; after that
// all controllers reuse the stored numbers.
void BuildingRendererController::ResolveLayers() {
    if (LayerNormal >= 0) {
        return;
    }
    LayerNormal = platform::LayerMask::NameToLayer(kLayerNormalName);
    LayerFaded = platform::LayerMask::NameToLayer(kLayerFadedName);
    LayerNoEffects = platform::LayerMask::NameToLayer(kLayerNoEffectsName);
}

// Takes only the renderer on the root object itself; children are not searched and no ground is
// set.
void BuildingRendererController::CollectGreybox(platform::GameObject& root) {
    AddNonGround(&root, m_nonGroundRenderersMainShader);
}

// The index lists refer to positions in source.extra. An index found in both the illuminated and
// the translucent list goes to the combined group, and one found in neither goes to the main
// group.
void BuildingRendererController::CollectFromSource(platform::GameObject& root,
                                                   const std::vector<int32_t>& disabled,
                                                   const std::vector<int32_t>& illuminated,
                                                   const std::vector<int32_t>& translucent) {
    const BuildingSourceModel& source = *root.GetComponent<BuildingSourceModel>();
    AddNonGround(source.building.Get(), m_nonGroundRenderersMainShader);
    SetGround(source.ground.Get());
    for (size_t i = 0; i < source.extra.size(); ++i) {
        platform::GameObject* part = source.extra[i].Get();
        const int index = static_cast<int>(i);
        // An empty slot is skipped but still uses up its index, so the later indices keep matching
        // the lists.
        if (part == nullptr) {
            continue;
        }
        // Disabled takes precedence over the other lists. The part is switched off and never
        // collected, so later calls such as SetVisible do not bring it back.
        if (Contains(disabled, index)) {
            part->SetActive(false);
            continue;
        }
        const bool illum = Contains(illuminated, index);
        const bool trans = Contains(translucent, index);
        RendererList& group = illum && trans ? m_nonGroundRenderersIllumTransShader
                              : illum        ? m_nonGroundRenderersIllumShader
                              : trans        ? m_nonGroundRenderersTransShader
                                             : m_nonGroundRenderersMainShader;
        AddNonGround(part, group);
    }
}

// Used for models without a BuildingSourceModel: parts are told apart by name only, and whatever
// is not ground joins the main group.
void BuildingRendererController::CollectByName(platform::GameObject& root) {
    for (platform::Renderer* renderer : root.GetComponentsInChildren<platform::Renderer>()) {
        platform::GameObject* part = renderer->GetGameObject();
        if (NameMentionsGround(part->GetName())) {
            // A later match replaces an earlier one, which stays collected but in no group.
            m_allRenderers.emplace_back(renderer);
            m_groundRenderer = renderer;
            m_groundMesh = MeshOf(part);
            continue;
        }
        AddNonGround(part, m_nonGroundRenderersMainShader);
    }
}

// Registers one renderer in three lists: all, non-ground and the given shader group. These have to
// stay in step, because shadows and outlines use the first, visibility and layers the second, and
// materials and blocks the third. A part without a renderer is ignored completely, while a missing
// mesh only keeps it out of the mesh list.
void BuildingRendererController::AddNonGround(platform::GameObject* part, RendererList& group) {
    platform::Renderer* renderer = part != nullptr ? part->GetComponent<platform::Renderer>() : nullptr;
    if (renderer == nullptr) {
        return;
    }
    m_allRenderers.emplace_back(renderer);
    m_nonGroundRenderers.emplace_back(renderer);
    group.emplace_back(renderer);
    if (platform::MeshFilter* mesh = MeshOf(part)) {
        m_nonGroundMeshes.emplace_back(mesh);
    }
}

// The ground joins the list of all renderers but not the non-ground ones, which lets callers
// include or exclude it separately.
void BuildingRendererController::SetGround(platform::GameObject* part) {
    platform::Renderer* renderer = part != nullptr ? part->GetComponent<platform::Renderer>() : nullptr;
    if (renderer == nullptr) {
        return;
    }
    m_allRenderers.emplace_back(renderer);
    m_groundRenderer = renderer;
    m_groundMesh = MeshOf(part);
}

// Starts all four blocks from the same defaults, or from an empty block when none can be created.
// Only the main block receives the chroma keys.
void BuildingRendererController::InitBlocks(bool usesChromaKeyColors) {
    platform::MaterialPropertyBlock defaults;
    if (platform::SharedPropertyBlock block = GameMaterials::CreatePropertyBlock()) {
        defaults = *block;
    }
    m_propertyBlockMain = defaults;
    if (usesChromaKeyColors && BuildingDatabase::Instance != nullptr) {
        m_propertyBlockMain.SetColor(GameMaterials::ShaderPropKeyColor1,
                                     ToColor(BuildingDatabase::Instance->m_windowsChromaKey));
        m_propertyBlockMain.SetColor(GameMaterials::ShaderPropKeyColor2,
                                     ToColor(BuildingDatabase::Instance->m_lightsChromaKey));
    }
    m_propertyBlockIllum = defaults;
    m_propertyBlockIllumTrans = defaults;
    m_propertyBlockTrans = defaults;
}

void BuildingRendererController::SetGroupMaterial(const RendererList& group, ShaderType shaderType,
                                                  bool opaque) {
    ForEach(group, [=](platform::Renderer& r) { GameMaterials::SetRendererMaterial(r, shaderType, opaque); });
}

void BuildingRendererController::SetGroundMaterial(ShaderType shaderType, bool opaque) {
    if (platform::Renderer* ground = m_groundRenderer.Get()) {
        GameMaterials::SetRendererMaterial(*ground, shaderType, opaque);
    }
}

void BuildingRendererController::SetOpaque(bool includeGround) {
    SetGroupMaterial(m_nonGroundRenderersMainShader, m_mainShader, true);
    SetGroupMaterial(m_nonGroundRenderersIllumShader, ShaderType::SelfIllum, true);
    // The two translucent groups get a non-opaque material even here, so a see-through part stays
    // see-through on an otherwise opaque building.
    SetGroupMaterial(m_nonGroundRenderersIllumTransShader, ShaderType::SelfIllum, false);
    SetGroupMaterial(m_nonGroundRenderersTransShader, ShaderType::Standard, false);
    if (includeGround) {
        SetGroundMaterial(ShaderType::Standard, true);
    }
}

// Uses the same shader per group as SetOpaque; only the main and illuminated groups and the
// optional ground change their opaque flag.
void BuildingRendererController::SetTranslucent(bool includeGround) {
    SetGroupMaterial(m_nonGroundRenderersMainShader, m_mainShader, false);
    SetGroupMaterial(m_nonGroundRenderersIllumShader, ShaderType::SelfIllum, false);
    SetGroupMaterial(m_nonGroundRenderersIllumTransShader, ShaderType::SelfIllum, false);
    SetGroupMaterial(m_nonGroundRenderersTransShader, ShaderType::Standard, false);
    if (includeGround) {
        SetGroundMaterial(ShaderType::Standard, false);
    }
}

void BuildingRendererController::SetInvisible(bool includeGround) {
    // One pass over the non-ground list covers all groups. Group membership is untouched, so
    // SetOpaque or SetTranslucent can give each part its proper shader again.
    SetGroupMaterial(m_nonGroundRenderers, ShaderType::Invisible, false);
    if (includeGround) {
        SetGroundMaterial(ShaderType::Invisible, false);
    }
}

void BuildingRendererController::SetShadowReceiver(bool enabled) {
    ForEach(m_allRenderers, [enabled](platform::Renderer& r) { r.SetReceiveShadows(enabled); });
    // Runs after the general pass to undo it for this group, whose parts never receive shadows
    // whatever is asked for.
    ForEach(m_nonGroundRenderersIllumTransShader, [](platform::Renderer& r) { r.SetReceiveShadows(false); });
}

void BuildingRendererController::SetShadowCaster(bool enabled) {
    const platform::ShadowCastingMode mode =
        enabled ? platform::ShadowCastingMode::On : platform::ShadowCastingMode::Off;
    ForEach(m_allRenderers, [mode](platform::Renderer& r) { r.SetShadowCasting(mode); });
    // The same exception applies to casting, and the order matters for the same reason.
    ForEach(m_nonGroundRenderersIllumTransShader,
            [](platform::Renderer& r) { r.SetShadowCasting(platform::ShadowCastingMode::Off); });
}

// With the plate excluded the ground is not touched in either direction, so hiding the building
// can leave its ground showing.
void BuildingRendererController::SetVisible(bool enabled, GroundPlate groundPlate) {
    ForEach(m_nonGroundRenderers, [enabled](platform::Renderer& r) { r.SetEnabled(enabled); });
    if (platform::Renderer* ground = m_groundRenderer.Get();
        ground != nullptr && groundPlate == GroundPlate::Included) {
        ground->SetEnabled(enabled);
    }
}

void BuildingRendererController::MoveToLayer(const RendererList& renderers, int layer) {
    // A negative layer number means the layer is not known; the renderers then keep the layer they
    // have.
    if (layer < 0) {
        return;
    }
    ForEach(renderers, [layer](platform::Renderer& r) { r.GetGameObject()->SetLayer(layer); });
}

// Changes the render layer and the registration with the fade manager together. Fading takes the
// ground along only when asked, but unfading ignores groundPlate and always restores the ground,
// so a plate faded earlier cannot be left behind.
void BuildingRendererController::SetFaded(bool enabled, GroundPlate groundPlate) {
    platform::MeshFilter* groundMesh = m_groundMesh.Get();
    // Without any mesh there is nothing to register, so the layers are left alone as well.
    if (m_nonGroundMeshes.empty() && groundMesh == nullptr) {
        return;
    }
    FadedBuildingManager* faded = FadedBuildingManager::Instance;
    platform::Renderer* ground = m_groundRenderer.Get();
    if (enabled) {
        MoveToLayer(m_nonGroundRenderers, LayerFaded);
        if (groundPlate == GroundPlate::Included && groundMesh != nullptr) {
            if (ground != nullptr && LayerFaded >= 0) {
                ground->GetGameObject()->SetLayer(LayerFaded);
            }
            if (faded != nullptr) {
                faded->AddMesh(groundMesh);
            }
        }
        for (const auto& mesh : m_nonGroundMeshes) {
            if (faded != nullptr) {
                faded->AddMesh(mesh.Get());
            }
        }
        return;
    }
    MoveToLayer(m_nonGroundRenderers, LayerNormal);
    for (const auto& mesh : m_nonGroundMeshes) {
        if (faded != nullptr) {
            faded->RemoveMesh(mesh.Get());
        }
    }
    if (groundMesh != nullptr) {
        if (ground != nullptr && LayerNormal >= 0) {
            ground->GetGameObject()->SetLayer(LayerNormal);
        }
        if (faded != nullptr) {
            faded->RemoveMesh(groundMesh);
        }
    }
}

// Covers the ground too, and switching off always returns to the normal layer. SetFaded writes the
// same layers, so for the non-ground parts the later of the two calls decides.
void BuildingRendererController::SetNoEffects(bool enabled) {
    MoveToLayer(m_allRenderers, enabled ? LayerNoEffects : LayerNormal);
}

void BuildingRendererController::SetOutline(int outlineIndex) {
    OutlineCamera* outline = OutlineCamera::Instance;
    if (outline == nullptr) {
        return;
    }
    // An index outside the channel range, such as -1, removes the outline instead of adding one.
    const bool add = outlineIndex >= 0 && outlineIndex < OutlineCamera::kNumChannels;
    ForEach(m_allRenderers, [=](platform::Renderer& r) {
        if (add) {
            outline->AddRenderer(&r, outlineIndex);
        } else {
            outline->RemoveRenderer(&r);
        }
    });
}

// Raises the flag only for a real change, so setting the same colour each frame causes no push.
// The Has test makes sure a first value is stored even when it equals what GetColor returns for an
// absent property.
void BuildingRendererController::SetColor(platform::MaterialPropertyBlock& block, bool& changed,
                                          platform::PropertyId id, platform::Color color) {
    if (!block.Has(id) || block.GetColor(id) != color) {
        block.SetColor(id, color);
        changed = true;
    }
}

// Follows the same rule as SetColor with an exact comparison; a NaN never equals itself and would
// therefore trigger a push each time.
void BuildingRendererController::SetFloat(platform::MaterialPropertyBlock& block, bool& changed,
                                          platform::PropertyId id, float value) {
    if (!block.Has(id) || block.GetFloat(id) != value) {
        block.SetFloat(id, value);
        changed = true;
    }
}

// The sun switch is stored as 1 or 0 in the main block alone, so it reaches the main group and the
// ground but not the other groups.
void BuildingRendererController::SetSunEnabled(bool enabled) {
    SetFloat(m_propertyBlockMain, m_mainPropertiesChanged, GameMaterials::ShaderPropEnableSun,
             enabled ? 1.0f : 0.0f);
}

// Also tints the ground, which shares the main block. The variants with a suffix write the blocks
// of the illuminated (_I), illuminated translucent (_I_T) and translucent (_T) groups.
void BuildingRendererController::SetTintColor(platform::Color color) {
    SetColor(m_propertyBlockMain, m_mainPropertiesChanged, GameMaterials::ShaderPropTintColor, color);
}

void BuildingRendererController::SetTintColor_I(platform::Color color) {
    SetColor(m_propertyBlockIllum, m_illumPropertiesChanged, GameMaterials::ShaderPropTintColor, color);
}

void BuildingRendererController::SetTintColor_I_T(platform::Color color) {
    SetColor(m_propertyBlockIllumTrans, m_illumTransPropertiesChanged, GameMaterials::ShaderPropTintColor,
             color);
}

void BuildingRendererController::SetTintColor_T(platform::Color color) {
    SetColor(m_propertyBlockTrans, m_transPropertiesChanged, GameMaterials::ShaderPropTintColor, color);
}

// Changes only the shader property; the choice between opaque and translucent materials is made
// separately by SetOpaque and SetTranslucent.
void BuildingRendererController::SetAlpha(float alpha) {
    SetFloat(m_propertyBlockMain, m_mainPropertiesChanged, GameMaterials::ShaderPropAlpha, alpha);
}

void BuildingRendererController::SetAlpha_I(float alpha) {
    SetFloat(m_propertyBlockIllum, m_illumPropertiesChanged, GameMaterials::ShaderPropAlpha, alpha);
}

void BuildingRendererController::SetAlpha_I_T(float alpha) {
    SetFloat(m_propertyBlockIllumTrans, m_illumTransPropertiesChanged, GameMaterials::ShaderPropAlpha, alpha);
}

void BuildingRendererController::SetAlpha_T(float alpha) {
    SetFloat(m_propertyBlockTrans, m_transPropertiesChanged, GameMaterials::ShaderPropAlpha, alpha);
}

// Overrides the window chroma key that InitBlocks may have placed in the main block.
void BuildingRendererController::SetKeyColor1(platform::Color color) {
    SetColor(m_propertyBlockMain, m_mainPropertiesChanged, GameMaterials::ShaderPropKeyColor1, color);
}

void BuildingRendererController::SetKeyColor2(platform::Color color) {
    SetColor(m_propertyBlockMain, m_mainPropertiesChanged, GameMaterials::ShaderPropKeyColor2, color);
}

// Despite the similar name this goes to the main block, not to the block of the illuminated group.
void BuildingRendererController::SetIllumColor1(platform::Color color) {
    SetColor(m_propertyBlockMain, m_mainPropertiesChanged, GameMaterials::ShaderPropIllumColor1, color);
}

void BuildingRendererController::SetIllumColor2(platform::Color color) {
    SetColor(m_propertyBlockMain, m_mainPropertiesChanged, GameMaterials::ShaderPropIllumColor2, color);
}

void BuildingRendererController::SetExtraModelIlluminated(platform::Renderer* renderer, bool illum) {
    if (renderer == nullptr || InList(m_nonGroundRenderersIllumTransShader, renderer) ||
        InList(m_nonGroundRenderersTransShader, renderer)) {
        return;
    }
    if (illum) {
        // Removal comes before the membership test, so the part is out of the main group even when
        // it was already listed as illuminated.
        RemoveFrom(m_nonGroundRenderersMainShader, renderer);
        if (InList(m_nonGroundRenderersIllumShader, renderer)) {
            return;
        }
        m_nonGroundRenderersIllumShader.emplace_back(renderer);
        // The newcomer has not received this group's block yet, so the next push must run even
        // though no value changed. The material, by contrast, is swapped at once.
        m_illumPropertiesChanged = true;
        GameMaterials::SetRendererMaterial(*renderer, ShaderType::SelfIllum, true);
        return;
    }
    RemoveFrom(m_nonGroundRenderersIllumShader, renderer);
    if (InList(m_nonGroundRenderersMainShader, renderer)) {
        return;
    }
    m_nonGroundRenderersMainShader.emplace_back(renderer);
    // The returning part needs the main block again, which the next push sends to the whole group
    // and the ground.
    m_mainPropertiesChanged = true;
    GameMaterials::SetRendererMaterial(*renderer, ShaderType::Standard, true);
}

void BuildingRendererController::UpdateMaterialProperties() {
    // Sends a block to its group only if it changed and then clears the flag, so a second call
    // without new values does nothing.
    const auto push = [](const RendererList& group, const platform::MaterialPropertyBlock& block,
                         bool& changed) {
        if (!changed) {
            return;
        }
        ForEach(group, [&block](platform::Renderer& r) { r.SetPropertyBlock(block); });
        changed = false;
    };
    // The ground has to be served first, because the push for the main group clears the flag that
    // both depend on.
    if (m_mainPropertiesChanged) {
        if (platform::Renderer* ground = m_groundRenderer.Get()) {
            ground->SetPropertyBlock(m_propertyBlockMain);
        }
    }
    push(m_nonGroundRenderersMainShader, m_propertyBlockMain, m_mainPropertiesChanged);
    push(m_nonGroundRenderersIllumShader, m_propertyBlockIllum, m_illumPropertiesChanged);
    push(m_nonGroundRenderersIllumTransShader, m_propertyBlockIllumTrans, m_illumTransPropertiesChanged);
    push(m_nonGroundRenderersTransShader, m_propertyBlockTrans, m_transPropertiesChanged);
}

BuildingRendererController::Group
BuildingRendererController::GroupOf(const platform::Renderer* renderer) const {
    // Without this test a null argument would equal an empty ground Ref and be reported as Ground.
    if (renderer == nullptr) {
        return Group::None;
    }
    if (renderer == m_groundRenderer.Get()) {
        return Group::Ground;
    }
    if (InList(m_nonGroundRenderersIllumTransShader, renderer)) {
        return Group::IllumTrans;
    }
    if (InList(m_nonGroundRenderersTransShader, renderer)) {
        return Group::Trans;
    }
    if (InList(m_nonGroundRenderersIllumShader, renderer)) {
        return Group::Illum;
    }
    // A ground match that a later one replaced in CollectByName is in no group list, so it ends up
    // as None here.
    return InList(m_nonGroundRenderersMainShader, renderer) ? Group::Main : Group::None;
}
