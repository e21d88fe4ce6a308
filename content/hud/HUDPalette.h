#pragma once

#include "platform/math/Color.h"

// Colours the HUD's pieces share, so its panels, bars and markers stay one family.
namespace HUDPalette {

// The light ink of texts and icons on dark panels.
inline constexpr platform::Color Cream{0.98f, 0.96f, 0.9f, 1.0f};

} // namespace HUDPalette
