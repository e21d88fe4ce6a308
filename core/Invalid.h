#pragma once

#include "core/Vector2i.h"
#include "platform/math/Vector3.h"

// Sentinels meaning that an object has no position yet.
struct Invalid {
    static constexpr platform::Vector3 WorldPos{0.0f, 20.0f, 0.0f};
    static constexpr Vector2i TilePos{-1, -1};
};
