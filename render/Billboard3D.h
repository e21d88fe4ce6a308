#pragma once

#include "platform/scene/Component.h"

// Turns its object towards the main camera every frame: along the line from the camera with UsePosition,
// else parallel to the camera's own view.
class Billboard3D : public platform::Copyable<Billboard3D> {
public:
    bool UsePosition = false;

protected:
    void Update() override;
};
