/*
 * Keeps the installed plug-in in one atomic pointer, where null selects the desktop one.
 */
#include "platform/device/NativePlugin.h"

#include "platform/device/NativePluginDesktop.h"

#include <atomic>

namespace platform {

namespace {

std::atomic<NativePlugin*>& Installed() {
    static std::atomic<NativePlugin*> installed{nullptr};
    return installed;
}

} // namespace

NativePlugin& NativePlugin::Current() {
    // Pairs with the release store in SetCurrent: a thread that sees the pointer also sees the
    // object set up before it.
    NativePlugin* plugin = Installed().load(std::memory_order_acquire);
    return plugin != nullptr ? *plugin : NativePluginDesktop::Shared();
}

void NativePlugin::SetCurrent(NativePlugin* plugin) {
    Installed().store(plugin, std::memory_order_release);
}

} // namespace platform
