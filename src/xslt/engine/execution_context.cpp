/*
 * Holds the engine's state during a transformation and uses the engine's own callbacks to enforce
 * limits. Templates, invokers, variable lookups and extension functions share one depth counter,
 * raised in `descend` and lowered when each is done; smaller callbacks only check the budget.
 * Other overrides keep the library's paired stack operations in balance for stylesheets that would
 * upset them. Calls of `document()` are passed to the `DocumentLoader`, and profiling, when
 * switched on, brackets each xsl:apply-templates between the push and the pop of its invoker.
 */
#include "xslt/engine/execution_context.h"

#include "utils/text/format.h"
#include "xslt/engine/strings.h"
#include "xslt/engine/tree_walk.h"

#include <xalanc/PlatformSupport/PrintWriter.hpp>
#include <xalanc/XSLT/ElemTemplateElement.hpp>
#include <xalanc/XSLT/StylesheetConstructionContext.hpp>
#include <xalanc/XalanDOM/XalanDocumentFragment.hpp>

#include <limits>

namespace xslt {
namespace {

using xalanc::ElemTemplateElement;
using xalanc::XalanDOMString;
using xalanc::XalanNode;
using xalanc::XObjectPtr;
using Token = xalanc::StylesheetConstructionContext;

constexpr const char* kCpuInApplyTemplates = "CPU bound reached in xsl:apply-templates";
constexpr const char* kCpuInCallTemplate = "CPU bound reached in xsl:call-template";
constexpr const char* kCpuInForEach = "CPU bound reached in xsl:for-each";
constexpr const char* kCpuInTemplate = "CPU bound reached in xsl:template";
constexpr const char* kSetsWithoutElement = "xsl:element uses attribute sets, but its name is illegal";
constexpr const char* kStrayParameter = "xsl:with-param is not allowed in this position in the stylesheet";

// Two marks at the top of the range of an attribute set index, far above the number of sets that
// an element can name. The highest makes the next read fail; the one below it is simply past the
// last set, so no set is run.
constexpr auto kSetsNeverStarted = std::numeric_limits<xalanc::XalanSize_t>::max();
constexpr auto kSetsAllDone = kSetsNeverStarted - 1;

/// The library takes the string value of a tree by recursion.
constexpr int kMaxFragmentDepth = 10000;

/// Comparing two node sets calls nothing else that we could override.
class WatchedNodeList final : public xalanc::MutableNodeRefList {
public:
    explicit WatchedNodeList(Budget& budget)
        : MutableNodeRefList(budget)
        , m_budget(budget)
    {
    }

    // Two sets of 10,000 nodes can take 100 million comparisons within a single expression, so the
    // budget is checked at each read.
    XalanNode* item(size_type index) const override
    {
        m_budget.check();
        return MutableNodeRefList::item(index);
    }

private:
    Budget& m_budget;
};

bool isElement(const ElemTemplateElement* element, Token::eElementToken token)
{
    return element && element->getXSLToken() == token;
}

// An invoker that is null or of another kind gets the general text.
const char* cpuTextOf(const ElemTemplateElement* invoker)
{
    if (isElement(invoker, Token::ELEMNAME_APPLY_TEMPLATES))
        return kCpuInApplyTemplates;
    return isElement(invoker, Token::ELEMNAME_CALL_TEMPLATE) ? kCpuInCallTemplate : Budget::kCpuLimitText;
}

// Keeps the low 32 bits of the address, which fill the eight hex digits in the trace. BEGIN and
// END of one element get the same label, though on a 64-bit platform two elements could share one.
uint32_t labelOf(const ElemTemplateElement* element)
{
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(element));
}

} // namespace

ExecutionContext::ExecutionContext(EngineParts& parts, Budget& budget, TransformHost& host, DocumentLoader& documents,
                                   int depthLimit)
    : Base(budget, parts.engine, parts.environment, parts.treeSupport, parts.objects)
    , m_budget(budget)
    , m_host(host)
    , m_documents(documents)
    , m_depthLimit(depthLimit)
{
}

// An exception ends the transformation, so only the normal path needs to come up again.
void ExecutionContext::descend(const char* cpuText)
{
    // Counts first and compares afterwards: with a limit of 3, the third nested level still passes
    // and the fourth fails.
    if (++m_depth > m_depthLimit)
        m_budget.fail(Budget::kStackLimitText);
    m_budget.check(cpuText);
}

void ExecutionContext::pushCurrentTemplate(const xalanc::ElemTemplate* current)
{
    // A null template stands for the body of an xsl:for-each, here and in
    // `getNextNodeToTransform`.
    descend(current ? kCpuInTemplate : kCpuInForEach);
    Base::pushCurrentTemplate(current);
}

void ExecutionContext::popCurrentTemplate()
{
    --m_depth;
    Base::popCurrentTemplate();
}

void ExecutionContext::pushInvoker(const ElemTemplateElement* invoker)
{
    descend(cpuTextOf(invoker));
    // Comes after `descend`, so that a call refused at a limit leaves no BEGIN in the trace.
    if (isProfiled(invoker))
        profileBegin(invoker);
    Base::pushInvoker(invoker);
}

void ExecutionContext::popInvoker()
{
    --m_depth;
    // The invoker must be read before the base class takes it off the stack, because END needs the
    // same element as BEGIN.
    if (m_profile && isProfiled(getInvoker()))
        profileEnd(getInvoker());
    Base::popInvoker();
}

XalanNode* ExecutionContext::getNextNodeToTransform()
{
    m_budget.check(getCurrentTemplate() ? kCpuInApplyTemplates : kCpuInForEach);
    return Base::getNextNodeToTransform();
}

const XObjectPtr ExecutionContext::getVariable(const xalanc::XalanQName& name, const xercesc::Locator* locator)
{
    // The base call may have to evaluate the variable, and so look up others within it. If `a`
    // needs `b` and `b` needs `c`, three levels are open while `c` is evaluated.
    descend(Budget::kCpuLimitText);
    XObjectPtr value = Base::getVariable(name, locator);
    --m_depth;
    return value;
}

const XObjectPtr ExecutionContext::extFunction(const XalanDOMString& uri, const XalanDOMString& name, XalanNode* node,
                                               const XObjectArgVectorType& arguments, const xercesc::Locator* locator)
{
    descend(Budget::kCpuLimitText);
    XObjectPtr value = Base::extFunction(uri, name, node, arguments, locator);
    --m_depth;
    return value;
}

xalanc::MutableNodeRefList* ExecutionContext::borrowMutableNodeRefList()
{
    m_budget.check();
    // A list is made only when no spare is left, so there are never more of them than were once on
    // loan together. Their memory is the budget's, and they are not freed singly.
    if (m_spareLists.empty())
        return &m_budget.make<WatchedNodeList>(m_budget);
    xalanc::MutableNodeRefList* list = m_spareLists.back();
    m_spareLists.pop_back();
    return list;
}

bool ExecutionContext::returnMutableNodeRefList(xalanc::MutableNodeRefList* list)
{
    // Clearing on return is what gives the next borrower an empty list.
    list->clear();
    m_spareLists.push_back(list);
    return true;
}

XalanDOMString& ExecutionContext::getCachedString()
{
    m_budget.check();
    return Base::getCachedString();
}

bool ExecutionContext::isNodeAfter(const XalanNode& first, const XalanNode& second) const
{
    m_budget.check();
    return Base::isNodeAfter(first, second);
}

const XObjectPtr ExecutionContext::endCreateXResultTreeFrag()
{
    XObjectPtr fragment = Base::endCreateXResultTreeFrag();
    // The tree is complete here, and its string value has not yet been handed to anyone who could
    // recurse through it. A depth of 10,000 passes, 10,001 fails.
    if (findDescendant(fragment->rtree(), [](const XalanNode&, int depth) { return depth > kMaxFragmentDepth; }))
        m_budget.fail(Budget::kStackLimitText);
    return fragment;
}

// An xsl:element with an illegal name skips the start of its attribute sets, and then runs them all the same.
void ExecutionContext::pushSkipElementAttributes(bool nameIsIllegal)
{
    Base::pushSkipElementAttributes(nameIsIllegal);
    if (nameIsIllegal) {
        // Gives the element an entry of its own in place of the start that is skipped; otherwise
        // its attribute sets would work on the entry of an enclosing element. The base version is
        // called because the override would also look at the invoker.
        Base::createUseAttributeSetIndexesOnStack();
        getUseAttributeSetIndexes().attributeSetNameIndex = kSetsNeverStarted;
    }
}

bool ExecutionContext::popSkipElementAttributes()
{
    const bool nameWasIllegal = Base::popSkipElementAttributes();
    // Removes the entry that the matching push added. For a legal name that push added none, and a
    // pop here would take one that belongs to someone else.
    if (nameWasIllegal)
        popUseAttributeSetIndexesFromStack();
    return nameWasIllegal;
}

// An xsl:copy of the root has no use for attribute sets, but would run all but the first in the midst of its content.
void ExecutionContext::createUseAttributeSetIndexesOnStack()
{
    Base::createUseAttributeSetIndexesOnStack();
    // The entry stays on the stack, and only its index moves past the last set. When an element is
    // copied, the index is left alone and its sets run as usual.
    if (isElement(getInvoker(), Token::ELEMNAME_COPY) && getCurrentNode()->getNodeType() != XalanNode::ELEMENT_NODE)
        getUseAttributeSetIndexes().attributeSetNameIndex = kSetsAllDone;
}

ExecutionContext::UseAttributeSetIndexes& ExecutionContext::getUseAttributeSetIndexes()
{
    UseAttributeSetIndexes& indexes = Base::getUseAttributeSetIndexes();
    // The getter is the place where the mark set for an illegal name takes effect: the first
    // attempt to run a set ends the transformation. `kSetsAllDone` passes through as an ordinary
    // index.
    if (indexes.attributeSetNameIndex == kSetsNeverStarted)
        m_budget.fail(kSetsWithoutElement);
    return indexes;
}

void ExecutionContext::beginParams()
{
    ++m_openParamLists;
    Base::beginParams();
}

void ExecutionContext::endParams()
{
    --m_openParamLists;
    Base::endParams();
}

void ExecutionContext::pushParam(const xalanc::XalanQName& name, const XObjectPtr& value)
{
    // The lists are counted rather than flagged, since a parameter's content can itself call a
    // template and open another list. At zero there is no list that the value could belong to.
    if (m_openParamLists == 0)
        m_budget.fail(kStrayParameter);
    Base::pushParam(name, value);
}

// Where only text may be written, xsl:copy skips the start of an element but not its end, and corrupts the engine.
void ExecutionContext::cloneToResultTree(const XalanNode& node, XalanNode::NodeType type, bool overrideStrip,
                                         bool withAttributes, const xercesc::Locator* locator)
{
    Base::cloneToResultTree(node, type, overrideStrip, withAttributes, locator);
    // Only in this mode has the base call left the start out; in any other the element would be
    // started twice.
    if (type == XalanNode::ELEMENT_NODE && getCopyTextNodesOnly())
        startElement(node.getNodeName().c_str());
}

xalanc::XalanDocument* ExecutionContext::parseXML(xercesc::MemoryManager&, const XalanDOMString& url,
                                                  const XalanDOMString& base, xercesc::ErrorHandler*) const
{
    // The memory manager and error handler passed in go unused: the loader takes its memory from
    // the budget and reports through the engine.
    return m_documents.load(url, base);
}

bool ExecutionContext::isProfiled(const ElemTemplateElement* invoker) const
{
    return m_profile && isElement(invoker, Token::ELEMNAME_APPLY_TEMPLATES);
}

void ExecutionContext::profileBegin(const ElemTemplateElement* element)
{
    m_profile->print(toXalan(formatText("BEGIN [%08X] \n", labelOf(element)), m_budget));
    // The clock is read after printing, so that writing the BEGIN line does not count towards the
    // element's time.
    m_profileStarts.push_back(Clock::now());
}

void ExecutionContext::profileEnd(const ElemTemplateElement* element)
{
    // Reads the clock before anything is printed. The starts form a stack because
    // xsl:apply-templates nest: the last one belongs to the element that ends now, and the time of
    // an outer element includes that of the inner ones.
    const std::chrono::duration<double, std::milli> elapsed = Clock::now() - m_profileStarts.back();
    m_profileStarts.pop_back();
    m_profile->print(
        toXalan(formatText("END [%08X] took %.3f milliseconds.\n", labelOf(element), elapsed.count()), m_budget));
}

} // namespace xslt
