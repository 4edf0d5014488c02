#pragma once

#include "module/config/server_config.h"

#include <span>

/// A directive of the server configuration.
struct Directive {
    using Words = std::span<const std::string>;
    enum class Takes { Flag, One, Two, ThreeOrFour, TwoOrMore };

    const char* name;
    Takes takes;
    /// Stores as many words as `takes` promises. Returns the complaint, or null.
    const char* (*store)(proxy_server_conf& conf, Words words);
    const char* help;

    /// Checks the number of words and stores them. Returns the complaint, if there is one.
    std::optional<std::string> apply(proxy_server_conf& conf, Words words) const;
};

std::span<const Directive> directives();
