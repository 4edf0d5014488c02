#pragma once

#include "esi/runtime/context_stack.h"
#include "esi/runtime/include_request.h"
#include "esi/tree/binary_expressions.h"
#include "esi/tree/include_statement.h"
#include "esi/tree/root_parse_node.h"
#include "esi/tree/statements.h"
#include "markup/page_processor.h"
#include "pyemul/values.h"
#include "req_manager/url/url.h"

namespace VCX::ESI {

class ESIFeatures;

/// Runs the tree of one page, on its request's worker.
///
/// Statements run on a stack of frames of its own, so that a run can stop to wait for the source of an eval, and so
/// that an include that fails long after its attempt has ended can still enter the except branch, through a copy.
/// The processor owns all that a running child request refers to, and must outlive the children.
class ESIProcessor : public PooledObject<ESIProcessor> {
public:
    enum class Status {
        StatusComplete, ///< The run has reached its end, or the page has failed.
        StatusSuspended ///< It waits for the include of an eval: keep the stack, and process it when that has reported.
    };

    /// `features` records the built-in functions that are called. All three must outlive the processor.
    ESIProcessor(markup::PageProcessor& request, const RootParseNode& root, ESIFeatures& features);

    /// The stack that runs the page from its start.
    std::unique_ptr<ContextStack> createContextStack();

    /// Runs `stack` on from where it stands. If the page has failed by the end, its status is 500.
    Status process(ContextStack& stack);

    /// Fails the page: no further statement runs. `text` is kept, and goes to the debug log at detail level.
    void setError(std::string_view text);
    bool isError() const { return !m_errors.empty(); }
    std::size_t getNumErrors() const { return m_errors.size(); }
    /// Empty for an index beyond the last error.
    std::string_view getErrorDescription(std::size_t index) const;
    /// Lets statements run again. The request stays failed.
    void clearError() { m_errors.clear(); }

    /// Turns debugging on for the request, if the metadata lets a page do that.
    void setDebugging(bool on);

    TsiDebug& getDebug() const { return m_rm.debug(); }
    bool isSingleByte() const { return m_root.isSingleByteEncoding(); }

    /// The page's text, once; null when a failure has stopped the run before the root's end.
    std::unique_ptr<BufferStack> detatchOutputStream();
    /// Appends a line for each of the page's own variables, unless a failure has stopped the run before the root's end.
    void outputNamespaceVariables(std::string& listing) const;

private:
    /// What the run does after a visit to a statement.
    enum class Flow {
        Done, ///< Goes on to the frame's next statement.
        GoOn, ///< Goes on with the frame that is on top now, where it stands.
        Suspend,
        EndRun,
    };

    /// An include with its attributes evaluated.
    struct Fetch {
        std::string url;
        int line;
        Include include;
    };

    using Section = TsiDebug::Section;
    using Severity = TsiDebug::Severity;

    // statement_evaluation.cpp
    Flow step(ContextStack& stack);
    Flow visit(const ParseNode& node, ContextStack& stack);
    Flow runRoot(ContextStack& stack);
    Flow runChoose(const ConditionalStatement& choose, ContextStack& stack);
    Flow runReturn(const ReturnStatement& statement, ContextStack& stack);
    bool testWhen(const WhenStatement& when, NamespaceContext& scope);
    void insertValue(const Expression& expression, Context& frame);
    static Flow runBody(const ParseNode* body, ContextStack& stack);

    // loop_evaluation.cpp
    Flow runForeach(const ForeachStatement& statement, ContextStack& stack);
    Flow runBreak(ContextStack& stack);
    std::unique_ptr<Loop> startLoop(const ForeachStatement& statement, Context& frame);
    bool countIteration(const Loop& loop);

    // try_evaluation.cpp
    Flow runTry(const TryStatement& statement, ContextStack& stack);
    Flow enterAttempt(const TryStatement& statement, ContextStack& stack);
    Flow enterExcept(const TryStatement& statement, ContextStack& stack);
    Flow rethrow(const TryStatement& statement, ContextStack& stack);
    Flow esithrow(ContextStack& stack);
    Flow esithrow_uncatchable(ContextStack& stack, std::string_view text);
    void discardTryOutput(Context& frame, std::unique_ptr<OutputStream> replacement);

    // include_evaluation.cpp
    Flow runInclude(const IncludeStatement& statement, ContextStack& stack);
    Flow runEval(const EvalStatement& eval, ContextStack& stack);
    Flow fetchEvalSource(const IncludeStatement& statement, ContextStack& stack);
    Flow runEvalSource(ContextStack& stack);
    std::optional<Fetch> describeFetch(const IncludeStatement& statement, NamespaceContext& scope);
    void addHeadersAndVariables(const IncludeOptions& options, NamespaceContext& scope, Include& include);
    IncludeRequest* process_include(Fetch fetch);

    // expression_evaluation.cpp. A null result is "no value", which is not `Py_None`.
    Ref<DObject> process_expression(const Expression* expression, NamespaceContext& scope);
    Ref<DObject> process_identifier(const IdentifierExpression& identifier, NamespaceContext& scope);
    Ref<DObject> evaluateOperatorChain(const BinaryExpression& outermost, NamespaceContext& scope);
    Ref<DObject> evaluateUnary(const UnaryExpression& unary, NamespaceContext& scope);
    Ref<DList> evaluateList(const ListExpression& list, NamespaceContext& scope);
    Ref<DDict> evaluateDictionary(const DictionaryExpression& dictionary, NamespaceContext& scope);
    Ref<DString> evaluateText(const TextExpression& text, NamespaceContext& scope);
    /// The text form of the expression's value; none without an expression or a value.
    std::optional<std::string> evaluateToText(const Expression* expression, NamespaceContext& scope);
    void assign(const AssignmentExpression& assignment, NamespaceContext& scope);

    // call_evaluation.cpp
    Ref<DObject> evaluateCall(const FunctionExpression& call, NamespaceContext& scope);
    Ref<DObject> callUserFunction(const FunctionDefStatement& function, Ref<DList> arguments, NamespaceContext& scope);
    Ref<DObject> callBuiltIn(const FunctionExpression& call, const DList& arguments, NamespaceContext& scope);

    // esi_processor.cpp
    /// Fails the page for having used up a resource: from now on no expression has a value either.
    void abandon(std::string_view text);
    /// These two abandon the page when they return false.
    bool hasTimeLeft();
    bool mayEvaluate();
    /// One count serves all the loops of the request.
    int32_t getIterCount() const { return m_rm.iterationCount(); }
    void incIterCount() { m_rm.countIteration(); }
    /// Keeps the tree, as its functions and the saved stacks of its includes may outlast the eval.
    const RootParseNode& addEvalParseTree(std::unique_ptr<const RootParseNode> root);
    /// The stream of the frame's try or loop, whose output may have to be taken back.
    OutputStream& openPlace(Context& frame);
    /// Ends that statement. The stream lives on only if an include has been started meanwhile.
    Flow closePlace(Context& frame);
    /// Takes a stream that stands in no other. It is kept if an include started since then may still write to it.
    void retireStream(std::unique_ptr<OutputStream> stream, std::size_t includesBefore);

    markup::PageProcessor& m_rm;
    const RootParseNode& m_root;
    ESIFeatures& m_features;
    std::optional<Url> m_url; ///< The page's own; made for its first include.

    const int32_t m_maxFuncDepth;
    const int32_t m_maxIterCount;
    const int32_t m_maxIterSize;
    const bool m_noIteration;
    const bool m_noFunctionErrors;
    const bool m_legacyLogicalOperators;

    std::vector<std::string> m_errors;
    bool m_abandoned = false;
    bool m_rootFinished = false;
    int32_t m_funcDepth = 0;

    std::vector<std::unique_ptr<const RootParseNode>> m_evalTrees;
    NamespaceContext m_rootScope;
    OutputStream m_output;
    std::vector<std::unique_ptr<OutputStream>> m_cutStreams; ///< Outside the page, but includes may write to them.
    std::vector<std::unique_ptr<IncludeRequest>> m_includes;
};

} // namespace VCX::ESI
