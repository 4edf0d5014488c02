/*
 * Turns a page held in blocks into a syntax tree and keeps all that the tree needs. The
 * constructor lines up a message sink, a scanner and a parser over one continuous view of the
 * page; these are gone when it returns, and their results stay in `State`. Later, `share` uses the
 * recorded block starts to lead a piece of text back to the page's own blocks.
 */
#include "markup/syntax/parsed_page.h"

#include "markup/syntax/parser.h"
#include "req_manager/diagnostics/tsi_debug.h"
#include "server_core/metadata.h"
#include "utils/buffers/buffer_stack.h"
#include "utils/debug_log.h"
#include "utils/text/format.h"

#include <algorithm>

namespace markup {
namespace {

class RequestMessages final : public MessageSink {
public:
    RequestMessages(Dialect dialect, TsiDebug& debug)
        : m_dialect(dialect)
        , m_debug(debug)
    {
    }

    void error(SyntaxMessage message, int line) override
    {
        const std::string text = formatText(formatOf(message), line);
        // The finished text is passed as an argument, not as the format, so a percent sign in it
        // is harmless.
        m_debug.addMsg(TsiDebug::Section::SyntaxErrors, TsiDebug::Severity::Error, "%s", text.c_str());
        DEBUG_DETAIL(TSIPROCESSOR, "%s", text.c_str());
    }

    // Goes to the debug log for both dialects, but becomes a warning among the page's messages for
    // the second generation alone.
    void trace(SyntaxMessage message, int line) override
    {
        const std::string text = formatText(formatOf(message), line);
        DEBUG_TRACE(TSIPROCESSOR, "%s", text.c_str());
        if (m_dialect == Dialect::SecondGeneration)
            m_debug.addMsg(TsiDebug::Section::SyntaxErrors, TsiDebug::Severity::Warning, "%s", text.c_str());
    }

private:
    const Dialect m_dialect;
    TsiDebug& m_debug;
};

bool escapesAreEnabled(Dialect dialect)
{
    const int32_t disabled = getMetadata(Metadata::DisableEsiBackslash);
    // The dialects differ for values other than 0 and 1: 2 leaves escapes on in the first
    // generation and turns them off in the second.
    return dialect == Dialect::FirstGeneration ? disabled != 1 : disabled == 0;
}

// Steps from run to run: runs of 100 and 50 bytes give iterators at offsets 0 and 100. An empty
// page gives none.
std::vector<BufferStack::Iterator> segmentStarts(const BufferStack& page)
{
    std::vector<BufferStack::Iterator> starts;
    for (BufferStack::Iterator at(page); !at.atEnd(); at += static_cast<int>(at.run().size()))
        starts.push_back(at);
    return starts;
}

} // namespace

// The tree's nodes lie in `arena`, and `joinedSegments` is lent to the page's view, so both must
// live as long as `body`.
struct ParsedPage::State {
    std::vector<BufferStack::Iterator> segments;
    std::string joinedSegments;
    Arena arena;
    ParseResult result;
    Body body;
    ConstructSet constructs;
};

ParsedPage::ParsedPage(const BufferStack& page, Dialect dialect, TsiDebug& messages)
    : m_state(std::make_unique<State>())
{
    State& state = *m_state;
    state.segments = segmentStarts(page);

    RequestMessages sink(dialect, messages);
    Scanner scanner(page.view(state.joinedSegments), dialect, escapesAreEnabled(dialect), state.arena, sink);
    Parser parser(scanner, dialect, state.arena, sink);
    state.result = parser.parse();
    state.body = parser.body();
    state.constructs = parser.constructs();
}

// Defined here because `unique_ptr` needs the complete `State` to delete it.
ParsedPage::~ParsedPage() = default;

ParseResult ParsedPage::result() const
{
    return m_state->result;
}

const Body& ParsedPage::body() const
{
    return m_state->body;
}

const ConstructSet& ParsedPage::constructs() const
{
    return m_state->constructs;
}

std::unique_ptr<BufferStack> ParsedPage::share(const Text& text) const
{
    // Text without a page offset is no unbroken stretch of the page, so its bytes are copied.
    if (!text.pageOffset || text.bytes.empty())
        return BufferStack::NewBufferStack(std::string(text.bytes));

    const int offset = static_cast<int>(*text.pageOffset);
    // Finds the last block that starts at or before the offset. With starts 0, 100 and 250 and
    // offset 120, the search stops at 250, the step back gives 100, and the cursor moves on by 20.
    // The step back is valid because the first start is 0.
    auto cursor = *std::prev(std::ranges::upper_bound(m_state->segments, offset, {}, &BufferStack::Iterator::offset));
    cursor += offset - cursor.offset();

    auto shared = BufferStack::NewBufferStack();
    shared->append(cursor, static_cast<int>(text.bytes.size()));
    return shared;
}

} // namespace markup
