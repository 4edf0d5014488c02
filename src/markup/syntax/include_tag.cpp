/*
 * Checks the attributes of a tag as they arrive and gathers them in `m_attributes` until `finish`
 * moves them into the arena. Most setters note their construct before checking for a duplicate, so
 * a refused page still shows what it tried to use. Each refusal goes through `refuse`, which logs
 * the detail, gives the numbered message and yields the false that the setter returns.
 */
#include "markup/syntax/include_tag.h"

#include "utils/debug_log.h"
#include "utils/text/ascii.h"

#include <utility>

namespace markup {
namespace {

using enum SyntaxMessage;

constexpr std::string_view kTimeUnits = "hmds";

// The largest value is what an overflowing number reads as.
bool isDuration(int32_t number)
{
    return number >= 0 && number != kInt32Max;
}

} // namespace

bool IncludeTag::src(const Expression* value)
{
    return setOnce(m_attributes.src, value, "src: duplicate src attribute");
}

bool IncludeTag::alt(const Expression* value)
{
    m_log.note(Construct::Include_Alt);
    return setOnce(m_attributes.alt, value, "alt: duplicate alt attribute");
}

bool IncludeTag::stylesheet(const Expression* value)
{
    m_log.note(Construct::Include_Stylesheet);
    return setOnce(m_attributes.stylesheet, value, "stylesheet: duplicate stylesheet attribute");
}

bool IncludeTag::method(const Expression* value)
{
    m_log.note(Construct::Include_Method);
    return setOnce(m_attributes.method, value, "method: mutliple method attributes");
}

bool IncludeTag::entity(const Expression* value)
{
    m_log.note(Construct::Include_Entity);
    return setOnce(m_attributes.entity, value, "method: mutliple method attributes");
}

void IncludeTag::vcx(const Expression* value)
{
    m_log.note(Construct::Include_Vcx);
    // A later value replaces an earlier one; there is no duplicate check as in `setOnce`.
    m_attributes.vcx = value;
}

void IncludeTag::setHeader(Expression* value)
{
    // The three header commands may be repeated in one tag, so each value joins a chain.
    m_log.note(Construct::Include_Setheader);
    m_attributes.setHeaders.append(value);
}

void IncludeTag::appendHeader(Expression* value)
{
    m_log.note(Construct::Include_Appendheader);
    m_attributes.appendHeaders.append(value);
}

void IncludeTag::removeHeader(Expression* value)
{
    m_log.note(Construct::Include_Removeheader);
    m_attributes.removeHeaders.append(value);
}

bool IncludeTag::onerror()
{
    m_log.note(Construct::Include_Onerror);
    // `exchange` sets the flag and returns its old value: the first use gets false and passes, the
    // second gets true and is refused.
    if (std::exchange(m_attributes.continueOnError, true))
        return refuse(BadInclude, "onerror: duplicate attribute");
    DEBUG_VERBOSE(TSIPROCESSOR, "got a CONTINUE.\n");
    return true;
}

bool IncludeTag::maxwait(std::string_view value)
{
    // An empty value is refused before the construct is noted, so it does not count as met.
    // `noStore` and `ttl` keep the same order.
    if (value.empty())
        return refuse(EmptyAttribute, "maxwait: empty attribute");
    m_log.note(Construct::Include_Maxwait);
    if (m_attributes.maxwait != kNoMaxwait)
        return refuse(BadInclude, "maxwait: duplicate attribute");

    const ascii::ParsedInt number = ascii::parseInt32(value);
    // A length of zero means that no number was read. What follows the number is not examined, so
    // `30s` is kept as 30.
    if (number.length == 0 || !isDuration(number.value))
        return refuse(NumberExpected, "maxwait: illegal value");
    m_attributes.maxwait = number.value;
    return true;
}

bool IncludeTag::noStore(std::string_view value)
{
    if (value.empty())
        return refuse(EmptyAttribute, "nostore: empty attribute");
    m_log.note(Construct::Include_Nostore);
    if (m_attributes.noStore != NoStore::NotGiven)
        return refuse(BadInclude, "no-store: duplicate no-store attributes");

    if (!value.starts_with("on") && !value.starts_with("off"))
        return refuse(NumberExpected, "no-store: illegal value");
    // The check above leaves two cases: a value that does not start with `on` starts with `off`.
    m_attributes.noStore = value.starts_with("on") ? NoStore::On : NoStore::Off;
    return true;
}

bool IncludeTag::ttl(std::string_view value)
{
    if (value.empty())
        return refuse(EmptyAttribute, "ttl: empty attribute");
    m_log.note(Construct::Include_Ttl);
    // An empty `ttl` can stand for "not given" because empty values have been refused above.
    if (!m_attributes.ttl.empty())
        return refuse(BadInclude, "ttl: duplicate ttl attribute");

    const ascii::ParsedInt number = ascii::parseInt32(value);
    const std::string_view unit = value.substr(number.length);
    // For `30m` the unit is `m`. For `30` it is empty, and `find` returns 0 for empty text, so a
    // missing unit passes. `30mm` fails on its size and `30x` on the search.
    if (!isDuration(number.value) || unit.size() > 1 || kTimeUnits.find(unit) == kTimeUnits.npos)
        return refuse(NumberExpected, "ttl: illegal value");

    m_attributes.ttl = value;
    if (unit.empty() && m_dialect == Dialect::FirstGeneration) {
        m_log.note(Construct::Include_TtlWithoutUnit);
        // `30` becomes `30s`. The joined string dies at the end of this statement, so the view
        // must refer to a copy in the arena.
        m_attributes.ttl = m_arena.copy(std::string(value) + 's');
    }
    return true;
}

const IncludeAttributes* IncludeTag::finish()
{
    if (!m_attributes.src) {
        refuse(BadInclude, "include: no src");
        return nullptr;
    }
    // The same object serves the page's next tag, so the attributes are reset as they are copied
    // out.
    return m_arena.make(std::exchange(m_attributes, {}));
}

// Null means "not given yet". The attribute comes as a reference to the pointer, so that one check
// serves all the single-valued expressions.
bool IncludeTag::setOnce(const Expression*& attribute, const Expression* value, const char* complaint)
{
    if (attribute)
        return refuse(BadInclude, complaint);
    attribute = value;
    return true;
}

// `complaint` goes to the debug log alone; the page's messages get `message`.
bool IncludeTag::refuse(SyntaxMessage message, const char* complaint)
{
    DEBUG_VERBOSE(TSIPROCESSOR, "%s\n", complaint);
    return m_log.fail(message);
}

} // namespace markup
