#include "markup/vqs_names.h"

#include "markup/builtins/stream_functions.h"
#include "pyemul/values.h"
#include "req_manager/variables/tsi_name_space.h"

namespace markup {

namespace {

constexpr int kPathParts = 3;
constexpr int kNoLimit = -1;

Ref<DList> splitAt(std::string_view text, std::string_view separator, int maxSplit)
{
    return DString::newDString(text)->stringSplit(DString::newDString(separator).get(), maxSplit);
}

Ref<DObject> orDefault(const Ref<DObject>& value, std::string_view fallback)
{
    return value ? value : DString::newDString(fallback);
}

Ref<DObject> bitRateList(const Ref<DObject>& value)
{
    if (asDStringOrNull(value.get()))
        return splitAt(textOf(value.get()), ",", kNoLimit);
    return shareRef(asDListOrNull(value.get()));
}

} // namespace

void setVQSNames(TsiNameSpace& variables)
{
    const Ref<DObject> requestPath =
        variables.lookup("REQUEST_PATH", std::nullopt, /* withUser */ false, /* withParents */ false);
    const std::string_view path = textOf(requestPath.get());
    const Ref<DList> parts = splitAt(path.substr(path.starts_with('/') ? 1 : 0), "/", kPathParts - 1);
    if (parts->getSize() < kPathParts)
        return;

    const auto parameter = [&](std::string_view name) { return variables.lookup("QUERY_STRING", name); };
    const std::pair<std::string_view, Ref<DObject>> streamVariables[] = {
        {"stream_cpcode", parts->getSeqItem(0)},
        {"stream_override_ext", parts->getSeqItem(1)},
        {"stream_content", parts->getSeqItem(2)},
        {"stream_obj", orDefault(parameter("obj"), builtins::kDefaultStreamObject)},
        {"stream_prop", orDefault(parameter("prop"), "g")},
        {"stream_bitr", bitRateList(parameter("bitr"))},
        {"stream_qtprt", parameter("qtprt")},
        {"stream_bkup", parameter("bkup")},
    };
    for (const auto& [name, value] : streamVariables) {
        if (value)
            variables.envDict().setItemString(name, value.get());
    }
}

} // namespace markup
