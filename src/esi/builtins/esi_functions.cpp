/*
 * Implements the second engine's built-in functions as rows of one table, which findESIBuiltIn
 * searches by name. callESIBuiltIn wraps the arguments and the page's services in a Call and hands
 * it to the row's function. What the functions add is mainly the checking and conversion of
 * arguments; the work itself is left to markup::builtins. A null result means that the call
 * failed, and Py_None that it succeeded without a value.
 */
#include "esi/builtins/esi_functions.h"

#include "esi/features/esi_features.h"
#include "markup/builtins/builtins.h"
#include "pyemul/python.h"
#include "pyemul/string_functions.h"
#include "utils/text/ascii.h"

#include <algorithm>
#include <optional>
#include <string>

namespace VCX::ESI {

using namespace markup::builtins;

namespace {

/// One call: its arguments, read by position as the kind that the function wants, and its page.
class Call {
public:
    Call(markup::Arguments arguments, markup::BuiltInServices& services)
        : m_arguments(arguments)
        , m_services(services)
    {
    }

    /// Null when it is missing.
    DObject* value(std::size_t index) const { return index < m_arguments.size() ? m_arguments[index].get() : nullptr; }

    /// The text form; null when it is missing or has none.
    Ref<DString> text(std::size_t index) const { return Python::Object_Str(value(index)); }

    /// An integer, or the number with which a string begins (0 if none); nothing for any other value.
    std::optional<int32_t> number(std::size_t index) const
    {
        // Text comes first, so a number written as a string counts too: "12abc" gives 12.
        if (const DString* string = asDStringOrNull(value(index)))
            return ascii::parseInt32(string->view()).value;
        const DInt* integer = asDIntOrNull(value(index));
        return integer ? std::optional(integer->asLong()) : std::nullopt;
    }

    markup::BuiltInServices& services() const { return m_services; }
    bool isSingleByte() const { return m_services.isSingleByte(); }

private:
    markup::Arguments m_arguments;
    markup::BuiltInServices& m_services;
};

// The shapes that several functions share.

template <char character>
Ref<DObject> constant(const Call&)
{
    return textValue(std::string{character});
}

// For names that exist but cannot be used. The caller finds a row and reports a failed call, where
// a name without a row is an unknown function.
Ref<DObject> alwaysFails(const Call&)
{
    return nullptr;
}

// The body is a template argument, so each use in the table becomes a plain function of the type
// that a row holds. A missing value fails before the body runs.
template <auto body>
Ref<DObject> ofValue(const Call& call)
{
    return call.value(0) ? body(call.value(0)) : nullptr;
}

// Hands a missing value on as null, so the body decides what that gives.
template <auto body>
Ref<DObject> ofOptionalValue(const Call& call)
{
    return body(call.value(0));
}

// Zero passes, since only the absence of a number fails. Text without a leading number therefore
// reaches the body as 0.
template <auto body>
Ref<DObject> ofNumber(const Call& call)
{
    const std::optional<int32_t> number = call.number(0);
    return number ? body(*number) : nullptr;
}

template <auto body>
Ref<DObject> ofText(const Call& call)
{
    // Kept in a variable because the body reads a view into it.
    const Ref<DString> text = call.text(0);
    return text ? body(text->view()) : nullptr;
}

/// A value that is missing or no string has no bytes.
template <auto body>
Ref<DObject> ofBytes(const Call& call)
{
    // No conversion takes place, unlike in ofText: an integer gives the body an empty view, not
    // its digits.
    return body(textOf(call.value(0)));
}

// Strings and lists.

Ref<DObject> esiLen(const Call& call)
{
    return call.value(0) ? length(*call.value(0), call.isSingleByte()) : nullptr;
}

Ref<DObject> esiListDelItem(const Call& call)
{
    const std::optional<int32_t> index = call.number(1);
    return index ? takeItem(call.value(0), *index) : nullptr;
}

Ref<DObject> esiSplit(const Call& call)
{
    const Ref<DString> separator = call.text(1);
    // A separator may be left out, and split then gets null. One that was given but has no text
    // form would look the same, so it fails here.
    if (!call.value(0) || (call.value(1) && !separator))
        return nullptr;
    return split(*call.value(0), separator.get(), call.value(2));
}

Ref<DObject> esiJoin(const Call& call)
{
    const Ref<DString> separator = call.text(1);
    if (!separator)
        return nullptr;
    // The separator is checked first, so a call without one fails whatever the first argument is.
    // With one, a value that is no sequence joins to an empty string.
    if (!Python::Sequence_Check(call.value(0)))
        return textValue("");
    return Functions::string_join(separator.get(), call.value(0));
}

template <Occurrence which>
Ref<DObject> esiIndex(const Call& call)
{
    const Ref<DString> text = call.text(0);
    const Ref<DString> character = call.text(1);
    return text && character ? indexOf(text->view(), character->view(), which, call.isSingleByte()) : nullptr;
}

template <Ends ends>
Ref<DObject> esiStrip(const Call& call)
{
    const Ref<DString> text = call.text(0);
    return text ? strip(text->view(), ends, call.isSingleByte()) : nullptr;
}

Ref<DObject> esiReplace(const Call& call)
{
    // Missing texts go on as null instead of failing here. The temporary strings live until the
    // call returns, which keeps the pointers valid. Without a usable count the limit is -1, which
    // in Python means that all occurrences are replaced.
    return Functions::string_replace(call.text(0).get(), call.text(1).get(), call.text(2).get(),
                                     call.number(3).value_or(-1));
}

Ref<DObject> esiSubstr(const Call& call)
{
    const std::optional<int32_t> start = call.number(1);
    // A length left out becomes 0, so substring cannot tell it from a 0 that the page wrote. The
    // text may be null here, whereas a missing start fails.
    return start ? substring(call.text(0).get(), *start, call.number(2).value_or(0), call.isSingleByte()) : nullptr;
}

template <auto convert>
Ref<DString> inCase(std::string_view text)
{
    return textValue(convert(text));
}

// The response.

Ref<DObject> esiAddHeader(const Call& call)
{
    const Ref<DString> name = call.text(0);
    const Ref<DString> value = call.text(1);
    if (!name || !value)
        return nullptr;
    // An empty value adds no header, but the call still succeeds.
    if (value->isTrue())
        addHeader(name->view(), value->view(), markup::Dialect::SecondGeneration, call.services());
    // None marks success; callBuiltIn turns it into an empty string, so the page shows nothing.
    return noneRef();
}

Ref<DObject> esiAddCacheBustingHeader(const Call& call)
{
    return addCacheBustingHeader(call.services()) ? noneRef() : nullptr;
}

Ref<DObject> esiSetResponseCode(const Call& call)
{
    const std::optional<int32_t> code = call.number(0);
    if (!code)
        return nullptr;
    call.services().setResponseCode(*code);
    if (const Ref<DString> body = call.text(1))
        call.services().setErrorOutput(body->view());
    return noneRef();
}

Ref<DObject> esiSetRedirect(const Call& call)
{
    const Ref<DString> url = call.text(0);
    if (!url)
        return nullptr;
    setRedirect(url->view(), call.services());
    return noneRef();
}

// Time and random numbers.

Ref<DObject> esiTime(const Call&)
{
    return currentTime();
}

Ref<DObject> esiStrftime(const Call& call)
{
    const std::optional<int32_t> time = call.number(0);
    const DString* format = asDStringOrNull(call.value(1));
    // The time may be text that begins with a number, but the format must be a string already; an
    // integer there fails.
    return time && format ? formatTime(*time, format->view()) : nullptr;
}

Ref<DObject> esiRand(const Call& call)
{
    const int32_t limit = call.number(0).value_or(0);
    // Missing, zero, negative and non-numeric limits all fall back to the default: "abc", which
    // reads as 0, does so just as -5 does.
    return drawRandom(limit > 0 ? limit : kDefaultRandomLimit, call.services());
}

Ref<DObject> esiLastRand(const Call& call)
{
    return lastRandom(DInt::newDInt(0), call.services());
}

// Encodings.

Ref<DString> urlEncodeAny(std::string_view text)
{
    return text.empty() ? textValue("") : urlEncode(text);
}

// Does not go through ofText, because htmlDecode must also know whether the page is single-byte.
Ref<DObject> esiHtmlDecode(const Call& call)
{
    const Ref<DString> text = call.text(0);
    return text ? htmlDecode(text->view(), call.isSingleByte()) : nullptr;
}

Ref<DObject> esiDistAuth(const Call& call)
{
    // Takes a string only: an integer is not converted, as Call::text would do, but fails.
    const DString* text = asDStringOrNull(call.value(0));
    return text ? distributionToken(text->view(), call.services()) : nullptr;
}

// Streaming media.

StreamArguments streamArguments(const Call& call)
{
    return {call.value(0), call.value(1), call.value(2), call.value(3), call.value(4), call.value(5)};
}

Ref<DObject> esiStreamHostName(const Call& call)
{
    return streamHostName(streamArguments(call));
}

Ref<DObject> esiStreamPath(const Call& call)
{
    StreamArguments stream = streamArguments(call);
    // A value that is no string becomes None, while a missing one stays null, so streamPath can
    // treat the two differently.
    if (stream.object && !Python::String_Check(stream.object))
        stream.object = Py_None;
    return streamPath(stream);
}

Ref<DObject> esiStreamRewriteExt(const Call& call)
{
    // A suffix that is missing, empty or no string counts as not given.
    DObject* liveSuffix = textOf(call.value(2)).empty() ? nullptr : call.value(2);
    return streamRewriteExtension(call.value(0), call.value(1), liveSuffix);
}

Ref<DObject> esiStreamType(const Call& call)
{
    return streamType(call.value(0), textValue(""));
}

} // namespace

// Defined outside the unnamed namespace because the header declares it there and hands out
// pointers to it.
struct ESIBuiltIn {
    std::string_view name;
    Ref<DObject> (*function)(const Call&);
    std::optional<ESIFeatures::Code> feature;
};

namespace {

using Code = ESIFeatures::Code;

// Names must be unique, since the search stops at the first match; beyond that the order of rows
// is free. The wrapper in a row decides what a missing argument does: ofValue, ofNumber and ofText
// fail, whereas ofOptionalValue and ofBytes still run the body.
constexpr ESIBuiltIn esiBuiltinTable[] = {
    {"dollar", constant<'$'>, Code::Function_Dollar},
    {"dquote", constant<'"'>, Code::Function_Dquote},
    {"squote", constant<'\''>, Code::Function_Squote},
    {"exists", ofValue<exists>, Code::Function_Exists},
    {"is_empty", ofValue<isEmpty>, Code::Function_Is_Empty},
    {"http_time", ofNumber<httpTime>, Code::Function_Http_Time},
    {"last_rand", esiLastRand, Code::Function_Last_Rand},
    {"rand", esiRand, Code::Function_Rand},
    {"redirect", alwaysFails},
    {"add_header", esiAddHeader, Code::Function_Add_Header},
    {"add_cachebusting_header", esiAddCacheBustingHeader, Code::Function_Add_Cachebusting_Header},
    {"set_response_code", esiSetResponseCode, Code::Function_Set_Response_code},
    {"set_redirect", esiSetRedirect, Code::Function_Set_Redirect},
    {"set_cookie", alwaysFails},
    {"strftime", esiStrftime, Code::Function_Strftime},
    {"time", esiTime, Code::Function_Time},
    {"url_encode", ofText<urlEncodeAny>, Code::Function_Url_Encode},
    {"url_decode", ofText<urlDecode>, Code::Function_Url_Decode},
    {"html_encode", ofText<htmlEncode>, Code::Function_Html_Encode},
    {"html_decode", esiHtmlDecode, Code::Function_Html_Decode},
    {"list_delitem", esiListDelItem, Code::Function_List_Delitem},
    {"len", esiLen, Code::Function_Len},
    {"string_split", esiSplit, Code::Function_String_Split},
    {"stream_get_hostname", esiStreamHostName, Code::Function_Stream_Get_Hostname},
    {"stream_get_path", esiStreamPath, Code::Function_Stream_Get_Path},
    {"stream_rewrite_ext", esiStreamRewriteExt, Code::Function_Stream_Rewrite_Ext},
    {"stream_get_type", esiStreamType, Code::Function_Stream_Get_Type},
    {"stream_get_serial", ofValue<streamSerial>, Code::Function_Stream_Get_Serial},
    {"bin_int", ofNumber<bigEndianBytes>, Code::Function_Bin_Int},
    {"str", ofOptionalValue<toText>, Code::Function_Str},
    {"int", ofOptionalValue<toInteger>, Code::Function_Int},
    {"convert_from_unicode", alwaysFails, Code::Function_Convert_From_Unicode},
    {"convert_to_unicode", alwaysFails, Code::Function_Convert_To_Unicode},
    {"index", esiIndex<Occurrence::First>, Code::Function_Index},
    {"rindex", esiIndex<Occurrence::Last>, Code::Function_Rindex},
    {"join", esiJoin, Code::Function_Join},
    {"strip", esiStrip<Ends::Both>, Code::Function_Strip},
    {"lstrip", esiStrip<Ends::Left>, Code::Function_Lstrip},
    {"rstrip", esiStrip<Ends::Right>, Code::Function_Rstrip},
    {"replace", esiReplace, Code::Function_Replace},
    {"substr", esiSubstr, Code::Function_Substr},
    {"lower", ofText<inCase<ascii::lowered>>, Code::Function_Lower},
    {"upper", ofText<inCase<ascii::uppered>>, Code::Function_Upper},
    {"generate_dist_auth", esiDistAuth, Code::Function_Generate_Dist_Auth},
    {"digest_md5", ofText<md5Words>, Code::Function_Digest_Md5},
    {"digest_md5_hex", ofText<md5Hex>, Code::Function_Digest_Md5_Hex},
    {"base64_encode", ofBytes<base64Encode>, Code::Function_Base64_Encode},
    {"base64_decode", ofBytes<base64Decode>, Code::Function_Base64_Decode},
};

} // namespace

const ESIBuiltIn* findESIBuiltIn(std::string_view name)
{
    const ESIBuiltIn* row = std::ranges::find(esiBuiltinTable, name, &ESIBuiltIn::name);
    return row == std::end(esiBuiltinTable) ? nullptr : row;
}

Ref<DObject> callESIBuiltIn(const ESIBuiltIn& builtIn, markup::Arguments arguments, markup::BuiltInServices& services,
                            ESIFeatures& features)
{
    // Recorded before the call, so a call that fails counts as used too.
    if (builtIn.feature)
        features.set(*builtIn.feature);
    return builtIn.function(Call(arguments, services));
}

} // namespace VCX::ESI
