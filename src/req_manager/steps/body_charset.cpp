#include "req_manager/steps/body_charset.h"

#include "server_core/metadata.h"
#include "utils/debug_log.h"
#include "utils/text/ascii.h"
#include "utils/text/charset.h"
#include "utils/text/format.h"
#include "utils/text/split.h"
#include "utils/text/utf8.h"

namespace {

/// Everything after the '=' that follows the first "charset", if that word begins a parameter.
std::optional<std::string_view> charsetParameter(std::string_view contentType)
{
    const std::size_t at = ascii::findIgnoreCase(contentType, "charset");
    if (at == contentType.npos || (at > 0 && contentType[at - 1] != ' ' && contentType[at - 1] != ';'))
        return std::nullopt;
    return splitAtFirst(contentType.substr(at), '=').after;
}

bool convert(BufferStack& body, const std::string& charset, decltype(BufferStackToUTF8) conversion)
{
    if (charset == "UTF-8" && VCX::Utils::isWellFormedUtf8(body.flatten()))
        return true;
    BufferStack converted;
    if (conversion(body, converted, charset) < 0)
        return false;
    body = std::move(converted);
    return true;
}

} // namespace

std::string detectCharset(std::string_view contentType, const ThreadState* state)
{
    const std::optional<std::string_view> declared = charsetParameter(contentType);
    const std::optional<std::string_view> name = declared ? declared : getMetadataText(Metadata::ContentTypeCharset);
    if (!name) {
        DEBUG_DETAIL(REQMANAGER, "detectCharset() No charset detected: pState = %p.\n", state);
        return {};
    }
    DEBUG_DETAIL(REQMANAGER, "detectCharset() Found charset in %s: pState = %p Charset = %.*s.\n",
                 declared ? "HTTP header" : "metadata", state, FORMAT_VIEW(*name));
    const EncodingList* encoding = EncodingList::LookupAlias(*name);
    return encoding && encoding->maxBytesPerChar > 1 ? encoding->mimeName : std::string();
}

bool convertToUtf8(BufferStack& body, const std::string& charset)
{
    return convert(body, charset, BufferStackToUTF8);
}

bool convertFromUtf8(BufferStack& body, const std::string& charset)
{
    return convert(body, charset, BufferStackFromUTF8);
}
