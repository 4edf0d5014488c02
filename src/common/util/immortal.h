#pragma once

#include <new>
#include <utility>

/// A static that is never destroyed. Workers outlive `exit`, so whatever they use must survive static destructors.
///
///     static Immortal<Table> table;
///     table->find(name);
template <class T>
class Immortal {
public:
    template <class... Arguments>
    explicit Immortal(Arguments&&... arguments)
    {
        ::new (static_cast<void*>(m_storage)) T(std::forward<Arguments>(arguments)...);
    }

    Immortal(const Immortal&) = delete;
    Immortal& operator=(const Immortal&) = delete;

    T* operator->() { return std::launder(reinterpret_cast<T*>(m_storage)); }
    T& operator*() { return *operator->(); }

private:
    alignas(T) unsigned char m_storage[sizeof(T)];
};
