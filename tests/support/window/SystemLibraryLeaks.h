#pragma once

namespace platform::testing {

// System libraries that keep memory for the life of the process on purpose: libdbus (opened by SDL's video
// start-up; only dbus_shutdown() frees it, and SDL never calls that) and Mesa's drivers. LeakSanitizer can
// only name them while they are loaded, and SDL and libGL unload them before exit; pinning keeps them
// mapped so the suppressions in SystemLibraryLeaks.cpp match. Call after a GL context has been made.
void PinSystemLibraries();

} // namespace platform::testing
