#include "Server/SocialService.h"

#include "Externals/OstrelLib/LJson.h"
#include "Scripts/Share/Social.h"

namespace TorkaServer::SocialRules {

using namespace Torka;

S_Profile Profile(const AccountStore& accounts, const C_Profile& request)
{
    if (request.AccountId.empty())
        throw RequestError(400, "Profile: AccountId is empty", InvalidRequestCode);
    const auto account = accounts.Find(request.AccountId);
    if (!account)
        throw RequestError(404, "Profile: no account \"" + request.AccountId + "\"", InvalidRequestCode);
    S_Profile reply;
    reply.Profile = std::make_shared<ProfileInfo>(ProfileInfo::GatherProfile(*account));
    return reply;
}

S_Friends GetFriendsInfo(const AccountStore& accounts, Account& account, const C_Friends& request)
{
    if (!request.FriendAccountId.empty())
        throw RequestError(
            400, "GetFriendsInfo: FriendAccountId must be empty, not \"" + request.FriendAccountId + "\"",
            static_cast<int32_t>(E_Friends::InvalidFriends));
    if (!account.FriendsManager)
        account.FriendsManager = FriendsManager::New();
    S_Friends reply;
    reply.FriendsManager = account.FriendsManager;
    reply.UserName = account.UserName;
    for (const std::string& id : account.FriendsManager->MyFriends) {
        const auto other = accounts.Find(id);
        if (!other)
            continue;
        // The best score wins; the first faction part on a tie.
        const AccountFaction* best = nullptr;
        for (const auto& [faction, part] : other->Factions)
            if (part && (!best || part->SkillScore > best->SkillScore))
                best = part.get();
        reply.Friends[id] =
            Friend(id, 0, best ? best->Faction : Faction::none, best ? best->SkillScore : 0, other->UserName);
    }
    return reply;
}

}  // namespace TorkaServer::SocialRules

namespace TorkaServer {

void RegisterSocialService(GameServer& server, AccountStore& accounts)
{
    server.On<Torka::C_Profile>("Profile", Access::SignedIn,
                                [&accounts](const Torka::C_Profile& request, const Caller& caller) {
                                    SessionAccount(accounts, caller.Session);
                                    return SocialRules::Profile(accounts, request);
                                });
    server.On<Torka::C_Friends>("GetFriendsInfo", Access::SignedIn,
                                [&accounts](const Torka::C_Friends& request, const Caller& caller) {
                                    const auto account = SessionAccount(accounts, caller.Session);
                                    return SocialRules::GetFriendsInfo(accounts, *account, request);
                                });
}

}  // namespace TorkaServer
