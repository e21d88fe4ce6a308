#pragma once

#include "core/Edge.h"
#include "core/EnumComparers.h"
#include "core/OrderedDictionary.h"

// Values per side of a footprint; run-time only, never stored.
template <typename T>
class EdgeDictionary : public OrderedDictionary<Edge, T, EdgeComparer> {
public:
    using OrderedDictionary<Edge, T, EdgeComparer>::OrderedDictionary;
};
