#pragma once

#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <string>

class UIMenu;

namespace platform {
class Camera;
class MeshFilter;
class RectTransform;
class Transform;
} // namespace platform

// A small set of models far below the city, filmed by its own camera into a picture on a dialog. The
// camera films only while its dialog is on screen.
class DialogStage : public platform::Component {
public:
    platform::Ref<UIMenu> m_menu;
    platform::Ref<platform::Camera> m_camera;

    // The stage's root at `origin`, its camera and the picture filling `picture`.
    static DialogStage* Create(const std::string& name, platform::Vector3 origin,
                               platform::RectTransform& picture);
    // An empty object on the stage's layer.
    static platform::Transform* Node(const std::string& name, platform::Transform* parent,
                                     platform::Vector3 localPosition);
    // A model holder (mesh and renderer) on the stage's layer.
    static platform::MeshFilter* Holder(const std::string& name, platform::Transform* parent,
                                        platform::Vector3 localPosition);
    // The layer the stages draw on, named once; the city's camera leaves it out.
    static int Layer();

protected:
    void Update() override;
};
