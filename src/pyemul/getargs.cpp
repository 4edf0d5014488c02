/*
 * Unpacks arguments into typed targets as a format string directs. The number of arguments is
 * checked against the format first, so a wrong count stores nothing. A `Converter` then takes one
 * argument at a time and consumes the format and the targets from the front in step.
 */
#include "pyemul/getargs.h"

#include "pyemul/python.h"
#include "utils/text/ascii.h"
#include "utils/text/split.h"

#include <algorithm>
#include <optional>

namespace {

// Counts top-level elements only; a group is one. "s#|(ii)i" has 3 elements, of which 1 is
// required, so it accepts 1 to 3 arguments.
bool acceptsCount(std::string_view format, std::size_t count)
{
    std::optional<std::size_t> required;
    std::size_t elements = 0;
    int depth = 0;
    for (const char code : format) {
        if (depth == 0 && (code == '(' || ascii::isAlpha(code)))
            ++elements;
        else if (depth == 0 && code == '|')
            required = elements;
        depth += (code == '(') - (code == ')');
        FRAG_ASSERT(depth >= 0);
    }
    FRAG_ASSERT(depth == 0);
    return count >= required.value_or(elements) && count <= elements;
}

/// Walks a format and its targets side by side.
class Converter {
public:
    Converter(std::string_view format, std::span<const ArgumentTarget> targets)
        : m_format(format)
        , m_targets(targets)
    {
    }

    bool convertNext(DObject* value)
    {
        skip('|');
        if (skip('('))
            return convertGroup(value);
        if (skip('O'))
            return store(value);
        if (skip('i') || skip('l'))
            return store(Python::Int_AsLong(value));

        const std::string_view text = textOf(value);
        if (skip('c'))
            return text.size() == 1 && store(text.front());
        const bool isStringCode = skip('s');
        FRAG_ASSERT(isStringCode);
        if (skip('#'))
            return store(text);
        // The kind must be tested, since `textOf` gives an empty text for any other value and that
        // would pass.
        return Python::String_Check(value) && text.find('\0') == text.npos && store(text);
    }

private:
    // The format sets how many items are read. Missing items arrive as null, so "(ii)" on a list
    // of only 7 stores 7 and -1; surplus items are ignored.
    bool convertGroup(DObject* sequence)
    {
        for (int index = 0; !skip(')'); ++index) {
            if (!convertNext(Python::Sequence_GetItem(sequence, index).get()))
                return false;
        }
        return true;
    }

    bool skip(char code) { return takeChar(m_format, code); }

    template <class T>
    bool store(T converted)
    {
        // The target's type must match exactly, as nothing is converted here.
        FRAG_ASSERT(!m_targets.empty() && std::holds_alternative<T*>(m_targets.front()));
        *std::get<T*>(m_targets.front()) = converted;
        m_targets = m_targets.subspan(1);
        return true;
    }

    std::string_view m_format;
    std::span<const ArgumentTarget> m_targets;
};

} // namespace

bool parseArguments(std::span<const Ref<DObject>> arguments, std::string_view format,
                    std::span<const ArgumentTarget> targets)
{
    format = format.substr(0, format.find_first_of(":;"));
    if (!acceptsCount(format, arguments.size()))
        return false;
    Converter converter(format, targets);
    // Stops at the first failure; targets stored before it keep their new values.
    return std::ranges::all_of(arguments,
                               [&](const Ref<DObject>& value) { return converter.convertNext(value.get()); });
}
