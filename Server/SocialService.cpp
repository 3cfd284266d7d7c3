#include "Server/SocialService.h"

#include "Externals/OstrelLib/LJson.h"

namespace TorkaServer::SocialRules {

using namespace Torka;

S_Profile Profile(const AccountStore& accounts, const C_Profile& request)
{
    if (request.AccountId.empty())
        throw RequestError(400, "Profile: AccountId is empty");
    const auto account = accounts.Find(request.AccountId);
    if (!account)
        throw RequestError(404, "Profile: no account \"" + request.AccountId + "\"");
    S_Profile reply;
    reply.Profile = std::make_shared<ProfileInfo>(ProfileInfo::GatherProfile(*account));
    return reply;
}

S_Friends GetFriendsInfo(const AccountStore& accounts, Account& account, const C_Friends& request)
{
    if (!request.FriendAccountId.empty())
        throw RequestError(400, "GetFriendsInfo: FriendAccountId must be empty, not \"" +
                                    request.FriendAccountId + "\"");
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

namespace {

template <class T> T ReadRequest(const ServedRequest& request)
{
    try {
        return OstrelLib::LJson::FromJson<T>(request.Json);
    } catch (const std::exception& e) {
        throw RequestError(400, request.Path + ": " + e.what());
    }
}

}  // namespace

void RegisterSocialService(GameServer& server, AccountStore& accounts)
{
    server.SetHandler("Profile", [&accounts](const ServedRequest& request, const Session* session) {
        SessionAccount(accounts, session);
        Reply answer;
        answer.Json =
            OstrelLib::LJson::ToJson(SocialRules::Profile(accounts, ReadRequest<Torka::C_Profile>(request)));
        return answer;
    });
    server.SetHandler("GetFriendsInfo", [&accounts](const ServedRequest& request, const Session* session) {
        const auto account = SessionAccount(accounts, session);
        const auto reply =
            SocialRules::GetFriendsInfo(accounts, *account, ReadRequest<Torka::C_Friends>(request));
        Reply answer;
        answer.Json = OstrelLib::LJson::ToJson(reply);
        return answer;
    });
}

}  // namespace TorkaServer
