#include "processors/ombrizer/rule_variables.h"

#include "processors/ombrizer/rewrite_messages.h"
#include "processors/ombrizer/rewrite_run.h"
#include "pyemul/dstring.h"
#include "req_manager/variables/tsi_name_space.h"
#include "utils/text/split.h"

#include <optional>

namespace {

constexpr std::string_view kOpening = "$(";
constexpr std::string_view kEscapedOpening = "$$(";

/// The last key counts, and whatever stands outside braces is the name.
Ref<DString> valueOf(std::string_view reference, const TsiNameSpace* variables)
{
    std::string name;
    std::optional<std::string_view> key;
    while (!reference.empty()) {
        const SplitText atBrace = splitAtFirst(reference, '{');
        name += atBrace.before;
        if (!atBrace.after)
            break;
        const SplitText atClosingBrace = splitAtFirst(*atBrace.after, '}');
        key = atClosingBrace.before;
        reference = atClosingBrace.after.value_or("");
    }
    return variables ? DObject::staticStr(variables->lookup(name, key).get()) : nullptr;
}

} // namespace

std::string filterString(const TsiNameSpace* variables, std::string_view text, RewriteRun& run)
{
    std::string result;
    while (!text.empty() && !run.isAbandoned()) {
        if (text.starts_with(kEscapedOpening)) {
            result += kOpening;
            text.remove_prefix(kEscapedOpening.size());
        } else if (text.starts_with(kOpening)) {
            const SplitText reference = splitAtFirst(text.substr(kOpening.size()), ')');
            if (!reference.after) {
                rewrite_messages::unclosedReference(run.messages());
                break;
            }
            const Ref<DString> value = valueOf(reference.before, variables);
            if (run.admitsVariable(textOf(value.get()).size()))
                result += textOf(value.get());
            text = *reference.after;
        } else {
            result += text.front();
            text.remove_prefix(1);
        }
    }
    return result;
}
