#pragma once

#include "esi/features/feature_codes.h"

#include <bitset>
#include <cstddef>
#include <iosfwd>

namespace markup {
class ConstructSet;
}

namespace VCX::ESI {

/// Which features of the markup and which built-in functions have been used.
class ESIFeatures {
public:
#define ESI_FEATURE_CODE(name) name,
    enum class Code { ESI_LANGUAGE_FEATURES(ESI_FEATURE_CODE) ESI_FUNCTION_FEATURES(ESI_FEATURE_CODE) Last };
#undef ESI_FEATURE_CODE

    static constexpr auto kCount = static_cast<std::size_t>(Code::Last);

    /// Throws `std::out_of_range` from `Last` on.
    void set(Code code)
    {
        m_bits.set(static_cast<std::size_t>(code));
    }
    bool has(Code code) const
    {
        return m_bits.test(static_cast<std::size_t>(code));
    }

    /// Sets the codes of what the parser has met.
    void add(const markup::ConstructSet& constructs);
    void add(const ESIFeatures& other)
    {
        m_bits |= other.m_bits;
    }

    /// Writes two HTML tables: the features used, then the others.
    void dump(std::ostream& out) const;

private:
    std::bitset<kCount> m_bits;
};

} // namespace VCX::ESI
