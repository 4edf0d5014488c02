#pragma once

#include "esi/evaluator/esi_processor.h"
#include "esi/features/esi_features.h"
#include "markup/page_processor.h"

#include <list>

namespace VCX::ESI {

/// A page or a fragment in the second-generation engine. It runs the tree, which starts a child request for each
/// include; puts each child's body in the place kept for it; and, once the run is over, lets each include that has
/// failed enter the except branch of its attempt. Only one run is in progress or suspended at a time.
class ESIRequestManager : public markup::PageProcessor, public PooledObject<ESIRequestManager> {
public:
    ~ESIRequestManager() override;

    void processRequest() override;
    void handleChildNotification(RequestManager& child) override;

private:
    bool useCachedTree() override;
    bool parseTSI(const BufferStack& source) override;
    void cacheParseTree() override;
    void fireIncludes(bool again) override;
    void scanCompletedChildList() override;
    std::unique_ptr<BufferStack> takePageOutput() override;
    void listPageVariables(std::string& listing) override;
    void serialize() override;

    void run(std::unique_ptr<ContextStack> stack);
    void addCompletedNode(IncludeRequest& include) { m_completedList.push_back(&include); }
    void processErrorCompletedChild(IncludeRequest& include);
    void goOnOrSleep();

    const RootParseNode* m_root = nullptr;
    std::unique_ptr<const RootParseNode> m_ownTree; ///< Null once the tree is shared with the host's cache.
    CacheRef m_sharedTree;

    ESIFeatures m_featuresUsed;
    std::unique_ptr<ESIProcessor> m_processor;
    std::unique_ptr<ContextStack> m_suspended;  ///< The run that waits for the include of an eval.
    std::list<IncludeRequest*> m_completedList; ///< Failed includes that have not been handled yet.
};

} // namespace VCX::ESI
