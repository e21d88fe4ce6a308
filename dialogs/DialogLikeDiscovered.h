#pragma once

#include "hud/UIMenu.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneSingleton.h"

#include <deque>

class Vehicle;

namespace platform {
class MeshFilter;
class Text;
} // namespace platform

// The news that a citizen has found a building of its favourite type in the city. Each announcement waits
// in the dialog queue; the cars are announced first in, first out. A scene singleton.
class DialogLikeDiscovered : public platform::SceneSingleton<DialogLikeDiscovered, UIMenu> {
public:
    // Set by the content (the editor's fields).
    platform::Ref<platform::Text> m_citizenName;
    platform::Ref<platform::Text> m_buildingName;
    platform::Ref<platform::MeshFilter> m_citizenMesh;
    platform::Ref<platform::MeshFilter> m_carMesh;

    // One more announcement of this car, after the dialogs already stacked.
    static void Show(Vehicle& vehicle);
    void OnCloseButton();

    int WaitingCount() const { return static_cast<int>(m_citizens.size()); }

protected:
    void OnShowUiElement() override;

private:
    void Announce(const Vehicle& vehicle);
    void DropShowing();

    std::deque<platform::Ref<Vehicle>> m_citizens;
};
