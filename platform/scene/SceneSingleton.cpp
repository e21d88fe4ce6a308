/*
 * Turns a type_info's mangled name into readable text through the C++ ABI demangler, falling back
 * to the raw name when demangling fails.
 */
#include "platform/scene/SceneSingleton.h"

#include <cstdlib>
#include <memory>

#include <cxxabi.h>

namespace platform {

std::string ReadableTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

} // namespace platform
