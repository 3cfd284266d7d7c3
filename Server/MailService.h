// The mail commands of the loopback server: taking a mail's reward (one mail or every mail of a faction)
// and deleting a mail. The server decides everything from the account's own mail box: which mails the
// request may take, what they pay and whether they have expired; nothing of a request but the mail id and
// the faction is read.
#pragma once

#include "Scripts/Share/RewardRecords.h"
#include "Server/AccountStore.h"
#include "Server/GameServer.h"

namespace TorkaServer::MailRules {

// "TakeMail": the reward of mail Id (0: of every mail of Faction or of no faction) paid to the account,
// the paid mails removed from its mail box (Deleted). A mail pays its gold and gems and its crate (one
// crate granted by GrantBox at the faction's arena whatever BoxCount says). Taking every mail pays the
// crate of one mail only: the other crate mails stay untaken for a later take, since one take shows one
// crate result (a crate mail whose key the tables lack is left for a single take to refuse). A granted
// take drops the expired mails (MailItem::IsExpired). Gold is the gold gained, the
// crate's included; Gem the mails' gems. Refusals (RequestError 400 with the E_Mail code): a faction the
// account has not opened, an unknown or expired mail, a mail of another faction or without a reward, a
// crate key without a RewardBoxList row (Invalid); a reward taken before (AlreadyTaken). Taking every
// mail when none has a reward left answers with nothing paid.
Torka::S_TakeMail TakeMail(struct Torka::Account& account, const Torka::C_TakeMail& request);

// "DeleteMail": mail Id leaves the account's mail box. Refusals (RequestError 400 with the E_Mail code):
// an unknown mail (Invalid), a mail whose reward is still to take (NotEmptyMail).
Torka::S_DeleteMail DeleteMail(struct Torka::Account& account, const Torka::C_DeleteMail& request);

}  // namespace TorkaServer::MailRules

namespace TorkaServer {

// Registers "TakeMail" and "DeleteMail" for signed-in sessions, each acting on the session's account.
void RegisterMailService(GameServer& server, AccountStore& accounts);

}  // namespace TorkaServer
