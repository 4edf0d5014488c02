#pragma once

#include "markup/syntax/parse_log.h"

namespace markup {

/// Collects and checks the attributes of the `set`, `assign` or `param` tag being read.
/// False or nothing means that the tag is refused and its message has been given.
class SetTag {
public:
    SetTag(Dialect dialect, ParseLog& log)
        : m_dialect(dialect)
        , m_log(log)
    {
    }

    void beginParam() { m_seen.inParam = true; }
    bool name(const Text* name, const Expression* key);
    bool value(const Expression* value);
    bool type();

    /// Ends a `set` or `assign`; its body, if any, is `body` followed by `bodyText`. The next tag starts clean.
    std::optional<Assignment> finishSet(const Expression* body, const Text* bodyText);
    std::optional<Assignment> finishParam();

private:
    struct Seen {
        bool inParam = false;
        bool type = false;
        const Text* name = nullptr;
        const Expression* key = nullptr;
        const Expression* value = nullptr;
    };

    const Dialect m_dialect;
    ParseLog& m_log;
    Seen m_seen;
};

} // namespace markup
