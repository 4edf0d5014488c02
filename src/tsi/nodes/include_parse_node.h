#pragma once

#include "req_manager/fetch/include.h"
#include "req_manager/http/http_status.h"
#include "tsi/nodes/bool_exp_parse_node.h"

#include <optional>
#include <string>
#include <vector>

class BufferStack;

namespace OldTSI {

/// What the `src` and the `alt` of an include have in common. Absent expressions are null.
struct IncludeAttributes {
    struct Header {
        HeaderCommand::Command command;
        Expression text;
    };

    Expression processing;
    Expression stylesheet;
    Expression method;
    Expression entity;
    std::vector<Header> headers;
    std::optional<std::string> ttl;
    int32_t maxwait = kNoMaxwait;
    NoStore noStore = NoStore::NotGiven;
};

/// One fetch: it starts a child request, and is given the fragment when that reports. It must live until then.
/// A failure never shows in the result of `process`: the processor hands it up the tree afterwards.
class IncludeParseNode final : public ConcreteNode<IncludeParseNode>, public IncludeContext {
public:
    enum class Purpose { Fragment, EvalSource };

    /// `params` are the assignments of the `param` elements, or null.
    IncludeParseNode(int line, Expression url, IncludeAttributes attributes, Subtree<ParseNode> params = {},
                     Purpose purpose = Purpose::Fragment);
    IncludeParseNode(const IncludeParseNode& other);
    ~IncludeParseNode() override;

    /// Takes the child's report. `output` may be null.
    void complete(std::unique_ptr<BufferStack> output, int status, bool succeeded);

    void serialize(OutputWriter& out) override;
    void debugSerialize(OutputWriter& out) override;
    /// The fragment may still be on its way, and the node may yet be handed a failure.
    bool awaitsFragment() const override { return true; }
    void print(int level) const override;

    bool isEvalSource() const { return m_purpose == Purpose::EvalSource; }
    int status() const { return m_status; }
    /// As the page gave it; "(NULL)" until it has been evaluated.
    const char* urlText() const { return m_urlText ? m_urlText->c_str() : "(NULL)"; }

private:
    ProcessResult run(TsiNameSpace& ns, TSIProcessor& page) override;

    bool evaluateAttributes(Include& include, TsiNameSpace& ns, TSIProcessor& page);
    bool processHeaders(HeaderList& headers, TsiNameSpace& ns, TSIProcessor& page);
    ProcessorChain getFirstProcType(TsiNameSpace& ns, TSIProcessor& page);
    std::string getFirstStylesheet(TsiNameSpace& ns, TSIProcessor& page);
    HttpMethod getFirstMethod(TsiNameSpace& ns, TSIProcessor& page);
    std::optional<std::string> getFirstEntity(TsiNameSpace& ns, TSIProcessor& page);
    bool resolveUrl(Include& include, TsiNameSpace& ns, TSIProcessor& page);

    void fire(Include include, TSIProcessor& page);
    void failBeforeFetch(const ProcessorChain& chain, TSIProcessor& page);

    Expression m_url;
    IncludeAttributes m_attributes;
    Subtree<ParseNode> m_params;
    Purpose m_purpose;

    Ref<DString> m_urlText;
    int m_status = HttpStatus::Ok;
    std::unique_ptr<BufferStack> m_output;
};

} // namespace OldTSI
