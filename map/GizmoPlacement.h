#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneSingleton.h"
#include "platform/text/EnumNames.h"

#include <cstdint>

namespace platform {
class Text;
} // namespace platform

// The road-prop tool: once armed, the next fresh single touch puts a Gizmo1 on the touched road tile, or
// removes the prop already bound there, and the tool disarms. While armed, the placement panel says so and
// its close button disarms the tool; a touch on the UI places nothing. A scene singleton.
class GizmoPlacement : public platform::SceneSingleton<GizmoPlacement, platform::Component> {
public:
    enum class Mode : int32_t {
        Idle = 0,
        SelectRoadPiece = 1,
    };

    platform::Ref<platform::Text> m_debugText;

    static constexpr const char* kHeaderText = "Street lamps";
    static constexpr const char* kFooterText =
        "Tap a road to put up a street lamp, or tap a lamp to take it down";

    void StartPlacement();
    void StopPlacement();
    bool IsPlacing() const { return m_mode != Mode::Idle; }
    Mode GetMode() const { return m_mode; }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void ToggleProp();

    Mode m_mode = Mode::Idle;
};

PLATFORM_ENUM_MEMBERS(GizmoPlacement::Mode, Idle, SelectRoadPiece);
