#pragma once

#include "req_manager/fetch/include.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

/// The header commands of one include, as they bear on its fetch. Those that are malformed, or concern the headers that
/// address and frame the message, are ignored. The list must outlive this object.
class HeaderCommands {
public:
    explicit HeaderCommands(const HeaderList& list);

    /// Whether a header that the fetch would otherwise carry is removed or replaced.
    bool removes(std::string_view name) const;

    /// Appends the headers that are set or appended, and not removed again by a later command.
    void appendAddedHeaders(std::string& text) const;

    /// Appends the metadata lines that describe the commands to an edge server further up.
    void insertIncludeHeaders(std::string& text) const;

private:
    struct Parsed {
        HeaderCommand::Command command;
        std::string_view name;  ///< As written.
        std::string_view value; ///< As written.
        std::string key;
    };

    std::vector<Parsed> m_commands;
    std::map<std::string, std::size_t> m_lastRemoval; ///< By key, the index of the last Remove or Set.
};
