#pragma once

#include "markup/syntax/parse_log.h"

namespace markup {

/// Collects and checks the attributes of the `include` or `eval` tag being read.
/// False means that the attribute is refused and its message has been given.
class IncludeTag {
public:
    IncludeTag(Dialect dialect, Arena& arena, ParseLog& log)
        : m_dialect(dialect)
        , m_arena(arena)
        , m_log(log)
    {
    }

    bool src(const Expression* value);
    bool alt(const Expression* value);
    bool stylesheet(const Expression* value);
    bool method(const Expression* value);
    bool entity(const Expression* value);
    void vcx(const Expression* value);
    void setHeader(Expression* value);
    void appendHeader(Expression* value);
    void removeHeader(Expression* value);
    bool onerror();
    bool maxwait(std::string_view value);
    bool noStore(std::string_view value);
    bool ttl(std::string_view value);

    /// The attributes, or null with a message when there is no `src`. The next tag starts clean.
    const IncludeAttributes* finish();

private:
    bool setOnce(const Expression*& attribute, const Expression* value, const char* complaint);
    bool refuse(SyntaxMessage message, const char* complaint);

    const Dialect m_dialect;
    Arena& m_arena;
    ParseLog& m_log;
    IncludeAttributes m_attributes{};
};

} // namespace markup
