#pragma once

#include "platform/scene/Port.h"

#include <string_view>

class Building;

// The supercharge's outcome as the player sees it: the result panel and the advisor's feedback line.
class SuperchargeResultPort : public platform::Port<SuperchargeResultPort> {
public:
    // The panel collects the building's stores when it hides.
    virtual void ShowSuperchargeResult(Building* /*building*/, bool /*success*/) {}
    // A new advisor text, aligned left, without overlay: a tip after a success, danger after a failure.
    virtual void QueueSuperchargeFeedback(std::string_view /*message*/, bool /*success*/, float /*seconds*/) {
    }

protected:
    ~SuperchargeResultPort() = default;
};
