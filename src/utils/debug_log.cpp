#include "utils/debug_log.h"

#include "common/util/immortal.h"
#include "common/util/invariant.h"
#include "utils/text/ascii.h"
#include "utils/text/format.h"
#include "utils/text/split.h"

#include <algorithm>
#include <bitset>
#include <cstdio>
#include <mutex>
#include <sys/time.h>

namespace {

constexpr const char* debugSectionNames[] = {
#define DEBUG_SECTION_NAME(name) #name,
    DEBUG_SECTIONS(DEBUG_SECTION_NAME)
#undef DEBUG_SECTION_NAME
};
constexpr unsigned kNamedSections = static_cast<unsigned>(DebugSection::ALL);

struct LevelTexts {
    const char* name;
    const char* word; ///< Tags a line; in any case, names the level in a setting.
};

constexpr LevelTexts debugLevelNames[] = {
    {"D_NONE", "None"},   {"D_CRITICAL", "Critical"}, {"D_WARNING", "Warning"}, {"D_NOTICE", "Notice"},
    {"D_TRACE", "Trace"}, {"D_DETAIL", "Detail"},     {"D_VERBOSE", "Verbose"},
};

const LevelTexts& textsOf(DebugLevel level)
{
    return debugLevelNames[static_cast<unsigned>(level)];
}

class LogStream {
public:
    void write(std::string_view line)
    {
        const std::lock_guard lock(m_mutex);
        std::fwrite(line.data(), 1, line.size(), m_file);
        std::fflush(m_file);
    }

    void switchTo(std::FILE* file)
    {
        const std::lock_guard lock(m_mutex);
        if (m_file != stderr)
            std::fclose(m_file);
        m_file = file;
    }

private:
    std::mutex m_mutex;
    std::FILE* m_file = stderr;
};

LogStream& logStream()
{
    static Immortal<LogStream> stream;
    return *stream;
}

thread_local std::string* batchedLines = nullptr;

std::optional<DebugSection> findSection(std::string_view word)
{
    for (unsigned section = 0; section < std::size(debugSectionNames); ++section) {
        if (ascii::equalsIgnoreCase(word, debugSectionNames[section]))
            return static_cast<DebugSection>(section);
    }
    return std::nullopt;
}

/// Where the next host may begin. A fragment is logged without its scheme, so one may also follow "REQUEST=".
std::size_t nextAuthority(std::string_view text)
{
    for (std::size_t at = 0; at < text.size(); ++at) {
        for (const std::string_view opening : {"//", "REQUEST="}) {
            if (text.substr(at).starts_with(opening))
                return at + opening.size();
        }
    }
    return text.size();
}

} // namespace

void _tsi_db_print(DebugLevel level, const char* format, ...)
{
    timeval now{};
    gettimeofday(&now, nullptr);
    std::string line = formatText("<%s>| %9ld.%03ld| ", textsOf(level).word, now.tv_sec, now.tv_usec / 1000);

    va_list arguments;
    va_start(arguments, format);
    line += maskUrlPasswords(formatTextV(format, arguments));
    va_end(arguments);
    if (batchedLines)
        *batchedLines += line;
    else
        logStream().write(line);
}

DebugLogBatch::DebugLogBatch()
{
    FRAG_ASSERT(batchedLines == nullptr);
    batchedLines = &m_lines;
}

DebugLogBatch::~DebugLogBatch()
{
    batchedLines = nullptr;
    logStream().write(m_lines);
}

std::string maskUrlPasswords(std::string_view text)
{
    std::string masked;
    while (!text.empty()) {
        const std::string_view authority = text.substr(0, text.find_first_of("/?# \t\r\n"));
        const std::size_t at = authority.rfind('@');
        const std::size_t colon = authority.find(':');
        if (at != text.npos && colon < at)
            masked.append(authority.substr(0, colon + 1)).append(kMaskedSecret).append(authority.substr(at));
        else
            masked += authority;
        text.remove_prefix(authority.size());

        const std::size_t next = nextAuthority(text);
        masked += text.substr(0, next);
        text.remove_prefix(next);
    }
    return masked;
}

void initDebugLogFile(const char* path)
{
    std::FILE* file = path ? std::fopen(path, "a+e") : nullptr;
    if (!path) {
        std::puts("setting debug_log = stderr");
    } else if (!file) {
        const int error = errno;
        std::fprintf(stderr, "WARNING: cannot write log file: %s\n", path);
        errno = error;
        std::perror(path);
        std::fputs("        messages will be sent to 'stderr'.\n", stderr);
        std::fflush(stderr);
    } else {
        // All server processes append to the file: a line must leave in one write, however long it is.
        std::setvbuf(file, nullptr, _IONBF, 0);
    }
    logStream().switchTo(file ? file : stderr);
}

int debugArg(DebugSection section, DebugLevel level)
{
    section = std::min(section, DebugSection::ALL);
    level = std::min(level, DebugLevel::Verbose);
    const auto slot = static_cast<unsigned>(section);
    DEBUG_TRACE(DEBUGLOG, "vcx log: for section \"%s\" setting log level to \"%s\".\n", debugSectionNames[slot],
                textsOf(level).name);

    if (section != DebugSection::ALL) {
        tsidebugLevels[slot] = level;
        return 0;
    }
    std::fill(tsidebugLevels.begin(), tsidebugLevels.end(), level);
    return kDebugLevelSlots;
}

void debugModifyConfig(std::string_view sections, DebugLevel level)
{
    std::bitset<kNamedSections> named;
    for (std::string_view word; !(word = takeWord(sections, " \t\r\n")).empty();) {
        const std::optional<DebugSection> section = findSection(word);
        if (!section) {
            std::fprintf(stderr, "debuglog - unknown section %.*s\n", FORMAT_VIEW(word));
            continue;
        }
        debugArg(*section, level);
        if (section == DebugSection::ALL)
            return;
        named.set(static_cast<unsigned>(*section));
    }
    for (unsigned slot = 0; slot < kNamedSections; ++slot) {
        if (!named[slot])
            tsidebugLevels[slot] = DebugLevel::None;
    }
}

void debugModifyConfigFromGlobal(std::optional<std::string_view> sections, std::optional<std::string_view> levelWord)
{
    if (sections && levelWord)
        return debugModifyConfig(*sections, parseDebugLevelStringToInt(*levelWord));
    DEBUG_TRACE(DEBUGLOG, "vcx log: no explicit section/level config specified.  Using defaults.\n");
    debugModifyConfig("ALL", DebugLevel::Trace);
}

void debugDisable()
{
    debugArg(DebugSection::ALL, DebugLevel::None);
}

DebugLevel parseDebugLevelStringToInt(std::string_view word)
{
    for (unsigned level = 0; level < std::size(debugLevelNames); ++level) {
        if (ascii::equalsIgnoreCase(word, debugLevelNames[level].word))
            return static_cast<DebugLevel>(level);
    }
    return DebugLevel::None;
}
