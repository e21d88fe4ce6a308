#pragma once

#include "platform/storage/JsonCodec.h"
#include "platform/storage/JsonText.h"
#include "platform/text/MacroForEach.h"

#include <type_traits>

// A record states its fields once; they are written in this order, read by name:
//
//   struct CityInfo {
//       int level = 0;
//       std::optional<std::vector<int>> visits;         // absent key -> nullopt, nullopt is not written
//       platform::EnumText<EntityType> type;             // stored as the member name
//       PLATFORM_JSON_RECORD(CityInfo, level, visits, type);
//   };
//
// Inside the struct use PLATFORM_JSON_RECORD (private fields allowed); after it, at namespace scope of the
// type's own namespace, use PLATFORM_JSON_RECORD_NON_INTRUSIVE. Records cannot be local to a function (the
// macro defines templates). Up to 342 fields. Records also convert with nlohmann's own `Json j = record;`
// and `j.get<Record>()`.

#define PLATFORM_JSON_PP_VISIT_FIELD(field) visitor(#field, self.field);

#define PLATFORM_JSON_PP_FIELDS_BODY(...)                                                                    \
    { PLATFORM_FOR_EACH(PLATFORM_JSON_PP_VISIT_FIELD, __VA_ARGS__) }

#define PLATFORM_JSON_RECORD(Type, ...)                                                                      \
    template <class PlatformJsonVisitor, class PlatformJsonSelf>                                             \
    requires std::is_same_v<std::remove_const_t<PlatformJsonSelf>, Type>                                     \
    friend void PlatformJsonFields(PlatformJsonVisitor& visitor, PlatformJsonSelf& self)                     \
        PLATFORM_JSON_PP_FIELDS_BODY(__VA_ARGS__) friend void                                                \
        to_json(::platform::Json& json, const Type& value) {                                                 \
        ::platform::WriteJsonValue(json, value);                                                             \
    }                                                                                                        \
    friend void from_json(const ::platform::Json& json, Type& value) {                                       \
        ::platform::detail::ReadJsonOrThrow(json, value);                                                    \
    }                                                                                                        \
    static_assert(true)

#define PLATFORM_JSON_RECORD_NON_INTRUSIVE(Type, ...)                                                        \
    template <class PlatformJsonVisitor, class PlatformJsonSelf>                                             \
    requires std::is_same_v<std::remove_const_t<PlatformJsonSelf>, Type>                                     \
    void PlatformJsonFields(PlatformJsonVisitor& visitor, PlatformJsonSelf& self)                            \
        PLATFORM_JSON_PP_FIELDS_BODY(__VA_ARGS__) [[maybe_unused]] inline void                               \
        to_json(::platform::Json& json, const Type& value) {                                                 \
        ::platform::WriteJsonValue(json, value);                                                             \
    }                                                                                                        \
    [[maybe_unused]] inline void from_json(const ::platform::Json& json, Type& value) {                      \
        ::platform::detail::ReadJsonOrThrow(json, value);                                                    \
    }                                                                                                        \
    static_assert(true)
