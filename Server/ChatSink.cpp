/*
 * Answers form posts with ready-made JSON and hands a record of each one to a callback. Start
 * installs one handler for all POST paths, binds the port and runs the server loop on a thread;
 * Stop ends the loop and joins that thread. The handler reduces both kinds of form to one list of
 * ChatSinkField, from which it builds the record and the answer. Requests can be handled in
 * parallel, so the counter is atomic and the callback runs under a mutex.
 */
#include "Server/ChatSink.h"

#include "Externals/OstrelLib/LExtensionString.h"
#include "Server/HttpLoopback.h"

#include <boost/json.hpp>
#include <fmt/format.h>
#include <httplib.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

namespace TorkaServer {

namespace {

constexpr std::string_view ChatSinkPostMessage = "/api/chat.postMessage";
constexpr std::string_view ChatSinkFileUpload = "/api/files.upload";
// Requests of a test tool: a report's screenshot fits many times over.
constexpr std::size_t ChatSinkMaxRequestBytes = std::size_t{64} << 20;

// A percent-encoded form text ('+' a space); none for a broken escape.
std::optional<std::string> ChatSinkDecode(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            // Both digits must lie inside the text, and the second is read only when the first was
            // valid, so a cut escape never reads past the end. "%4A" gives 4 * 16 + 10 = 74, the
            // letter J; a text ending in "%4" is refused.
            const int hi = i + 2 < text.size() ? OstrelLib::LExtenstion::HexDigitValue(text[i + 1]) : -1;
            const int lo = hi >= 0 ? OstrelLib::LExtenstion::HexDigitValue(text[i + 2]) : -1;
            if (lo < 0)
                return std::nullopt;
            out += static_cast<char>(hi * 16 + lo);
            // Steps over the two digits; the loop's own increment then moves to the next
            // character.
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

// One entry of either kind of form. Whether FileName is set, not whether Value is empty, tells a
// file from a text; Bytes is counted only for multipart forms.
struct ChatSinkField
{
    std::string Name;
    std::string Value;
    std::optional<std::string> FileName;  // a file part: its name, Value unused
    uint64_t Bytes = 0;
};

// The fields of a URL-encoded form, in order; std::runtime_error naming the broken field.
std::vector<ChatSinkField> ChatSinkParseForm(std::string_view body)
{
    std::vector<ChatSinkField> fields;
    for (std::size_t start = 0; start < body.size();) {
        std::size_t end = body.find('&', start);
        if (end == std::string_view::npos)
            end = body.size();
        const std::string_view pair = body.substr(start, end - start);
        // Empty pairs are skipped, so "a=1&&b=2" gives two fields.
        if (!pair.empty()) {
            // Only the first '=' separates: "a=b=c" is the field a with the value "b=c", and a
            // bare "a" has an empty value.
            const std::size_t eq = pair.find('=');
            const auto name = ChatSinkDecode(pair.substr(0, eq));
            const auto value =
                ChatSinkDecode(eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1));
            // The number counts the fields kept so far, without the empty pairs: in "a=1&&b=%zz"
            // the broken one is field 2.
            if (!name || !value)
                throw std::runtime_error(fmt::format("field {}: broken percent escape", fields.size() + 1));
            fields.push_back({*name, *value, std::nullopt, 0});
        }
        start = end + 1;
    }
    return fields;
}

// The first field of that name wins, and a missing one gives an empty string. A file part yields
// its file name, which is what the upload answer returns as "name".
std::string ChatSinkFieldValue(const std::vector<ChatSinkField>& fields, std::string_view name)
{
    for (const ChatSinkField& field : fields)
        if (field.Name == name)
            return field.FileName ? *field.FileName : field.Value;
    return {};
}

}  // namespace

// The clock is read once, so every "ts" of this sink shares the same seconds and differs only in
// its counter.
ChatSink::ChatSink(bool refuse, Recorder record)
    : mRefuse(refuse), mRecord(std::move(record)), mHttp(std::make_unique<httplib::Server>()),
      mEpoch(static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::seconds>(
                                       std::chrono::system_clock::now().time_since_epoch())
                                       .count()))
{
}

// The thread must be joined before the members go: its loop uses mHttp, and destroying a joinable
// std::thread ends the process.
ChatSink::~ChatSink()
{
    Stop();
}

int32_t ChatSink::Start(int32_t port)
{
    mHttp->set_payload_max_length(ChatSinkMaxRequestBytes);
    // One request per connection, so that Stop never waits for an idle keep-alive connection.
    mHttp->set_keep_alive_max_count(1);
    // Taking the body through a reader lets file parts be counted chunk by chunk without keeping
    // their content.
    mHttp->Post(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res,
                                 const httplib::ContentReader& reader) {
        boost::json::object record;
        record["path"] = req.path;
        std::vector<ChatSinkField> fields;
        std::optional<std::string> error;
        const bool multipart = req.is_multipart_form_data();
        try {
            if (multipart) {
                const bool read = reader(
                    [&](const httplib::MultipartFormData& part) {
                        ChatSinkField field{part.name, {}, std::nullopt, 0};
                        if (!part.filename.empty())
                            field.FileName = part.filename;
                        fields.push_back(std::move(field));
                        return true;
                    },
                    [&](const char* data, std::size_t length) {
                        // Data with no part begun has nowhere to go; returning false stops the
                        // read, which then ends as a 400.
                        if (fields.empty())
                            return false;
                        fields.back().Bytes += length;
                        if (!fields.back().FileName)
                            fields.back().Value.append(data, length);
                        return true;
                    });
                if (!read)
                    throw std::runtime_error("the multipart form cannot be read");
            } else {
                std::string body;
                reader([&](const char* data, std::size_t length) {
                    body.append(data, length);
                    return true;
                });
                const std::string type = req.get_header_value("Content-Type");
                // Compares only the start of the header, so a type followed by "; charset=utf-8"
                // is still accepted.
                if (type.rfind("application/x-www-form-urlencoded", 0) != 0)
                    throw std::runtime_error("not a form: Content-Type \"" + type + "\"");
                fields = ChatSinkParseForm(body);
            }
        } catch (const std::exception& e) {
            // The failure is kept as text instead of leaving the handler, so that an unreadable
            // request is still recorded and answered.
            error = e.what();
        }

        boost::json::object answer;
        std::optional<std::string> ts;
        if (error) {
            record["error"] = *error;
            res.status = 400;
            answer["ok"] = false;
            answer["error"] = "invalid_form_data";
        } else {
            boost::json::array list;
            for (const ChatSinkField& field : fields) {
                boost::json::object item;
                item["name"] = field.Name;
                if (field.FileName) {
                    item["filename"] = *field.FileName;
                    item["bytes"] = field.Bytes;
                } else {
                    item["value"] = field.Value;
                }
                list.push_back(std::move(item));
            }
            record[multipart ? "parts" : "fields"] = std::move(list);
            const bool known = req.path == ChatSinkPostMessage || req.path == ChatSinkFileUpload;
            // The path is checked before mRefuse, so a refusing sink still gives 404 for an
            // unknown path. A refusal sets no status and goes out as a 200 with "ok" false.
            if (!known) {
                res.status = 404;
                answer["ok"] = false;
                answer["error"] = "unknown_method";
            } else if (mRefuse) {
                answer["ok"] = false;
                answer["error"] = "refused";
            } else {
                // Only accepted posts draw a number. With 1700000000 as the start second, the
                // third gets the ts "1700000000.000003" and, if it is an upload, the file id
                // "F000003".
                const uint64_t n = ++mCount;
                ts = fmt::format("{}.{:06}", mEpoch, n);
                answer["ok"] = true;
                if (req.path == ChatSinkPostMessage) {
                    answer["channel"] = ChatSinkFieldValue(fields, "channel");
                    answer["ts"] = *ts;
                    answer["message"] = {
                        {"type", "message"}, {"text", ChatSinkFieldValue(fields, "text")}, {"ts", *ts}};
                } else {
                    answer["ts"] = *ts;
                    answer["file"] = {{"id", fmt::format("F{:06}", n)},
                                      {"name", ChatSinkFieldValue(fields, "file")},
                                      {"permalink_public", ""}};
                }
            }
        }
        // Added after the fields because a boost::json object keeps insertion order, which gives
        // the line its fixed layout.
        record["ok"] = answer.at("ok");
        if (ts)
            record["ts"] = *ts;
        {
            // Handlers on different server threads can arrive here together. The ts number is
            // drawn before the lock, so records may come slightly out of ts order.
            std::lock_guard lock(mMutex);
            if (mRecord)
                mRecord(boost::json::serialize(record));
        }
        res.set_content(boost::json::serialize(answer), "application/json; charset=utf-8");
    });
    // Binding happens on the caller's thread before the loop's thread exists, so a port that
    // cannot be bound throws from Start with no thread to clean up.
    const int bound = BindLoopback(*mHttp, port);
    mThread = std::thread([this] { mHttp->listen_after_bind(); });
    // Waits for the loop to be running, for about a second at least before giving up. httplib's
    // stop acts only on a running server, so a Stop right after Start could otherwise wait in join
    // for a loop that nobody ended.
    for (int i = 0; i < 1000 && !mHttp->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return bound;
}

// May be called again or without a Start: the thread is then not joinable and nothing is waited
// for. The server is stopped first, since the join returns only once its loop has ended.
void ChatSink::Stop()
{
    if (mHttp)
        mHttp->stop();
    if (mThread.joinable())
        mThread.join();
}

}  // namespace TorkaServer
