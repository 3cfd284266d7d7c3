#include "Externals/OstrelLib/LSlack.h"

#include "Externals/OstrelLib/LDebug.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <mutex>
#include <system_error>
#include <utility>
#include <vector>

namespace OstrelLib {

namespace {

std::mutex& SlackConfigMutex()
{
    static std::mutex mutex;
    return mutex;
}

LSlack::Config& SlackConfigSlot()
{
    static LSlack::Config config;
    return config;
}

// What one request needs, taken when the operation is called.
struct SlackRequest
{
    std::string Method;  // "chat.postMessage" or "files.upload": names the request in errors and logs
    std::string Url;
    std::string Token;
};

struct SlackEasyDeleter
{
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct SlackMimeDeleter
{
    void operator()(curl_mime* mime) const { curl_mime_free(mime); }
};
struct SlackListDeleter
{
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using SlackEasy = std::unique_ptr<CURL, SlackEasyDeleter>;

// The failure of a request: logged as a warning and thrown into the task. Messages are built from the
// method, the file path and libcurl's or the status's text, never from the token or a body.
[[noreturn]] void SlackFail(const SlackRequest& request, const std::string& reason, int32_t status = 0)
{
    const std::string message = "team chat " + request.Method + ": " + reason;
    LDebug::Log(LDebug::LogLevel::Warning, message);
    throw LSlackError(message, status);
}

SlackRequest SlackPrepare(std::string_view method, std::string_view path, std::string token,
                          LSlack::Config config)
{
    SlackRequest request;
    request.Method = std::string(method);
    std::string base = std::move(config.BaseUrl);
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    request.Url = base + std::string(path);
    request.Token = token.empty() ? std::move(config.DefaultBotToken) : std::move(token);
    if (base.empty())
        SlackFail(request, "no base address is configured");
    if (request.Token.empty())
        SlackFail(request, "no bot token is configured");
    return request;
}

SlackEasy SlackOpen(const SlackRequest& request)
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    SlackEasy easy(curl_easy_init());
    if (!easy)
        SlackFail(request, "libcurl cannot make a request");
    return easy;
}

// Sends the prepared request on `easy` and takes in the answer.
LSlackResponse SlackPerform(const SlackRequest& request, CURL* easy)
{
    struct Sink
    {
        std::string body;
        bool over = false;
    } sink;
    auto write = +[](char* data, std::size_t size, std::size_t count, void* user) -> std::size_t {
        auto* s = static_cast<Sink*>(user);
        const std::size_t n = size * count;
        if (s->body.size() + n > LSlack::MaxAnswerBytes) {
            s->over = true;
            return 0;
        }
        s->body.append(data, n);
        return n;
    };
    char error[CURL_ERROR_SIZE] = {};
    // No "Expect: 100-continue": the body goes at once.
    std::unique_ptr<curl_slist, SlackListDeleter> headers(curl_slist_append(nullptr, "Expect:"));
    curl_easy_setopt(easy, CURLOPT_URL, request.Url.c_str());
    // Only the configured address: no other scheme, no redirect, no proxy taken from the environment.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, LSlack::RequestTimeoutSeconds);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, write);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink);
    const CURLcode code = curl_easy_perform(easy);
    if (sink.over)
        SlackFail(request, fmt::format("the answer is longer than {} bytes", LSlack::MaxAnswerBytes));
    if (code != CURLE_OK)
        SlackFail(request, error[0] != '\0' ? std::string(error) : std::string(curl_easy_strerror(code)));
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    if (status >= 400)
        SlackFail(request, fmt::format("HTTP {}", status), static_cast<int32_t>(status));
    return {static_cast<int32_t>(status), std::move(sink.body)};
}

// One "name=value" pair of a URL-encoded form, escaped with libcurl's encoder.
void SlackAddField(const SlackRequest& request, CURL* easy, std::string& form, std::string_view name,
                   const std::string& value)
{
    if (value.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        SlackFail(request, "the field \"" + std::string(name) + "\" is too long");
    char* escaped = curl_easy_escape(easy, value.data(), static_cast<int>(value.size()));
    if (!escaped)
        SlackFail(request, "libcurl cannot encode the field \"" + std::string(name) + "\"");
    if (!form.empty())
        form += '&';
    form += name;
    form += '=';
    form += escaped;
    curl_free(escaped);
}

LSlackResponse SlackPostMessage(const SlackRequest& request, const std::string& channel,
                                const std::string& text, const std::string& user, const std::string& threadTs)
{
    SlackEasy easy = SlackOpen(request);
    std::string form;
    SlackAddField(request, easy.get(), form, "token", request.Token);
    SlackAddField(request, easy.get(), form, "channel", channel);
    SlackAddField(request, easy.get(), form, "text", text);
    if (!user.empty())
        SlackAddField(request, easy.get(), form, "username", user);
    if (!threadTs.empty())
        SlackAddField(request, easy.get(), form, "thread_ts", threadTs);
    // Sets the form's content type (application/x-www-form-urlencoded).
    curl_easy_setopt(easy.get(), CURLOPT_POSTFIELDS, form.c_str());
    curl_easy_setopt(easy.get(), CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(form.size()));
    return SlackPerform(request, easy.get());
}

void SlackAddPart(const SlackRequest& request, curl_mime* mime, const char* name, const std::string& value)
{
    curl_mimepart* part = curl_mime_addpart(mime);
    if (!part || curl_mime_name(part, name) != CURLE_OK ||
        curl_mime_data(part, value.data(), value.size()) != CURLE_OK)
        SlackFail(request, std::string("libcurl cannot make the multipart field \"") + name + "\"");
}

LSlackResponse SlackUpload(const SlackRequest& request, const std::string& channel, const std::string& title,
                           const std::string& filePath, const std::string& threadTs)
{
    // The file is checked before anything is sent, so that an unreadable one makes no request.
    const std::filesystem::path path(filePath);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        SlackFail(request, "cannot read the file \"" + filePath +
                               "\": " + (std::filesystem::exists(path, ec) ? "not a file" : "no such file"));
    if (!std::ifstream(path, std::ios::binary))
        SlackFail(request, "cannot read the file \"" + filePath + "\"");

    SlackEasy easy = SlackOpen(request);
    std::unique_ptr<curl_mime, SlackMimeDeleter> mime(curl_mime_init(easy.get()));
    if (!mime)
        SlackFail(request, "libcurl cannot make the form");
    curl_mimepart* file = curl_mime_addpart(mime.get());
    const std::string fileName = path.filename().string();
    // libcurl streams the content from the path while it sends; a file that stops being readable then
    // fails the request.
    if (!file || curl_mime_name(file, "file") != CURLE_OK ||
        curl_mime_filedata(file, filePath.c_str()) != CURLE_OK ||
        curl_mime_filename(file, fileName.c_str()) != CURLE_OK)
        SlackFail(request, "cannot read the file \"" + filePath + "\"");
    SlackAddPart(request, mime.get(), "token", request.Token);
    SlackAddPart(request, mime.get(), "channels", channel);
    SlackAddPart(request, mime.get(), "title", title);
    if (!threadTs.empty())
        SlackAddPart(request, mime.get(), "thread_ts", threadTs);
    curl_easy_setopt(easy.get(), CURLOPT_MIMEPOST, mime.get());
    return SlackPerform(request, easy.get());
}

}  // namespace

void LSlack::Configure(Config config)
{
    std::lock_guard lock(SlackConfigMutex());
    SlackConfigSlot() = std::move(config);
}

LSlack::Config LSlack::Configuration()
{
    std::lock_guard lock(SlackConfigMutex());
    return SlackConfigSlot();
}

// The configuration is taken at the call, the request made when the task is awaited (launch::deferred).
std::future<void> LSlack::Post(std::string channel, std::string text, std::string user, std::string token,
                               std::string threadTs)
{
    return std::async(std::launch::deferred, [channel = std::move(channel), text = std::move(text),
                                              user = std::move(user), token = std::move(token),
                                              threadTs = std::move(threadTs),
                                              config = Configuration()]() mutable {
        const SlackRequest request =
            SlackPrepare("chat.postMessage", PostMessagePath, std::move(token), std::move(config));
        SlackPostMessage(request, channel, text, user, threadTs);
    });
}

std::future<LSlackResponse> LSlack::PostAndResponse(std::string channel, std::string text, std::string user,
                                                    std::string token)
{
    return std::async(std::launch::deferred, [channel = std::move(channel), text = std::move(text),
                                              user = std::move(user), token = std::move(token),
                                              config = Configuration()]() mutable {
        const SlackRequest request =
            SlackPrepare("chat.postMessage", PostMessagePath, std::move(token), std::move(config));
        return SlackPostMessage(request, channel, text, user, {});
    });
}

std::future<LSlackResponse> LSlack::FileUpload(std::string channel, std::string text, std::string filePath,
                                               std::string token, std::string threadTs)
{
    return std::async(std::launch::deferred, [channel = std::move(channel), text = std::move(text),
                                              filePath = std::move(filePath), token = std::move(token),
                                              threadTs = std::move(threadTs),
                                              config = Configuration()]() mutable {
        const SlackRequest request =
            SlackPrepare("files.upload", FileUploadPath, std::move(token), std::move(config));
        return SlackUpload(request, channel, text, filePath, threadTs);
    });
}

}  // namespace OstrelLib
