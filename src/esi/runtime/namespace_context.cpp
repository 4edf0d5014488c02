#include "esi/runtime/namespace_context.h"

#include "esi/tree/statements.h"
#include "pyemul/ddict.h"
#include "req_manager/variables/variable_listing.h"

#include <vector>

namespace VCX::ESI {

std::unique_ptr<NamespaceContext> NamespaceContext::copyUnder(NamespaceContext* parent) const
{
    auto copy = std::make_unique<NamespaceContext>(*this);
    copy->m_parent = parent;
    return copy;
}

NamespaceContext& NamespaceContext::outermost()
{
    NamespaceContext* scope = this;
    while (scope->m_parent)
        scope = scope->m_parent;
    return *scope;
}

void NamespaceContext::insert(std::string_view name, Ref<DObject> value)
{
    const auto place = m_variables.lower_bound(name);
    if (place != m_variables.end() && place->first == name)
        place->second = std::move(value);
    else
        m_variables.emplace_hint(place, name, std::move(value));
}

DObject* NamespaceContext::lookup(std::string_view name) const
{
    for (const NamespaceContext* scope = this; scope; scope = scope->m_parent) {
        if (const auto found = scope->m_variables.find(name); found != scope->m_variables.end())
            return found->second.get();
    }
    return nullptr;
}

void NamespaceContext::remove(std::string_view name)
{
    for (NamespaceContext* scope = this; scope; scope = scope->m_parent) {
        if (const auto found = scope->m_variables.find(name); found != scope->m_variables.end()) {
            scope->m_variables.erase(found);
            return;
        }
    }
}

void NamespaceContext::insertFunction(const FunctionDefStatement& definition)
{
    m_functions[definition.getName()] = &definition;
}

const FunctionDefStatement* NamespaceContext::lookupFunction(std::string_view name) const
{
    for (const NamespaceContext* scope = this; scope; scope = scope->m_parent) {
        if (const auto found = scope->m_functions.find(name); found != scope->m_functions.end())
            return found->second;
    }
    return nullptr;
}

bool NamespaceContext::seesVariables() const
{
    for (const NamespaceContext* scope = this; scope; scope = scope->m_parent) {
        if (!scope->m_variables.empty())
            return true;
    }
    return false;
}

void NamespaceContext::copyToDict(DDict& dictionary) const
{
    std::vector<const NamespaceContext*> scopes;
    for (const NamespaceContext* scope = this; scope; scope = scope->m_parent)
        scopes.push_back(scope);
    for (; !scopes.empty(); scopes.pop_back()) {
        for (const auto& [name, value] : scopes.back()->m_variables)
            dictionary.setItemString(name, value.get());
    }
}

void NamespaceContext::outputNamespaceToStream(std::string& out) const
{
    for (const auto& [name, value] : m_variables) {
        if (!listVariable(out, name, value.get() == Py_None ? nullptr : value.get()))
            return;
    }
}

} // namespace VCX::ESI
