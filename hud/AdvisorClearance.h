#pragma once

#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <optional>

namespace platform {
class Canvas;
class RectTransform;
class Transform;
} // namespace platform
class HUDAssistant;
class HUDHelpingHand;
class UIMenu;

// Keeps the advisor off an open dialog. The advisor stands on a full-screen stage; while a dialog is on
// screen the stage moves, and shrinks when it must, so that the advisor's panel lands in the roomiest strip
// beside the dialog's content, and the advisor's tap-catching overlay drops below the dialogs, so a tap on
// the dialog reaches the dialog. With no dialog open it keeps off the helping hand, so the hand's finger and
// what it points at stay in view; with neither the stage is at rest and the layouts stand as authored.
class AdvisorClearance : public platform::Component {
public:
    struct Placement {
        float Scale = 1.0f;
        // The stage's anchored position: the panel's centre moves by Offset + (Scale - 1) * its centre.
        platform::Vector2 Offset;
        bool operator==(const Placement&) const = default;
    };

    platform::Ref<HUDAssistant> m_advisor;
    platform::Ref<HUDHelpingHand> m_hand;
    // The stage the advisor's panel stands on: stretched over the canvas, pivot in its middle.
    platform::Ref<platform::RectTransform> m_stage;
    platform::Ref<platform::Canvas> m_overlayCanvas;
    int m_overlayLayer = 0;
    // The overlay's layer while a dialog is open: over the shared background, under every dialog.
    int m_overlayLayerUnderDialogs = 0;
    // Clear space kept between the advisor and the dialog and the screen's edges, in canvas units.
    float m_margin = 12.0f;

    // Where the panel (`panel`, in the stage's space at rest) stands clear of `content` within `screen`,
    // all three centred on the canvas's middle. At rest when they do not meet.
    static Placement Place(platform::Rect panel, platform::Rect content, platform::Rect screen, float margin);
    // The bounds of what the menu draws, in the space of its full-screen root (centred on the canvas's
    // middle, as if the root stood at rest): its graphics less full-screen backgrounds and blockers, a
    // scroll view or mask counted by its own rectangle. None when it draws nothing.
    static std::optional<platform::Rect> ContentRect(const UIMenu& menu);
    // The menu the advisor keeps clear of: the top dialog while it is on screen.
    static const UIMenu* OpenDialog();
    // The bounds of the hand's pictures drawn now, in the space of its full-screen root; none when hidden.
    static std::optional<platform::Rect> HandRect(const HUDHelpingHand& hand);
    // The advisor panel's rectangle at rest in its current layout, in the stage's space.
    std::optional<platform::Rect> RestingPanelRect() const;
    // The placement for what is on screen now.
    Placement Target() const;

protected:
    void LateUpdate() override;

private:
    void Apply(const Placement& placement);

    Placement m_current;
};
