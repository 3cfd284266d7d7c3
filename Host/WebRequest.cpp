/*
 * Runs HTTP requests without a thread of its own, on one libcurl multi handle shared by the
 * process. Send configures an easy handle and registers it; the transfer then moves only when
 * Advance runs, through IsDone or AdvanceAll, and libcurl calls OnHeader and OnWrite from there.
 * Once a transfer ends, Finish turns the curl code and HTTP status into the result that IsDone
 * watches. The shared state has no lock, so callers have to keep to one thread.
 */
#include "Host/WebRequest.h"

#include "Host/World.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

namespace Host {

namespace {

// Holds what SetReachable stored last, true until then; the network itself is not probed.
bool& ReachableFlag()
{
    static bool reachable = true;
    return reachable;
}

bool SameWithoutCase(std::string_view a, std::string_view b)
{
    // The four-iterator form also compares lengths, so a mere prefix does not match. The casts are
    // needed because tolower is undefined for negative char values.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// Returns a view into the caller's characters, so it must not outlive them. Line ends are cut only
// at the back, where header lines carry their CR LF.
std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

}  // namespace

// The one multi handle of the process and the requests it carries.
struct WebRequest::Impl
{
    CURLM* multi = nullptr;
    // Requests in flight by easy handle. The pointers do not own: an entry lasts until Advance
    // sees the transfer end or the request's destructor erases it.
    std::unordered_map<CURL*, WebRequest*> active;
    // The frame in which IsDone last advanced the transfers; -1 lets a first call in frame 0
    // through.
    int64_t advancedFrame = -1;

    Impl()
    {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi = curl_multi_init();
        if (!multi)
            throw std::runtime_error("WebRequest: libcurl's multi handle cannot be made");
    }
    ~Impl()
    {
        curl_multi_cleanup(multi);
        curl_global_cleanup();
    }

    static Impl& Get()
    {
        static Impl impl;
        return impl;
    }

    void Advance(int32_t waitMs)
    {
        if (active.empty())
            return;
        int running = 0;
        // Sleeps until a transfer has activity or waitMs has passed. With 0 the wait is skipped,
        // so a per-frame call does not hold up the frame.
        if (waitMs > 0)
            curl_multi_poll(multi, nullptr, 0, waitMs, nullptr);
        curl_multi_perform(multi, &running);
        int left = 0;
        // One perform can end several transfers, so the queue is read until it is empty.
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE)
                continue;
            const auto found = active.find(msg->easy_handle);
            if (found == active.end())
                continue;
            WebRequest* request = found->second;
            active.erase(found);
            curl_multi_remove_handle(multi, msg->easy_handle);
            request->Finish(static_cast<int>(msg->data.result));
        }
    }
};

bool Network::Reachable()
{
    return ReachableFlag();
}
void Network::SetReachable(bool reachable)
{
    ReachableFlag() = reachable;
}

WebRequest::WebRequest(std::string method, std::string url) : mMethod(std::move(method)), mUrl(std::move(url))
{
}

WebRequest::~WebRequest()
{
    // Null when Send was not reached. Destroying a request in flight cancels it: erase then
    // returns 1, and the handle has to leave the multi handle before its cleanup. A finished
    // request is already out of the map.
    if (mEasy) {
        Impl& impl = Impl::Get();
        if (impl.active.erase(static_cast<CURL*>(mEasy)) > 0)
            curl_multi_remove_handle(impl.multi, static_cast<CURL*>(mEasy));
        curl_easy_cleanup(static_cast<CURL*>(mEasy));
    }
    // libcurl uses this list without copying it, so it is freed only after the easy handle is
    // gone.
    if (mHeaderList)
        curl_slist_free_all(static_cast<curl_slist*>(mHeaderList));
}

void WebRequest::SetRequestHeader(std::string name, std::string value)
{
    mHeaders.emplace_back(std::move(name), std::move(value));
}

void WebRequest::Send()
{
    if (mEasy)
        throw std::logic_error("WebRequest: sent twice");
    // Get comes before curl_easy_init because its first call runs curl_global_init.
    Impl& impl = Impl::Get();
    CURL* easy = curl_easy_init();
    if (!easy)
        throw std::runtime_error("WebRequest: libcurl's easy handle cannot be made");
    mEasy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, mUrl.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Redirects are not followed: a 302 reply ends the request as a ProtocolError.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    // https only with the peer's certificate checked against the system's authorities and its name
    // against the host: a failed check ends the transfer as a connection error.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps libcurl from using signals for its timeouts, which would affect the whole process.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // The star matches every host, so proxies set in the environment are bypassed.
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "*");
    // The limit covers the whole transfer, connecting included: 30 seconds become 30000. A result
    // of 0 means no limit to libcurl.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(mTimeoutSeconds * 1000));
    curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, mMethod.c_str());
    // Only a POST carries the body. libcurl keeps the pointer and does not copy, so mBody must
    // stay unchanged until the transfer ends; the explicit size lets it contain zero bytes.
    if (mMethod == "POST") {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, reinterpret_cast<const char*>(mBody.data()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(mBody.size()));
    }
    curl_slist* list = nullptr;
    for (const auto& [name, value] : mHeaders)
        list = curl_slist_append(list, (name + ": " + value).c_str());
    // libcurl decides by body size by itself; the caller's choice wins either way. "Expect:" removes it.
    list = curl_slist_append(list, mUseContinue ? "Expect: 100-continue" : "Expect:");
    list = curl_slist_append(list, "Content-Type: application/octet-stream");
    mHeaderList = list;
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list);
    // The callbacks get `this` as a raw pointer, so the request must stay at its address while in
    // flight.
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebRequest::OnWrite);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &WebRequest::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    // A request that cannot be added is finished on the spot and stays out of the map; IsDone is
    // then true at once, with a ConnectionError.
    if (curl_multi_add_handle(impl.multi, easy) != CURLM_OK) {
        Finish(CURLE_FAILED_INIT);
        return;
    }
    impl.active[easy] = this;
}

bool WebRequest::IsDone()
{
    if (mResult != WebResult::InProgress)
        return true;
    Impl& impl = Impl::Get();
    const int64_t frame = World::Current().FrameCount();
    // All requests share one advance per frame: ten requests polled in a frame cause one perform.
    // A loop on IsDone within a single frame therefore makes no progress; AdvanceAll is the call
    // for waiting.
    if (impl.advancedFrame != frame) {
        impl.advancedFrame = frame;
        impl.Advance(0);
    }
    // Read again because the advance may have finished this very request.
    return mResult != WebResult::InProgress;
}

void WebRequest::AdvanceAll(int32_t waitMs)
{
    Impl::Get().Advance(waitMs);
}

std::size_t WebRequest::ActiveCount()
{
    return Impl::Get().active.size();
}

std::optional<std::string> WebRequest::GetResponseHeader(std::string_view name) const
{
    // With repeated headers the first one received wins.
    for (const auto& [key, value] : mReplyHeaders)
        if (SameWithoutCase(key, name))
            return value;
    return std::nullopt;
}

std::size_t WebRequest::OnWrite(char* data, std::size_t size, std::size_t count, void* self)
{
    auto* request = static_cast<WebRequest*>(self);
    const std::size_t n = size * count;
    // The limit itself is allowed: with a maximum of 100 and 90 bytes held, a chunk of 10 fits and
    // one of 11 is refused. The flag lets Finish tell this from other write errors.
    if (request->mReply.size() + n > request->mMaxBody) {
        request->mOverLimit = true;
        return 0;  // ends the transfer with a write error
    }
    request->mReply.insert(request->mReply.end(), data, data + n);
    return n;
}

std::size_t WebRequest::OnHeader(char* data, std::size_t size, std::size_t count, void* self)
{
    auto* request = static_cast<WebRequest*>(self);
    const std::size_t n = size * count;
    const std::string_view line = Trim(std::string_view(data, n));
    if (line.starts_with("HTTP/")) {
        // A new status line (after "100 Continue" the final one follows): the headers start again.
        request->mStatusLine = std::string(line);
        request->mReplyHeaders.clear();
    } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
        // Splits at the first colon, so a value such as "12:30" stays whole. The blank line that
        // ends the headers has no colon and is skipped.
        request->mReplyHeaders.emplace_back(std::string(Trim(line.substr(0, colon))),
                                            std::string(Trim(line.substr(colon + 1))));
    }
    return n;
}

// Why a connection failed, in the words of the OS where it gave some ("connection refused").
std::string WebRequest::ConnectionErrorText(int curlCode) const
{
    const auto code = static_cast<CURLcode>(curlCode);
    if (code == CURLE_OPERATION_TIMEDOUT)
        return "timed out";
    long osErrno = 0;
    if (mEasy)
        curl_easy_getinfo(static_cast<CURL*>(mEasy), CURLINFO_OS_ERRNO, &osErrno);
    // An OS error of 0 means the system reported none, and libcurl's own text is used.
    std::string text = osErrno != 0 ? std::strerror(static_cast<int>(osErrno)) : curl_easy_strerror(code);
    if (!text.empty())
        text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

void WebRequest::Finish(int curlCode)
{
    long status = 0;
    if (mEasy)
        curl_easy_getinfo(static_cast<CURL*>(mEasy), CURLINFO_RESPONSE_CODE, &status);
    mStatus = static_cast<int32_t>(status);
    const auto code = static_cast<CURLcode>(curlCode);
    if (code == CURLE_OK) {
        // A 204 is a Success; a 404 is a ProtocolError whose text is the status line, such as
        // "HTTP/1.1 404 Not Found".
        if (mStatus >= 200 && mStatus < 300) {
            mResult = WebResult::Success;
        } else {
            mResult = WebResult::ProtocolError;
            mError = mStatusLine;
        }
    } else if (code == CURLE_WRITE_ERROR && mOverLimit) {
        mResult = WebResult::DataProcessingError;
        mError = "reply body over " + std::to_string(mMaxBody) + " bytes";
    } else {
        mResult = WebResult::ConnectionError;
        mError = ConnectionErrorText(code);
    }
}

}  // namespace Host
