/*
 * Answers the corps chat requests by checking the caller, changing or reading the shared
 * CorpsChat, and returning the lines after the time the client names. Register ties the four
 * commands to the server; each handler passes the caller's own account id to a method that begins
 * with Member, so a refusal for a non-member is thrown before the chat is touched.
 * JoinCorpsChatToRelay links the same chat to the relay, so that lines added here also travel as
 * pushes.
 */
#include "Server/CorpsChatService.h"

#include "Externals/OstrelLib/LUtf.h"
#include "Scripts/Share/AccountModel.h"
#include "Server/LobbyRules.h"
#include "Server/RelayCorpsRoom.h"

namespace TorkaServer {

using namespace Torka;

namespace {

// The E_Corps value travels as a number beside the text, so a client can tell refusals apart
// without reading the reason.
RequestError ChatRefusal(E_Corps code, const std::string& reason)
{
    return RequestError(400, reason, static_cast<int32_t>(code));
}

std::string ChatTrimmed(const std::string& text)
{
    // Text of blanks alone gives the empty string, which Send then refuses. Only these four ASCII
    // characters count as blanks, so other Unicode spaces stay.
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

}  // namespace

// Checks run from corps to membership to account, so an unknown corps is reported before a missing
// privilege. An empty id skips the store lookup. The returned account is never null, and callers
// that need only the check drop it.
std::shared_ptr<Account> CorpsChatService::Member(const std::string& corpsId, const std::string& accountId,
                                                  const char* command) const
{
    const auto stored = corpsId.empty() ? nullptr : mCorps.Find(corpsId);
    if (!stored)
        throw ChatRefusal(E_Corps::NotFound, std::string(command) + ": no corps \"" + corpsId + "\"");
    if (!stored->Corps->CoreInfo->FindMember(accountId))
        throw ChatRefusal(E_Corps::Privilege,
                          std::string(command) + ": " + accountId + " is no member of corps " + corpsId);
    auto account = mAccounts.Find(accountId);
    if (!account)
        throw RequestError(404, "the session's account is gone", InvalidRequestCode);
    return account;
}

S_GetCorpsChat CorpsChatService::Get(const std::string& accountId, const C_GetCorpsChat& request) const
{
    Member(request.CorpsId, accountId, "GetCorpsChat");
    S_GetCorpsChat reply;
    reply.Items = mChat.Since(request.CorpsId, request.TimeFrom);
    if (request.SupportQuery != SupportQueryMode::None) {
        const auto stored = mCorps.Find(request.CorpsId);
        // A corps without a support record gets an empty one, so a query that was asked for is
        // answered with a non-null record.
        reply.SupportInfo = stored && stored->Corps->SupportInfo ? stored->Corps->SupportInfo
                                                                 : std::make_shared<CorpsSupportInfo>();
    }
    return reply;
}

S_SendCorpsChat CorpsChatService::Send(const std::string& accountId, const C_SendCorpsChat& request)
{
    const auto account = Member(request.CorpsId, accountId, "SendCorpsChat");
    const std::string line = ChatTrimmed(request.Message);
    if (line.empty())
        throw ChatRefusal(E_Corps::InvalidArgument, "SendCorpsChat: the line is empty");
    // The limit is in UTF-16 units, not bytes: an emoji outside the basic plane takes 4 bytes in
    // UTF-8 and counts as 2. The name added below is not part of this length.
    const std::size_t units = OstrelLib::LUtf::ToUtf16(line).size();
    if (units > static_cast<std::size_t>(kMaxLineUnits))
        throw ChatRefusal(E_Corps::InvalidArgument, "SendCorpsChat: the line is " + std::to_string(units) +
                                                        " UTF-16 units long, more than " +
                                                        std::to_string(kMaxLineUnits));
    if (LobbyRules::ContainsForbiddenWord(line))
        throw ChatRefusal(E_Corps::InvalidArgument, "SendCorpsChat: the line holds a forbidden word");
    // The sender's name is stored in the message, so an old line keeps the name it was sent under.
    mChat.Add(request.CorpsId, CorpsChatType2::Message, accountId, account->UserName + "|" + line);
    S_SendCorpsChat reply;
    reply.Items = mChat.Since(request.CorpsId, request.LastChatTime);
    return reply;
}

S_ReplayView CorpsChatService::View(const std::string& accountId, const C_ReplayView& request)
{
    Member(request.CorpsId, accountId, "ReplayView");
    // AddView gives none for three cases alike: no chat, no line at that time, or a line of
    // another kind.
    if (!mChat.AddView(request.CorpsId, request.ChatTime))
        throw ChatRefusal(E_Corps::InvalidArgument,
                          "ReplayView: corps " + request.CorpsId + " has no replay share at that time");
    return {};
}

S_ShareInviteCode CorpsChatService::ShareInviteCode(const std::string& accountId,
                                                    const C_ShareInviteCode& request)
{
    const auto account = Member(request.CorpsId, accountId, "ShareInviteCode");
    if (request.InviteCode <= 0)
        throw ChatRefusal(E_Corps::InvalidArgument, "ShareInviteCode: InviteCode " +
                                                        std::to_string(request.InviteCode) + " is no code");
    // The removal goes in first, so its send time is lower than that of the new invitation and
    // readers meet the two in that order.
    if (request.removeOld)
        mChat.Add(request.CorpsId, CorpsChatType2::RemoveInviteBattle, accountId, account->UserName);
    mChat.Add(request.CorpsId,
              request.PartyRoom ? CorpsChatType2::InvitePartyRoom : CorpsChatType2::InviteBattle, accountId,
              account->UserName + "|" + std::to_string(request.InviteCode));
    S_ShareInviteCode reply;
    reply.Items = mChat.Since(request.CorpsId, request.LastChatTime);
    return reply;
}

void JoinCorpsChatToRelay(CorpsChat& chat, const CorpsStore& corps, GameRelay& relay)
{
    // The check and the listeners below hold references, so the store and the relay must outlive
    // their use. Membership is looked up afresh on each call.
    relay.Corps().SetMemberCheck([&corps](const std::string& corpsId, const std::string& accountId) {
        const auto stored = corps.Find(corpsId);
        return stored && stored->Corps->CoreInfo && stored->Corps->CoreInfo->FindMember(accountId) != nullptr;
    });
    CorpsChat::Listener listener;
    listener.OnLine = [&relay](const std::string& corpsId, const CorpsChatItem& line, double previous) {
        try {
            // An exception from the push ends here; otherwise it would pass through CorpsChat::Add
            // and fail a request whose line is already stored.
            relay.Run([&] { relay.Corps().PushChatMessage(corpsId, line, previous); });
        } catch (const std::exception&) {
        }
    };
    listener.OnViews = [&relay](const std::string& corpsId, double chatTime, int32_t views) {
        try {
            relay.Run([&] { relay.Corps().PushReplayPlay(corpsId, chatTime, views); });
        } catch (const std::exception&) {
        }
    };
    chat.SetListener(std::move(listener));
}

void CorpsChatService::Register(GameServer& server)
{
    const auto in = Access::SignedIn;
    server.On<C_GetCorpsChat>("GetCorpsChat", in, [this](const C_GetCorpsChat& r, const Caller& caller) {
        SessionAccount(mAccounts, caller.Session);
        return Get(caller.AccountId, r);
    });
    server.On<C_SendCorpsChat>("SendCorpsChat", in, [this](const C_SendCorpsChat& r, const Caller& caller) {
        SessionAccount(mAccounts, caller.Session);
        return Send(caller.AccountId, r);
    });
    server.On<C_ReplayView>("ReplayView", in, [this](const C_ReplayView& r, const Caller& caller) {
        SessionAccount(mAccounts, caller.Session);
        return View(caller.AccountId, r);
    });
    server.On<C_ShareInviteCode>("ShareInviteCode", in,
                                 [this](const C_ShareInviteCode& r, const Caller& caller) {
                                     SessionAccount(mAccounts, caller.Session);
                                     return ShareInviteCode(caller.AccountId, r);
                                 });
}

}  // namespace TorkaServer
