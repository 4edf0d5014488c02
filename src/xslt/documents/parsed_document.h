#pragma once

#include "xslt/documents/unparsed_documents.h"
#include "xslt/engine/xml_text.h"

#include <optional>
#include <string>

/// The page or a stylesheet: a document that its own request parses, fetching one external entity after the other.
class ParsedDocument : public TsiXDocument {
public:
    bool parseXML(const BufferStack& body) final;
    bool isSuspended() const final { return m_missingEntity.has_value(); }
    bool continueParsing() final;
    void fireIncludes() final;

protected:
    const xslt::XmlText& text() const { return m_text; }
    /// Whether the current attempt follows the arrival of an entity.
    bool isResumed() const { return !m_text.entities.empty(); }

    /// Parses `text()` from its start.
    virtual xslt::ParseResult parseText() = 0;
    /// Logs an attempt that has not come to the end, and reports the CPU time of all attempts so far.
    virtual void reportParse(xslt::ParseResult::State state, double milliseconds) = 0;
    /// `fireIncludes` of a document that is completely parsed.
    virtual void fetchStylesheets() = 0;

private:
    bool attemptParse();

    xslt::XmlText m_text;
    std::optional<std::string> m_missingEntity; ///< Its URL.
    TsiDTDDoc m_entity;
    double m_parseTime = 0;
};
