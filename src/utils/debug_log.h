#pragma once

// The developer log: one file for the process, a level for each section. Any thread may call anything here.
//
//     DEBUG_TRACE(REQMANAGER, "fetching %s\n", url.c_str());
//
// A line carries its own newline. Outside text goes in through "%s" or "%.*s" only. Below the section's level the
// arguments are not evaluated.

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// clang-format off
#define DEBUG_SECTIONS(X)                                                                                              \
    X(SERVER_CORE) X(THREADFACTORY) X(THREADSTATE) X(SOCKETTABLE) X(LISTENSOCKET) X(CONNMANAGER) X(TRANSLOGS)          \
    X(HTTPPARSER) X(BUFFERSTACK) X(OMBLIST) X(METADATA) X(LITEPROCESSOR) X(REQMANAGER) X(NOOPPROCESSOR)                \
    X(OMBRIZERPROCESSOR) X(HTMLSCANNER) X(BOOLEXPPARSER) X(TSIXSLTPROCESSOR) X(MOZXSLT) X(TIMERWHEEL) X(TSICONFIG)     \
    X(DEBUGLOG) X(CLASSCACHE) X(TSIPROCESSOR) X(TSINAMESPACE) X(JAVAPROCESSOR) X(TSISHM) X(SHMMANAGER) X(JVMFIFO)      \
    X(DOTNETPROCESSOR) X(DOTNETSHARED) X(DOTNETCLR) X(WKPORTALLOCATOR) X(WKREQUESTTRACKER) X(WKAPPFETCHPROCESSOR)      \
    X(WKPROCESSOR) X(WKLOADREPORTER) X(WK_MAP_MANAGER) X(WK_SERVICE) X(WK_SYSTEM) X(WK_UTILS) X(ALL)
// clang-format on

/// `ALL` stands for every slot of the level table.
enum class DebugSection : unsigned {
#define DEBUG_SECTION_ENUMERATOR(name) name,
    DEBUG_SECTIONS(DEBUG_SECTION_ENUMERATOR)
#undef DEBUG_SECTION_ENUMERATOR
};

enum class DebugLevel : uint16_t { None, Critical, Warning, Notice, Trace, Detail, Verbose };

constexpr int kDebugLevelSlots = 100;

/// The level of each section. All are `None` until `debugArg` or one of the `debugModifyConfig` calls sets them.
inline constinit std::array<std::atomic<DebugLevel>, kDebugLevelSlots> tsidebugLevels{};

inline bool debugEnabled(DebugSection section, DebugLevel level)
{
    return tsidebugLevels[static_cast<unsigned>(section)].load(std::memory_order_relaxed) >= level;
}

/// Writes and flushes one line, whatever the levels, or adds it to the open `DebugLogBatch`.
/// The password of any URL in it is masked.
[[gnu::format(printf, 2, 3)]] void _tsi_db_print(DebugLevel level, const char* format, ...);

#define DEBUG_AT_LEVEL(section, level, ...)                                                                            \
    (debugEnabled(section, level) ? _tsi_db_print(level, __VA_ARGS__) : static_cast<void>(0))

#define DEBUG_CRITICAL(section, ...) DEBUG_AT_LEVEL(DebugSection::section, DebugLevel::Critical, __VA_ARGS__)
#define DEBUG_WARNING(section, ...) DEBUG_AT_LEVEL(DebugSection::section, DebugLevel::Warning, __VA_ARGS__)
#define DEBUG_NOTICE(section, ...) DEBUG_AT_LEVEL(DebugSection::section, DebugLevel::Notice, __VA_ARGS__)
#define DEBUG_TRACE(section, ...) DEBUG_AT_LEVEL(DebugSection::section, DebugLevel::Trace, __VA_ARGS__)
#define DEBUG_DETAIL(section, ...) DEBUG_AT_LEVEL(DebugSection::section, DebugLevel::Detail, __VA_ARGS__)
#define DEBUG_VERBOSE(section, ...) DEBUG_AT_LEVEL(DebugSection::section, DebugLevel::Verbose, __VA_ARGS__)

/// Opens or reopens the log for appending. A null path, or one that cannot be opened, means standard error.
void initDebugLogFile(const char* path);

/// Sets one section and returns 0, or for `ALL` (and any number beyond it) every slot and returns their count.
/// A level above `Verbose` counts as `Verbose`.
int debugArg(DebugSection section, DebugLevel level);

/// Sets the sections named in a list of words to `level` and silences the others.
void debugModifyConfig(std::string_view sections, DebugLevel level);

/// Applies a section list and a level word; without either of them, sets every section to `Trace`.
void debugModifyConfigFromGlobal(std::optional<std::string_view> sections = {},
                                 std::optional<std::string_view> levelWord = {});

void debugDisable();

/// "critical" to "verbose" in any case; anything else is `None`.
DebugLevel parseDebugLevelStringToInt(std::string_view word);

/// What every log shows in place of a password, a cookie or another secret.
constexpr const char* kMaskedSecret = "***";

/// `text` with asterisks for the password of each "user:password@" that begins it or follows "//" or "REQUEST=".
std::string maskUrlPasswords(std::string_view text);

/// While it lives, the lines of its thread are collected; its end writes them all at once. Batches do not nest.
class DebugLogBatch {
public:
    DebugLogBatch();
    DebugLogBatch(const DebugLogBatch&) = delete;
    ~DebugLogBatch();

private:
    std::string m_lines;
};
