// The corps chat commands of `torka serve`: "GetCorpsChat", "SendCorpsChat", "ReplayView" and
// "ShareInviteCode". Each is for members of the named corps only (Privilege otherwise, NotFound for no
// corps). A chat line is refused with InvalidArgument when it is empty (spaces only), longer than 256
// UTF-16 units, or holds a forbidden word; an invitation with a code that is not positive likewise. The
// rules are kept apart from the HTTP side so that tests can run them on the stores alone.
#pragma once

#include "Scripts/Share/SocialRecords.h"
#include "Server/AccountStore.h"
#include "Server/CorpsChat.h"
#include "Server/CorpsStore.h"
#include "Server/GameRelay.h"
#include "Server/GameServer.h"

#include <string>

namespace TorkaServer {

class CorpsChatService
{
public:
    static constexpr int32_t kMaxLineUnits = 256;

    CorpsChatService(AccountStore& accounts, CorpsStore& corps, CorpsChat& chat)
        : mAccounts(accounts), mCorps(corps), mChat(chat)
    {
    }

    void Register(GameServer& server);

    // "GetCorpsChat": the lines after TimeFrom (none for a negative time) and, unless SupportQuery is
    // None, the corps' card-support board.
    Torka::S_GetCorpsChat Get(const std::string& accountId, const Torka::C_GetCorpsChat& request) const;
    // "SendCorpsChat": stores "name|line" (the line trimmed) and returns the lines after LastChatTime.
    Torka::S_SendCorpsChat Send(const std::string& accountId, const Torka::C_SendCorpsChat& request);
    // "ReplayView": one view of the replay share sent at ChatTime (InvalidArgument when there is none).
    Torka::S_ReplayView View(const std::string& accountId, const Torka::C_ReplayView& request);
    // "ShareInviteCode": an InviteBattle (or with PartyRoom an InvitePartyRoom) line "name|code", after a
    // RemoveInviteBattle line of the account with removeOld; the lines after LastChatTime.
    Torka::S_ShareInviteCode ShareInviteCode(const std::string& accountId,
                                             const Torka::C_ShareInviteCode& request);

private:
    // The member's account; NotFound or Privilege as the commands refuse.
    std::shared_ptr<Torka::Account> Member(const std::string& corpsId, const std::string& accountId,
                                           const char* command) const;

    AccountStore& mAccounts;
    CorpsStore& mCorps;
    CorpsChat& mChat;
};

// Before the relay starts: its corps room counts datagrams of the store's members only, and every line
// the chat adds and every view it counts is pushed to the members present (S_ChatMessage, S_ReplayPlay).
// A push the relay cannot take (it has stopped) is dropped: the clients fetch the lines at their next
// "GetCorpsChat".
void JoinCorpsChatToRelay(CorpsChat& chat, const CorpsStore& corps, GameRelay& relay);

}  // namespace TorkaServer
