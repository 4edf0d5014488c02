#pragma once

#include "esi/tree/expressions.h"
#include "req_manager/fetch/include.h"

#include <optional>
#include <utility>

namespace VCX::ESI {

/// One change to the headers of a fetch, as the page wrote it.
struct IncludeHeader {
    const Expression* expression;
    HeaderCommand::Command command;
};

/// What the `src` and the `alt` of one element have in common. Absent expressions are null.
struct IncludeOptions {
    std::optional<std::string> ttl;
    int32_t maxwait = kNoMaxwait;
    NoStore noStore = NoStore::NotGiven;
    const Expression* procType = nullptr;
    const Expression* stylesheet = nullptr;
    const Expression* method = nullptr;
    const Expression* entity = nullptr;
    Siblings<AssignmentExpression> params{};
    std::vector<IncludeHeader> headers; ///< All that remove, then all that set, then all that append.
};

/// One fetch: the `src` or the `alt` of an include, or the source of an eval.
class IncludeStatement final : public Statement, public PooledObject<IncludeStatement> {
public:
    IncludeStatement(const Expression& url, IncludeOptions options)
        : Statement(Node::Type::Include)
        , m_url(url)
        , m_options(std::move(options))
    {
    }

    const Expression& getUrl() const { return m_url; }
    const IncludeOptions& getOptions() const { return m_options; }

private:
    void listOwnParts(Parts& parts) const override
    {
        parts.insert(parts.end(),
                     {{"url", &m_url},
                      {"vcx", m_options.procType},
                      {"stylesheet", m_options.stylesheet},
                      {"method", m_options.method},
                      {"entity", m_options.entity},
                      {"param", m_options.params.node}});
        for (const IncludeHeader& header : m_options.headers)
            parts.push_back({"header", header.expression});
    }
    std::size_t countedTextLength() const override { return m_options.ttl ? m_options.ttl->size() : 0; }

    const Expression& m_url;
    IncludeOptions m_options;
};

class EvalStatement final : public Statement, public PooledObject<EvalStatement> {
public:
    explicit EvalStatement(const IncludeStatement* include)
        : Statement(Node::Type::Eval)
        , m_include(include)
    {
    }

    /// This engine does not run the body of the block form.
    bool getBlockForm() const { return m_include == nullptr; }
    /// Null for the block form.
    const IncludeStatement* getInclude() const { return m_include; }

private:
    void listOwnParts(Parts& parts) const override { parts.push_back({"include", m_include}); }

    const IncludeStatement* m_include;
};

} // namespace VCX::ESI
