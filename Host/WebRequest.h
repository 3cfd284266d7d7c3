// Web requests on libcurl's multi interface, advanced at most once per frame on the main thread: no
// thread is started. A request is set up, sent, and then polled with IsDone() (a routine waits for it);
// the first poll of each frame advances every transfer. http and https only (https with the peer's
// certificate and host name verified), redirects never followed, the reply body bounded (a longer one
// ends the transfer as a data-processing error).
//
// Network reachability is a host switch (on by default): the platform reports it, tests set it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Host {

class Network
{
public:
    Network() = delete;
    static bool Reachable();
    static void SetReachable(bool reachable);
};

// How a finished request ended, as the engine tells it.
enum class WebResult : int32_t
{
    InProgress = 0,
    Success = 1,
    ConnectionError = 2,      // no connection, refused, name not found, time-out
    ProtocolError = 3,        // a reply whose status is not 2xx
    DataProcessingError = 4,  // the reply could not be taken in (body over the limit)
};

class WebRequest
{
public:
    static constexpr std::size_t kDefaultMaxBody = std::size_t{64} << 20;

    WebRequest(std::string method, std::string url);
    // Removes an unfinished transfer.
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    void SetBody(std::vector<uint8_t> body) { mBody = std::move(body); }
    void SetRequestHeader(std::string name, std::string value);
    // "Expect: 100-continue" sent (the body waits for the server's 100) or never sent.
    void SetUseHttpContinue(bool use) { mUseContinue = use; }
    void SetTimeout(double seconds) { mTimeoutSeconds = seconds; }
    void SetMaxBody(std::size_t bytes) { mMaxBody = bytes; }

    // Starts the transfer; it advances on the following polls.
    void Send();
    // Advances every transfer when this frame has not done so yet; true once this one has ended.
    bool IsDone();

    WebResult Result() const { return mResult; }
    int32_t ResponseCode() const { return mStatus; }
    const std::vector<uint8_t>& Body() const { return mReply; }
    std::string BodyText() const { return std::string(mReply.begin(), mReply.end()); }
    // The value of a reply header (name compared without case), or none.
    std::optional<std::string> GetResponseHeader(std::string_view name) const;
    // The engine's error text: the status line "HTTP/1.1 503 Service Unavailable" for a protocol error,
    // the OS's reason for a failed connection ("connection refused", "timed out"), libcurl's message for
    // the others, empty on success.
    const std::string& Error() const { return mError; }

    // Advances every transfer now (the frame loop's step; also a poll that waits up to `waitMs` for
    // network activity, for programs without a display that pace their frames by the network).
    static void AdvanceAll(int32_t waitMs = 0);
    // Transfers started and not yet ended.
    static std::size_t ActiveCount();

private:
    struct Impl;
    friend struct Impl;
    static std::size_t OnWrite(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self);
    void Finish(int curlCode);
    std::string ConnectionErrorText(int curlCode) const;

    std::string mMethod;
    std::string mUrl;
    std::vector<uint8_t> mBody;
    std::vector<std::pair<std::string, std::string>> mHeaders;
    bool mUseContinue = false;
    double mTimeoutSeconds = 30;
    std::size_t mMaxBody = kDefaultMaxBody;

    void* mEasy = nullptr;
    void* mHeaderList = nullptr;
    bool mOverLimit = false;
    WebResult mResult = WebResult::InProgress;
    int32_t mStatus = 0;
    std::string mStatusLine;
    std::vector<uint8_t> mReply;
    std::vector<std::pair<std::string, std::string>> mReplyHeaders;
    std::string mError;
};

}  // namespace Host
