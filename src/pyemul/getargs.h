#pragma once

#include "pyemul/dlist.h"

#include <array>
#include <span>
#include <string_view>
#include <variant>

/// Where one element of a format stores its argument.
using ArgumentTarget = std::variant<DObject**, char*, int32_t*, std::string_view*>;

/// `PyArg_ParseTuple` with the arguments and the targets as arrays.
bool parseArguments(std::span<const Ref<DObject>> arguments, std::string_view format,
                    std::span<const ArgumentTarget> targets);

/// Unpacks arguments as `format` says, one element and one target for each. What is stored is borrowed.
///
///     O      DObject*           any value, or null for an empty slot
///     i, l   int32_t            an integer; -1 for any other value
///     s#     std::string_view   a string; a view with null data for any other value
///     s      std::string_view   a string without a NUL, or the call fails
///     c      char               a string of one byte, or the call fails
///     (...)                     the items of a sequence, for the elements inside
///     |                         the rest is optional; targets of absent arguments are left alone
///     : ;                       end the format
///
/// False when an argument cannot be converted or their number is wrong. A format that is malformed or does not fit its
/// targets is a fault of the program.
template <class... Targets>
bool PyArg_ParseTuple(std::span<const Ref<DObject>> arguments, std::string_view format, Targets*... targets)
{
    return parseArguments(arguments, format, std::array<ArgumentTarget, sizeof...(Targets)>{targets...});
}

/// The same for the items of a list; false for any other value.
template <class... Targets>
bool PyArg_ParseTuple(DObject* arguments, std::string_view format, Targets*... targets)
{
    const DList* list = asDListOrNull(arguments);
    return list && PyArg_ParseTuple(list->items(), format, targets...);
}
