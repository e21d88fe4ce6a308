/*
 * Keeps values by entity type and converts them to and from two parallel JSON lists. Writing fills
 * both lists in one pass, so equal positions belong together; reading relies on that pairing and
 * resolves each name through Entity.
 */
#pragma once

#include "core/Entity.h"
#include "core/EnumComparers.h"
#include "core/SerializableDictionary.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

// Stored as the lists "EntityTypes" (member names) and "Vals", pair by pair in insertion order. Reading
// replaces the content; a name that is no member is logged and dropped together with its value, and so
// are the surplus entries of the longer list.
template <typename T>
class EntityTypeDictionary : public OrderedDictionary<EntityType, T, EntityTypeComparer> {
public:
    using OrderedDictionary<EntityType, T, EntityTypeComparer>::OrderedDictionary;

    friend void PlatformJsonWrite(platform::Json& out, const EntityTypeDictionary& dictionary) {
        platform::Json names = platform::Json::array();
        platform::Json values = platform::Json::array();
        for (const auto& [type, value] : dictionary) {
            names.push_back(platform::EnumToString(type));
            // The value is written straight into the element just appended, which keeps both lists
            // the same length.
            platform::WriteJsonValue(values.emplace_back(), value);
        }
        out = platform::Json::object();
        out["EntityTypes"] = std::move(names);
        out["Vals"] = std::move(values);
    }

    friend bool PlatformJsonRead(const platform::Json& in, EntityTypeDictionary& dictionary,
                                 platform::JsonReadContext& context) {
        // A null leaves the dictionary as it was and counts as success.
        if (in.is_null()) {
            return true;
        }
        if (!in.is_object()) {
            return platform::detail::FailKind(in, "an object", context);
        }
        // Both lists are read in full before the dictionary is cleared, so a failure in either
        // leaves the old content intact.
        std::vector<platform::Json> names;
        std::vector<T> values;
        if (!DictionaryJson::ReadList(in, "EntityTypes", names, context) ||
            !DictionaryJson::ReadList(in, "Vals", values, context)) {
            return false;
        }
        dictionary.Clear();
        DictionaryJson::WarnUnpaired(names.size(), values.size(), context);
        // With three names and two values, only the first two pairs are read.
        const size_t count = std::min(names.size(), values.size());
        for (size_t i = 0; i < count; ++i) {
            const EntityType type = Entity::GetEntityType(NameText(names[i]));
            // GetEntityType has already logged the bad name, so the pair is skipped without
            // another message.
            if (!Entity::IsDefined(type)) {
                continue;
            }
            DictionaryJson::AddOrWarnDuplicate(dictionary, type, std::move(values[i]), context);
        }
        return true;
    }

private:
    static std::string NameText(const platform::Json& name) {
        // An entry that is not a string becomes its JSON text, so the number 7 is looked up as
        // "7", a form GetEntityType accepts.
        return name.is_string() ? name.get<std::string>() : name.dump();
    }
};
