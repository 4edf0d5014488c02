#pragma once

// The numbered messages of XSLT processing.

#include "req_manager/diagnostics/tsi_debug.h"

namespace xslt::messages {

using Section = TsiDebug::Section;
using Severity = TsiDebug::Severity;

struct Message {
    Section section;
    Severity severity;
    const char* format;

    template <class... Arguments>
    void addTo(TsiDebug& debug, Arguments... arguments) const
    {
        if constexpr (sizeof...(arguments) == 0)
            debug.addMsg(section, severity, "%s", format);
        else
            debug.addMsg(section, severity, format, arguments...);
    }
};

// clang-format off
constexpr Message kParameterSet{Section::Eval, Severity::Info,
    "[2019]: Setting stylesheet global param - \"%s\" value - '%s'.\n"};
constexpr Message kStylesheetFromOtherHost{Section::Eval, Severity::Error,
    "[3000]: You are attempting to include a stylesheet from a different hostname than the xml file.  Your xml uses "
    "the hostname '%s'.  Your stylesheet uses the hostname '%s'.  Either a) the stylesheet and the xml page must be "
    "from the same hostname or b) your Cantoria configuration file must be set up to enable to xml file to include a "
    "stylesheet from any hostname.\n"};
constexpr Message kEmbeddedNotFound{Section::SyntaxErrors, Severity::Error,
    "[3002]: Unable to locate embedded stylesheet. \n"};
constexpr Message kStylesheetFromEsi{Section::SyntaxErrors, Severity::Info,
    "[3003]: Use stylesheet specified in ESI. \n"};
constexpr Message kStylesheetFromMetadata{Section::SyntaxErrors, Severity::Info,
    "[3004]: Use stylesheet specified in metadata. \n"};
constexpr Message kFetchFailed{Section::SyntaxErrors, Severity::Error,
    "[3005]: Failed to fetch the document. \n"};
constexpr Message kLoadFailed{Section::Eval, Severity::Error, kFetchFailed.format};
constexpr Message kDocumentFunctionDisabled{Section::SyntaxErrors, Severity::Error,
    "[3006]: XSLT document() function is disabled. \n"};
constexpr Message kIncludeLimit{Section::SyntaxErrors, Severity::Error,
    "[3007]: Resource limit error - Include limit exceeded. \n"};
constexpr Message kResourceBound{Section::SyntaxErrors, Severity::Error,
    "[3008]: Resource limit error - Resource bound limit reached. \n"};
constexpr Message kRecursionLimit{Section::SyntaxErrors, Severity::Error,
    "[3009]: Resource limit error - Recursion limit exceeded. \n"};
constexpr Message kRequestNotCreated{Section::SyntaxErrors, Severity::Error,
    "[3010]: Could not create request to process the include. \n"};
constexpr Message kParseFailed{Section::SyntaxErrors, Severity::Error,
    "[3011]: Error parsing XML: %s. \n"};
constexpr Message kTransformFailed{Section::Eval, Severity::Error,
    "[3012]: Error during XSLT transformation: %s.\n"};
constexpr Message kPostConstructionFailed{Section::Eval, Severity::Warning,
    "[3013]: Error during XSLT postConstruction: %s.\n"};
constexpr Message kXmlParseTime{Section::Eval, Severity::Profile,
    "[4000]: Parsing of XML file took %f msec.\n"};
constexpr Message kXslParseTime{Section::Eval, Severity::Profile,
    "[4001]: Parsing of XSL file took %f msec.\n"};
constexpr Message kPostConstructionTime{Section::Eval, Severity::Profile,
    "[4002]: XSLT post-construction took %f msec.\n"};
constexpr Message kTransformTime{Section::Eval, Severity::Profile,
    "[4003]: XSLT transformation took %f msec.\n"};
constexpr Message kTotalTime{Section::Eval, Severity::Profile,
    "[4004]: XSLT total processing time was %f msec.\n"};
// clang-format on

} // namespace xslt::messages
