#pragma once

#include "req_manager/fetch/include.h"

#include <set>
#include <string>
#include <string_view>

class BufferStack;
class RequestManager;
class TSIXSLTProcessor;

/// What is particular to one document of a transformation: how it is parsed, and which others it needs.
///
/// The page belongs to its request, and every other document to the one that asked for it. So a document outlives its
/// own request, the owner, and may use that only within the calls below. All of them are made on the tree's worker.
class TsiXDocument : public IncludeContext {
public:
    enum class Type { XmlRoot, XslRoot, XslChild, Dtd, Loaded };

    virtual ~TsiXDocument() = default;
    TsiXDocument(const TsiXDocument&) = delete;
    TsiXDocument& operator=(const TsiXDocument&) = delete;

    virtual Type getType() const = 0;
    void setOwner(TSIXSLTProcessor& owner) { m_owner = &owner; }

    /// True when the host's cache has made parsing needless.
    virtual bool takeFromCache() { return false; }
    /// Takes the fetched body in. False, with the reason in the owner's messages, when it is malformed.
    virtual bool parseXML(const BufferStack& body) = 0;
    /// Whether the parse has stopped for an external entity, which `fireIncludes` then fetches.
    virtual bool isSuspended() const { return false; }
    /// Goes on once that entity has arrived.
    virtual bool continueParsing() { return false; }
    /// Starts a child request for each document that this one needs. A failure is the owner's status.
    virtual void fireIncludes() {}
    /// Those have all arrived. A failure is the owner's status.
    virtual void includesDone() {}

protected:
    TsiXDocument() = default;

    TSIXSLTProcessor& owner() const { return *m_owner; }
    /// The request against whose URL the document's hrefs are resolved.
    virtual const RequestManager& baseRequest() const;
    /// Absolute.
    std::string getRequestUrl() const;

    /// The fetch of `href`; its host is empty when that is no http or https URL.
    Include targetOf(std::string_view href, const RequestManager& base) const;
    /// The owner's child request for `document`, not yet started. Null, and the owner has failed, when the target is
    /// invalid, closes a loop, or is one too many.
    RequestManager* createChild(TsiXDocument& document, Include target);
    /// Creates and starts it, and reports a limit in the owner's messages.
    bool startChild(TsiXDocument& document, Include target);
    /// Lets `document`, which needs no fetch, know the documents above it.
    void passParentList(TsiXDocument& document) const { document.m_parentList = m_parentList; }

private:
    bool validateInclude(const Include& target) const;
    RequestManager* createValidChild(TsiXDocument& document, Include target);

    TSIXSLTProcessor* m_owner = nullptr;
    std::set<std::string> m_parentList; ///< The URLs of this document and of the stylesheets above it.
};
