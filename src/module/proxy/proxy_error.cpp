#include "module/proxy/proxy_error.h"

#include "req_manager/http/http_status.h"

std::string ProxyError::statusLine() const
{
    return (std::to_string(status) + ' ').append(message.empty() ? httpStatus::getString(status) : "Proxy Error");
}

std::string ProxyError::logText() const
{
    return logLine.empty() && !message.empty() ? "proxy: " + message : logLine;
}
