#pragma once

#include "esi/parser/expression_builder.h"
#include "esi/parser/node_chain.h"
#include "esi/tree/include_statement.h"
#include "esi/tree/statements.h"
#include "markup/syntax/parsed_page.h"

namespace VCX::ESI {

/// Turns a parsed page into the statements of one tree. Bodies come out flat: the text before a tag is a sibling of
/// its statement, and elements that do nothing themselves (`vars`, `comment`, `<!--esi`) leave only their content.
class StatementBuilder {
public:
    StatementBuilder(const markup::ParsedPage& page, RootParseNode& root)
        : m_page(page)
        , m_root(root)
        , m_expressions(root)
    {
    }

    /// Gives the root its children. False when the page nests too deeply for the thread's stack.
    bool buildPage();

private:
    const ParseNode* buildBody(const markup::Body& body);
    void addBody(const markup::Body& body, NodeChain& chain);
    void addStatements(const markup::Body& body, NodeChain& chain);
    void addText(const markup::Text* text, NodeChain& chain);

    // What each element adds to the chain that it stands in. `line` is where it ends.
    void add(const markup::Remove&, int, NodeChain&) {}
    void add(const markup::Comment&, int, NodeChain&) {}
    void add(const markup::Language&, int, NodeChain&) {}
    void add(const markup::Debug&, int line, NodeChain& chain);
    void add(const markup::Break&, int line, NodeChain& chain);
    void add(const markup::Throw&, int line, NodeChain& chain);
    void add(const markup::TextBlock& element, int, NodeChain& chain);
    void add(const markup::Hidden& element, int, NodeChain& chain);
    void add(const markup::VarsBlock& element, int, NodeChain& chain);
    void add(const markup::Insertion& element, int, NodeChain& chain);
    void add(const markup::Try& element, int line, NodeChain& chain);
    void add(const markup::Choose& element, int line, NodeChain& chain);
    void add(const markup::Include& element, int line, NodeChain& chain);
    void add(const markup::EvalInclude& element, int line, NodeChain& chain);
    void add(const markup::EvalBlock&, int line, NodeChain& chain);
    void add(const markup::SetVariable& element, int, NodeChain& chain);
    void add(const markup::Foreach& element, int line, NodeChain& chain);
    void add(const markup::FunctionDefinition& element, int line, NodeChain&);
    void add(const markup::Return& element, int line, NodeChain& chain);

    WhenStatement* buildWhen(const markup::Branch& branch);
    IncludeOptions buildOptions(const markup::IncludeAttributes& attributes);
    IncludeStatement* buildInclude(const markup::Expression& url, IncludeOptions options);

    const markup::ParsedPage& m_page;
    RootParseNode& m_root;
    ExpressionBuilder m_expressions;
    NodeChain m_functions;
};

} // namespace VCX::ESI
