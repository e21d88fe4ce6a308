/*
 * Builds a building's model in the scene and keeps it matched to the look that game logic asks
 * for. Set clears the old model, instantiates a template or grey box, creates the renderer
 * controller, finds the parts and then applies default settings. Most settings exist twice: a
 * public desired value and a private applied one. ApplySettings compares the pairs and sends on
 * the differences, while ForceApplySettings sends the applied values without comparing. A non-null
 * m_buildingLevel marks the model as built, and Clear relies on it.
 */
#include "buildings/BuildingModel.h"

#include "buildings/Building.h"
#include "buildings/BuildingAnimate.h"
#include "buildings/BuildingData.h"
#include "buildings/BuildingDatabase.h"
#include "buildings/BuildingLevel.h"
#include "buildings/BuildingRendererController.h"
#include "buildings/BuildingSourceModel.h"
#include "core/Session.h"
#include "core/Utils.h"
#include "platform/render/LodGroup.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/scene/Transform.h"
#include "platform/text/Format.h"
#include "render/GameMaterials.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

// The stretched part of a model grows upward from this height, so the ground slab keeps its thickness.
constexpr float kStretchBase = 0.125f;

// Pulls an out-of-range variant to the nearest look: with 3 looks, 7 becomes 2 and -1 becomes 0.
// The empty case must leave first, because std::clamp is undefined when its upper bound (-1) is
// below its lower bound (0).
const BuildingLevel::Variant* ClampedVariant(const BuildingLevel& level, int variant) {
    if (level.m_variants.empty()) {
        return nullptr;
    }
    return level.GetVariant(std::clamp(variant, 0, static_cast<int>(level.m_variants.size()) - 1));
}

// Ignores case and matches anywhere in the name, so "Ground_Plate" and "Playground" both count.
bool NameMentionsGround(const std::string& name) {
    std::string lower(name);
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("ground") != std::string::npos;
}

// Depth-first search that tests an object before its children, so the outermost match on a branch
// wins. An inactive object ends its branch, which keeps switched-off parts from being taken as the
// ground.
platform::GameObject* FindGroundByName(platform::Transform* transform) {
    if (!transform->GetGameObject()->ActiveInHierarchy()) {
        return nullptr;
    }
    if (NameMentionsGround(transform->GetGameObject()->GetName())) {
        return transform->GetGameObject();
    }
    for (size_t i = 0; i < transform->ChildCount(); ++i) {
        if (platform::GameObject* found = FindGroundByName(transform->GetChild(i))) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

// The root lives in the scene and not in this object, so it has to be destroyed explicitly.
BuildingModel::~BuildingModel() {
    Clear();
}

// False means either a real model or a failure; IsValid tells them apart, since both failure paths
// clear the model. Missing building data is silent, a missing level is logged.
bool BuildingModel::Set(Building& building) {
    if (building.m_buildingData == nullptr) {
        Clear();
        return false;
    }
    const BuildingLevel* level = building.m_buildingData->GetBuildingLevel(building.m_level);
    if (level == nullptr) {
        Clear();
        platform::Log::Error(
            platform::Format("no level {0} of {1}", building.m_level, building.m_entityType));
        return false;
    }
    return Set(*building.m_buildingData, *level, building.m_variant, building.IsCardBuilding,
               building.GetTransform());
}

// The order of steps matters. The level's children are copied before the controller is created, so
// they are already under the root it receives. FindParts hands the controller to the animators, so
// it comes after. The level is kept by address and must outlive the model or the next Clear.
bool BuildingModel::Set(const BuildingData& data, const BuildingLevel& level, int variant,
                        bool isCardBuilding, platform::Transform* parent) {
    Clear();
    const bool isGreybox = Instantiate(data, level, variant, isCardBuilding, parent);
    m_buildingLevel = &level;
    CopyLevelChildren(level);
    const BuildingLevel::Variant* look = ClampedVariant(level, variant);
    if (m_modelRoot.Get() != nullptr) {
        const BuildingModelRenderer::Setup setup{m_modelRoot.Get(),
                                                 !isGreybox && look != nullptr && look->m_usesChromaKeys,
                                                 &level.m_extraModelsDisabled,
                                                 &level.m_extraModelsIlluminated,
                                                 &level.m_extraModelsTranslucent,
                                                 isGreybox};
        // An installed factory takes precedence over the standard controller.
        m_rendererController = BuildingModelRenderer::Create
                                   ? BuildingModelRenderer::Create(setup)
                                   : std::make_unique<BuildingRendererController>(setup);
    }
    FindParts();
    // Identity placement suits authored templates; only the grey box replaces it, and it must do
    // so before the height and the transforms are worked out from these values.
    m_defaultLocalPosition = platform::Vector3::Zero();
    m_defaultLocalRotation = platform::Quaternion::Identity();
    m_defaultLocalScale = platform::Vector3::One();
    if (isGreybox) {
        PlaceGreybox(data, level);
    }
    BuildingSourceModel* source = m_sourceModel.Get();
    // Uses the default placement just chosen. Without a source model the height is 1, which keeps
    // the division in ApplyScaleAndStretch valid.
    m_height = source != nullptr ? (m_defaultLocalPosition.y + source->height) * m_defaultLocalScale.y : 1.0f;
    // Resetting alone would make desired and applied values equal, and ApplySettings would then
    // see nothing to send; the forced pass brings the new objects to the defaults.
    ResetSettings();
    ForceApplySettings();
    return isGreybox;
}

// The grey box stands in when the look has no template (or one the library lacks) and, for card
// buildings, while the session asks for grey boxes.
bool BuildingModel::Instantiate(const BuildingData& data, const BuildingLevel& level, int variant,
                                bool isCardBuilding, platform::Transform* parent) {
    const BuildingLevel::Variant* look = ClampedVariant(level, variant);
    std::string templateName = look != nullptr ? look->m_buildingPrefab : std::string();
    if (!templateName.empty() && !platform::TemplateLibrary::Has(templateName)) {
        platform::Log::Error(
            platform::Format("no model template {0} for {1}", templateName, data.m_entityType));
        // An unknown template now follows the same path as an empty name.
        templateName.clear();
    }
    // The session is asked only for card buildings that have a usable template, because the
    // conditions short-circuit.
    const bool isGreybox = templateName.empty() || (isCardBuilding && Session::Current().ForceGreybox());
    if (isGreybox) {
        templateName =
            BuildingDatabase::Instance != nullptr ? BuildingDatabase::Instance->m_prefabGreybox : "";
    }
    if (!templateName.empty() && platform::TemplateLibrary::Has(templateName)) {
        m_modelRoot = platform::Instantiate(templateName, parent);
    }
    if (m_modelRoot.Get() == nullptr) {
        // Without even a grey-box template the model is an empty root, so the building still has a place.
        m_modelRoot = platform::GameObject::Create("Model", parent);
    }
    // Still true when the grey-box template was lacking too and the root is an empty object.
    return isGreybox;
}

// Objects placed under the level itself become extra children of the model root; the level's own
// objects stay where they are.
void BuildingModel::CopyLevelChildren(const BuildingLevel& level) {
    platform::Transform* levelTransform = level.GetTransform();
    if (levelTransform == nullptr) {
        return;
    }
    for (size_t i = 0; i < levelTransform->ChildCount(); ++i) {
        platform::Instantiate(levelTransform->GetChild(i)->GetGameObject(), RootTransform(), false);
    }
}

// Shapes the box through the default position and scale, which ForceApplySettings later writes to
// the root. The label sits under that stretched root, so its own scale has to undo the distortion.
void BuildingModel::PlaceGreybox(const BuildingData& data, const BuildingLevel& level) {
    // Content with an empty footprint still gets a box the size of one tile.
    const float sx = static_cast<float>(std::max(1, data.m_tileSizeX)) - 0.1f;
    // The tile Y size runs along the scene's z axis. A 2 by 3 footprint gives sx = 1.9 and sy =
    // 2.9, leaving a gap of 0.1 between neighbours.
    const float sy = static_cast<float>(std::max(1, data.m_tileSizeY)) - 0.1f;
    // 0.03125 is half of the 0.0625 thickness, so a unit box centred on its origin rests on height
    // 0.
    m_defaultLocalPosition = {0.0f, 0.03125f, 0.0f};
    m_defaultLocalScale = {sx, 0.0625f, sy};
    platform::TextMesh* label = m_modelRoot.Get()->GetComponentInChildren<platform::TextMesh>();
    if (label == nullptr) {
        return;
    }
    // The width is measured with the title alone, before the level line is added, so the title
    // decides the fit.
    label->SetText(data.m_title);
    const float width = Utils::GetWidth(*label);
    label->SetText(data.m_title + "\nLevel " + std::to_string(level.Level));
    platform::Transform* transform = label->GetTransform();
    // In a unit box the top is at 0.5, so 0.6 lifts the label just above it. Dividing by sy
    // cancels the root's scale: the label stays 0.05 from the edge for every footprint.
    transform->SetLocalPosition({0.0f, 0.6f, 0.5f - 0.05f / sy});
    transform->SetLocalRotation(platform::Quaternion::Euler(90.0f, 0.0f, 180.0f));
    // Scales the title to 95% of the box width. For sx = 1.9, sy = 2.9 and width 5, fit is 0.19
    // and the other axis gets 0.1245; multiplied by the root scale both come to 0.361, so letters
    // keep their proportions.
    const float fit = width > 0.0f ? 0.95f / width : 0.0f;
    // The test amounts to sx * fit > 1, meaning the label would be enlarged. With sx = 1.9 and
    // width 1 it would reach 1.805, so the inverse root scale holds it at 1. A title without width
    // takes this branch too, as it has no usable fit.
    if (width <= 0.0f || (sx / sy) * fit > 1.0f / sy) {
        transform->SetLocalScale({1.0f / sx, 1.0f / sy, 1.0f});
    } else {
        transform->SetLocalScale({fit, (sx / sy) * fit, 1.0f});
    }
}

// Needs the root and the controller in place, and replaces whatever references an earlier model
// left.
void BuildingModel::FindParts() {
    platform::GameObject* root = m_modelRoot.Get();
    m_sourceModel = root->GetComponent<BuildingSourceModel>();
    // Taken after the controller switched off the disabled extra parts, so their animators stay idle.
    m_animators.clear();
    for (BuildingAnimate* animator : root->GetComponentsInChildren<BuildingAnimate>()) {
        animator->Init(m_rendererController.get());
        m_animators.emplace_back(animator);
    }
    m_lodGroup = root->GetComponent<platform::LodGroup>();
    // Index of the last level of detail: a group of 3 gives 2.
    m_lodIndexNull = m_lodGroup.Get() != nullptr ? m_lodGroup.Get()->LodCount() - 1 : 0;
    if (BuildingSourceModel* source = m_sourceModel.Get()) {
        // A source model's own ground is final, even when it is null; names are searched only
        // without a source model.
        m_groundObject = source->ground;
    } else {
        m_groundObject = FindGroundByName(root->GetTransform());
    }
}

// Sets each desired value together with its applied copy, so wishes written before Set are lost
// and must be written again afterwards. The stretch offset is derived from the stretch height and
// has to return to 0 with it.
void BuildingModel::ResetSettings() {
    m_localPosition = LocalPosition = platform::Vector3::Zero();
    m_localRotation = LocalRotation = platform::Quaternion::Identity();
    m_localScale = LocalScale = platform::Vector3::One();
    m_stretchHeight = StretchHeight = 0.0f;
    m_shakeHeight = ShakeHeight = 0.0f;
    m_quakeHeight = QuakeHeight = 0.0f;
    m_stretchOffset = 0.0f;
    m_drawMode = DrawMode = ModelDrawMode::Normal;
    FadeIncludesGround = false;
    m_outlineIndex = OutlineIndex = OutlineIndexNone;
    m_shadowReceiver = ShadowReceiver = true;
    m_shadowCaster = ShadowCaster = true;
    m_visible = Visible = true;
    m_sunEnabled = SunEnabled = true;
    m_tintColor = TintColor = GameMaterials::TintColorNoEffect;
    m_tintColor_I = TintColor_I = GameMaterials::TintColorNoEffect;
    m_tintColor_I_T = TintColor_I_T = GameMaterials::TintColorNoEffect;
    m_tintColor_T = TintColor_T = GameMaterials::TintColorNoEffect;
    m_illumColor1 = IllumColor1 = platform::Color::Black();
    m_illumColor2 = IllumColor2 = platform::Color::Black();
    m_alpha = Alpha = 1.0f;
    m_alpha_I = Alpha_I = 1.0f;
    m_alpha_I_T = Alpha_I_T = 0.5f;
    m_alpha_T = Alpha_T = 0.5f;
    m_lODIndex = LODIndex = LODIndexAuto;
}

// Does nothing on a model that was never built or is already cleared, so repeated calls are
// harmless. The public settings and the height keep their values until the next Set.
void BuildingModel::Clear() {
    if (!IsValid()) {
        return;
    }
    // Fade and outline are withdrawn through the controller while the root and its renderers are
    // still referenced.
    if (BuildingModelRenderer* controller = m_rendererController.get()) {
        if (m_drawMode == ModelDrawMode::Faded) {
            controller->SetFaded(false, GroundPlate::Excluded);
        }
        if (m_outlineIndex != OutlineIndexNone) {
            controller->SetOutline(OutlineIndexNone);
        }
    }
    if (platform::GameObject* root = m_modelRoot.Get()) {
        // Detaching first means the parent no longer counts the old root among its children when a
        // new model is hung there.
        root->GetTransform()->SetParent(nullptr);
        platform::Destroy(root);
    }
    m_modelRoot = nullptr;
    m_rendererController.reset();
    m_sourceModel = nullptr;
    m_lodGroup = nullptr;
    m_groundObject = nullptr;
    m_animators.clear();
    // From here IsValid is false, which stops ApplySettings and a second Clear.
    m_buildingLevel = nullptr;
}

// Sends the applied copies, not the desired values, to the root, controller and LOD group. Set
// calls it right after ResetSettings, when both are equal and no stretch, shake or quake is in
// effect.
void BuildingModel::ForceApplySettings() {
    platform::Transform* root = RootTransform();
    if (root == nullptr) {
        return;
    }
    // The offset is multiplied by the local scale as well, so scaling the model also scales its
    // distance from the parent's origin.
    root->SetLocalPosition(platform::Vector3::Scale(m_defaultLocalPosition + m_localPosition, m_localScale));
    root->SetLocalRotation(m_localRotation * m_defaultLocalRotation);
    root->SetLocalScale(platform::Vector3::Scale(m_defaultLocalScale, m_localScale));
    if (BuildingModelRenderer* controller = m_rendererController.get()) {
        // The base materials are chosen first, and the fade and no-effects switches follow on top
        // of them.
        if (m_drawMode == ModelDrawMode::Clipped) {
            controller->SetInvisible(false);
        } else {
            controller->SetOpaque(false);
        }
        controller->SetFaded(m_drawMode == ModelDrawMode::Faded, FadeGround());
        controller->SetNoEffects(m_drawMode == ModelDrawMode::NoEffects);
        controller->SetOutline(m_outlineIndex);
        controller->SetShadowReceiver(m_shadowReceiver);
        controller->SetShadowCaster(m_shadowCaster);
        controller->SetVisible(m_visible, GroundPlate::Excluded);
        controller->SetSunEnabled(m_sunEnabled);
        controller->SetTintColor(m_tintColor);
        controller->SetTintColor_I(m_tintColor_I);
        controller->SetTintColor_I_T(m_tintColor_I_T);
        controller->SetTintColor_T(m_tintColor_T);
        controller->SetIllumColor1(m_illumColor1);
        controller->SetIllumColor2(m_illumColor2);
        controller->SetAlpha(m_alpha);
        controller->SetAlpha_I(m_alpha_I);
        controller->SetAlpha_I_T(m_alpha_I_T);
        controller->SetAlpha_T(m_alpha_T);
        controller->UpdateMaterialProperties();
    }
    if (platform::LodGroup* lod = m_lodGroup.Get()) {
        lod->ForceLod(m_lODIndex);
    }
}

// Does nothing without a built model or when its root is gone; wishes then stay pending. Scale
// goes before position because ApplyPosition reads the local scale and stretch offset that
// ApplyScaleAndStretch stores.
void BuildingModel::ApplySettings() {
    if (!IsValid() || RootTransform() == nullptr) {
        return;
    }
    const bool scaleChanged = LocalScale != m_localScale || StretchHeight != m_stretchHeight;
    if (scaleChanged) {
        ApplyScaleAndStretch();
    }
    // A scale or stretch change forces a new position even if LocalPosition is the same, since
    // both feed into it.
    if (scaleChanged || LocalPosition != m_localPosition || ShakeHeight != m_shakeHeight ||
        QuakeHeight != m_quakeHeight) {
        ApplyPosition();
    }
    if (LocalRotation != m_localRotation) {
        m_localRotation = LocalRotation;
        RootTransform()->SetLocalRotation(m_localRotation * m_defaultLocalRotation);
    }
    if (m_rendererController != nullptr) {
        ApplyDrawMode();
        ApplyLooks();
        // Runs on every call, changed or not, after all setters have been made.
        m_rendererController->UpdateMaterialProperties();
    }
    ApplyLod();
}

// Stretches the model upward by StretchHeight while the ground part keeps its size and place. It
// only computes the vertical offset; ApplyPosition has to follow to put it on the root.
void BuildingModel::ApplyScaleAndStretch() {
    m_localScale = LocalScale;
    m_stretchHeight = StretchHeight;
    float k = 1.0f;
    platform::Transform* ground = GroundTransform();
    if (m_stretchHeight != 0.0f && m_height > 0.0f) {
        // Height 2 with stretch 1 gives k = 1.5 and an offset of 0.125 - 0.1875 = -0.0625. A point
        // at 0.125 lands on 0.1875 - 0.0625 = 0.125, so it does not move.
        k = (m_stretchHeight + m_height) / m_height;
        m_stretchOffset = kStretchBase - kStretchBase * k;
        if (ground != nullptr) {
            // Inverts the root's stretch for the ground child. With k = 1.5 it is scaled by 1/1.5
            // and raised by 0.0625 / 1.5; the root multiplies both by 1.5 and lowers by 0.0625,
            // leaving the ground unchanged.
            ground->SetLocalScale({1.0f, 1.0f / k, 1.0f});
            ground->SetLocalPosition({0.0f, -m_stretchOffset / k, 0.0f});
        }
    } else {
        // When a stretch ends, the ground must lose its counter-scale, or it would stay thin.
        m_stretchOffset = 0.0f;
        if (ground != nullptr) {
            ground->SetLocalScale(platform::Vector3::One());
            ground->SetLocalPosition(platform::Vector3::Zero());
        }
    }
    RootTransform()->SetLocalScale({m_defaultLocalScale.x * m_localScale.x,
                                    m_defaultLocalScale.y * m_localScale.y * k,
                                    m_defaultLocalScale.z * m_localScale.z});
}

// The stretch offset is carried over, so a move during a stretch keeps the model on the ground.
void BuildingModel::ApplyPosition() {
    m_localPosition = LocalPosition;
    m_shakeHeight = ShakeHeight;
    m_quakeHeight = QuakeHeight;
    platform::Vector3 position =
        platform::Vector3::Scale(m_defaultLocalPosition + m_localPosition, m_localScale);
    // Stretch, shake and quake are added after scaling, so the local scale does not enlarge them.
    position.y += m_stretchOffset + m_shakeHeight + m_quakeHeight;
    RootTransform()->SetLocalPosition(position);
}

// Changes mode by undoing the previous one and then entering the new one; the controller holds
// these as separate switches, so a skipped undo would leave the old mode on.
void BuildingModel::ApplyDrawMode() {
    if (DrawMode == m_drawMode) {
        return;
    }
    const ModelDrawMode previous = m_drawMode;
    m_drawMode = DrawMode;
    BuildingModelRenderer& controller = *m_rendererController;
    // Clipping hides the model before the old mode is undone. From Faded to Clipped the calls are
    // SetInvisible, then SetFaded(false).
    if (m_drawMode == ModelDrawMode::Clipped) {
        controller.SetInvisible(false);
    }
    if (previous == ModelDrawMode::Clipped) {
        controller.SetOpaque(false);
    } else if (previous == ModelDrawMode::NoEffects) {
        controller.SetNoEffects(false);
    } else if (previous == ModelDrawMode::Faded) {
        controller.SetFaded(false, GroundPlate::Excluded);
    }
    if (m_drawMode == ModelDrawMode::Faded) {
        controller.SetFaded(true, FadeGround());
    } else if (m_drawMode == ModelDrawMode::NoEffects) {
        controller.SetNoEffects(true);
    }
}

namespace {

// Records the value before calling the setter, so an unchanged wish costs one comparison and no
// call.
template <class T, class Setter>
void Push(const T& desired, T& applied, Setter setter) {
    if (desired != applied) {
        applied = desired;
        setter(applied);
    }
}

} // namespace

// Each line pairs a desired field with its own applied copy and setter; a new setting also needs
// its entries in ResetSettings and ForceApplySettings.
void BuildingModel::ApplyLooks() {
    BuildingModelRenderer& c = *m_rendererController;
    Push(OutlineIndex, m_outlineIndex, [&c](int v) { c.SetOutline(v); });
    Push(ShadowReceiver, m_shadowReceiver, [&c](bool v) { c.SetShadowReceiver(v); });
    Push(ShadowCaster, m_shadowCaster, [&c](bool v) { c.SetShadowCaster(v); });
    Push(Visible, m_visible, [&c](bool v) { c.SetVisible(v, GroundPlate::Excluded); });
    Push(SunEnabled, m_sunEnabled, [&c](bool v) { c.SetSunEnabled(v); });
    Push(TintColor, m_tintColor, [&c](platform::Color v) { c.SetTintColor(v); });
    Push(TintColor_I, m_tintColor_I, [&c](platform::Color v) { c.SetTintColor_I(v); });
    Push(TintColor_I_T, m_tintColor_I_T, [&c](platform::Color v) { c.SetTintColor_I_T(v); });
    Push(TintColor_T, m_tintColor_T, [&c](platform::Color v) { c.SetTintColor_T(v); });
    Push(IllumColor1, m_illumColor1, [&c](platform::Color v) { c.SetIllumColor1(v); });
    Push(IllumColor2, m_illumColor2, [&c](platform::Color v) { c.SetIllumColor2(v); });
    Push(Alpha, m_alpha, [&c](float v) { c.SetAlpha(v); });
    Push(Alpha_I, m_alpha_I, [&c](float v) { c.SetAlpha_I(v); });
    Push(Alpha_I_T, m_alpha_I_T, [&c](float v) { c.SetAlpha_I_T(v); });
    Push(Alpha_T, m_alpha_T, [&c](float v) { c.SetAlpha_T(v); });
}

// Without a LOD group the wish is not recorded as applied.
void BuildingModel::ApplyLod() {
    platform::LodGroup* lod = m_lodGroup.Get();
    if (lod == nullptr || LODIndex == m_lODIndex) {
        return;
    }
    m_lODIndex = LODIndex;
    lod->ForceLod(m_lODIndex);
}

// Ticks the animators with the source model's extra parts, so a model without such parts has
// nothing to animate.
void BuildingModel::Animate(bool buildingHasPower) {
    const BuildingSourceModel* source = m_sourceModel.Get();
    if (m_animators.empty() || source == nullptr || source->extra.empty()) {
        return;
    }
    for (const platform::Ref<BuildingAnimate>& animator : m_animators) {
        // An animator can vanish from the scene before the model does; its reference then yields
        // null and is skipped.
        if (BuildingAnimate* live = animator.Get()) {
            live->Tick(source->extra, buildingHasPower);
        }
    }
}

// Points into the source model component, so the result must not be kept past Clear or the next
// Set.
const std::vector<platform::Vector3>* BuildingModel::Points() const {
    const BuildingSourceModel* source = m_sourceModel.Get();
    return source != nullptr ? &source->points : nullptr;
}

// Built from the desired values, so it can run ahead of the scene until ApplySettings. Default
// placement, stretch, shake and quake are left out.
platform::Matrix4x4 BuildingModel::LocalMatrix() const {
    return platform::Matrix4x4::TRS(LocalPosition, LocalRotation, LocalScale);
}

platform::Transform* BuildingModel::GroundTransform() const {
    platform::GameObject* ground = m_groundObject.Get();
    return ground != nullptr ? ground->GetTransform() : nullptr;
}

platform::Transform* BuildingModel::RootTransform() const {
    platform::GameObject* root = m_modelRoot.Get();
    return root != nullptr ? root->GetTransform() : nullptr;
}
