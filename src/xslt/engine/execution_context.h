#pragma once

#include "xslt/engine/budget.h"
#include "xslt/engine/document_loader.h"
#include "xslt/engine/transform_host.h"

#include <xalanc/XSLT/StylesheetExecutionContextDefault.hpp>

#include <chrono>

namespace xslt {

/// The state of one transformation. The engine calls it at every turn, which is where the limits are kept: a call
/// that finds one reached throws a `Failure`. It owns no memory but the budget's.
class ExecutionContext final : public xalanc::StylesheetExecutionContextDefault {
    using Base = StylesheetExecutionContextDefault;

public:
    ExecutionContext(EngineParts& parts, Budget& budget, TransformHost& host, DocumentLoader& documents,
                     int depthLimit);

    TransformHost& host() { return m_host; }

    /// Times each xsl:apply-templates and writes that to `trace`.
    void profileTo(xalanc::PrintWriter& trace) { m_profile = &trace; }

    // Templates run in a loop, with these stacks in place of the native one.
    void pushCurrentTemplate(const xalanc::ElemTemplate* current) override;
    void popCurrentTemplate() override;
    void pushInvoker(const xalanc::ElemTemplateElement* invoker) override;
    void popInvoker() override;
    xalanc::XalanNode* getNextNodeToTransform() override;

    // Global variables and evaluate() recurse natively.
    const xalanc::XObjectPtr getVariable(const xalanc::XalanQName& name, const xercesc::Locator* locator) override;
    const xalanc::XObjectPtr extFunction(const xalanc::XalanDOMString& uri, const xalanc::XalanDOMString& name,
                                         xalanc::XalanNode* node, const XObjectArgVectorType& arguments,
                                         const xercesc::Locator* locator) override;

    // One expression can run for ever, but not without calling one of these or reading one of the lists.
    xalanc::MutableNodeRefList* borrowMutableNodeRefList() override;
    bool returnMutableNodeRefList(xalanc::MutableNodeRefList* list) override;
    xalanc::XalanDOMString& getCachedString() override;
    bool isNodeAfter(const xalanc::XalanNode& first, const xalanc::XalanNode& second) const override;

    const xalanc::XObjectPtr endCreateXResultTreeFrag() override;

    // Some faulty stylesheets would leave the engine's stacks out of step.
    void pushSkipElementAttributes(bool nameIsIllegal) override;
    bool popSkipElementAttributes() override;
    void createUseAttributeSetIndexesOnStack() override;
    UseAttributeSetIndexes& getUseAttributeSetIndexes() override;
    void beginParams() override;
    void endParams() override;
    void pushParam(const xalanc::XalanQName& name, const xalanc::XObjectPtr& value) override;
    using Base::cloneToResultTree;
    void cloneToResultTree(const xalanc::XalanNode& node, xalanc::XalanNode::NodeType type, bool overrideStrip,
                           bool withAttributes, const xercesc::Locator* locator) override;

    xalanc::XalanDocument* parseXML(xercesc::MemoryManager&, const xalanc::XalanDOMString& url,
                                    const xalanc::XalanDOMString& base, xercesc::ErrorHandler*) const override;

private:
    using Clock = std::chrono::steady_clock;

    void descend(const char* cpuText);
    bool isProfiled(const xalanc::ElemTemplateElement* invoker) const;
    void profileBegin(const xalanc::ElemTemplateElement* element);
    void profileEnd(const xalanc::ElemTemplateElement* element);

    Budget& m_budget;
    TransformHost& m_host;
    DocumentLoader& m_documents;
    int m_depthLimit;
    int m_depth = 0;
    int m_openParamLists = 0;
    xalanc::XalanVector<xalanc::MutableNodeRefList*> m_spareLists{m_budget};
    xalanc::PrintWriter* m_profile = nullptr;
    xalanc::XalanVector<Clock::time_point> m_profileStarts{m_budget};
};

} // namespace xslt
