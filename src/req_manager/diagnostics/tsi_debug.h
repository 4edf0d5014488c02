#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class BufferStack;
class Features;

/// What a `TsiDebug` needs of the request it belongs to.
class DebuggedRequest {
public:
    struct LogIdentity {
        std::string url; ///< `getIncUrl()`
        std::string name;
        int32_t cpCode = 0;
    };

    /// How errors and warnings name the request in the debug log.
    virtual LogIdentity logIdentity() const = 0;
    /// Whether debugging is on for the root of the request's tree.
    virtual bool rootIsDebugged() const = 0;
    /// Whether the host handed in an entry of its parse-tree cache with the document.
    virtual bool hasHostCacheEntry() const = 0;
    virtual Features& features() = 0;

protected:
    ~DebuggedRequest() = default;
};

/// The user-visible messages of one request. Errors and warnings are always collected as text and written to the debug
/// log. While debugging is on, or the page may still turn it on, messages of every severity are also held in sections,
/// for the hidden debugging block. Used by one step at a time; no lock.
class TsiDebug {
public:
    enum class Section { Source, SyntaxErrors, EnvironmentVariables, Eval };
    enum class Severity { Error, Warning, Info, Profile };

    /// The sections that a debugging block shows.
    struct Shown {
        bool source;
        bool syntax;
        bool environment;
        bool eval;
    };
    static constexpr Shown kAllSections{true, true, true, true};

    /// `request` may be null. It must outlive the record, or be replaced with `setRequest`.
    explicit TsiDebug(DebuggedRequest* request)
        : m_request(request)
    {
    }

    void setRequest(DebuggedRequest* request) { m_request = request; }

    /// Decides from metadata, the root request and the client's X-Ombrix-Debug value (empty when absent) whether the
    /// request is debugged. Empties the sections.
    void setDebugSettings(std::string_view debugHeader);

    void turnDebuggingOn();

    bool isDebugging() const { return m_debugging; }
    /// Whether the page's debug statement may turn debugging on.
    bool allowsDebuggingTag() const { return m_debuggingTag; }
    /// False when an Info message would be dropped: test it before building costly arguments.
    bool wantsInfo() const { return m_debugging || m_debuggingTag; }

    /// Adds a message, cut to 998 bytes (more for a format of over 500). A section that holds 64 MiB takes no more.
    [[gnu::format(printf, 4, 5)]] void addMsg(Section section, Severity severity, const char* format, ...);

    /// Adds a text of any length to a section only: it reaches neither the collected text nor the log.
    void addMsg(Section section, Severity severity, const BufferStack& text);
    void addToSection(Section section, Severity severity, std::string_view text);

    /// While debugging, puts the page source into the Source section.
    void addAndFormatSource(const BufferStack& source, bool numbered);

    /// While debugging, puts the debugging block at the front of `page`. An empty `url` gives no Source line.
    /// Empties the sections in any case.
    void addDebugInfo(BufferStack& page, std::string_view url, Shown shown = kAllSections);
    /// The same, at the end of `page`.
    void appendDebugInfo(BufferStack& page, std::string_view url, Shown shown = kAllSections);

    /// Empties the sections.
    void reset();

    /// The errors and warnings so far, one after the other. After the first MiB they are neither collected nor logged.
    const std::string& text() const { return m_text; }
    /// Hands that text over.
    std::string detach();

    /// Whether `name` is one of `defaultEnvVariables`.
    static bool IsDefaultEnv(std::string_view name);

private:
    std::string& sectionText(Section section) { return m_sections[static_cast<std::size_t>(section)]; }
    std::string makeBlock(std::string_view url, Shown shown);
    void log(Severity severity, const std::string& message) const;

    DebuggedRequest* m_request;
    std::string m_text;
    std::array<std::string, 4> m_sections;
    bool m_debugging = false;
    bool m_debuggingTag = false;
};
