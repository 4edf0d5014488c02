#pragma once

// The attributes of an include that pass unchanged from the markup to the fetch.

#include <cstdint>

enum class NoStore : uint8_t { NotGiven, On, Off };

/// The `maxwait` of an include that has none.
constexpr int32_t kNoMaxwait = -1;
