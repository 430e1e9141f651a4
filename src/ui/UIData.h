#pragma once
// Typed reads of what a popup (its data object) or a window (its request arguments) is opened
// with. Absent data reads as null: the screen decides whether it may open without it. Data of
// another type is the caller's mistake and never a silent default: an InvalidOperationException
// whose message names the screen, the type it reads and the type it was given:
//   "UIWaitPopup was given int where it reads UIWaitPopupData"

#include <any>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "core/InvalidOperationException.h"

namespace UIData {

// The readable name of a type ("UIWaitPopupData", "std::string"); "nothing" for an empty value.
std::string TypeName(const std::type_info& type);
std::string WrongTypeMessage(std::string_view screen, const std::type_info& wanted, const std::any& given);

// `value` as a T: null when empty, InvalidOperationException when it holds another type.
template <class T>
const T* As(const std::any& value, std::string_view screen) {
    if (!value.has_value()) return nullptr;
    if (const T* typed = std::any_cast<T>(&value)) return typed;
    throw InvalidOperationException(WrongTypeMessage(screen, typeid(T), value));
}

// A text argument given as std::string, std::string_view or a C string; nothing when empty.
std::optional<std::string> Text(const std::any& value, std::string_view screen);

// The argument at `index` of a window request (empty when there are fewer).
inline const std::any& Argument(const std::vector<std::any>& args, std::size_t index) {
    static const std::any none;
    return index < args.size() ? args[index] : none;
}

}  // namespace UIData
