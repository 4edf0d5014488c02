#pragma once

#include <string>
#include <string_view>

/// The query that a child is fetched with. With vcx-pass-query-status on, the parent's follows the child's own: whole
/// (vcx-pass-query-method on), or less the pairs whose names the child has too. Nothing is decoded.
std::string formChildQuery(std::string childQuery, std::string_view parentQuery);
