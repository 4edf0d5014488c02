#include "esi/runtime/output_stream.h"

#include "common/util/invariant.h"

#include <ostream>
#include <string>
#include <utility>

namespace VCX::ESI {
namespace {

std::string osindent(int level)
{
    return std::string(static_cast<std::size_t>(level) * 4, ' ');
}

void printText(std::ostream& out, const BufferStack& text, int indent)
{
    constexpr int kShownBytes = 50;
    out << osindent(indent) << "BufferStack: " << &text << " (lengths=" << text.length() << ") ";
    for (const char byte : text.toString(0, kShownBytes)) {
        switch (byte) {
        case '\t': out << "\\t"; break;
        case '\n': out << "\\n"; break;
        case '\r': out << "\\r"; break;
        default:
            if (byte >= ' ' && byte <= '~')
                out << byte;
            else
                out << '\\' << +static_cast<unsigned char>(byte);
        }
    }
    out << '\n';
}

} // namespace

OutputStream::~OutputStream()
{
    // Each descendant gives up its nodes before it dies, so that no destructor calls another.
    while (!m_nodes.empty()) {
        const std::unique_ptr<OutputStream> child = std::move(m_nodes.back().child);
        m_nodes.pop_back();
        if (!child)
            continue;
        for (StreamNode& node : std::exchange(child->m_nodes, {}))
            m_nodes.push_back(std::move(node));
    }
}

void OutputStream::insertCopy(std::string_view text)
{
    if (!m_locked && m_tail.append(text))
        grow(std::ssize(text));
}

void OutputStream::insert(const BufferStack& text)
{
    if (!m_locked && m_tail.append(text))
        grow(text.length());
}

OutputStream& OutputStream::insertChildStream()
{
    auto child = std::make_unique<OutputStream>();
    child->m_parent = this;
    child->m_indexInParent = m_nodes.size();
    child->m_locked = m_locked;
    m_nodes.push_back({std::move(m_tail), std::move(child)});
    return *m_nodes.back().child;
}

void OutputStream::mergeLastChild()
{
    FRAG_ASSERT(m_tail.empty());
    StreamNode& last = m_nodes.back();
    if (!last.child->m_nodes.empty())
        return;
    m_tail = std::move(last.text);
    m_tail.appendAndRemove(last.child->m_tail);
    m_nodes.pop_back();
}

void OutputStream::clearAndLock()
{
    grow(-m_size);
    std::vector<OutputStream*> waiting{this};
    while (!waiting.empty()) {
        OutputStream& stream = *waiting.back();
        waiting.pop_back();
        stream.m_locked = true;
        stream.m_size = 0;
        stream.m_tail.clear();
        for (StreamNode& node : stream.m_nodes) {
            node.text.clear();
            if (node.child)
                waiting.push_back(node.child.get());
        }
    }
}

std::unique_ptr<OutputStream> OutputStream::replaceBy(std::unique_ptr<OutputStream> with)
{
    FRAG_ASSERT(isAttached());
    OutputStream& parent = *std::exchange(m_parent, nullptr);
    parent.grow(-m_size);
    if (with) {
        with->m_parent = &parent;
        with->m_indexInParent = m_indexInParent;
        parent.grow(with->m_size);
    }
    return std::exchange(parent.m_nodes[m_indexInParent].child, std::move(with));
}

int64_t OutputStream::sizeOfTree() const
{
    const OutputStream* outermost = this;
    while (outermost->m_parent)
        outermost = outermost->m_parent;
    return outermost->m_size;
}

BufferStack OutputStream::finalize()
{
    FRAG_ASSERT(!isAttached());
    BufferStack result;
    OutputStream* stream = m_locked ? nullptr : this;
    std::size_t index = 0;
    while (stream) {
        if (index == stream->m_nodes.size()) {
            result.appendAndRemove(stream->m_tail);
            index = stream->m_indexInParent + 1;
            stream = stream->m_parent;
            continue;
        }
        StreamNode& node = stream->m_nodes[index++];
        result.appendAndRemove(node.text);
        if (node.child && !node.child->m_locked) {
            stream = node.child.get();
            index = 0;
        }
    }
    return result;
}

void OutputStream::print(std::ostream& out, int indent) const
{
    out << osindent(indent) << "OutputStream: " << this << " (locked=" << m_locked << ")\n";
    for (const StreamNode& node : m_nodes) {
        out << osindent(indent + 1) << "StreamNode: " << &node << " (bs=" << &node.text << ")\n";
        printText(out, node.text, indent + 2);
        if (node.child)
            node.child->print(out, indent + 2);
    }
    printText(out, m_tail, indent + 1);
}

void OutputStream::grow(int64_t bytes)
{
    for (OutputStream* stream = this; stream; stream = stream->m_parent)
        stream->m_size += bytes;
}

} // namespace VCX::ESI
