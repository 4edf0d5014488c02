#include "req_manager/response/error_page.h"

#include "req_manager/http/http_status.h"
#include "req_manager/http/rfc1123.h"
#include "req_manager/response/response_head.h"
#include "utils/text/format.h"

std::unique_ptr<BufferStack> generateErrorPageBody(int code)
{
    const std::string_view phrase = httpStatus::getString(code);
    return BufferStack::NewBufferStack(
        formatText("<HTML>\r\n<HEAD>\r\n<TITLE>Error Page</TITLE>\r\n</HEAD>\r\n<BODY>\r\n"
                   "An error (%d %.*s) has occured in response to this request.\r\n"
                   "</BODY>\r\n</HTML>\r\n",
                   code, FORMAT_VIEW(phrase)));
}

std::unique_ptr<BufferStack> generateErrorPage(int code)
{
    const std::string date = tsi_mkrfc1123(std::time(nullptr));
    return BufferStack::NewBufferStack(formatText("%sServer: TSIS/1.0 (Red Hat/Linux)\r\nLast-Modified: %s\r\n"
                                                  "Content-Type: text/html\r\nContent-Length: 0\r\nDate: %s\r\n"
                                                  "Connection: close\r\n\r\n",
                                                  statusLine(code).c_str(), date.c_str(), date.c_str()));
}
