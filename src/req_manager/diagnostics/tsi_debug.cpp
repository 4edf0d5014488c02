#include "req_manager/diagnostics/tsi_debug.h"

#include "req_manager/diagnostics/features.h"
#include "req_manager/variables/default_env_variables.h"
#include "server_core/metadata.h"
#include "server_core/tsi_config.h"
#include "utils/buffers/buffer_stack.h"
#include "utils/debug_log.h"
#include "utils/text/format.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

using Section = TsiDebug::Section;
using Severity = TsiDebug::Severity;

constexpr auto npos = std::string_view::npos;
constexpr std::size_t kMinMessageBuffer = 1000;
/// A page can repeat a message millions of times, which must fill neither the disk nor the memory.
constexpr std::size_t kMaxCollectedBytes = 1 << 20;
constexpr std::size_t kMaxSectionBytes = 64 << 20;

constexpr std::string_view debugWrappedTag1 =
    "\n<style>.hide {display:none;}</style>\n<SPAN class=\"hide\">\n/*********************";
constexpr std::string_view debugWrappedTag2 = "Debugging Section";
constexpr std::string_view debugWrappedTag3 = "*********************/\n";
constexpr std::string_view debugWrappedTag4 = "\n<Debug>\n";
constexpr std::string_view closeDebugWrappedTag =
    "</Debug>\n/********************End Debugging Section*****************/\n</SPAN>\n\n";

struct BlockSection {
    Section section;
    bool TsiDebug::Shown::*shown;
    std::string_view tag;
};

/// In the order of the debugging block.
constexpr BlockSection kBlockSections[] = {
    {Section::Source, &TsiDebug::Shown::source, "Source"},
    {Section::EnvironmentVariables, &TsiDebug::Shown::environment, "EnvironmentVariables"},
    {Section::SyntaxErrors, &TsiDebug::Shown::syntax, "SyntaxErrors"},
    {Section::Eval, &TsiDebug::Shown::eval, "Eval"},
};

const char* nameOf(Severity severity)
{
    constexpr const char* kNames[] = {"Error", "Warning", "Info", "Profile"};
    return kNames[static_cast<std::size_t>(severity)];
}

bool asksForDebugging(std::string_view debugHeader)
{
    if (debugHeader.empty())
        return false;
    const std::string& marker = globalConfig().debug_marker;
    const std::size_t at = debugHeader.find(marker);
    if (marker.empty() || at == npos)
        return false;
    const std::string_view rest = debugHeader.substr(at + marker.size());
    return rest.find("=On") != npos || rest.find("%3DOn") != npos;
}

std::string withLineNumbers(std::string_view source)
{
    std::string numbered;
    for (int line = 1; !source.empty(); ++line) {
        const std::size_t length = std::min(source.find('\n'), source.size() - 1) + 1;
        (numbered += formatText("//%-5d", line)) += source.substr(0, length);
        source.remove_prefix(length);
    }
    return numbered;
}

void makeTag(std::string& block, std::string_view contents, std::string_view name)
{
    block.append("<").append(name).append(">\n").append(contents).append("</").append(name).append(">\n\n");
}

} // namespace

void TsiDebug::setDebugSettings(std::string_view debugHeader)
{
    if (m_request && isMetadataOn(Metadata::DebugAllRequests)) {
        turnDebuggingOn();
    } else if (m_request) {
        m_debuggingTag = isMetadataOn(Metadata::EnableDebuggingTag);
        if (m_debuggingTag && m_request->rootIsDebugged())
            turnDebuggingOn();
    }
    if (asksForDebugging(debugHeader))
        turnDebuggingOn();
    reset();
}

void TsiDebug::turnDebuggingOn()
{
    m_debugging = true;
    if (m_request)
        m_request->features().set(Feature::Debugging);
}

void TsiDebug::addMsg(Section section, Severity severity, const char* format, ...)
{
    const bool alwaysKept = severity == Severity::Error || severity == Severity::Warning;
    if (!alwaysKept && !wantsInfo())
        return;

    va_list arguments;
    va_start(arguments, format);
    std::string message = formatTextV(format, arguments);
    va_end(arguments);
    message.resize(std::min(message.size(), std::max(kMinMessageBuffer, 2 * std::strlen(format)) - 2));

    if (alwaysKept && m_text.size() < kMaxCollectedBytes) {
        log(severity, message);
        m_text += message;
    }
    if (sectionText(section).size() < kMaxSectionBytes)
        addToSection(section, severity, message);
}

void TsiDebug::addMsg(Section section, Severity severity, const BufferStack& text)
{
    std::string scratch;
    if (wantsInfo())
        addToSection(section, severity, text.view(scratch));
}

void TsiDebug::addToSection(Section section, Severity severity, std::string_view text)
{
    if (!wantsInfo())
        return;
    std::string& held = sectionText(section);
    if (severity != Severity::Info)
        held.append(nameOf(severity)).append(": ");
    held += text;
}

void TsiDebug::log(Severity severity, const std::string& message) const
{
    if (!debugEnabled(DebugSection::TSIPROCESSOR, DebugLevel::Trace))
        return;
    const auto request = m_request ? m_request->logIdentity() : DebuggedRequest::LogIdentity();
    DEBUG_TRACE(TSIPROCESSOR, "User %s:\nREQUEST=%s\nReqId=%s CpCode=%d\n%s", nameOf(severity), request.url.c_str(),
                request.name.c_str(), request.cpCode, message.c_str());
}

void TsiDebug::addAndFormatSource(const BufferStack& source, bool numbered)
{
    if (!m_debugging || source.empty())
        return;
    const std::string text = source.toString();
    addToSection(Section::Source, Severity::Info,
                 "<Script>\n" + (numbered ? withLineNumbers(text) : text) + "\n</Script>\n");
}

void TsiDebug::addDebugInfo(BufferStack& page, std::string_view url, Shown shown)
{
    if (m_debugging)
        page.insertOwned(makeBlock(url, shown), 0);
    reset();
}

void TsiDebug::appendDebugInfo(BufferStack& page, std::string_view url, Shown shown)
{
    if (m_debugging)
        page.adopt(makeBlock(url, shown));
    reset();
}

std::string TsiDebug::makeBlock(std::string_view url, Shown shown)
{
    // Blanks around the title tell the reader that the page came from the parse-tree cache.
    const std::string_view gap = m_request && m_request->hasHostCacheEntry() ? " " : "";
    std::string block(debugWrappedTag1);
    block.append(gap).append(debugWrappedTag2).append(gap).append(debugWrappedTag3);
    if (!url.empty())
        block.append("<Source url=\"").append(url).append("\"/>\n");
    block += debugWrappedTag4;
    for (const BlockSection& row : kBlockSections) {
        if (shown.*row.shown && !sectionText(row.section).empty())
            makeTag(block, sectionText(row.section), row.tag);
    }
    block += closeDebugWrappedTag;
    return block;
}

void TsiDebug::reset()
{
    m_sections = {};
}

std::string TsiDebug::detach()
{
    return std::exchange(m_text, {});
}

bool TsiDebug::IsDefaultEnv(std::string_view name)
{
    return std::ranges::find(defaultEnvVariables, name) != defaultEnvVariables.end();
}
