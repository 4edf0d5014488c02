#include "req_manager/fetch/include.h"

#include "req_manager/url/uri_parser.h"

void Include::setTarget(const UriParser& uri)
{
    host = uri.getHost();
    path = uri.getPurePath();
    query = uri.getQuery();
}

std::string Include::makeUrl() const
{
    return host + path + (query.empty() ? "" : "?") + query;
}

HttpMethod includeMethodNamed(std::string_view name)
{
    const HttpMethod method = findRequestMethod(name);
    return method == HttpMethod::Get || method == HttpMethod::Post ? method : HttpMethod::Unknown;
}
