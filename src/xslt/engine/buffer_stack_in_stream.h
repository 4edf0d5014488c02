#pragma once

#include "utils/buffers/buffer_stack.h"

#include <xercesc/util/BinInputStream.hpp>

/// Lets the XML parser read a buffer where it lies. The buffer must outlive the stream, unchanged.
class BufferStackInStream final : public xercesc::BinInputStream {
public:
    explicit BufferStackInStream(const BufferStack& source)
        : m_cursor(source)
    {
    }

    XMLSize_t readBytes(XMLByte* toFill, XMLSize_t maxToRead) override;
    XMLFilePos curPos() const override { return static_cast<XMLFilePos>(m_cursor.offset()); }
    const XMLCh* getContentType() const override { return nullptr; }

private:
    BufferStack::Iterator m_cursor;
};
