#include "req_manager/cookies/cookies.h"

#include "utils/text/ascii.h"
#include "utils/text/split.h"

namespace {

std::string_view trimStr(std::string_view text)
{
    return ascii::trim(text, " ");
}

} // namespace

Cookies::Pair::Pair(std::string_view text)
{
    const auto [before, after] = splitAtFirst(text, '=');
    name = trimStr(before);
    if (after)
        value = trimStr(*after);
}

Cookies::Cookies(std::string_view header)
{
    for (const std::string_view piece : Pieces(header, ';')) {
        if (!trimStr(piece).empty())
            append(Pair(piece));
    }
}

bool Cookies::insert(std::string_view text, bool allowDuplicate)
{
    Pair pair(text);
    if (pair.name.empty() || !pair.value || pair.value->empty())
        return false;

    const auto existing = allowDuplicate ? m_byName.end() : find(pair.name);
    if (existing != m_byName.end())
        existing->second->value = std::move(pair.value);
    else
        append(std::move(pair));
    return true;
}

void Cookies::delByName(std::string_view name)
{
    const auto entry = find(name);
    if (entry == m_byName.end())
        return;
    const auto pair = entry->second;
    m_byName.erase(entry);
    m_pairs.erase(pair);
}

std::string Cookies::print() const
{
    std::string header;
    for (const Pair& pair : m_pairs) {
        if (!header.empty())
            header += "; ";
        header += pair.name;
        if (pair.value)
            (header += '=') += *pair.value;
    }
    return header;
}

void Cookies::append(Pair pair)
{
    const auto added = m_pairs.insert(m_pairs.end(), std::move(pair));
    m_byName.emplace(added->name, added);
}

Cookies::Index::iterator Cookies::find(std::string_view name)
{
    const auto first = m_byName.lower_bound(name);
    return first != m_byName.end() && first->first == name ? first : m_byName.end();
}
