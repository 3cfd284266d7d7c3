// The client's only path to the game server's HTTP side (a component of the root object, slot
// Torka::GetServerComm()). Every command is one POST of one request record to
// "http://{host}/tp257/{build}/{path in lower case}"; the body is the record's JSON (symbol map applied)
// compressed and enciphered, the reply the response record encoded the same way. Each request is its own
// routine: no queue, no retry, no limit on requests in flight. The finally callback always runs first;
// then the response or the error callback. Client-side failures show their popup before the error
// callback (except a destination without a host); non-negative server codes show nothing.
//
// A reply is deciphered with the key its request was enciphered with, so a new login while requests are
// in flight does not break their replies.
#pragma once

#include "Externals/OstrelLib/LCipher.h"
#include "Externals/OstrelLib/LEvent.h"
#include "Host/Component.h"
#include "Host/Routine.h"
#include "Scripts/Share/PacketConst.h"

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Host {
class WebRequest;
}

namespace Torka {

struct S_Login;

class ServerComm : public Host::Cloneable<class ServerComm>
{
public:
    using UserData = std::any;
    template <class TResponse>
    using ResponseCallback = std::function<void(const TResponse&, const UserData&)>;
    using ErrorCallback = std::function<void(int32_t code, const UserData&)>;
    using FinallyCallback = std::function<void(const UserData&)>;

    // Destination Lobby.
    template <class TResponse, class TRequest>
    void Send(std::string_view path, const TRequest& request, ResponseCallback<TResponse> onResponse,
              ErrorCallback onError = {}, FinallyCallback onFinally = {}, UserData userData = {})
    {
        Send<TResponse>(ServerCommDest::Lobby, path, request, std::move(onResponse), std::move(onError),
                        std::move(onFinally), std::move(userData));
    }

    template <class TResponse, class TRequest>
    void Send(ServerCommDest dest, std::string_view path, const TRequest& request,
              ResponseCallback<TResponse> onResponse, ErrorCallback onError = {},
              FinallyCallback onFinally = {}, UserData userData = {})
    {
        if (!OnSending().Empty())
            OnSending().Raise(std::string(path), std::any(&request));
        Decoder decode;
        if (onResponse)
            decode = [onResponse = std::move(onResponse)](
                         std::span<uint8_t> body, std::span<const uint8_t> key, const UserData& data) {
                const TResponse response = OstrelLib::LCipher::DecodeObject<TResponse>(body, key, true);
                return [onResponse, response, &data] { onResponse(response, data); };
            };
        const std::string host = GetHostAddr(dest);
        if (host.empty()) {
            if (onFinally)
                onFinally(userData);
            if (onError)
                onError(static_cast<int32_t>(PacketError::NoNetwork), userData);
            return;
        }
        std::vector<uint8_t> body = OstrelLib::LCipher::EncodeObject(request, mCipherKey, true);
        StartRequest(dest, host, path, std::move(body), std::move(decode), std::move(onError),
                     std::move(onFinally), std::move(userData));
    }

    // Session id empty, key = the initial key. Called before every login.
    void ResetSession();
    // Session id, the Base64-decoded session key, and the hosts of the login reply.
    void SetLoginData(const S_Login& login);
    // Lobby host of `udpAddr`; primary host of `primaryServerAddr`, or of `udpAddr` when it is 0.
    void SetServerHost(int64_t udpAddr, int64_t primaryServerAddr);
    // When not empty, every request goes to `hostAddr`.
    void OverrideServerHost(std::string hostAddr);
    // The override when set; else the lobby, primary or gateway host; none for None.
    std::string GetHostAddr(ServerCommDest dest) const;
    // The body text of the last failed reply.
    const std::string& LastErrorMsg() const { return mLastErrorMsg; }
    // What made the last request fail, for a person: "no answer from HOST: REASON" for a failed
    // connection, the refusal's reason (deciphered when the body came enciphered), else empty.
    const std::string& LastFailure() const { return mLastFailure; }
    // "error CODE", followed by ": " and LastFailure when there is one.
    std::string DescribeError(int32_t code) const;

    const std::string& SessionId() const { return mSessionId; }
    std::span<const uint8_t> CipherKey() const { return mCipherKey; }
    // Requests sent and not yet completed.
    int32_t InFlight() const { return mInFlight; }
    // Raised with the command and its error code (none: answered) as each request is answered, before
    // its callbacks run; for the programs that print what the client asked.
    static OstrelLib::LEvent<const std::string&, std::optional<int32_t>>& OnAnswered();
    // Raised with the command and its request record (a `const TRequest*` in the any, valid during the
    // call) as each request goes out; for the programs that print what the client sends.
    static OstrelLib::LEvent<const std::string&, const std::any&>& OnSending();
    // The request record of an OnSending call when it is a TRequest, else none.
    template <class TRequest> static const TRequest* SentRecord(const std::any& request)
    {
        const auto* record = std::any_cast<const TRequest*>(&request);
        return record != nullptr ? *record : nullptr;
    }

protected:
    void OnCreate() override;

private:
    // Decodes a reply body with the key; gives the call of the response callback (run after finally).
    using Decoder =
        std::function<std::function<void()>(std::span<uint8_t>, std::span<const uint8_t>, const UserData&)>;
    struct Pending
    {
        ServerCommDest dest = ServerCommDest::None;
        std::string path;
        std::string url;
        std::vector<uint8_t> body;
        std::vector<uint8_t> key;  // the key the body was enciphered with
        std::string sessionId;
        Decoder decode;
        ErrorCallback onError;
        FinallyCallback onFinally;
        UserData userData;
    };

    void StartRequest(ServerCommDest dest, const std::string& host, std::string_view path,
                      std::vector<uint8_t> body, Decoder decode, ErrorCallback onError,
                      FinallyCallback onFinally, UserData userData);
    Host::Routine RequestRoutine(std::shared_ptr<Pending> pending);
    void Complete(Pending& pending, std::unique_ptr<Host::WebRequest>& request);
    static void Fail(Pending& pending, int32_t code);

    std::string mSessionId;
    std::vector<uint8_t> mCipherKey;
    std::string mLobbyHost;
    std::string mPrimaryHost;
    std::string mGatewayHost;
    std::string mProtocolPrefix;
    int32_t mClientVersion = 0;
    std::string mOverrideHost;
    std::string mLastErrorMsg;
    std::string mLastFailure;
    double mTimeoutSeconds = PacketConst::RequestTimeoutSeconds;
    int32_t mInFlight = 0;
};

}  // namespace Torka
