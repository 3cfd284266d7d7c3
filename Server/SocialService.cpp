/*
 * Answers the profile and friend list commands from the account store. The two handlers registered
 * at the end fetch the session's account and pass on to the SocialRules functions, which take
 * plain records and know nothing of sessions. The friend reply carries its own copy of the
 * account's friend manager, into which recommendations are put that are worked out anew on each
 * call by walking through all ids of the store.
 */
#include "Server/SocialService.h"

#include "Externals/OstrelLib/LJson.h"
#include "Scripts/Share/Social.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Server/CorpsService.h"
#include "Server/FriendService.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace TorkaServer::SocialRules {

using namespace Torka;

S_Profile Profile(const AccountStore& accounts, const C_Profile& request, const CorpsService* corps)
{
    if (request.AccountId.empty())
        throw RequestError(400, "Profile: AccountId is empty", InvalidRequestCode);
    const auto account = accounts.Find(request.AccountId);
    if (!account)
        throw RequestError(404, "Profile: no account \"" + request.AccountId + "\"", InvalidRequestCode);
    S_Profile reply;
    reply.Profile = std::make_shared<ProfileInfo>(ProfileInfo::GatherProfile(*account));
    // Without a corps service both corps fields of the reply keep their defaults.
    if (corps) {
        reply.CorpsCoreInfo = corps->CoreInfosOf(*account);
        reply.CorpsBasicInfo = corps->BasicInfosOf(*account);
    }
    return reply;
}

namespace {

// Up to FriendData.friendRecommendMax players the account has no tie with (not itself, no friend, no
// request either way), those whose best score is closest to its own first, then by id.
std::vector<Friend> Recommendations(const AccountStore& accounts, const Account& account)
{
    const auto& data = GetGameData();
    // Missing tables count as a maximum of 0, which ends the call before the store is walked.
    const int32_t max = data && data->FriendData ? data->FriendData->friendRecommendMax : 0;
    if (max <= 0)
        return {};
    // Dereferenced without a check: GetFriendsInfo makes the manager before it calls this.
    const FriendsManager& mine = *account.FriendsManager;
    const int32_t own = FriendRules::FriendOf(account, 0).Score;
    std::vector<Friend> candidates;
    for (const std::string& id : accounts.Ids()) {
        if (id == account.Id || mine.PendingFriends.contains(id) ||
            std::find(mine.MyFriends.begin(), mine.MyFriends.end(), id) != mine.MyFriends.end())
            continue;
        const auto other = accounts.Find(id);
        // A request made by the other side is recorded with the other account, so this test has to
        // wait until that account is loaded.
        if (!other || (other->FriendsManager && other->FriendsManager->PendingFriends.contains(account.Id)))
            continue;
        candidates.push_back(FriendRules::FriendOf(*other, 0));
    }
    // Widened to 64 bits so that the difference of two extreme scores cannot overflow. With an own
    // score of 1000, 1050 comes before 900 and 1100, which are both 100 away and are ordered by
    // id.
    const auto distance = [own](const Friend& f) { return std::abs(static_cast<int64_t>(f.Score) - own); };
    std::sort(candidates.begin(), candidates.end(), [&](const Friend& a, const Friend& b) {
        return std::pair(distance(a), a.AccountId) < std::pair(distance(b), b.AccountId);
    });
    if (candidates.size() > static_cast<std::size_t>(max))
        candidates.resize(static_cast<std::size_t>(max));
    return candidates;
}

}  // namespace

S_Friends GetFriendsInfo(const AccountStore& accounts, Account& account, const C_Friends& request)
{
    if (!request.FriendAccountId.empty())
        throw RequestError(
            400, "GetFriendsInfo: FriendAccountId must be empty, not \"" + request.FriendAccountId + "\"",
            static_cast<int32_t>(E_Friends::InvalidFriends));
    // Made on the account passed in, since Recommendations and the copy below both need it; this
    // function does not save the account.
    if (!account.FriendsManager)
        account.FriendsManager = FriendsManager::New();
    S_Friends reply;
    // A copy: the recommendations are the reply's, never stored with the account.
    reply.FriendsManager = std::make_shared<FriendsManager>(*account.FriendsManager);
    reply.FriendsManager->RecommendedFriends = Recommendations(accounts, account);
    reply.UserName = account.UserName;
    // A friend the store cannot find gets no entry here, though its id stays in the copied
    // MyFriends list.
    for (const std::string& id : account.FriendsManager->MyFriends)
        if (const auto other = accounts.Find(id))
            reply.Friends[id] = FriendRules::FriendOf(*other, 0);
    return reply;
}

}  // namespace TorkaServer::SocialRules

namespace TorkaServer {

void RegisterSocialService(GameServer& server, AccountStore& accounts, const CorpsService* corps)
{
    // The handlers hold `accounts` by reference and `corps` as a plain pointer, so both must live
    // as long as the server can call them.
    server.On<Torka::C_Profile>("Profile", Access::SignedIn,
                                [&accounts, corps](const Torka::C_Profile& request, const Caller& caller) {
                                    // The returned account is not used, as the profile shown is
                                    // that of the id in the request.
                                    SessionAccount(accounts, caller.Session);
                                    return SocialRules::Profile(accounts, request, corps);
                                });
    server.On<Torka::C_Friends>("GetFriendsInfo", Access::SignedIn,
                                [&accounts](const Torka::C_Friends& request, const Caller& caller) {
                                    const auto account = SessionAccount(accounts, caller.Session);
                                    return SocialRules::GetFriendsInfo(accounts, *account, request);
                                });
}

}  // namespace TorkaServer
