/*
 * Turns the source of a page into a tree of nodes. `buildTree` parses the source and records the
 * features it uses, then a `TreeBuilder` walks the syntax tree once. `statement` and `expression`
 * dispatch on the written form, and the `element` and `operand` overloads they reach build the
 * nodes, while `join` and `append` string together results that may be null. Two size counters
 * grow along the way, and `m_tooDeep`, once set anywhere in the walk, makes `reduce_tsipage` give
 * up the whole tree.
 */
#include "tsi/tree_builder.h"

#include "markup/messages.h"
#include "markup/syntax/parsed_page.h"
#include "tsi/nodes/break_parse_node.h"
#include "tsi/nodes/conditional_parse_node.h"
#include "tsi/nodes/debug_parse_node.h"
#include "tsi/nodes/eval_parse_node.h"
#include "tsi/nodes/for_each_parse_node.h"
#include "tsi/nodes/func_parse_node.h"
#include "tsi/nodes/keeps_parse_node.h"
#include "tsi/nodes/operator_parse_node.h"
#include "tsi/nodes/text_parse_node.h"
#include "tsi/nodes/user_functions.h"
#include "tsi/nodes/var_parse_node.h"
#include "tsi/nodes/when_parse_node.h"
#include "utils/debug_log.h"
#include "utils/system/native_stack.h"
#include "utils/text/format.h"

namespace OldTSI {

namespace {

using markup::Construct;
using Node = std::unique_ptr<ParseNode>;
using ValueNode = std::unique_ptr<BoolExpParseNode>;

/// Not `sizeof`: vcx-max-esi-iteration-size counts these bytes, and must admit the same loops in every build.
constexpr int64_t kNominalNodeSize = 100;

/// What a node holds beyond its own object and its text: child lists, names, buffers. Measured as the heap that cached
/// trees of pages of tags, of text and of expressions hold.
constexpr int64_t kHeapBytesPerNode = 30;

/// Evaluation recurses once for each level, and `1+1+1...` has as many levels as terms.
constexpr int kMaxExpressionDepth = 10000;

// Several constructs can share a feature, as `Set` and `Assign` do. `buildTree` goes through this
// table before it looks at the parse result, so a rejected page has its features recorded too.
constexpr std::pair<Construct, Feature> kRecordedConstructs[] = {
    {Construct::Choose_When, Feature::Choose},
    {Construct::Hidden, Feature::HiddenBlock},
    {Construct::Foreach_AnyForm, Feature::ForEach},
    {Construct::Set, Feature::Assign},
    {Construct::Assign, Feature::Assign},
    {Construct::Op_Any, Feature::RelationalExpression},
    {Construct::Keep_Func, Feature::FunctionCall},
    {Construct::Atomic_Func, Feature::FunctionCall},
    {Construct::Include_TtlWithoutUnit, Feature::TtlWithoutUnit},
};

/// One walk over the syntax tree. A function that builds a statement or a text gives null when nothing is left of it.
class TreeBuilder {
public:
    explicit TreeBuilder(const markup::ParsedPage& page)
        : m_page(page)
    {
    }

    // To be called once for a builder: it moves `m_functions` out, and neither the counters nor
    // `m_tooDeep` are reset.
    std::optional<Tree> reduce_tsipage(TsiDebug& messages);

private:
    template <class Made, class... Arguments>
    std::unique_ptr<Made> make(Arguments&&... arguments)
    {
        // A node has to be made through here to be counted. For a text of 20 bytes `m_size` grows
        // by 100 here and by 20 in `makeBufferStack`, 120 in all, while `m_heldBytes` takes the
        // real size of the class, 30 more, and the same 20.
        m_size += kNominalNodeSize;
        m_heldBytes += static_cast<int64_t>(sizeof(Made)) + kHeapBytesPerNode;
        return std::make_unique<Made>(std::forward<Arguments>(arguments)...);
    }

    std::unique_ptr<KeepsParseNode> sequence(Node first, Node second);
    Node join(Node first, Node second);
    Node append(Node list, Node item);
    Node orEmpty(Node node);

    std::string_view name(const markup::Text& text);
    BufferStack makeBufferStack(const markup::Text& text);
    ValueNode makeTextNode(const markup::Text* text);
    ValueNode reduce_tagOpenAndClose(const markup::Text* text);

    Node statements(const markup::Body& body);
    Node body(const markup::Body& body);
    Node block(const markup::Body& body);
    Node statement(const markup::Statement& statement);
    // This form and the next two leave nothing in the tree, so `statement` gives just the text
    // before the tag, or null.
    Node element(const markup::Remove&, int) { return nullptr; }
    Node element(const markup::Language&, int) { return nullptr; }
    Node element(const markup::Throw&, int) { return nullptr; }
    // An empty text rather than null, so that a page which opens with a comment still counts as
    // having markup in `reduce_tsipage`.
    Node element(const markup::Comment&, int) { return make<TextParseNode>(); }
    Node element(const markup::Debug&, int) { return make<DebugParseNode>(); }
    Node element(const markup::Break&, int line) { return make<BreakParseNode>(line); }
    Node element(const markup::Insertion& insertion, int) { return expression(insertion.expression); }
    Node element(const markup::Return& exit, int line) { return make<ReturnParseNode>(line, expression(exit.value)); }
    Node element(const markup::TextBlock& block, int);
    Node element(const markup::Hidden& hidden, int);
    Node element(const markup::VarsBlock& vars, int);
    Node element(const markup::EvalBlock& block, int);
    Node element(const markup::SetVariable& set, int);
    Node element(const markup::Try& structure, int line);
    Node element(const markup::Choose& structure, int line);
    Node element(const markup::Include& include, int line);
    Node element(const markup::EvalInclude& eval, int);
    Node element(const markup::Foreach& loop, int line);
    Node element(const markup::FunctionDefinition& function, int line);

    Node when(const markup::Branch& branch);
    Node assignment(const markup::Assignment& assignment, SetVarParseNode::Target target);
    std::unique_ptr<IncludeParseNode> fill_include_data(const markup::Expression& url,
                                                        const markup::IncludeAttributes& written, Node params,
                                                        IncludeParseNode::Purpose purpose);

    // Gives null only for null. A written expression yields a node even when it is too deep, and
    // callers such as `when` dereference it without a check.
    ValueNode expression(const markup::Expression* expression);
    ValueNode operand(const markup::StringLiteral& literal, int);
    ValueNode operand(const markup::NumberLiteral& literal, int)
    {
        return make<NumParseNode>(makeBufferStack(*literal.digits));
    }
    ValueNode operand(const markup::VariableReference& reference, int line);
    ValueNode operand(const markup::Call& call, int line);
    ValueNode operand(const markup::ListLiteral& list, int line);
    ValueNode operand(const markup::DictionaryLiteral& dictionary, int line);
    ValueNode operand(const markup::Operation& operation, int line);
    ValueNode operand(const markup::Texts& texts, int);
    ValueNode itemsNode(FuncParseNode::Kind kind, std::string_view name, const markup::Items& items, int line);

    const markup::ParsedPage& m_page;
    // Null until the first function definition is met.
    std::unique_ptr<NamespaceParseNode> m_functions;
    int64_t m_size = 0; ///< Nominal, of all that has been built, less the functions: loops take their bodies' from it.
    // Estimate for everything built, functions included; it leaves with the tree.
    int64_t m_heldBytes = 0;
    // Set when the stack runs low or an expression is too deep, and never cleared.
    bool m_tooDeep = false;
};

std::optional<Tree> TreeBuilder::reduce_tsipage(TsiDebug& messages)
{
    const markup::Body& page = m_page.body();
    Node root = statements(page);
    // The walk goes on after the flag is set, with nulls and placeholders for what it skipped, so
    // the tree has gaps and is thrown away.
    if (m_tooDeep)
        return std::nullopt;

    // Has to be asked before the trailing text is appended, since after that the root is no longer
    // null.
    if (!root && page.trailingText)
        messages.addMsg(TsiDebug::Section::Eval, TsiDebug::Severity::Info, markup::Message::kNoMarkup);
    // On a page of text alone `append` returns the text node itself, and the root is then a text.
    root = append(std::move(root), makeTextNode(page.trailingText));
    // The definitions are complete only after the whole walk. If there are any, they and the rest
    // go into a new outer sequence; if there are none, the root stays as it is.
    root = join(std::move(m_functions), std::move(root));
    // A page whose statements all came to nothing, such as a lone `Remove`, gets an empty text as
    // its root. An empty page keeps a null root, yet still returns a `Tree`.
    if (!root && !page.statements.empty())
        root = make<TextParseNode>();
    return Tree{std::move(root), m_heldBytes};
}

// Makes a node in any case, even when one or both of the arguments are null; a function definition
// counts on that.
std::unique_ptr<KeepsParseNode> TreeBuilder::sequence(Node first, Node second)
{
    auto both = make<KeepsParseNode>();
    both->addChild(std::move(first));
    both->addChild(std::move(second));
    return both;
}

/// A new sequence when there are both, else the one that there is.
Node TreeBuilder::join(Node first, Node second)
{
    if (first && second)
        return sequence(std::move(first), std::move(second));
    return first ? std::move(first) : std::move(second);
}

/// The same, but a `list` that is a sequence already is extended.
Node TreeBuilder::append(Node list, Node item)
{
    // For items a, b and c, a stays alone, b makes the sequence (a, b), and c is added to it. A
    // long list thus stays flat instead of gaining a level for each statement. A first item that
    // is itself a sequence is extended in the same way.
    if (!list || list->getNodeType() != NodeType::Keeps)
        return join(std::move(list), std::move(item));
    list->addChild(std::move(item));
    return list;
}

Node TreeBuilder::orEmpty(Node node)
{
    // For places that need a node even when nothing was written there.
    return node ? std::move(node) : make<KeepsParseNode>();
}

std::string_view TreeBuilder::name(const markup::Text& text)
{
    // Charges the bytes of a name, which nodes such as `InsertVarParseNode` copy into a string of
    // their own. A second call for the same name would count it twice.
    m_size += std::ssize(text.bytes);
    m_heldBytes += std::ssize(text.bytes);
    return text.bytes;
}

BufferStack TreeBuilder::makeBufferStack(const markup::Text& text)
{
    // The length is charged in full, although the text shares the blocks of the page.
    m_size += std::ssize(text.bytes);
    m_heldBytes += std::ssize(text.bytes);
    return std::move(*m_page.share(text));
}

ValueNode TreeBuilder::makeTextNode(const markup::Text* text)
{
    // Null means that no text was written; one that is present but empty still gets a node.
    return text ? make<TextParseNode>(makeBufferStack(*text)) : nullptr;
}

/// The text before a tag.
ValueNode TreeBuilder::reduce_tagOpenAndClose(const markup::Text* text)
{
    if (text) {
        // A text without a place in the page is logged with offset -1.
        DEBUG_VERBOSE(TSIPROCESSOR, "Tag Open/Close: creating a text node nStartOffset: %d nTokenLen: %d\n",
                      text->pageOffset ? static_cast<int>(*text->pageOffset) : -1,
                      static_cast<int>(text->bytes.size()));
    }
    return makeTextNode(text);
}

/// Without the text after the last of them.
Node TreeBuilder::statements(const markup::Body& body)
{
    Node list;
    for (const markup::Statement& written : body.statements)
        list = append(std::move(list), statement(written));
    return list;
}

Node TreeBuilder::body(const markup::Body& body)
{
    Node list = statements(body);
    return append(std::move(list), reduce_tagOpenAndClose(body.trailingText));
}

/// Text alone is still put into a sequence: a root that is a text stands for a page without markup.
Node TreeBuilder::block(const markup::Body& body)
{
    Node list = statements(body);
    return body.trailingText ? append(orEmpty(std::move(list)), reduce_tagOpenAndClose(body.trailingText))
                             : std::move(list);
}

Node TreeBuilder::statement(const markup::Statement& statement)
{
    // Nested blocks recurse through here, so the stack is checked at each statement. Returning
    // null keeps the walk from going deeper on this branch.
    if (stackIsLow()) {
        m_tooDeep = true;
        return nullptr;
    }
    Node preText = reduce_tagOpenAndClose(statement.preText);
    // The text is enough to stand for the statement, so no empty node is put beside it.
    if (preText && std::holds_alternative<markup::Comment>(statement.form))
        return preText;
    // Overload resolution picks the builder, so a form added to the variant needs an `element`
    // that accepts it.
    Node built = std::visit([&](const auto& form) { return element(form, statement.line); }, statement.form);
    return join(std::move(preText), std::move(built));
}

Node TreeBuilder::element(const markup::TextBlock& block, int)
{
    DEBUG_VERBOSE(TSIPROCESSOR, "got a TEXT block.\n");
    return reduce_tagOpenAndClose(block.text);
}

Node TreeBuilder::element(const markup::Hidden& hidden, int)
{
    DEBUG_VERBOSE(TSIPROCESSOR, "got a HIDDEN block.\n");
    return block(hidden.body);
}

Node TreeBuilder::element(const markup::VarsBlock& vars, int)
{
    DEBUG_VERBOSE(TSIPROCESSOR, "got a VARS block.\n");
    return block(vars.body);
}

Node TreeBuilder::element(const markup::EvalBlock& block, int)
{
    DEBUG_VERBOSE(TSIPROCESSOR, "got a block EVAL.\n");
    return make<EvalParseNode>(makeBufferStack(*block.source));
}

Node TreeBuilder::element(const markup::SetVariable& set, int)
{
    return assignment(*set.assignment, SetVarParseNode::Target::Variable);
}

Node TreeBuilder::assignment(const markup::Assignment& assignment, SetVarParseNode::Target target)
{
    // The value can come from the expression, from the text in the body or from both. An
    // expression `x` with the body text `abc` gives a sequence of the two, in that order; either
    // one alone is used without a sequence around it.
    ValueNode value = expression(assignment.value);
    if (ValueNode trailingText = reduce_tagOpenAndClose(assignment.bodyText))
        value = value ? sequence(std::move(value), std::move(trailingText)) : std::move(trailingText);
    return make<SetVarParseNode>(assignment.line, name(*assignment.name), expression(assignment.key), std::move(value),
                                 target);
}

/// Text around the branches is dropped.
Node TreeBuilder::element(const markup::Try& structure, int line)
{
    using enum ConditionalParseNode::Kind;
    auto conditional = make<ConditionalParseNode>(line, structure.except ? TryWithExcept : TryWithoutExcept);
    // `orEmpty` is needed because error handling is set on the node right away. An empty `except`
    // gets a node as well, so the conditional has the second child that its kind announces.
    Node attempt = orEmpty(body(structure.attempt->body));
    attempt->setInternalErrorHandling();
    conditional->addChild(std::move(attempt));
    if (structure.except)
        conditional->addChild(orEmpty(body(structure.except->body)));
    return conditional;
}

/// Text around the branches is dropped, but what stands before `otherwise` belongs to it.
Node TreeBuilder::element(const markup::Choose& structure, int line)
{
    // The branches become children in the order written, with `otherwise` last and no
    // `WhenParseNode` around it, since it has no test.
    auto conditional = make<ConditionalParseNode>(line, ConditionalParseNode::Kind::Choose);
    for (const markup::Branch& branch : structure.whens)
        conditional->addChild(when(branch));
    if (const markup::Branch* otherwise = structure.otherwise) {
        Node preText = reduce_tagOpenAndClose(otherwise->preText);
        conditional->addChild(join(std::move(preText), body(otherwise->body)));
    }
    return conditional;
}

Node TreeBuilder::when(const markup::Branch& branch)
{
    ValueNode test = expression(branch.test);
    // The cast relies on a node of type `BoolExp` being an `OperatorParseNode`. For a test of
    // another type, such as a plain reference, the match name is dropped.
    if (branch.matchName && test->getNodeType() == NodeType::BoolExp)
        static_cast<OperatorParseNode&>(*test).setMatchName(branch.matchName->bytes);
    auto node = make<WhenParseNode>(branch.line, std::move(test));
    node->addChild(body(branch.body));
    return node;
}

Node TreeBuilder::element(const markup::Include& include, int line)
{
    constexpr auto purpose = IncludeParseNode::Purpose::Fragment;
    const markup::IncludeAttributes& attributes = *include.attributes;
    Node params;
    for (const markup::Assignment& param : include.params)
        params = append(std::move(params), assignment(param, SetVarParseNode::Target::IncludeParameter));
    Node source = fill_include_data(*attributes.src, attributes, std::move(params), purpose);
    // Without `alt` or `continueOnError` the include stands alone, and internal error handling is
    // not set on it.
    if (!attributes.alt && !attributes.continueOnError)
        return source;

    auto alternatives = make<ConditionalParseNode>(line, ConditionalParseNode::Kind::Alternatives);
    // With both attributes the children are the source, the `alt` include and an empty text, in
    // this order. Only the source is marked for internal error handling, and only it received the
    // parameters; the two includes share the other attributes.
    source->setInternalErrorHandling();
    alternatives->addChild(std::move(source));
    if (attributes.alt)
        alternatives->addChild(fill_include_data(*attributes.alt, attributes, nullptr, purpose));
    if (attributes.continueOnError)
        alternatives->addChild(make<TextParseNode>());
    return alternatives;
}

/// `alt` and `onerror` have no effect here.
Node TreeBuilder::element(const markup::EvalInclude& eval, int)
{
    DEBUG_VERBOSE(TSIPROCESSOR, "got a closed EVAL.\n");
    return make<EvalParseNode>(
        fill_include_data(*eval.attributes->src, *eval.attributes, nullptr, IncludeParseNode::Purpose::EvalSource));
}

std::unique_ptr<IncludeParseNode> TreeBuilder::fill_include_data(const markup::Expression& url,
                                                                 const markup::IncludeAttributes& written, Node params,
                                                                 IncludeParseNode::Purpose purpose)
{
    IncludeAttributes attributes;
    attributes.processing = expression(written.vcx);
    attributes.stylesheet = expression(written.stylesheet);
    attributes.method = expression(written.method);
    attributes.entity = expression(written.entity);
    // An empty `ttl` counts as not written and leaves the field at its default.
    if (!written.ttl.empty())
        attributes.ttl = written.ttl;
    attributes.maxwait = written.maxwait;
    attributes.noStore = written.noStore;

    const auto addHeaders = [&](const markup::Chain<markup::Expression>& headers, HeaderCommand::Command command) {
        for (const markup::Expression& header : headers)
            attributes.headers.push_back({command, expression(&header)});
    };
    // Whatever their order in the page, removals are listed first, then the headers to set, then
    // those to append. Within one kind the written order stays.
    addHeaders(written.removeHeaders, HeaderCommand::Command::Remove);
    addHeaders(written.setHeaders, HeaderCommand::Command::Set);
    addHeaders(written.appendHeaders, HeaderCommand::Command::Append);

    ValueNode source = expression(&url);
    DEBUG_VERBOSE(TSIPROCESSOR, "got src/alt \n");
    DEBUG_VERBOSE(TSIPROCESSOR, "%s node type\n", source->getNodeType() == NodeType::Text ? "text" : "include parse");
    // The node carries the line of the URL, which may differ from the line of the tag.
    return make<IncludeParseNode>(url.line, std::move(source), std::move(attributes), std::move(params), purpose);
}

Node TreeBuilder::element(const markup::Foreach& loop, int line)
{
    // The difference covers the body alone, so it has to be taken before `make` and the two loop
    // expressions add to `m_size`. A body of 20 bytes of text and a reference named `item` comes
    // to 120 for the text, 104 for the reference and 100 for the sequence around them, 324 in all.
    // A nested loop is part of the size of the outer one.
    const int64_t sizeBefore = m_size;
    ForEachParseNode::Body repeated{body(loop.body)};
    repeated.size = m_size - sizeBefore;
    return make<ForEachParseNode>(line, expression(loop.item), expression(loop.collection), std::move(repeated));
}

/// The definition moves to the head of the document. The text before the end tag stays where it stands.
Node TreeBuilder::element(const markup::FunctionDefinition& function, int line)
{
    const int64_t sizeBefore = m_size;
    // `statements` leaves out the text before the end tag, which is placed below. The body may not
    // be null, because `FuncDefParseNode::run` processes its child unconditionally.
    auto definition = make<FuncDefParseNode>(line, name(*function.name), orEmpty(statements(function.body)));
    if (!m_functions)
        m_functions = make<NamespaceParseNode>();
    m_functions->addName(std::move(definition));
    // Takes back what the definition added, and the namespace node the first time, so a function
    // written inside a loop does not raise that loop's size. `m_heldBytes` keeps them, as the
    // memory is used all the same.
    m_size = sizeBefore;
    // Built after the reset, so this text does count for an enclosing loop. The sequence is there
    // even without a text, and so a page with nothing but definitions counts as having markup.
    return sequence(reduce_tagOpenAndClose(function.body.trailingText), nullptr);
}

ValueNode TreeBuilder::expression(const markup::Expression* expression)
{
    if (!expression)
        return nullptr;
    // A depth of 10000 is still admitted, 10001 is not. The stack is checked besides, since an
    // expression may begin deep inside nested blocks.
    if (expression->depth > kMaxExpressionDepth || stackIsLow()) {
        m_tooDeep = true;
        // A placeholder, as callers dereference the result; it goes away with the rest of the
        // tree.
        return make<TextParseNode>();
    }
    return std::visit([&](const auto& form) { return operand(form, expression->line); }, expression->form);
}

ValueNode TreeBuilder::operand(const markup::StringLiteral& literal, int)
{
    if (!literal.text->bytes.empty()) {
        DEBUG_VERBOSE(TSIPROCESSOR, "AA atomic: STRING\n");
        DEBUG_VERBOSE(TSIPROCESSOR, "AA atomic: STRING: %.*s\n", FORMAT_VIEW(literal.text->bytes));
    }
    return makeTextNode(literal.text);
}

ValueNode TreeBuilder::operand(const markup::VariableReference& reference, int line)
{
    return make<InsertVarParseNode>(line, name(*reference.name), expression(reference.key),
                                    expression(reference.fallback));
}

ValueNode TreeBuilder::operand(const markup::Call& call, int line)
{
    return itemsNode(FuncParseNode::Kind::Call, name(*call.name), call, line);
}

ValueNode TreeBuilder::operand(const markup::ListLiteral& list, int line)
{
    return itemsNode(FuncParseNode::Kind::List, {}, list, line);
}

ValueNode TreeBuilder::operand(const markup::DictionaryLiteral& dictionary, int line)
{
    return itemsNode(FuncParseNode::Kind::Dictionary, {}, dictionary, line);
}

// The caller has already charged the name through `name`; lists and dictionaries pass an empty
// one.
ValueNode TreeBuilder::itemsNode(FuncParseNode::Kind kind, std::string_view name, const markup::Items& items, int line)
{
    std::vector<Expression> arguments;
    arguments.reserve(items.items.size);
    for (const markup::Expression& item : items.items)
        arguments.emplace_back(expression(&item));
    // With items the node reports the line of the first, without any the line of the construct
    // itself.
    return make<FuncParseNode>(items.items.empty() ? line : items.firstItemLine, kind, name, std::move(arguments));
}

ValueNode TreeBuilder::operand(const markup::Operation& operation, int line)
{
    return make<OperatorParseNode>(line, operation.op, expression(operation.left), expression(operation.right));
}

/// A single piece stays what it is, so a lone reference keeps its value's type.
ValueNode TreeBuilder::operand(const markup::Texts& texts, int)
{
    // A lone piece with text before it does not qualify: it becomes a sequence of that text and
    // the piece.
    if (texts.pieces.size == 1 && !texts.pieces.first->preText)
        return expression(texts.pieces.first);
    auto pieces = make<KeepsParseNode>();
    for (const markup::Expression& piece : texts.pieces) {
        if (&piece != texts.pieces.first)
            DEBUG_VERBOSE(TSIPROCESSOR, "texts: texts text\n");
        // Two pieces with the texts `a` and `b` before them give four children: `a`, the first
        // piece, `b`, the second piece.
        pieces->addChild(makeTextNode(piece.preText));
        pieces->addChild(expression(&piece));
    }
    return pieces;
}

} // namespace

std::optional<Tree> buildTree(const BufferStack& source, RequestManager& request)
{
    // Has to outlive the builder, which keeps a reference to it.
    const markup::ParsedPage page(source, markup::Dialect::FirstGeneration, request.debug());
    for (const auto& [construct, feature] : kRecordedConstructs) {
        if (page.constructs().has(construct))
            request.features().set(feature);
    }
    // The caller gets the same empty result for a page that was not accepted and for one that is
    // too deep. An accepted page without content differs from both: it gives a `Tree` whose root
    // is null.
    if (page.result() != markup::ParseResult::Accepted)
        return std::nullopt;
    return TreeBuilder(page).reduce_tsipage(request.debug());
}

} // namespace OldTSI
