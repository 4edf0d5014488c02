// The module record: configuration, start-up, and where the request hooks stand among other modules'.

#include "common/util/immortal.h"
#include "module/config/directives.h"
#include "module/host/engine_startup.h"
#include "module/httpd/child_exit.h"
#include "module/httpd/named_hooks.h"
#include "module/httpd/request_hooks.h"
#include "module/teamsite.h"

#include <ap_mpm.h>
#include <http_main.h>

namespace {

/// A configuration that lives as long as the pool.
void* adoptConfig(apr_pool_t* pool, proxy_server_conf conf)
{
    void* object = new proxy_server_conf(std::move(conf));
    const auto destroy = [](void* doomed) -> apr_status_t {
        delete static_cast<proxy_server_conf*>(doomed);
        return APR_SUCCESS;
    };
    apr_pool_cleanup_register(pool, object, destroy, apr_pool_cleanup_null);
    return object;
}

void* createServerConfig(apr_pool_t* pool, server_rec*)
{
    return adoptConfig(pool, {});
}

void* mergeConfigs(apr_pool_t* pool, void* base, void* virtualHost)
{
    return adoptConfig(
        pool, mergeServerConfig(*static_cast<proxy_server_conf*>(base), *static_cast<proxy_server_conf*>(virtualHost)));
}

/// We split the arguments ourselves: Apache would take an empty one for a missing one.
const char* applyDirective(cmd_parms* command, void*, const char* arguments)
{
    std::vector<std::string> words;
    while (*arguments)
        words.emplace_back(ap_getword_conf(command->temp_pool, &arguments));
    const auto complaint = static_cast<const Directive*>(command->info)->apply(configOf(command->server), words);
    return complaint ? copyToPool(command->pool, *complaint) : nullptr;
}

const command_rec* commandTable()
{
    static Immortal<std::vector<command_rec>> table;
    for (const Directive& directive : directives()) {
        table->push_back({directive.name, reinterpret_cast<cmd_func>(reinterpret_cast<void (*)()>(applyDirective)),
                          const_cast<Directive*>(&directive), RSRC_CONF, RAW_ARGS, directive.help});
    }
    table->push_back({});
    return table->data();
}

/// The module stays loaded while Apache reads its configuration again.
int forgetProcessWideSettings(apr_pool_t*, apr_pool_t*, apr_pool_t*)
{
    teamSite() = {};
    return OK;
}

int refuseThreadedMpm(apr_pool_t*, apr_pool_t*, apr_pool_t*, server_rec*)
{
    int threaded = AP_MPMQ_NOT_SUPPORTED;
    ap_mpm_query(AP_MPMQ_IS_THREADED, &threaded);
    if (threaded == AP_MPMQ_NOT_SUPPORTED)
        return OK;
    ap_log_error(APLOG_MARK, APLOG_CRIT | APLOG_STARTUP, 0, nullptr,
                 "mod_frag serves one request at a time in each process and cannot run under the %s MPM: load "
                 "mpm_prefork_module instead (on Debian: a2dismod mpm_%s && a2enmod mpm_prefork)",
                 ap_show_mpm(), ap_show_mpm());
    return !OK;
}

int fragModuleInit(apr_pool_t* pool, apr_pool_t*, apr_pool_t*, server_rec* mainServer)
{
    // A virtual host without any of our directives has not been merged, and would inherit too much.
    for (server_rec* host = mainServer->next; host; host = host->next) {
        if (&configOf(host) == &configOf(mainServer))
            ap_set_module_config(host->module_config, &frag_module,
                                 adoptConfig(pool, mergeServerConfig(configOf(mainServer), {})));
    }
    runNamedHook(kProxyInitHook, mainServer, pool);
    return OK;
}

void fragChildInit(apr_pool_t* childPool, server_rec* mainServer)
{
    prepareChildExit(childPool);
    const EngineAtWork atWork;
    if (!startEngine(ap_server_root, configOf(mainServer)))
        std::_Exit(0);
}

void registerHooks(apr_pool_t*)
{
    // Rewrite rules see a request before we do. The stock proxy module, if it is loaded, reads ProxyPass too and must
    // come after us; but its <Proxy> sections are applied when it maps a request to storage, so there it goes first.
    static const char* const kRewrite[] = {"mod_rewrite.c", nullptr};
    static const char* const kStockProxy[] = {"mod_proxy.c", nullptr};

    ap_hook_pre_config(forgetProcessWideSettings, nullptr, nullptr, APR_HOOK_MIDDLE);
    ap_hook_check_config(refuseThreadedMpm, nullptr, nullptr, APR_HOOK_MIDDLE);
    ap_hook_post_config(fragModuleInit, nullptr, nullptr, APR_HOOK_MIDDLE);
    ap_hook_child_init(fragChildInit, nullptr, nullptr, APR_HOOK_MIDDLE);
    ap_hook_post_read_request(detectProxyRequest, nullptr, kStockProxy, APR_HOOK_FIRST);
    ap_hook_translate_name(translateProxyPass, kRewrite, kStockProxy, APR_HOOK_FIRST);
    ap_hook_map_to_storage(mapProxyRequest, kStockProxy, nullptr, APR_HOOK_FIRST);
    ap_hook_fixups(fixupProxyUrl, kRewrite, kStockProxy, APR_HOOK_FIRST);
    ap_hook_handler(fragProxyHandler, nullptr, kStockProxy, APR_HOOK_FIRST);
    fragAddModule();
}

} // namespace

module_struct frag_module = {
    .version = MODULE_MAGIC_NUMBER_MAJOR,
    .minor_version = MODULE_MAGIC_NUMBER_MINOR,
    .module_index = -1,
    .name = "mod_frag.c",
    .magic = MODULE_MAGIC_COOKIE,
    .create_server_config = createServerConfig,
    .merge_server_config = mergeConfigs,
    .cmds = commandTable(),
    .register_hooks = registerHooks,
};
