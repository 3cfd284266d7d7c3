/*
 * Sends commands to the game's servers as HTTP POST requests and delivers each reply to its
 * caller. StartRequest packs everything a request needs into a Pending, RequestRoutine sends it
 * and waits as a coroutine, and Complete sorts the result into a decoded response or an error
 * code. The session id and cipher key are shared by new requests: OnCreate starts them at their
 * initial values, SetLoginData replaces them and ResetSession puts them back. For each request
 * onFinally runs first, then the OnAnswered listeners, then the caller's response or error
 * callback.
 */
#include "Scripts/System/ServerComm.h"

#include "Externals/OstrelLib/LCipher.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LDebug.h"
#include "Externals/OstrelLib/LNumberParse.h"
#include "Externals/OstrelLib/LUtilHash.h"
#include "Host/Application.h"
#include "Host/WebRequest.h"
#include "Scripts/Share/SystemRecords.h"
#include "Scripts/Share/UdpAddr.h"
#include "Scripts/System/ClientSettings.h"
#include "Scripts/System/Maintenance.h"
#include "Scripts/System/NetworkHandler.h"
#include "Scripts/System/Torka.h"

#include <fmt/format.h>
#include <utf8.h>

#include <algorithm>
#include <utility>

namespace Torka {

namespace {

std::optional<int32_t> ParseCode(const std::optional<std::string>& text)
{
    if (!text)
        return std::nullopt;
    return OstrelLib::LNumberParse::ParseInt<int32_t>(*text);
}

}  // namespace

void ServerComm::OnCreate()
{
    mProtocolPrefix = std::string(PacketConst::ProtocolPrefix);
    const ClientSettings& settings = ClientSettings::Current();
    mGatewayHost = settings.GatewayHost;
    mTimeoutSeconds = settings.RequestTimeout;
    ResetSession();
    mClientVersion = Version().Build;
}

void ServerComm::ResetSession()
{
    // Id and key change together: without a session, requests carry no session header and use the
    // initial key.
    mSessionId.clear();
    mCipherKey = ClientSettings::Current().InitialKeyBytes();
}

void ServerComm::SetLoginData(const S_Login& login)
{
    // Affects requests started from here on; those already waiting keep the key and id they copied
    // at their start.
    mSessionId = login.SessionId;
    mCipherKey = OstrelLib::LUtil::FromBase64(login.CipherKey);
    SetServerHost(login.UdpAddr, login.PrimaryServerAddr);
}

void ServerComm::SetServerHost(int64_t udpAddr, int64_t primaryServerAddr)
{
    mLobbyHost = UdpAddr::ToHostAddr(udpAddr);
    // A primary address of 0 means there is no separate one, so the lobby's address serves both
    // destinations.
    mPrimaryHost = UdpAddr::ToHostAddr(primaryServerAddr != 0 ? primaryServerAddr : udpAddr);
}

void ServerComm::OverrideServerHost(std::string hostAddr)
{
    mOverrideHost = std::move(hostAddr);
}

std::string ServerComm::GetHostAddr(ServerCommDest dest) const
{
    // A set override wins for every destination, the gateway included; an empty one turns it off.
    if (!mOverrideHost.empty())
        return mOverrideHost;
    switch (dest) {
    case ServerCommDest::Lobby:
        return mLobbyHost;
    case ServerCommDest::Primary:
        return mPrimaryHost;
    case ServerCommDest::Gateway:
        return mGatewayHost;
    default:
        return {};
    }
}

void ServerComm::StartRequest(ServerCommDest dest, const std::string& host, std::string_view path,
                              std::vector<uint8_t> body, Decoder decode, ErrorCallback onError,
                              FinallyCallback onFinally, UserData userData)
{
    auto pending = std::make_shared<Pending>();
    pending->dest = dest;
    pending->path = std::string(path);
    pending->url = "http://" + host + PacketConst::CommandPath(mClientVersion, path);
    pending->body = std::move(body);
    // Copied rather than read later, because a login or reset while the request waits would
    // otherwise make its reply be deciphered with the wrong key.
    pending->key = mCipherKey;
    pending->sessionId = mSessionId;
    pending->decode = std::move(decode);
    pending->onError = std::move(onError);
    pending->onFinally = std::move(onFinally);
    pending->userData = std::move(userData);
    StartRoutine(RequestRoutine(std::move(pending)));
}

OstrelLib::LEvent<const std::string&, std::optional<int32_t>>& ServerComm::OnAnswered()
{
    // One event for the whole program, created on first use, so listeners can register before any
    // request exists.
    static OstrelLib::LEvent<const std::string&, std::optional<int32_t>> answered;
    return answered;
}

OstrelLib::LEvent<const std::string&, const std::any&>& ServerComm::OnSending()
{
    static OstrelLib::LEvent<const std::string&, const std::any&> sending;
    return sending;
}

void ServerComm::Fail(Pending& pending, int32_t code)
{
    // Listeners hear of the failure first, so they are told even if the error callback throws.
    OnAnswered().Raise(pending.path, code);
    if (pending.onError)
        pending.onError(code, pending.userData);
}

Host::Routine ServerComm::RequestRoutine(std::shared_ptr<Pending> pending)
{
    // Without a network no request is made and mInFlight stays untouched, yet the caller still
    // gets onFinally and then the error, in the same order as in Complete.
    if (!Host::Network::Reachable()) {
        mLastFailure = "no network";
        NetworkHandler::OnError(static_cast<int32_t>(PacketError::NoNetwork));
        if (pending->onFinally)
            pending->onFinally(pending->userData);
        Fail(*pending, static_cast<int32_t>(PacketError::NoNetwork));
        co_return;
    }
    auto request = std::make_unique<Host::WebRequest>("POST", pending->url);
    // The body is moved out, so this Pending cannot be used to send the request a second time.
    request->SetBody(std::move(pending->body));
    request->SetUseHttpContinue(pending->dest != ServerCommDest::Gateway);
    request->SetTimeout(mTimeoutSeconds);
    request->SetMaxBody(PacketConst::MaxBodyBytes);
    // The login goes out without a session id, so without either header.
    if (!pending->sessionId.empty()) {
        request->SetRequestHeader(std::string(PacketConst::SessionIdHeader), pending->sessionId);
        request->SetRequestHeader("User-Agent", PacketConst::UserAgent(Version().Build));
    }
    request->Send();
    ++mInFlight;
    // The wait condition holds a plain pointer; the unique_ptr in the coroutine's frame keeps the
    // request alive across the yield.
    Host::WebRequest* raw = request.get();
    co_yield Host::Wait::Until([raw] { return raw->IsDone(); });
    // Lowered before the callbacks run, so they no longer see this request counted as in flight.
    --mInFlight;
    try {
        Complete(*pending, request);
    } catch (const std::exception& e) {
        // A callback that throws ends the request: the request is released and the maintenance header of
        // the reply is not looked at. The engine log (and so the crash report) hears of it.
        request.reset();
        Host::Application::LogMessage(std::string("ServerComm: a callback failed: ") + e.what(),
                                      std::string(), Host::LogType::Exception);
    }
}

namespace {

// "host:port" of "http://host:port/...".
std::string HostOfUrl(const std::string& url)
{
    const auto start = url.find("://");
    const std::size_t from = start == std::string::npos ? 0 : start + 3;
    // For the form above, "://" is at 4, so from is 7; the next slash is at 16 and nine characters
    // are taken. Without a slash the count is huge and substr stops at the end of the string.
    return url.substr(from, url.find('/', from) - from);
}

bool IsPlainText(std::string_view text)
{
    // Text here means valid UTF-8 with no control characters below 0x20 other than line feed,
    // carriage return and tab.
    return utf8::is_valid(text.begin(), text.end()) && std::none_of(text.begin(), text.end(), [](char c) {
               return static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\r' && c != '\t';
           });
}

// A refusal's reason: its body as it stands when it is text, else deciphered with the request's key.
std::string RefusalReason(std::vector<uint8_t> body, std::span<const uint8_t> key)
{
    std::string text(body.begin(), body.end());
    if (IsPlainText(text))
        return text;
    try {
        text = OstrelLib::LCipher::DecodeToText(body, key, true);
        // The deciphered result must pass the same test, so binary output becomes an empty reason
        // instead of ending up in DescribeError.
        return IsPlainText(text) ? text : std::string();
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace

std::string ServerComm::DescribeError(int32_t code) const
{
    return "error " + std::to_string(code) + (mLastFailure.empty() ? "" : ": " + mLastFailure);
}

void ServerComm::Complete(Pending& pending, std::unique_ptr<Host::WebRequest>& request)
{
    // Runs whatever the result, before any error dialog or callback, so the caller's clean-up is
    // done by the time those react.
    if (pending.onFinally)
        pending.onFinally(pending.userData);

    // The reason belongs to the latest completed request; after a success DescribeError gives the
    // code alone.
    mLastFailure.clear();
    switch (request->Result()) {
    case Host::WebResult::ConnectionError:
        mLastFailure = "no answer from " + HostOfUrl(pending.url) + ": " + request->Error();
        NetworkHandler::OnError(static_cast<int32_t>(PacketError::RequestTimeout));
        Fail(pending, static_cast<int32_t>(PacketError::RequestTimeout));
        // Returning here, as in the next case, skips the maintenance header at the end; the
        // routine's own unique_ptr then releases the request.
        return;
    case Host::WebResult::DataProcessingError:
        mLastFailure = request->Error();
        NetworkHandler::OnError(static_cast<int32_t>(PacketError::ServerError));
        Fail(pending, static_cast<int32_t>(PacketError::ServerError));
        return;
    case Host::WebResult::Success: {
        if (pending.decode) {
            // Decoding only builds the response call, which runs after the try block. An exception
            // from the caller's code therefore reaches RequestRoutine and is not mistaken for an
            // unreadable reply.
            std::function<void()> respond;
            try {
                std::vector<uint8_t> body = request->Body();
                respond = pending.decode(body, pending.key, pending.userData);
            } catch (const std::exception&) {
                // The command only: a reader's message may quote the body, which stays out of the log.
                OstrelLib::LDebug::Log(OstrelLib::LDebug::LogLevel::Error,
                                       "ServerComm: the reply of " + pending.path + " cannot be read");
                NetworkHandler::OnError(static_cast<int32_t>(PacketError::ServerError));
                Fail(pending, static_cast<int32_t>(PacketError::ServerError));
                return;
            }
            OnAnswered().Raise(pending.path, std::nullopt);
            respond();
        } else {
            OnAnswered().Raise(pending.path, std::nullopt);
        }
        break;
    }
    default: {
        int32_t code = 0;
        std::optional<std::string> message;
        // Status 503 and 426 decide the code by themselves; the error header is read only for
        // other statuses.
        if (request->ResponseCode() == 503) {
            code = static_cast<int32_t>(PacketError::ServerMaintenance);
            message = request->Error();
        } else if (request->ResponseCode() == 426) {
            code = static_cast<int32_t>(E_Login::NotSupportedVersion);  // an outdated client
        } else {
            const auto header = request->GetResponseHeader(PacketConst::ErrorHeader);
            // A missing header, or one that gives no number, counts as ServerError.
            code = ParseCode(header).value_or(static_cast<int32_t>(PacketError::ServerError));
            message = request->Error();
        }
        mLastErrorMsg = request->BodyText();
        mLastFailure = RefusalReason(request->Body(), pending.key);
        // Only negative codes get the shared user message. Codes from 0 up go just to the
        // listeners and the request's error callback, which must handle them.
        if (code < 0)
            NetworkHandler::OnError(code, message);
        Fail(pending, code);
        break;
    }
    }

    // The maintenance announcement: a time from now on is kept, -1 deletes it, anything else is ignored.
    if (const auto time = ParseCode(request->GetResponseHeader(PacketConst::MaintenanceHeader))) {
        // Reached after the callbacks of both successes and refusals. With the clock at 5000, a
        // time of 5000 is kept and 4999 is ignored.
        if (*time == -1) {
            if (class Maintenance* maintenance = Torka::GetMaintenance())
                maintenance->DeleteMaintenanceTime();
        } else if (*time >= OstrelLib::LDateTime::Now()) {
            if (class Maintenance* maintenance = Torka::GetMaintenance())
                maintenance->SetMaintenanceTime(*time);
        }
    }
    // "qv.sst" is read by no one: the server's closing notice changes nothing here.
    request.reset();
}

}  // namespace Torka
