#pragma once

#include "buildings/PlacementHudPort.h"
#include "core/TargetObject.h"
#include "hud/UIMenu.h"
#include "platform/math/Vector3.h"
#include "platform/scene/SceneSingleton.h"
#include "platform/ui/Sprite.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The placement HUD: header and footer texts and the confirm, cancel, rotate and delete buttons around the
// object being placed. A scene singleton.
class HUDPlacementMode : public platform::SceneSingleton<HUDPlacementMode, UIMenu, PlacementHudPort> {
public:
    static constexpr std::string_view kFooterOverlay = "HUDPlacementFooter";
    static constexpr std::string_view kHeaderOverlay = "HUDPlacementHeader";

    void Open(std::string_view footerText, std::string_view headerText, Callback footerCloseCallback,
              platform::SpritePtr footerSprite) override;
    void Close() override;
    // Forgets the target and hides the options, refund text and header and footer overlays.
    void Reset();
    void SetTarget(const TargetObject& targetObject, bool autoZoom, Callback confirmCallback,
                   Callback cancelCallback, Callback rotateCallback, Callback deleteCallback) override;
    // Drops the confirm, rotate and cancel callbacks and the target; the delete callback stays.
    void ClearTarget() override;
    bool HasTarget() const override { return m_target.has_value(); }
    void SetValidPlacement() override;
    void SetInvalidPlacement() override;
    void SetExpansionTarget(platform::Vector3 target, std::string_view text, bool popFeedback) override;
    void ShowFloatingText(platform::Vector3 worldPos, std::string_view richText) override;
    void HideCommandBar() override;
    void UpdateFooterText(std::string_view text) override;

    bool IsOpen() const { return m_open; }
    bool IsValidPlacement() const { return m_validPlacement; }
    const std::string& FooterText() const { return m_footerText; }
    const std::string& HeaderText() const { return m_headerText; }
    // The buttons.
    void OnButtonConfirm();
    void OnButtonCancel();
    void OnButtonRotate();
    void OnButtonDelete();
    void OnFooterClose();

private:
    static void Run(const Callback& callback);
    void SetOverlays(bool shown, bool instant);
    static void SetBarText(std::string_view barName, std::string_view text);

    std::optional<TargetObject> m_target;
    Callback m_confirmCallback;
    Callback m_cancelCallback;
    Callback m_rotateCallback;
    Callback m_deleteCallback;
    Callback m_footerCloseCallback;
    std::string m_footerText;
    std::string m_headerText;
    bool m_open = false;
    bool m_validPlacement = true;
};
