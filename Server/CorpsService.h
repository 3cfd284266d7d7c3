// The corps commands the loopback server answers: creating and changing a corps, finding one, joining and
// leaving it, its data and the members' roles. Every command acts for the session's account and checks
// the rights of its role in the corps itself (the client's checks only decide what it shows). A refusal
// is a RequestError with its E_Corps code and changes nothing. The rules are kept apart from the HTTP side
// so that tests can run them on the stores alone.
#pragma once

#include "Scripts/Share/CommandRecords.h"
#include "Scripts/Share/SocialRecords.h"
#include "Server/AccountStore.h"
#include "Server/CorpsChat.h"
#include "Server/CorpsStore.h"
#include "Server/GameRelay.h"
#include "Server/GameServer.h"

#include <mutex>
#include <string>
#include <vector>

namespace TorkaServer {

// Whether the text is a corps name as the client's input leaves it: unchanged by ValidateName, 2 to 15
// characters.
bool IsCorpsName(const std::string& name);

class CorpsService
{
public:
    CorpsService(AccountStore& accounts, CorpsStore& corps) : mAccounts(accounts), mCorps(corps) {}

    // The corps chats the membership changes write their system lines to (joins, join requests and
    // their answers, quits, kicks, role changes); none without one.
    void SetChat(CorpsChat* chat) { mChat = chat; }
    // The lock every change of a corps is made under; other services that change corps take it too.
    std::recursive_mutex& Lock() { return mMutex; }

    // Registers the corps commands for signed-in sessions.
    void Register(GameServer& server);

    // Each rule acts for `accountId` at game second `now`.
    Torka::S_CreateCorps Create(const std::string& accountId, const Torka::C_CreateCorps& request,
                                int32_t now);
    Torka::S_ModifyCorps Modify(const std::string& accountId, const Torka::C_ModifyCorps& request);
    Torka::S_RecommendCorps Recommend(const std::string& accountId, const Torka::C_RecommendCorps& request);
    Torka::S_SearchCorps Search(const std::string& accountId, const Torka::C_SearchCorps& request);
    Torka::S_RequestJoinCorps Join(const std::string& accountId, const Torka::C_RequestJoinCorps& request,
                                   int32_t now);
    Torka::S_CheckInvite CheckInvite(const std::string& accountId, const Torka::C_CheckInvite& request);
    Torka::S_RequestCorpsData Data(const std::string& accountId, const Torka::C_RequestCorpsData& request);
    Torka::S_QuitCorps Quit(const std::string& accountId, const Torka::C_QuitCorps& request, int32_t now);
    Torka::S_RequestCorpsSimpleInfo SimpleInfo(const std::string& accountId,
                                               const Torka::C_RequestCorpsSimpleInfo& request, int32_t now);
    Torka::S_RequestCorpsSessionInfo
    SessionInfo(const std::string& accountId, const Torka::C_RequestCorpsSessionInfo& request, int32_t now);
    Torka::S_TakeCorpsBox TakeBox(const std::string& accountId, const Torka::C_TakeCorpsBox& request);
    Torka::S_ModifyCorpsRole ModifyRole(const std::string& accountId,
                                        const Torka::C_ModifyCorpsRole& request);
    Torka::S_KickCorpsMember Kick(const std::string& accountId, const Torka::C_KickCorpsMember& request,
                                  int32_t now);
    // "AcceptJoinCorps": a member whose role has joinAccept answers a waiting join request; an accepted
    // applicant joins (the join rules checked again), a refused one is told by a RejectJoin line.
    Torka::S_AcceptJoinCorps AcceptJoin(const std::string& accountId, const Torka::C_AcceptJoinCorps& request,
                                        int32_t now);

    // The short records of the account's corps, one per faction part that has one (the login reply's
    // and the profile's).
    std::vector<Torka::CorpsBasicInfo> BasicInfosOf(const Torka::Account& account) const;
    std::vector<Torka::CorpsCoreInfo> CoreInfosOf(const Torka::Account& account) const;
    // The corps score: the average skill score of the members in the corps' faction.
    int32_t ScoreOf(const Torka::CorpsCoreInfo& core) const;
    // One corps medal for the account's corps in the faction (a ranked win); nothing without a corps.
    void AddWinMedal(const std::string& accountId, Torka::Faction faction);
    // The relay's ranked payout `pay`, after which a won battle adds the winner's corps medal in the
    // faction the battle was played for.
    GameRelay::PayoutRule WithWinMedals(GameRelay::PayoutRule pay);

private:
    std::shared_ptr<StoredCorps> FindCorps(const std::string& id, const char* command) const;
    // Every member's last session (its join when none is recorded) with the end of its Torka pass.
    Torka::CorpsSessionInfo SessionsOf(const StoredCorps& stored) const;

    void Post(const std::string& corpsId, Torka::CorpsChatType2 kind, const std::string& accountId,
              const std::string& message);
    std::string NameOf(const std::string& accountId) const;

    AccountStore& mAccounts;
    CorpsStore& mCorps;
    CorpsChat* mChat = nullptr;
    std::recursive_mutex mMutex;  // a command changes a corps and accounts together
};

}  // namespace TorkaServer
