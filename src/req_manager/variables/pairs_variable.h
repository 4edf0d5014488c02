#pragma once

// The values of environment variables that hold name=value pairs.

#include "pyemul/dheader.h"

#include <string_view>

/// The pairs of `text`; null when it has none.
Ref<DHeader> parsePairs(std::string_view text, char separator, DHeader::Decoder decoder = nullptr);

/// A query or a form body: its decoded pairs or, when it has no '=', the text itself. Never null.
Ref<DObject> parseFormText(std::string_view text, DHeader::Decoder decoder);
