#include "markup/syntax/set_tag.h"

#include <utility>

namespace markup {

using enum SyntaxMessage;

bool SetTag::name(const Text* name, const Expression* key)
{
    if (m_seen.name)
        return m_log.fail(m_seen.inParam ? SecondParamName : SecondName);
    m_seen.name = name;
    m_seen.key = key;
    return true;
}

bool SetTag::value(const Expression* value)
{
    if (m_seen.value)
        return m_log.fail(m_seen.inParam ? SecondParamValue : SecondValue);
    m_seen.value = value;
    return true;
}

bool SetTag::type()
{
    if (m_seen.inParam)
        return m_log.fail(BadParam);
    if (std::exchange(m_seen.type, true))
        return m_log.fail(SecondType);
    return true;
}

std::optional<Assignment> SetTag::finishSet(const Expression* body, const Text* bodyText)
{
    const Seen seen = std::exchange(m_seen, {});
    const bool hasValue = seen.value || body || bodyText;
    if (!seen.name || !hasValue) {
        m_log.fail(IncompleteSet);
        // The second generation complains of each missing part.
        if (!seen.name && !hasValue && m_dialect == Dialect::SecondGeneration)
            m_log.fail(IncompleteSet);
        return std::nullopt;
    }
    if (seen.value)
        return Assignment{seen.name, seen.key, seen.value};
    return Assignment{seen.name, seen.key, body, bodyText};
}

std::optional<Assignment> SetTag::finishParam()
{
    const Seen seen = std::exchange(m_seen, {});
    if (!seen.name || !seen.value) {
        m_log.fail(IncompleteParam);
        return std::nullopt;
    }
    return Assignment{seen.name, nullptr, seen.value};
}

} // namespace markup
