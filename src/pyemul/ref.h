#pragma once

#include <concepts>
#include <cstddef>
#include <utility>

/// One counted reference to a value, or null.
///
/// The value API says who owns through its types: a `Ref` result is a new reference, a `Ref` parameter takes the
/// caller's reference over, and a plain pointer is borrowed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}

    /// Takes over a count that the caller holds.
    static Ref adopt(T* value) { return Ref(value); }

    /// Adds a count of its own to a borrowed value, which may be null.
    static Ref share(T* value)
    {
        if (value)
            value->incRef();
        return Ref(value);
    }

    Ref(const Ref& other)
        : Ref(share(other.m_value))
    {
    }

    Ref(Ref&& other) noexcept
        : m_value(other.release())
    {
    }

    template <std::derived_from<T> U>
    Ref(Ref<U> other)
        : m_value(other.release())
    {
    }

    ~Ref()
    {
        if (m_value)
            m_value->decRef();
    }

    Ref& operator=(Ref other) noexcept
    {
        std::swap(m_value, other.m_value);
        return *this;
    }

    T* get() const { return m_value; }
    T* operator->() const { return m_value; }
    T& operator*() const { return *m_value; }
    explicit operator bool() const { return m_value != nullptr; }
    bool operator==(std::nullptr_t) const { return m_value == nullptr; }

    void reset() { *this = nullptr; }

    /// Hands the count to the caller.
    [[nodiscard]] T* release() { return std::exchange(m_value, nullptr); }

private:
    explicit Ref(T* value)
        : m_value(value)
    {
    }

    T* m_value = nullptr;
};

/// `Ref<T>::share` with the type deduced.
template <class T>
Ref<T> shareRef(T* value)
{
    return Ref<T>::share(value);
}
