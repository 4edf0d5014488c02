/*
 * Builds the host name and path of a clip on a streaming network, and classifies or edits clip
 * paths. `readStream` turns the arguments into texts and has `chooseServer` pick a server by
 * digest or by port. `streamPath` and `streamHostName` both format the resulting `Stream`, so
 * equal arguments lead both to the same server. A missing text or server ends as a null result.
 */
#include "markup/builtins/stream_functions.h"

#include "markup/builtins/digest_word.h"
#include "markup/builtins/value_functions.h"
#include "pyemul/python.h"
#include "server_core/tsi_config.h"
#include "utils/text/ascii.h"
#include "utils/text/format.h"
#include "utils/text/split.h"

#include <optional>
#include <string>

namespace markup::builtins {

using VCX::Utils::MD5;

namespace {

constexpr int32_t kServerCount = 2000;
constexpr std::size_t kSerialDigestOffset = 6;
/// How much longer than the code the clip's label in a host name may be.
constexpr std::size_t kClipLabelAllowance = 9;

struct MediaSuffix {
    std::string_view suffix;
    std::string_view type;
};

constexpr MediaSuffix kMediaSuffixes[] = {
    {".rm", "r"},  {".ra", "r"},  {".rt", "r"},   {".rp", "r"},  {".ram", "r"},
    {".rpm", "r"}, {".smi", "r"}, {".smil", "r"}, {".asf", "m"}, {".asx", "m"},
    {".wma", "m"}, {".wmv", "m"}, {".wax", "m"},  {".mov", "q"}, {".sdp", "q"},
};

// `Py_None` is not null and so yields its printed form; callers that treat it specially must
// compare the argument itself.
std::optional<std::string> argumentText(DObject* value)
{
    const Ref<DString> text = value ? textOrRepr(*value) : nullptr;
    return text ? std::optional<std::string>(text->view()) : std::nullopt;
}

/// The server of a clip, and what tells the clip from the others of its code.
struct Server {
    std::string serial;
    char kind;
    std::string mark;
};

// Equal texts get the same server. The remainder is 0 to 1999, and the added 1 makes the serial 1
// to 2000. The last hex digit of the digest becomes the mark.
Server serverByDigest(std::string_view text)
{
    const MD5 digest(text);
    const uint32_t serial = digestWord(digest.raw_digest(), kSerialDigestOffset) % kServerCount + 1;
    return {std::to_string(serial), 'v', {digest.hex_digest().back()}};
}

// The part before the first '/' has no influence: "a/b.rm" and "c/b.rm" share a server. A path
// without '/' has none.
std::optional<Server> onDemandServer(std::string_view path)
{
    const std::optional<std::string_view> clip = splitAtFirst(path, '/').after;
    return clip ? std::optional(serverByDigest(*clip)) : std::nullopt;
}

// The port replaces the digest: for "x:8080", 8080 % 2000 + 1 gives serial 81, and the mark is the
// whole text after the first ':'.
std::optional<Server> liveServer(std::string_view path)
{
    const std::optional<std::string_view> port = splitAtFirst(path, ':').after;
    if (!port)
        return std::nullopt;
    return Server{std::to_string(ascii::parseInt32(*port).value % kServerCount + 1), 'l', std::string(*port)};
}

struct Stream {
    std::string path;
    std::string code;
    std::string object;
    std::string property;
    bool live;
    Server server;
};

// A `serialSource` overrides the path, which then needs neither '/' nor ':'. Its server has the
// kind 'v' even for a live stream.
std::optional<Server> chooseServer(std::string_view path, bool live, DObject* serialSource)
{
    if (!serialSource)
        return live ? liveServer(path) : onDemandServer(path);
    const std::optional<std::string> source = argumentText(serialSource);
    return source ? std::optional(serverByDigest(*source)) : std::nullopt;
}

std::optional<Stream> readStream(const StreamArguments& arguments)
{
    const std::optional<std::string> path = argumentText(arguments.path);
    const std::optional<std::string> code = argumentText(arguments.code);
    const std::optional<std::string> object = argumentText(arguments.object);
    const std::optional<std::string> property = argumentText(arguments.property);
    if (!path || !code || !object || !property)
        return std::nullopt;
    const bool live = Python::Object_IsTrue(arguments.live);
    const std::optional<Server> server = chooseServer(*path, live, arguments.serialSource);
    if (!server)
        return std::nullopt;
    return Stream{*path, *code, *object, *property, live, *server};
}

} // namespace

// Uses the on-demand rule only, so it matches the serial in `streamPath` when that call is not
// live and has no `serialSource`.
Ref<DString> streamSerial(DObject* path)
{
    const std::optional<Server> server = onDemandServer(textOf(path));
    return server ? textValue(server->serial) : nullptr;
}

Ref<DObject> streamType(DObject* path, Ref<DObject> whenUnknown)
{
    const std::optional<std::string> text = argumentText(path);
    if (!text)
        return nullptr;
    // No suffix here is the ending of another, so the order of the rows is free. Case matters:
    // "a.MOV" gives `whenUnknown`.
    for (const MediaSuffix& row : kMediaSuffixes) {
        if (text->ends_with(row.suffix))
            return textValue(row.type);
    }
    return whenUnknown;
}

Ref<DString> streamRewriteExtension(DObject* path, DObject* suffix, DObject* liveSuffix)
{
    const std::optional<std::string> pathText = argumentText(path);
    const std::optional<std::string> suffixText = argumentText(suffix);
    if (!pathText || !suffixText || path == Py_None || suffix == Py_None)
        return nullptr;

    const std::string_view old = *pathText;
    const std::size_t dot = old.rfind('.');
    // This comes before the test for "live", so a path without a dot is returned unchanged in that
    // case too.
    if (dot == old.npos)
        return textValue(old);
    if (*suffixText != "live")
        return DString::concat(old.substr(0, dot + 1), *suffixText);
    if (!liveSuffix)
        return textValue(old.substr(0, dot));

    // With "90" as `liveSuffix`, "a.b:80" becomes "a.b:90"; without a ':' the call fails.
    const std::optional<std::string> liveText = argumentText(liveSuffix);
    const std::size_t colon = old.rfind(':');
    return liveText && colon != old.npos ? DString::concat(old.substr(0, colon + 1), *liveText) : nullptr;
}

Ref<DString> streamPath(const StreamArguments& arguments)
{
    std::optional<Stream> stream = readStream(arguments);
    if (!stream)
        return nullptr;
    // `readStream` has already put the printed form of `Py_None` here, so the default must replace
    // it before formatting.
    if (arguments.object == Py_None)
        stream->object = kDefaultStreamObject;
    // Only a property that begins with 'r' gets a prefix. With serial 12, code "34", property "r"
    // and the default object, "a/b.rm" on demand becomes "/ondemand/7/12/34/v0001/a/b.rm".
    const char* prefix = !stream->property.starts_with('r') ? "" : stream->live ? "/live" : "/ondemand";
    return textValue(formatText("%s/%c/%s/%s/%s/%s", prefix, stream->live ? 'D' : '7', stream->server.serial.c_str(),
                                stream->code.c_str(), stream->object.c_str(), stream->path.c_str()));
}

Ref<DString> streamHostName(const StreamArguments& arguments)
{
    const std::optional<Stream> stream = readStream(arguments);
    if (!stream)
        return nullptr;
    const Server& server = stream->server;
    const auto number = static_cast<uint32_t>(ascii::parseInt32(stream->code).value);
    // The number is padded to four digits and the label cut by the length of the code: code "34"
    // allows 2 + 9 = 11 characters, so 'l' and "0034" leave six for the mark.
    const std::string clipLabel = formatText("%c%.4u%s", server.kind, number, server.mark.c_str())
                                      .substr(0, stream->code.size() + kClipLabelAllowance);
    // A live "x:8080" with code "34", object "v0001" and property "r" gives
    // "a81.l00348080.c34.v0001.lr" before the domain.
    return textValue(formatText("a%s.%s.c%s.%s.%c%.1s.%s", server.serial.c_str(), clipLabel.c_str(),
                                stream->code.c_str(), stream->object.c_str(), stream->live ? 'l' : 'v',
                                stream->property.c_str(), globalConfig().stream_domain.c_str()));
}

} // namespace markup::builtins
