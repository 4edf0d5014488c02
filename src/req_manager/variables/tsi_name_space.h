#pragma once

#include "pyemul/container_registry.h"
#include "pyemul/ref.h"

#include <memory>
#include <optional>
#include <string_view>

class BufferStack;
class DDict;
class DList;
class DObject;
class HttpHeaders;
struct icapInfo;

/// One scope of a request's variables: the user dictionary, which the page writes, and the environment dictionary,
/// which the request brings. Scopes are always held in a `std::shared_ptr`; a clone keeps the scopes above it alive.
/// A scope belongs to one request tree and is used on that tree's worker only.
class TsiNameSpace : public std::enable_shared_from_this<TsiNameSpace> {
public:
    /// A root scope. Make it with `std::make_shared`.
    TsiNameSpace();
    ~TsiNameSpace();
    TsiNameSpace(const TsiNameSpace&) = delete;
    TsiNameSpace& operator=(const TsiNameSpace&) = delete;

    /// A scope below this one, with the user variables as they are now and an empty environment of its own.
    /// It costs one allocation: the user dictionary is shared for as long as possible.
    std::shared_ptr<TsiNameSpace> clone() const;

    /// The first hit in the user dictionary (`withUser`), the environment, and the environments above (`withParents`);
    /// else null. With a `key`, a hit is that item of a dictionary, list or string, or the whole of any other value.
    Ref<DObject> lookup(DObject* name, DObject* key, bool withUser = true, bool withParents = true) const;
    Ref<DObject> lookup(std::string_view name, std::optional<std::string_view> key = {}, bool withUser = true,
                        bool withParents = true) const;

    /// Sets a user variable. With a `key` it sets that item of a dictionary or list variable instead: a missing
    /// variable becomes a dictionary, a bad list index changes nothing, and a variable of another type is replaced by
    /// `value`. The arguments are borrowed.
    void insert(DObject* name, DObject* key, DObject* value);
    void insert(std::string_view name, DObject* value);

    /// Removes a user variable; false when there was none.
    bool remove(std::string_view name);

    /// This scope's own dictionaries, to write to. Do not keep `userDict()` across a `clone`.
    DDict& userDict();
    DDict& envDict();

    /// Where the keyed assignments of the whole request tree go. It lives as long as the root scope.
    ContainerRegistry& containers() const;

    /// A new dictionary of the environment (or user) variables of all scopes, nearer scopes overriding farther ones.
    Ref<DDict> getChildEnvView(bool environment) const;
    /// The names of that view.
    Ref<DList> getEnvVarNames(bool environment) const;

    /// Fills this scope's environment from whichever of these are not null; `body` becomes `POST`.
    void populateEnvDict(const HttpHeaders* request, const HttpHeaders* response, const icapInfo* record,
                         const BufferStack* body);

private:
    DObject* userVariable(DObject* name) const;
    void setUserVariable(DObject* name, DObject* value);

    std::shared_ptr<const TsiNameSpace> m_parent;
    Ref<DDict> m_user;    ///< Null while empty; shared with clones until someone writes.
    Ref<DDict> m_changes; ///< Overrides `m_user`: a call sets a few variables, and should not copy thousands for that.
    Ref<DDict> m_environment; ///< Null while empty.

    mutable ContainerRegistry m_containers; ///< Only a root scope's is used.
};
