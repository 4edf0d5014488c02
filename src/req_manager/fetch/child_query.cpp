#include "req_manager/fetch/child_query.h"

#include "server_core/metadata.h"
#include "utils/text/split.h"

#include <set>

namespace {

std::string_view nameOf(std::string_view pair)
{
    return splitAtFirst(pair, '=').before;
}

} // namespace

std::string formChildQuery(std::string childQuery, std::string_view parentQuery)
{
    if (parentQuery.empty() || !isMetadataOn(Metadata::PassQueryStatus))
        return childQuery;

    std::string query = childQuery;
    const auto append = [&](std::string_view pairs) { query.append(query.empty() ? "" : "&").append(pairs); };
    if (isMetadataOn(Metadata::PassQueryMethod)) {
        append(parentQuery);
        return query;
    }
    std::set<std::string_view> ownNames;
    if (!childQuery.empty()) {
        for (const std::string_view pair : Pieces(childQuery, '&'))
            ownNames.insert(nameOf(pair));
    }
    for (const std::string_view pair : Pieces(parentQuery, '&')) {
        if (!ownNames.contains(nameOf(pair)))
            append(pair);
    }
    return query;
}
