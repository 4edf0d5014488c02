/*
 * Lets built-in functions reach the running page by forwarding each call to its `PageProcessor`.
 * The object keeps only a reference, so the page must outlive it.
 */
#include "markup/builtins/page_services.h"

#include "markup/page_processor.h"
#include "req_manager/variables/tsi_name_space.h"

namespace markup {

bool PageServices::isSingleByte() const
{
    return m_page.isSingleByte();
}

Ref<DObject> PageServices::lookupVariable(std::string_view name)
{
    return m_page.nameSpace()->lookup(name);
}

void PageServices::setVariable(std::string_view name, DObject* value)
{
    m_page.nameSpace()->insert(name, value);
}

void PageServices::setResponseCode(int32_t status)
{
    m_page.setStatus(status);
}

void PageServices::setErrorOutput(std::string_view text)
{
    m_page.setErrorOutput(text);
}

HttpHeaders* PageServices::responseHeaders()
{
    return m_page.responseHeaders();
}

TsiDebug& PageServices::debug()
{
    return m_page.debug();
}

const void* PageServices::connection()
{
    return m_page.threadState().m_connection;
}

HttpHeaders* PageServices::rootResponseHeaders()
{
    // Asks the root parent, not `m_page` itself: in a fragment, `responseHeaders` gives the
    // fragment's own headers, and these are the requested page's.
    return m_page.getRootParentHttpRespHeaders();
}

icapInfo* PageServices::rootRecord()
{
    return m_page.getRootParent().icap();
}

} // namespace markup
