/*
 * Carries out the grammar's actions: `parse` gives control to `markup_parse`, which gets this
 * object to draw tokens from and to build nodes with. Nodes are made in the arena from the bottom
 * up, taking the scanner's current line, and expressions also keep the depth of the tree beneath
 * them. A failed check travels up as null or false after its message has been given.
 */
#include "markup/syntax/parser.h"

#include "markup/syntax/grammar.h"

#include <algorithm>
#include <utility>

namespace markup {

// The tag collectors report through this object as a `ParseLog`, a base that is complete before
// any member is built.
Parser::Parser(Scanner& scanner, Dialect dialect, Arena& arena, MessageSink& messages)
    : ParseLog(scanner, messages)
    , m_scanner(scanner)
    , m_dialect(dialect)
    , m_arena(arena)
    , m_includeTag(dialect, arena, *this)
    , m_setTag(dialect, *this)
{
}

ParseResult Parser::parse()
{
    // The cast relies on the grammar's return codes being the numbers fixed in `ParseResult`.
    return static_cast<ParseResult>(markup_parse(*this));
}

Token Parser::nextToken()
{
    const Token token = m_scanner.next();
    // The end token brings the text after the last statement. No statement follows to take it as
    // its `preText`, so it is saved here.
    if (token.kind == TOKEN_END)
        m_page.trailingText = token.text;
    return token;
}

bool Parser::enterFunction()
{
    // The old flag decides: false lets the function begin, true reports a nested one. The flag is
    // set either way.
    return !std::exchange(m_inFunction, true) || fail(SyntaxMessage::NestedFunction);
}

Statement* Parser::statement(Construct construct, const Text* preText, const decltype(Statement::form)& form)
{
    note(construct);
    return m_arena.make(Statement{form, preText, m_scanner.line()});
}

Statement* Parser::insertion(Construct construct, Expression* expression)
{
    // The text before the expression moves to the statement; left on both, it would belong to the
    // page twice.
    return statement(construct, std::exchange(expression->preText, nullptr), Insertion{expression});
}

Statement* Parser::include(const Text* preText, Chain<Assignment> params)
{
    // `finish` has already given the message when it returns null, so null is simply passed on.
    const IncludeAttributes* attributes = m_includeTag.finish();
    return attributes ? statement(Construct::Include, preText, Include{attributes, params}) : nullptr;
}

Statement* Parser::evalInclude(const Text* preText)
{
    const IncludeAttributes* attributes = m_includeTag.finish();
    return attributes ? statement(Construct::Eval, preText, EvalInclude{attributes}) : nullptr;
}

Statement* Parser::setVariable(Construct construct, const Text* preText, const Expression* body, const Text* bodyText)
{
    note(construct); // Also for a tag that is refused.
    const Assignment* assignment = place(m_setTag.finishSet(body, bodyText));
    return assignment ? statement(construct, preText, SetVariable{assignment}) : nullptr;
}

Assignment* Parser::param()
{
    note(Construct::Include_Params);
    return place(m_setTag.finishParam());
}

Branch* Parser::branch(Construct construct, const Text* preText, const Body& body, const Expression* test,
                       const Text* matchName)
{
    note(construct);
    return m_arena.make(Branch{preText, test, matchName, body, m_scanner.line()});
}

Expression* Parser::leaf(Construct construct, const decltype(Expression::form)& form)
{
    note(construct);
    return expression(form);
}

Expression* Parser::operation(Construct construct, Operator op, const Expression* left, const Expression* right)
{
    note(construct);
    note(Construct::Op_Any);
    Expression* made = expression(Operation{op, left, right});
    // An operator with one operand has a null `right`, which `placeAbove` ignores.
    placeAbove(*made, left);
    placeAbove(*made, right);
    return made;
}

Expression* Parser::reference(const Text* name, const Expression* key)
{
    Expression* made = expression(VariableReference{name, key});
    placeAbove(*made, key);
    return made;
}

Expression* Parser::withFallback(Expression* reference, const Expression* fallback)
{
    // The reference exists before its fallback is known, so its depth is brought up to date again
    // here. `expression` must hold a `VariableReference`, or `std::get` throws.
    std::get<VariableReference>(reference->form).fallback = fallback;
    placeAbove(*reference, fallback);
    return reference;
}

Expression* Parser::texts(Expression* firstPiece)
{
    // Starts with no pieces, so that the first one is added and counted in the depth like the
    // rest.
    return appendPiece(expression(Texts{}), firstPiece);
}

Expression* Parser::appendPiece(Expression* texts, Expression* piece)
{
    std::get<Texts>(texts->form).pieces.append(piece);
    placeAbove(*texts, piece);
    return texts;
}

// Moves the line from where the first piece was read to where the scanner is now.
Expression* Parser::endingHere(Expression* texts)
{
    texts->line = m_scanner.line();
    return texts;
}

Items* Parser::appendItem(Items* items, Expression* item)
{
    // Must come before the append, after which the list is no longer empty.
    if (items->items.empty())
        items->firstItemLine = m_scanner.line();
    items->items.append(item);
    return items;
}

Expression* Parser::expression(const decltype(Expression::form)& form)
{
    return m_arena.make(Expression{form, m_scanner.line(), 1});
}

Assignment* Parser::place(const std::optional<Assignment>& assignment)
{
    // Lets callers pass on the result of a tag check directly: no assignment gives null.
    if (!assignment)
        return nullptr;
    Assignment* placed = m_arena.make(*assignment);
    placed->line = m_scanner.line();
    return placed;
}

// Keeps a parent at least one level above its child. In `1 + 2 * 3` the numbers have depth 1, the
// product 2 and the sum 3. Nodes further up are not revisited, so a child must be finished before
// it is attached.
void Parser::placeAbove(Expression& parent, const Expression* child)
{
    if (child)
        parent.depth = std::max(parent.depth, child->depth + 1);
}

} // namespace markup
