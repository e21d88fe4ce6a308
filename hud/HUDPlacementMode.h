#pragma once

#include "buildings/PlacementHudPort.h"
#include "core/TargetObject.h"
#include "hud/UIMenu.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Routine.h"
#include "platform/scene/SceneSingleton.h"
#include "platform/ui/Sprite.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
class TweenAnimation;
} // namespace platform
class Building;
class UIIconSeek;

// The HUD of the editing modes: header and footer overlays, the options bar that floats over the object
// being edited, the expansion feedback label and the refund display. The ordinary HUD is hidden while it is
// open. A scene singleton.
class HUDPlacementMode : public platform::SceneSingleton<HUDPlacementMode, UIMenu, PlacementHudPort> {
public:
    static constexpr std::string_view kFooterOverlay = "HUDPlacementFooter";
    static constexpr std::string_view kHeaderOverlay = "HUDPlacementHeader";
    static constexpr int PoolCount = 10;
    static constexpr float kDefaultFeedbackDuration = 2.0f;
    static constexpr float kCloseRetryDelay = 0.1f;

    // Editor references: set them before the object is first activated.
    platform::Ref<platform::GameObject> m_optionsRoot;
    platform::Ref<platform::GameObject> m_cancelObject;
    platform::Ref<platform::GameObject> m_rotateObject;
    platform::Ref<platform::GameObject> m_confirmObject;
    platform::Ref<platform::GameObject> m_confirmInactiveObject;
    platform::Ref<platform::GameObject> m_deleteObject;
    platform::Ref<platform::Text> m_headerTextElement;
    platform::Ref<platform::Text> m_footerTextElement;
    platform::Ref<platform::Image> m_footerImage;
    platform::Vector2 m_roadOffset;
    platform::Vector2 m_buildingOffset;
    float m_roadSpacing = 0.0f;
    float m_buildingSpacing = 0.0f;
    platform::Ref<platform::TweenAnimation> m_invalidTween;
    std::string m_refundPrefab;
    platform::Vector3 m_refundRandomSpread;
    platform::Ref<platform::Transform> m_seekAnchor;
    platform::Ref<platform::Text> m_shopButtonRefundText;
    platform::Ref<platform::RectTransform> m_expansionFeedbackRoot;
    platform::Ref<platform::Text> m_expansionFeedbackText;
    platform::Ref<platform::Text> m_popText;
    platform::Ref<platform::Text> m_expansionPopFeedbackText;
    std::vector<platform::Ref<platform::TweenAnimation>> m_expansionTweens;
    // The pooled floating label used for short texts over the city (the in-game UI manager's template).
    std::string m_floatingTextPrefab;

    void Open(std::string_view footerText, std::string_view headerText, Callback footerCloseCallback,
              platform::SpritePtr footerSprite) override;
    // Waits (retrying every 0.1 s) while refund icons fly.
    void Close() override;
    // Session unload: hides the target, the refund label and both overlays; road construction and the
    // ordinary HUD stay as they are.
    void Reset();
    void UpdateHeaderFooter(std::string_view footerText, std::string_view headerText,
                            platform::SpritePtr footerSprite);
    void UpdateFooterText(std::string_view footerText) override;
    void SetValidPlacement() override;
    void SetInvalidPlacement() override;
    void SetTarget(const TargetObject& targetObject, bool autoZoom, Callback confirmCallback,
                   Callback cancelCallback, Callback rotateCallback, Callback deleteCallback) override;
    // Drops the confirm, rotate and cancel callbacks and the target; delete and footer-close stay.
    void ClearTarget() override;
    bool HasTarget() const override { return m_targetObject.has_value(); }
    void SetExpansionTarget(platform::Vector3 target, std::string_view text, bool popFeedback) override;
    void ShowFloatingText(platform::Vector3 worldPos, std::string_view richText) override;
    void HideCommandBar() override;
    void DeployRefund(Building& building);

    // The buttons.
    void ConfirmClicked();
    void CancelClicked();
    void RotateClicked();
    void DeleteClicked();
    void FooterCloseClicked();

    bool IsValidPlacement() const { return m_validPlacement; }
    const std::optional<TargetObject>& Target() const { return m_targetObject; }
    platform::Vector2 OptionsOffset() const { return m_optionsOffset; }
    int ActiveRefundCount() const { return static_cast<int>(m_activeRefundCards.size()); }
    int IdleRefundCount() const { return static_cast<int>(m_inActiveRefundCards.size()); }

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    static void Run(const Callback& callback);
    static void SetActive(const platform::Ref<platform::GameObject>& object, bool active);
    static void SetButtonX(const platform::Ref<platform::GameObject>& object, float x);
    static void SetOverlays(bool shown);
    void SetRefundLabelShown(bool shown);
    void SetFooterSprite(const platform::SpritePtr& sprite);
    void LayOutButtons(bool road);
    platform::Vector2 CanvasPoint(platform::Vector3 worldPos) const;
    UIIconSeek* CreateRefundIcon();
    UIIconSeek* TakeRefundIcon();
    void SeekFinished(UIIconSeek& icon);
    platform::Routine ExpansionFeedback(platform::Vector3 target, std::string text, bool popFeedback);

    std::optional<TargetObject> m_targetObject;
    platform::Vector2 m_optionsOffset;
    platform::Ref<platform::RectTransform> m_optionsRect;
    platform::Ref<platform::RectTransform> m_canvasRect;
    Callback m_confirmCallback;
    Callback m_rotateCallback;
    Callback m_cancelCallback;
    Callback m_deleteCallback;
    Callback m_footerCloseCallback;
    platform::Color m_defaultTextColor = platform::Color::White();
    std::vector<platform::Ref<UIIconSeek>> m_inActiveRefundCards;
    std::vector<platform::Ref<UIIconSeek>> m_activeRefundCards;
    bool m_validPlacement = true;
};
