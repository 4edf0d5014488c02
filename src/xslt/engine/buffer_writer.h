#pragma once

#include "xslt/engine/tsi_output_stream.h"

#include <xalanc/PlatformSupport/XalanOutputStreamPrintWriter.hpp>

#include <string_view>

namespace xslt {

/// The print writer over a `TsiOutputStream`. The stream's transcoder never gets past half a surrogate pair, so this
/// writer hands pairs on whole and replaces lone halves, which `substring()` can make, by U+FFFD.
class PairKeepingWriter final : public xalanc::XalanOutputStreamPrintWriter {
public:
    using XalanOutputStreamPrintWriter::write;
    using XalanOutputStreamPrintWriter::XalanOutputStreamPrintWriter;

    void write(xalanc::XalanDOMChar unit) override;
    void write(const xalanc::XalanDOMChar* text, std::size_t offset, std::size_t length) override;
    void write(const xalanc::XalanDOMString& text, std::size_t offset, std::size_t length) override;

private:
    xalanc::XalanDOMChar m_firstHalf = 0;
};

/// A writer into a buffer, which is complete after `writer().flush()` or the end of this object.
class BufferWriter {
public:
    /// For a result: in the encoding that the engine chooses, and more than `limit` bytes are a `Failure`.
    BufferWriter(BufferStack& target, std::size_t limit, xercesc::MemoryManager& memory);
    /// For diagnostics: in UTF-8 if `encoding` is empty or unknown, and cut off when they grow enormous.
    BufferWriter(BufferStack& target, std::u16string_view encoding, xercesc::MemoryManager& memory);
    ~BufferWriter();

    xalanc::PrintWriter& writer() { return m_writer; }

private:
    TsiOutputStream m_stream;
    PairKeepingWriter m_writer{m_stream};
};

} // namespace xslt
