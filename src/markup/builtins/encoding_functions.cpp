/*
 * Bodies of the built-in functions that encode, decode and digest text. Most hand the bytes to a
 * library routine and wrap the result with `textValue`, so a null from there goes straight to the
 * caller.
 */
#include "markup/builtins/encoding_functions.h"

#include "markup/builtins/digest_word.h"
#include "markup/builtins/value_functions.h"
#include "req_manager/http/html_escape.h"
#include "req_manager/url/rfc1738.h"
#include "server_core/host_calls.h"
#include "server_core/metadata.h"
#include "utils/text/ascii.h"
#include "utils/text/base64.h"

namespace markup::builtins {

using VCX::Utils::MD5;

Ref<DString> urlEncode(std::string_view text)
{
    // The metadata is asked on each call, so both ways of escaping stay in use. An empty result
    // returns null before `textValue` is reached.
    const std::string escaped =
        isMetadataOn(Metadata::EsiLegacyUrlCoding) ? tsi_rfc1738_escape_legacy(text) : tsi_rfc1738_escape(text);
    return escaped.empty() ? nullptr : textValue(escaped);
}

Ref<DString> urlDecode(std::string_view text)
{
    return textValue(ascii::upToNul(tsi_rfc1738_unescape(text)));
}

Ref<DString> htmlEncode(std::string_view text)
{
    return textValue(tsi_html_escape(text));
}

Ref<DString> htmlDecode(std::string_view text, bool singleByte)
{
    // The unescaper's flag has the opposite sense of `singleByte`, hence the negation.
    return textValue(tsi_html_unescape(text, !singleByte));
}

Ref<DString> base64Encode(std::string_view bytes)
{
    return textValue(base64_encode_wlen_ts(bytes));
}

Ref<DString> base64Decode(std::string_view text)
{
    return textValue(ascii::upToNul(base64_decode_wlen(text)));
}

Ref<DList> md5Words(std::string_view bytes)
{
    const MD5::Digest digest = MD5(bytes).raw_digest();
    Ref<DList> words = DList::newDList();
    // The 16 bytes of an MD5 digest give offsets 0, 4, 8 and 12. Bytes 01 00 00 00 make the word
    // 1.
    for (std::size_t offset = 0; offset < digest.size(); offset += sizeof(uint32_t))
        words->append(DInt::newDInt(digestWord(digest, offset)));
    return words;
}

Ref<DString> md5Hex(std::string_view bytes)
{
    return textValue(MD5(bytes).hex_digest());
}

Ref<DObject> distributionToken(std::string_view text, BuiltInServices& services)
{
    // No token and an empty token both become `None`, which keeps them apart from the null of a
    // failed call.
    const std::string token = uauth_generate(services.connection(), text).value_or("");
    return token.empty() ? noneRef() : textValue(token);
}

} // namespace markup::builtins
