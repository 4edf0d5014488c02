#pragma once

#include "pyemul/dobject.h"

#include <string>
#include <string_view>

/// Collects the printed form of one value. Every call gives false once the form cannot be made.
class ReprWriter {
public:
    /// Containers nested deeper than this print as "[...]", "(...)" or "{...}".
    static constexpr int kMaxDepth = 200;

    bool write(std::string_view text);
    bool writeValue(DObject* value);

    /// Writes what `writeItems` writes between two brackets; "..." in its place when `container` is met inside itself.
    template <class WriteItems>
    bool writeContainer(DObject& container, std::string_view open, std::string_view close, WriteItems writeItems)
    {
        if (container.m_beingPrinted || m_depth == kMaxDepth)
            return write(open) && write("...") && write(close);
        container.m_beingPrinted = true;
        ++m_depth;
        const bool written = write(open) && writeItems() && write(close);
        --m_depth;
        container.m_beingPrinted = false;
        return written;
    }

    std::string_view text() const { return m_text; }

private:
    std::string m_text;
    int m_depth = 0;
};
