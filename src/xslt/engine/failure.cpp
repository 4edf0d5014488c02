/*
 * Turns the exception in flight into a `Failure` with a UTF-8 message and, where the exception
 * carries a location, a place. `describe` then joins the two into one line.
 */
#include "xslt/engine/failure.h"

#include "xslt/engine/strings.h"

#include <xalanc/PlatformSupport/XSLException.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/XMLException.hpp>

namespace xslt {
namespace {

std::string placeOf(std::u16string_view url, XMLFileLoc line, XMLFileLoc column)
{
    // Without a URL the line and column are dropped too.
    if (url.empty())
        return {};
    return toUtf8(url) + ", line " + std::to_string(line) + ", column " + std::to_string(column);
}

} // namespace

std::string Failure::describe() const
{
    return place.empty() ? message + "\n" : message + " (" + place + ")\n";
}

Failure currentFailure()
{
    try {
        // Rethrows to learn the type. With no exception in flight, this ends the process.
        throw;
    } catch (const Failure& failure) {
        return failure;
    } catch (const xalanc::XSLException& error) {
        return {toUtf8(viewOf(error.getMessage())),
                placeOf(viewOf(error.getURI()), error.getLineNumber(), error.getColumnNumber())};
    } catch (const xercesc::SAXParseException& error) {
        // Must be caught before `SAXException`, its base class, whose handler would lose the
        // place.
        return {toUtf8(viewOf(error.getMessage())),
                placeOf(viewOf(error.getSystemId()), error.getLineNumber(), error.getColumnNumber())};
    } catch (const xercesc::SAXException& error) {
        return {toUtf8(viewOf(error.getMessage()))};
    } catch (const xercesc::XMLException& error) {
        return {toUtf8(viewOf(error.getMessage()))};
    } catch (...) {
        return {"unknown exception"};
    }
}

} // namespace xslt
