#pragma once

#include "core/SerializableDictionary.h"
#include "core/WRPType.h"

// Starts with the three commute roles present, each holding a default value; reading stored data replaces
// them with exactly the stored pairs.
template <typename T>
class WRPTypeDictionary : public SerializableDictionary<WRPType, T, WRPTypeComparer> {
public:
    WRPTypeDictionary() : SerializableDictionary<WRPType, T, WRPTypeComparer>(WRP::Types.size()) {
        for (WRPType type : WRP::Types) {
            this->Add(type, T{});
        }
    }
};
