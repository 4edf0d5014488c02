/*
 * Parses an `XmlText` with Xerces, either into a Xalan source tree or as SAX events for a handler.
 * Both ways use the same chain: the parser pulls bytes and entities from one object that also
 * takes its errors, and sends its events through a gate that checks the budget, limits the depth
 * and joins text. An external entity that the text lacks ends the parse by an exception, which
 * becomes a suspended result with the URL. Other exceptions become a failed result, so callers
 * must look at the state instead of catching.
 */
#include "xslt/engine/xml_parser.h"

#include "xslt/engine/buffer_stack_in_stream.h"
#include "xslt/engine/strings.h"

#include <xalanc/XalanSourceTree/XalanSourceTreeContentHandler.hpp>
#include <xercesc/framework/XMLBuffer.hpp>
#include <xercesc/framework/XMLErrorCodes.hpp>
#include <xercesc/parsers/SAX2XMLReaderImpl.hpp>
#include <xercesc/parsers/SAXParser.hpp>
#include <xercesc/sax/ErrorHandler.hpp>
#include <xercesc/sax/InputSource.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLEntityResolver.hpp>

namespace xslt {
namespace {

using xercesc::XMLUni;

// Bounds small documents whose nested entities multiply: ten levels of ten references each would
// come to ten billion expansions.
constexpr XMLSize_t kMaxEntityExpansions = 50000;

/// Thrown through the parser, which cannot wait for a fetch.
struct MissingEntity {
    std::string url;
};

class BufferSource final : public xercesc::InputSource {
public:
    BufferSource(const BufferStack& bytes, const std::string& url, Budget& budget)
        : InputSource(toUtf16(url).c_str(), &budget)
        , m_bytes(bytes)
    {
    }

    xercesc::BinInputStream* makeStream() const override
    {
        // The parser takes ownership of the stream and deletes it, which gives the memory back to
        // the manager it came from.
        return new (getMemoryManager()) BufferStackInStream(m_bytes);
    }

private:
    // Refers to the bytes inside the `XmlText`, which must stay alive and unchanged until the
    // parse ends.
    const BufferStack& m_bytes;
};

/// What a parser has of the outside world: the text, its entities, and where errors go.
class Surroundings final : public xercesc::XMLEntityResolver, public xercesc::ErrorHandler {
public:
    Surroundings(const XmlText& text, Budget& budget)
        : m_text(text)
        , m_budget(budget)
    {
        m_security.setEntityExpansionLimit(kMaxEntityExpansions);
    }

    xercesc::SecurityManager* security() { return &m_security; }

    template <class Parser>
    void parseWith(Parser& parser)
    {
        BufferSource source(m_text.bytes, m_text.url, m_budget);
        // An encoding set on the source overrides the XML declaration, which is out of date once
        // the text has been converted. Entities get no such override, so their own declaration
        // counts.
        if (m_text.convertedToUtf8)
            source.setEncoding(XMLUni::fgUTF8EncodingString);
        parser.setErrorHandler(this);
        parser.setXMLEntityResolver(this);
        parser.parse(source);
    }

private:
    xercesc::InputSource* resolveEntity(xercesc::XMLResourceIdentifier* entity) override
    {
        // The base is the URL of the entity that holds the reference, so relative names inside
        // nested entities resolve against their own place. Without one, the URL of the document
        // serves.
        const std::u16string base = viewOf(entity->getBaseURI()).empty() ? toUtf16(m_text.url) : entity->getBaseURI();
        const std::string url = resolveUrl(viewOf(entity->getSystemId()), base, m_budget);
        const auto fetched = m_text.entities.find(url);
        // Only the first missing entity is reported, so a document with two of them takes three
        // parses: two suspended and one that reaches the end. The caller must store the bytes
        // under exactly this URL, or the repeat stops here again.
        if (fetched == m_text.entities.end())
            throw MissingEntity{url};
        // The parser adopts the returned source and deletes it.
        return new (&m_budget) BufferSource(fetched->second, url, m_budget);
    }

    // A fatal error leaves the parser as an exception and ends up in the failed result. Lesser
    // errors and warnings are passed over, and the parse goes on.
    void fatalError(const xercesc::SAXParseException& error) override { throw error; }
    void error(const xercesc::SAXParseException&) override {}
    void warning(const xercesc::SAXParseException&) override {}
    void resetErrors() override {}

    const XmlText& m_text;
    Budget& m_budget;
    xercesc::SecurityManager m_security;
};

/// Stands between the parser and one of Xalan's handlers. It keeps the limits, and joins the pieces of a text, which
/// those handlers do in quadratic time.
class Gate {
protected:
    explicit Gate(Budget& budget)
        : m_budget(budget)
    {
    }
    ~Gate() = default;

    virtual void passText(const XMLCh* text, XMLSize_t length) = 0;

    void addText(const XMLCh* text, XMLSize_t length)
    {
        // One long text can arrive in many pieces with no other event between them, so the budget
        // is checked for each piece.
        m_budget.check();
        if (length > 0)
            m_text.append(text, length);
    }

    void endText()
    {
        m_budget.check();
        if (m_text.isEmpty())
            return;
        // The handler reads straight from the buffer, so the reset has to wait until it returns.
        passText(m_text.getRawBuffer(), m_text.getLen());
        m_text.reset();
    }

    void enterElement()
    {
        // The 1000th nested level is still accepted and the 1001st throws, before the handler
        // hears of the element.
        if (++m_depth > kMaxElementDepth)
            throw Failure{"Elements are nested too deeply"};
        // Text collected so far stands before this tag, so it must reach the handler first to keep
        // document order.
        endText();
    }

    void leaveElement()
    {
        --m_depth;
        endText();
    }

private:
    static constexpr XMLSize_t kInitialCapacity = 1023;

    Budget& m_budget;
    xercesc::XMLBuffer m_text{kInitialCapacity, &m_budget};
    int m_depth = 0;
};

// Element, instruction and comment events first deliver the text held by the gate, then go on to
// the library's builder. CDATA boundaries do not, so `a<![CDATA[b]]>c` arrives in three pieces and
// becomes one text, `abc`.
class TreeBuilder final : public xalanc::XalanSourceTreeContentHandler, private Gate {
    using Base = XalanSourceTreeContentHandler;

public:
    TreeBuilder(xalanc::XalanSourceTreeDocument& document, Budget& budget)
        : Base(budget, &document)
        , Gate(budget)
    {
    }

    void characters(const XMLCh* text, XMLSize_t length) override { addText(text, length); }

    void startElement(const XMLCh* uri, const XMLCh* localName, const XMLCh* name,
                      const xercesc::Attributes& attributes) override
    {
        enterElement();
        Base::startElement(uri, localName, name, attributes);
    }

    void endElement(const XMLCh* uri, const XMLCh* localName, const XMLCh* name) override
    {
        leaveElement();
        Base::endElement(uri, localName, name);
    }

    void processingInstruction(const XMLCh* target, const XMLCh* data) override
    {
        endText();
        Base::processingInstruction(target, data);
    }

    void comment(const XMLCh* text, XMLSize_t length) override
    {
        endText();
        Base::comment(text, length);
    }

private:
    // Calls the base directly, since the override above would put the text back into the gate.
    void passText(const XMLCh* text, XMLSize_t length) override { Base::characters(text, length); }
};

/// Lets a processing instruction be called "xml:stylesheet", as old pages do; namespaces have since forbidden the
/// colon.
class TreeParser final : public xercesc::SAX2XMLReaderImpl {
public:
    explicit TreeParser(Budget& budget)
        : SAX2XMLReaderImpl(&budget)
    {
        setFeature(XMLUni::fgSAX2CoreNameSpacePrefixes, true);
        // Even without validation the DTD is read, because it can declare entities and default
        // attributes.
        setFeature(XMLUni::fgSAX2CoreValidation, false);
        setFeature(XMLUni::fgXercesSchema, false);
        setFeature(XMLUni::fgXercesLoadSchema, false);
        // Keeps Xerces from opening a URL by itself should the resolver ever answer with null.
        setFeature(XMLUni::fgXercesDisableDefaultEntityResolution, true);
        // The error handler ends the parse at every error that reaches it.
        setFeature(XMLUni::fgXercesContinueAfterFatalError, true);
    }

    // Error codes are numbered separately in each message domain, so both code and domain must
    // match before an error is swallowed.
    void error(unsigned code, const XMLCh* domain, ErrTypes type, const XMLCh* text, const XMLCh* systemId,
               const XMLCh* publicId, XMLFileLoc line, XMLFileLoc column) override
    {
        if (code != xercesc::XMLErrs::ColonNotLegalWithNS || viewOf(domain) != XMLUni::fgXMLErrDomain)
            SAX2XMLReaderImpl::error(code, domain, type, text, systemId, publicId, line, column);
    }
};

// Relays SAX1 events to a handler. White space that the parser calls ignorable joins the
// surrounding text, so the target receives it as characters. This interface has no comment event,
// so `a<!--x-->b` arrives as the single text `ab`.
class EventRelay final : public xercesc::DocumentHandler, private Gate {
public:
    EventRelay(xercesc::DocumentHandler& target, Budget& budget)
        : Gate(budget)
        , m_target(target)
    {
    }

    void setDocumentLocator(const xercesc::Locator* locator) override { m_target.setDocumentLocator(locator); }
    void resetDocument() override { m_target.resetDocument(); }
    void startDocument() override { m_target.startDocument(); }
    void endDocument() override { m_target.endDocument(); }
    void characters(const XMLCh* text, XMLSize_t length) override { addText(text, length); }
    void ignorableWhitespace(const XMLCh* text, XMLSize_t length) override { addText(text, length); }

    void startElement(const XMLCh* name, xercesc::AttributeList& attributes) override
    {
        enterElement();
        m_target.startElement(name, attributes);
    }

    void endElement(const XMLCh* name) override
    {
        leaveElement();
        m_target.endElement(name);
    }

    void processingInstruction(const XMLCh* target, const XMLCh* data) override
    {
        endText();
        m_target.processingInstruction(target, data);
    }

private:
    void passText(const XMLCh* text, XMLSize_t length) override { m_target.characters(text, length); }

    xercesc::DocumentHandler& m_target;
};

template <class Parse>
ParseResult resultOf(Parse parse)
{
    try {
        parse();
        return {};
    } catch (const MissingEntity& missing) {
        return {ParseResult::State::Suspended, missing.url};
    } catch (...) {
        // Has to be called inside the catch block, while the exception is still current.
        return {ParseResult::State::Failed, {}, currentFailure()};
    }
}

} // namespace

// A parse that is suspended or fails leaves its partial tree in `document`, so the repeat needs a
// fresh one.
ParseResult parseIntoTree(const XmlText& text, xalanc::XalanSourceTreeDocument& document, Budget& budget)
{
    return resultOf([&] {
        // Declared before the builder and the parser and so destroyed after them, as the parser
        // keeps bare pointers to it.
        Surroundings surroundings(text, budget);
        TreeBuilder builder(document, budget);
        TreeParser parser(budget);
        parser.setProperty(XMLUni::fgXercesSecurityManager, surroundings.security());
        parser.setContentHandler(&builder);
        // The builder has three roles: besides the content it takes unparsed entities as DTD
        // handler and comments as lexical handler.
        parser.setDTDHandler(&builder);
        parser.setLexicalHandler(&builder);
        surroundings.parseWith(parser);
    });
}

ParseResult parseIntoHandler(const XmlText& text, xercesc::DocumentHandler& handler, Budget& budget)
{
    return resultOf([&] {
        Surroundings surroundings(text, budget);
        EventRelay relay(handler, budget);
        // Namespace processing is off by default in this parser and must stay so, or the handler
        // would no longer see names and declarations as written.
        xercesc::SAXParser parser(nullptr, &budget);
        parser.setDisableDefaultEntityResolution(true);
        parser.setSecurityManager(surroundings.security());
        parser.setDocumentHandler(&relay);
        surroundings.parseWith(parser);
    });
}

} // namespace xslt
