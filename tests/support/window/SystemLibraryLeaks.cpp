#include "support/window/SystemLibraryLeaks.h"

#include <string_view>

#include <dlfcn.h>
#include <link.h>

namespace platform::testing {

namespace {

bool IsPinned(std::string_view path) {
    return path.find("libdbus-1.so") != std::string_view::npos ||
           path.find("_dri.so") != std::string_view::npos;
}

int PinIfListed(dl_phdr_info* info, size_t size, void* data) {
    (void)size;
    (void)data;
    if (info->dlpi_name != nullptr && IsPinned(info->dlpi_name)) {
        // RTLD_NOLOAD only takes another reference to what is already loaded; it is never released.
        dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD);
    }
    return 0;
}

} // namespace

void PinSystemLibraries() {
    dl_iterate_phdr(&PinIfListed, nullptr);
}

} // namespace platform::testing

// Read by LeakSanitizer in sanitizer builds.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n"
           "leak:_dri.so\n";
}
