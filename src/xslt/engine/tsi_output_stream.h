#pragma once

#include "utils/buffers/buffer_stack.h"

#include <xalanc/PlatformSupport/XalanOutputStream.hpp>

/// Collects what the XSLT engine writes, already encoded, in a buffer of limited size.
class TsiOutputStream final : public xalanc::XalanOutputStream {
public:
    /// What becomes of a block that would take the buffer beyond its limit.
    enum class Excess { Fails, IsDropped };

    TsiOutputStream(BufferStack& target, std::size_t limit, Excess excess, xercesc::MemoryManager& memory);

    /// From now on no write throws.
    void dropExcess() { m_excess = Excess::IsDropped; }

private:
    void writeData(const char* data, size_type length) override;
    void doFlush() override {}

    BufferStack& m_target;
    std::size_t m_limit;
    Excess m_excess;
};
