/*
 * Serves enciphered game commands over loopback HTTP. A POST reaches Serve on a worker thread,
 * which finds the session and its key, decodes the body, runs the handler registered for the
 * lower-cased path and enciphers the reply with that same key. Sessions, handlers, scripted
 * faults, the request record and the stop flag are shared under mMutex; Serve copies what it needs
 * out and runs the handler unlocked. Start binds the port before its listening thread begins, and
 * Stop wakes delayed answers before it joins that thread.
 */
#include "Server/GameServer.h"
#include "Server/HttpLoopback.h"

#include "Externals/OstrelLib/LCipher.h"
#include "Externals/OstrelLib/LUtilHash.h"
#include "Scripts/Share/SystemRecords.h"
#include "Scripts/Share/UdpAddr.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace TorkaServer {

namespace {

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// bytes above 127 can be where char is signed.
std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Keeps an absent header apart from an empty one. Serve relies on this: no session id means the
// initial key, while an empty id is looked up like any other.
std::optional<std::string> Header(const httplib::Request& req, const char* name)
{
    if (!req.has_header(name))
        return std::nullopt;
    return req.get_header_value(name);
}

// The admin route's request: a fault on every answer of `Path` until cleared. `Error` (not 0) answers
// with status 400 and that "qv.err" code; `Silent` answers only when the server stops.
struct AdminFault
{
    std::string Path;
    int32_t Status = 0;
    int32_t Error = 0;
    int32_t DelayMs = 0;
    bool Silent = false;

    OSTREL_RECORD(AdminFault, (Path)(Status)(Error)(DelayMs)(Silent))
};

// Without a line break, find_first_of gives npos and substr returns the whole text.
std::string FirstLine(const std::string& text)
{
    const auto end = text.find_first_of("\r\n");
    return text.substr(0, end);
}

// `line` cut to `limit` bytes at a UTF-8 character boundary, "..." marking the cut.
std::string Bounded(std::string line, std::size_t limit)
{
    // `limit` must be at least 3, since the subtraction below is unsigned. With limit 8, a 10-byte
    // ASCII line keeps 5 bytes plus the dots. If byte 5 continues a UTF-8 character, the cut moves
    // back to that character's first byte, so the result is shorter than 8.
    if (line.size() <= limit)
        return line;
    std::size_t end = limit - 3;
    while (end > 0 && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80)
        --end;
    line.resize(end);
    return line + "...";
}

}  // namespace

GameServer::GameServer(std::vector<uint8_t> initialKey)
    : mInitialKey(std::move(initialKey)), mHttp(std::make_unique<httplib::Server>())
{
    RegisterBuiltins();
}

// The routes capture `this`, so the listening thread must have ended before the members are
// destroyed.
GameServer::~GameServer()
{
    Stop();
}

int32_t GameServer::Start(int32_t port)
{
    mHttp->set_payload_max_length(mMaxRequestBytes);
    // One request per connection: Stop never waits for an idle keep-alive connection to time out.
    mHttp->set_keep_alive_max_count(1);
    // Enough workers that slow clients leave others served, and a bound on each read so that a silent
    // client gives its worker back.
    mHttp->new_task_queue = [] { return new httplib::ThreadPool(Workers); };
    mHttp->set_read_timeout(mReadTimeout);
    // httplib tries routes in the order they were registered, so the admin routes must come before
    // the catch-all POST below, which would otherwise take their requests.
    if (mTestAdmin)
        RegisterTestAdmin();
    mHttp->Post(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
        const Answer answer =
            Serve(req.path, req.body, Header(req, Torka::PacketConst::SessionIdHeader.data()),
                  Header(req, "User-Agent"), Header(req, "Expect"));
        res.status = answer.Status;
        for (const auto& [name, value] : answer.Headers)
            res.set_header(name, value);
        res.set_content(std::string(answer.Body.begin(), answer.Body.end()), "application/octet-stream");
    });
    // Anything but POST: not found.
    mHttp->Get(R"(/.*)", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    const int bound = BindLoopback(*mHttp, port);
    // Set before the thread starts, so that a first "Server" command already reports the bound
    // port.
    mPort = bound;
    mThread = std::thread([this] { mHttp->listen_after_bind(); });
    // The port is bound already (connections wait in its backlog); this only lets Stop find it running.
    for (int i = 0; i < 1000 && !mHttp->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return mPort;
}

// The test routes, for tests that run the server as another process: POST /admin/fault scripts the
// answers of a command, POST /admin/clear (an empty body) ends every scripted fault.
void GameServer::RegisterTestAdmin()
{
    mHttp->Post("/admin/fault", [this](const httplib::Request& req, httplib::Response& res) {
        try {
            const auto admin =
                OstrelLib::LJson::FromJson<AdminFault>(req.body, true, OstrelLib::LJsonRead::Strict);
            if (admin.Path.empty())
                throw std::runtime_error("Path is empty");
            Fault fault;
            // An error code without a status implies 400: Error 7 with Status 0 gives 400, and
            // Error 7 with Status 409 stays 409. With both 0 the status stays 0, which leaves the
            // handler's own status in place.
            fault.Status = admin.Error != 0 && admin.Status == 0 ? 400 : admin.Status;
            if (admin.Error != 0)
                fault.Error = std::to_string(admin.Error);
            // A silent fault is a delay of 86,400,000 ms, which still fits in 32 bits. Stop cuts
            // it short through Sleep.
            fault.DelayMs = admin.Silent ? 24 * 3600 * 1000 : admin.DelayMs;
            InjectFault(admin.Path, fault);
            res.set_content("ok\n", "text/plain");
        } catch (const std::exception& e) {
            res.status = 400;
            res.set_content(std::string("admin: ") + e.what() + "\n", "text/plain");
        }
    });
    mHttp->Post("/admin/clear", [this](const httplib::Request& req, httplib::Response& res) {
        if (!req.body.empty()) {
            res.status = 400;
            res.set_content("admin: /admin/clear takes an empty body\n", "text/plain");
            return;
        }
        ClearFaults();
        res.set_content("ok\n", "text/plain");
    });
}

// The flag is set and signalled before the join, because a worker still sitting out a scripted
// delay would hold up the end of the listening thread. A second call, such as the destructor's,
// finds nothing left to join.
void GameServer::Stop()
{
    {
        std::lock_guard lock(mMutex);
        mStopping = true;
    }
    mStopped.notify_all();
    if (mHttp)
        mHttp->stop();
    if (mThread.joinable())
        mThread.join();
}

// True when the whole delay has passed, false as soon as the server is stopping, even if it was
// stopping before the call. The wait releases mMutex, so other requests go on meanwhile.
bool GameServer::Sleep(int32_t ms)
{
    std::unique_lock lock(mMutex);
    return !mStopped.wait_for(lock, std::chrono::milliseconds(ms), [this] { return mStopping; });
}

std::string GameServer::OpenSession(std::vector<uint8_t> key)
{
    std::lock_guard lock(mMutex);
    Session session;
    // The counter alone makes the id unique within this server, even if two random parts were
    // equal.
    session.Id =
        "s" + std::to_string(++mNextSession) + "-" + OstrelLib::LUtil::NewGuidAsBase64().substr(0, 8);
    session.Key = std::move(key);
    const std::string id = session.Id;
    mSessions[id] = std::move(session);
    return id;
}

// Keeps the caller's id, replacing a session already stored under it, and starts its idle time
// now.
void GameServer::OpenSession(Session session)
{
    std::lock_guard lock(mMutex);
    session.LastUsed = Now();
    const std::string id = session.Id;
    mSessions[id] = std::move(session);
}

// Remembers the id, so that a later request with it is answered -997; after CloseSession the
// answer is -998. An id that names no open session is not remembered.
void GameServer::EndSession(const std::string& id)
{
    std::lock_guard lock(mMutex);
    if (mSessions.erase(id) > 0)
        mEndedSessions[id] = true;
}

// Returns copies, which stay usable after the lock is released. An empty account id matches
// nothing, so sessions without an account are not listed.
std::vector<Session> GameServer::SessionsOfAccount(const std::string& accountId) const
{
    std::lock_guard lock(mMutex);
    std::vector<Session> sessions;
    for (const auto& [id, session] : mSessions)
        if (!accountId.empty() && session.AccountId == accountId)
            sessions.push_back(session);
    return sessions;
}

// Zero or less turns expiry off. An empty `clock` keeps the present one, whereas SetClock with an
// empty function goes back to the steady clock.
void GameServer::SetSessionExpiry(double seconds, std::function<double()> clock)
{
    std::lock_guard lock(mMutex);
    mSessionExpiry = seconds;
    if (clock)
        mClock = std::move(clock);
}

void GameServer::SetClock(std::function<double()> clock)
{
    std::lock_guard lock(mMutex);
    mClock = std::move(clock);
}

// Takes no lock itself: Serve and OpenSession call it with mMutex held, so a custom clock must not
// call methods that lock it.
double GameServer::Now() const
{
    if (mClock)
        return mClock();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void GameServer::CloseSession(const std::string& id)
{
    std::lock_guard lock(mMutex);
    mSessions.erase(id);
}

// Stored in lower case because Serve looks paths up that way. A second handler for the same path
// replaces the first; a request already under way keeps the copy it took.
void GameServer::SetHandler(const std::string& path, Handler handler)
{
    std::lock_guard lock(mMutex);
    mHandlers[Lower(path)] = std::move(handler);
}

void GameServer::InjectFault(const std::string& path, Fault fault)
{
    std::lock_guard lock(mMutex);
    mFaults[Lower(path)] = std::move(fault);
}

void GameServer::ClearFaults()
{
    std::lock_guard lock(mMutex);
    mFaults.clear();
}

void GameServer::SetLogSink(LogSink sink)
{
    std::lock_guard lock(mMutex);
    mLogSink = std::move(sink);
}

// Affects the record that Requests returns; the handler still receives the full body.
void GameServer::KeepNoBody(const std::string& path)
{
    std::lock_guard lock(mMutex);
    mNoBody.insert(Lower(path));
}

std::vector<ServedRequest> GameServer::Requests() const
{
    std::lock_guard lock(mMutex);
    return mRequests;
}

Reply ErrorCodeReply(int32_t status, int32_t code)
{
    Reply reply;
    reply.Status = status;
    reply.Headers.emplace_back(std::string(Torka::PacketConst::ErrorHeader), std::to_string(code));
    reply.Json.clear();  // no body, so the client reads no reason beside the code
    return reply;
}

void GameServer::RegisterBuiltins()
{
    On<Torka::C_Server>("Server", Access::Anyone, [this](const Torka::C_Server&, const Caller&) {
        Torka::S_Server server;
        // Reads mPort when the command is served: this handler is registered in the constructor,
        // before Start has bound a port.
        server.UdpAddr = Torka::UdpAddr::Compose("127.0.0.1", mPort);
        return server;
    });
    On<Torka::C_DebugLog>("DebugLog", Access::Anyone, [this](const Torka::C_DebugLog& log, const Caller&) {
        // The sink is copied under the lock and called outside it, so a slow sink does not hold up
        // other requests and may itself call the server.
        LogSink sink;
        {
            std::lock_guard lock(mMutex);
            sink = mLogSink;
        }
        if (sink)
            sink(Bounded("DebugLog " + FirstLine(log.UserName) + ": " + FirstLine(log.Message), MaxLogLine));
        return Torka::S_DebugLog{};
    });
}

GameServer::Answer GameServer::Serve(const std::string& target, const std::string& body,
                                     const std::optional<std::string>& sessionId,
                                     const std::optional<std::string>& userAgent,
                                     const std::optional<std::string>& expect)
{
    Answer answer;
    try {
        const CommandTarget command = ParseTarget(target);
        const std::string path = Lower(command.Path);
        std::optional<Session> session;
        Handler handler;
        std::optional<Fault> fault;
        bool ended = false;
        {
            std::lock_guard lock(mMutex);
            if (sessionId) {
                if (const auto found = mSessions.find(*sessionId); found != mSessions.end()) {
                    const double now = Now();
                    // The idle time slides with use. With an expiry of 60, a session last used at
                    // 100 is renewed by a request at 150; one at 210 would still pass, one at 211
                    // erases it. An expired session leaves `ended` false and so gets -998.
                    if (mSessionExpiry > 0 && now - found->second.LastUsed > mSessionExpiry) {
                        mSessions.erase(found);
                    } else {
                        found->second.LastUsed = now;
                        session = found->second;
                    }
                } else {
                    ended = mEndedSessions.count(*sessionId) > 0;
                }
            }
            if (const auto found = mHandlers.find(path); found != mHandlers.end())
                handler = found->second;
            if (const auto found = mFaults.find(path); found != mFaults.end())
                fault = found->second;
        }
        // A session id that names no session: the session has expired (any command). Without an id the
        // initial key serves, as for the login.
        if (!session && sessionId) {
            // Returned before decoding, so such a request is neither recorded nor subject to the
            // path's fault.
            answer.Status = 401;
            answer.Headers.emplace_back(std::string(Torka::PacketConst::ErrorHeader),
                                        ended ? "-997" : "-998");
            return answer;
        }
        const std::vector<uint8_t>& key = session ? session->Key : mInitialKey;
        ServedRequest request;
        request.Path = path;
        request.Build = command.Build;
        request.SessionId = sessionId.value_or(std::string());
        request.UserAgent = userAgent;
        request.Expect = expect;
        request.Json = DecodeBody(std::span(reinterpret_cast<const uint8_t*>(body.data()), body.size()), key,
                                  mMaxRequestBytes);
        {
            // Recorded before the delay and the handler, so requests that are held back or refused
            // later still show in Requests.
            std::lock_guard lock(mMutex);
            mRequests.push_back(request);
            if (mNoBody.contains(path))
                mRequests.back().Json.clear();
        }
        // The delay comes before the handler, so a request cut off by Stop has changed nothing
        // through it.
        if (fault && fault->DelayMs > 0 && !Sleep(fault->DelayMs)) {
            answer.Status = 503;
            return answer;
        }
        // Holds for a path with a scripted fault too: a fault alters a handler's answer but does
        // not stand in for the handler.
        if (!handler)
            throw RequestError(404, path + ": not served by this server", InvalidRequestCode);
        // The handler sees a copy of the session, or null when the request carried no session id.
        Reply reply = handler(request, session ? &*session : nullptr);
        answer.Status = reply.Status;
        answer.Headers = std::move(reply.Headers);
        // A refusal's body is its reason as plain text (none without one), never enciphered bytes.
        if (!reply.Json.empty() || reply.Status < 300)
            answer.Body = EncodeBody(reply.Json, key);
        // Applied after the handler has run, so its effects remain even when the client is shown a
        // failure. The order matters: a status of 300 or more empties the body, RawBody then fills
        // it again, and DamagedCompression overrides both.
        if (fault) {
            if (fault->Status != 0)
                answer.Status = fault->Status;
            if (fault->Status >= 300)
                answer.Body.clear();
            if (fault->Error)
                answer.Headers.emplace_back(std::string(Torka::PacketConst::ErrorHeader), *fault->Error);
            if (fault->Maintenance)
                answer.Headers.emplace_back(std::string(Torka::PacketConst::MaintenanceHeader),
                                            *fault->Maintenance);
            if (fault->RawBody)
                answer.Body.assign(fault->RawBody->begin(), fault->RawBody->end());
            if (fault->DamagedCompression) {
                answer.Body = {0x19, 0x4C, 0x43, 0x08, 0x2F, 0x98, 0xBD, 0x2D, 0x01, 0x02, 0x03, 0x04};
                // Enciphered with the request's own key, so the client deciphers exactly the bytes
                // above and fails on them, not on the key.
                OstrelLib::LCipher::ShuffledEncrypt(answer.Body, key);
            }
        }
    } catch (const RequestError& e) {
        // Starts afresh, so no header or body of a half-built answer goes out with the refusal.
        // The reason is sent as plain text.
        answer = Answer{};
        answer.Status = e.Status;
        if (e.Code)
            answer.Headers.emplace_back(std::string(Torka::PacketConst::ErrorHeader),
                                        std::to_string(*e.Code));
        answer.Body.assign(e.what(), e.what() + std::char_traits<char>::length(e.what()));
    } catch (const std::exception& e) {
        answer = Answer{};
        answer.Status = 500;
        const std::string text = std::string("server error: ") + e.what();
        answer.Body.assign(text.begin(), text.end());
    }
    return answer;
}

}  // namespace TorkaServer
