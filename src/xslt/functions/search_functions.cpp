/*
 * Replaces XPath's `contains`, `substring-before`, `substring-after` and `translate` with versions
 * that check the budget inside their loops, so that work on long texts can be stopped midway. The
 * first three share one search and differ only in the function that turns the position found into
 * a result. The library's classes remain as bases and supply the messages for wrong argument
 * counts.
 */
#include "xslt/functions/search_functions.h"

#include "xslt/engine/budget.h"
#include "xslt/engine/strings.h"

#include <xalanc/XPath/FunctionContains.hpp>
#include <xalanc/XPath/FunctionSubstringAfter.hpp>
#include <xalanc/XPath/FunctionSubstringBefore.hpp>
#include <xalanc/XPath/FunctionTranslate.hpp>
#include <xalanc/XPath/XObjectFactory.hpp>
#include <xalanc/XPath/XPath.hpp>

namespace xslt {
namespace {

using xalanc::XalanNode;
using xalanc::XObjectFactory;
using xalanc::XObjectPtr;
using xalanc::XPathExecutionContext;
using Text = std::u16string_view;

// Works only in a context whose memory manager is the `Budget`; with another manager the cast
// throws `std::bad_cast`.
Budget& budgetOf(XPathExecutionContext& context)
{
    return dynamic_cast<Budget&>(context.getMemoryManager());
}

// Jumps between occurrences of the word's first unit and compares the whole word there. For `ab`
// in `aab` it tries 0, fails, and returns 1. An empty word matches at 0, as XPath requires, even
// in an empty text. The budget is checked after each false start.
std::size_t findWithin(Budget& budget, Text text, Text word)
{
    const Text initial = word.substr(0, 1);
    std::size_t at = text.find(initial);
    for (; at != text.npos && !text.substr(at).starts_with(word); at = text.find(initial, at + 1))
        budget.check();
    return at;
}

XObjectPtr stringOf(XObjectFactory& factory, Text text)
{
    // An empty view may carry a null data pointer, so it is not passed on.
    return text.empty() ? factory.createString(u"") : factory.createString(text.data(), text.size());
}

XObjectPtr contains(XObjectFactory& factory, Text text, std::size_t start, std::size_t)
{
    return factory.createBoolean(start != text.npos);
}

XObjectPtr substringBefore(XObjectFactory& factory, Text text, std::size_t start, std::size_t)
{
    return stringOf(factory, start == text.npos ? u"" : text.substr(0, start));
}

XObjectPtr substringAfter(XObjectFactory& factory, Text text, std::size_t start, std::size_t length)
{
    // For `=` in `key=val` the start is 3 and the length 1, which leaves `val`. A match lies
    // within the text, so the sum cannot pass its end.
    return stringOf(factory, start == text.npos ? u"" : text.substr(start + length));
}

/// Looks for its second argument in its first. `Library` says what is wrong with any other number of arguments.
template <class Library, auto answer>
class SearchFunction final : public Library {
public:
    using Library::execute;
    XObjectPtr execute(XPathExecutionContext& context, XalanNode*, XObjectPtr first, XObjectPtr second,
                       const xercesc::Locator*) const override
    {
        // Both views point into strings held by the arguments, which stay alive for the whole
        // call.
        const Text text = viewOf(first->str(context));
        const Text word = viewOf(second->str(context));
        return answer(context.getXObjectFactory(), text, findWithin(budgetOf(context), text, word), word.size());
    }

    Library* clone(xercesc::MemoryManager& memory) const override { return xalanc::XalanCopyConstruct(memory, *this); }
};

class FunctionTranslate final : public xalanc::FunctionTranslate {
public:
    using xalanc::FunctionTranslate::execute;
    XObjectPtr execute(XPathExecutionContext& context, XalanNode*, XObjectPtr text, XObjectPtr from, XObjectPtr to,
                       const xercesc::Locator*) const override
    {
        Budget& budget = budgetOf(context);
        const Text originals = viewOf(from->str(context));
        const Text replacements = viewOf(to->str(context));
        // Borrows a string from the context's cache, which avoids an allocation for each call.
        XPathExecutionContext::GetCachedString result(context);
        for (const char16_t original : viewOf(text->str(context))) {
            // Each unit costs a search through `originals`, so the budget is checked once per
            // unit.
            budget.check();
            // The first occurrence in `originals` decides, so later duplicates have no effect. A
            // unit without a counterpart is dropped: with `abc` and `AB`, `bar` becomes `BAr` and
            // `cab` becomes `AB`.
            if (const std::size_t at = originals.find(original); at == originals.npos)
                result.get().push_back(original);
            else if (at < replacements.size())
                result.get().push_back(replacements[at]);
        }
        return context.getXObjectFactory().createString(result);
    }

    FunctionTranslate* clone(xercesc::MemoryManager& memory) const override
    {
        return xalanc::XalanCopyConstruct(memory, *this);
    }
};

} // namespace

// Uses the standard names, so these versions take the place of the built-in ones for the whole
// process.
void installSearchFunctions()
{
    using xalanc::XPath;
    XPath::installFunction(u"contains", SearchFunction<xalanc::FunctionContains, contains>());
    XPath::installFunction(u"substring-before", SearchFunction<xalanc::FunctionSubstringBefore, substringBefore>());
    XPath::installFunction(u"substring-after", SearchFunction<xalanc::FunctionSubstringAfter, substringAfter>());
    XPath::installFunction(u"translate", FunctionTranslate());
}

} // namespace xslt
