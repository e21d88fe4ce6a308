#pragma once

#include "platform/scene/Port.h"

// The advisor's tutorial tips as the goal scripts show them; the advisor implements it.
class GoalAdvisorPort : public platform::Port<GoalAdvisorPort> {
public:
    // Tip number `index`; the advisor ignores a number it has no tip for.
    virtual void QueueTutorialMessage(int /*index*/) {}
    // Clears every message the advisor shows or holds.
    virtual void ClearAll() {}

protected:
    ~GoalAdvisorPort() = default;
};
