#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/SceneSingleton.h"
#include "platform/storage/JsonRecord.h"
#include "vehicles/SpawnerAutoDeliveriesRecord.h"

#include <optional>
#include <vector>

// The free automatic delivery trucks: up to two wait in their bays, a new one arrives on a timer.
// A scene singleton.
class SpawnerAutoDeliveries : public platform::SceneSingleton<SpawnerAutoDeliveries, platform::Component> {
public:
    static constexpr int kNumBays = 2;

    using Snapshot = SpawnerAutoDeliveriesRecord;

    // Whether the per-frame step runs; off after every ClearAll.
    bool SpawningEnabled = false;

    int ArrivedCount() const;
    // False when more than one truck has already arrived; otherwise the next truck arrives now. Debug button.
    bool Request();
    void ClearAll();
    void ResetForNewGame();
    Snapshot TakeSnapshot() const;
    // Null means no record.
    void Restore(const Snapshot* data);

private:
    std::vector<bool> m_bayOccupied = std::vector<bool>(kNumBays, false);
    double m_timeOfNextArrival = 0.0;
};
