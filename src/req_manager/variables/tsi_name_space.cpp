#include "req_manager/variables/tsi_name_space.h"

#include "pyemul/values.h"
#include "req_manager/http/http_headers.h"
#include "req_manager/url/rfc1738.h"
#include "req_manager/variables/pairs_variable.h"
#include "server_core/icap_info.h"
#include "utils/debug_log.h"
#include "utils/text/ascii.h"

namespace {

/// So many variables are cheap to copy.
constexpr int kFewVariables = 32;

DObject* variableIn(const Ref<DDict>& dictionary, DObject* name)
{
    return dictionary && name ? dictionary->getItem(name) : nullptr;
}

Ref<DObject> itemOf(DObject* value, DObject* key)
{
    const bool hasItems = value && (value->asDDict() || value->asDSequence());
    return key && hasItems ? value->getObjItem(key) : shareRef(value);
}

void setAll(DDict& target, const Ref<DDict>& source)
{
    if (!source)
        return;
    for (const DictEntry& entry : *source)
        target.setItem(entry.key.get(), entry.value.get());
}

void setCommaPairs(DDict& environment, std::string_view name, const std::optional<std::string>& text)
{
    if (const Ref<DHeader> pairs = text ? parsePairs(*text, ',') : nullptr)
        environment.setItemString(name, pairs.get());
}

void populateIcapDict(DDict& environment, const icapInfo& record)
{
    if (record.clientAddress)
        environment.setItemString("REMOTE_ADDR", DString::newDString(*record.clientAddress).get());
    setCommaPairs(environment, "GEO", record.geo);
    setCommaPairs(environment, "TRAFFIC_INFO", record.trafficInfo);
}

void populatePostDict(DDict& environment, const BufferStack& body, bool formEncoded)
{
    std::string scratch;
    const std::string_view text = body.view(scratch);
    const auto post = formEncoded ? parseFormText(text, tsi_rfc1738_unescape) : Ref<DObject>(DString::newDString(text));
    environment.setItemString("POST", post.get());
}

bool isFormEncoded(const HttpHeaders& request)
{
    return ascii::equalsIgnoreCase(request.getValue(HeaderId::ContentType), kFormContentType);
}

} // namespace

TsiNameSpace::TsiNameSpace() = default;
TsiNameSpace::~TsiNameSpace() = default;

std::shared_ptr<TsiNameSpace> TsiNameSpace::clone() const
{
    DEBUG_DETAIL(TSINAMESPACE, "TsiNameSpace::clone() pUserDict = %p pEnvDict = %p\n", static_cast<void*>(m_user.get()),
                 static_cast<void*>(m_environment.get()));
    auto scope = std::make_shared<TsiNameSpace>();
    scope->m_parent = shared_from_this();
    scope->m_user = m_user;
    DEBUG_DETAIL(TSINAMESPACE, "TsiNameSpace() pParent = %p pThis = %p\n", this, scope.get());
    scope->m_changes = m_changes;
    return scope;
}

Ref<DObject> TsiNameSpace::lookup(DObject* name, DObject* key, bool withUser, bool withParents) const
{
    Ref<DObject> value = withUser ? itemOf(userVariable(name), key) : nullptr;
    for (const TsiNameSpace* scope = this; scope && !value; scope = withParents ? scope->m_parent.get() : nullptr)
        value = itemOf(variableIn(scope->m_environment, name), key);
    return value;
}

Ref<DObject> TsiNameSpace::lookup(std::string_view name, std::optional<std::string_view> key, bool withUser,
                                  bool withParents) const
{
    const Ref<DString> keyValue = key ? DString::newDString(*key) : nullptr;
    return lookup(DString::newDString(name).get(), keyValue.get(), withUser, withParents);
}

void TsiNameSpace::insert(DObject* name, DObject* key, DObject* value)
{
    Ref<DObject> variable = key ? shareRef(userVariable(name)) : nullptr;
    if (key && !variable) {
        variable = DDict::newDDict();
        setUserVariable(name, variable.get());
    }
    if (variable && variable->isContainer())
        containers().assignItem(variable.get(), key, value);
    else
        setUserVariable(name, value);
}

void TsiNameSpace::insert(std::string_view name, DObject* value)
{
    insert(DString::newDString(name).get(), nullptr, value);
}

bool TsiNameSpace::remove(std::string_view name)
{
    if (m_user && m_user->getItemString(name))
        return userDict().delItemString(name) == 0;
    return m_changes && m_changes->getItemString(name) && DDict::writable(m_changes).delItemString(name) == 0;
}

DObject* TsiNameSpace::userVariable(DObject* name) const
{
    DObject* changed = variableIn(m_changes, name);
    return changed ? changed : variableIn(m_user, name);
}

void TsiNameSpace::setUserVariable(DObject* name, DObject* value)
{
    const bool costlyToCopy = m_user && m_user->getRefCount() > 1 && m_user->getSize() > kFewVariables;
    const bool fewChanges = !m_changes || m_changes->getSize() < kFewVariables;
    (costlyToCopy && fewChanges ? DDict::writable(m_changes) : userDict()).setItem(name, value);
}

DDict& TsiNameSpace::userDict()
{
    setAll(DDict::writable(m_user), std::exchange(m_changes, nullptr));
    return *m_user;
}

DDict& TsiNameSpace::envDict()
{
    if (!m_environment)
        m_environment = DDict::newDDict();
    return *m_environment;
}

ContainerRegistry& TsiNameSpace::containers() const
{
    const TsiNameSpace* root = this;
    while (root->m_parent)
        root = root->m_parent.get();
    return root->m_containers;
}

Ref<DDict> TsiNameSpace::getChildEnvView(bool environment) const
{
    Ref<DDict> view = m_parent ? m_parent->getChildEnvView(environment) : DDict::newDDict();
    setAll(*view, environment ? m_environment : m_user);
    if (!environment)
        setAll(*view, m_changes);
    return view;
}

Ref<DList> TsiNameSpace::getEnvVarNames(bool environment) const
{
    return getChildEnvView(environment)->getKeys();
}

void TsiNameSpace::populateEnvDict(const HttpHeaders* request, const HttpHeaders* response, const icapInfo* record,
                                   const BufferStack* body)
{
    DDict& environment = envDict();
    if (request) {
        request->populatePyDict(environment);
        request->populateQSDict(environment);
    }
    if (response)
        response->populatePyDict(environment);
    if (record)
        populateIcapDict(environment, *record);
    if (body)
        populatePostDict(environment, *body, request && isFormEncoded(*request));
}
