#pragma once

// The next citizen's arrival at the gate as the dialogs show it, read off the citizen spawner and the city
// clock.
struct NextCitizenArrival {
    // A next arrival is timed (none while the gate's queue is full or before the first is drawn).
    static bool IsScheduled();
    // Seconds until it reaches the gate; 0 when none is timed.
    static float Secs();
    // The same rounded up to whole seconds.
    static int SecsInt();
};
