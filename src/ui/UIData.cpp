/*
 * Words the type errors for screen data and reads text arguments in any of three stored string
 * forms.
 */
#include "ui/UIData.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string_view>

namespace UIData {

std::string TypeName(const std::type_info& type) {
    // An empty std::any reports its type as void.
    if (type == typeid(void)) return "nothing";
    if (type == typeid(std::string)) return "std::string";
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free; if it fails, the raw type
    // name is used.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::string WrongTypeMessage(std::string_view screen, const std::type_info& wanted, const std::any& given) {
    return std::string(screen) + " was given " + TypeName(given.type()) + " where it reads " +
           TypeName(wanted);
}

std::optional<std::string> Text(const std::any& value, std::string_view screen) {
    if (!value.has_value()) return std::nullopt;
    if (const auto* s = std::any_cast<std::string>(&value)) return *s;
    if (const auto* v = std::any_cast<std::string_view>(&value)) return std::string(*v);
    // A string literal put into std::any is stored as const char*. A null pointer reads as empty
    // text, since std::string must not be built from null.
    if (const auto* c = std::any_cast<const char*>(&value)) return std::string(*c ? *c : "");
    throw InvalidOperationException(WrongTypeMessage(screen, typeid(std::string), value));
}

}  // namespace UIData
