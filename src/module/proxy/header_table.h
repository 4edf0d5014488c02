#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Header fields in their order, as the proxy passes them on. Names compare without regard to case, and repeated
/// headers stay separate.
class HeaderTable {
public:
    struct Field {
        std::string name;
        std::string value;
    };

    void add(std::string_view name, std::string_view value);
    /// Adds the field of a header line without its line end, or continues the last one. False for any other line.
    bool addLine(std::string_view line);
    /// Gives the first field of that name the value and removes the others; adds one if there is none.
    void set(std::string_view name, std::string_view value);
    void remove(std::string_view name);

    /// The first value.
    std::optional<std::string_view> get(std::string_view name) const;
    std::vector<std::string_view> getAll(std::string_view name) const;
    bool has(std::string_view name) const { return get(name).has_value(); }

    /// Removes what concerns one connection only: Connection, the headers that it names, and Proxy-Connection.
    void clearConnectionTokens();

    /// Writes every field to the module log.
    void listheaders() const;

    auto begin() const { return m_fields.begin(); }
    auto end() const { return m_fields.end(); }
    auto begin() { return m_fields.begin(); }
    auto end() { return m_fields.end(); }

private:
    std::vector<Field> m_fields;
};
