#include "app/AppBackend.h"

// The SDL window, renderer, input and audio plug in here once the desktop backend is built.
std::unique_ptr<AppBackend> MakeDesktopBackend() {
    return nullptr;
}
