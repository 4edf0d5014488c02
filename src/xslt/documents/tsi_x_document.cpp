/*
 * Turns the references in a document into child requests. `targetOf` resolves an href against a
 * base request, `validateInclude` refuses empty targets and loops, and `createValidChild` hands on
 * the list of including URLs and creates the child. `startChild` runs the child as well, while
 * `createChild` leaves that to its caller.
 */
#include "xslt/documents/tsi_x_document.h"

#include "req_manager/http/http_headers.h"
#include "req_manager/url/authority.h"
#include "req_manager/url/uri_parser.h"
#include "utils/debug_log.h"
#include "xslt/messages.h"
#include "xslt/tsi_xslt_processor.h"

namespace {

const xslt::messages::Message& refusalMessage(ResourceBound bound)
{
    switch (bound) {
    // No bound was hit, yet the request could not be created.
    case ResourceBound::None: return xslt::messages::kRequestNotCreated;
    case ResourceBound::IncludeLimit: return xslt::messages::kIncludeLimit;
    case ResourceBound::RecursionLimit: return xslt::messages::kRecursionLimit;
    default: return xslt::messages::kResourceBound;
    }
}

} // namespace

const RequestManager& TsiXDocument::baseRequest() const
{
    return owner();
}

std::string TsiXDocument::getRequestUrl() const
{
    // An included document has its URL in the include, whose `makeUrl` lacks the scheme.
    if (!owner().isRoot())
        return schemePrefix(owner().include().https) + owner().include().makeUrl();
    // The libraries would take a URL without a scheme for the name of a file.
    const HttpHeaders& request = *owner().requestHeaders();
    return request.getUri().empty() ? "http://" + request.getPath() : request.getUri();
}

Include TsiXDocument::targetOf(std::string_view href, const RequestManager& base) const
{
    UriParser uri(href, base.requestHeaders(), &owner().debug());
    Include target;
    target.setTarget(uri);
    // Whatever scheme the href names, a target on the same host as an https base is fetched over
    // https. On another host, only an href that begins with `https:` is.
    target.https = href.starts_with("https:") || (base.include().https && target.host == base.include().host);
    DEBUG_VERBOSE(TSIXSLTPROCESSOR, "TsiXDocument::createChild - Uriparser returnedhost = %s, path = %s \n",
                  target.host.c_str(), target.path.c_str());
    return target;
}

bool TsiXDocument::validateInclude(const Include& target) const
{
    if (!target.hasTarget()) {
        DEBUG_TRACE(TSIXSLTPROCESSOR, "TsiXDocument::validateUrl - Error - Invalid Url\n");
    } else if (const std::string url = target.makeUrl(); m_parentList.contains(url)) {
        DEBUG_TRACE(TSIXSLTPROCESSOR, "TsiXDocument - Error - Recursive inclusion of %s\n", url.c_str());
        // Recorded only for a loop; an invalid target changes just the status, which both refusals
        // set below.
        owner().setRCBounds(ResourceBound::LoopDetected);
    } else {
        return true;
    }
    owner().setStatus(HttpStatus::InternalServerError);
    return false;
}

RequestManager* TsiXDocument::createValidChild(TsiXDocument& document, Include target)
{
    DEBUG_VERBOSE(TSIXSLTPROCESSOR, "TsiXDocument::createChild - using host=%s path=%s query=%s\n", target.host.c_str(),
                  target.path.c_str(), target.query.c_str());
    passParentList(document);
    // The URL goes into the child document's list, not this one's, so siblings may include the
    // same target. If B includes C and C includes B, the list that C received already holds B, and
    // the loop is refused.
    document.m_parentList.insert(target.makeUrl());
    // Like the insertion above, this has to happen before `target` is moved away.
    target.context = &document;
    RequestManager* child = owner().createChild(std::move(target));
    if (!child)
        owner().setStatus(HttpStatus::InternalServerError);
    return child;
}

RequestManager* TsiXDocument::createChild(TsiXDocument& document, Include target)
{
    return validateInclude(target) ? createValidChild(document, std::move(target)) : nullptr;
}

bool TsiXDocument::startChild(TsiXDocument& document, Include target)
{
    // Validated here and not through `createChild`, so that the message below is logged only when
    // a valid target could not be created.
    if (!validateInclude(target))
        return false;
    RequestManager* child = createValidChild(document, std::move(target));
    if (child)
        owner().startChild(*child);
    else
        refusalMessage(owner().getRCBounds()).addTo(owner().debug());
    return child != nullptr;
}
