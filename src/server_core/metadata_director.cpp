/*
 * Parses the configuration file into a map of sections, each a map of names to values, and answers
 * lookups from it. LineReader delivers joined, right-trimmed lines; readAndParseMetaDataFile sorts
 * them into headers and parameters and keeps a pointer to the section that parameters go to. Both
 * init functions run this same pass and differ in the results they accept. A bad line goes to the
 * debug log and reading continues.
 */
#include "server_core/metadata_director.h"

#include "utils/debug_log.h"
#include "utils/text/ascii.h"
#include "utils/text/split.h"

#include <cstdio>
#include <memory>
#include <optional>

namespace {

constexpr std::string_view kBlanks = " \t\r\n";

/// Gives a file's lines with their continuations joined and their trailing blanks removed.
class LineReader {
public:
    explicit LineReader(const std::string& path)
        : m_file(std::fopen(path.c_str(), "re"), std::fclose)
    {
    }

    bool isOpen() const { return m_file != nullptr; }
    /// Of the last physical line read.
    int lineNumber() const { return m_lineNumber; }

    /// Nothing at the end of the file, even in the middle of a continued line.
    std::optional<std::string> next()
    {
        std::string line;
        char piece[kLongestLine + 2];
        // The room shrinks by what is already joined, so the text can reach 511 characters but no
        // more: with 100 held, fgets gets 412 and reads at most 411. That one character over the
        // limit is how the next test sees an overlong line.
        while (std::fgets(piece, static_cast<int>(sizeof piece - line.size()), m_file.get())) {
            ++m_lineNumber;
            line += ascii::trimRight(piece, kBlanks);
            if (line.size() > kLongestLine) {
                DEBUG_WARNING(METADATA, "line %d: Buffer maxed out.\n", m_lineNumber);
                return line;
            }
            // Blanks after the backslash are gone by now and do not stop a continuation; blanks
            // before it stay in the text.
            if (!line.ends_with('\\'))
                return line;
            line.pop_back();
        }
        return std::nullopt;
    }

private:
    static constexpr std::size_t kLongestLine = 510;

    std::unique_ptr<std::FILE, int (*)(std::FILE*)> m_file;
    int m_lineNumber = 0;
};

std::optional<std::string_view> parseSectionHeader(std::string_view line, int lineNumber)
{
    const std::size_t end = line.find(']');
    if (end == line.npos) {
        DEBUG_WARNING(METADATA, "line %d: Couldn't find ']'.\n", lineNumber);
        return std::nullopt;
    }
    if (!ascii::trimLeft(line.substr(end + 1), kBlanks).empty()) {
        DEBUG_WARNING(METADATA, "line %d: Garbage at end of line.\n", lineNumber);
        return std::nullopt;
    }
    // For "[server]" end is 7, and the name is the 6 characters from position 1. Blanks inside the
    // brackets belong to it.
    return line.substr(1, end - 1);
}

/// Keeps the secrets among the settings out of the log.
const char* shownValue(const std::string& name, const std::string& value)
{
    return name == "debug_marker" || name == "debug_cookie" ? kMaskedSecret : value.c_str();
}

} // namespace

bool MetaDataDirector::init(std::string path)
{
    m_path = std::move(path);
    return readAndParseMetaDataFile() != ReadResult::Malformed;
}

bool MetaDataDirector::init()
{
    return readAndParseMetaDataFile() == ReadResult::Good;
}

void MetaDataDirector::close()
{
    m_sections.clear();
    m_path.clear();
}

MetaDataDirector::ReadResult MetaDataDirector::readAndParseMetaDataFile()
{
    // Cleared before the file is opened, so a reread that fails leaves nothing of the earlier
    // contents.
    m_sections.clear();
    LineReader reader(m_path);
    if (!reader.isOpen())
        return ReadResult::Unreadable;
    DEBUG_TRACE(METADATA, "MetaDataDirector.readAndParseMetaDataFile()\n");

    ReadResult result = ReadResult::Good;
    // Takes the parameters of a section's later blocks and is dropped at the end, which keeps the
    // first block as it was.
    Parameters repeatedSection;
    Parameters* section = nullptr;
    while (const auto text = reader.next()) {
        const std::string_view line = ascii::trimLeft(*text, kBlanks);
        if (line.empty() || line.starts_with('#'))
            continue;
        if (line.starts_with('[')) {
            if (const auto name = parseSectionHeader(line, reader.lineNumber())) {
                // Map nodes do not move, so the pointer taken here stays valid while other
                // sections are added.
                const auto [entry, isNew] = m_sections.try_emplace(std::string(*name));
                section = isNew ? &entry->second : &repeatedSection;
            } else {
                result = ReadResult::Malformed;
            }
        } else if (!section) {
            DEBUG_WARNING(METADATA, "line %d: Parameter with no section defined.\n", reader.lineNumber());
        } else if (const auto [key, value] = splitAtFirst(line, '='); value) {
            // The split is at the first '=', so "a = b=c" stores "b=c" under "a". The map gets
            // copies, because the views point into a line that is gone after this round.
            section->emplace(ascii::trimRight(key, kBlanks), ascii::trimLeft(*value, kBlanks));
        } else {
            DEBUG_WARNING(METADATA, "line %d: Malformed line.\n", reader.lineNumber());
            result = ReadResult::Malformed;
        }
    }
    if (!m_sections.empty() && m_sections.begin()->second.empty())
        DEBUG_WARNING(METADATA, "param list empty at function end\n");
    return result;
}

std::string MetaDataDirector::GetMetaFileParam(std::string_view section, std::string_view name) const
{
    const auto parameters = m_sections.find(section);
    if (parameters == m_sections.end())
        return {};
    const auto parameter = parameters->second.find(name);
    // An empty value and a missing name look the same to the caller.
    return parameter == parameters->second.end() ? std::string() : parameter->second;
}

void MetaDataDirector::debugDump() const
{
    DEBUG_VERBOSE(METADATA, "MetaDataDirector::debugDump() - Start\n");
    for (const auto& [section, parameters] : m_sections) {
        DEBUG_VERBOSE(METADATA, "Section: %s\n", section.c_str());
        if (parameters.empty())
            DEBUG_VERBOSE(METADATA, "param list empty\n");
        for (const auto& [name, value] : parameters)
            DEBUG_VERBOSE(METADATA, "Param: %s = %s\n", name.c_str(), shownValue(name, value));
    }
    DEBUG_VERBOSE(METADATA, "MetaDataDirector::debugDump() - End\n");
}
