#pragma once

// Whether a change of what the player sees plays its animation or takes effect at once.
enum class Motion { Animated, Instant };
