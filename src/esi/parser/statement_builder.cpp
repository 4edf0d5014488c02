/*
 * Turns the statements of a parsed page into the chain of nodes that the processor runs.
 * buildPage() starts with the page's body, and each statement goes to the add() overload for its
 * type, which builds nested bodies by the same route and appends its node to the chain it was
 * given. Function definitions are the exception: wherever they stand, they collect in
 * `m_functions` and end up in one node ahead of the page. Expressions and the check for depth are
 * left to `m_expressions`, whose verdict decides whether the tree may be used.
 */
#include "esi/parser/statement_builder.h"

namespace VCX::ESI {
bool StatementBuilder::buildPage()
{
    const ParseNode* first = buildBody(m_page.body());
    // The body has to be built first, since that is what fills `m_functions`. The definitions then
    // go in front, so a function can be called above the place where the page defines it.
    if (m_functions.first()) {
        auto* definitions = m_root.make<NamespaceParseNode>(m_functions.first());
        definitions->setNext(first);
        first = definitions;
    }
    m_root.setChildren(first);
    return !m_expressions.nestedTooDeeply();
}

const ParseNode* StatementBuilder::buildBody(const markup::Body& body)
{
    NodeChain chain;
    addBody(body, chain);
    return chain.first();
}

// Each statement brings the text before it; what follows the last one is the body's trailing text
// and is added here.
void StatementBuilder::addBody(const markup::Body& body, NodeChain& chain)
{
    addStatements(body, chain);
    addText(body.trailingText, chain);
}

void StatementBuilder::addStatements(const markup::Body& body, NodeChain& chain)
{
    // Nested bodies come back through here, so this bounds their recursion. The chain is merely
    // cut short; `m_expressions` remembers the refusal, and buildPage() reports it.
    if (!m_expressions.mayDescend())
        return;
    for (const markup::Statement& statement : body.statements) {
        addText(statement.preText, chain);
        std::visit([&](const auto& element) { add(element, statement.line, chain); }, statement.form);
    }
}

void StatementBuilder::addText(const markup::Text* text, NodeChain& chain)
{
    // The node takes over the buffer that share() gives, which is how the tree goes on using the
    // page's blocks.
    if (text)
        chain.append(m_expressions.make<TextParseNode>(text->line, std::move(*m_page.share(*text))));
}

void StatementBuilder::add(const markup::Debug&, int line, NodeChain& chain)
{
    chain.append(m_expressions.make<DebugStatement>(line));
}

void StatementBuilder::add(const markup::Break&, int line, NodeChain& chain)
{
    chain.append(m_expressions.make<BreakStatement>(line));
}

void StatementBuilder::add(const markup::Throw&, int line, NodeChain& chain)
{
    chain.append(m_expressions.make<ThrowStatement>(line));
}

void StatementBuilder::add(const markup::TextBlock& element, int, NodeChain& chain)
{
    addText(element.text, chain);
}

// The element gets no node of its own: its contents join the surrounding chain, as those of
// `VarsBlock` do.
void StatementBuilder::add(const markup::Hidden& element, int, NodeChain& chain)
{
    addBody(element.body, chain);
}

void StatementBuilder::add(const markup::VarsBlock& element, int, NodeChain& chain)
{
    addBody(element.body, chain);
}

// The expression node stands in the chain as a statement, and the processor writes its value into
// the page.
void StatementBuilder::add(const markup::Insertion& element, int, NodeChain& chain)
{
    chain.append(m_expressions.build(*element.expression));
}

void StatementBuilder::add(const markup::Try& element, int line, NodeChain& chain)
{
    const ParseNode* attempt = buildBody(element.attempt->body);
    // An empty except body also gives null, as an empty chain has no first node. enterExcept()
    // treats both alike and lets the page go on.
    const ParseNode* except = element.except ? buildBody(element.except->body) : nullptr;
    chain.append(m_expressions.make<TryStatement>(line, attempt, except));
}

void StatementBuilder::add(const markup::Choose& element, int line, NodeChain& chain)
{
    NodeChain whens;
    for (const markup::Branch& when : element.whens)
        whens.append(buildWhen(when));
    // The otherwise branch is held as a `WhenStatement` too, but runChoose() takes only its
    // children and never runs its test.
    const WhenStatement* otherwise = element.otherwise ? buildWhen(*element.otherwise) : nullptr;
    chain.append(m_expressions.make<ConditionalStatement>(line, whens.first(), otherwise));
}

void StatementBuilder::add(const markup::Include& element, int line, NodeChain& chain)
{
    const markup::IncludeAttributes& attributes = *element.attributes;
    IncludeOptions options = buildOptions(attributes);
    NodeChain params;
    for (const markup::Assignment& param : element.params)
        params.append(m_expressions.buildAssignment(param, /* xsltParam */ true));
    options.params = {params.first()};

    // The alternative gets a copy of the options and has to be built before they are moved into
    // the main include. Both includes then refer to the same parameter and option nodes.
    const IncludeStatement* alt = attributes.alt ? buildInclude(*attributes.alt, options) : nullptr;
    ParseNode* statement = buildInclude(*attributes.src, std::move(options));
    if (alt)
        statement = m_expressions.make<TryStatement>(line, statement, alt);
    // This try goes outside the one for the alternative. A throw from the source leads to the
    // alternative; a throw from that is passed on to the outer try, which has no except branch and
    // so ends it. With the nesting reversed, the source's failure would never reach the
    // alternative.
    if (attributes.continueOnError)
        statement = m_expressions.make<TryStatement>(line, statement, nullptr);
    chain.append(statement);
}

void StatementBuilder::add(const markup::EvalInclude& element, int line, NodeChain& chain)
{
    const IncludeStatement* source = buildInclude(*element.attributes->src, buildOptions(*element.attributes));
    chain.append(m_expressions.make<EvalStatement>(line, source));
}

void StatementBuilder::add(const markup::EvalBlock&, int line, NodeChain& chain)
{
    chain.append(m_expressions.make<EvalStatement>(line, nullptr));
}

void StatementBuilder::add(const markup::SetVariable& element, int, NodeChain& chain)
{
    chain.append(m_expressions.buildAssignment(*element.assignment, /* xsltParam */ false));
}

void StatementBuilder::add(const markup::Foreach& element, int line, NodeChain& chain)
{
    // Null when the element names no item.
    const Expression* item = m_expressions.buildOptional(element.item);
    const Expression* collection = m_expressions.build(*element.collection);
    chain.append(m_expressions.make<ForeachStatement>(line, item, *collection, buildBody(element.body)));
}

void StatementBuilder::add(const markup::FunctionDefinition& element, int line, NodeChain&)
{
    NodeChain body;
    // Trailing text is left out of a function's body, while text before a statement in it is kept.
    // Definitions nested in the body are appended to `m_functions` during this call, hence ahead
    // of the one that contains them.
    addStatements(element.body, body);
    m_functions.append(m_expressions.make<FunctionDefStatement>(line, element.name->bytes, body.first()));
}

void StatementBuilder::add(const markup::Return& element, int line, NodeChain& chain)
{
    chain.append(m_expressions.make<ReturnStatement>(line, m_expressions.buildOptional(element.value)));
}

// Serves for both when and otherwise, so the test and the match name may be missing.
WhenStatement* StatementBuilder::buildWhen(const markup::Branch& branch)
{
    const Expression* test = m_expressions.buildOptional(branch.test);
    std::optional<std::string> matchName;
    if (branch.matchName)
        matchName = branch.matchName->bytes;
    // The test's own line is preferred, since testWhen() reports the outcome under this number.
    return m_expressions.make<WhenStatement>(test ? test->getLineNo() : branch.line, test, buildBody(branch.body),
                                             std::move(matchName));
}

IncludeOptions StatementBuilder::buildOptions(const markup::IncludeAttributes& attributes)
{
    IncludeOptions options;
    // An empty text leaves `options.ttl` unset, so that no value can be told from a given one.
    if (!attributes.ttl.empty())
        options.ttl = attributes.ttl;
    options.maxwait = attributes.maxwait;
    options.noStore = attributes.noStore;
    options.procType = m_expressions.buildOptional(attributes.vcx);
    options.stylesheet = m_expressions.buildOptional(attributes.stylesheet);
    options.method = m_expressions.buildOptional(attributes.method);
    options.entity = m_expressions.buildOptional(attributes.entity);

    const auto addHeaders = [&](const markup::Chain<markup::Expression>& headers, HeaderCommand::Command command) {
        for (const markup::Expression& header : headers)
            options.headers.push_back({m_expressions.build(header), command});
    };
    // The list holds removals, then settings, then additions, whatever their order in the page.
    // Within one kind the order of the page is kept. Whoever walks the list therefore meets the
    // removal of a header before the setting of the same one.
    addHeaders(attributes.removeHeaders, HeaderCommand::Command::Remove);
    addHeaders(attributes.setHeaders, HeaderCommand::Command::Set);
    addHeaders(attributes.appendHeaders, HeaderCommand::Command::Append);
    return options;
}

IncludeStatement* StatementBuilder::buildInclude(const markup::Expression& url, IncludeOptions options)
{
    // The line is that of the URL expression, so a source and its alternative can report different
    // lines.
    return m_expressions.make<IncludeStatement>(url.line, *m_expressions.build(url), std::move(options));
}

} // namespace VCX::ESI
