#pragma once

#include <string_view>

class Building;

// The supercharge's outcome as the player sees it: the result panel and the advisor's feedback line.
class SuperchargeResultPort {
public:
    // Set while the implementing scene singleton lives; null means nobody listens.
    static inline SuperchargeResultPort* Instance = nullptr;

    // The panel collects the building's stores when it hides.
    virtual void ShowSuperchargeResult(Building* building, bool success) = 0;
    // A new advisor text, aligned left, without overlay: a tip after a success, danger after a failure.
    virtual void QueueSuperchargeFeedback(std::string_view message, bool success, float seconds) = 0;

protected:
    ~SuperchargeResultPort() = default;
};
