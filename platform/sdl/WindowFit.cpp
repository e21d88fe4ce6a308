/*
 * Picks the opening size of a window by comparing one scale factor for the wanted size with that
 * of the same size turned on its side.
 */
#include "platform/sdl/WindowFit.h"

#include <algorithm>
#include <cmath>

namespace platform::sdl {

namespace {

bool Fits(WindowSize size, WindowSize area) {
    return size.Width <= area.Width && size.Height <= area.Height;
}

// The share of the wanted size that fits the area, at most 1.
double FitScale(WindowSize size, WindowSize area) {
    return std::min(
        {1.0, static_cast<double>(area.Width) / size.Width, static_cast<double>(area.Height) / size.Height});
}

} // namespace

WindowSize FitWindow(WindowSize wanted, WindowSize usable) {
    // Zero sides must leave here, since FitScale divides by them.
    if (usable.Width <= 0 || usable.Height <= 0 || wanted.Width <= 0 || wanted.Height <= 0 ||
        Fits(wanted, usable)) {
        return wanted;
    }
    const WindowSize turned{wanted.Height, wanted.Width};
    // Wanted 1000x2000 in 2000x500 scales by 0.25 as it is and by 0.5 turned, so it opens at
    // 1000x500; a tie keeps the wanted orientation.
    const WindowSize size = FitScale(turned, usable) > FitScale(wanted, usable) ? turned : wanted;
    const double scale = FitScale(size, usable);
    return {std::max(1, static_cast<int>(std::floor(size.Width * scale))),
            std::max(1, static_cast<int>(std::floor(size.Height * scale)))};
}

} // namespace platform::sdl
