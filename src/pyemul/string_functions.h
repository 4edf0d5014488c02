#pragma once

#include "pyemul/dobject.h"

/// String operations on values of any kind. Each gives null for an argument that it cannot use, and at the size
/// ceiling.
namespace VCX::ESI::Functions {

/// `text` with the first `maxCount` occurrences of `old` replaced, all when it is negative. Takes three strings;
/// `old` must not be empty.
Ref<DObject> string_replace(DObject* text, DObject* old, DObject* replacement, int maxCount);

/// The items of `sequence`, which must be strings, with `separator` between them (nothing when that is no string).
/// A lone item is returned as it is, whatever its kind.
Ref<DObject> string_join(DObject* separator, DObject* sequence);

/// `DString::stringSplit`; a `text` that is no string counts as empty.
Ref<DList> string_split(DObject* text, DObject* separator, int maxSplit);

} // namespace VCX::ESI::Functions
