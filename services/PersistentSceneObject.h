#pragma once

#include "platform/scene/Component.h"

// Keeps its scene object (its root) across scene loads.
class PersistentSceneObject : public platform::Component {
protected:
    void Awake() override;
};
