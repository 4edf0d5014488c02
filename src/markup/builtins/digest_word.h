#pragma once

#include "utils/text/md5.h"

#include <cstddef>
#include <cstdint>

namespace markup::builtins {

/// The four bytes of `digest` from `offset` on, as a little-endian number.
inline uint32_t digestWord(const VCX::Utils::MD5::Digest& digest, std::size_t offset)
{
    uint32_t word = 0;
    for (std::size_t byte = 0; byte < sizeof word; ++byte)
        word |= uint32_t{digest[offset + byte]} << 8 * byte;
    return word;
}

} // namespace markup::builtins
