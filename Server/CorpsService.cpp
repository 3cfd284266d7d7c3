/*
 * Runs the corps commands: founding, settings, search, joining, leaving, roles, kicks, session
 * times and the medal crate. Membership is kept twice, as the member list in the stored corps and
 * as CorpsId in the account's faction part, so a command that changes one also updates the other.
 * Commands hold mMutex for their whole run, check the request first, change the StoredCorps record
 * and save it, then update the account where needed. Register binds the commands, while
 * WithWinMedals feeds battle wins into the same medal records that TakeBox pays out from.
 */
#include "Server/CorpsService.h"

#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LStringValidator.h"
#include "Scripts/Battle/BattleUtilContents.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/GameDataSocial.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Server/LobbyRules.h"

#include <algorithm>
#include <cctype>
#include <memory>

namespace TorkaServer {

using namespace Torka;

namespace {

constexpr int32_t kCorpsNameMin = 2;
constexpr int32_t kCorpsNameMax = 15;
constexpr int32_t kCorpsTextMax = 100;
constexpr const char* kDefaultRegion = "World";

// Gives the client the E_Corps value as a number next to the readable reason.
RequestError CorpsRefusal(E_Corps code, const std::string& reason)
{
    return RequestError(400, reason, static_cast<int32_t>(code));
}

// Without game data, or without its corps row, callers get a default-constructed row and need no
// null check.
const CorpsCommonDataT& CorpsCommonRow()
{
    static const CorpsCommonDataT none;
    const auto& data = GetGameData();
    return data && data->CorpsCommonData ? *data->CorpsCommonData : none;
}

// Turns a missing account into a 404, so callers may use the result without a null check.
std::shared_ptr<Account> CorpsAccountOf(const AccountStore& accounts, const std::string& id)
{
    auto account = accounts.Find(id);
    if (!account)
        throw RequestError(404, "the session's account is gone", InvalidRequestCode);
    return account;
}

// Counts characters, not bytes, by skipping UTF-8 continuation bytes, which have the form
// 10xxxxxx. An "é" is stored as C3 A9: C3 & C0 is C0 and counts, A9 & C0 is 80 and does not, so
// the length is 1.
int32_t CorpsNameLength(const std::string& text)
{
    return static_cast<int32_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string CorpsLower(std::string text)
{
    // The lambda takes unsigned char because std::tolower has undefined behaviour for most
    // negative values, which bytes above 127 would be where char is signed. It works byte by byte,
    // so in the C locale only A to Z change.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The settings both creation and modification send; InvalidArgument names the first bad one.
void CheckCorpsSettings(const char* command, int32_t badgeId, CorpsJoinType joinType,
                        const std::string& region, int32_t requiredScore)
{
    // The upper bounds for badge and score come from this row. With a badgeCount of 20, ids 1 and
    // 20 pass while 0 and 21 are refused.
    const CorpsCommonDataT& common = CorpsCommonRow();
    const std::string what = std::string(command) + ": ";
    if (badgeId < 1 || badgeId > common.badgeCount)
        throw CorpsRefusal(E_Corps::InvalidArgument, what + "BadgeId " + std::to_string(badgeId) +
                                                         " is not 1 to " + std::to_string(common.badgeCount));
    if (!OstrelLib::LEnum<CorpsJoinType>::NameOf(joinType))
        throw CorpsRefusal(E_Corps::InvalidArgument, what + "JoinType " +
                                                         std::to_string(static_cast<int32_t>(joinType)) +
                                                         " is unknown");
    const auto& data = GetGameData();
    // "World" is the settings' default region, which the region table need not list; "All" is the search's
    // filter, which the table lists for the search's picker but is no corps' region.
    if (region == "All")
        throw CorpsRefusal(E_Corps::InvalidArgument, what + "Region \"All\" is a search filter only");
    // Without game data only the default region passes, since no table can confirm another. An
    // empty region is looked up like any other text.
    if (region != kDefaultRegion && (!data || !data->CorpsRegionData.contains(region)))
        throw CorpsRefusal(E_Corps::InvalidArgument, what + "Region \"" + region + "\" is unknown");
    if (requiredScore < 0 || requiredScore > common.limitMaxRankPoint)
        throw CorpsRefusal(E_Corps::InvalidArgument, what + "RequiredScore " + std::to_string(requiredScore) +
                                                         " is not 0 to " +
                                                         std::to_string(common.limitMaxRankPoint));
}

// The member's role row; Privilege for a non-member or a role without row.
std::shared_ptr<const CorpsRoleData> CorpsRoleOf(const CorpsCoreInfo& core, const std::string& accountId,
                                                 const char* command)
{
    // Callers use the row for its rights, or drop it and rely on the throw alone as a membership
    // check.
    auto row = core.GetMemberRoleData(accountId);
    if (!row)
        throw CorpsRefusal(E_Corps::Privilege,
                           std::string(command) + ": " + accountId + " is no member of corps " + core.Id);
    return row;
}

// Takes the member out of the core, medal, support, session and score records; the last four may
// be null and are skipped then. Nothing is written here, so the caller has to save the corps and
// clear the account's CorpsId itself.
void ForgetCorpsMember(StoredCorps& stored, const std::string& accountId)
{
    CorpsData& corps = *stored.Corps;
    corps.CoreInfo->RemoveMember(accountId);
    if (corps.MedalInfo)
        corps.MedalInfo->RemoveMember(accountId);
    if (corps.SupportInfo)
        corps.SupportInfo->Remove(accountId);
    if (corps.SessionInfo)
        corps.SessionInfo->SessionUpdateTime.erase(accountId);
    if (corps.ScoreInfo)
        corps.ScoreInfo->MemberScore.erase(accountId);
}

// Changes only the object it is given. Callers run it inside mAccounts.Update, so that the change
// reaches the stored account.
void SetAccountCorps(Account& account, Faction faction, const std::string& corpsId)
{
    account.GetOrCreateFactionData(faction).CorpsId = corpsId;
}

// 0 stands for no faction part or no pass, and goes into the session value in that form.
int32_t CorpsPassEndOf(const Account& account, Faction faction)
{
    const AccountFaction* part = account.GetFactionData(faction);
    return part && part->TorkaPass ? part->TorkaPass->EndSec : 0;
}

// The session value of a member: its session second in the low 32 bits, its pass end in the high ones.
int64_t PackCorpsSession(int32_t seen, int32_t passEnd)
{
    // Going through uint32_t keeps a negative number from spreading its sign bit over the other
    // half. With seen 5 and passEnd 1 the result is 1 * 4294967296 + 5 = 4294967301; SessionsOf
    // gets the 5 back by cutting to 32 bits.
    return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(passEnd)) << 32) |
                                static_cast<uint32_t>(seen));
}

// Records the member's session at `now` (a member's command is its activity in the corps).
void TouchCorpsSession(StoredCorps& stored, const Account& account, int32_t now)
{
    // Changes the record in memory only, so the caller must save the corps. The faction is read
    // from CoreInfo, which therefore has to be set before this is called, as Create does.
    CorpsData& corps = *stored.Corps;
    if (!corps.SessionInfo)
        corps.SessionInfo = std::make_shared<CorpsSessionInfo>();
    corps.SessionInfo->UpdateMemberSession(account.Id, now, CorpsPassEndOf(account, corps.CoreInfo->Faction));
}

// Crate refusals carry numbers from their own enum, E_CorpsBox, so the code of a refusal has to be
// read together with the command it answers.
RequestError BoxRefusal(E_CorpsBox code, const std::string& reason)
{
    return RequestError(400, "TakeCorpsBox: " + reason, static_cast<int32_t>(code));
}

}  // namespace

// A service without a chat skips the line, so the corps rules work without one. The commands call
// this while holding mMutex, so the chat's listener also runs under that lock.
void CorpsService::Post(const std::string& corpsId, CorpsChatType2 kind, const std::string& accountId,
                        const std::string& message)
{
    if (mChat)
        mChat->Add(corpsId, kind, accountId, message);
}

// Falls back to the id when the account is gone, so that a chat line still names someone.
std::string CorpsService::NameOf(const std::string& accountId) const
{
    const auto account = mAccounts.Find(accountId);
    return account ? account->UserName : accountId;
}

// The validator's cleaned text must equal the input, so a name it would alter is refused rather
// than silently changed. The lower bound is checked apart, on the character count: a name of one
// character fails here even if the validator leaves it as it is.
bool IsCorpsName(const std::string& name)
{
    return OstrelLib::LStringValidator::ValidateName(name, kCorpsNameMax) == name &&
           CorpsNameLength(name) >= kCorpsNameMin;
}

// The result is never null. An empty id is refused without asking the store, with the same
// NotFound as an unknown one.
std::shared_ptr<StoredCorps> CorpsService::FindCorps(const std::string& id, const char* command) const
{
    auto stored = id.empty() ? nullptr : mCorps.Find(id);
    if (!stored)
        throw CorpsRefusal(E_Corps::NotFound, std::string(command) + ": no corps \"" + id + "\"");
    return stored;
}

// Averages the members' SkillScore in the corps' faction, cut to a whole number. A member whose
// account or faction part is missing adds 0 but still counts: scores 300 and 200 plus one missing
// account give 500 / 3 = 166. The sum is 64-bit so that many high scores cannot overflow it, and a
// corps without members gives 0 instead of a division by zero.
int32_t CorpsService::ScoreOf(const CorpsCoreInfo& core) const
{
    int64_t sum = 0;
    int64_t count = 0;
    for (const auto& [id, member] : core.Members) {
        const auto account = mAccounts.Find(id);
        const AccountFaction* part = account ? account->GetFactionData(core.Faction) : nullptr;
        sum += part ? part->SkillScore : 0;
        ++count;
    }
    return count == 0 ? 0 : static_cast<int32_t>(sum / count);
}

// Builds a fresh list from the current members, so entries of people who left cannot appear. The
// session second comes from the stored record, but the pass end is read anew from the account,
// because the pass may have changed since the last touch.
CorpsSessionInfo CorpsService::SessionsOf(const StoredCorps& stored) const
{
    CorpsSessionInfo sessions;
    const CorpsCoreInfo& core = *stored.Corps->CoreInfo;
    for (const auto& [id, member] : core.Members) {
        // A member without a recorded session shows the time of joining; a null member entry gives
        // 0.
        int32_t seen = member ? member->RegisterTime : 0;
        if (stored.Corps->SessionInfo) {
            const auto& recorded = stored.Corps->SessionInfo->SessionUpdateTime;
            // Keeps the low 32 bits, which are the session second, and drops the pass end recorded
            // with it.
            if (const auto found = recorded.find(id); found != recorded.end())
                seen = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(found->second)));
        }
        const auto account = mAccounts.Find(id);
        sessions.SessionUpdateTime[id] =
            PackCorpsSession(seen, account ? CorpsPassEndOf(*account, core.Faction) : 0);
    }
    return sessions;
}

// The checks come before the first write, so a refused request leaves both stores as they were.
// Their order also decides which error a request with several problems gets: faction part,
// existing corps, opening level, name, settings, then gold.
S_CreateCorps CorpsService::Create(const std::string& accountId, const C_CreateCorps& request, int32_t now)
{
    std::lock_guard lock(mMutex);
    auto account = CorpsAccountOf(mAccounts, accountId);
    AccountFaction* part = account->GetFactionData(request.Faction);
    if (!part)
        throw CorpsRefusal(E_Corps::Invalid, "CreateCorps: the account has no part of that faction");
    if (!part->CorpsId.empty())
        throw CorpsRefusal(E_Corps::AlreadyHaveCorps,
                           "CreateCorps: the account is in corps " + part->CorpsId);
    if (!BattleUtil::IsCorpsOpened(part))
        throw CorpsRefusal(E_Corps::UnableToJoinLevel, "CreateCorps: corps are not open to the account yet");
    // The client sends the name as its input cleaned it; anything else is not a corps name.
    const std::string& name = request.Name;
    if (!IsCorpsName(name))
        throw CorpsRefusal(E_Corps::InvalidArgument,
                           "CreateCorps: Name \"" + request.Name + "\" is not a name of 2 to 15 characters");
    CheckCorpsSettings("CreateCorps", request.BadgeId, request.JoinType, request.Region,
                       request.RequiredScore);
    // The price comes from the game data, not from the request.
    const int32_t price = CorpsCommonRow().needGoldForCorpsCreate;
    if (account->TotalGold < price)
        throw CorpsRefusal(E_Corps::NotEnoughGold, "CreateCorps: " + std::to_string(price) + " gold needed");

    StoredCorps stored;
    stored.Corps = std::make_shared<CorpsData>();
    auto core = std::make_shared<CorpsCoreInfo>();
    core->Id = mCorps.NewId(request.Faction);
    core->Name = name;
    core->BadgeId = request.BadgeId;
    core->Description = OstrelLib::LStringValidator::ValidateExceptName(request.Description, kCorpsTextMax);
    core->JoinType = request.JoinType;
    core->Faction = request.Faction;
    core->Region = request.Region;
    core->RequiredScore = request.RequiredScore;
    core->LeaderId = accountId;
    core->AddMember(*account, CorpsMemberRole::leader);
    // at() relies on AddMember having made the entry. The join time is set to this command's
    // second, which is also the founder's first session second below.
    core->Members.at(accountId)->RegisterTime = now;
    stored.Corps->CoreInfo = core;
    stored.Corps->ScoreInfo = std::make_shared<CorpsScoreInfo>();
    stored.Corps->MedalInfo = std::make_shared<CorpsMedalInfo>();
    // The season number is set at once, so that the empty medal record belongs to the present
    // season from the start.
    stored.Corps->MedalInfo->SeasonNum = CorpsMedalUtil::GetSeasonNum();
    stored.Corps->SupportInfo = std::make_shared<CorpsSupportInfo>();
    stored.Corps->SessionInfo = std::make_shared<CorpsSessionInfo>();
    TouchCorpsSession(stored, *account, now);
    // The corps is stored before the account points at it. If this save throws, no gold has been
    // taken and the account names no corps.
    mCorps.Save(stored);
    mAccounts.Update(accountId, [&](Account& changed) {
        changed.TotalGold -= price;
        SetAccountCorps(changed, request.Faction, core->Id);
    });
    S_CreateCorps reply;
    reply.Corps = std::make_shared<CorpsBasicInfo>(core->GetBasicInfo(ScoreOf(*core)));
    // Read again after the update, so the reply shows the reduced gold and the new CorpsId.
    reply.Account = mAccounts.Find(accountId);
    return reply;
}

S_ModifyCorps CorpsService::Modify(const std::string& accountId, const C_ModifyCorps& request)
{
    std::lock_guard lock(mMutex);
    auto stored = FindCorps(request.Id, "ModifyCorps");
    CorpsCoreInfo& core = *stored->Corps->CoreInfo;
    // CorpsRoleOf throws for an outsider, so the pointer can be used at once; a member who lacks
    // the right gets the refusal below.
    if (!CorpsRoleOf(core, accountId, "ModifyCorps")->infoChange)
        throw CorpsRefusal(E_Corps::Privilege, "ModifyCorps: the member's role may not change the settings");
    CheckCorpsSettings("ModifyCorps", request.BadgeId, request.JoinType, request.Region,
                       request.RequiredScore);
    // Id, name, faction and leader stay as they are. The settings written here have passed the
    // same checks as at creation.
    core.BadgeId = request.BadgeId;
    core.Description = OstrelLib::LStringValidator::ValidateExceptName(request.Description, kCorpsTextMax);
    core.JoinType = request.JoinType;
    core.Region = request.Region;
    core.RequiredScore = request.RequiredScore;
    mCorps.Save(*stored);
    S_ModifyCorps reply;
    reply.CorpsCoreInfo = stored->Corps->CoreInfo;
    return reply;
}

// Lists corps the player could join, nearest average score first. The filters run before ScoreOf,
// which reads the account of each member, so that this work is done only for corps that stay in
// the list.
S_RecommendCorps CorpsService::Recommend(const std::string& accountId, const C_RecommendCorps& request)
{
    std::lock_guard lock(mMutex);
    const auto account = CorpsAccountOf(mAccounts, accountId);
    const AccountFaction* part = account->GetFactionData(request.Faction);
    // An account without a part in that faction is measured with score 0.
    const int32_t own = part ? part->SkillScore : 0;
    std::vector<std::pair<int64_t, CorpsBasicInfo>> found;
    for (const std::string& id : mCorps.Ids()) {
        const auto stored = mCorps.Find(id);
        if (!stored)
            continue;
        const CorpsCoreInfo& core = *stored->Corps->CoreInfo;
        // An empty region and "All" both mean no region filter.
        if (core.Faction != request.Faction || !core.CanJoin(own) ||
            (!request.Region.empty() && request.Region != "All" && core.Region != request.Region))
            continue;
        const int32_t score = ScoreOf(core);
        // The distance is kept beside the info as the sort key. For a player with 500, a corps at
        // 450 has 50 and one at 600 has 100, so the one at 450 is listed first. The int64_t
        // operand keeps the subtraction from overflowing.
        found.emplace_back(std::abs(int64_t{score} - own), core.GetBasicInfo(score));
    }
    // The corps whose score is closest to the player's first.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    S_RecommendCorps reply;
    // A negative limit in the data is raised to 0; cast directly to size_t it would become a huge
    // number and lift the limit.
    const auto max = static_cast<std::size_t>(std::max(0, CorpsCommonRow().corpsRecommendMaxCount));
    for (std::size_t i = 0; i < found.size() && i < max; ++i)
        reply.CorpsList.push_back(found[i].second);
    return reply;
}

S_SearchCorps CorpsService::Search(const std::string& accountId, const C_SearchCorps& request)
{
    std::lock_guard lock(mMutex);
    const auto account = CorpsAccountOf(mAccounts, accountId);
    const AccountFaction* part = account->GetFactionData(request.Faction);
    // The player's own score decides what is joinable, never the request's.
    const int32_t own = part ? part->SkillScore : 0;
    // Both sides are lower-cased, so the search ignores ASCII case. The text may stand anywhere in
    // the name, and an empty text matches every name.
    const std::string text = CorpsLower(request.Text);
    std::vector<CorpsBasicInfo> found;
    for (const std::string& id : mCorps.Ids()) {
        const auto stored = mCorps.Find(id);
        if (!stored)
            continue;
        const CorpsCoreInfo& core = *stored->Corps->CoreInfo;
        if (core.Faction != request.Faction ||
            (!text.empty() && CorpsLower(core.Name).find(text) == std::string::npos))
            continue;
        if (!request.Region.empty() && request.Region != "All" && core.Region != request.Region)
            continue;
        // An upper bound of 0 or less means no limit: from 10 to 0 keeps corps with 10 members or
        // more, from 10 to 20 keeps those with 10 through 20.
        if (core.MemberCount < request.MemberCountFrom ||
            (request.MemberCountTo > 0 && core.MemberCount > request.MemberCountTo))
            continue;
        if (request.JoinableOnly && !core.CanJoin(own))
            continue;
        // The average is worked out last because it reads the account of each member; corps
        // refused by the filters above never cost that.
        const int32_t score = ScoreOf(core);
        if (score < request.MinSkillScore)
            continue;
        found.push_back(core.GetBasicInfo(score));
    }
    // Highest average first; corps with equal scores keep the order in which the store listed
    // them.
    std::stable_sort(found.begin(), found.end(), [](const CorpsBasicInfo& a, const CorpsBasicInfo& b) {
        return a.AverageSkillScore > b.AverageSkillScore;
    });
    const auto max = static_cast<std::size_t>(std::max(0, CorpsCommonRow().showCorpsListMaxCount));
    // Cut after sorting, so the corps dropped are those with the lowest scores.
    if (found.size() > max)
        found.resize(max);
    S_SearchCorps reply;
    reply.CorpsList = std::move(found);
    return reply;
}

// An open corps takes the player at once; with another join type that gets past CanJoin, only a
// request is filed for AcceptJoin to answer. The account is changed in the first case alone.
S_RequestJoinCorps CorpsService::Join(const std::string& accountId, const C_RequestJoinCorps& request,
                                      int32_t now)
{
    std::lock_guard lock(mMutex);
    auto account = CorpsAccountOf(mAccounts, accountId);
    auto stored = FindCorps(request.CorpsId, "RequestJoinCorps");
    CorpsCoreInfo& core = *stored->Corps->CoreInfo;
    // The code from CanJoin goes to the client unchanged, so the reason stays exact. The flag is
    // false here and true when AcceptJoin asks again.
    if (const E_Corps refusal = core.CanJoin(*account, false); refusal != E_Corps::None)
        throw CorpsRefusal(refusal, "RequestJoinCorps: the account may not join corps " + core.Id);
    S_RequestJoinCorps reply;
    if (core.JoinType == CorpsJoinType::open) {
        core.AddMember(*account, CorpsMemberRole::member);
        core.Members.at(accountId)->RegisterTime = now;
        // A request may still be waiting from a time when the corps was not open; joining settles
        // it.
        stored->JoinRequests.erase(accountId);
        TouchCorpsSession(*stored, *account, now);
        // Member list first, then CorpsId, so the account does not name the corps before the corps
        // lists it.
        mCorps.Save(*stored);
        mAccounts.Update(accountId,
                         [&](Account& changed) { SetAccountCorps(changed, core.Faction, core.Id); });
        // Worked out after AddMember, so the average already includes the newcomer.
        reply.Corps = std::make_shared<CorpsBasicInfo>(core.GetBasicInfo(ScoreOf(core)));
        Post(core.Id, CorpsChatType2::MemberJoin, accountId, account->UserName);
    } else {
        // One request per account: asking again replaces the time and does not add a second entry.
        stored->JoinRequests.insert_or_assign(accountId, now);
        mCorps.Save(*stored);
        // The greeting shows in the chat as the applicant's line ("name|greeting").
        Post(core.Id, CorpsChatType2::RequestJoin, accountId,
             account->UserName + "|" +
                 OstrelLib::LStringValidator::ValidateExceptName(request.JoinHello, kCorpsTextMax));
    }
    reply.Account = mAccounts.Find(accountId);
    return reply;
}

// An empty reply means the account is in no corps of that faction; it is not an error.
S_CheckInvite CorpsService::CheckInvite(const std::string& accountId, const C_CheckInvite& request)
{
    std::lock_guard lock(mMutex);
    const auto account = CorpsAccountOf(mAccounts, accountId);
    S_CheckInvite reply;
    const AccountFaction* part = account->GetFactionData(request.Faction);
    if (!part || part->CorpsId.empty())
        return reply;
    // A request accepted meanwhile made the account a member: it gets its account and corps.
    const auto stored = mCorps.Find(part->CorpsId);
    // Both records must agree: a CorpsId whose corps is gone or no longer lists the account counts
    // as no membership.
    if (!stored || !stored->Corps->CoreInfo->FindMember(accountId))
        return reply;
    reply.Account = account;
    reply.Corps = std::make_shared<CorpsBasicInfo>(
        stored->Corps->CoreInfo->GetBasicInfo(ScoreOf(*stored->Corps->CoreInfo)));
    return reply;
}

S_RequestCorpsData CorpsService::Data(const std::string& /*accountId: any signed-in player may look*/,
                                      const C_RequestCorpsData& request)
{
    std::lock_guard lock(mMutex);
    // Scores and sessions are worked out for this reply, and the command itself saves nothing.
    const auto stored = FindCorps(request.CorpsId, "RequestCorpsData");
    CorpsData& corps = *stored->Corps;
    if (!corps.ScoreInfo)
        corps.ScoreInfo = std::make_shared<CorpsScoreInfo>();
    corps.ScoreInfo->AverageScore = ScoreOf(*corps.CoreInfo);
    // Cleared and refilled from the member list, so the score of someone who left does not remain.
    corps.ScoreInfo->MemberScore.clear();
    for (const auto& [id, member] : corps.CoreInfo->Members) {
        const auto account = mAccounts.Find(id);
        const AccountFaction* part = account ? account->GetFactionData(corps.CoreInfo->Faction) : nullptr;
        corps.ScoreInfo->MemberScore[id] = part ? part->SkillScore : 0;
    }
    // Moves the counts on if a new season has begun, so that old medals are not shown as current
    // ones.
    if (corps.MedalInfo)
        corps.MedalInfo->UpdateSeason();
    // The detail popup shows every member's last session and pass, also to outsiders.
    corps.SessionInfo = std::make_shared<CorpsSessionInfo>(SessionsOf(*stored));
    S_RequestCorpsData reply;
    reply.CorpsData = stored->Corps;
    return reply;
}

// The corps side is settled first, then the account. When the last member quits, the corps and its
// chat go too, so no MemberQuit line is posted in that case.
S_QuitCorps CorpsService::Quit(const std::string& accountId, const C_QuitCorps& request, int32_t now)
{
    std::lock_guard lock(mMutex);
    auto stored = FindCorps(request.CorpsId, "QuitCorps");
    CorpsCoreInfo& core = *stored->Corps->CoreInfo;
    if (!core.FindMember(accountId))
        throw CorpsRefusal(E_Corps::Privilege,
                           "QuitCorps: " + accountId + " is no member of corps " + core.Id);
    if (!core.CanQuit(accountId))
        throw CorpsRefusal(E_Corps::QuitNotEmpty, "QuitCorps: the leader may leave only as the last member");
    ForgetCorpsMember(*stored, accountId);
    if (core.Members.empty()) {
        // core and its Id remain usable after this call, because the shared pointer in stored
        // keeps the record alive for the account update below.
        mCorps.Remove(core.Id);
        if (mChat)
            mChat->Forget(core.Id);
    } else {
        mCorps.Save(*stored);
        Post(core.Id, CorpsChatType2::MemberQuit, accountId, NameOf(accountId));
    }
    mAccounts.Update(accountId, [&](Account& changed) {
        AccountFaction& part = changed.GetOrCreateFactionData(core.Faction);
        // Cleared only if it still names this corps, so that a link to another corps is not lost.
        if (part.CorpsId == core.Id)
            part.CorpsId.clear();
        // The exit is noted twice, per corps and as the latest exit in the faction. Leaving the
        // same corps again replaces its earlier time.
        part.ExitCorps.insert_or_assign(core.Id, now);
        part.CorpsExitTime = now;
    });
    return {};
}

S_RequestCorpsSimpleInfo CorpsService::SimpleInfo(const std::string& accountId,
                                                  const C_RequestCorpsSimpleInfo& request, int32_t now)
{
    std::lock_guard lock(mMutex);
    const auto stored = FindCorps(request.CorpsId, "RequestCorpsSimpleInfo");
    const CorpsData& corps = *stored->Corps;
    // Called for its throw alone, to refuse outsiders; the role row is not needed.
    CorpsRoleOf(*corps.CoreInfo, accountId, "RequestCorpsSimpleInfo");
    // Asking counts as activity, so this query writes the corps too.
    TouchCorpsSession(*stored, *CorpsAccountOf(mAccounts, accountId), now);
    mCorps.Save(*stored);
    S_RequestCorpsSimpleInfo reply;
    if (corps.MedalInfo) {
        corps.MedalInfo->UpdateSeason();  // a week on, the last season's counts are the previous ones
        // The flag picks the season: false for the running one, true for the one before.
        reply.TotalCorpsMedalCount = corps.MedalInfo->GetTotalMedal(false);
        reply.PrevTotalCorpsMedalCount = corps.MedalInfo->GetTotalMedal(true);
        reply.MyCorpsMedalCount = corps.MedalInfo->GetMemberMedal(accountId, false);
        reply.PrevMyCorpsMedalCount = corps.MedalInfo->GetMemberMedal(accountId, true);
    }
    for (const auto& [id, member] : corps.CoreInfo->Members)
        reply.MemberRole[id] = member->Role;
    reply.CorpsScore = ScoreOf(*corps.CoreInfo);
    return reply;
}

S_RequestCorpsSessionInfo CorpsService::SessionInfo(const std::string& accountId,
                                                    const C_RequestCorpsSessionInfo& request, int32_t now)
{
    std::lock_guard lock(mMutex);
    const auto stored = FindCorps(request.CorpsId, "RequestCorpsSessionInfo");
    // An outsider is refused here, although Data shows the same kind of session values to other
    // players.
    CorpsRoleOf(*stored->Corps->CoreInfo, accountId, "RequestCorpsSessionInfo");
    // The asking member is in session now.
    TouchCorpsSession(*stored, *CorpsAccountOf(mAccounts, accountId), now);
    mCorps.Save(*stored);
    S_RequestCorpsSessionInfo reply;
    // SessionsOf runs after the touch, so the caller's own entry carries the second of this
    // request.
    reply.CorpsSessionInfo = std::make_shared<CorpsSessionInfo>(SessionsOf(*stored));
    return reply;
}

// Gives a member the crate earned with last season's medals. The order of the steps matters: roll
// the season, look for the taken mark, work out the grade, make sure the crate exists, and only
// then store and grant.
S_TakeCorpsBox CorpsService::TakeBox(const std::string& accountId, const C_TakeCorpsBox& request)
{
    std::lock_guard lock(mMutex);
    const auto account = CorpsAccountOf(mAccounts, accountId);
    const AccountFaction* part = account->GetFactionData(request.Faction);
    if (!part || part->CorpsId.empty())
        throw BoxRefusal(E_CorpsBox::Invalid, "the account has no corps in that faction");
    auto stored = mCorps.Find(part->CorpsId);
    if (!stored || !stored->Corps->CoreInfo->FindMember(accountId))
        throw BoxRefusal(E_CorpsBox::Invalid, "the account is no member of corps " + part->CorpsId);
    const StoredCorps before = *stored;
    // A corps without a medal record is treated as one with no medals. The steps below work on a
    // separate object, which the corps is given only after the checks have passed.
    auto medals = std::make_shared<CorpsMedalInfo>(stored->Corps->MedalInfo ? *stored->Corps->MedalInfo
                                                                            : CorpsMedalInfo{});
    // The reward is reckoned from the previous season, and which season that is may have changed
    // since the record was last used.
    medals->UpdateSeason();
    // A negative count marks a box already taken. It is tested before TakeMemberReward so that a
    // taken box and a missing one give different refusals.
    if (medals->GetMemberMedal(accountId, true) < 0)
        throw BoxRefusal(E_CorpsBox::AlreadyTaken, "the last season's corps box is taken");
    const std::optional<std::string> grade = medals->TakeMemberReward(accountId);
    // No grade and an empty grade are treated alike: there is no crate to give.
    if (!grade || grade->empty())
        throw BoxRefusal(E_CorpsBox::HaveNoBox, "the last season gives the account no corps box");
    // The arena is the one the account has at this moment, not one remembered from the season of
    // the medals.
    const std::string key = RewardBoxData::Key(part->ArenaNum, *grade);
    const auto& data = GetGameData();
    // The key must exist and its entry must not be null. This is checked before the save, so that
    // a gap in the data does not use up the player's box.
    if (!data || !data->RewardBoxList.contains(key) || !data->RewardBoxList.find(key)->second)
        throw BoxRefusal(E_CorpsBox::Invalid, "no crate \"" + key + "\" in RewardBoxList");
    stored->Corps->MedalInfo = medals;
    mCorps.Save(*stored);
    S_TakeCorpsBox reply;
    try {
        mAccounts.Update(accountId, [&](Account& changed) {
            // The grant runs on the account being updated and its result is carried out through
            // reply, so the client sees the contents that were booked.
            reply.TakeResult =
                LobbyRules::GrantBox(changed, changed.GetOrCreateFactionData(request.Faction), key);
        });
    } catch (...) {
        mCorps.Save(before);  // the crate was not given: it still waits
        throw;
    }
    reply.Account = mAccounts.Find(accountId);
    return reply;
}

S_ModifyCorpsRole CorpsService::ModifyRole(const std::string& accountId, const C_ModifyCorpsRole& request)
{
    std::lock_guard lock(mMutex);
    auto stored = FindCorps(request.CorpsId, "ModifyCorpsRole");
    CorpsCoreInfo& core = *stored->Corps->CoreInfo;
    const auto rights = CorpsRoleOf(core, accountId, "ModifyCorpsRole");
    const auto actor = core.FindMember(accountId);
    // Naming oneself gives null as well, so nobody can change their own role; self and stranger
    // share one refusal.
    const auto target = request.MemberId == accountId ? nullptr : core.FindMember(request.MemberId);
    if (!target)
        throw CorpsRefusal(E_Corps::Privilege, "ModifyCorpsRole: \"" + request.MemberId +
                                                   "\" is no other member of corps " + core.Id);
    // Roles are compared as numbers, so the enum must rise from member to leader in steps of one.
    // For an actor at 2 who is not the leader, a target at 0 may be raised to 1 (0 + 1, and 1 <
    // 2), but one at 1 may not be raised to 2. Only the leader may pass on a role equal to its
    // own.
    const auto own = static_cast<int32_t>(actor->Role);
    const auto role = static_cast<int32_t>(target->Role);
    const auto designated = static_cast<int32_t>(request.DesignatedRole);
    const int32_t leader = static_cast<int32_t>(CorpsMemberRole::leader);
    // Only a lower role, and exactly one step: a promotion below the actor's own role (the leader hands
    // over its mandate to a co-leader), a demotion not below member.
    const bool allowed =
        role < own && (request.IsPromotion ? rights->promotion && designated == role + 1 &&
                                                 (own == leader ? designated <= leader : designated < own)
                                           : rights->demotion && designated == role - 1 && designated >= 0);
    if (!allowed)
        throw CorpsRefusal(E_Corps::Privilege, "ModifyCorpsRole: the member's role may not make " +
                                                   request.MemberId + " that role");
    target->Role = request.DesignatedRole;
    // The handover changes three things together: the target becomes leader, the old leader steps
    // down, and LeaderId follows. Leaving one out would give two leaders or a LeaderId that
    // disagrees with the roles.
    if (request.DesignatedRole == CorpsMemberRole::leader) {
        actor->Role = CorpsMemberRole::coLeader;
        core.LeaderId = request.MemberId;
    }
    mCorps.Save(*stored);
    // "target|role|actor"
    const auto roleName = OstrelLib::LEnum<CorpsMemberRole>::NameOf(request.DesignatedRole);
    // A role without a name in the enum table gives an empty middle part here and not an error.
    Post(core.Id, request.IsPromotion ? CorpsChatType2::Promotion : CorpsChatType2::Demotion,
         request.MemberId,
         target->UserName + "|" + std::string(roleName.value_or("")) + "|" + actor->UserName);
    S_ModifyCorpsRole reply;
    reply.Corps = stored->Corps->CoreInfo;
    return reply;
}

S_KickCorpsMember CorpsService::Kick(const std::string& accountId, const C_KickCorpsMember& request,
                                     int32_t now)
{
    std::lock_guard lock(mMutex);
    auto stored = FindCorps(request.CorpsId, "KickCorpsMember");
    CorpsCoreInfo& core = *stored->Corps->CoreInfo;
    const auto rights = CorpsRoleOf(core, accountId, "KickCorpsMember");
    const auto actor = core.FindMember(accountId);
    const auto target = request.MemberId == accountId ? nullptr : core.FindMember(request.MemberId);
    // A missing right and a missing target share this refusal; the actor's own id also counts as
    // no target.
    if (!rights->kick || !target)
        throw CorpsRefusal(E_Corps::Privilege,
                           "KickCorpsMember: the member's role may not kick \"" + request.MemberId + "\"");
    // Someone who holds a role has to be demoted to member before a kick can succeed.
    if (target->Role != CorpsMemberRole::member)
        throw CorpsRefusal(E_Corps::KickHaveRole, "KickCorpsMember: " + request.MemberId + " holds a role");
    // The waiting time is in minutes, the clock in seconds. A last kick at 1000 with 10 minutes to
    // wait blocks through 1599 and allows 1600. A LastKickTime of 0 means no kick yet, and the
    // 64-bit sum keeps a long waiting time from overflowing.
    if (actor->LastKickTime > 0 &&
        int64_t{now} < int64_t{actor->LastKickTime} + int64_t{rights->kickCoolTimeMin} * 60)
        throw CorpsRefusal(E_Corps::KickCooltime, "KickCorpsMember: the last kick was too recent");
    // The time is kept in the actor's member entry, so it is stored by the same save that removes
    // the target.
    actor->LastKickTime = now;
    // The name is copied before the member is taken out, for the chat line below.
    const std::string targetName = target->UserName;
    ForgetCorpsMember(*stored, request.MemberId);
    mCorps.Save(*stored);
    // "target||actor"
    Post(core.Id, CorpsChatType2::MemberKick, request.MemberId, targetName + "||" + actor->UserName);
    mAccounts.Update(request.MemberId, [&](Account& changed) {
        AccountFaction& part = changed.GetOrCreateFactionData(core.Faction);
        if (part.CorpsId == core.Id)
            part.CorpsId.clear();
        // Recorded apart from ExitCorps, so that a kick and a voluntary exit can be told apart
        // later.
        part.KickedCorps.insert_or_assign(core.Id, now);
    });
    return {};
}

// Answers a waiting request with one of four outcomes: rejected, the applicant's account is gone,
// joining is no longer allowed, or accepted. Only the last adds a member.
S_AcceptJoinCorps CorpsService::AcceptJoin(const std::string& accountId, const C_AcceptJoinCorps& request,
                                           int32_t now)
{
    std::lock_guard lock(mMutex);
    auto stored = FindCorps(request.CorpsId, "AcceptJoinCorps");
    CorpsCoreInfo& core = *stored->Corps->CoreInfo;
    if (!CorpsRoleOf(core, accountId, "AcceptJoinCorps")->joinAccept)
        throw CorpsRefusal(E_Corps::Privilege,
                           "AcceptJoinCorps: the member's role may not answer join requests");
    // Without this check a member with the right could pull an account into the corps that never
    // asked to join.
    if (!stored->JoinRequests.contains(request.AccountId))
        throw CorpsRefusal(E_Corps::InvalidState,
                           "AcceptJoinCorps: \"" + request.AccountId + "\" has no join request waiting");
    const auto applicant = mAccounts.Find(request.AccountId);
    // A vanished account is handled like a rejection: the request is removed and a RejectJoin line
    // posted, and only then is the error thrown. The dead entry is gone although the command
    // fails.
    if (!request.Accept || !applicant) {
        stored->JoinRequests.erase(request.AccountId);
        mCorps.Save(*stored);
        Post(core.Id, CorpsChatType2::RejectJoin, request.AccountId, NameOf(request.AccountId));
        if (!applicant)
            throw CorpsRefusal(E_Corps::NotFound,
                               "AcceptJoinCorps: no account \"" + request.AccountId + "\"");
        return {};
    }
    if (const E_Corps refusal = core.CanJoin(*applicant, true); refusal != E_Corps::None) {
        // A request that can no longer be granted (the applicant joined elsewhere, the corps is full) stays
        // for a later answer only when the corps is full; otherwise it is gone.
        if (refusal != E_Corps::MemberFull) {
            stored->JoinRequests.erase(request.AccountId);
            // Saved before the throw below, as the removal would otherwise not reach the store.
            mCorps.Save(*stored);
        }
        throw CorpsRefusal(refusal,
                           "AcceptJoinCorps: " + request.AccountId + " may not join corps " + core.Id);
    }
    core.AddMember(*applicant, CorpsMemberRole::member);
    // Membership counts from the acceptance, not from the time of the request.
    core.Members.at(request.AccountId)->RegisterTime = now;
    stored->JoinRequests.erase(request.AccountId);
    // The new member starts with a session at this second, although another member sent the
    // command.
    TouchCorpsSession(*stored, *applicant, now);
    mCorps.Save(*stored);
    mAccounts.Update(request.AccountId,
                     [&](Account& changed) { SetAccountCorps(changed, core.Faction, core.Id); });
    Post(core.Id, CorpsChatType2::MemberJoin, request.AccountId, applicant->UserName);
    return {};
}

// Follows CoreInfosOf for which corps are listed; the average scores are worked out anew on each
// call.
std::vector<CorpsBasicInfo> CorpsService::BasicInfosOf(const Account& account) const
{
    std::vector<CorpsBasicInfo> infos;
    for (const CorpsCoreInfo& core : CoreInfosOf(account))
        infos.push_back(core.GetBasicInfo(ScoreOf(core)));
    return infos;
}

// Gives at most one corps per faction part and leaves out those where CorpsId and the member list
// disagree.
std::vector<CorpsCoreInfo> CorpsService::CoreInfosOf(const Account& account) const
{
    std::vector<CorpsCoreInfo> cores;
    for (const auto& [faction, part] : account.Factions) {
        if (!part || part->CorpsId.empty())
            continue;
        const auto stored = mCorps.Find(part->CorpsId);
        if (stored && stored->Corps->CoreInfo->FindMember(account.Id))
            cores.push_back(*stored->Corps->CoreInfo);
    }
    return cores;
}

// Returns without an error when the account, its corps or its membership is missing, since a win
// outside a corps is a normal case.
void CorpsService::AddWinMedal(const std::string& accountId, Faction faction)
{
    std::lock_guard lock(mMutex);
    const auto account = mAccounts.Find(accountId);
    const AccountFaction* part = account ? account->GetFactionData(faction) : nullptr;
    if (!part || part->CorpsId.empty())
        return;
    auto stored = mCorps.Find(part->CorpsId);
    if (!stored || !stored->Corps->CoreInfo->FindMember(accountId))
        return;
    if (!stored->Corps->MedalInfo)
        stored->Corps->MedalInfo = std::make_shared<CorpsMedalInfo>();
    // Rolled before the medal is added; otherwise the first win of a new season would be counted
    // in the old one.
    stored->Corps->MedalInfo->UpdateSeason();
    stored->Corps->MedalInfo->AddMedal(accountId, 1);
    mCorps.Save(*stored);
}

// Wraps a payout rule: the inner rule runs first and its result is returned unchanged. A medal
// needs both a higher score and a battle record marked as won, so 2 to 2 gives none. The lambda
// holds this, so the service must live as long as the rule is in use.
GameRelay::PayoutRule CorpsService::WithWinMedals(GameRelay::PayoutRule pay)
{
    return [this, pay = std::move(pay)](const WaitingPlayer& player, int32_t myScore, int32_t yourScore) {
        const BattlePayout payout = pay(player, myScore, yourScore);
        if (myScore > yourScore)
            if (const auto battle = mAccounts.FindBattle(player.AccountId); battle && battle->Won)
                AddWinMedal(player.AccountId, battle->Faction);
        return payout;
    };
}

void CorpsService::Register(GameServer& server)
{
    const auto in = Access::SignedIn;
    // Called inside the handlers, so the time is that of the request and not of the registration.
    // The methods take it as a parameter and can therefore run with any chosen second.
    const auto now = [] { return OstrelLib::LDateTime::Now(); };
    server.On<C_CreateCorps>("CreateCorps", in, [this, now](const C_CreateCorps& r, const Caller& caller) {
        // Nothing is taken from this call, since Create reads the account itself under mMutex. The
        // handlers below follow the same pattern.
        SessionAccount(mAccounts, caller.Session);
        return Create(caller.AccountId, r, now());
    });
    server.On<C_ModifyCorps>("ModifyCorps", in, [this](const C_ModifyCorps& r, const Caller& caller) {
        SessionAccount(mAccounts, caller.Session);
        return Modify(caller.AccountId, r);
    });
    server.On<C_RecommendCorps>("RecommendCorps", in,
                                [this](const C_RecommendCorps& r, const Caller& caller) {
                                    SessionAccount(mAccounts, caller.Session);
                                    return Recommend(caller.AccountId, r);
                                });
    server.On<C_SearchCorps>("SearchCorps", in, [this](const C_SearchCorps& r, const Caller& caller) {
        SessionAccount(mAccounts, caller.Session);
        return Search(caller.AccountId, r);
    });
    server.On<C_RequestJoinCorps>("RequestJoinCorps", in,
                                  [this, now](const C_RequestJoinCorps& r, const Caller& caller) {
                                      SessionAccount(mAccounts, caller.Session);
                                      return Join(caller.AccountId, r, now());
                                  });
    server.On<C_CheckInvite>("CheckInvite", in, [this](const C_CheckInvite& r, const Caller& caller) {
        SessionAccount(mAccounts, caller.Session);
        return CheckInvite(caller.AccountId, r);
    });
    server.On<C_RequestCorpsData>("RequestCorpsData", in,
                                  [this](const C_RequestCorpsData& r, const Caller& caller) {
                                      SessionAccount(mAccounts, caller.Session);
                                      return Data(caller.AccountId, r);
                                  });
    server.On<C_QuitCorps>("QuitCorps", in, [this, now](const C_QuitCorps& r, const Caller& caller) {
        SessionAccount(mAccounts, caller.Session);
        return Quit(caller.AccountId, r, now());
    });
    server.On<C_RequestCorpsSimpleInfo>("RequestCorpsSimpleInfo", in,
                                        [this, now](const C_RequestCorpsSimpleInfo& r, const Caller& caller) {
                                            SessionAccount(mAccounts, caller.Session);
                                            return SimpleInfo(caller.AccountId, r, now());
                                        });
    server.On<C_RequestCorpsSessionInfo>(
        "RequestCorpsSessionInfo", in, [this, now](const C_RequestCorpsSessionInfo& r, const Caller& caller) {
            SessionAccount(mAccounts, caller.Session);
            return SessionInfo(caller.AccountId, r, now());
        });
    server.On<C_ModifyCorpsRole>("ModifyCorpsRole", in,
                                 [this](const C_ModifyCorpsRole& r, const Caller& caller) {
                                     SessionAccount(mAccounts, caller.Session);
                                     return ModifyRole(caller.AccountId, r);
                                 });
    server.On<C_KickCorpsMember>("KickCorpsMember", in,
                                 [this, now](const C_KickCorpsMember& r, const Caller& caller) {
                                     SessionAccount(mAccounts, caller.Session);
                                     return Kick(caller.AccountId, r, now());
                                 });
    server.On<C_AcceptJoinCorps>("AcceptJoinCorps", in,
                                 [this, now](const C_AcceptJoinCorps& r, const Caller& caller) {
                                     SessionAccount(mAccounts, caller.Session);
                                     return AcceptJoin(caller.AccountId, r, now());
                                 });
    // No clock is passed on: TakeBox depends on the season alone, which the medal record works out
    // itself.
    server.On<C_TakeCorpsBox>("TakeCorpsBox", in, [this](const C_TakeCorpsBox& r, const Caller& caller) {
        SessionAccount(mAccounts, caller.Session);
        return TakeBox(caller.AccountId, r);
    });
}

}  // namespace TorkaServer
