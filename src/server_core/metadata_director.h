#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

/// Reads the engine's configuration file: `[section]` headers, `name = value` lines, `#` comments, and a backslash
/// to continue a line. The first block of a section and the first value of a name count. For start-up only: no lock.
class MetaDataDirector {
public:
    /// Replaces what is held with the contents of the file. A file that cannot be opened counts as empty.
    /// False when a line was malformed: the debug log says which, and the other lines are still stored.
    bool init(std::string path);
    /// Reads the same file again; also false when there is none or it cannot be opened.
    bool init();
    /// Forgets the contents and the path.
    void close();

    /// Empty when the section or the name is absent.
    std::string GetMetaFileParam(std::string_view section, std::string_view name) const;

    /// Lists the contents in the debug log, at verbose level.
    void debugDump() const;

private:
    using Parameters = std::map<std::string, std::string, std::less<>>;
    enum class ReadResult { Unreadable, Malformed, Good };

    ReadResult readAndParseMetaDataFile();

    std::map<std::string, Parameters, std::less<>> m_sections;
    std::string m_path;
};
