#include "req_manager/requests/script_processor.h"

#include "pyemul/dstring.h"
#include "req_manager/factory/processor_factory.h"
#include "req_manager/http/http_headers.h"
#include "req_manager/request_manager.h"
#include "req_manager/variables/tsi_name_space.h"
#include "utils/text/split.h"

#include <deque>

namespace {

struct Piece : IncludeContext {
    std::string text;
};

struct CachedScript : VCX::CorvoCacheObject {
    explicit CachedScript(std::string script)
        : CorvoCacheObject(static_cast<int32_t>(script.size()))
        , text(std::move(script))
    {
    }
    std::string text;
};

class ScriptProcessor : public RequestManager {
public:
    explicit ScriptProcessor(std::string label)
        : m_label(std::move(label))
    {
    }

    void processRequest() override { continueWith<&ScriptProcessor::run>(); }

    void handleChildNotification(RequestManager& child) override
    {
        if (child.status() == HttpStatus::Ok)
            child.includeContext<Piece>()->text = child.output()->toString();
        else
            setStatus(child.status());
        if (pendingChildren() == 0 && !isSynchronous())
            continueWith<&ScriptProcessor::afterIncludes>();
    }

private:
    void run()
    {
        const CachedScript* cached = findCachedObject<CachedScript>();
        const std::string script = cached ? cached->text : output()->toString();
        if (!cached)
            offerToCache(std::make_unique<CachedScript>(script));

        for (const std::string_view part : Pieces(script, '}')) {
            const SplitText split = splitAtFirst(part, '{');
            write(split.before);
            if (split.after == "quit")
                return notifyParent();
            if (split.after)
                obey(*split.after);
        }
        if (pendingChildren() == 0)
            afterIncludes();
    }

    void obey(std::string_view command)
    {
        const SplitText words = splitAtFirst(command, ' ');
        const std::string_view verb = words.before;
        const auto [first, second] = splitAtFirst(words.after.value_or(""), ' ');
        if (verb == "get") {
            if (RequestManager* child = createChild(includeOf(first, second.value_or(""), m_pieces.emplace_back())))
                startChild(*child);
        } else if (verb == "sync") {
            m_synchronous.push_back(includeOf(first, "", m_pieces.emplace_back()));
        } else if (verb == "var") {
            write(variable(first, second));
        } else if (verb == "set") {
            nameSpace()->insert(first, DString::newDString(*second).get());
        } else if (verb == "param") {
            insertParam(DString::newDString(first).get(), DString::newDString(*second).get());
        } else if (verb == "params") {
            write(textOf(DObject::staticStr(include().params.get()).get()));
        } else if (verb == "header") {
            getRootParentHttpRespHeaders()->addHeader(variable("QUERY_STRING", first),
                                                      variable("QUERY_STRING", second));
        } else if (verb == "status" || verb == "own") {
            setStatus(std::stoi(std::string(first)));
            if (verb == "own")
                passStatusThrough();
        } else if (verb == "name") {
            write(name());
        } else if (verb == "env" || verb == "vars") {
            write(getEnvVars(verb == "env"));
        } else if (verb == "later") {
            write('{' + std::string(*words.after) + '}');
        } else {
            EXPECT_EQ(verb, "drop");
            m_dropsOutput = true;
        }
    }

    static Include includeOf(std::string_view url, std::string_view chain, Piece& piece)
    {
        Include include{.context = &piece, .https = url.starts_with("https://")};
        const auto [location, query] = splitAtFirst(url.substr(include.https ? 8 : 0), '?');
        include.host = url.starts_with('/') ? test::kPageHost : splitAtFirst(location, '/').before;
        include.path = location.substr(location.find('/'));
        include.query = query.value_or("");
        getProcessorList(chain, include.chain);
        return include;
    }

    std::string variable(std::string_view name, std::optional<std::string_view> key) const
    {
        return std::string(textOf(DObject::staticStr(nameSpace()->lookup(name, key).get()).get()));
    }

    void write(std::string_view text) { m_pieces.emplace_back().text = text; }

    void afterIncludes()
    {
        if (m_synchronous.empty())
            finish();
        else
            continueOnSyncWorker<&ScriptProcessor::fetchSynchronously>();
    }

    void fetchSynchronously()
    {
        for (Include& include : m_synchronous)
            startChildSynch([&] { return createChild(std::move(include)); });
        runOnTreeWorker([this] { write(variable("REQUEST_METHOD", std::nullopt)); });
        continueWith<&ScriptProcessor::finish>();
    }

    void finish()
    {
        std::string text;
        for (const Piece& piece : m_pieces)
            text += piece.text;
        setOutput(m_dropsOutput ? nullptr
                                : BufferStack::NewBufferStack(m_label.empty() ? text : m_label + '(' + text + ')'));
        notifyParent();
    }

    const std::string m_label;
    std::deque<Piece> m_pieces;
    std::vector<Include> m_synchronous;
    bool m_dropsOutput = false;
};

struct PassingProcessor : RequestManager {
    void processRequest() override { notifyParent(); }
};

struct HealthProcessor : RequestManager {
    void processRequest() override
    {
        setOutput(BufferStack::NewBufferStack("healthy"));
        setStatus(HttpStatus::Ok);
        sendTSIResponse();
    }
};

/// By ProcessorClass.
constexpr const char* kLabels[] = {"", "vqs", "esi2", "vqs2", "xslt", "zps", "noop", "ombrizer"};

template <ProcessorClass... roles>
void registerScripts()
{
    (registerProcessor(roles,
                       []() -> std::unique_ptr<RequestManager> {
                           return std::make_unique<ScriptProcessor>(kLabels[static_cast<int>(roles)]);
                       }),
     ...);
}

} // namespace

ScriptedTest::ScriptedTest()
{
    using enum ProcessorClass;
    registerScripts<FirstEsi, FirstVqs, SecondEsi, SecondVqs, Xslt, Zps, Ombrizer>();
    registerProcessor<PassingProcessor>(Noop);
    registerProcessor<HealthProcessor>(Trivial);
}
