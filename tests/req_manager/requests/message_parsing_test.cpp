#include "req_manager/http/http_parser.h"
#include "req_manager/steps/message_parsing.h"
#include "scheduler/steps.h"
#include "support/test_host.h"

#include <gtest/gtest.h>

#include <future>

namespace {

std::promise<std::string> parsedPath;

int reportPath(ThreadState* job, void*, void*, void*, int result)
{
    // The waiting thread may replace the promise as soon as it has the value.
    std::promise<std::string>(std::move(parsedPath))
        .set_value(result == kParsed ? job->m_reqHeaders->getPath() : "failed");
    return kJobFinished;
}

std::string handOver(const std::string& message)
{
    parsedPath = {};
    std::future<std::string> path = parsedPath.get_future();
    auto* job = new ThreadState;
    job->m_reqParser = std::make_shared<HttpParser>(nullptr, HttpParser::Options{.continuation = reportPath});
    queueStep(job, parserCallback, nullptr, BufferStack::NewBufferStack(std::string(message)).release(),
              toArgument(std::ssize(message)));
    return path.get();
}

TEST(ParserCallback, ParsesAMessageThatTheHostBringsLater)
{
    test::startEngine();
    EXPECT_EQ(handOver("GET /p HTTP/1.0\r\n\r\n"), "/p");
    EXPECT_EQ(handOver(""), "failed");
}

} // namespace
