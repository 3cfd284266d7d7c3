// The project's own game server for local play and tests. It binds 127.0.0.1 only and serves
// POST /tp257/{build}/{path} for the gateway and the lobby on one port. A body is deciphered with the key
// of the session named by "qv.sid" (the initial key without that header), and the reply enciphered with
// the same key. A command whose "qv.sid" names no session is answered with "qv.err: -998"; a bad body, an
// unknown path or an oversize request with an error status and code (InvalidRequestCode) and the reason as
// the body's text. "Expect: 100-continue" is answered with "100 Continue".
//
// Built in: "Server" (this server's own address) and "DebugLog" (prints the user name and the first line
// of the message). A command of the table that no handler serves is refused with status 404,
// "qv.err: 0" (InvalidRequestCode) and the reason "<path>: not served by this server". Tests open
// sessions, add handlers per path and inject faults.
#pragma once

#include "Externals/OstrelLib/LJson.h"
#include "Scripts/Share/PacketConst.h"
#include "Server/ClientView.h"
#include "Server/RequestDecoding.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

namespace httplib {
class Server;
}

namespace TorkaServer {

struct Session
{
    std::string Id;
    std::vector<uint8_t> Key;
    std::string AccountId;  // the signed-in account; empty for a bare session of a test
    double LastUsed = 0;    // the server clock's seconds at the last request
};

// The account id of a signed-in session. Without one the command is refused as an expired session is
// (status 401, "qv.err: -998"), so that the client signs in again.
inline const std::string& SignedInAccountId(const Session* session)
{
    if (session == nullptr || session->AccountId.empty())
        throw RequestError(401, "the command needs a signed-in session",
                           static_cast<int32_t>(Torka::PacketError::SessionExpired));
    return session->AccountId;
}

// One command as the server read it.
struct ServedRequest
{
    std::string Path;  // as sent (lower case)
    int32_t Build = 0;
    std::string SessionId;
    std::optional<std::string> UserAgent;
    std::optional<std::string> Expect;
    std::string Json;  // the deciphered body
};

// What a handler answers: JSON text of the response record (wire names), extra headers.
struct Reply
{
    int32_t Status = 200;  // another status carries an error (with a "qv.err" header)
    std::string Json = "{}";
    std::vector<std::pair<std::string, std::string>> Headers;
};

// A refusal with a code of the command: `status` with "qv.err: code" and no body.
Reply ErrorCodeReply(int32_t status, int32_t code);

// The reply of a response record: its server-only fields withheld (ClientView), its JSON in wire names.
template <class S> Reply RecordReply(S record)
{
    ClientView::Withhold(record);
    Reply reply;
    reply.Json = OstrelLib::LJson::ToJson(record);
    return reply;
}

// The request record of a command, read strictly: an unknown member or a value of the wrong type is
// RequestError 400 with InvalidRequestCode and a reason naming the command and the member's path.
template <class C> C ReadRecord(const ServedRequest& request)
{
    try {
        return OstrelLib::LJson::FromJson<C>(request.Json, false, OstrelLib::LJsonRead::Strict);
    } catch (const std::exception& e) {
        throw RequestError(400, request.Path + ": " + e.what(), InvalidRequestCode);
    }
}

// Who may send a command.
enum class Access
{
    Anyone,    // the login and the gateway's own commands
    SignedIn,  // a session of a signed-in account
};

// What a typed handler's rule gets beside its request record.
struct Caller
{
    const ServedRequest& Request;
    const TorkaServer::Session* Session;  // none for a request without "qv.sid"
    std::string AccountId;                // the signed-in account (Access::SignedIn), else empty
};

// A fault put on every reply of one path until cleared.
struct Fault
{
    int32_t Status = 0;                      // an error status instead of the handler's reply (0: none)
    std::optional<std::string> Error;        // "qv.err" header
    std::optional<std::string> Maintenance;  // "qv.mtn" header
    std::optional<std::string> RawBody;      // a body sent as it stands (not enciphered)
    bool DamagedCompression = false;         // the compression tag followed by garbage, enciphered
    int32_t DelayMs = 0;                     // waits this long before answering (cut short by Stop)
};

class GameServer
{
public:
    using Handler = std::function<Reply(const ServedRequest&, const Session* session)>;
    using LogSink = std::function<void(const std::string& line)>;

    explicit GameServer(std::vector<uint8_t> initialKey);
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // Binds 127.0.0.1:port (0 picks a free port) and serves on a thread of its own; the port bound.
    // std::runtime_error when the port cannot be bound.
    int32_t Start(int32_t port);
    // Stops serving and waits for the thread; cuts short every delayed reply.
    void Stop();
    int32_t Port() const { return mPort; }
    std::string HostAddr() const { return "127.0.0.1:" + std::to_string(mPort); }

    // A new session with this key; its id.
    std::string OpenSession(std::vector<uint8_t> key);
    // Opens `session` under its own id (replacing one of that id).
    void OpenSession(Session session);
    void CloseSession(const std::string& id);
    // Ends a session because another took its account over: its next request gets "qv.err: -997".
    void EndSession(const std::string& id);
    // The live sessions of an account.
    std::vector<Session> SessionsOfAccount(const std::string& accountId) const;
    // A session without a request for more than `seconds` expires (0: never); its next request gets
    // "qv.err: -998". `clock`, when given, replaces the server's clock (SetClock).
    void SetSessionExpiry(double seconds, std::function<double()> clock = {});
    // The server's clock in seconds, which session expiry and the wrong-key limits read: the steady clock
    // unless a test steps its own. Set it before serving.
    void SetClock(std::function<double()> clock);
    double Now() const;

    // The handler of a path (compared without case); replaces the built-in one.
    void SetHandler(const std::string& path, Handler handler);
    // The typed handler form every command of the server goes through: checks the signed-in session when
    // `access` asks for one, reads the request record C strictly (ReadRecord), runs `rule(record, caller)`
    // and writes its answer: a response record through RecordReply, or a Reply as it stands (a refusal
    // with its code). A rule refuses by returning ErrorCodeReply or throwing RequestError with a code.
    template <class C, class Rule> void On(const std::string& path, Access access, Rule rule)
    {
        SetHandler(path,
                   [access, rule = std::move(rule)](const ServedRequest& request, const Session* session) {
                       Caller caller{request, session, {}};
                       if (access == Access::SignedIn)
                           caller.AccountId = SignedInAccountId(session);
                       const C record = ReadRecord<C>(request);
                       using Result = std::invoke_result_t<const Rule&, const C&, const Caller&>;
                       if constexpr (std::is_same_v<Result, Reply>)
                           return rule(record, caller);
                       else
                           return RecordReply(rule(record, caller));
                   });
    }
    void InjectFault(const std::string& path, Fault fault);
    void ClearFaults();

    // The test routes POST /admin/fault and /admin/clear, which are off unless turned on before Start.
    void EnableTestAdmin() { mTestAdmin = true; }
    // How long one read of a request's bytes may wait for its client before the connection is dropped
    // (5 s by default); set before Start.
    void SetReadTimeout(std::chrono::milliseconds timeout) { mReadTimeout = timeout; }
    // Requests served at once: a slow client holds one worker until its read times out.
    static constexpr std::size_t Workers = 128;
    // The longest "DebugLog" line of the log, in bytes; a longer one is cut at a character boundary.
    static constexpr std::size_t MaxLogLine = 300;

    // Largest request body accepted (413 above).
    void SetMaxRequestBytes(std::size_t bytes) { mMaxRequestBytes = bytes; }
    // Where the built-in "DebugLog" prints (none: nowhere).
    void SetLogSink(LogSink sink);

    std::vector<ServedRequest> Requests() const;
    // Requests() keeps the path's requests without their bodies (for commands that carry secrets).
    void KeepNoBody(const std::string& path);

private:
    struct Answer
    {
        int32_t Status = 200;
        std::vector<uint8_t> Body;
        std::vector<std::pair<std::string, std::string>> Headers;
    };
    Answer Serve(const std::string& target, const std::string& body,
                 const std::optional<std::string>& sessionId, const std::optional<std::string>& userAgent,
                 const std::optional<std::string>& expect);
    void RegisterBuiltins();
    void RegisterTestAdmin();
    bool Sleep(int32_t ms);

    std::vector<uint8_t> mInitialKey;
    std::unique_ptr<httplib::Server> mHttp;
    std::thread mThread;
    int32_t mPort = 0;
    std::size_t mMaxRequestBytes = std::size_t{8} << 20;
    bool mTestAdmin = false;
    std::chrono::milliseconds mReadTimeout{5000};

    mutable std::mutex mMutex;
    std::condition_variable mStopped;
    bool mStopping = false;
    int32_t mNextSession = 0;
    std::map<std::string, Session> mSessions;
    std::map<std::string, bool> mEndedSessions;  // ids taken over by another login
    double mSessionExpiry = 0;
    std::function<double()> mClock;
    std::map<std::string, Handler> mHandlers;  // by lower-case path
    std::map<std::string, Fault> mFaults;      // by lower-case path
    std::vector<ServedRequest> mRequests;
    std::set<std::string> mNoBody;  // lower-case paths whose bodies Requests() leaves out
    LogSink mLogSink;
};

}  // namespace TorkaServer
