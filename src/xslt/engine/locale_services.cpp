/*
 * Compares sort keys and formats numbers through ICU. Default-order comparisons share one collator
 * made at start-up, while a named language or a special case order goes to a functor that each
 * `Collation` builds on first use. Number formatting is put off in the same way.
 */
#include "xslt/engine/locale_services.h"

#include <unicode/coll.h>

namespace xslt {
namespace {

constexpr const XMLCh* kDefaultLanguage = u"en_US";

/// Never freed. Comparing does not change it.
const icu::Collator* defaultCollator = nullptr;

} // namespace

bool Collation::initialize()
{
    UErrorCode status = U_ZERO_ERROR;
    defaultCollator = icu::Collator::createInstance(icu::Locale::getUS(), status);
    return defaultCollator != nullptr;
}

int Collation::operator()(const XMLCh* left, const XMLCh* right, CaseOrder caseOrder) const
{
    // The shared collator knows one case order. Other orders, or a missing collator, take the path
    // by language.
    if (caseOrder != xalanc::XalanCollationServices::eDefault || !defaultCollator)
        return (*this)(left, right, kDefaultLanguage, caseOrder);
    // A long sort spends its time in comparisons, so each one looks at the budget; the branch
    // above does so in the overload it calls.
    m_budget.check();
    constexpr int32_t kUpToNul = -1;
    UErrorCode status = U_ZERO_ERROR;
    return defaultCollator->compare(left, kUpToNul, right, kUpToNul, status);
}

int Collation::operator()(const XMLCh* left, const XMLCh* right, const XMLCh* language, CaseOrder caseOrder) const
{
    m_budget.check();
    if (!m_byLanguage)
        m_byLanguage.emplace(m_budget, /* fCacheCollators */ true);
    return (*m_byLanguage)(left, right, language, caseOrder);
}

void NumberFormat::operator()(xalanc::XPathExecutionContext& context, double number,
                              const xalanc::XalanDOMString& pattern, const xalanc::XalanDecimalFormatSymbols* symbols,
                              xalanc::XalanDOMString& result, const xalanc::XalanNode* node,
                              const xercesc::Locator* locator) const
{
    // Made with the memory manager of the first call's context; later calls reuse it, whichever
    // context they bring.
    if (!m_icu)
        m_icu.emplace(context.getMemoryManager());
    (*m_icu)(context, number, pattern, symbols, result, node, locator);
}

} // namespace xslt
