#include "utils/containers/omb_list.h"

#include "common/util/invariant.h"
#include "common/util/mutex_container.h"
#include "utils/debug_log.h"

OmbList::OmbList(bool locked, std::mutex* mutex)
{
    if (!locked)
        return;
    if (!mutex)
        m_ownMutex = std::make_unique<std::mutex>();
    m_mutex = mutex ? mutex : m_ownMutex.get();
}

void OmbList::join(OmbNode* first, OmbNode* second)
{
    (first ? first->m_nextNode : m_head) = second;
    (second ? second->m_previousNode : m_tail) = first;
}

void OmbList::append(OmbNode* node)
{
    const MutexContainer lock(m_mutex);
    appendNoLock(node);
}

void OmbList::appendNoLock(OmbNode* node)
{
    FRAG_ASSERT(node);
    join(m_tail, node);
    join(node, nullptr);
    ++m_count;
}

void OmbList::addFrontNoLock(OmbNode* node)
{
    FRAG_ASSERT(node);
    join(node, m_head);
    join(nullptr, node);
    ++m_count;
}

bool OmbList::removeNoLock(OmbNode* node)
{
    FRAG_ASSERT(node);
    if ((!node->m_previousNode && node != m_head) || (!node->m_nextNode && node != m_tail))
        return false;
    join(node->m_previousNode, node->m_nextNode);
    node->m_previousNode = node->m_nextNode = nullptr;
    --m_count;
    return true;
}

OmbNode* OmbList::removeFrontNoLock()
{
    OmbNode* node = m_head;
    if (node)
        removeNoLock(node);
    return node;
}

OmbNode* OmbList::removeTailNoLock()
{
    OmbNode* node = m_tail;
    if (node)
        removeNoLock(node);
    return node;
}

namespace {

OmbNode* lastOfChain(OmbNode* chain, int count)
{
    while (--count > 0)
        chain = chain->nextNode();
    return chain;
}

} // namespace

OmbNode* OmbList::split(int count)
{
    const MutexContainer lock(m_mutex);
    if (count < 1 || count > m_count)
        return nullptr;
    OmbNode* chain = m_head;
    OmbNode* last = lastOfChain(chain, count);
    join(nullptr, last->m_nextNode);
    last->m_nextNode = nullptr;
    m_count -= count;
    return chain;
}

void OmbList::addFrontMultiple(OmbNode* chain, int count)
{
    FRAG_ASSERT(chain && count > 0);
    const MutexContainer lock(m_mutex);
    join(lastOfChain(chain, count), m_head);
    join(nullptr, chain);
    m_count += count;
}

void OmbList::deleteNodes()
{
    while (OmbNode* node = split(1))
        delete node;
}

void OmbList::deepFree(std::unique_ptr<OmbList> list)
{
    if (list)
        list->deleteNodes();
}

void OmbList::print() const
{
    DEBUG_VERBOSE(OMBLIST, "OmbList.print()\n");
    for (const OmbNode& node : nodes())
        DEBUG_VERBOSE(OMBLIST, "-->pNode = %p\n", static_cast<const void*>(&node));
}
