/*
 * Applies the rules of a corps to its stored records: who may join or quit, how medals are counted
 * and paid out per week, who asks for cards on the support board, and when members were last seen.
 * Limits and reward tables come from the global game data, and each lookup has a fallback for when
 * that data is not loaded. Medals flow from AddMedal into the current season, UpdateSeason moves
 * that season back when the week changes, and TakeMemberReward then pays from the previous one.
 * UpdateSeason therefore has to run before medals are added or rewards taken in a new week.
 * Records are changed in place, with no locking here.
 */
#include "Scripts/Share/Corps.h"

#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LMath.h"
#include "Scripts/Battle/BattleUtilContents.h"
#include "Scripts/Battle/BattleUtilFaction.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/TorkaGameData.h"

#include <algorithm>
#include <limits>

namespace Torka {

namespace {

using OstrelLib::LDateTime;

// The raw pointer is owned by the loaded game data, so use it at once and do not store it.
const CorpsCommonDataT* CorpsCommon()
{
    const auto& data = GetGameData();
    return data ? data->CorpsCommonData.get() : nullptr;
}

// The fallback of 0 makes both CanJoin tests treat the corps as full while no data is loaded.
int32_t MemberMaxCount()
{
    const CorpsCommonDataT* common = CorpsCommon();
    return common ? common->corpsMemberMaxCount : 0;
}

// now < (the map's entry for id, 0 when absent) + span seconds.
bool WithinSpan(const tsl::ordered_map<std::string, int32_t>& map, const std::string& id, int64_t span)
{
    // The sum is made in 64 bits. With an entry at second 1000 and a span of 2 days (172800 s),
    // the result is true up to second 173799 and false from 173800.
    const auto found = map.find(id);
    const int64_t since = found == map.end() ? 0 : found->second;
    return LDateTime::Now() < since + span;
}

}  // namespace

// ---- CorpsCoreInfo

void CorpsCoreInfo::AddMember(const Account& account, CorpsMemberRole role)
{
    auto member = std::make_shared<Member>();
    member->UserName = account.UserName;
    member->Role = role;
    member->RegisterTime = LDateTime::Now();
    // Adding an id that is already a member replaces the whole record, so its RegisterTime
    // restarts and its LastKickTime returns to 0.
    Members.insert_or_assign(account.Id, std::move(member));
    // Taken from the map's size rather than incremented, so replacing a member does not count
    // twice.
    MemberCount = static_cast<int32_t>(Members.size());
}

std::shared_ptr<CorpsCoreInfo::Member> CorpsCoreInfo::FindMember(const std::string& accountId) const
{
    const auto found = Members.find(accountId);
    return found == Members.end() ? nullptr : found->second;
}

void CorpsCoreInfo::RemoveMember(const std::string& accountId)
{
    if (accountId.empty())
        return;
    Members.erase(accountId);
    MemberCount = static_cast<int32_t>(Members.size());
}

// The order of the tests decides which code the player sees: a kicked player asking for a full
// corps gets BannedCorps, not MemberFull.
E_Corps CorpsCoreInfo::CanJoin(const Account& account, bool permitJoin) const
{
    const AccountFaction* part = account.GetFactionData(Faction);
    if (!part)
        return E_Corps::Invalid;
    if (!part->CorpsId.empty())
        return E_Corps::AlreadyHaveCorps;
    const CorpsCommonDataT* common = CorpsCommon();
    // Without the common data both spans are 0, so a past kick or exit no longer holds the account
    // back.
    const int64_t banSpan = common ? int64_t{common->banCorpsReJoinDay} * 86400 : 0;
    const int64_t exitSpan = common ? int64_t{common->exitCorpsReJoinHour} * 3600 : 0;
    // The lookup is by this corps' Id, so a kick or an exit blocks a return to this corps and
    // leaves other corps open.
    if (WithinSpan(part->KickedCorps, Id, banSpan))
        return E_Corps::BannedCorps;
    if (WithinSpan(part->ExitCorps, Id, exitSpan))
        return E_Corps::ExitRejoin;
    if (!BattleUtil::IsCorpsOpened(part))
        return E_Corps::UnableToJoinLevel;
    if (MemberCount >= MemberMaxCount())
        return E_Corps::MemberFull;
    // A permitted join skips the closed and score tests below, but not the waiting times, the
    // level or the member limit above.
    if (permitJoin)
        return E_Corps::None;
    if (JoinType == CorpsJoinType::closed)
        return E_Corps::ClosedCorps;
    if (part->SkillScore < RequiredScore)
        return E_Corps::ScoreLimit;
    return E_Corps::None;
}

bool CorpsCoreInfo::CanJoin(int32_t skillScore) const
{
    return MemberCount < MemberMaxCount() && JoinType != CorpsJoinType::closed && skillScore >= RequiredScore;
}

// An id that is not the leader's passes without a membership check. A leader with other members
// left must hand over LeaderId first.
bool CorpsCoreInfo::CanQuit(const std::string& accountId) const
{
    return LeaderId != accountId || MemberCount == 1;
}

std::shared_ptr<const CorpsRoleData> CorpsCoreInfo::GetMemberRoleData(const std::string& accountId) const
{
    const auto member = FindMember(accountId);
    const auto& data = GetGameData();
    if (!member || !data)
        return nullptr;
    const auto row = data->CorpsRoleData.find(member->Role);
    return row == data->CorpsRoleData.end() ? nullptr : row->second;
}

CorpsBasicInfo CorpsCoreInfo::GetBasicInfo(int32_t corpsScore) const
{
    CorpsBasicInfo info;
    info.Id = Id;
    info.Name = Name;
    info.BadgeId = BadgeId;
    info.LeaderId = LeaderId;
    info.MemberCount = MemberCount;
    info.AverageSkillScore = corpsScore;
    return info;
}

// ---- CorpsMedalInfo

int32_t CorpsMedalInfo::AddMedal(const std::string& accountId, int32_t medal)
{
    if (medal <= 0)
        return 0;
    // The season record is created with its first medals, so a null CurrSeason means that none
    // were earned yet.
    if (!CurrSeason)
        CurrSeason = std::make_shared<SeasonInfo>();
    int32_t& own = CurrSeason->MemberMedal[accountId];
    // The sum is made in 64 bits and capped at 2147483647. A wrapped sum would turn negative,
    // which the records read as a reward already taken.
    own = static_cast<int32_t>(std::min<int64_t>(int64_t{own} + medal, std::numeric_limits<int32_t>::max()));
    CurrSeason->TotalMedal = static_cast<int32_t>(
        std::min<int64_t>(int64_t{CurrSeason->TotalMedal} + medal, std::numeric_limits<int32_t>::max()));
    return own;
}

void CorpsMedalInfo::UpdateSeason()
{
    const int32_t season = CorpsMedalUtil::GetSeasonNum();
    if (season == SeasonNum)
        return;
    // From season 10, a call in week 11 keeps the old medals as PrevSeason, while a call in week
    // 12 drops them, since they are no longer last week's. This must come before CurrSeason is
    // cleared. A new record with SeasonNum 0 also starts empty here.
    PrevSeason = int64_t{season} == int64_t{SeasonNum} + 1 ? CurrSeason : nullptr;
    CurrSeason = nullptr;
    SeasonNum = season;
}

int32_t CorpsMedalInfo::GetTotalMedal(bool prevSeason) const
{
    const auto& season = prevSeason ? PrevSeason : CurrSeason;
    return season ? season->TotalMedal : 0;
}

// The stored value is returned as it is, so for the previous season a negative result means the
// reward was taken.
int32_t CorpsMedalInfo::GetMemberMedal(const std::string& accountId, bool prevSeason) const
{
    const auto& season = prevSeason ? PrevSeason : CurrSeason;
    if (accountId.empty() || !season)
        return 0;
    const auto found = season->MemberMedal.find(accountId);
    return found == season->MemberMedal.end() ? 0 : found->second;
}

std::optional<std::string> CorpsMedalInfo::TakeMemberReward(const std::string& accountId)
{
    if (!PrevSeason || PrevSeason->TotalMedal == 0)
        return std::nullopt;
    const int32_t own = GetMemberMedal(accountId, true);
    // Stops a second claim as well as a member without medals, because a claimed count is
    // negative.
    if (own <= 0)
        return std::nullopt;
    auto grade = CorpsMedalUtil::CalcRewardBox(PrevSeason->TotalMedal, own);
    if (!grade || grade->empty())
        return grade;
    // The count is negated only once a grade is found, so a failed lookup leaves the claim open. A
    // member with 30 medals is stored as -30, and the next call ends at the test above. TotalMedal
    // stays as it was, so the others' grades do not change.
    PrevSeason->MemberMedal[accountId] = -own;
    return grade;
}

// TotalMedal is not reduced, so the corps keeps the medals of a member who left, but that member's
// own unclaimed reward is gone.
void CorpsMedalInfo::RemoveMember(const std::string& accountId)
{
    if (CurrSeason)
        CurrSeason->MemberMedal.erase(accountId);
    if (PrevSeason)
        PrevSeason->MemberMedal.erase(accountId);
}

// ---- CorpsMedalUtil

namespace CorpsMedalUtil {

int32_t GetSeasonNum()
{
    return LDateTime::NowInWeeks();
}

int32_t GetSeasonEndSec()
{
    // The end of this season is the first second of the next week.
    return LDateTime::WeeksToSec(GetSeasonNum() + 1);
}

int32_t GetSeasonNumFromSec(int32_t sec)
{
    return LDateTime::SecToWeek(sec);
}

std::optional<std::string> CalcRewardBox(int32_t totalCount, int32_t userCount)
{
    const auto& data = GetGameData();
    if (totalCount == 0 || userCount <= 0 || !data)
        return std::nullopt;
    // Two steps: the member's medals choose a row, then the corps' total chooses the grade in that
    // row. With row keys 1, 10 and 50, a member with 30 medals gets row 10. Both tables must be
    // stored in ascending key order, because the search stops at the first larger key.
    const auto row = SelectByOrder(&data->CorpsRewardBoxData, userCount);
    if (!row)
        return std::nullopt;
    std::string grade = SelectByOrder(&row->corpsMedal, totalCount);
    if (grade.empty())
        return std::nullopt;
    return grade;
}

}  // namespace CorpsMedalUtil

// ---- CorpsSupportInfo

bool CorpsSupportInfo::ActiveSupport::IsAppliedCommanderPass() const
{
    return LDateTime::Now() < CommanderPassEndSec;
}

int32_t CorpsSupportInfo::ActiveSupport::GetAdjustedTakeLimit() const
{
    if (!IsAppliedCommanderPass())
        return MaxTakeCount;
    const auto& data = GetGameData();
    const float rate = data && data->CommanderPassData ? data->CommanderPassData->giveUnitCountAdjustRate : 0.0f;
    // With a MaxTakeCount of 3 and a rate of 1.5, the product 4.5 rounds to 4.
    return OstrelLib::LMath::Round(static_cast<float>(MaxTakeCount) * rate);
}

int32_t CorpsSupportInfo::Support::ExtractSupportAmountDaily() const
{
    // A counter stamped on another day reads as 0, so no daily reset is needed. With stamp 315 and
    // amount 40 the stored value is 3150040: dividing gives 315, the remainder 40. Amounts must
    // stay below 10000, or they would run into the stamp.
    return SupportAmountDaily / 10000 == LDateTime::DateNum() % 10000 ? SupportAmountDaily % 10000 : 0;
}

int32_t CorpsSupportInfo::Support::ExtractSupportAmountWeekly() const
{
    return SupportAmountWeekly / 10000 == LDateTime::NowInWeeks() % 10000 ? SupportAmountWeekly % 10000 : 0;
}

std::shared_ptr<CorpsSupportInfo::Support> CorpsSupportInfo::Get(const std::string& accountId) const
{
    if (!MemberSupport)
        return nullptr;
    // Null entries in the list are skipped. The result shares the stored record, so changes made
    // through it change the board.
    for (const auto& support : *MemberSupport)
        if (support && support->AccountId == accountId)
            return support;
    return nullptr;
}

std::shared_ptr<CorpsSupportInfo::Support> CorpsSupportInfo::GetOrAdd(const std::string& accountId)
{
    if (!MemberSupport)
        MemberSupport.emplace();
    // Searching first keeps one record per account.
    if (auto found = Get(accountId))
        return found;
    auto support = std::make_shared<Support>();
    support->AccountId = accountId;
    MemberSupport->push_back(support);
    return support;
}

bool CorpsSupportInfo::HaveActiveSupport(const std::string& accountId) const
{
    const auto support = Get(accountId);
    return support && support->ActiveSupport;
}

bool CorpsSupportInfo::Remove(const std::string& accountId)
{
    if (!MemberSupport)
        return false;
    const auto found = std::find_if(MemberSupport->begin(), MemberSupport->end(),
                                    [&](const auto& s) { return s && s->AccountId == accountId; });
    if (found == MemberSupport->end())
        return false;
    MemberSupport->erase(found);
    return true;
}

// ---- CorpsSessionInfo

void CorpsSessionInfo::UpdateMemberSession(const std::string& accountId, int32_t sessionUpdateTime,
                                           int32_t torkaPassEndSec)
{
    if (sessionUpdateTime <= 0) {
        SessionUpdateTime.erase(accountId);
        return;
    }
    // The pass end is widened to 64 bits before the shift, as shifting a 32-bit value by 32 is
    // undefined. A pass end of 2 and a time of 5 give 2 x 4294967296 + 5 = 8589934597.
    const uint64_t packed = (static_cast<uint64_t>(static_cast<uint32_t>(torkaPassEndSec)) << 32) |
                            static_cast<uint32_t>(sessionUpdateTime);
    SessionUpdateTime.insert_or_assign(accountId, static_cast<int64_t>(packed));
}

// ---- Corps

namespace Corps {

std::string GetIdPrefix(Torka::Faction faction)
{
    return std::to_string(static_cast<int32_t>(faction));
}

Torka::Faction FactionFromId(std::string_view corpsId)
{
    if (corpsId.empty())
        throw OstrelLib::OutOfRangeError("FactionFromId: the corps id is empty");
    const char c = corpsId.front();
    if (c <= '0')
        return Torka::Faction::none;
    const int32_t n = c - '0';
    // Relies on the playable factions being numbered from 1 without gaps. '2' gives 2, while 'A'
    // (65 - 48 = 17) lies past the last one. One character is read, so a faction number must have
    // one digit.
    if (n > static_cast<int32_t>(BattleUtil::AllFactions.size()))
        return Torka::Faction::none;
    return static_cast<Torka::Faction>(n);
}

}  // namespace Corps

}  // namespace Torka
