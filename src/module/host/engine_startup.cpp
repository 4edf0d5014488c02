/*
 * Brings the engine up in a fixed order: time zone and logging first, then the engines, processors
 * and runtime, and last the parse tree cache and TeamSite. startEngine reports the outcome, while
 * initializeTSI does the engine's part with standard error silenced. Only a failure of
 * startRuntime makes either return false.
 */
#include "module/host/engine_startup.h"

#include "esi/second_engine.h"
#include "module/host/parse_tree_cache.h"
#include "module/module_log.h"
#include "module/teamsite.h"
#include "processors/processors.h"
#include "pyemul/dobject.h"
#include "req_manager/steps/request_steps.h"
#include "scheduler/runtime.h"
#include "tsi/first_engine.h"
#include "utils/system/stack_trace.h"
#include "xslt/xslt.h"

#include <fcntl.h>
#include <sys/time.h>
#include <unicode/putil.h>
#include <unistd.h>

#include <cstdlib>

namespace {

/// While it lives, what is written to standard error is lost.
class SilencedStandardError {
public:
    // The initializer of m_saved has already run, so the real standard error is kept before dup2
    // replaces it. If /dev/null cannot be opened, output goes on as before.
    SilencedStandardError()
    {
        if (const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC); nowhere >= 0) {
            dup2(nowhere, STDERR_FILENO);
            close(nowhere);
        }
    }
    ~SilencedStandardError()
    {
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
    }

private:
    int m_saved = dup(STDERR_FILENO);
};

void seedRandomNumbers()
{
    timeval now{};
    gettimeofday(&now, nullptr);
    std::srand(static_cast<unsigned>(now.tv_sec + now.tv_usec));
}

bool initializeTSI(const std::string& serverRoot)
{
    // Ends with this function, also on failure, so startEngine's failure message is not swallowed.
    const SilencedStandardError silence;
    seedRandomNumbers();
    PyEmulInit();
    registerFirstEngine();
    registerSecondEngine();
    registerProcessors();
    if (!startRuntime({requestLayerHooks(), serverRoot + "/conf/tsis.conf", serverRoot + "/logs/dbg_tsis.log"}))
        return false;
    initializeXslt();
    u_setDataDirectory((serverRoot + "/libexec").c_str());
    VCX::Utils::stacktrace_init({});
    return true;
}

} // namespace

bool startEngine(const std::string& serverRoot, const proxy_server_conf& conf)
{
    setenv("TZ", "GMT", 1);
    tzset();
    logging_enabled = conf.logging.value_or(false);

    ESI_LOG("Calling initializeTSI\n");
    if (!initializeTSI(serverRoot)) {
        esi_log("Initialization of mod_frag failed\n");
        return false;
    }
    ESI_LOG("initializing parse tree cache\n");
    // The first call constructs the cache, so no page has to.
    parseTreeCache();
    if (teamSite().iw_enabled()) {
        ESI_LOG("Interwoven integration enabled\n");
        teamSite().iw_init(conf.routes);
    }
    ESI_LOG("ESI initialized\n");
    return true;
}
