#include "platform/sdl/VideoDriverCheck.h"

#include "platform/sdl/SdlLibrary.h"

#include <cstdlib>
#include <cstring>

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

namespace platform::sdl {

std::string UnseenVideoDriver() {
    if (const char* asked = std::getenv("SDL_VIDEODRIVER"); asked != nullptr && asked[0] != '\0') {
        return {};
    }
    // The drivers SDL tries and gives up on complain on stderr (a Wayland client without its runtime
    // folder); the probe only wants the name of the one it settles on.
    const int savedStderr = ::dup(STDERR_FILENO);
    if (const int devNull = ::open("/dev/null", O_WRONLY); devNull >= 0) {
        ::dup2(devNull, STDERR_FILENO);
        ::close(devNull);
    }
    const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (savedStderr >= 0) {
        ::dup2(savedStderr, STDERR_FILENO);
        ::close(savedStderr);
    }
    if (!started) {
        QuitSdlWhenUnused();
        return {};
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    std::string unseen;
    if (driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        unseen = driver;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    QuitSdlWhenUnused();
    return unseen;
}

} // namespace platform::sdl
