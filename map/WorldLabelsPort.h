#pragma once

#include "platform/scene/Port.h"

namespace platform {
class Transform;
}

// The labels drawn over the world, hidden while a tool covers it.
class WorldLabelsPort : public platform::Port<WorldLabelsPort> {
public:
    virtual void Hide() {}
    virtual void Show() {}
    // Where in-world icons belong so they are drawn, shown and hidden with the labels; null without labels.
    virtual platform::Transform* LabelRoot() { return nullptr; }

protected:
    ~WorldLabelsPort() = default;
};
