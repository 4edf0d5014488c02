/*
 * Implements the host services that need real code, around two variables that recordHostStart sets
 * and the other functions only read, without a lock.
 */
#include "server_core/host_calls.h"

#include "server_core/edge_server_calls.h" // No caller would have it compiled.
#include "server_core/work_queue.h"
#include "utils/text/ascii.h"

#include <filesystem>
#include <fstream>
#include <thread>

namespace {

std::thread::id hostThread;
std::time_t startTime = 0;

} // namespace

std::string rfc1738_unescape(std::string_view text)
{
    std::string result;
    for (std::size_t at = 0; at < text.size(); ++at) {
        // An escape needs two characters after the percent sign: in "%41" the test is 2 < 3 and
        // holds, while "%4" is copied as it stands.
        const bool escape = text[at] == '%' && at + 2 < text.size();
        if (const auto byte = escape ? ascii::hexByte(text[at + 1], text[at + 2]) : std::nullopt) {
            result += static_cast<char>(*byte);
            at += 2;
        } else {
            result += text[at];
        }
    }
    return result;
}

std::optional<std::string> readFileIntoBuf(const std::string& path)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error)
        return std::nullopt;
    std::string contents(size, '\0');
    // A file that has shrunk since its size was taken fails here; anything added to it since then
    // is left out.
    if (!std::ifstream(path, std::ios::binary).read(contents.data(), static_cast<std::streamsize>(size)))
        return std::nullopt;
    return contents;
}

void work_sp_io_done()
{
    mainCWorkQ().wake();
}

void recordHostStart()
{
    hostThread = std::this_thread::get_id();
    startTime = std::time(nullptr);
}

bool onHostThread()
{
    return std::this_thread::get_id() == hostThread;
}

std::time_t getLastMdUpdateTime()
{
    return startTime;
}
