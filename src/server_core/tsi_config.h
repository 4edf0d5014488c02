#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstdint>
#include <string>
#include <string_view>

class MetaDataDirector;

/// The settings of tsis.conf with their defaults. A member is named after its key.
struct TsiConfig {
    TsiConfig() = default;
    explicit TsiConfig(const MetaDataDirector& file);

    // [globals]
    std::string corvo_ip = "127.0.0.1";
    in_addr corvo_svc_ip{};
    in_addr corvo_backend_ip{};
    int32_t system_memory = 512;
    uint16_t region = 0;
    bool enable_qssl = false;

    // [esi]
    int32_t num_async_threads = 4;
    int32_t num_sync_threads = 20;
    std::string debug_marker = "Xwyswi-ZvpplDcirg"; ///< Secret: in X-Ombrix-Debug it turns a page's debugging on.
    std::string debug_cookie = "Twoift-HjrUnvyo";   ///< Secret: in a cookie it makes the module add that header.
    std::string stream_domain = "stream.invalid";

    // [zps]
    in_addr host_id{htonl(INADDR_LOOPBACK)};
    std::string zps_namespace_host = "localhost"; ///< Key namespace_host.

    // [xslt]
    std::string icu_data_directory = "/usr/local/ombrix/lib/";
    std::string xslt_namespace_host = "ombrix.example"; ///< Key namespace_host.
    std::string quorb_namespace_host = "quorb.example";

    // [forgework]
    std::string clr_ports_range = "12900-12949";
    std::string dotnet_launcher = "C:/usr/local/ombrix/bin/ClrStarter.exe";
    std::string appserver_log_directory = "C:/usr/local/ombrix/logs/wk/dotnet";

    /// The application server's swap directory when the host has one, else a fixed directory.
    std::string getJVMWorkDirRoot() const;

    /// Takes in the host's metadata document, which holds nothing for us. Returns the error code: always 0.
    int updateMetadata(const void* document, const void* node);

    // Settings of the host's baseline metadata.
    static void reloadOmbrixBaselineMetadata();
    static void* baselineMetadata();
    bool isDotNetEnabled() const;
    bool isKWEnabled() const;
    intptr_t getCurrentSessionKeyIndex() const;
    intptr_t getSessionKey(unsigned index) const;
    bool getWkSwapSpaceStatus() const;
    intptr_t getWkSwapSpaceSizeKB() const;
    bool isSessionIdAltEncoding() const;

    /// `setenv` with a line in the debug log.
    static void setEnv(const std::string& name, const std::string& value, bool overwrite);
    /// A decimal number, times 1024 when "k" follows and 1048576 when "m" does; wraps at 32 bits.
    static int32_t parseMemoryValue(std::string_view text);
    /// Puts `base` before each element of a colon-separated list, up to the first empty one.
    static std::string addBaseDirToPath(std::string_view base, std::string_view paths);

private:
    void updateGlobalsSection(const MetaDataDirector& file);
    void updateEsiSection(const MetaDataDirector& file);
    void updateZpsSection(const MetaDataDirector& file);
    void updateXSLTSection(const MetaDataDirector& file);
    void updateForgeWorkSection(const MetaDataDirector& file);
};

/// The process's configuration: the defaults until start-up has read the file. Any thread may read it.
const TsiConfig& globalConfig();

/// For start-up, before there are workers.
void setGlobalConfig(TsiConfig config);
