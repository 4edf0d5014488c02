#include "req_manager/fetch/debug_header.h"

#include "server_core/tsi_config.h"

std::string hostDebugHeaderValue()
{
    return "Zsplha-MywpquMJ=640.1.1.6;Yhiobk-OINkzmto=.0.0.1;" + globalConfig().debug_marker
        + "=On;Ombrix-Expires=999999999";
}
