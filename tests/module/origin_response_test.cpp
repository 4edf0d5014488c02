/*
 * Feeds raw upstream answers through a scripted stream into OriginResponse and compares the
 * recorded text, or the status line of a ProxyError, with the expected one. A helper builds,
 * records and strips; the test repeats each answer with three piece sizes, so a result may not
 * depend on where the input is split.
 */
#include "module/proxy/origin_response.h"
#include "module/proxy/proxy_error.h"
#include "support/scripted_stream.h"

#include <gmock/gmock.h>

namespace {

/// The recorded response without our version header, or the status line of the failure.
std::string recorded(std::string_view answer, std::size_t pieceSize)
{
    // The row of 10,001 characters passes this by one and must fail, while the one of 9,000 comes
    // through whole.
    constexpr std::size_t kLimit = 10'000;
    try {
        // Construction stands inside the try too, so a ProxyError from it or from record becomes
        // comparable text.
        OriginResponse response(std::make_unique<ScriptedStream>(answer, pieceSize), std::chrono::minutes(1), {"GET"});
        std::string text = response.record(kLimit);
        const std::size_t version = text.find("ZRS-Version");
        return version == text.npos ? text : text.erase(version, text.find('\n', version) + 1 - version);
    } catch (const ProxyError& error) {
        return error.statusLine();
    }
}

TEST(OriginResponse, ReadsAlikeHoweverItArrives)
{
    const std::string ok = "HTTP/1.0 200 OK\r\n";
    // The Content-Length of 1 contradicts the chunks: size A with an extension gives ten bytes,
    // the next chunk one, and all eleven are expected, with neither header left.
    const std::string chunked = ok + "Transfer-Encoding: Chunked\r\nContent-Length: 1\r\n\r\n";
    const std::pair<std::string, std::string> cases[] = {
        {"HTTP/1.1 404\nA:1\n\t2 \nB : x\ry\n\nbody", "HTTP/1.0 404 \r\nA: 1 2\r\nB: x y\r\n\r\nbody"},
        {"HTTP/1.1 103 Early\r\nLink: x\r\n\r\n" + ok + "\r\nbody", ok + "\r\nbody"},
        {ok + "Date: Sun Nov  6 08:49:37 1994\r\nExpires: 0\r\n\r\n",
         ok + "Date: Sun, 06 Nov 1994 08:49:37 GMT\r\nExpires: 0\r\n\r\n"},
        {"HTTP/1.0 304 Same\r\n\r\nstray", "HTTP/1.0 304 Same\r\n\r\n"},
        {chunked + "A ;x\r\n0123456789\r\n1\nx\n0\r\n", ok + "\r\n0123456789x"},
        {"HTTP/1.0 20\n\nrest", ok + "\r\nHTTP/1.0 20\n\nrest"},
        {std::string(9000, 'x'), ok + "\r\n" + std::string(9000, 'x')},
        {std::string(10'001, 'x'), "502 Proxy Error"},
        {chunked + "1\r\nxy\r\n0\r\n", "502 Proxy Error"},
        {chunked + "-1\r\n", "502 Proxy Error"},
        {ok + "Transfer-Encoding: gzip\r\n\r\n", "502 Proxy Error"},
        {"HTTP/1.0 200 OK", "400 Bad Request"},
    };
    for (const auto& [answer, expected] : cases) {
        for (const std::size_t pieceSize : {1, 7, 100'000})
            EXPECT_EQ(recorded(answer, pieceSize), expected) << answer.substr(0, 80) << " in pieces of " << pieceSize;
    }
}

} // namespace
