#pragma once

#include "processors/ombrizer/sgml_parser.h"
#include "req_manager/url/url.h"
#include "utils/buffers/buffer_stack.h"

#include <memory>
#include <optional>
#include <string>

class RewriteRun;
class RFilter;

/// Copies one HTML page and splices in what the rules rewrite: the content of an element that a block rule names, and
/// of each start tag the first attribute value that any rule rewrites. Everything else comes out byte for byte.
class COmbrizerFilter final : private CSGMLParser {
public:
    /// URLs are completed against `pageUrl` until the page names a base.
    COmbrizerFilter(RFilter& rules, RewriteRun& run, VCX::Url pageUrl);

    /// Call it once. The result shares the bytes of `page`, and is worthless when the run has been abandoned.
    std::unique_ptr<BufferStack> rewrite(BufferStack& page);

private:
    void start(const tag_t& tag) override;
    void text(const tag_t& token) override;
    void final(std::string_view document) override;

    bool takeBaseUrl(const tag_t& tag);
    void rewriteFirstAttribute(const tag_t& tag, bool isBaseTag);
    std::optional<std::string> rewriteAttribute(std::string_view tagName, const attr_t& attribute);
    void splice(std::string_view original, std::string rewritten);
    void copyUpTo(std::size_t offset);

    RFilter& m_rules;
    RewriteRun& m_run;
    VCX::Url m_pageUrl;
    std::optional<VCX::Url> m_baseUrl;
    /// The element whose content, the next text, a block rule is waiting for.
    std::optional<std::string> m_blockElement;
    /// The first byte of the page that has been neither copied nor replaced.
    BufferStack::Iterator m_copied;
    BufferStack m_output;
};
