/*
 * Records the calls made to the supercharge result port so that a test can read them afterwards. A
 * recorder makes itself the port's Instance for as long as it lives, and each call appends to its
 * lists in call order.
 */
#pragma once

#include "buildings/SuperchargeResultPort.h"

#include <string>
#include <vector>

class Building;

namespace building_test {

// The result panel and the advisor as a list of what the supercharge showed.
class RecordingSuperchargeResult : public SuperchargeResultPort {
public:
    struct Feedback {
        std::string Message;
        bool Success = false;
        float Seconds = 0.0f;
    };

    // Keep one recorder at a time, since the destructor clears Instance whichever object it points
    // to. Copying is deleted because a dying copy would unhook the original.
    RecordingSuperchargeResult() { Instance = this; }
    ~RecordingSuperchargeResult() { Instance = nullptr; }
    RecordingSuperchargeResult(const RecordingSuperchargeResult&) = delete;
    RecordingSuperchargeResult& operator=(const RecordingSuperchargeResult&) = delete;

    // Both lists grow together, so the same index in Shown and Results describes the same call.
    void ShowSuperchargeResult(Building* building, bool success) override {
        Shown.push_back(building);
        Results.push_back(success);
    }
    void QueueSuperchargeFeedback(std::string_view message, bool success, float seconds) override {
        // The text is copied, because a string_view may not outlive the call.
        Feedbacks.push_back({std::string(message), success, seconds});
    }

    std::vector<Building*> Shown;
    std::vector<bool> Results;
    std::vector<Feedback> Feedbacks;
};

} // namespace building_test
