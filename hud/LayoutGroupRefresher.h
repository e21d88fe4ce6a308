#pragma once

#include "platform/scene/Component.h"

// Lays out the horizontal row on its object at once whenever the object is enabled, so a row filled while
// hidden never shows a frame of stale positions.
class LayoutGroupRefresher : public platform::Component {
protected:
    void OnEnable() override;
};
