#include "req_manager/variables/tsi_name_space.h"

#include "pyemul/values.h"
#include "req_manager/http/http_headers.h"
#include "req_manager/url/rfc1738.h"
#include "req_manager/variables/pairs_variable.h"
#include "server_core/icap_info.h"
#include "utils/ascii.h"
#include "utils/debug_log.h"

namespace {

Ref<DObject> lookupIn(const Ref<DDict>& dictionary, DObject* name, DObject* key)
{
    DObject* value = dictionary && name ? dictionary->getItem(name) : nullptr;
    const bool hasItems = value && (value->asDDict() || value->asDSequence());
    return key && hasItems ? value->getObjItem(key) : shareRef(value);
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
    return ascii::equalsIgnoreCase(request.getValue(HeaderId::ContentType), "application/x-www-form-urlencoded");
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
    return scope;
}

Ref<DObject> TsiNameSpace::lookup(DObject* name, DObject* key, bool withUser, bool withParents) const
{
    Ref<DObject> value = withUser ? lookupIn(m_user, name, key) : nullptr;
    for (const TsiNameSpace* scope = this; scope && !value; scope = withParents ? scope->m_parent.get() : nullptr)
        value = lookupIn(scope->m_environment, name, key);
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
    Ref<DObject> variable = key ? lookupIn(m_user, name, nullptr) : nullptr;
    if (key && !variable) {
        variable = DDict::newDDict();
        userDict().setItem(name, variable.get());
    }
    if (variable && variable->isContainer())
        containers().assignItem(variable.get(), key, value);
    else
        userDict().setItem(name, value);
}

void TsiNameSpace::insert(std::string_view name, DObject* value)
{
    insert(DString::newDString(name).get(), nullptr, value);
}

bool TsiNameSpace::remove(std::string_view name)
{
    return m_user && m_user->getItemString(name) && userDict().delItemString(name) == 0;
}

DDict& TsiNameSpace::userDict()
{
    if (!m_user)
        m_user = DDict::newDDict();
    else if (m_user->getRefCount() > 1)
        m_user = m_user->copy();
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
    if (const Ref<DDict>& own = environment ? m_environment : m_user) {
        for (const DictEntry& entry : *own)
            view->setItem(entry.key.get(), entry.value.get());
    }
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
