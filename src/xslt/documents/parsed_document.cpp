/*
 * Parses a document in attempts. When the parser lacks an external entity, the attempt is
 * suspended and `fireIncludes` fetches that entity; `continueParsing` then stores it and parses
 * again from the start. Once no entity is missing, `fireIncludes` goes on to the stylesheets.
 */
#include "xslt/documents/parsed_document.h"

#include "xslt/documents/cpu_stopwatch.h"
#include "xslt/messages.h"
#include "xslt/tsi_xslt_processor.h"

using State = xslt::ParseResult::State;

bool ParsedDocument::parseXML(const BufferStack& body)
{
    m_text = {getRequestUrl(), BufferStack(body, 0), /* convertedToUtf8 */ !owner().isSingleByte()};
    return attemptParse();
}

bool ParsedDocument::continueParsing()
{
    // Must only be called while suspended, as the URL is read from `m_missingEntity`. A fetch
    // without a body counts as an empty entity.
    m_text.entities[*m_missingEntity] = m_entity.takeBody().value_or(BufferStack());
    // Cleared first, because the new attempt may suspend on another entity.
    m_missingEntity.reset();
    return attemptParse();
}

bool ParsedDocument::attemptParse()
{
    const CpuStopwatch stopwatch;
    const xslt::ParseResult result = parseText();
    m_parseTime += stopwatch.elapsed();

    if (result.state == State::Suspended) {
        m_missingEntity = result.entityUrl;
    } else if (result.state == State::Failed) {
        xslt::messages::kParseFailed.addTo(owner().debug(), result.failure.message.c_str());
        owner().debug().addToSection(TsiDebug::Section::SyntaxErrors, TsiDebug::Severity::Info,
                                     result.failure.describe());
    }
    reportParse(result.state, m_parseTime);
    // A suspended attempt counts as success, so callers must also ask `isSuspended`.
    return result.state != State::Failed;
}

void ParsedDocument::fireIncludes()
{
    if (m_missingEntity)
        startChild(m_entity, targetOf(*m_missingEntity, baseRequest()));
    else
        fetchStylesheets();
}
