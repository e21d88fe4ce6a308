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
// removes the prop already bound there, and the tool disarms. A scene singleton.
class GizmoPlacement : public platform::SceneSingleton<GizmoPlacement, platform::Component> {
public:
    enum class Mode : int32_t {
        Idle = 0,
        SelectRoadPiece = 1,
    };

    platform::Ref<platform::Text> m_debugText;

    void StartPlacement() { m_mode = Mode::SelectRoadPiece; }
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
