#include "processors/trivial_processor.h"

#include "utils/buffers/buffer_stack.h"
#include "utils/debug_log.h"

namespace {

constexpr std::string_view kHealthPage =
    "<HTML><HEAD><TITLE>Response</TITLE></HEAD><BODY>Corvomon Response</BODY></HTML>\r\n";

} // namespace

void TrivialProcessor::processRequest()
{
    DEBUG_DETAIL(REQMANAGER, "TrivialProcessor::processRequest() - %p\n", &threadState());
    DEBUG_DETAIL(REQMANAGER, "Responding to Corvomon request\n");

    auto page = BufferStack::NewBufferStack();
    page->insert(kHealthPage, BufferStack::kEnd);
    setOutput(std::move(page));
    setStatus(HttpStatus::Ok);
    sendTSIResponse();
}
