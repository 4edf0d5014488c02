/*
 * Keeps header fields in a plain vector and searches it from the front, so order and duplicates
 * survive. Lookups share one predicate that ignores case. The views that get and getAll return
 * point into the fields, and adding, setting or removing a field can invalidate them.
 */
#include "module/proxy/header_table.h"

#include "module/module_log.h"
#include "utils/text/ascii.h"
#include "utils/text/format.h"
#include "utils/text/split.h"

#include <set>

namespace {

// The predicate holds only a view of the name, which must outlive it.
auto named(std::string_view name)
{
    return [name](const HeaderTable::Field& field) { return ascii::equalsIgnoreCase(field.name, name); };
}

} // namespace

void HeaderTable::add(std::string_view name, std::string_view value)
{
    constexpr std::size_t kUsualCount = 16;
    // Makes room for a usual head at once, instead of growing the vector field by field.
    m_fields.reserve(kUsualCount);
    m_fields.push_back({std::string(name), std::string(value)});
}

bool HeaderTable::addLine(std::string_view line)
{
    // A line that starts with a blank continues the field before it: "a" followed by "\t b"
    // becomes "a b". With no field yet, it is parsed like any other line.
    if (!m_fields.empty() && (line.starts_with(' ') || line.starts_with('\t'))) {
        m_fields.back().value.append(" ").append(ascii::trim(line));
        return true;
    }
    const auto [name, value] = splitAtFirst(line, ':');
    if (value)
        add(ascii::trim(name), ascii::trim(*value));
    return value.has_value();
}

void HeaderTable::set(std::string_view name, std::string_view value)
{
    const auto first = std::ranges::find_if(m_fields, named(name));
    if (first == m_fields.end())
        return add(name, value);
    first->value = value;
    // Starts behind the first match, which keeps its place in the order with the new value.
    m_fields.erase(std::remove_if(first + 1, m_fields.end(), named(name)), m_fields.end());
}

void HeaderTable::remove(std::string_view name)
{
    std::erase_if(m_fields, named(name));
}

std::optional<std::string_view> HeaderTable::get(std::string_view name) const
{
    const auto first = std::ranges::find_if(m_fields, named(name));
    return first == m_fields.end() ? std::nullopt : std::optional<std::string_view>(first->value);
}

std::vector<std::string_view> HeaderTable::getAll(std::string_view name) const
{
    std::vector<std::string_view> values;
    for (const Field& field : m_fields) {
        if (named(name)(field))
            values.push_back(field.value);
    }
    return values;
}

void HeaderTable::clearConnectionTokens()
{
    constexpr std::string_view kSeparators = ", \t";
    std::set<std::string> tokens;
    for (std::string_view list : getAll("Connection")) {
        // The tokens are copied in lower case, since the views point into Connection fields that
        // are removed below. "close, X-Foo" yields "close" and "x-foo", and each field with one of
        // these names goes.
        for (std::string_view token; !(token = takeWord(list, kSeparators)).empty();)
            tokens.insert(ascii::lowered(token));
    }
    remove("Proxy-Connection");
    remove("Connection");
    if (!tokens.empty())
        std::erase_if(m_fields, [&](const Field& field) { return tokens.contains(ascii::lowered(field.name)); });
}

void HeaderTable::listheaders() const
{
    if (!logging_enabled)
        return;
    // Values pass through loggableValue, so credentials and cookies appear masked.
    for (const Field& field : m_fields)
        esi_log("Key %s value %.*s\n", field.name.c_str(), FORMAT_VIEW(loggableValue(field.name, field.value)));
}
