#pragma once

#include <SDL.h>

namespace platform::sdl {

// SDL's subsystems are reference counted, but only SDL_Quit releases what they share (the D-Bus
// connection among it): call after quitting a subsystem.
inline void QuitSdlWhenUnused() {
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) {
        SDL_Quit();
    }
}

} // namespace platform::sdl
