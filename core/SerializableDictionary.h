#pragma once

#include "core/EnumComparers.h"
#include "core/OrderedDictionary.h"
#include "platform/storage/JsonCodec.h"

#include <algorithm>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

template <typename K>
struct DefaultKeyComparerOf {
    using Type = StandardKeyComparer<K>;
};
template <typename K>
requires std::is_enum_v<K>
struct DefaultKeyComparerOf<K> {
    using Type = EnumComparer<K>;
};
template <typename K>
using DefaultKeyComparer = typename DefaultKeyComparerOf<K>::Type;

namespace DictionaryJson {

template <typename K>
std::string KeyText(const K& key) {
    if constexpr (std::is_enum_v<K>) {
        return platform::EnumToString(key);
    } else if constexpr (std::is_integral_v<K>) {
        return std::to_string(key);
    } else if constexpr (std::is_convertible_v<const K&, std::string_view>) {
        return std::string(std::string_view(key));
    } else {
        return "?";
    }
}

// Stored lists come from a dictionary, so a repeated key means edited data: the first one wins.
template <typename Dictionary, typename K, typename V>
void AddOrWarnDuplicate(Dictionary& dictionary, const K& key, V&& value, platform::JsonReadContext& context) {
    if (!dictionary.Add(key, std::forward<V>(value))) {
        context.Warn("duplicate dictionary key " + KeyText(key) + " skipped");
    }
}

// The lists were written pair by pair, so unequal lengths mean edited data: the surplus is dropped.
inline void WarnUnpaired(size_t keys, size_t values, platform::JsonReadContext& context) {
    if (keys == values) {
        return;
    }
    context.Warn(std::to_string(keys) + " keys but " + std::to_string(values) +
                 " values: " + std::to_string(keys > values ? keys - values : values - keys) + " unpaired " +
                 (keys > values ? "keys" : "values") + " dropped");
}

// A missing list reads as empty; a list of the wrong kind fails the read.
template <typename T>
bool ReadList(const platform::Json& object, const char* key, std::vector<T>& list,
              platform::JsonReadContext& context) {
    auto found = object.find(key);
    if (found == object.end()) {
        return true;
    }
    platform::JsonPathScope scope(context, key);
    return platform::ReadJsonValue(*found, list, context);
}

} // namespace DictionaryJson

// A dictionary that is stored in JSON as the two parallel lists "_keys" and "_values", pair by pair in
// insertion order. Reading replaces the whole content; surplus keys or values are dropped with a warning.
template <typename TKey, typename TValue, typename TComparer = DefaultKeyComparer<TKey>>
class SerializableDictionary : public OrderedDictionary<TKey, TValue, TComparer> {
public:
    using OrderedDictionary<TKey, TValue, TComparer>::OrderedDictionary;

    friend void PlatformJsonWrite(platform::Json& out, const SerializableDictionary& dictionary) {
        platform::Json keys = platform::Json::array();
        platform::Json values = platform::Json::array();
        for (const auto& [key, value] : dictionary) {
            platform::WriteJsonValue(keys.emplace_back(), key);
            platform::WriteJsonValue(values.emplace_back(), value);
        }
        out = platform::Json::object();
        out["_keys"] = std::move(keys);
        out["_values"] = std::move(values);
    }

    friend bool PlatformJsonRead(const platform::Json& in, SerializableDictionary& dictionary,
                                 platform::JsonReadContext& context) {
        if (in.is_null()) {
            return true;
        }
        if (!in.is_object()) {
            return platform::detail::FailKind(in, "an object", context);
        }
        std::vector<TKey> keys;
        std::vector<TValue> values;
        if (!DictionaryJson::ReadList(in, "_keys", keys, context) ||
            !DictionaryJson::ReadList(in, "_values", values, context)) {
            return false;
        }
        dictionary.Clear();
        DictionaryJson::WarnUnpaired(keys.size(), values.size(), context);
        const size_t count = std::min(keys.size(), values.size());
        for (size_t i = 0; i < count; ++i) {
            DictionaryJson::AddOrWarnDuplicate(dictionary, keys[i], std::move(values[i]), context);
        }
        return true;
    }
};
