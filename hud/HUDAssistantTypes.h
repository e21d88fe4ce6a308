#pragma once

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Ref.h"
#include "platform/text/EnumNames.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UIElement.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Where the advisor stands on screen.
enum class AssistantAlignment : int32_t {
    Top = 0,
    Bottom = 1,
    Left = 2,
    Right = 3,
};
PLATFORM_ENUM_MEMBERS(AssistantAlignment, Top, Bottom, Left, Right);

// One step of a tip sequence: its text and what the HUD, the helping hand and the overlays do meanwhile.
struct AssistantTipStep {
    std::string m_message;
    bool m_changeHUD = false;
    bool m_changeHand = false;
    int m_hudMode = 0;
    int m_handMode = 0;
    // Shows the screen-wide tip overlay during the step.
    bool m_screenOverlay = false;
    // The background overlay behind the advisor, dimmed.
    bool m_screenOverlayButton = false;
    // The background overlay, fully clear: it only catches taps.
    bool m_screenButton = false;
    platform::Ref<platform::TweenAnimation> m_highlightTween;
    AssistantAlignment m_alignment = AssistantAlignment::Right;
    platform::SpritePtr m_assistantSprite;
};

using AssistantTipList = std::vector<AssistantTipStep>;

// One screen layout of the advisor: where its panel, bubble and box sit and where it slides from and to.
struct AssistantLayout {
    AssistantAlignment m_alignment = AssistantAlignment::Right;
    platform::Vector2 m_panelPos;
    platform::Vector2 m_panelAnchorMin;
    platform::Vector2 m_panelAnchorMax;
    // The panel's size in its own place.
    float m_panelScale = 1.0f;
    platform::Vector2 m_bubblePos;
    platform::Vector2 m_bubblePivot;
    platform::Vector2 m_boxPos;
    platform::Vector3 m_boxScale = platform::Vector3::One();
    platform::UIMoveDirection m_in = platform::UIMoveDirection::Right;
    platform::UIMoveDirection m_out = platform::UIMoveDirection::Right;
    // Where the panel stands in portrait, for a layout whose own place there would cover the HUD's counters:
    // its anchor, its anchored position and its size.
    struct Place {
        platform::Vector2 m_anchor;
        platform::Vector2 m_position;
        float m_scale = 1.0f;
    };
    std::optional<Place> m_portrait;

    // The panel's anchor, anchored position and scale in that orientation.
    Place PlaceFor(bool landscape) const {
        if (!landscape && m_portrait) {
            return *m_portrait;
        }
        return {m_panelAnchorMin, m_panelPos, m_panelScale};
    }
};
