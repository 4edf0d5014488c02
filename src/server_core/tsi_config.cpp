#include "server_core/tsi_config.h"

#include "common/util/immortal.h"
#include "server_core/host_calls.h"
#include "server_core/metadata_director.h"
#include "utils/debug_log.h"
#include "utils/text/ascii.h"

#include <cstdlib>

namespace {

/// Converts the values of one section. A key that is absent or empty leaves its field alone.
class SectionReader {
public:
    SectionReader(const MetaDataDirector& file, std::string_view section)
        : m_file(file)
        , m_section(section)
    {
    }

    void text(std::string_view key, std::string& field) const
    {
        if (const auto value = find(key))
            field = *value;
    }

    void number(std::string_view key, int32_t& field, int32_t smallest) const
    {
        if (const auto value = findNumber(key); value && *value >= smallest)
            field = *value;
    }

    void lowBits(std::string_view key, uint16_t& field) const
    {
        if (const auto value = findNumber(key))
            field = static_cast<uint16_t>(*value);
    }

    void flag(std::string_view key, bool& field) const
    {
        if (const auto value = find(key))
            field = *value == "on";
    }

    /// A value that is no address is reported under `logName`, if there is one.
    void address(std::string_view key, in_addr& field, const char* logName = nullptr) const
    {
        const auto value = find(key);
        if (!value)
            return;
        if (in_addr parsed; inet_aton(value->c_str(), &parsed))
            field = parsed;
        else if (logName)
            DEBUG_CRITICAL(TSICONFIG, "TsiConfig::updateGlobalsSection() inet_aton(%s=%s) failed\n", logName,
                           value->c_str());
    }

private:
    std::optional<std::string> find(std::string_view key) const
    {
        std::string value = m_file.GetMetaFileParam(m_section, key);
        return value.empty() ? std::nullopt : std::optional(std::move(value));
    }

    std::optional<int32_t> findNumber(std::string_view key) const
    {
        const auto value = find(key);
        return value ? std::optional(saturateToInt32(std::strtoll(value->c_str(), nullptr, 0))) : std::nullopt;
    }

    const MetaDataDirector& m_file;
    std::string_view m_section;
};

enum BaselineSetting : unsigned {
    WkSwapSpaceSizeKB = 297,
    WkSwapSpaceStatus = 298,
    KWEnabled = 741,
    CurrentSessionKeyIndex = 765,
    FirstSessionKey = 766,
    SecondSessionKey = 767,
    SessionIdAltEncoding = 768,
    DotNetEnabled = 910,
};

void* baseline = nullptr;
void* baselineState = nullptr;

intptr_t baselineValue(BaselineSetting setting)
{
    return getGlobalMetadataOrlv3(baseline, setting);
}

TsiConfig& globalInstance()
{
    static Immortal<TsiConfig> config;
    return *config;
}

} // namespace

TsiConfig::TsiConfig(const MetaDataDirector& file)
{
    updateGlobalsSection(file);
    updateEsiSection(file);
    updateZpsSection(file);
    updateXSLTSection(file);
    updateForgeWorkSection(file);
}

void TsiConfig::updateGlobalsSection(const MetaDataDirector& file)
{
    const SectionReader globals(file, "globals");
    globals.text("corvo_ip", corvo_ip);
    globals.address("corvo_svc_ip", corvo_svc_ip, "corvo_src_ip");
    globals.address("corvo_backend_ip", corvo_backend_ip, "corvo_backend_ip");
    globals.number("system_memory", system_memory, 0);
    globals.lowBits("region", region);
    globals.flag("enable_qssl", enable_qssl);
}

void TsiConfig::updateEsiSection(const MetaDataDirector& file)
{
    const SectionReader esi(file, "esi");
    esi.number("num_async_threads", num_async_threads, 1);
    esi.number("num_sync_threads", num_sync_threads, 1);
    esi.text("debug_marker", debug_marker);
    esi.text("debug_cookie", debug_cookie);
    esi.text("stream_domain", stream_domain);
}

void TsiConfig::updateZpsSection(const MetaDataDirector& file)
{
    const SectionReader zps(file, "zps");
    zps.address("host_id", host_id);
    zps.text("namespace_host", zps_namespace_host);
}

void TsiConfig::updateXSLTSection(const MetaDataDirector& file)
{
    const SectionReader xslt(file, "xslt");
    xslt.text("icu_data_directory", icu_data_directory);
    xslt.text("namespace_host", xslt_namespace_host);
    xslt.text("quorb_namespace_host", quorb_namespace_host);
}

void TsiConfig::updateForgeWorkSection(const MetaDataDirector& file)
{
    const SectionReader forgework(file, "forgework");
    forgework.text("clr_ports_range", clr_ports_range);
    forgework.text("dotnet_launcher", dotnet_launcher);
    forgework.text("appserver_log_directory", appserver_log_directory);
}

std::string TsiConfig::getJVMWorkDirRoot() const
{
    const char* swapDirectory = getKilnworkSwapDirIfOn();
    return swapDirectory ? swapDirectory : "/usr/local/ombrix/logs/work-root";
}

int TsiConfig::updateMetadata(const void*, const void*)
{
    return 0;
}

void TsiConfig::reloadOmbrixBaselineMetadata()
{
    void* previousState = baselineState;
    getTsiConfigKBM(&baselineState, &baseline);
    if (previousState)
        freeTsiConfigKBM(previousState);
}

void* TsiConfig::baselineMetadata()
{
    return baseline;
}

bool TsiConfig::isDotNetEnabled() const
{
    return baselineValue(DotNetEnabled) != 0;
}

bool TsiConfig::isKWEnabled() const
{
    return baselineValue(KWEnabled) != 0;
}

intptr_t TsiConfig::getCurrentSessionKeyIndex() const
{
    return baselineValue(CurrentSessionKeyIndex);
}

intptr_t TsiConfig::getSessionKey(unsigned index) const
{
    return baselineValue(index == 0 ? FirstSessionKey : SecondSessionKey);
}

bool TsiConfig::getWkSwapSpaceStatus() const
{
    return baselineValue(WkSwapSpaceStatus) != 0;
}

intptr_t TsiConfig::getWkSwapSpaceSizeKB() const
{
    return baselineValue(WkSwapSpaceSizeKB);
}

bool TsiConfig::isSessionIdAltEncoding() const
{
    return baselineValue(SessionIdAltEncoding) != 0;
}

void TsiConfig::setEnv(const std::string& name, const std::string& value, bool overwrite)
{
    if (setenv(name.c_str(), value.c_str(), overwrite) != 0)
        DEBUG_CRITICAL(TSICONFIG, "TsiConfig::setEnv() FAILED!  setenv(%s, %s, %d)\n", name.c_str(), value.c_str(),
                       overwrite);
    else
        DEBUG_TRACE(TSICONFIG, "TsiConfig::setEnv() - %s = %s\n", name.c_str(), value.c_str());
}

int32_t TsiConfig::parseMemoryValue(std::string_view text)
{
    const ascii::ParsedInt number = ascii::parseInt32(text);
    const std::string_view unit = text.substr(number.length, 1);
    const int64_t factor = unit == "m" ? 1 << 20 : unit == "k" ? 1 << 10 : 1;
    return wrapToInt32(number.value * factor);
}

std::string TsiConfig::addBaseDirToPath(std::string_view base, std::string_view paths)
{
    if (base.empty())
        return std::string(paths);
    std::string result;
    while (!paths.empty() && !paths.starts_with(':')) {
        const std::string_view element = paths.substr(0, paths.find(':'));
        paths.remove_prefix(std::min(element.size() + 1, paths.size()));
        result.append(result.empty() ? "" : ":")
            .append(base)
            .append(element.starts_with('/') ? "" : "/")
            .append(element);
    }
    return result;
}

const TsiConfig& globalConfig()
{
    return globalInstance();
}

void setGlobalConfig(TsiConfig config)
{
    globalInstance() = std::move(config);
}
