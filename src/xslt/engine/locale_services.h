#pragma once

// Sorting and number formatting through ICU. Each transformation has its own of both; what is costly to make is made
// when it is first needed.

#include "xslt/engine/budget.h"

#include <xalanc/ICUBridge/ICUBridgeCollationCompareFunctor.hpp>
#include <xalanc/ICUBridge/ICUFormatNumberFunctor.hpp>

#include <optional>

namespace xslt {

/// Sorts as US English does, whatever the locale of the process, unless xsl:sort names a language.
class Collation final : public xalanc::XalanCollationServices::CollationCompareFunctor {
public:
    using CaseOrder = xalanc::XalanCollationServices::eCaseOrder;

    /// For start-up: makes the collator that all transformations share. False when ICU's data is missing.
    static bool initialize();

    explicit Collation(Budget& budget)
        : m_budget(budget)
    {
    }

    int operator()(const XMLCh* left, const XMLCh* right, CaseOrder caseOrder) const override;
    int operator()(const XMLCh* left, const XMLCh* right, const XMLCh* language, CaseOrder caseOrder) const override;

private:
    Budget& m_budget;
    mutable std::optional<xalanc::ICUBridgeCollationCompareFunctor> m_byLanguage;
};

/// `format-number()`.
class NumberFormat final : public xalanc::StylesheetExecutionContextDefault::FormatNumberFunctor {
public:
    void operator()(xalanc::XPathExecutionContext& context, double number, const xalanc::XalanDOMString& pattern,
                    const xalanc::XalanDecimalFormatSymbols* symbols, xalanc::XalanDOMString& result,
                    const xalanc::XalanNode* node, const xercesc::Locator* locator) const override;

private:
    mutable std::optional<xalanc::ICUFormatNumberFunctor> m_icu;
};

} // namespace xslt
