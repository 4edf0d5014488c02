#include "esi/runtime/context_stack.h"

#include <unordered_map>

namespace VCX::ESI {
namespace {

/// Copies each scope once, together with those around it.
class ScopeCopier {
public:
    explicit ScopeCopier(std::vector<std::unique_ptr<NamespaceContext>>& owner)
        : m_owner(owner)
    {
    }

    NamespaceContext& copyOf(const NamespaceContext& scope)
    {
        std::vector<const NamespaceContext*> missing;
        for (const NamespaceContext* outer = &scope; !m_copies.contains(outer); outer = outer->parent())
            missing.push_back(outer);
        for (; !missing.empty(); missing.pop_back()) {
            m_owner.push_back(missing.back()->copyUnder(m_copies[missing.back()->parent()]));
            m_copies[missing.back()] = m_owner.back().get();
        }
        return *m_copies[&scope];
    }

private:
    std::vector<std::unique_ptr<NamespaceContext>>& m_owner;
    std::unordered_map<const NamespaceContext*, NamespaceContext*> m_copies{{nullptr, nullptr}};
};

} // namespace

ContextStack::ContextStack(const ParseNode* root, NamespaceContext& scope, OutputStream& stream)
{
    m_frames.push_back(std::make_unique<Context>(root, scope, stream));
}

Context& ContextStack::push(const ParseNode* body)
{
    m_frames.push_back(std::make_unique<Context>(body, *top().m_namespace, *top().m_stream));
    return top();
}

Context* ContextStack::unwindTo(bool (Context::*isTarget)() const)
{
    for (; !isAtBottom(); pop()) {
        if ((top().*isTarget)())
            return &top();
    }
    return nullptr;
}

std::unique_ptr<ContextStack> ContextStack::copyExceptionalContextStack() const
{
    std::size_t count = m_frames.size();
    while (count > 0 && m_frames[count - 1]->m_phase != Context::Phase::InAttempt)
        --count;
    if (count == 0)
        return nullptr;

    auto saved = std::make_unique<ContextStack>(ContextStack());
    ScopeCopier scopes(saved->m_copiedScopes);
    for (std::size_t index = 0; index < count; ++index) {
        const Context& live = *m_frames[index];
        // Only a try statement may go on in the copy: any other would run for a second time.
        auto copy = std::make_unique<Context>(live.isTryFrame() ? live.m_node : nullptr,
                                              scopes.copyOf(*live.m_namespace), *live.m_stream);
        copy->m_phase = live.m_phase;
        copy->m_asyncstream = live.m_asyncstream;
        copy->m_includesBefore = live.m_includesBefore;
        copy->m_stop = true;
        saved->m_frames.push_back(std::move(copy));
    }
    saved->top().m_pending = true;
    return saved;
}

} // namespace VCX::ESI
