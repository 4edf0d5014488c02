/*
 * Hands out memory from growing blocks for objects and text that live exactly as long as the
 * arena.
 */
#pragma once

#include <memory_resource>
#include <new>
#include <string_view>
#include <type_traits>

namespace markup {

/// The memory of one syntax tree, released all at once.
class Arena {
public:
    template <class T>
    T* make(const T& value = {})
    {
        // Destructors are never run here, so a type that needs one would leak what it owns.
        static_assert(std::is_trivially_destructible_v<T>);
        return new (m_memory.allocate(sizeof(T), alignof(T))) T(value);
    }

    std::string_view copy(std::string_view bytes)
    {
        // The extra byte keeps the request above zero for empty text; it is not written, so the
        // copy has no terminator.
        char* room = static_cast<char*>(m_memory.allocate(bytes.size() + 1, 1));
        return {room, bytes.copy(room, bytes.size())};
    }

private:
    static constexpr std::size_t kFirstBlockSize = 4096;
    std::pmr::monotonic_buffer_resource m_memory{kFirstBlockSize};
};

} // namespace markup
