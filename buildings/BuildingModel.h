/*
 * Declares the model as two parallel sets of settings, public wishes and private applied copies,
 * around references to the scene objects they act on. Set must succeed before the wishes have an
 * effect, and it resets them, so callers write them afterwards. ApplySettings then carries
 * differences from the first set to the second. The scene root belongs to the model and goes with
 * Clear or the destructor.
 */
#pragma once

#include "buildings/BuildingModelRenderer.h"
#include "buildings/BuildingSourceModel.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/render/LodGroup.h"
#include "platform/scene/Ref.h"

#include <memory>
#include <vector>

class Building;
class BuildingAnimate;
class BuildingData;
class BuildingLevel;

namespace platform {
class GameObject;
class Transform;
} // namespace platform

// The visible part of one building: its level's model template (or a labelled grey box) under the
// building's object. Game logic writes the desired look at any time; ApplySettings pushes only what
// changed, once a frame.
class BuildingModel {
public:
    // The modes exclude each other; a change undoes the old one first.
    enum class ModelDrawMode : int32_t {
        Normal = 0,
        NoEffects = 1,
        Faded = 2,
        Clipped = 3,
    };

    // Passed unchanged to the LOD group's ForceLod.
    static constexpr int LODIndexAuto = -1;
    static constexpr int OutlineIndexNone = -1;

    BuildingModel() = default;
    // Two copies would both destroy the same root, so copying is ruled out.
    BuildingModel(const BuildingModel&) = delete;
    BuildingModel& operator=(const BuildingModel&) = delete;
    ~BuildingModel();

    // Builds the model of the building's level and variant with every setting at its default; true when
    // the grey box stands in.
    bool Set(Building& building);
    // The same from the parts of a building: its data, level, look and the object to hang the model on.
    bool Set(const BuildingData& data, const BuildingLevel& level, int variant, bool isCardBuilding,
             platform::Transform* parent);
    // Destroys the root and drops all references into it; a no-op when nothing is built.
    void Clear();
    void ApplySettings();
    // Skips the comparison and sends the applied copies, so a wish not yet taken over by
    // ApplySettings is not included.
    void ForceApplySettings();
    void Animate(bool buildingHasPower);

    // Null before Set, after Clear, or once the object is gone from the scene.
    platform::GameObject* RootObject() const { return m_modelRoot.Get(); }
    // Tells whether a level is set, not whether the root still exists.
    bool IsValid() const { return m_buildingLevel != nullptr; }
    bool HasLODs() const { return m_lodGroup.Get() != nullptr; }
    float Height() const { return m_height; }
    // The last LOD index, or 0 without a LOD group.
    int LODIndexNull() const { return m_lodIndexNull; }
    // The source model's citizen points; null without a source model.
    const std::vector<platform::Vector3>* Points() const;
    platform::Matrix4x4 LocalMatrix() const;
    platform::Transform* GroundTransform() const;
    BuildingModelRenderer* RendererController() const { return m_rendererController.get(); }
    int AnimatorCount() const { return static_cast<int>(m_animators.size()); }

    // From here to LODIndex are the wishes. Writing them changes nothing in the scene until
    // ApplySettings runs.
    platform::Vector3 LocalPosition = platform::Vector3::Zero();
    platform::Quaternion LocalRotation = platform::Quaternion::Identity();
    platform::Vector3 LocalScale = platform::Vector3::One();
    // Height added on top of the model's own: 1 on a model of height 2 stretches it by 1.5. Zero
    // means no stretch.
    float StretchHeight = 0.0f;
    // Shake and quake are separate vertical offsets that add up, so two effects can run without
    // overwriting each other.
    float ShakeHeight = 0.0f;
    float QuakeHeight = 0.0f;
    ModelDrawMode DrawMode = ModelDrawMode::Normal;
    // Read at the moment the fade is switched on; changing it during a fade does not count as a
    // change by itself.
    bool FadeIncludesGround = false;
    int OutlineIndex = OutlineIndexNone;
    bool ShadowReceiver = true;
    bool ShadowCaster = true;
    bool Visible = true;
    bool SunEnabled = true;
    // The tints and illumination colours get their starting values in ResetSettings, not here.
    platform::Color TintColor;
    platform::Color TintColor_I;
    platform::Color TintColor_I_T;
    platform::Color TintColor_T;
    platform::Color IllumColor1;
    platform::Color IllumColor2;
    float Alpha = 1.0f;
    float Alpha_I = 1.0f;
    float Alpha_I_T = 0.5f;
    float Alpha_T = 0.5f;
    int LODIndex = LODIndexAuto;

private:
    GroundPlate FadeGround() const {
        return FadeIncludesGround ? GroundPlate::Included : GroundPlate::Excluded;
    }
    bool Instantiate(const BuildingData& data, const BuildingLevel& level, int variant, bool isCardBuilding,
                     platform::Transform* parent);
    void CopyLevelChildren(const BuildingLevel& level);
    void PlaceGreybox(const BuildingData& data, const BuildingLevel& level);
    void FindParts();
    void ResetSettings();
    void ApplyScaleAndStretch();
    void ApplyPosition();
    void ApplyDrawMode();
    void ApplyLooks();
    void ApplyLod();
    platform::Transform* RootTransform() const;

    // Not owned. Doubles as the mark of a built model.
    const BuildingLevel* m_buildingLevel = nullptr;
    platform::Ref<platform::GameObject> m_modelRoot;
    // Resting placement of the template or grey box, on which the local settings are combined.
    platform::Vector3 m_defaultLocalPosition = platform::Vector3::Zero();
    platform::Quaternion m_defaultLocalRotation = platform::Quaternion::Identity();
    platform::Vector3 m_defaultLocalScale = platform::Vector3::One();
    // Owned here; the animators receive its plain address in FindParts.
    std::unique_ptr<BuildingModelRenderer> m_rendererController;
    platform::Ref<BuildingSourceModel> m_sourceModel;
    platform::Ref<platform::LodGroup> m_lodGroup;
    platform::Ref<platform::GameObject> m_groundObject;
    std::vector<platform::Ref<BuildingAnimate>> m_animators;
    // Unstretched height, the base for the stretch factor.
    float m_height = 1.0f;
    int m_lodIndexNull = 0;
    // Vertical shift that belongs to the current stretch, stored so that later moves can add it
    // again.
    float m_stretchOffset = 0.0f;

    // Applied copies of the public settings. They must change only together with the scene,
    // otherwise ApplySettings misses a difference.
    platform::Vector3 m_localPosition = platform::Vector3::Zero();
    platform::Quaternion m_localRotation = platform::Quaternion::Identity();
    platform::Vector3 m_localScale = platform::Vector3::One();
    float m_stretchHeight = 0.0f;
    float m_shakeHeight = 0.0f;
    float m_quakeHeight = 0.0f;
    ModelDrawMode m_drawMode = ModelDrawMode::Normal;
    int m_outlineIndex = OutlineIndexNone;
    bool m_shadowReceiver = true;
    bool m_shadowCaster = true;
    bool m_visible = true;
    bool m_sunEnabled = true;
    platform::Color m_tintColor;
    platform::Color m_tintColor_I;
    platform::Color m_tintColor_I_T;
    platform::Color m_tintColor_T;
    platform::Color m_illumColor1;
    platform::Color m_illumColor2;
    float m_alpha = 1.0f;
    float m_alpha_I = 1.0f;
    float m_alpha_I_T = 0.5f;
    float m_alpha_T = 0.5f;
    int m_lODIndex = LODIndexAuto;
};
