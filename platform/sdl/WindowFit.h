#pragma once

namespace platform::sdl {

struct WindowSize {
    int Width = 0;
    int Height = 0;
    bool operator==(const WindowSize&) const = default;
};

// The size a window of the wanted size opens at on a display whose usable area is `usable`: as wanted when
// it fits; else turned to the display's own orientation when that fits better, then shrunk to fit with its
// aspect kept. An unknown (empty) area changes nothing.
WindowSize FitWindow(WindowSize wanted, WindowSize usable);

} // namespace platform::sdl
