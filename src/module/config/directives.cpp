#include "module/config/directives.h"

#include "module/teamsite.h"
#include "utils/text/ascii.h"
#include "utils/text/format.h"

namespace {

using Words = Directive::Words;
using enum Directive::Takes;
using Conf = proxy_server_conf;

template <auto Field>
const char* setFlag(Conf& conf, Words words)
{
    conf.*Field = ascii::equalsIgnoreCase(words[0], "on");
    return nullptr;
}

template <auto Field>
const char* setNumber(Conf& conf, Words words)
{
    conf.*Field = ascii::parseInt32(words[0]).value;
    return nullptr;
}

const char* setText(std::optional<std::string>& field, const std::string& value, const char* complaintIfEmpty)
{
    if (value.empty())
        return complaintIfEmpty;
    field = value;
    return nullptr;
}

const char* setGeo(Conf& conf, Words words)
{
    return setText(conf.geo, words[0], "invalid value for $GEO");
}

const char* setAcceptEsi(Conf& conf, Words words)
{
    return setText(conf.acceptEsi, words[0], "invalid value for Accept-Esi");
}

const char* setHostHeader(Conf& conf, Words words)
{
    return setText(conf.hostHeader, words[0], "invalid value for HostHeader");
}

const char* addProxyPass(Conf& conf, Words words)
{
    conf.routes.push_back({words[0], words[1]});
    return nullptr;
}

const char* setGlobalMetadata(Conf& conf, Words words)
{
    if (words[1].empty())
        return "invalid metadata value";
    if (!conf.metadata)
        conf.metadata = std::make_shared<MetadataList>();
    return conf.metadata->setMetaData(words[0], words[1]) ? nullptr : "invalid metadata name";
}

const char* setSurrogateHeader(Conf& conf, Words words)
{
    if (words[0].empty())
        return "Invalid surrogate header name";
    if (words[1].empty())
        return "Invalid surrogate header value";
    conf.surrogateHeader = {words[0], "ombr=\"" + words[1] + '"'};
    return nullptr;
}

std::shared_ptr<OmbrizerSet> findOmbrizerSet(const Conf& conf, std::string_view name)
{
    for (const auto& set : conf.ombrizerSets) {
        if (ascii::equalsIgnoreCase(set->name, name))
            return set;
    }
    return nullptr;
}

const char* set_ombrizer(Conf& conf, Words words)
{
    if (words[0].empty())
        return "Invalid Ombrizer configuration name";
    auto set = findOmbrizerSet(conf, words[0]);
    if (!set)
        set = conf.ombrizerSets.emplace_back(std::make_shared<OmbrizerSet>(OmbrizerSet{words[0]}));
    for (const std::string& rule : words.subspan(1)) {
        if (rule.empty())
            return "Invalid Ombrizer configuration value ";
        set->rules.push_back(rule);
    }
    return nullptr;
}

std::optional<processorType> findVcxType(std::string_view word)
{
    constexpr std::pair<std::string_view, processorType> kTypes[] = {
        {"esi", ESI_PROCESSOR}, {"xslt", XSLT_PROCESSOR}, {"zsp", ZPS_PROCESSOR},
        {"vqs", VQS_PROCESSOR}, {"noop", NOOP_PROCESSOR}, {"ombrizer", OMBRIZER_PROCESSOR},
    };
    for (const auto& [name, kind] : kTypes) {
        if (ascii::equalsIgnoreCase(word, name))
            return kind;
    }
    return std::nullopt;
}

const char* set_vcx(Conf& conf, Words words)
{
    const std::string& action = words[1];
    if (words[0].empty())
        return "Empty VCX type is not allowed";
    if (action.empty())
        return "Empty VCX action is not allowed";
    if (words[2].empty())
        return "Empty VCX directory list is not allowed";
    const auto kind = findVcxType(words[0]);
    if (!kind)
        return "VCXProcessing Type must be one of esi, xslt, ombrizer or noop.";
    const bool exclude = ascii::equalsIgnoreCase(action, "exclude");
    if (!exclude && !ascii::equalsIgnoreCase(action, "include"))
        return "VCXProcessing action must be either include or exclude";

    const bool namesASet = kind == OMBRIZER_PROCESSOR && words.size() > 3;
    const includeurls_handle_t urls(exclude ? "" : words[2], exclude ? words[2] : "");
    conf.vcxProcessing.push_back({*kind, urls, namesASet ? findOmbrizerSet(conf, words[3]) : nullptr});
    return nullptr;
}

template <auto Setter>
const char* setTeamSite(Conf&, Words words)
{
    return (teamSite().*Setter)(words[0]);
}

constexpr Directive kDirectives[] = {
    {"ESIDebugging", Flag, setFlag<&Conf::debugging>, "on to enable ESI debugging"},
    {"ESILogging", Flag, setFlag<&Conf::logging>, "on to enable logging of ESI debug messages"},
    {"ProxyPass", Two, addProxyPass, "a virtual path and a URL"},
    {"GEO", One, setGeo, "Set dummy values for the $GEO variable"},
    {"Accept-Esi", One, setAcceptEsi, "Set value for Accept-ESI header"},
    {"HostHeader", One, setHostHeader, "Set value for Host header"},
    {"MetaData", Two, setGlobalMetadata, "Set name and value for metadata"},
    {"SurrogateHeader", Two, setSurrogateHeader, "Set name and value for Surrogate header"},
    {"VCXProcessing", ThreeOrFour, set_vcx, "Set VCX Processing type for files"},
    {"CacheParseTrees", Flag, setFlag<&Conf::cacheParseTrees>, "Cache ESI parse trees"},
    {"ParseTreeMaxage", One, setNumber<&Conf::parseTreeMaxage>, "Maximum age for a cached parse tree in seconds"},
    {"ParseTreeCacheSize", One, setNumber<&Conf::parseTreeCacheSize>, "Maximum number of cached parse trees,"},
    {"ChaseRedirects", Flag, setFlag<&Conf::chaseRedirects>, "Chase Redirects on templates or fragments"},
    {"MaxRedirectCount", One, setNumber<&Conf::maxRedirectCount>,
     "Maximum number of redirects to chase for one template or fragment"},
    {"Ombrizer", TwoOrMore, set_ombrizer, "Associate an Edge Ombrizer configuration with a name"},
    {"iwproxyHost", One, setTeamSite<&TeamSite::iw_set_host>, "Host name for iwproxy"},
    {"iwproxyPort", One, setTeamSite<&TeamSite::iw_set_port>, "Port for iwproxy"},
    {"SCESuppressionPrefix", One, setTeamSite<&TeamSite::iw_set_prefix>,
     "TeamSite control mechanism used to prevent insertion of the SCE tab into fragments"},
};

bool isFlagWord(std::string_view word)
{
    return ascii::equalsIgnoreCase(word, "on") || ascii::equalsIgnoreCase(word, "off");
}

/// What is wrong with the words, in Apache's manner; or null.
const char* checkWords(Directive::Takes takes, Words words)
{
    const std::size_t count = words.size();
    switch (takes) {
    case Flag: return count > 0 && isFlagWord(words[0]) ? nullptr : "must be On or Off";
    case One: return count == 1 ? nullptr : "takes one argument";
    case Two: return count == 2 ? nullptr : "takes two arguments";
    case ThreeOrFour: return count == 3 || count == 4 ? nullptr : "takes three or four arguments";
    case TwoOrMore: return count >= 2 ? nullptr : "requires at least two arguments";
    }
    return nullptr;
}

} // namespace

std::optional<std::string> Directive::apply(proxy_server_conf& conf, Words words) const
{
    if (const char* fault = checkWords(takes, words))
        return formatText("%s %s, %s", name, fault, help);
    if (const char* complaint = store(conf, words))
        return complaint;
    return std::nullopt;
}

std::span<const Directive> directives()
{
    return kDirectives;
}
