#pragma once

#include <string>
#include <string_view>

class DObject;

/// Appends the line "name: value" to a debugging block's list of variables; a null value, and one without
/// a text form such as a function, shows as nothing.
/// False when the line would take the list beyond the size ceiling: it is left out, and the list should end there.
bool listVariable(std::string& listing, std::string_view name, DObject* value);
