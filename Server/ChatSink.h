// A loopback team-chat endpoint for tests of the team-chat client and its callers: it takes every POST on
// 127.0.0.1, records it as one JSON line and answers as the team-chat API would.
//
// A record holds the path, then "fields" (a URL-encoded form: each field's name and value, in order) or
// "parts" (a multipart form: each part's name and its value, or its file name and byte count, in order),
// then "ok" and, when ok, the "ts" answered:
//   {"path":"/api/chat.postMessage","fields":[{"name":"token","value":"t"},...],"ok":true,"ts":"..."}
//   {"path":"/api/files.upload","parts":[{"name":"file","filename":"a.png","bytes":12},...],"ok":true,...}
// A body that cannot be read is recorded with "error" in place of the fields and answered 400.
//
// Answers: "/api/chat.postMessage" {"ok":true,"channel":C,"ts":T,"message":{"type":"message","text":X,
// "ts":T}}; "/api/files.upload" {"ok":true,"ts":T,"file":{"id":"F<n>","name":N,"permalink_public":""}}; T
// unique within the sink. A refusing sink answers {"ok":false,"error":"refused"}; another path gets 404
// with {"ok":false,"error":"unknown_method"}.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace TorkaServer {

class ChatSink
{
public:
    // Called with each record, one at a time, before the request is answered.
    using Recorder = std::function<void(const std::string& line)>;

    ChatSink(bool refuse, Recorder record);
    ~ChatSink();
    ChatSink(const ChatSink&) = delete;
    ChatSink& operator=(const ChatSink&) = delete;

    // Listens on 127.0.0.1:port (0: a free one) and returns the port; std::runtime_error naming the port
    // when it cannot be bound.
    int32_t Start(int32_t port);
    void Stop();

private:
    bool mRefuse;
    Recorder mRecord;
    std::unique_ptr<httplib::Server> mHttp;
    std::thread mThread;
    std::mutex mMutex;
    std::atomic<uint64_t> mCount{0};
    uint64_t mEpoch = 0;
};

}  // namespace TorkaServer
