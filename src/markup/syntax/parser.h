/*
 * Holds the state that the grammar's actions share during a parse: the open loops and function,
 * the tags being collected and the page's body. Attributes go into `includeTag()` or `setTag()`
 * first, and `include`, `evalInclude`, `setVariable` or `param` then takes them out as a node. The
 * `enter` and `leave` calls must be paired, because the `may` checks judge a statement by what is
 * open at that moment.
 */
#pragma once

#include "markup/syntax/include_tag.h"
#include "markup/syntax/parsed_page.h"
#include "markup/syntax/set_tag.h"

namespace markup {

/// One parse of one page: runs the grammar and holds what its actions call.
class Parser : public ParseLog {
public:
    /// The tree is made in `arena`.
    Parser(Scanner& scanner, Dialect dialect, Arena& arena, MessageSink& messages);

    ParseResult parse();

    /// The page, once it has been accepted.
    const Body& body() const { return m_page; }

    // The rest is for the grammar. False or null means that a check has failed and given its message.

    Token nextToken();
    // Fills one half of the page; `nextToken` fills in the trailing text when it meets the end.
    void finish(Chain<Statement> statements) { m_page.statements = statements; }

    IncludeTag& includeTag() { return m_includeTag; }
    SetTag& setTag() { return m_setTag; }

    // A count, since loops nest: after the inner of two loops ends the depth is 1, and `break` is
    // still allowed.
    void enterLoop() { ++m_loopDepth; }
    void leaveLoop() { --m_loopDepth; }
    bool enterFunction();
    // A flag is enough, because `enterFunction` refuses a function inside another.
    void leaveFunction() { m_inFunction = false; }
    // `||` reaches `fail` just when the condition is false, so a permitted statement gives no
    // message. The checks below work alike.
    bool mayBreak() { return m_loopDepth > 0 || fail(SyntaxMessage::BreakOutsideLoop); }
    bool mayReturn() { return m_inFunction || fail(SyntaxMessage::ReturnOutsideFunction); }
    bool mayEval() { return !m_inFunction || fail(SyntaxMessage::EvalInFunction); }
    // The first generation does not take such operands and gives the general syntax error.
    bool mayExtendOperand() { return m_dialect == Dialect::SecondGeneration || fail(SyntaxMessage::Error); }

    Statement* statement(Construct construct, const Text* preText, const decltype(Statement::form)& form);
    Statement* insertion(Construct construct, Expression* expression);
    Statement* include(const Text* preText, Chain<Assignment> params);
    Statement* evalInclude(const Text* preText);
    Statement* setVariable(Construct construct, const Text* preText, const Expression* body, const Text* bodyText);
    Assignment* param();
    Branch* branch(Construct construct, const Text* preText, const Body& body, const Expression* test = nullptr,
                   const Text* matchName = nullptr);

    Expression* leaf(Construct construct, const decltype(Expression::form)& form);
    // `right` stays null for an operator with one operand.
    Expression* operation(Construct construct, Operator op, const Expression* left, const Expression* right = nullptr);
    Expression* reference(const Text* name, const Expression* key);
    Expression* withFallback(Expression* reference, const Expression* fallback);
    Expression* texts(Expression* firstPiece);
    Expression* appendPiece(Expression* texts, Expression* piece);
    Expression* endingHere(Expression* texts);
    // Starts without a line; `appendItem` sets it with the first item.
    Items* items() { return m_arena.make<Items>(); }
    Items* appendItem(Items* items, Expression* item);

    /// A call, a list or a dictionary.
    template <class Form>
    Expression* withItems(const Form& form)
    {
        // The node begins at depth 1 and rises above its deepest item: items of depth 1 and 3 give
        // 4, and an empty list stays at 1.
        Expression* made = expression(form);
        for (const Expression& item : form.items)
            placeAbove(*made, &item);
        return made;
    }

private:
    // The common way to make an expression, which gives it its line and a depth of 1.
    Expression* expression(const decltype(Expression::form)& form);
    // Copies a checked assignment into the arena and stamps it with the current line; nothing in
    // gives null out.
    Assignment* place(const std::optional<Assignment>& assignment);
    static void placeAbove(Expression& parent, const Expression* child);

    // Held here as well because the reference in `ParseLog` is private to that class.
    Scanner& m_scanner;
    const Dialect m_dialect;
    Arena& m_arena;
    IncludeTag m_includeTag;
    SetTag m_setTag;
    int m_loopDepth = 0;
    bool m_inFunction = false;
    Body m_page{};
};

} // namespace markup
