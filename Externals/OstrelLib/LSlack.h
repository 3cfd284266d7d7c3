// A small static client of the team-chat web API: posts messages, replies in threads and uploads files on
// behalf of a bot. Each operation returns a task that the caller awaits; the request runs when the task
// is first awaited (get or wait), on the awaiting thread, with a libcurl easy handle of its own that is
// cleaned up in every case. LSlack starts no thread and shares no state but its configuration, so the
// operations may be called from any thread; a task that is never awaited sends nothing.
//
// A failure (no connection, an unreadable file, an answer with an HTTP status of 400 or more, no base
// address or bot token configured) ends the task with an LSlackError; nothing is retried. Logs and
// errors never carry the bot token.
#pragma once

#include <cstdint>
#include <future>
#include <stdexcept>
#include <string>
#include <string_view>

namespace OstrelLib {

// The HTTP answer of one request, whose body the caller reads (JSON).
struct LSlackResponse
{
    int32_t StatusCode = 0;
    std::string Body;
};

// Why a request failed; StatusCode is the answer's status, 0 when none arrived.
struct LSlackError : std::runtime_error
{
    LSlackError(const std::string& message, int32_t statusCode)
        : std::runtime_error(message), StatusCode(statusCode)
    {
    }
    int32_t StatusCode;
};

class LSlack
{
public:
    LSlack() = delete;

    static constexpr std::string_view PostMessagePath = "/api/chat.postMessage";
    static constexpr std::string_view FileUploadPath = "/api/files.upload";
    // Seconds a request may take before it fails, and the longest answer body taken in.
    static constexpr long RequestTimeoutSeconds = 30;
    static constexpr std::size_t MaxAnswerBytes = std::size_t{1} << 20;

    // The service's API base address ("https://chat.example", without the "/api/..." path; http or https
    // only) and the bot token sent when a caller passes none. Both empty until configured.
    struct Config
    {
        std::string BaseUrl;
        std::string DefaultBotToken;
    };
    // Safe from any thread; an operation takes the configuration of the moment it is called.
    static void Configure(Config config);
    static Config Configuration();

    // Posts `text` to `channel` ("#name"); `user` is sent as "username" and `threadTs` as "thread_ts"
    // only when not empty; an empty `token` sends the default bot token. The answer is ignored.
    static std::future<void> Post(std::string channel, std::string text, std::string user = {},
                                  std::string token = {}, std::string threadTs = {});
    // Posts `text` to `channel` (not in a thread) and yields the answer.
    static std::future<LSlackResponse> PostAndResponse(std::string channel, std::string text,
                                                       std::string user = {}, std::string token = {});
    // Uploads the file at `filePath` (streamed from it, named by its last path component) into `channel`
    // with `text` as its title, in the thread `threadTs` when not empty, and yields the answer.
    static std::future<LSlackResponse> FileUpload(std::string channel, std::string text, std::string filePath,
                                                  std::string token = {}, std::string threadTs = {});
};

}  // namespace OstrelLib
