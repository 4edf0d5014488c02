#pragma once

#include "pyemul/dobject.h"
#include "utils/allocators/pooled_object.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace VCX::ESI {

class FunctionDefStatement;

/// One scope of variables and user functions. The page has one, and so has each call of a user function, each attempt
/// and each except branch; other bodies use the scope that they stand in. A look-up goes on in the scopes around this
/// one, and an insert stays in it.
class NamespaceContext : public PooledObject<NamespaceContext> {
public:
    /// `parent` must outlive the scope.
    explicit NamespaceContext(NamespaceContext* parent = nullptr)
        : m_parent(parent)
    {
    }

    /// A scope inside `parent` that holds what this one holds now. Lists and dictionaries are shared, not copied.
    std::unique_ptr<NamespaceContext> copyUnder(NamespaceContext* parent) const;

    NamespaceContext* parent() const { return m_parent; }
    NamespaceContext& outermost();

    /// `value` must not be null.
    void insert(std::string_view name, Ref<DObject> value);
    /// Borrowed; null when no scope has the name.
    DObject* lookup(std::string_view name) const;
    /// Removes the variable that `lookup` would find.
    void remove(std::string_view name);

    /// The definition stays its tree's.
    void insertFunction(const FunctionDefStatement& definition);
    const FunctionDefStatement* lookupFunction(std::string_view name) const;

    bool seesVariables() const;
    /// Sets every variable that `lookup` can find in `dictionary`.
    void copyToDict(DDict& dictionary) const;
    /// Appends a line "name: value" for each of this scope's own variables, in the order of their names.
    void outputNamespaceToStream(std::string& out) const;

private:
    using Namespace = std::map<std::string, Ref<DObject>, std::less<>>;
    using FunctionNamespace = std::map<std::string_view, const FunctionDefStatement*>;

    Namespace m_variables;
    FunctionNamespace m_functions;
    NamespaceContext* m_parent;
};

} // namespace VCX::ESI
