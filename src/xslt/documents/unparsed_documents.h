#pragma once

// The documents whose requests only fetch: the bytes are parsed as part of something else.

#include "utils/buffers/buffer_stack.h"
#include "xslt/documents/tsi_x_document.h"

#include <optional>
#include <utility>

class UnparsedDocument : public TsiXDocument {
public:
    bool parseXML(const BufferStack& body) final
    {
        m_body.emplace(body, 0);
        return true;
    }

    /// Nothing when the fetch has failed.
    std::optional<BufferStack> takeBody() { return std::exchange(m_body, std::nullopt); }

private:
    std::optional<BufferStack> m_body;
};

/// An external DTD subset, or any other external entity.
class TsiDTDDoc final : public UnparsedDocument {
public:
    Type getType() const override { return Type::Dtd; }
};

/// What `document()` loads, or an external entity of that.
class TsiXMLDoc final : public UnparsedDocument {
public:
    Type getType() const override { return Type::Loaded; }
};
