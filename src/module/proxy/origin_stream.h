#pragma once

#include <chrono>
#include <optional>
#include <span>
#include <string_view>

/// A connection to an origin. It is closed with the object.
class OriginStream {
public:
    virtual ~OriginStream() = default;

    /// Sends both texts together, or as much as the origin takes: it may answer without reading everything.
    virtual void write(std::string_view head, std::string_view rest, std::chrono::milliseconds timeout) = 0;

    /// Some bytes, as soon as there are any; 0 at the end; nothing after an error or a time-out.
    virtual std::optional<std::size_t> read(std::span<char> buffer, std::chrono::milliseconds timeout) = 0;
};
