#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Where in a page a tag-filter rule applies.
enum class filterMatchType { Page, Block, Tag, Attr, Url };

/// One rule of the URL-rewriting processor.
struct ombrFilter {
    enum Flag : unsigned { Global = 1, DotAll = 2, Multiline = 4, Extended = 8, IgnoreCase = 16 };

    bool include = false; ///< False for an exclude rule.
    std::string tag;
    std::string attribute; ///< Empty only in the scopes page, block and tag.
    std::string pattern;
    std::string replacement;
    unsigned flags = 0; ///< Bits of Flag, from the letters g, s, m, x and i.
    filterMatchType scope = filterMatchType::Url;
    bool continueOnMatch = false;

    bool operator==(const ombrFilter&) const = default;
};

/// Rules in the order of their arrival.
using TagFilterList = std::vector<ombrFilter>;

/// Reads a rule such as `type="include" tags="a/href" regex="#^/old#/new#" scope="url" flags="g"`.
/// A text that is no valid rule gives nothing, and the reason goes to standard error.
std::optional<ombrFilter> ombrizer_filter_tag_parse(std::string_view text);

void ombrFilterAppend(TagFilterList& list, const TagFilterList& more);
