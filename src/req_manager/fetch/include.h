#pragma once

#include "pyemul/ddict.h"
#include "req_manager/factory/processor_chain.h"
#include "req_manager/fetch/fetch_options.h"
#include "req_manager/http/header_fields.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TsiNameSpace;
class UriParser;

/// One change to the headers of a fetch.
struct HeaderCommand {
    enum class Command { Remove = 1, Set, Append };

    Command command;
    std::string value; ///< "name" for Remove, else "name:value". A malformed one is skipped.
};

using HeaderList = std::vector<HeaderCommand>;

/// Base of whatever a processor wants back when a child reports: an include node, a document.
class IncludeContext {
protected:
    IncludeContext() = default;
    ~IncludeContext() = default;
};

/// What a processor says about a document that it wants fetched. Any text may come from the client: none can add a
/// line to the fetch.
struct Include {
    /// Takes the host, the path and the query.
    void setTarget(const UriParser& uri);
    /// False when the host or the path is missing.
    bool hasTarget() const { return !host.empty() && !path.empty(); }
    /// Host, path and query, without a scheme.
    std::string makeUrl() const;

    IncludeContext* context = nullptr; ///< Not owned; must outlive the child.

    std::string host; ///< With its port.
    std::string path;
    std::string query;  ///< Without the '?'.
    bool https = false; ///< The URL said "https://".

    HttpMethod method = HttpMethod::Get;
    std::optional<std::string> entity;
    HeaderList headers;

    std::optional<std::string> ttl;
    int32_t maxwait = kNoMaxwait;
    NoStore noStore = NoStore::NotGiven;
    bool failActionOff = false; ///< The page handles a failure itself.

    ProcessorChain chain; ///< Empty when the include leaves the choice open.

    /// The scope that the include stands in; null means the creator's. The child is given a clone of it.
    std::shared_ptr<const TsiNameSpace> scope;

    /// For an XML fragment: the stylesheet's URL, relative to the including page; empty when none is named.
    std::string stylesheet;
    /// Set by `createChild`: the including page's parameters (`insertParam`) as they were then; null without any.
    Ref<DDict> params;
};

/// What the `method` attribute of an include names: `Get` or `Post`, in any case, or else `Unknown`.
HttpMethod includeMethodNamed(std::string_view name);
