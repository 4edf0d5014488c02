#include "tsi/builtins/tsi_functions.h"

#include "markup/builtins/builtins.h"
#include "pyemul/getargs.h"
#include "pyemul/string_functions.h"
#include "utils/text/ascii.h"

#include <algorithm>
#include <string>

using markup::Arguments;
using markup::BuiltInFunction;
using markup::BuiltInServices;
using namespace markup::builtins;

namespace {

/// Of a view that "s#" has stored.
bool wasString(std::string_view text)
{
    return text.data() != nullptr;
}

/// The argument of a function that takes exactly one; else null.
DObject* soleArgument(Arguments arguments)
{
    DObject* value = nullptr;
    return PyArg_ParseTuple(arguments, "O", &value) ? value : nullptr;
}

Ref<DObject> noneIf(bool succeeded)
{
    return succeeded ? noneRef() : nullptr;
}

// Characters, tests and conversions.

template <char value>
Ref<DObject> constant(Arguments arguments, BuiltInServices&)
{
    return arguments.empty() ? textValue(std::string{value}) : nullptr;
}

template <auto body>
Ref<DObject> ofValue(Arguments arguments, BuiltInServices&)
{
    DObject* value = nullptr;
    return PyArg_ParseTuple(arguments, "O", &value) ? body(value) : nullptr;
}

Ref<DObject> TsiBinInt(Arguments arguments, BuiltInServices&)
{
    const DInt* number = asDIntOrNull(soleArgument(arguments));
    return number ? bigEndianBytes(number->asLong()) : nullptr;
}

Ref<DObject> TsiLen(Arguments arguments, BuiltInServices& services)
{
    DObject* value = soleArgument(arguments);
    return value ? length(*value, services.isSingleByte()) : nullptr;
}

Ref<DObject> TsiRange(Arguments arguments, BuiltInServices&)
{
    int32_t start = 0, stop = 0, step = 0;
    return PyArg_ParseTuple(arguments, "lll", &start, &stop, &step) ? range(start, stop, step) : nullptr;
}

Ref<DObject> alwaysFails(Arguments, BuiltInServices&)
{
    return nullptr;
}

Ref<DObject> TestFunc(Arguments arguments, BuiltInServices&)
{
    std::string_view first, second;
    if (!PyArg_ParseTuple(arguments, "s#s#", &first, &second))
        return nullptr;
    return textValue(std::string(first).append(", ").append(second).append("<br>\n"));
}

constexpr BuiltInFunction TsiDollar = constant<'$'>;
constexpr BuiltInFunction TsiDoubleQuote = constant<'"'>;
constexpr BuiltInFunction TsiSingleQuote = constant<'\''>;
constexpr BuiltInFunction TsiExists = ofValue<exists>;
constexpr BuiltInFunction TsiIsEmpty = ofValue<isEmpty>;
constexpr BuiltInFunction TsiStr = ofValue<toText>;
constexpr BuiltInFunction TsiInt = ofValue<toInteger>;
constexpr BuiltInFunction TsiConvertFromUnicode = alwaysFails;
constexpr BuiltInFunction TsiConvertToUnicode = alwaysFails;

// Strings and lists.

Ref<DObject> TsiSeqDelItem(Arguments arguments, BuiltInServices&)
{
    DObject* sequence = nullptr;
    int32_t index = 0;
    return PyArg_ParseTuple(arguments, "Oi", &sequence, &index) ? takeItem(sequence, index) : nullptr;
}

Ref<DObject> TsiSplit(Arguments arguments, BuiltInServices&)
{
    DObject *text = nullptr, *separator = nullptr, *maxSplit = nullptr;
    if (!PyArg_ParseTuple(arguments, "O|OO", &text, &separator, &maxSplit) || !text)
        return nullptr;
    return split(*text, separator, maxSplit);
}

Ref<DObject> TsiStringJoin(Arguments arguments, BuiltInServices&)
{
    DObject *sequence = nullptr, *separator = nullptr;
    if (!PyArg_ParseTuple(arguments, "OO", &sequence, &separator))
        return nullptr;
    return VCX::ESI::Functions::string_join(separator, sequence);
}

template <Occurrence which>
Ref<DObject> position(Arguments arguments, BuiltInServices& services)
{
    std::string_view text, character;
    if (!PyArg_ParseTuple(arguments, "s#s#", &text, &character) || !wasString(text) || !wasString(character))
        return nullptr;
    return indexOf(text, character, which, services.isSingleByte());
}

template <Ends ends>
Ref<DObject> stripped(Arguments arguments, BuiltInServices& services)
{
    std::string_view text;
    if (!PyArg_ParseTuple(arguments, "s#", &text) || !wasString(text) || (ends == Ends::Right && text.empty()))
        return nullptr;
    return strip(text, ends, services.isSingleByte());
}

Ref<DObject> TsiStringReplace(Arguments arguments, BuiltInServices&)
{
    DObject *value = nullptr, *old = nullptr, *replacement = nullptr;
    int32_t count = 0;
    if (!PyArg_ParseTuple(arguments, "OOO|i", &value, &old, &replacement, &count) || !value)
        return nullptr;
    return VCX::ESI::Functions::string_replace(textOrRepr(*value).get(), old, replacement, count > 0 ? count : -1);
}

Ref<DObject> TsiStringSubstring(Arguments arguments, BuiltInServices& services)
{
    DObject* value = nullptr;
    int32_t start = 0, count = 0;
    if (!PyArg_ParseTuple(arguments, "Oi|i", &value, &start, &count))
        return nullptr;
    return substring(value, start, count, services.isSingleByte());
}

template <auto convert>
Ref<DObject> inCase(Arguments arguments, BuiltInServices&)
{
    DObject* value = soleArgument(arguments);
    const std::string converted = convert(textOf(value));
    return converted == textOf(value) ? shareRef(value) : textValue(converted);
}

constexpr BuiltInFunction TsiStringIndex = position<Occurrence::First>;
constexpr BuiltInFunction TsiStringRIndex = position<Occurrence::Last>;
constexpr BuiltInFunction TsiStringStrip = stripped<Ends::Both>;
constexpr BuiltInFunction TsiStringLStrip = stripped<Ends::Left>;
constexpr BuiltInFunction TsiStringRStrip = stripped<Ends::Right>;
constexpr BuiltInFunction TsiStringLower = inCase<ascii::lowered>;
constexpr BuiltInFunction TsiStringUpper = inCase<ascii::uppered>;

// The response.

Ref<DObject> TsiAddHeader(Arguments arguments, BuiltInServices& services)
{
    std::string_view name, value;
    return noneIf(PyArg_ParseTuple(arguments, "s#s#", &name, &value) && !name.empty() && !value.empty()
                  && addHeader(name, value, markup::Dialect::FirstGeneration, services));
}

Ref<DObject> TsiAddCacheBustingHdr(Arguments arguments, BuiltInServices& services)
{
    return noneIf(arguments.empty() && addCacheBustingHeader(services));
}

Ref<DObject> TsiSetResponseCode(Arguments arguments, BuiltInServices& services)
{
    int32_t code = 0;
    std::string_view body;
    if (!PyArg_ParseTuple(arguments, "l|s#", &code, &body) || code == 0)
        return nullptr;
    services.setResponseCode(code);
    if (wasString(body))
        services.setErrorOutput(body);
    return noneRef();
}

Ref<DObject> TsiSetRedirect(Arguments arguments, BuiltInServices& services)
{
    std::string_view url;
    return noneIf(PyArg_ParseTuple(arguments, "s#", &url) && !url.empty() && setRedirect(url, services));
}

// Time and random numbers.

Ref<DObject> TsiUnixTime(Arguments arguments, BuiltInServices&)
{
    return arguments.empty() ? currentTime() : nullptr;
}

Ref<DObject> TsiHttpTime(Arguments arguments, BuiltInServices&)
{
    int32_t time = 0;
    return PyArg_ParseTuple(arguments, "l", &time) ? httpTime(time) : nullptr;
}

Ref<DObject> TsiStrftime(Arguments arguments, BuiltInServices&)
{
    int32_t time = 0;
    std::string_view format;
    if (!PyArg_ParseTuple(arguments, "ls", &time, &format))
        return nullptr;
    const Ref<DString> date = formatTime(time, format);
    return date->isTrue() ? date : noneRef();
}

Ref<DObject> TsiRand(Arguments arguments, BuiltInServices& services)
{
    int32_t limit = kDefaultRandomLimit;
    return PyArg_ParseTuple(arguments, "|l", &limit) ? drawRandom(limit, services) : nullptr;
}

Ref<DObject> TsiLastRand(Arguments arguments, BuiltInServices& services)
{
    return arguments.empty() ? lastRandom(noneRef(), services) : nullptr;
}

// Encodings and digests.

template <auto code>
Ref<DObject> urlCoding(Arguments arguments, BuiltInServices&)
{
    const Ref<DString> text = DObject::staticStr(soleArgument(arguments));
    return text && text->isTrue() ? code(text->view()) : nullptr;
}

template <class Code>
Ref<DObject> htmlCoding(Arguments arguments, Code code)
{
    const Ref<DString> text = DObject::staticStr(soleArgument(arguments));
    if (!text)
        return nullptr;
    return text->isTrue() ? code(text->view()) : noneRef();
}

Ref<DObject> TsiHtmlEncode(Arguments arguments, BuiltInServices&)
{
    return htmlCoding(arguments, htmlEncode);
}

Ref<DObject> TsiHtmlDecode(Arguments arguments, BuiltInServices& services)
{
    return htmlCoding(arguments, [&](std::string_view text) { return htmlDecode(text, services.isSingleByte()); });
}

/// A value that is no string has no bytes.
template <auto body>
Ref<DObject> ofBytes(Arguments arguments, BuiltInServices&)
{
    std::string_view bytes;
    return PyArg_ParseTuple(arguments, "s#", &bytes) ? body(bytes) : nullptr;
}

Ref<DObject> TsiDistAuth(Arguments arguments, BuiltInServices& services)
{
    std::string_view text;
    return PyArg_ParseTuple(arguments, "s", &text) ? distributionToken(text, services) : nullptr;
}

constexpr BuiltInFunction TsiUrlEncode = urlCoding<urlEncode>;
constexpr BuiltInFunction TsiUrlDecode = urlCoding<urlDecode>;
constexpr BuiltInFunction TsiBase64Encode = ofBytes<base64Encode>;
constexpr BuiltInFunction TsiBase64Decode = ofBytes<base64Decode>;
constexpr BuiltInFunction TsiDigestMd5 = ofBytes<md5Words>;
constexpr BuiltInFunction TsiDigestMd5Hex = ofBytes<md5Hex>;

// Streaming media.

Ref<DObject> TsiStreamGetType(Arguments arguments, BuiltInServices&)
{
    return streamType(soleArgument(arguments), noneRef());
}

Ref<DObject> TsiStreamRewriteExt(Arguments arguments, BuiltInServices&)
{
    DObject *path = nullptr, *suffix = nullptr, *liveSuffix = nullptr;
    if (!PyArg_ParseTuple(arguments, "OO|O", &path, &suffix, &liveSuffix))
        return nullptr;
    return streamRewriteExtension(path, suffix, liveSuffix == Py_None ? nullptr : liveSuffix);
}

template <auto address>
Ref<DObject> streamAddress(Arguments arguments, BuiltInServices&)
{
    StreamArguments stream;
    if (!PyArg_ParseTuple(arguments, "OOOOO|O", &stream.path, &stream.code, &stream.object, &stream.property,
                          &stream.live, &stream.serialSource))
        return nullptr;
    return address(stream);
}

constexpr BuiltInFunction TsiStreamHost = streamAddress<streamHostName>;
constexpr BuiltInFunction TsiStreamPath = streamAddress<streamPath>;
constexpr BuiltInFunction TsiStreamGetSerial = ofValue<streamSerial>;

struct TsiMethod {
    std::string_view name;
    BuiltInFunction function;
};

constexpr TsiMethod tsi_methods[] = {
    {"dollar", TsiDollar},
    {"dquote", TsiDoubleQuote},
    {"squote", TsiSingleQuote},
    {"exists", TsiExists},
    {"is_empty", TsiIsEmpty},
    {"http_time", TsiHttpTime},
    {"last_rand", TsiLastRand},
    {"rand", TsiRand},
    {"redirect", TestFunc},
    {"add_header", TsiAddHeader},
    {"add_cachebusting_header", TsiAddCacheBustingHdr},
    {"set_response_code", TsiSetResponseCode},
    {"set_redirect", TsiSetRedirect},
    {"set_cookie", TestFunc},
    {"strftime", TsiStrftime},
    {"time", TsiUnixTime},
    {"url_encode", TsiUrlEncode},
    {"url_decode", TsiUrlDecode},
    {"html_encode", TsiHtmlEncode},
    {"html_decode", TsiHtmlDecode},
    {"list_delitem", TsiSeqDelItem},
    {"len", TsiLen},
    {"xrange", TsiRange},
    {"string_split", TsiSplit},
    {"stream_get_hostname", TsiStreamHost},
    {"stream_get_path", TsiStreamPath},
    {"stream_rewrite_ext", TsiStreamRewriteExt},
    {"stream_get_type", TsiStreamGetType},
    {"stream_get_serial", TsiStreamGetSerial},
    {"bin_int", TsiBinInt},
    {"str", TsiStr},
    {"int", TsiInt},
    {"convert_from_unicode", TsiConvertFromUnicode},
    {"convert_to_unicode", TsiConvertToUnicode},
    {"index", TsiStringIndex},
    {"rindex", TsiStringRIndex},
    {"join", TsiStringJoin},
    {"strip", TsiStringStrip},
    {"lstrip", TsiStringLStrip},
    {"rstrip", TsiStringRStrip},
    {"replace", TsiStringReplace},
    {"substr", TsiStringSubstring},
    {"lower", TsiStringLower},
    {"upper", TsiStringUpper},
    {"generate_dist_auth", TsiDistAuth},
    {"digest_md5", TsiDigestMd5},
    {"digest_md5_hex", TsiDigestMd5Hex},
    {"base64_encode", TsiBase64Encode},
    {"base64_decode", TsiBase64Decode},
};

} // namespace

BuiltInFunction findTsiFunction(std::string_view name)
{
    const TsiMethod* row = std::ranges::find(tsi_methods, name, &TsiMethod::name);
    return row == std::end(tsi_methods) ? nullptr : row->function;
}
