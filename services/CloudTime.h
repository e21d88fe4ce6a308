#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/DateTime.h"
#include "platform/scene/Event.h"

#include <cstdint>
#include <string_view>

// The trusted UTC clock: the device's UTC time corrected by the offset to network time. Until the network
// measurement exists the offset is the one stored by an earlier run (else 0) and the clock is ready once it
// has booted. The clock lives on its own object, created on first use and kept across scene loads.
class CloudTime : public platform::Component {
public:
    static constexpr std::string_view kOffsetPrefsKey = "ntpTimeOffset";
    static constexpr std::string_view kObjectName = "CloudTime";

    // Raised on the main thread after a new offset was applied.
    static inline platform::Event<> CloudTimeHasUpdatedDelegate;

    // The clock, created on first use.
    static CloudTime& instance();
    static void Bootstrap();
    // Marks the time as not ready and starts a new measurement.
    static void Reset();
    static bool IsReady();
    // Device UTC now plus the offsets, kind UTC. Never fails.
    static platform::DateTime UtcTime();
    static int64_t UtcTimestamp();

    int NtpTimeOffset() const { return m_ntpTimeOffset; }
    bool HasBooted() const { return m_hasBooted; }
    // Stores a measured offset and raises the update event.
    void SetNewNTPTime(int newNTPOffset);

protected:
    void OnDestroy() override;

private:
    static inline CloudTime* s_instance = nullptr;

    void BootstrapOnce();
    void CheckCloudTime();

    int m_ntpTimeOffset = 0;
    int m_systemTimeOffset = 0;
    bool m_hasBooted = false;
    bool m_timeIsReady = false;
};
