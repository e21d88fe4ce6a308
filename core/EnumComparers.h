#pragma once

#include "core/Edge.h"
#include "core/EntityRarity.h"
#include "core/EntityType.h"
#include "core/ShopCategory.h"
#include "core/WRPType.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

// Stateless equality-and-hash policy for an enumeration key: compares and hashes the integer itself, so a
// lookup never allocates. One object serves as both the Hash and the KeyEqual of a hash container.
template <typename E>
requires std::is_enum_v<E>
struct EnumComparer {
    static const EnumComparer Instance;

    constexpr bool Equals(E a, E b) const noexcept { return a == b; }
    constexpr int32_t GetHashCode(E value) const noexcept { return static_cast<int32_t>(value); }

    constexpr size_t operator()(E value) const noexcept {
        return static_cast<size_t>(static_cast<uint32_t>(GetHashCode(value)));
    }
    constexpr bool operator()(E a, E b) const noexcept { return Equals(a, b); }
};

template <typename E>
requires std::is_enum_v<E>
inline constexpr EnumComparer<E> EnumComparer<E>::Instance{};

using EntityTypeComparer = EnumComparer<EntityType>;
using EntityRarityComparer = EnumComparer<EntityRarity>;
using WRPTypeComparer = EnumComparer<WRPType>;
using EdgeComparer = EnumComparer<Edge>;
using ShopCategoryComparer = EnumComparer<ShopCategory>;
