/*
 * Applies the lobby's commands to an account: a rule checks the request against the account and
 * the loaded tables, refuses by throwing RequestError, and otherwise changes the account and
 * builds the reply. LobbyService::Register ties the rules to their paths through OnAccount, which
 * runs them inside AccountStore::Update. Crates share one path: DrawBox rolls the contents,
 * GrantBox pays them at once or queues them in PendingRewardBox, and the fetch, choice, draft and
 * reopen commands settle the queue. The recurring order is check, pay, mark as taken, then copy
 * the account into the reply. Keep that order when changing a rule, since a refusal thrown after a
 * payment would leave the account half changed.
 */
#include "Server/LobbyRules.h"

#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LExtension.h"
#include "Externals/OstrelLib/LNumberParse.h"
#include "Externals/OstrelLib/LRandom.h"
#include "Externals/OstrelLib/LStringValidator.h"
#include "Externals/OstrelLib/LUtf.h"
#include "Scripts/Battle/BattleUtilContents.h"
#include "Scripts/Battle/BattleUtilFaction.h"
#include "Scripts/Battle/BattleUtilLobby.h"
#include "Scripts/Battle/Const.h"
#include "Scripts/Share/Achievement.h"
#include "Scripts/Share/Attendance.h"
#include "Scripts/Share/ChallengeErrors.h"
#include "Scripts/Share/ChangeNameErrors.h"
#include "Scripts/Share/CountMath.h"
#include "Scripts/Share/DataUtil.h"
#include "Scripts/Share/DeckDataSerializer.h"
#include "Scripts/Share/Events.h"
#include "Scripts/Share/IntArrayParser.h"
#include "Scripts/Share/MatchInfoData.h"
#include "Scripts/Share/PacketConst.h"
#include "Scripts/Share/PickUpCardFilter.h"
#include "Scripts/Share/SharedConst.h"
#include "Scripts/Share/ShopInfo.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Server/ChallengeRoom.h"
#include "Server/MatchMaking.h"
#include "Server/RankedBattle.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <variant>

namespace TorkaServer::LobbyRules {

using namespace Torka;

// Walks the factions the account holds and brings each one's quest set up to today, so that the
// client and TakeDailyQuestReward judge the same quests. Null faction entries are skipped, and the
// command has no refusal of its own.
S_UpdateDailyQuest UpdateDailyQuest(Account& account)
{
    for (auto it = account.Factions.begin(); it != account.Factions.end(); ++it) {
        AccountFaction* part = it.value().get();
        if (!part)
            continue;
        if (!part->DailyQuest) {
            // A faction without a quest record gets a new set and skips the refresh below, so the
            // pass flag plays no part in its first set.
            part->DailyQuest = DailyQuest::New(account.TimeZone, part->ArenaNum, part->Faction);
            continue;
        }
        // A missing pass and an expired one count the same: both give false.
        const bool pass = part->CommanderPass && !part->CommanderPass->IsExpired();
        part->DailyQuest->RefreshDailyQuests(account.TimeZone, part->ArenaNum, part->Faction, pass);
    }
    S_UpdateDailyQuest reply;
    reply.Account = std::make_shared<Account>(account);
    return reply;
}

// Works on a copy of the faction's quest set and stores the copy only after the last check, so a
// refusal leaves the account's quests as they were. The order of the checks decides which code the
// client gets: unknown quest, missing row, missing pass, taken, not completed, then missing reward
// or crate.
S_TakeDailyQuestReward TakeDailyQuestReward(Account& account, const C_TakeDailyQuestReward& request)
{
    const std::string command = "TakeDailyQuestReward";
    const auto refuse = [&](TakeDailyQuestError code, const std::string& why) {
        return RequestError(400, command + ": " + why, static_cast<int32_t>(code));
    };
    AccountFaction* part = account.GetFactionData(request.Faction);
    if (!part)
        throw RequestError(400,
                           command + ": the account has no faction " +
                               std::string(OstrelLib::LEnum<Faction>::NameOf(request.Faction).value_or("?")),
                           InvalidRequestCode);
    // The quests of the player's today, as the client sees them after "UpdateDailyQuest".
    const bool pass = part->CommanderPass && !part->CommanderPass->IsExpired();
    // Both arms are copied into a local. A faction without a stored set is judged by a new one, so
    // the command does not depend on an earlier "UpdateDailyQuest".
    DailyQuest quests = part->DailyQuest ? *part->DailyQuest
                                         : *DailyQuest::New(account.TimeZone, part->ArenaNum, part->Faction);
    // Refreshed before the look-up, so that the request's id is searched in today's set and not in
    // one left over from an earlier day.
    quests.RefreshDailyQuests(account.TimeZone, part->ArenaNum, part->Faction, pass);
    auto found = quests.QuestItems.find(request.Id);
    if (found == quests.QuestItems.end())
        throw refuse(TakeDailyQuestError::NoQuest, "the faction has no quest \"" + request.Id + "\" today");
    DailyQuestItem& quest = found.value();
    const auto row = quest.GetDailyQuestDataOrNull();
    if (!row)
        throw refuse(TakeDailyQuestError::Datasheet, "no DailyQuestData row \"" + request.Id + "\"");
    // A quest of the pass type needs a valid pass at the moment of taking; having completed it
    // while the pass ran is not enough.
    if (row->type == DailyQuestType::commandPass && !pass)
        throw refuse(TakeDailyQuestError::NeedCommanderPass,
                     "\"" + request.Id + "\" is a commander-pass quest and the faction holds no pass");
    if (quest.HasReceivedReward)
        throw refuse(TakeDailyQuestError::AlreadyTaken, "the reward of \"" + request.Id + "\" was taken");
    if (!quest.IsQuestCompleted())
        throw refuse(TakeDailyQuestError::NotCompleted,
                     "\"" + request.Id + "\" stands at " + std::to_string(quest.CurrentProgress) + " of " +
                         std::to_string(quest.GetDailyQuestCompleteCount()));
    // A jackpot quest is paid from another reward row than the same quest without the jackpot.
    const std::string& rewardId = quest.IsJackpot ? row->jackpotRewardId : row->rewardId;
    const auto& data = GetGameData();
    const auto reward = data->DailyQuestRewardData.find(rewardId);
    if (reward == data->DailyQuestRewardData.end() || !reward->second)
        throw refuse(TakeDailyQuestError::Datasheet, "no DailyQuestRewardData row \"" + rewardId + "\"");
    const DailyQuestRewardData& pay = *reward->second;
    // The crate's grade is the text before '*', trimmed: "rare*1" gives "rare". Without a '*' find
    // returns npos and the whole text is the grade. The number after it is not read, so one crate
    // is granted. The key is resolved here, before the first change, so that a missing crate row
    // refuses the command while nothing is paid.
    std::string boxKey;
    if (!pay.box.empty()) {
        const std::string grade =
            std::string(OstrelLib::LNumberParse::TrimBlanks(pay.box.substr(0, pay.box.find('*'))));
        boxKey = RewardBoxData::Key(part->ArenaNum, grade);
        if (!data->RewardBoxList.contains(boxKey))
            throw refuse(TakeDailyQuestError::Datasheet,
                         "no crate \"" + boxKey + "\" of reward \"" + rewardId + "\"");
    }
    // `quest` refers into `quests`, so the mark has to be set before the set is moved into the
    // account below.
    quest.HasReceivedReward = true;
    quests.UnreceivedRewardQuests.erase(request.Id);
    part->DailyQuest = std::make_shared<DailyQuest>(std::move(quests));
    auto result = std::make_shared<DailyQuestRewardResult>();
    // A negative amount in the table pays nothing instead of taking from the account.
    result->Gold = std::max(pay.gold, 0);
    result->Gem = std::max(pay.gem, 0);
    // The sum is formed in 64 bits before ClampToInt32 narrows it: 2147483000 held plus 1000 is
    // 2147484000, which an int32 could not hold.
    account.TotalGold = ClampToInt32(int64_t{account.TotalGold} + result->Gold);
    account.TotalGem = ClampToInt32(int64_t{account.TotalGem} + result->Gem);
    if (!boxKey.empty())
        result->Box = GrantBox(account, *part, boxKey);
    S_TakeDailyQuestReward reply;
    reply.Account = std::make_shared<Account>(account);
    reply.DailyQuestRewardResult = std::move(result);
    reply.DailyQuestId = request.Id;
    return reply;
}

// Drops the faction's ended events, adds the running ones, then refreshes the account-wide events.
// A faction the account does not hold is no refusal here: the faction part is skipped and the
// account events are refreshed all the same.
S_RefreshEventInfo RefreshEventInfo(Account& account, const C_RefreshEventInfo& request)
{
    const auto& data = GetGameData();
    if (AccountFaction* part = account.GetFactionData(request.Faction); part && data) {
        EventInfo& events = part->EventInfo;
        // The loop runs over a copy because its body removes ids from Events2, which would
        // invalidate an iterator into the list itself.
        const std::vector<std::string> joined = events.Events2;
        for (const std::string& id : joined) {
            const auto row = data->EventData.find(id);
            // An id without a table row has no window to test, so it is erased from the list
            // directly; an event that has a row and is over leaves through Remove.
            if (row == data->EventData.end() || !row->second) {
                events.Events2.erase(std::ranges::find(events.Events2, id));
                continue;
            }
            if (!EventInfo::IsProgress(*row->second, account.TimeZone, 0))
                events.Remove(id);
        }
        // Account events are left out here because RefreshAccountEvent below looks after them. Add
        // is also called for running events the faction joined earlier.
        for (const auto& [id, row] : data->EventData)
            if (row && !DataUtil::IsAccountEvent(row->type) &&
                EventInfo::IsProgress(*row, account.TimeZone, 0))
                events.Add(*row, part->ArenaNum);
    }
    EventInfo::RefreshAccountEvent(account);
    S_RefreshEventInfo reply;
    reply.Account = std::make_shared<Account>(account);
    return reply;
}

namespace {

// The refusal for rules without error codes of their own: the client sees the general
// InvalidRequestCode, and the reason tells the cases apart.
RequestError Refusal(const std::string& reason)
{
    return RequestError(400, reason, InvalidRequestCode);
}

// Tests only that the account has a record of the faction. It does not look at the arena, so a
// caller that builds a crate key from ArenaNum and cannot work with arena_0 has to test that
// itself. An enum value without a name is printed as "?".
AccountFaction& OpenedFaction(Account& account, Faction faction, const std::string& command)
{
    AccountFaction* part = account.GetFactionData(faction);
    if (!part)
        throw Refusal(command + ": the account has no faction " +
                      std::string(OstrelLib::LEnum<Faction>::NameOf(faction).value_or("?")));
    return *part;
}

}  // namespace

// The faction serves only to hand its arena to UpdateAttendance; the attendance record belongs to
// the account. The record is not created here, so an account without one is refused.
S_AttendanceCheck AttendanceCheck(Account& account, const C_AttendanceCheck& request)
{
    const AccountFaction& part = OpenedFaction(account, request.Faction, "AttendanceCheck");
    if (!account.Attendance)
        throw Refusal("AttendanceCheck: the account has no attendance record");
    account.Attendance->UpdateAttendance(account, part.ArenaNum);
    S_AttendanceCheck reply;
    reply.Account = std::make_shared<Account>(account);
    return reply;
}

namespace {

RequestError AttendanceRefusal(TakeAttendanceError code, const std::string& why)
{
    return RequestError(400, "TakeAttendanceReward: " + why, static_cast<int32_t>(code));
}

// The first row in table order that matches, null rows passed over, or null when none does. It is
// a template because the three attendance tables have different row types; the caller keeps the
// result as a pointer to their common base AttendanceRewardData.
template <class Row, class Match>
std::shared_ptr<Row> FirstAttendanceRow(const std::vector<std::shared_ptr<Row>>& rows, Match match)
{
    for (const auto& row : rows)
        if (row && match(*row))
            return row;
    return nullptr;
}

bool Holds(const std::vector<int32_t>& list, int32_t value)
{
    return std::ranges::find(list, value) != list.end();
}

}  // namespace

// Runs in three stages: find the row the request names and test that it is due, resolve its reward
// and test that it can be paid, then pay and record it. The request only picks the row; the amount
// comes from the table. A refusal can come only from the first two stages' tests, so the programme
// record is still unchanged then.
S_TakeAttendanceReward TakeAttendanceReward(Account& account, const C_TakeAttendanceReward& request)
{
    using Error = TakeAttendanceError;
    if (!account.Attendance)
        throw AttendanceRefusal(Error::WrongProgramme, "the account has no attendance record");
    Attendance& record = *account.Attendance;
    const auto& data = GetGameData();
    if (!data)
        throw AttendanceRefusal(Error::WrongProgramme, "no tables are loaded");

    // Which row: the request names it, the record decides whether it is due.
    std::shared_ptr<AttendanceRewardData> row;
    // Day rewards belong to the day programme; bingo slots and completed lines both belong to the
    // bingo programme. An empty id is refused first, since an empty id in the request would
    // otherwise match an account without a programme.
    const std::string& id = request.AttendanceType == AttendanceType::Day ? record.IdDay : record.IdBingo;
    if (id.empty() || request.AttendanceId != id)
        throw AttendanceRefusal(Error::WrongProgramme, "\"" + request.AttendanceId +
                                                           "\" is not the account's programme \"" + id +
                                                           "\"");
    switch (request.AttendanceType) {
    case AttendanceType::Day:
        row = FirstAttendanceRow(data->AttendanceDayRewardData, [&](const AttendanceDayRewardData& r) {
            return r.attendanceId == id && r.day == request.Day;
        });
        if (!row)
            throw AttendanceRefusal(Error::WrongProgramme, "no reward of day " + std::to_string(request.Day));
        // Reached means the count is at least the day asked for. With AttendCount 3, day 4 is
        // refused, while day 3 and an earlier day not yet taken can still be claimed.
        if (record.AttendCount < request.Day)
            throw AttendanceRefusal(Error::NotReached, "day " + std::to_string(request.Day) +
                                                           " is not reached (" +
                                                           std::to_string(record.AttendCount) + " days)");
        if (Holds(record.RewardReceivedDays, request.Day))
            throw AttendanceRefusal(Error::AlreadyTaken, "day " + std::to_string(request.Day) + " is taken");
        break;
    case AttendanceType::Bingo:
        // A slot's row is found by the account's board preset and the slot number, not by the
        // programme's id.
        row = FirstAttendanceRow(data->AttendanceBingoRewardData, [&](const AttendanceBingoRewardData& r) {
            return r.presetNum == record.BingoPreset && r.board == request.SlotNum;
        });
        if (!row)
            throw AttendanceRefusal(Error::WrongProgramme, "no slot " + std::to_string(request.SlotNum) +
                                                               " on board " +
                                                               std::to_string(record.BingoPreset));
        if (Holds(record.RewardReceivedBingoSlots, request.SlotNum))
            throw AttendanceRefusal(Error::AlreadyTaken,
                                    "slot " + std::to_string(request.SlotNum) + " is open");
        // Only tested here; the token is spent in the last stage, after the reward has been paid.
        if (record.BingoToken <= 0)
            throw AttendanceRefusal(Error::NoBingoToken, "no bingo token is held");
        break;
    case AttendanceType::Line: {
        row = FirstAttendanceRow(data->AttendanceLineRewardData, [&](const AttendanceLineRewardData& r) {
            return r.attendanceId == id && r.lineCount == request.LineCount;
        });
        if (!row)
            throw AttendanceRefusal(Error::WrongProgramme,
                                    "no reward of " + std::to_string(request.LineCount) + " lines");
        if (Holds(record.RewardReceivedLineCount, request.LineCount))
            throw AttendanceRefusal(Error::AlreadyTaken,
                                    "the reward of " + std::to_string(request.LineCount) + " lines is taken");
        // The complete lines are counted from the opened slots on each request, so there is no
        // stored line count that could drift from the slots.
        const int32_t lines = Attendance::GetCompletedBingoLines(record.RewardReceivedBingoSlots);
        if (lines < request.LineCount)
            throw AttendanceRefusal(Error::NotReached, std::to_string(lines) + " lines are complete, not " +
                                                           std::to_string(request.LineCount));
        break;
    }
    }

    // What: the row's reward, checked whole before anything is paid.
    const AttendanceReward reward = AttendanceReward::Of(*row);
    auto result = std::make_shared<AttendanceRewardResult>();
    AccountFaction* part = account.GetFactionData(request.Faction);
    std::string crateKey;
    // Crates are keyed by arena and grade, so both kinds of crate reward need a faction that has
    // left arena_0. A pass, below, only needs the faction to be held.
    if (reward.Type == RewardType::Box || reward.Type == RewardType::Card) {
        if (!part || part->ArenaNum == ArenaType::arena_0)
            throw AttendanceRefusal(Error::NoFaction, "the crate's faction is not held or has no arena");
        crateKey = RewardBoxData::Key(part->ArenaNum, reward.RealId);
        if (!DataUtil::GetRewardBoxDataByKey(crateKey))
            throw AttendanceRefusal(Error::NoFaction, "no crate " + crateKey);
    } else if (reward.Type == RewardType::Pass) {
        if (reward.RealId != "CommanderPass" && reward.RealId != "TorkaPass")
            throw AttendanceRefusal(Error::WrongProgramme, "\"" + reward.RealId + "\" is no pass");
        if (!part)
            throw AttendanceRefusal(Error::NoFaction, "the pass's faction is not held");
    } else if (reward.Type != RewardType::Gold && reward.Type != RewardType::Gem) {
        throw AttendanceRefusal(Error::WrongProgramme, "the row names no reward");
    }

    // Gold, gems, crates, card crates and passes are the types that get past the tests above, so
    // the default case has nothing to pay.
    switch (reward.Type) {
    case RewardType::Gold:
        account.TotalGold += reward.Amount;
        result->gold = reward.Amount;
        break;
    case RewardType::Gem:
        account.TotalGem += reward.Amount;
        result->gem = reward.Amount;
        break;
    case RewardType::Box:
        result->box = GrantBox(account, *part, crateKey);
        break;
    case RewardType::Card:
        result->cardBox = GrantBox(account, *part, crateKey);
        break;
    case RewardType::Pass: {
        const int32_t now = OstrelLib::LDateTime::Now();
        // The length of the pass in seconds: 30 days are 2592000. A negative number of days counts
        // as 0.
        const int32_t length = std::max(reward.PassDays, 0) * 86400;
        if (reward.RealId == "CommanderPass") {
            if (!part->CommanderPass)
                part->CommanderPass = std::make_shared<CommanderPass>();
            // Extends from the later of the pass's end and now. A pass with two days left that
            // gains 30 then runs 32 days; one that lapsed long ago runs 30 days from now instead
            // of having its days used up by the past.
            part->CommanderPass->EndSec = std::max(part->CommanderPass->EndSec, now) + length;
        } else {
            if (!part->TorkaPass)
                part->TorkaPass = std::make_shared<TorkaPass>();
            part->TorkaPass->EndSec = std::max(part->TorkaPass->EndSec, now) + length;
        }
        result->pass = reward.RealId;
        break;
    }
    default:
        break;
    }
    // Records the claim under the same type that was tested in the first stage; these marks are
    // what makes a second request fail with AlreadyTaken. A bingo slot also costs one token.
    switch (request.AttendanceType) {
    case AttendanceType::Day:
        record.AddRewardReceivedDay(request.Day);
        break;
    case AttendanceType::Bingo:
        record.BingoToken -= 1;
        record.AddRewardReceivedBingoSlot(request.SlotNum);
        break;
    case AttendanceType::Line:
        record.AddRewardReceivedLineCount(request.LineCount);
        break;
    }
    S_TakeAttendanceReward reply;
    reply.Account = std::make_shared<Account>(account);
    reply.AttendanceRewardResult = std::move(result);
    return reply;
}

namespace {

RequestError BoxClaimRefusal(ClaimBoxRewardError code, const std::string& why)
{
    return RequestError(400, "ClaimBoxReward: " + why, static_cast<int32_t>(code));
}

RequestError WinterRefusal(const std::string& command, WinterTokenError code, const std::string& why)
{
    return RequestError(400, command + ": " + why, static_cast<int32_t>(code));
}

// The account's winter token record while a winterToken event of its events is in progress.
WinterTokenEvent& RunningWinterEvent(Account& account, const std::string& command)
{
    // Two things must hold: one of the account's own event ids names a winterToken event that is
    // in progress, and the account has the winter record to work on. The absence of either gives
    // the same EventOff code. The reference returned points into the account, so the callers
    // change the stored record through it.
    bool running = false;
    const auto& events = GetGameData()->EventData;
    if (account.AccountEvent)
        for (const std::string& id : *account.AccountEvent)
            if (const auto row = events.find(id); row != events.end() && row->second &&
                                                  row->second->type == EventModeType::winterToken &&
                                                  EventInfo::IsProgress(*row->second, account.TimeZone, 0))
                running = true;
    if (!running || !account.CollectEvent || !account.CollectEvent->WinterTokenEvent)
        throw WinterRefusal(command, WinterTokenError::EventOff, "no winter token event is in progress");
    return *account.CollectEvent->WinterTokenEvent;
}

// The crate key of a "grade*count" value at the faction's arena, checked before anything is paid.
std::string WinterCrateKey(const Account& account, Faction faction, const std::string& value,
                           const std::string& command)
{
    // In arena_0 no crate key is formed. The callers later dereference GetFactionData for the same
    // faction without a test, relying on the one made here.
    const AccountFaction* part = account.GetFactionData(faction);
    if (!part || part->ArenaNum == ArenaType::arena_0)
        throw WinterRefusal(command, WinterTokenError::NoFaction,
                            "the crate's faction is not held or has no arena");
    // The grade is what stands before '*', trimmed: "rare*2" gives "rare". The count is dropped,
    // and one crate is granted.
    const std::string grade =
        std::string(OstrelLib::LNumberParse::TrimBlanks(std::string_view(value).substr(0, value.find('*'))));
    const std::string key = RewardBoxData::Key(part->ArenaNum, grade);
    if (!DataUtil::GetRewardBoxDataByKey(key))
        throw WinterRefusal(command, WinterTokenError::NoFaction, "no crate " + key);
    return key;
}

// Reads a whole number or yields 0. "50" gives 50; "50x" stops before the end of the text and
// gives 0, as do an empty text and a number too large for int32. "-5" is read and then raised to
// 0, so a table value cannot take anything away.
int32_t WinterAmount(const std::string& value)
{
    const std::string_view text = OstrelLib::LNumberParse::TrimBlanks(value);
    int32_t amount = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), amount);
    return error == std::errc{} && end == text.data() + text.size() ? std::max(amount, 0) : 0;
}

// Returns early on nothing to add, so that an account without an AccountResource record does not
// get one for a reward of no tickets.
void AddAceTickets(Account& account, int32_t count)
{
    if (count <= 0)
        return;
    if (!account.AccountResource)
        account.AccountResource = std::make_shared<AccountResource>();
    account.AccountResource->AceTicket = ClampToInt32(int64_t{account.AccountResource->AceTicket} + count);
}

}  // namespace

// Pays one step of a faction's crate event. Steps are claimed strictly one after another, with
// ClaimedRewardStep as the only memory of what was paid, so the tests against it must stay ahead
// of the payment.
S_ClaimBoxReward ClaimBoxReward(Account& account, const C_ClaimBoxReward& request)
{
    using Error = ClaimBoxRewardError;
    AccountFaction* part = account.GetFactionData(request.Faction);
    if (!part || !part->BoxEventInfo)
        throw BoxClaimRefusal(Error::NoEvent, "the faction is not held");
    auto found = part->BoxEventInfo->BoxEvents.find(request.EventId);
    if (found == part->BoxEventInfo->BoxEvents.end())
        throw BoxClaimRefusal(Error::NoEvent, "the faction has no event \"" + request.EventId + "\"");
    BoxEventItem& item = found.value();
    if (!item.IsOnProgress(true))
        throw BoxClaimRefusal(Error::NoEvent, "the event \"" + request.EventId + "\" is not running");
    const auto& data = GetGameData();
    const int32_t arena = static_cast<int32_t>(part->ArenaNum);
    std::shared_ptr<BoxEventRewardData> row;
    // A step can have several rows for different arenas; the first whose range holds the faction's
    // arena is taken, both ends included. Arena 4 falls into a row with min 3 and max 5.
    if (data)
        for (const auto& [key, r] : data->BoxEventRewardData)
            if (r && r->eventId == request.EventId && r->rewardStep == request.ClaimRewardStep &&
                r->arena.min <= arena && arena <= r->arena.max) {
                row = r;
                break;
            }
    const std::string step = "step " + std::to_string(request.ClaimRewardStep);
    if (!row)
        throw BoxClaimRefusal(Error::NoStep, "no reward of " + step + " at arena " + std::to_string(arena));
    // With ClaimedRewardStep at 2, steps 1 and 2 are refused as claimed here, step 4 is refused as
    // out of order by the next test, and step 3 goes on.
    if (request.ClaimRewardStep <= item.ClaimedRewardStep)
        throw BoxClaimRefusal(Error::AlreadyClaimed, step + " is claimed");
    // Compared in 64 bits, so that adding 1 to the stored step cannot overflow in the test.
    if (int64_t{request.ClaimRewardStep} != int64_t{item.ClaimedRewardStep} + 1)
        throw BoxClaimRefusal(Error::OutOfOrder, step + " comes after the unclaimed step " +
                                                     std::to_string(item.ClaimedRewardStep + 1));
    if (!part->BoxEventInfo->CanClaimReward(request.EventId, request.ClaimRewardStep, part->ArenaNum))
        throw BoxClaimRefusal(Error::NotReached, step + " needs " + std::to_string(row->eventPoint) +
                                                     " points, not " + std::to_string(item.EventPoints));

    // The reward the pop-up shows: the first of gold, gems and a crate; checked before anything is paid.
    auto result = std::make_shared<BoxEventRewardResult>();
    std::string crateKey;
    // A crate is looked up only when the row has neither gold nor gems, because the payment below
    // takes one reward in that order: a row with gold and a crate pays the gold alone. An unusable
    // crate is therefore refused only when it would be the reward.
    if (row->gold <= 0 && row->gem <= 0) {
        const std::string_view box = row->box;
        const std::string grade{OstrelLib::LNumberParse::TrimBlanks(box.substr(0, box.find('*')))};
        if (grade.empty())
            throw BoxClaimRefusal(Error::NoStep, step + " names no reward");
        crateKey = RewardBoxData::Key(part->ArenaNum, grade);
        if (!DataUtil::GetRewardBoxDataByKey(crateKey))
            throw BoxClaimRefusal(Error::NoCrate, "no crate " + crateKey);
    }
    if (row->gold > 0) {
        account.TotalGold += row->gold;
        result->Gold = row->gold;
    } else if (row->gem > 0) {
        account.TotalGem += row->gem;
        result->Gem = row->gem;
    } else {
        result->Box = GrantBox(account, *part, crateKey);
    }
    // `item` refers into the faction's record, so this stores the claim; the same request sent
    // again is then refused as claimed.
    item.ClaimedRewardStep = request.ClaimRewardStep;
    S_ClaimBoxReward reply;
    reply.Account = std::make_shared<Account>(account);
    reply.TakeResult = std::move(result);
    return reply;
}

// An achievement's steps are its table rows in table order, and RewardReceivedStep says how many
// of them were paid. That count is also the position of the next step to pay, so a step is
// rewarded only when it is the one right after the last.
S_Achieve Achieve(Account& account, const C_Achieve& request)
{
    const std::string what = "Achieve: achievement " + std::to_string(request.AchievementId);
    const auto refuse = [&](E_Achieve code, const std::string& why) {
        return RequestError(400, what + ": " + why, static_cast<int32_t>(code));
    };
    std::vector<const AchievementData*> steps;
    if (const auto& data = GetGameData())
        for (const auto& row : data->AchievementData)
            if (row && row->id == request.AchievementId)
                steps.push_back(row.get());
    if (steps.empty())
        throw refuse(E_Achieve::InvalidAchieve, "has no AchievementData rows");
    AchievementStepInfo info = account.GetAchievementStepInfo(request.AchievementId);
    // Raised to at least 0 before the cast, since a negative count would turn into a huge unsigned
    // position.
    const std::size_t rewarded = static_cast<std::size_t>(std::max(info.RewardReceivedStep, 0));
    // The request names a step by the row's `step` value. From here on the rule works with
    // positions in the list, so the numbers need not start at a fixed value or be without gaps.
    const auto asked =
        std::ranges::find_if(steps, [&](const AchievementData* row) { return row->step == request.Step; });
    if (asked == steps.end())
        throw refuse(E_Achieve::InvalidAchieve, "has no step " + std::to_string(request.Step));
    const std::size_t index = static_cast<std::size_t>(asked - steps.begin());
    // With three steps and two rewarded, positions 0 and 1 are refused as received and position 2
    // goes on. Once the test is passed, `rewarded` is a valid position, which the next line relies
    // on.
    if (index < rewarded || rewarded >= steps.size())
        throw refuse(E_Achieve::AlreadyReceiveReward,
                     "step " + std::to_string(request.Step) + " was rewarded");
    const AchievementData& next = *steps[rewarded];
    if (index != rewarded)
        throw refuse(E_Achieve::InvalidAchieve, "step " + std::to_string(request.Step) +
                                                    " is not the next step " + std::to_string(next.step));
    // Progress is measured for the next step's row, against the account as it stands now; the
    // client's view of it is not asked.
    const Achievement::Progress progress = Achievement::GetProgress(account, next);
    if (!progress.Completed)
        throw refuse(E_Achieve::NotCompleted, "step " + std::to_string(next.step) + " stands at " +
                                                  std::to_string(progress.Current) + " of " +
                                                  std::to_string(progress.Required));
    // The received count grows by one. CompletedStep is only ever raised, so a value already ahead
    // of the rewards is kept.
    const int32_t done = static_cast<int32_t>(rewarded) + 1;
    info.RewardReceivedStep = done;
    info.CompletedStep = std::max(info.CompletedStep, done);
    // The map is optional in the account, so it is created for the first reward; the step info is
    // stored packed into one integer.
    if (!account.Achievements2)
        account.Achievements2.emplace();
    (*account.Achievements2)[request.AchievementId] = info.PackToInt();
    S_Achieve reply;
    reply.RewardGold = std::max(next.getGold, 0);
    reply.RewardGem = std::max(next.getGem, 0);
    account.TotalGold = ClampToInt32(int64_t{account.TotalGold} + reply.RewardGold);
    account.TotalGem = ClampToInt32(int64_t{account.TotalGem} + reply.RewardGem);
    reply.Account = std::make_shared<Account>(account);
    return reply;
}

// Pays one step of the winter token collection. A step is a position in the reward table, and the
// step can be claimed only when the ones before it were. Amounts are gathered in the reply first
// and moved to the account once the entire row has been accepted.
S_ClaimWinterTokenCollectReward ClaimWinterTokenCollectReward(Account& account,
                                                              const C_ClaimWinterTokenCollectReward& request)
{
    const std::string command = "ClaimWinterTokenCollectReward";
    using Error = WinterTokenError;
    WinterTokenEvent& record = RunningWinterEvent(account, command);
    const auto& data = GetGameData();
    const auto& rows = data->WinterTokenRewardData;
    const std::string step = "step " + std::to_string(request.Index);
    // The sign is tested before the cast, because a negative index would become a large unsigned
    // one.
    if (request.Index < 0 || static_cast<std::size_t>(request.Index) >= rows.size() || !rows[request.Index])
        throw WinterRefusal(command, Error::NoRow, "no reward " + step);
    const WinterTokenRewardData& row = *rows[request.Index];
    const auto index = static_cast<std::size_t>(request.Index);
    // The list of claims can be shorter than the table; a step beyond its end counts as not
    // claimed.
    if (index < record.ClaimedCollectRewards.size() && record.ClaimedCollectRewards[index])
        throw WinterRefusal(command, Error::AlreadyClaimed, step + " is claimed");
    // For step 2 the entries 0 and 1 must both be present and true. The first gap found is the one
    // named in the refusal.
    for (std::size_t i = 0; i < index; ++i)
        if (i >= record.ClaimedCollectRewards.size() || !record.ClaimedCollectRewards[i])
            throw WinterRefusal(command, Error::OutOfOrder, "step " + std::to_string(i) + " is not claimed");
    // Judged by CollectedToken, which a claim does not reduce. The shop below judges and spends
    // Token, so buying there does not push a step out of reach.
    if (record.CollectedToken < row.takeTokenCount)
        throw WinterRefusal(command, Error::NotReached,
                            step + " needs " + std::to_string(row.takeTokenCount) + " tokens, " +
                                std::to_string(record.CollectedToken) + " are collected");

    // What: the row's entries, checked whole before anything is paid.
    S_ClaimWinterTokenCollectReward reply;
    std::string crateKey;
    // `type` and `value` are parallel columns. An entry without a value is read as an empty text:
    // an amount of 0, or for a crate an empty grade. Sums go into the reply only, so a later entry
    // that cannot be paid still refuses the step with the balances untouched.
    for (std::size_t i = 0; i < row.type.size(); ++i) {
        const std::string value = i < row.value.size() ? row.value[i] : std::string();
        switch (row.type[i]) {
        case RewardType::None:
            break;
        case RewardType::Gold:
            reply.Gold = ClampToInt32(int64_t{reply.Gold} + WinterAmount(value));
            break;
        case RewardType::Gem:
            reply.Gem = ClampToInt32(int64_t{reply.Gem} + WinterAmount(value));
            break;
        case RewardType::AceTicket:
            reply.AceTicket = ClampToInt32(int64_t{reply.AceTicket} + WinterAmount(value));
            break;
        case RewardType::Box:
            // The reply has room for a single crate result, so a row with two crates is refused
            // instead of one being lost.
            if (!crateKey.empty())
                throw WinterRefusal(command, Error::NoRow, step + " names more than one crate");
            crateKey = WinterCrateKey(account, request.Faction, value, command);
            break;
        default:
            throw WinterRefusal(command, Error::NoRow, step + " names a reward this server does not pay");
        }
    }
    // Grows the list up to this step when needed; the size test keeps a longer list from being
    // cut.
    if (record.ClaimedCollectRewards.size() <= index)
        record.ClaimedCollectRewards.resize(index + 1, false);
    record.ClaimedCollectRewards[index] = true;
    account.TotalGold = ClampToInt32(int64_t{account.TotalGold} + reply.Gold);
    account.TotalGem = ClampToInt32(int64_t{account.TotalGem} + reply.Gem);
    AddAceTickets(account, reply.AceTicket);
    if (!crateKey.empty()) {
        // GetFactionData cannot be null here: a crate key exists only after WinterCrateKey found
        // the faction.
        reply.TakeResult = GrantBox(account, *account.GetFactionData(request.Faction), crateKey);
        // Added to the figure in the reply only. The account receives a crate's gold through
        // PayBox, so adding it to TotalGold here as well would pay it twice.
        reply.Gold = ClampToInt32(int64_t{reply.Gold} + reply.TakeResult->Gold);
    }
    reply.Account = std::make_shared<Account>(account);
    return reply;
}

// Sells one item of the winter token shop, a position in the shop table. Unlike a claimed box
// event step, a row may give gold, gems, tickets and a crate together. The tokens are spent only
// after the stock, the price and the crate have been tested.
S_BuyWinterTokenShop BuyWinterTokenShop(Account& account, const C_BuyWinterTokenShop& request)
{
    const std::string command = "BuyWinterTokenShop";
    using Error = WinterTokenError;
    WinterTokenEvent& record = RunningWinterEvent(account, command);
    const auto& rows = GetGameData()->WinterTokenShopData;
    const std::string item = "item " + std::to_string(request.Index);
    if (request.Index < 0 || static_cast<std::size_t>(request.Index) >= rows.size() || !rows[request.Index])
        throw WinterRefusal(command, Error::NoRow, "no shop " + item);
    const WinterTokenShopData& row = *rows[request.Index];
    const auto index = static_cast<std::size_t>(request.Index);
    // An item beyond the end of the stored counts was never bought. With buyableCount 3 and 2
    // bought, one more purchase passes the test below; the one after that is refused.
    const int32_t bought = index < record.ShopBuyCount.size() ? record.ShopBuyCount[index] : 0;
    if (row.buyableCount - bought <= 0)
        throw WinterRefusal(command, Error::SoldOut, item + " is sold out");
    if (record.Token < row.price)
        throw WinterRefusal(command, Error::NotEnoughToken,
                            item + " costs " + std::to_string(row.price) + " tokens, " +
                                std::to_string(record.Token) + " are held");
    // Resolved before the tokens are used, so that a missing faction or crate row refuses the
    // purchase free of charge.
    const std::string crateKey =
        row.box.empty() ? std::string() : WinterCrateKey(account, request.Faction, row.box, command);
    if (crateKey.empty() && row.gold <= 0 && row.gem <= 0 && row.aceTicket <= 0)
        throw WinterRefusal(command, Error::NoRow, item + " sells nothing");

    // A negative price in the table uses 0 tokens instead of handing some out.
    record.UseToken(std::max(row.price, 0));
    if (record.ShopBuyCount.size() <= index)
        record.ShopBuyCount.resize(index + 1, 0);
    record.ShopBuyCount[index] = bought + 1;
    S_BuyWinterTokenShop reply;
    reply.Gold = std::max(row.gold, 0);
    reply.Gem = std::max(row.gem, 0);
    reply.AceTicket = std::max(row.aceTicket, 0);
    account.TotalGold = ClampToInt32(int64_t{account.TotalGold} + reply.Gold);
    account.TotalGem = ClampToInt32(int64_t{account.TotalGem} + reply.Gem);
    AddAceTickets(account, reply.AceTicket);
    if (!crateKey.empty())
        reply.TakeResult = GrantBox(account, *account.GetFactionData(request.Faction), crateKey);
    reply.Account = std::make_shared<Account>(account);
    return reply;
}

// Outside an epic lend-lease event the command is refused and no record is made; during one, the
// account's record is created on the first call and then updated like an existing one.
S_UpdateLendLeaseEpicEvent UpdateLendLeaseEpicEvent(Account& account)
{
    if (!BattleUtil::QueryLendLeaseEpicEvent(account.TimeZone))
        throw Refusal("UpdateLendLeaseEpicEvent: no epic lend-lease event is in progress");
    if (!account.LendLeaseEpicEvent)
        account.LendLeaseEpicEvent = LendLeaseEpicEvent::New();
    account.LendLeaseEpicEvent->Update();
    S_UpdateLendLeaseEpicEvent reply;
    reply.Account = std::make_shared<Account>(account);
    return reply;
}

// Hands the client the next crate of the queue that needs no decision. Draft and choice crates are
// passed over, since DraftSelect and ChoiceSelect settle them. A plain crate is removed, paid and
// kept as LastBoxResult until ConfirmReward; a re-openable one is only shown.
S_FetchReward FetchReward(Account& account)
{
    if (!account.PendingRewardBox)
        throw Refusal("FetchReward: no crate is pending");
    auto& pending = *account.PendingRewardBox;
    const auto found = std::ranges::find_if(pending, [](const std::shared_ptr<RewardBoxTakeResult>& box) {
        return box && !box->IsDraft && !box->IsChoice;
    });
    if (found == pending.end())
        throw Refusal("FetchReward: no crate is pending");
    // A pointer of its own, because `found` is invalid after the erase below and the crate must
    // outlive its place in the queue.
    const std::shared_ptr<RewardBoxTakeResult> box = *found;
    // A re-openable crate waits unpaid: "ReopenBox" pays it, or replaces it by a new draw.
    if (!box->Reopen) {
        // The crate leaves the queue and is paid in the same call, so a second fetch cannot pay it
        // again. A re-openable crate skips this and is found again by the next fetch.
        pending.erase(found);
        PayBox(account, *box);
        account.LastBoxResult = box;
    }
    S_FetchReward reply;
    reply.Account = std::make_shared<Account>(account);
    // The same object PayBox worked on, so the reply also carries the surplus gold noted there per
    // card.
    reply.TakeResult = box;
    return reply;
}

// Acknowledges that the client has shown a crate. It pays nothing and leaves the queue alone; it
// only forgets LastBoxResult, and only when the ids match, so a late confirmation of an older
// crate does not drop a newer result.
S_ConfirmReward ConfirmReward(Account& account, const C_ConfirmReward& request)
{
    if (!account.LastBoxResult || account.LastBoxResult->UniqueId != request.RewardUniqueId)
        throw Refusal("ConfirmReward: no crate result " + std::to_string(request.RewardUniqueId));
    account.LastBoxResult = nullptr;
    return {};
}

// Brings the stored Ace season up to the current one, which the Ace purchases demand, and removes
// banned cards from the rotation, additional and chosen lists. The season is only raised, never
// set back.
S_RefreshAce RefreshAce(Account& account, const C_RefreshAce& request)
{
    AceInfo& ace = OpenedFaction(account, request.Faction, "AceRefresh").AceInfo;
    ace.Season = std::max(ace.Season, AceInfo::GetSeason());
    for (std::vector<std::string>* cards : {&ace.RotationCards, &ace.AdditionalCards, &ace.ChoiceCards})
        std::erase_if(*cards, [](const std::string& id) { return AceInfo::IsBanCard(id); });
    S_RefreshAce reply;
    reply.Account = std::make_shared<Account>(account);
    return reply;
}

// Pays the extra medals for an ad after a won battle. The battle comes from the server's own
// record and not from the request, so the client cannot name one; the registered handler forgets
// it afterwards, which makes the payment a single one.
S_ViewAdsBattleWin ViewAdsBattleWin(Account& account, const std::optional<FinishedBattle>& battle)
{
    if (!battle || !battle->Won)
        throw Refusal("ViewAdsBattleWin: no won battle to pay");
    AccountFaction& part = OpenedFaction(account, battle->Faction, "ViewAdsBattleWin");
    if (!part.MedalBoxInfo)
        part.MedalBoxInfo = std::make_shared<MedalBoxInfo>(account.TimeZone);
    S_ViewAdsBattleWin reply;
    // The reply carries what AddMedal returns and not the battle's figure, so the client is told
    // what the box made of it.
    reply.Medal = part.MedalBoxInfo->AddMedal(battle->Medal, HasActivePass(part));
    reply.Account = std::make_shared<Account>(account);
    return reply;
}

namespace {

// A deck of a request that passed every check, with the faction it belongs to.
struct CheckedDeck
{
    // The decoded deck. After the checks it is this very object that SetDeckData receives.
    std::shared_ptr<DeckData> Deck;
    // Points into the account and is not null once ReadDeck has returned.
    AccountFaction* Part = nullptr;
    // Null when the account has no allied faction; not null whenever LastOwned is false.
    const AccountFaction* Ally = nullptr;
    bool LastOwned = true;  // false: the last card is the ally's, to be lent
};

// The card an "_Ace" variant is of: the copy the inventory holds.
std::string BaseCardId(std::string_view id)
{
    // Cuts out each "_Ace" it finds and searches again until none is left, so "tank_Ace" becomes
    // "tank". An id without the mark comes back unchanged.
    std::string base(id);
    for (std::size_t at; (at = base.find("_Ace")) != std::string::npos;)
        base.erase(at, 4);
    return base;
}

// The ally's level of a card it lends.
int32_t LeaseLevel(const AccountFaction& ally, std::string_view cardId)
{
    return ally.GetCardInvenInfo(BaseCardId(cardId), {}).Level;
}

// The deck of a share code, refused unless it may be stored as the commander's preset `preset`.
CheckedDeck ReadDeck(Account& account, const std::string& code, int32_t preset, const std::string& command)
{
    // Decodes the deck and runs the checks that Deck and LendLease share. Afterwards the account
    // is as it was: the lease made for the rules check is taken back whether the deck passes or
    // not. Storing the deck and keeping or dropping a lease is left to the callers.
    const auto& data = GetGameData();
    if (!data || !data->BattleDatasheet)
        throw Refusal(command + ": no battle datasheet is loaded");
    const BattleDatasheet& sheet = *data->BattleDatasheet;
    CheckedDeck checked;
    checked.Deck = DeckDataSerializer::FromBase64(code, sheet);
    if (!checked.Deck || !checked.Deck->Cards)
        throw Refusal(command + ": the deck code cannot be read");
    const DeckData& deck = *checked.Deck;
    // The faction is found from the deck's commander category, as the request does not name one.
    checked.Part = account.GetFactionData(deck.Category);
    if (!checked.Part)
        throw Refusal(command + ": the account has no faction of commander " + deck.Category);
    AccountFaction& part = *checked.Part;
    if (preset < 0 || preset >= Const::DeckPresetCount)
        throw Refusal(command + ": no deck preset " + std::to_string(preset));
    const std::vector<std::string>& cards = *deck.Cards;
    // Comes before the loops, so that "the last card" below is a card of a full deck.
    if (cards.size() != static_cast<std::size_t>(Const::DeckCardCount))
        throw Refusal(command + ": the deck holds " + std::to_string(cards.size()) + " distinct cards, not " +
                      std::to_string(Const::DeckCardCount));
    for (const std::string& card : cards)
        if (!sheet.CardData.contains(card))
            throw Refusal(command + ": no card " + card);
    // The cards of unit faction inventories that this faction shares; ownership is tested against
    // these and the faction's own.
    const std::vector<SharedCardUnitFaction> shared = account.GetSharedCardUnitFactions(part.Faction);
    checked.Ally = account.GetAllyFactionData(part.Faction);
    // The account's own inventories decide, never the client: only the last card may be the ally's.
    for (std::size_t i = 0; i < cards.size(); ++i) {
        // Inventories hold the base card, so an Ace variant is owned when its base is.
        const std::string base = BaseCardId(cards[i]);
        if (part.HaveCard(base, shared))
            continue;
        // The single exception to ownership: the card in the last place may be missing here when
        // the ally holds it. An unowned card in another place ends in the refusal below, even when
        // the ally has it.
        if (i + 1 == cards.size() && checked.Ally && checked.Ally->GetCardInvenInfo(base, {}).IsValid()) {
            checked.LastOwned = false;
            continue;
        }
        throw Refusal(command + ": the account does not own " + cards[i]);
    }
    if (!part.IsValidDeckData(deck, preset, checked.Ally, shared))
        throw Refusal(command + ": commander " + deck.Category + " may not field the deck as preset " +
                      std::to_string(preset) + " (commander, preset or skills not opened)");
    // The rules judge a lent card by the lease record, so the last card is leased for the check only.
    const LendLeaseInfo kept = part.LendLeaseInfo;
    // Uses the ally's level of the card, as LendLease does when it makes the lease for good, so
    // both judge the same record.
    if (!checked.LastOwned)
        part.LendLeaseInfo.CreateLendLeaseCard(deck.Category, preset, cards.back(),
                                               LeaseLevel(*checked.Ally, cards.back()));
    const bool valid = BattleUtil::IsValidDeck(account, part.Faction, deck);
    // Restored before the result is looked at, so that the refusal below does not leave a lease
    // behind.
    part.LendLeaseInfo = kept;
    if (!valid)
        throw Refusal(command + (checked.LastOwned ? ": the deck's cards may not be fielded together"
                                                   : ": " + cards.back() + " may not be lent"));
    return checked;
}

}  // namespace

// Stores a deck as the commander's preset. When the account owns the last card, a lease kept for
// that preset is handed back; when the last card is the ally's, the lease record is left as it is.
// The reply is empty.
S_Deck Deck(Account& account, const C_Deck& request)
{
    const CheckedDeck checked = ReadDeck(account, request.DeckBase64, request.PresetIndex, "Deck");
    if (checked.LastOwned)
        checked.Part->LendLeaseInfo.ReturnLeaseCard(checked.Deck->Category, request.PresetIndex);
    account.SetDeckData(checked.Deck, request.PresetIndex);
    return {};
}

// Stores a deck whose last card is borrowed from the ally. The request must name exactly that
// card, and the account must not own it; otherwise the plain "Deck" command is the one to use. The
// lease and the deck are both stored after these tests.
S_LendLease LendLease(Account& account, const C_LendLease& request)
{
    const CheckedDeck checked = ReadDeck(account, request.DeckBase64, request.PresetIndex, "LendLease");
    const std::string& last = checked.Deck->Cards->back();
    if (request.LeaseCardId != last)
        throw Refusal("LendLease: " + request.LeaseCardId + " is not the deck's last card " + last);
    if (checked.LastOwned)
        throw Refusal("LendLease: the account owns " + last + ", which is not lent");
    checked.Part->LendLeaseInfo.CreateLendLeaseCard(checked.Deck->Category, request.PresetIndex, last,
                                                    LeaseLevel(*checked.Ally, last));
    account.SetDeckData(checked.Deck, request.PresetIndex);
    S_LendLease reply;
    reply.LendLeaseCardId = last;
    return reply;
}

// Takes the "new" mark off the named cards. Ids found in no inventory are passed over without a
// refusal, so a client may send a list that is partly out of date.
S_ClearNewCards ClearNewCards(Account& account, const C_ClearNewCards& request)
{
    AccountFaction& part = OpenedFaction(account, request.Faction, "ClearNewCards");
    const auto clear = [](tsl::ordered_map<std::string, uint32_t>& inven, const std::string& id) {
        auto found = inven.find(id);
        if (found == inven.end())
            return;
        // An inventory entry is one packed integer: it is unpacked, one flag is changed, and it is
        // packed again, which keeps the level and the copies.
        CardInvenInfo info = CardInvenInfo::FromUInt(found->second);
        info.IsNewCard = false;
        // The ordered map's iterator gives `second` as const; value() is the way to write to the
        // entry.
        found.value() = info.ToUInt();
    };
    for (const std::string& id : request.Cards) {
        clear(part.CardInven, id);
        // A card may lie in the shared inventory of its unit faction as well, so both places are
        // cleared when that inventory exists.
        if (SharedCardUnitFaction* shared =
                account.GetSharedCardUnitFaction(request.Faction, BattleUtil::GetUnitFactionPrefix(id)))
            clear(shared->CardInven, id);
    }
    S_ClearNewCards reply;
    reply.Account = std::make_shared<Account>(account);
    return reply;
}

namespace {

std::string FactionName(Faction faction)
{
    return std::string(OstrelLib::LEnum<Faction>::NameOf(faction).value_or("?"));
}

// Pays a gold price: from the gold held when it is enough; else, with useGem, all the gold held and the
// gems that buy the rest. False, and nothing paid, when neither can.
bool PayGold(Account& account, int32_t price, bool useGem)
{
    // A negative price counts as free.
    price = std::max(price, 0);
    if (price <= account.TotalGold) {
        account.TotalGold -= price;
        return true;
    }
    if (!useGem)
        return false;
    // The gems for the missing part alone. With a price of 1000 and 700 gold held, NeedGem is
    // asked about 300; on success the gold drops to 0 and only those gems are taken.
    const int32_t gems = DataUtil::NeedGem(price - account.TotalGold);
    // A gem price of 0 or less is refused too, so that a shortfall is not waived for nothing.
    if (gems <= 0 || account.TotalGem < gems)
        return false;
    account.TotalGold = 0;
    account.TotalGem -= gems;
    return true;
}

// Pays an Ace price of its kind (gems, gold or Ace tickets); refused for any other kind or too little.
void PayPrice(Account& account, const std::pair<ResourceType, int32_t>& price, const std::string& command)
{
    const auto [kind, amount] = price;
    // Stands in for the tickets of an account without a resource record: the price is then
    // compared with 0 held, and no record has to be created for the test.
    int32_t noTickets = 0;
    // Picks the balance the price is taken from, so that the test and the subtraction below are
    // written once. A kind other than gems, gold or tickets leaves a null pointer and is refused.
    int32_t* held = kind == ResourceType::gem      ? &account.TotalGem
                    : kind == ResourceType::gold   ? &account.TotalGold
                    : kind != ResourceType::ticket ? nullptr
                    : account.AccountResource      ? &account.AccountResource->AceTicket
                                                   : &noTickets;
    const std::string kindName(OstrelLib::LEnum<ResourceType>::NameOf(kind).value_or("?"));
    if (!held)
        throw Refusal(command + ": the price has no kind to pay with (" + kindName + ")");
    // A price of exactly the amount held passes. A negative amount counts as 0 here and in the
    // subtraction.
    if (*held < std::max(amount, 0))
        throw Refusal(command + ": " + std::to_string(amount) + " " + kindName + " needed, " +
                      std::to_string(*held) + " held");
    *held -= std::max(amount, 0);
}

// The faction of an Ace request: opened, its Ace open, its stored season the current one and the one the
// request names.
AccountFaction& AceFaction(Account& account, Faction faction, int32_t season, const std::string& command)
{
    // The stored season, the current one and the request's must be the same. The stored season is
    // raised by "AceRefresh", so after a change of season a purchase is refused until that command
    // has run; a request made for an older season is refused as well.
    AccountFaction& part = OpenedFaction(account, faction, command);
    if (!BattleUtil::IsAceOpened(&part))
        throw Refusal(command + ": Ace is not open for " + FactionName(faction));
    const int32_t current = AceInfo::GetSeason();
    if (part.AceInfo.Season != current)
        throw Refusal(command + ": the Ace season of " + FactionName(faction) + " is " +
                      std::to_string(part.AceInfo.Season) + ", not the current season " +
                      std::to_string(current));
    if (season != part.AceInfo.Season)
        throw Refusal(command + ": Season " + std::to_string(season) + " is not the Ace season " +
                      std::to_string(part.AceInfo.Season));
    return part;
}

// The argument says which of the table's lists is wanted, as a pointer to member, so one function
// serves the additional and the chosen cards. It returns null without the table, which Listed
// takes as "nothing is listed".
const std::vector<std::string>* IgnoreList(std::vector<std::string> AceIgnoreData::*list)
{
    const auto& data = GetGameData();
    return data && data->AceIgnoreData ? &((*data->AceIgnoreData).*list) : nullptr;
}

bool Listed(const std::vector<std::string>* list, std::string_view id)
{
    return list && std::ranges::find(*list, id) != list->end();
}

// The faction's additional Ace slots, or null.
const AceAdditionalData* AdditionalSlots(Faction faction)
{
    const auto& data = GetGameData();
    if (!data)
        return nullptr;
    const auto found = data->AceAdditionalData.find(faction);
    return found == data->AceAdditionalData.end() ? nullptr : found->second.get();
}

// The card's row in the battle data sheet, or null.
const CardData* FindCard(std::string_view id)
{
    // Null stands for three cases alike: no tables loaded, an unknown id, and a row that is empty.
    const auto& data = GetGameData();
    if (!data || !data->BattleDatasheet)
        return nullptr;
    const auto found = data->BattleDatasheet->CardData.find(std::string(id));
    return found == data->BattleDatasheet->CardData.end() ? nullptr : found->second.get();
}

}  // namespace

// Opens one active line or passive depth of a commander for gold. The condition text is parsed and
// matched with a table row, then the skill must be closed, its predecessor open and the faction's
// level high enough. Paying comes last because PayGold changes the account when it succeeds.
S_OpenCmdr OpenCmdr(Account& account, const C_OpenCmdr& request)
{
    const std::string& category = request.CmdrCategory;
    AccountFaction* part = category.empty() ? nullptr : account.GetFactionData(category);
    const std::shared_ptr<CmdrData> cmdr = part ? part->GetCmdr(category) : nullptr;
    if (!cmdr)
        throw Refusal("OpenCmdr: the account has no commander \"" + category + "\"");
    const std::string& condition = request.CmdrOpenCondition;
    bool isActive = false;
    std::string_view number;
    // Splits the condition into kind and number: "activeLine_3" gives an active skill and "3",
    // "passiveDepth_2" a passive one and "2". With neither prefix the number stays empty and the
    // condition is refused below.
    for (const auto& [prefix, active] : {std::pair{"activeLine_", true}, std::pair{"passiveDepth_", false}})
        if (condition.starts_with(prefix)) {
            isActive = active;
            number = std::string_view(condition).substr(std::string_view(prefix).size());
        }
    int32_t n = 0;
    // The digits must fill the rest of the text: "3x" leaves `end` before the end of the number
    // and is refused, as is a number outside 1 to 32.
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), n);
    const std::shared_ptr<CmdrOpenData> row =
        number.empty() || error != std::errc() || end != number.data() + number.size() || n < 1 || n > 32
            ? nullptr
            : BattleUtil::GetCmdrOpenData(isActive ? "activeLine" : "passiveDepth", n);
    // The row must carry exactly the text that was sent. "activeLine_03" parses to 3 as well, but
    // differs from a row that reads "activeLine_3".
    if (!row || row->condition != condition)
        throw Refusal("OpenCmdr: \"" + condition + "\" is no skill line or depth to open");
    const auto refuse = [&](OpenCmdrError code, const std::string& why) {
        return RequestError(400, "OpenCmdr: " + category + " " + condition + ": " + why,
                            static_cast<int32_t>(code));
    };
    // Conditions count from 1, the commander's skills from 0: for "activeLine_3" position 2 must
    // still be closed, and the next test wants position 1 open. The first line or depth has no
    // predecessor, hence the n > 1 there.
    if (cmdr->IsOpenedSkill(n - 1, isActive))
        throw refuse(OpenCmdrError::AlreadyOpened, "already open");
    if (n > 1 && !cmdr->IsOpenedSkill(n - 2, isActive))
        throw refuse(OpenCmdrError::NotInOrder,
                     (isActive ? "line " : "depth ") + std::to_string(n - 1) + " is locked");
    if (part->FactionLevel.Level < row->openLevel)
        throw refuse(OpenCmdrError::LowFactionLevel, "faction level " +
                                                         std::to_string(part->FactionLevel.Level) +
                                                         " is below " + std::to_string(row->openLevel));
    if (!PayGold(account, row->needGold, request.UseGem))
        throw refuse(OpenCmdrError::NotEnoughGold, std::to_string(row->needGold) + " gold needed, " +
                                                       std::to_string(account.TotalGold) + " held");
    // `cmdr` points to the commander in the faction's record, so opening the skill here changes
    // the account the reply then copies.
    cmdr->OpenSkill(n - 1, isActive);
    S_OpenCmdr reply;
    reply.Account = std::make_shared<Account>(account);
    return reply;
}

// Draws an additional Ace card for one slot and returns its id, or an empty text when no card
// qualifies. It changes nothing itself. The caller appends the result to AdditionalCards, and
// because candidates are checked with CheckAceCard, a card added that way does not come up again.
std::string DrawAdditionalCard(const AccountFaction& part, int32_t slot)
{
    const std::vector<std::string>* ignored = IgnoreList(&AceIgnoreData::ignoreAdditionalCardIds);
    std::vector<std::shared_ptr<CardData>> candidates;
    for (const std::shared_ptr<CardData>& card : BattleUtil::GetFactionCards(part.Faction))
        if (card && !part.AceInfo.CheckAceCard(card->id) && !AceInfo::IsBanCard(card->id) &&
            !Listed(ignored, card->id))
            candidates.push_back(card);
    if (candidates.empty())
        return {};
    // The slot's rarity chances (common, rare, elite, epic), over the rarities that have a candidate.
    const auto& data = GetGameData();
    const AceAdditionalData* slots = AdditionalSlots(part.Faction);
    // A slot outside the list, or one without a chances row, skips the weighting, and the card is
    // drawn evenly from the candidates.
    if (data && slots && slot >= 0 && static_cast<std::size_t>(slot) < slots->slotDataId.size()) {
        const auto chances = data->AceSlotData.find(slots->slotDataId[static_cast<std::size_t>(slot)]);
        if (chances != data->AceSlotData.end() && chances->second) {
            std::vector<float> weights;
            float sum = 0.0f;
            for (std::size_t i = 0; i < chances->second->prob.size(); ++i) {
                // Position 0 of the chances belongs to the rarity with value 1, so 1 is added here
                // and again to the position drawn below.
                const auto rarity = static_cast<CardRarity>(i + 1);
                const bool any =
                    std::ranges::any_of(candidates, [&](const auto& c) { return c->rarity == rarity; });
                // A rarity without a candidate gets weight 0, so the rarity drawn always leaves a
                // card to pick. Chances of 0.6, 0.3, 0.1 and 0 with no elite candidate become 0.6,
                // 0.3, 0 and 0.
                weights.push_back(any ? std::max(chances->second->prob[i], 0.0f) : 0.0f);
                sum += weights.back();
            }
            // When no rarity has weight, the candidates stay unfiltered and the draw is made among
            // them all.
            if (sum > 0.0f) {
                const auto rarity = static_cast<CardRarity>(OstrelLib::LRandom::SelectOnWeight(weights) + 1);
                std::erase_if(candidates, [&](const auto& c) { return c->rarity != rarity; });
            }
        }
    }
    return OstrelLib::LRandom::SelectAny(candidates)->id;
}

// Buys the next additional Ace slot. Slots are filled in order, so the number of cards already
// there is the only slot a request may name; a repeated request therefore names a slot that is
// filled and is refused.
S_BuyAdditionalAceCard BuyAdditionalAceCard(Account& account, const C_BuyAdditionalAceCard& request)
{
    const std::string command = "BuyAdditionalAceCard";
    AccountFaction& part = AceFaction(account, request.Faction, request.Season, command);
    const AceAdditionalData* row = AdditionalSlots(request.Faction);
    const int32_t slots = row ? static_cast<int32_t>(row->slotDataId.size()) : 0;
    const int32_t next = static_cast<int32_t>(part.AceInfo.AdditionalCards.size());
    if (request.SlotIndex != next)
        throw Refusal(command + ": slot " + std::to_string(request.SlotIndex) + " is not the next slot " +
                      std::to_string(next));
    if (next >= slots)
        throw Refusal(command + ": " + FactionName(request.Faction) + " has " + std::to_string(slots) +
                      " additional slots, all bought");
    // Drawn before paying, so that a faction with no card left is refused without being charged.
    // The card is added only after PayPrice has accepted the price.
    const std::string card = DrawAdditionalCard(part, next);
    if (card.empty())
        throw Refusal(command + ": no card is left to draw");
    PayPrice(account, AceInfo::GetAdditionalPrice(request.Faction, next), command);
    part.AceInfo.AdditionalCards.push_back(card);
    S_BuyAdditionalAceCard reply;
    reply.Account = std::make_shared<Account>(account);
    return reply;
}

// Adds a card of the player's choice to the Aces. The card must be of the faction, owned, not an
// Ace yet, and neither banned nor on the ignore list for choices. The price depends on the card's
// rarity and on whether tickets were asked for.
S_ChoiceAce ChoiceAceCard(Account& account, const C_ChoiceAce& request)
{
    const std::string command = "ChoiceAceCard";
    AccountFaction& part = AceFaction(account, request.Faction, request.Season, command);
    const std::string& id = request.CardId;
    const auto cards = BattleUtil::GetFactionCards(request.Faction);
    const auto card = std::ranges::find_if(cards, [&](const auto& c) { return c && c->id == id; });
    if (card == cards.end())
        throw Refusal(command + ": \"" + id + "\" is no card of " + FactionName(request.Faction));
    if (!account.HasCard(id))
        throw Refusal(command + ": the account does not own " + id);
    if (part.AceInfo.CheckAceCard(id))
        throw Refusal(command + ": " + id + " is an Ace already");
    if (AceInfo::IsBanCard(id) || Listed(IgnoreList(&AceIgnoreData::ignoreChoiceCardIds), id))
        throw Refusal(command + ": " + id + " cannot be chosen");
    const auto& data = GetGameData();
    // 0 stands for no limit: that is what a missing table gives, and the test below then does not
    // apply.
    const int32_t limit = data && data->AceChoiceData ? data->AceChoiceData->choiceCount : 0;
    if (limit > 0 && static_cast<int32_t>(part.AceInfo.ChoiceCards.size()) >= limit)
        throw Refusal(command + ": " + std::to_string(limit) + " chosen cards already");
    // Only the ticket kind of the request is looked at; whatever else it names gets the price
    // GetChoicePrice gives without tickets. PayPrice then goes by the kind in that price and not
    // by the request's.
    PayPrice(account, AceInfo::GetChoicePrice((*card)->rarity, request.PriceType == ResourceType::ticket),
             command);
    part.AceInfo.ChoiceCards.push_back(id);
    S_ChoiceAce reply;
    reply.Account = std::make_shared<Account>(account);
    return reply;
}

// Replaces the additional Ace cards by a new draw of the same slots, for gems or for an ad. Two
// daily counters limit it: one for reselects of both sorts and one for those by ad. The counts are
// worked out first and written back only at the end.
S_ReselectAceCard ReselectAceCard(Account& account, const C_ReselectAceCard& request)
{
    const std::string command = "ReselectAceCard";
    AccountFaction& part = AceFaction(account, request.Faction, request.Season, command);
    AceInfo& ace = part.AceInfo;
    if (ace.AdditionalCards.empty())
        throw Refusal(command + ": no additional card to reselect");
    const auto& data = GetGameData();
    const AceReselectData rules = data && data->AceReselectData ? *data->AceReselectData : AceReselectData{};
    const int32_t today = OstrelLib::LDateTime::DateNum();
    // As the client judges the ad: the counters run until a date after the last reselect's.
    const bool sameDay = ace.ReselectDateNum >= today;
    // When the stored date lies before today, both counters read as 0 without being reset in the
    // record; the new values written below start from there.
    const int32_t ads = sameDay ? ace.AdReselectCount : 0;
    const int32_t reselects = sameDay ? ace.ReselectCount : 0;
    if (rules.count > 0 && reselects >= rules.count)
        throw Refusal(command + ": " + std::to_string(rules.count) + " reselects today already");
    // An ad reselect costs no gems but has a limit of its own on top of the common one. For both
    // limits 0 or less means unlimited.
    if (request.Ads) {
        if (rules.adCount > 0 && ads >= rules.adCount)
            throw Refusal(command + ": " + std::to_string(rules.adCount) + " reselects by ad today already");
    } else {
        PayPrice(account, {ResourceType::gem, rules.gem}, command);
    }
    // The number of slots is kept because the list is emptied before drawing. Emptying it first
    // makes the old cards candidates again, and adding each new card at once keeps the next slot
    // from drawing it too.
    const std::size_t slots = ace.AdditionalCards.size();
    ace.AdditionalCards.clear();
    // The slot's position goes into the draw, since it selects that slot's rarity chances. A slot
    // with no candidate left adds nothing, so the list can come back shorter.
    for (std::size_t slot = 0; slot < slots; ++slot)
        if (std::string card = DrawAdditionalCard(part, static_cast<int32_t>(slot)); !card.empty())
            ace.AdditionalCards.push_back(std::move(card));
    ace.ReselectDateNum = std::max(ace.ReselectDateNum, today);
    ace.AdReselectCount = ads + (request.Ads ? 1 : 0);
    // An ad reselect raises both counters, one for gems only this one.
    ace.ReselectCount = reselects + 1;
    S_ReselectAceCard reply;
    reply.Account = std::make_shared<Account>(account);
    return reply;
}

// Raises a card by one level for copies and gold. The card lies either in the faction's own
// inventory or in the one of a unit faction it shares, and the two differ: a shared card may not
// pass the faction's level and can bring gems, an own card brings experience to the faction. The
// entry is edited as a copy and written back at the end.
S_UpgradeCard UpgradeCard(Account& account, const C_UpgradeCard& request)
{
    const std::string command = "Upgrade";
    AccountFaction& part = OpenedFaction(account, request.CurrentFaction, command);
    const std::string& id = request.CardId;
    const CardData* card = FindCard(id);
    // Ace variants are refused because the inventory holds their base card.
    if (!card || id.find("_Ace") != std::string::npos)
        throw Refusal(command + ": \"" + id + "\" is no card of the inventory");
    const UnitFaction unitFaction = BattleUtil::GetUnitFactionPrefix(id);
    // Compares the card's prefix with the faction converted to UnitFaction; the rule relies on the
    // playable factions having the same values in both enums.
    const bool own = unitFaction == static_cast<UnitFaction>(request.CurrentFaction);
    SharedCardUnitFaction* shared =
        own ? nullptr : account.GetSharedCardUnitFaction(request.CurrentFaction, unitFaction);
    if (!own && !shared)
        throw Refusal(command + ": " + id + " is no card of " + FactionName(request.CurrentFaction));
    CardInvenInfo entry = own ? part.GetCardInvenInfo(id, {}) : shared->GetCardInvenInfo(id);
    if (!entry.IsValid() || entry.Level <= 0)
        throw Refusal(command + ": the account does not own " + id);
    // The costs stand in the row of the level to be reached: a card at level 4 is priced by row 5.
    // Without such a row the card is at its maximum.
    const std::shared_ptr<CardLevelData> next = BattleUtil::GetCardLevelData(card->rarity, entry.Level + 1);
    if (!next || entry.Level >= Const::MaxLevel)
        throw Refusal(command + ": " + id + " is at its maximum level " + std::to_string(entry.Level));
    // Tested before raising, so a shared card can reach the faction's level but not exceed it.
    if (shared && entry.Level >= part.FactionLevel.Level)
        throw Refusal(command + ": " + id + " is at the faction level " +
                      std::to_string(part.FactionLevel.Level));
    if (entry.CardCount < next->needCard)
        throw Refusal(command + ": " + std::to_string(next->needCard) + " copies of " + id + " needed, " +
                      std::to_string(entry.CardCount) + " held");
    // The last test, as it takes the gold when it succeeds; the copies were tested above and are
    // taken only after this.
    if (!PayGold(account, next->needGold, request.UseGem))
        throw Refusal(command + ": " + std::to_string(next->needGold) + " gold needed, " +
                      std::to_string(account.TotalGold) + " held");
    entry.CardCount -= next->needCard;
    entry.Level += 1;
    S_UpgradeCard reply;
    if (shared) {
        shared->CardInven[id] = entry.ToUInt();
        const auto& data = GetGameData();
        if (data)
            for (const auto& reward : data->SharedFactionLevelUpReward)
                if (reward && reward->level == entry.Level) {
                    account.TotalGem += reward->eliteCardGem;
                    break;
                }
    } else {
        part.SetCardInvenInfo(id, entry);
        // Only an own card moves the faction's level. The client is told through the flag whether
        // the experience changed it.
        reply.FactionLevelChanged = part.FactionLevel.AddExp(next->getExp);
    }
    reply.Account = std::make_shared<Account>(account);
    return reply;
}

namespace {

// A word of the text (split at space, tab and line feed, trimmed) that is a ForbiddenWords word, case
// ignored (ASCII letters).
bool HasForbiddenWord(const std::string& text)
{
    // Compares whole words only: with "bad" in the list, "so Bad" is caught while "badge" is not.
    // Without tables no word is forbidden.
    const auto& data = GetGameData();
    if (!data)
        return false;
    // Changes the letters A to Z and no other byte, so that the bytes of a multi-byte UTF-8
    // character stay as they are.
    const auto lower = [](std::string_view word) {
        std::string out(word);
        for (char& c : out)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        return out;
    };
    std::size_t start = 0;
    // The end position is allowed so that a text ending in a separator is closed by one empty
    // piece, which is ignored. The loop leaves at the piece after which no separator was found.
    while (start <= text.size()) {
        const std::size_t end = text.find_first_of(" \t\n", start);
        std::string_view part =
            std::string_view(text).substr(start, end == std::string::npos ? end : end - start);
        while (!part.empty() && part.front() == ' ')
            part.remove_prefix(1);
        while (!part.empty() && part.back() == ' ')
            part.remove_suffix(1);
        if (!part.empty())
            for (const std::string& word : data->ForbiddenWords)
                if (lower(word) == lower(part))
                    return true;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return false;
}

// Why the name breaks a name rule, or empty.
std::string BrokenNameRule(const std::string& name)
{
    // The length is measured in UTF-16 units, not bytes: an accented letter of two UTF-8 bytes
    // counts 1, a character outside the basic plane counts 2. The tests run from the cheap and
    // specific to the word list, and the first that fails gives the reason.
    const std::size_t units = OstrelLib::LUtf::ToUtf16(name).size();
    if (name.empty())
        return "the name is empty";
    if (name.front() == ' ' || name.back() == ' ')
        return "the name is not trimmed";
    if (units < static_cast<std::size_t>(Const::MinNameLength) ||
        units > static_cast<std::size_t>(Const::MaxNameLength))
        return "the name is " + std::to_string(units) + " characters long, not " +
               std::to_string(Const::MinNameLength) + " to " + std::to_string(Const::MaxNameLength);
    if (name.find("  ") != std::string::npos)
        return "the name holds two spaces in a row";
    // ValidateName returns the text it accepts; a result that differs from the name means that it
    // had something to change.
    if (OstrelLib::LStringValidator::ValidateName(name, Const::MaxNameLength) != name)
        return "the name holds a character a name may not hold";
    if (HasForbiddenWord(name))
        return "the name holds a forbidden word";
    return {};
}

}  // namespace

// Makes the check of the unnamed namespace available to code outside this source.
bool ContainsForbiddenWord(const std::string& text)
{
    return HasForbiddenWord(text);
}

// The first change of a name is free and sets the Renamed flag; once the flag is set, a change
// needs UseGem and the price in gems. The name's rules are tested before the flag and the price,
// so an unusable name costs nothing. The reply carries the changed fields instead of the whole
// account.
S_ChangeName ChangeName(Account& account, const C_ChangeName& request)
{
    const auto refuse = [](E_ChangeName code, const std::string& why) {
        return RequestError(400, "ChangeName: " + why, static_cast<int32_t>(code));
    };
    const std::string& name = request.ChangeName;
    if (name == account.UserName)
        throw refuse(E_ChangeName::SameName, "the account already has that name");
    // A broken rule is answered with the general ServerError code, as opposed to the E_ChangeName
    // codes of the other refusals.
    if (const std::string broken = BrokenNameRule(name); !broken.empty())
        throw RequestError(400, "ChangeName: " + broken, static_cast<int32_t>(PacketError::ServerError));
    const bool renamed = account.GetAccountFlag(AccountFlag::Renamed);
    if (renamed) {
        if (!request.UseGem)
            throw refuse(E_ChangeName::AlreadyChanged, "the free change was used: the change costs gems");
        const auto& data = GetGameData();
        // Without the common table, or with a negative price in it, the change costs 0 gems, but
        // UseGem is still required.
        const int32_t price = data && data->CommonData ? std::max(data->CommonData->changeNameGem, 0) : 0;
        if (account.TotalGem < price)
            throw refuse(E_ChangeName::NotEnoughGem, std::to_string(price) + " gems needed, " +
                                                         std::to_string(account.TotalGem) + " held");
        account.TotalGem -= price;
    }
    // Naming an account without a name is not its change.
    if (!account.UserName.empty())
        account.SetAccountFlag(AccountFlag::Renamed, true);
    account.UserName = name;
    S_ChangeName reply;
    reply.ChangeName = account.UserName;
    reply.AccountFlags = account.AccountFlags;
    reply.TotalGem = account.TotalGem;
    return reply;
}

namespace {

AccountFaction& TutorialFaction(Account& account, Faction faction, const std::string& command)
{
    AccountFaction* part = account.GetFactionData(faction);
    if (!part)
        throw RequestError(400,
                           command + ": the account has no faction " +
                               std::string(OstrelLib::LEnum<Faction>::NameOf(faction).value_or("?")),
                           InvalidRequestCode);
    return *part;
}

}  // namespace

// TutorialPhaseStep packs the phase in the hundreds and the step below: 301 is phase 3, step 1,
// and 0 means the tutorial is over. The command completes a phase up to the current one, pays the
// current phase's crate and moves the value on.
S_Tutorial Tutorial(Account& account, const C_Tutorial& request)
{
    const std::string command = "Tutorial";
    const auto invalid = [&](const std::string& why) {
        return RequestError(400, command + ": " + why, InvalidRequestCode);
    };
    AccountFaction& part = TutorialFaction(account, request.Faction, command);
    const int32_t phase = request.CompletedPhase;
    if (phase < 1)
        throw invalid("phase " + std::to_string(phase) + " is no tutorial phase");
    const auto& data = GetGameData();
    const auto row = data->TutorialPhaseData.find(phase);
    if (row == data->TutorialPhaseData.end() || !row->second)
        throw invalid("no TutorialPhaseData row of phase " + std::to_string(phase));
    // Integer division leaves the phase: 301 / 100 is 3.
    const int32_t current = part.TutorialPhaseStep / 100;
    // Told apart from a low phase: with the tutorial over there is no current phase to compare
    // with, and the reason says so.
    if (part.TutorialPhaseStep <= 0)
        throw RequestError(400, command + ": the faction's tutorial is over",
                           static_cast<int32_t>(TutorialError::NotReached));
    if (phase > current)
        throw RequestError(400,
                           command + ": phase " + std::to_string(phase) + " is after the current phase " +
                               std::to_string(current),
                           static_cast<int32_t>(TutorialError::NotReached));
    // Only the current phase pays: an earlier one was paid when it was first completed.
    std::string crate;
    const std::string& grade = row->second->rewardBox;
    // A crate key is built only for the current phase with a grade in its row, and it is tested
    // before the step is changed. An empty `crate` below then means nothing to pay.
    if (phase == current && !grade.empty()) {
        crate = RewardBoxData::Key(part.ArenaNum, grade);
        if (!data->RewardBoxList.contains(crate))
            throw invalid("no crate \"" + crate + "\" of phase " + std::to_string(phase));
    }
    // The phase is the last one when the table has no row for the next number. Completing phase 3
    // stores 401 if row 4 exists and 0 otherwise.
    const bool last = !data->TutorialPhaseData.contains(phase + 1);
    part.TutorialPhaseStep = last ? 0 : (phase + 1) * 100 + 1;
    S_Tutorial reply;
    reply.Faction = request.Faction;
    reply.NextPhaseStep = part.TutorialPhaseStep;
    if (!crate.empty()) {
        const auto result = GrantBox(account, part, crate);
        reply.RewardBoxGrade = grade;
        reply.RewardGold = result->Gold;
    }
    reply.Account = std::make_shared<Account>(account);
    return reply;
}

// Sets the value that Tutorial reads as "over", so later completions are refused. No crate is paid
// for the phases left out.
S_TutorialSkip TutorialSkip(Account& account, const C_TutorialSkip& request)
{
    AccountFaction& part = TutorialFaction(account, request.Faction, "TutorialSkip");
    part.TutorialPhaseStep = 0;
    S_TutorialSkip reply;
    reply.Faction = request.Faction;
    reply.Account = std::make_shared<Account>(account);
    return reply;
}

// Marks the account and keeps its record; the reply still carries it with the flag set. Ending the
// account's other sessions is the registered handler's work, not this rule's.
S_LoadAccount DeleteAccount(Account& account)
{
    account.SetAccountFlag(AccountFlag::DeleteAccount, true);
    // The platform ids are let go, so that another account may be linked to them.
    account.PlatformIds.clear();
    account.SubPlatformIds.clear();
    S_LoadAccount reply;
    reply.Account = std::make_shared<Account>(account);
    return reply;
}

// Puts a skin on a card. The skin must belong to that card, and the inventory it is looked up in
// depends on the unit faction: a playable one keeps its skins in its own faction record, another
// one on the account.
S_ApplySkin ActivateSkin(Account& account, const C_ActivateSkin& request)
{
    const std::string command = "ActivateSkin";
    const std::string& id = request.CardId;
    // The request's unit faction has to agree with the card's prefix, because it selects the
    // inventory further down.
    if (!FindCard(id) || BattleUtil::GetUnitFactionPrefix(id) != request.Faction)
        throw Refusal(command + ": \"" + id + "\" is no card of unit faction " +
                      std::string(OstrelLib::LEnum<UnitFaction>::NameOf(request.Faction).value_or("?")));
    // Id 0 names no row of the skin table, so the table test is left out for it and the inventory
    // alone decides.
    if (request.SkinId != 0) {
        const auto& data = GetGameData();
        const SkinData* row = nullptr;
        if (data)
            if (const auto found = data->SkinData.find(request.SkinId); found != data->SkinData.end())
                row = found->second.get();
        if (!row || row->cardId != id)
            throw Refusal(command + ": skin " + std::to_string(request.SkinId) + " is no skin of " + id);
    }
    SkinInven* inven = nullptr;
    if (BattleUtil::IsPlayableFaction(request.Faction)) {
        AccountFaction& part = OpenedFaction(account, static_cast<Faction>(request.Faction), command);
        if (!part.SkinInven)
            part.SkinInven = std::make_shared<SkinInven>();
        inven = part.SkinInven.get();
    } else {
        inven = account.GetSkinInvenOrNull(request.Faction);
    }
    // Null for a unit faction whose skins the account has no inventory for; that and an inventory
    // that refuses the skin get the same answer.
    if (!inven || !inven->ActivateSkin(id, request.SkinId))
        throw Refusal(command + ": the account does not own skin " + std::to_string(request.SkinId));
    return {};
}

namespace {

// The cross-promotion row of a package, refused when the table has none or it is switched off.
const CrossPromotionData& PromotionRow(const std::string& package, const std::string& command)
{
    const auto& data = GetGameData();
    const CrossPromotionData* row = nullptr;
    if (data)
        if (const auto found = data->CrossPromotionData.find(package);
            found != data->CrossPromotionData.end())
            row = found->second.get();
    if (!row || !row->enable)
        throw Refusal(command + ": no promotion for the package \"" + package + "\"");
    return *row;
}

}  // namespace

S_CrossPromotion PromotionClick(Account& account, const C_CrossPromotion& request)
{
    // Called only for its refusal; the row itself is not needed for a click.
    PromotionRow(request.AppPackageName, "PromotionClick");
    // Has to run before the next line, which dereferences the account's promotion record without a
    // test. PromotionReward keeps the same order.
    CodePromotionInfo::OnLogin(account);
    account.CodePromotionInfo->ClickPromotionButton(request.AppPackageName);
    S_CrossPromotion reply;
    reply.Account = std::make_shared<Account>(account);
    return reply;
}

// Pays the reward of a promotion code. The table's reward text is read and judged first, so that a
// row without a usable reward is refused before the code is marked as used.
S_CrossPromotion PromotionReward(Account& account, const C_CrossPromotion& request)
{
    const std::string command = "PromotionReward";
    const CrossPromotionData& row = PromotionRow(request.AppPackageName, command);
    // "Gem|N" or "Gold|N", N a positive number; a row without one pays nothing and is refused.
    const std::string& reward = row.reward;
    // "Gem|50" splits into "Gem" and "50". Without a bar, substr(0, npos) makes the whole text the
    // kind and the amount stays empty, which from_chars rejects.
    const std::size_t bar = reward.find('|');
    const std::string kind = reward.substr(0, bar);
    const std::string amount = bar == std::string::npos ? std::string() : reward.substr(bar + 1);
    int32_t n = 0;
    const auto [end, error] = std::from_chars(amount.data(), amount.data() + amount.size(), n);
    if ((kind != "Gem" && kind != "Gold") || error != std::errc{} || end != amount.data() + amount.size() ||
        n <= 0)
        throw Refusal(command + ": the promotion of \"" + request.AppPackageName + "\" has no reward");
    CodePromotionInfo::OnLogin(account);
    // Tests the code and marks it rewarded in one call. A true result is the only way to the
    // payment below, so a code already rewarded cannot pay again.
    if (!account.CodePromotionInfo->SetPromotionRewarded(request.AppPackageName, request.PromotionCode))
        throw Refusal(command + ": the code is wrong or the account was rewarded already");
    int32_t& held = kind == "Gem" ? account.TotalGem : account.TotalGold;
    held = ClampToInt32(int64_t{held} + n);
    S_CrossPromotion reply;
    reply.Account = std::make_shared<Account>(account);
    return reply;
}

// Notes that the player watched an ad for the faction's open challenge. Nothing is entered or paid
// here: MatchChallenge later reads ViewAds from the run, asks no medals for it and plays the set
// meant for ad entries.
S_ViewAdsChallengeMode ViewAdsChallengeMode(Account& account, const C_ViewAdsChallengeMode& request)
{
    const std::string command = "ViewAdsChallengeMode";
    AccountFaction& part = OpenedFaction(account, request.Faction, command);
    const auto& data = GetGameData();
    const std::string& id = request.ChallengeId;
    if (!data || !data->ChallengeData.contains(id))
        throw Refusal(command + ": no challenge \"" + id + "\"");
    // Open now: the rotation's challenge of this week, inside its window.
    const ChallengeRotationInfo rotation =
        part.ChallengeRotationInfo ? *part.ChallengeRotationInfo : ChallengeRotationInfo{};
    // Both must hold: the rotation's next challenge is the one named, and its window is open. A
    // faction without rotation data is judged by an empty record, which is not stored.
    if (rotation.GetNextChallengeId(account.TimeZone) != id || !rotation.IsNeedRotation(account.TimeZone))
        throw Refusal(command + ": the challenge \"" + id + "\" is not open");
    if (!part.ChallengeInfo)
        part.ChallengeInfo = std::make_shared<ChallengeInfo>();
    // The index operator creates an empty run when the faction has none for this challenge yet.
    ChallengeInfo::ModeStatus& run = part.ChallengeInfo->ActiveMode[id];
    if (run.Entered())
        throw Refusal(command + ": the run of \"" + id + "\" is entered already");
    if (run.ViewAds)
        throw Refusal(command + ": the run of \"" + id + "\" has its ad entry already");
    run.ViewAds = true;
    S_ViewAdsChallengeMode reply;
    reply.Account = std::make_shared<Account>(account);
    return reply;
}

namespace {

RequestError ChallengeRefusal(const std::string& command, E_Challenge code, const std::string& reason)
{
    return RequestError(400, command + ": " + reason, static_cast<int32_t>(code));
}

// The tank-ace challenge row of `id`; null for another mode or no row.
const ChallengeData* DozadiRidRow(const std::string& id)
{
    const auto& data = GetGameData();
    if (!data)
        return nullptr;
    const auto row = data->ChallengeData.find(id);
    return row != data->ChallengeData.end() && row->second && row->second->mode == ChallengeMode::dozadiRid
               ? row->second.get()
               : nullptr;
}

// The faction's ace (an ArcadePlayerData row whose key holds the faction's name) fielding card `unitId`.
const ArcadePlayerData* FactionAce(Faction faction, const std::string& unitId)
{
    // An empty name has to be ruled out, since searching for an empty text succeeds in every key
    // and would match the first row with that unit.
    const auto& data = GetGameData();
    const std::string name(OstrelLib::LEnum<Faction>::NameOf(faction).value_or(""));
    if (!data || name.empty() || faction == Faction::none || unitId.empty())
        return nullptr;
    for (const auto& [key, row] : data->ArcadePlayerData)
        if (row && key.find(name) != std::string::npos && row->unitId == unitId)
            return row.get();
    return nullptr;
}

// The stored rotation names `id` and its window holds now, on the player's wall clock.
bool IsOpenNow(const std::shared_ptr<ChallengeRotationInfo>& rotation, const std::string& id,
               int32_t timeZone)
{
    if (!rotation || !rotation->IsOpen() || rotation->CurrChallengeId != id)
        return false;
    // The player's local time on the same seconds scale as the stored dates. The window includes
    // OpenDate and excludes CloseDate, so at the closing second the challenge is shut.
    const int32_t now = OstrelLib::LDateTime::DateTotalSec(OstrelLib::LDateTime::TimeZoneNow(timeZone));
    return rotation->OpenDate <= now && now < rotation->CloseDate;
}

int32_t LastArcadeRound()
{
    // The highest round number in the table, 0 without one; SaveDozadiRid uses it as the ceiling
    // for the wins a client reports.
    int32_t last = 0;
    if (const auto& data = GetGameData())
        for (const auto& row : data->ArcadeRoundData)
            if (row)
                last = std::max(last, row->round);
    return last;
}

// The index and medals of an entry's cost: one of the row's listed costs, or for an ad entry none, which
// plays for the first cost's rewards. Invalid for a cost the row does not list.
std::pair<int32_t, int32_t> EntryCost(const std::string& command, const ChallengeData& row, int32_t requested,
                                      bool adEntry)
{
    if (adEntry)
        return {0, 0};
    // The costs are a comma-separated list, and the position found matters as much as the cost:
    // with "1,3,5" a request for 3 gives position 1 and 3 medals. The position is stored with the
    // run and later selects its reward table.
    const std::vector<int32_t> costs = IntArrayParser::ParseCSV(row.enterCostChallengeMedal);
    const auto listed = std::ranges::find(costs, requested);
    if (listed == costs.end())
        throw ChallengeRefusal(command, E_Challenge::Invalid,
                               std::to_string(requested) + " medals is no cost of \"" + row.id + "\" (" +
                                   row.enterCostChallengeMedal + ")");
    return {static_cast<int32_t>(listed - costs.begin()), *listed};
}

}  // namespace

// Enters a run of the tank-ace challenge, for medals or for an ad. The tests run from faction and
// window over cost and card to the state of the run; taking the medals is the last of them, as it
// changes the account when it succeeds.
S_EnterDozadiRid EnterDozadiRid(Account& account, const C_EnterDozadiRid& request)
{
    const std::string command = "EnterDozadiRid";
    const std::string& id = request.ChallengeId;
    AccountFaction* part = account.GetFactionData(request.Faction);
    if (!part)
        throw ChallengeRefusal(
            command, E_Challenge::NoFactData,
            "the account has no faction " +
                std::string(OstrelLib::LEnum<Faction>::NameOf(request.Faction).value_or("?")));
    const ChallengeData* row = DozadiRidRow(id);
    if (!row || !IsOpenNow(part->ChallengeRotationInfo, id, account.TimeZone))
        throw ChallengeRefusal(command, E_Challenge::NotCorrectTime,
                               "\"" + id + "\" is not the faction's open tank-ace challenge");
    const auto [costIndex, cost] = EntryCost(command, *row, request.UseChallengeMedal, request.WatchAd);
    // The unit must be an ace the table lists for this faction and also a card the account owns.
    if (!FactionAce(request.Faction, request.UnitId) || !account.HasCard(request.UnitId))
        throw ChallengeRefusal(command, E_Challenge::Invalid,
                               "\"" + request.UnitId + "\" is no owned ace card of the faction");
    if (!part->ChallengeInfo)
        part->ChallengeInfo = std::make_shared<ChallengeInfo>();
    ChallengeInfo::ModeStatus& run = part->ChallengeInfo->ActiveMode[id];
    if (run.Entered())
        throw ChallengeRefusal(command, E_Challenge::EnterLimit,
                               "the run of \"" + id + "\" is entered already");
    // A run gets one ad entry; the flag stays until the run is cleared, so a second ad is refused
    // while an entry for medals is still judged by the other tests.
    if (request.WatchAd && run.ViewAds)
        throw ChallengeRefusal(command, E_Challenge::EnterLimit,
                               "the run of \"" + id + "\" has its ad entry already");
    // Takes the medals and returns true, or returns false with too few held. For an ad entry the
    // cost is 0.
    if (!part->ChallengeInfo->UseChallngeMedal(cost))
        throw ChallengeRefusal(command, E_Challenge::NotEnoughChallengeMedal,
                               std::to_string(cost) + " medals needed, " +
                                   std::to_string(part->ChallengeInfo->ChallengeMedal) + " held");
    run.TryEnter();
    // Kept with the run because the reward is settled in a later command: SaveDozadiRid and
    // PayChallenge choose the reward table by this position.
    run.CostIndex = costIndex;
    run.ViewAds = request.WatchAd;
    S_EnterDozadiRid reply;
    reply.Account = std::make_shared<Account>(account);
    reply.WatchAd = request.WatchAd;
    return reply;
}

// Records the result of an entered tank-ace run: the wins become a step of the reward table, and
// the reward named there waits in the run. Nothing is paid here; "TakeDozadiRid" does that.
S_SaveDozadiRid SaveDozadiRid(Account& account, const C_SaveDozadiRid& request)
{
    const std::string command = "SaveDozadiRid";
    const std::string& id = request.ChallengeId;
    AccountFaction* part = account.GetFactionData(request.Faction);
    const ChallengeData* row = DozadiRidRow(id);
    ChallengeInfo::ModeStatus* run = nullptr;
    // Searched with find and not the index operator, so that a request for an unknown run does not
    // create one.
    if (part && part->ChallengeInfo)
        if (auto found = part->ChallengeInfo->ActiveMode.find(id);
            found != part->ChallengeInfo->ActiveMode.end())
            run = &found.value();
    if (!row || !run || !run->Entered())
        throw ChallengeRefusal(command, E_Challenge::Invalid,
                               "no entered tank-ace run of \"" + id + "\" in the faction");
    // The reward table of the entry's cost (the status's CostIndex; the request's is not used).
    const auto& data = GetGameData();
    // The reward ids are a comma-separated list that runs parallel to the entry costs: CostIndex 1
    // selects the second table. A position outside the list ends in the refusal below.
    const std::vector<std::string> tables = OstrelLib::LExtenstion::ParseCSV(row->rewardId);
    const auto table = run->CostIndex >= 0 && static_cast<std::size_t>(run->CostIndex) < tables.size()
                           ? data->ChallengeRewardData.find(tables[static_cast<std::size_t>(run->CostIndex)])
                           : data->ChallengeRewardData.end();
    if (table == data->ChallengeRewardData.end() || !table->second)
        throw ChallengeRefusal(command, E_Challenge::Datasheet,
                               "\"" + id + "\" has no reward table for cost " +
                                   std::to_string(run->CostIndex));
    // The client reports its wins, so the number is held between 0 and the last round of the table
    // before it is used as a position.
    const int32_t step = std::clamp(request.WinCount, 0, LastArcadeRound());
    const std::vector<std::string>& steps = table->second->rewardValue;
    // A step beyond the table's values records an empty reward. The run is completed all the same,
    // and PayChallenge then answers that it has nothing to take.
    run->RewardValue =
        static_cast<std::size_t>(step) < steps.size() ? steps[static_cast<std::size_t>(step)] : "";
    run->FixCompleted();
    return S_SaveDozadiRid{};
}

// ---- Crates

namespace {

const ShopCommonData* ShopCommon()
{
    const auto& data = GetGameData();
    return data ? data->ShopCommonData.get() : nullptr;
}

const RewardBoxData* BoxRow(const std::string& key)
{
    const auto& data = GetGameData();
    if (!data)
        return nullptr;
    const auto found = data->RewardBoxList.find(key);
    return found == data->RewardBoxList.end() ? nullptr : found->second.get();
}

// A uniform draw within [min, max] (max below min counts as min).
int32_t DrawInRange(const MinMaxRange& range)
{
    return range.max <= range.min ? range.min : OstrelLib::LRandom::RandInt(range.min, range.max);
}

// The copies of one rarity and the cards they may be.
struct CardPile
{
    // The number of copies in this pile, over its cards together.
    int32_t Count = 0;
    std::vector<std::shared_ptr<CardData>> Pool;
    // How many different cards the copies are spread over; 0 until DrawBox finds the pile has both
    // copies and cards.
    int32_t Kinds = 0;
};

// The piles' copies dealt to distinct cards of their pools: `Kinds` cards each (at most its copies and
// its pool), one copy each and the rest at random; a draft pile's keys pair two cards of the pool.
void DealCards(std::vector<CardPile>& piles, bool draft, tsl::ordered_map<std::string, int32_t>& cards)
{
    // With 10 copies, 3 kinds and a pool of 8, three cards get one copy each and the other 7
    // copies fall on them at random. The single copy given first ensures that no dealt card ends
    // with none.
    for (CardPile& pile : piles) {
        if (pile.Count <= 0 || pile.Pool.empty())
            continue;
        const int32_t pool = static_cast<int32_t>(pile.Pool.size());
        // A draft needs two cards for each key, so it can use at most half the pool. The inner max
        // keeps the upper bound at 1 or more, because std::clamp requires its bounds in order.
        const int32_t kinds =
            std::clamp(std::min(pile.Kinds, pile.Count), 1, draft ? std::max(1, pool / 2) : pool);
        // Only the leading cards of the pool are used, one for each kind or two for a draft, so
        // the shuffle is asked for no more than these.
        OstrelLib::LRandom::Shuffle(pile.Pool, std::min(pool, draft ? kinds * 2 : kinds));
        std::vector<int32_t> counts(static_cast<std::size_t>(kinds), 1);
        for (int32_t left = pile.Count - kinds; left > 0; --left)
            ++counts[static_cast<std::size_t>(OstrelLib::LRandom::RandIndex(kinds))];
        for (int32_t i = 0; i < kinds; ++i) {
            std::string key;
            // A draft key joins two cards as "a|b", of which DraftSelect keeps one. A pool of a
            // single card gives a key without a bar, which stands for that card alone.
            if (draft) {
                const std::size_t a = static_cast<std::size_t>(2 * i);
                key = pile.Pool[a]->id;
                if (a + 1 < pile.Pool.size())
                    key += "|" + pile.Pool[a + 1]->id;
            } else {
                key = pile.Pool[static_cast<std::size_t>(i)]->id;
            }
            cards[key] += counts[static_cast<std::size_t>(i)];
        }
    }
}

// The skin of the first skinProb draw (a percentage) that hits, from its SkinSetData set, of the
// faction's cards: 0 when none hits.
int32_t DrawSkin(const RewardBoxData& row, Faction faction)
{
    const auto& data = GetGameData();
    if (!data)
        return 0;
    std::vector<std::string> cards;
    for (const auto& card : BattleUtil::GetFactionCards(faction))
        cards.push_back(card->id);
    // Chances and sets are parallel lists, walked as far as the shorter one. A hit whose set has
    // no skin for this faction does not end the search; the next chance is still tried.
    for (std::size_t i = 0; i < row.skinProb.size() && i < row.skinSet.size(); ++i) {
        // The table gives a percentage and Dice takes a fraction: 5 becomes 0.05.
        if (!OstrelLib::LRandom::Dice(row.skinProb[i] / 100.0f))
            continue;
        const auto set = data->SkinSetData.find(row.skinSet[i]);
        if (set == data->SkinSetData.end() || !set->second)
            continue;
        std::vector<int32_t> skins;
        for (const std::string& text : set->second->skin) {
            int32_t id = 0;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
            if (error != std::errc{} || end != text.data() + text.size())
                continue;
            // A skin qualifies only with a table row, which DrawBox relies on when it looks up the
            // skin's gem value, and only when its card is one of the faction's.
            const auto skin = data->SkinData.find(id);
            if (skin != data->SkinData.end() && skin->second &&
                std::ranges::find(cards, skin->second->cardId) != cards.end())
                skins.push_back(id);
        }
        if (!skins.empty())
            return skins[static_cast<std::size_t>(
                OstrelLib::LRandom::RandIndex(static_cast<int32_t>(skins.size())))];
    }
    return 0;
}

// The highest arena of the cards a crate gives: its row's, or the faction's own for a crate of arena
// none.
ArenaType CrateArena(const RewardBoxData& row, const AccountFaction& part)
{
    return row.arena == ArenaType::none || row.arena == ArenaType::now ? part.ArenaNum : row.arena;
}

bool IsIdTaken(const Account& account, uint32_t id)
{
    // 0 counts as taken, so a crate does not end up with it; otherwise an id is taken by the last
    // result or by a crate in the queue. ConfirmReward and TakePending tell crates apart by these
    // ids.
    if (id == 0 || (account.LastBoxResult && account.LastBoxResult->UniqueId == id))
        return true;
    return account.PendingRewardBox &&
           std::ranges::any_of(*account.PendingRewardBox,
                               [id](const auto& pending) { return pending && pending->UniqueId == id; });
}

}  // namespace

// Rolls a crate's contents without changing the account: gold, medals, cards and perhaps a skin go
// into a new result. GrantBox decides whether it is paid or waits. The copies are first split over
// the four rarities, then over cards within each rarity.
std::shared_ptr<RewardBoxTakeResult> DrawBox(const Account& account, const AccountFaction& part,
                                             const std::string& boxKey)
{
    const RewardBoxData* row = BoxRow(boxKey);
    if (!row)
        throw Refusal("no crate row \"" + boxKey + "\"");
    auto result = std::make_shared<RewardBoxTakeResult>();
    while (IsIdTaken(account, result->UniqueId))
        result->UniqueId = OstrelLib::LRandom::RandUInt();
    result->Faction = part.Faction;
    result->Key = boxKey;
    result->IsDraft = row->isDraft;
    result->IsChoice = !row->isDraft && row->choiceCount > 0;
    result->ChoiceCount = result->IsChoice ? row->choiceCount : 0;
    // A second draw is offered only for a crate without a draft or choice of its own, and only to
    // a faction with a Torka pass.
    result->Reopen = !result->IsDraft && !result->IsChoice && part.HaveTorkaPass();
    result->Gold = std::max(0, DrawInRange(row->gold));
    result->ChallengeMedal = std::max(0, DrawInRange(row->challengeMedal));

    // Rare, elite and epic counts within their ranges, the minimums first; the rest is common.
    const ArenaType arena = CrateArena(*row, part);
    // In the order of the piles: position 0 is common and takes what the other three leave.
    const CardRarity rarities[] = {CardRarity::common, CardRarity::rare, CardRarity::elite, CardRarity::epic};
    std::vector<CardPile> piles(4);
    for (std::size_t r = 0; r < 4; ++r)
        piles[r].Pool = BattleUtil::GetFactionCards(part.Faction, arena, rarities[r]);
    const int32_t total = std::max(0, row->totalCardCount);
    int32_t left = total;
    // First pass, the minimums, before anything is drawn at random, so that a lucky rare draw
    // cannot use up the copies an elite or epic minimum needs. The table's ranges start at rare,
    // hence the r - 1.
    for (std::size_t r = 1; r < 4; ++r) {
        const MinMaxRange range = r - 1 < row->fixOpen.size() ? row->fixOpen[r - 1] : MinMaxRange{};
        piles[r].Count = std::clamp(range.min, 0, left);
        left -= piles[r].Count;
    }
    for (std::size_t r = 1; r < 4; ++r) {
        const MinMaxRange range = r - 1 < row->fixOpen.size() ? row->fixOpen[r - 1] : MinMaxRange{};
        // Second pass: the count is drawn from the whole range, and what it has beyond the minimum
        // is added as far as copies remain. With 10 copies and ranges 2 to 4, 1 to 1 and 0 to 1,
        // the first pass leaves 7; draws of 3, 1 and 0 add one rare, and 6 common remain.
        const int32_t extra = std::clamp(DrawInRange(range) - piles[r].Count, 0, left);
        piles[r].Count += extra;
        left -= extra;
        // A rarity without a card in this arena gives its copies back, so that they go to a later
        // rarity or to the common pile instead of being lost.
        if (piles[r].Pool.empty()) {
            left += piles[r].Count;
            piles[r].Count = 0;
        }
    }
    piles[0].Count = left;
    int32_t present = 0;
    for (CardPile& pile : piles)
        if (pile.Count > 0 && !pile.Pool.empty()) {
            pile.Kinds = 1;
            ++present;
        }
    // Further cards to the largest pile.
    const auto largest = std::ranges::max_element(piles, {}, &CardPile::Count);
    // With cardOpenCount 5 and three piles present, each has one card and the largest pile gets
    // the other 2, making 3. When the largest pile has no cards to give, its Kinds is still 0 and
    // nothing is added.
    if (largest != piles.end() && largest->Kinds > 0)
        largest->Kinds += std::max(0, row->cardOpenCount - present);
    DealCards(piles, row->isDraft, result->Cards);

    // A skin the account owns already stays in the result but is given a gem value; PayBox then
    // pays the gems instead of the skin.
    if ((result->SkinId = DrawSkin(*row, part.Faction)) != 0 &&
        account.HaveSkin(result->SkinId, part.Faction)) {
        const auto& data = GetGameData();
        result->SkinGem = std::max(0, data->SkinData.find(result->SkinId)->second->gem);
    }
    return result;
}

// Puts copies of one card into the right inventory and returns the gold AddInvenCard reports for
// copies over the limit. BuyCardShop uses it too, for cards sold without a crate.
int32_t PayCard(Account& account, AccountFaction& part, const std::string& card, int32_t count)
{
    // A card of a unit faction that is not playable goes to a shared inventory, which has to exist
    // before AddInvenCard is called.
    const UnitFaction unit = BattleUtil::GetUnitFactionPrefix(card);
    if (unit != UnitFaction::none && !BattleUtil::IsPlayableFaction(unit) &&
        !account.GetSharedCardUnitFactionOrNull(unit))
        account.SharedUnitFactions[unit] = std::make_shared<SharedCardUnitFaction>(unit);
    int32_t overGold = 0;
    part.AddInvenCard(account, card, count, overGold, false);
    return overGold;
}

// Moves a result's contents to the account. It has no memory of having paid, so a caller must call
// it once per crate: GrantBox for a crate that does not wait, the others after taking the crate
// off the queue.
void PayBox(Account& account, RewardBoxTakeResult& result)
{
    account.TotalGold = ClampToInt32(int64_t{account.TotalGold} + result.Gold);
    account.TotalGem = ClampToInt32(int64_t{account.TotalGem} + result.Gem);
    AccountFaction* part = account.GetFactionData(result.Faction);
    // Gold and gems belong to the account and are paid above; medals, cards and skins are skipped
    // for a faction the account does not hold.
    if (!part)
        return;
    if (result.ChallengeMedal > 0) {
        if (!part->ChallengeInfo)
            part->ChallengeInfo = std::make_shared<ChallengeInfo>();
        part->ChallengeInfo->ChallengeMedal =
            ClampToInt32(int64_t{part->ChallengeInfo->ChallengeMedal} + result.ChallengeMedal);
    }
    for (const auto& [card, count] : result.Cards) {
        const int32_t overGold = PayCard(account, *part, card, count);
        if (overGold > 0) {
            // Written into the result itself, which is why the caller's reply shows the surplus
            // gold of each card after this call.
            result.OverGolds[card] += overGold;
            result.TotalOverGold += overGold;
        }
    }
    if (result.SkinId == 0)
        return;
    // A gem value marks a skin that was owned when the crate was drawn: the gems replace it.
    if (result.SkinGem > 0)
        account.TotalGem = ClampToInt32(int64_t{account.TotalGem} + result.SkinGem);
    else
        account.AddSkin(result.SkinId);
}

// The common way to give a crate. One that needs a decision, a draft, a choice or a possible
// second draw, goes to the queue unpaid; another is paid at once. In both cases it becomes
// LastBoxResult and is returned, so a returned result is not proof that its contents were paid. An
// unknown key throws in DrawBox before the account is changed.
std::shared_ptr<RewardBoxTakeResult> GrantBox(Account& account, AccountFaction& part,
                                              const std::string& boxKey)
{
    auto result = DrawBox(account, part, boxKey);
    if (result->IsDraft || result->IsChoice || result->Reopen)
        account.EnqueueTakeResult(result);
    else
        PayBox(account, *result);
    account.LastBoxResult = result;
    return result;
}

namespace {

using PendingBoxes = std::vector<std::shared_ptr<RewardBoxTakeResult>>;

// The place in PendingRewardBox of the first pending crate that `kind` accepts; none without one.
template <class Kind> std::optional<PendingBoxes::iterator> FindPending(Account& account, Kind kind)
{
    // The queue's order decides when several crates qualify. The iterator returned is good only
    // until the queue is changed, so callers take the crate off or read it first.
    if (!account.PendingRewardBox)
        return std::nullopt;
    auto& pending = *account.PendingRewardBox;
    const auto found = std::ranges::find_if(
        pending, [&](const std::shared_ptr<RewardBoxTakeResult>& box) { return box && kind(*box); });
    if (found == pending.end())
        return std::nullopt;
    return found;
}

// Takes a pending crate off the queue, with a LastBoxResult of the same crate; the crate removed.
std::shared_ptr<RewardBoxTakeResult> TakePending(Account& account, PendingBoxes::iterator crate)
{
    // Copied out before the erase invalidates the iterator. The caller then holds the crate and
    // pays it.
    std::shared_ptr<RewardBoxTakeResult> box = *crate;
    account.PendingRewardBox->erase(crate);
    if (account.LastBoxResult && account.LastBoxResult->UniqueId == box->UniqueId)
        account.LastBoxResult = nullptr;
    return box;
}

}  // namespace

// Serves two requests for the first choice crate of the queue: a card id swaps that card for
// another of the same rarity, and "end" pays the crate as it stands. Swaps change the waiting
// crate only; the inventory sees none of it until the end.
S_ChoiceSelect ChoiceSelect(Account& account, const C_ChoiceSelect& request)
{
    const auto found = FindPending(account, [](const RewardBoxTakeResult& box) { return box.IsChoice; });
    if (!found)
        throw Refusal("ChoiceSelect: no choice crate is pending");
    // Through the optional and the iterator to the shared pointer's crate.
    RewardBoxTakeResult& box = ***found;
    S_ChoiceSelect reply;
    if (request.SourceCard == "end") {
        // Read before the crate is taken and paid, because `box` refers to an object the queue may
        // be the last to hold.
        reply.ChoiceCount = box.ChoiceCount;
        PayBox(account, *TakePending(account, *found));
        reply.Account = std::make_shared<Account>(account);
        return reply;
    }
    const std::string& source = request.SourceCard;
    // With the swaps used up the crate still waits; "end" remains possible.
    if (box.ChoiceCount <= 0)
        throw Refusal("ChoiceSelect: no swap is left in crate \"" + box.Key + "\"");
    const auto given = box.Cards.find(source);
    const CardData* card = FindCard(source);
    if (given == box.Cards.end() || !card)
        throw Refusal("ChoiceSelect: crate \"" + box.Key + "\" holds no card \"" + source + "\"");
    const RewardBoxData* row = BoxRow(box.Key);
    const AccountFaction* part = account.GetFactionData(box.Faction);
    if (!row || !part)
        throw Refusal("ChoiceSelect: crate \"" + box.Key + "\" has no row or faction to draw from");
    std::vector<std::shared_ptr<CardData>> pool =
        BattleUtil::GetFactionCards(box.Faction, CrateArena(*row, *part), card->rarity);
    // Cards already in the crate are left out, the given one among them, so a swap brings a
    // different card and two entries cannot fall together.
    std::erase_if(pool, [&](const std::shared_ptr<CardData>& other) {
        return !other || box.Cards.contains(other->id);
    });
    if (pool.empty())
        throw Refusal("ChoiceSelect: crate \"" + box.Key + "\" has no other " +
                      std::string(OstrelLib::LEnum<CardRarity>::NameOf(card->rarity).value_or("?")) +
                      " card for \"" + source + "\"");
    const std::string drawn =
        pool[static_cast<std::size_t>(OstrelLib::LRandom::RandIndex(static_cast<int32_t>(pool.size())))]->id;
    // Kept before the erase, after which `given` is no longer valid. The new card takes over the
    // same number of copies.
    const int32_t copies = given->second;
    box.Cards.erase(given);
    box.Cards[drawn] = copies;
    --box.ChoiceCount;
    reply.ChoiceCount = box.ChoiceCount;
    reply.ResultCard = drawn;
    reply.Account = std::make_shared<Account>(account);
    return reply;
}

// Settles the first draft crate: one card of each pair is kept, the crate's cards are replaced by
// the kept ones, and it is paid. The entire selection is tested first, so an unknown key leaves
// the crate waiting.
S_DraftSelect DraftSelect(Account& account, const C_DraftSelect& request)
{
    const auto found = FindPending(account, [](const RewardBoxTakeResult& box) { return box.IsDraft; });
    if (!found)
        throw Refusal("DraftSelect: no draft crate is pending");
    const RewardBoxTakeResult& box = ***found;
    for (const auto& [key, picked] : request.Selection)
        if (!box.Cards.contains(key))
            throw Refusal("DraftSelect: $.Selection: \"" + key + "\" is no card of draft crate \"" + box.Key +
                          "\"");
    tsl::ordered_map<std::string, int32_t> chosen;
    for (const auto& [key, copies] : box.Cards) {
        const std::size_t bar = key.find('|');
        const auto pick = request.Selection.find(key);
        // For the key "a|b" the value true keeps b; false keeps a, and so does a pair the
        // selection does not mention. A key without a bar has one card, which is kept either way.
        const bool second = pick != request.Selection.end() && pick->second;
        chosen[bar == std::string::npos ? key : second ? key.substr(bar + 1) : key.substr(0, bar)] += copies;
    }
    // The pointer keeps the crate alive after it left the queue; its cards are then exchanged for
    // the chosen ones before paying, so that PayBox meets single card ids and no pairs.
    const std::shared_ptr<RewardBoxTakeResult> settled = TakePending(account, *found);
    settled->Cards = std::move(chosen);
    PayBox(account, *settled);
    S_DraftSelect reply;
    reply.Account = std::make_shared<Account>(account);
    return reply;
}

// Decides a re-openable crate: with NoReopen it is paid as drawn, otherwise it is replaced by a
// new draw. The new draw is not paid here; it stays in the queue for FetchReward.
S_ReopenBox ReopenBox(Account& account, const C_ReopenBox& request)
{
    const auto found = FindPending(
        account, [&](const RewardBoxTakeResult& box) { return box.Reopen && box.Key == request.BoxKey; });
    if (!found)
        throw Refusal("ReopenBox: no re-openable crate \"" + request.BoxKey + "\" is pending");
    if (request.NoReopen) {
        PayBox(account, *TakePending(account, *found));
    } else {
        AccountFaction* part = account.GetFactionData((**found)->Faction);
        if (!part)
            throw Refusal("ReopenBox: crate \"" + request.BoxKey + "\" is of no faction of the account");
        // Drawn while the old crate is still in the queue, so the new one cannot get the same id,
        // and a draw that throws leaves the old crate in place.
        std::shared_ptr<RewardBoxTakeResult> redrawn = DrawBox(account, *part, request.BoxKey);
        // Cleared, so that the second draw is final and FetchReward pays it like a plain crate.
        redrawn->Reopen = false;
        // Kept as an offset because the erase in TakePending invalidates the iterator; the new
        // crate goes back to the same place in the queue.
        const auto at = *found - account.PendingRewardBox->begin();
        TakePending(account, *found);
        account.PendingRewardBox->insert(account.PendingRewardBox->begin() + at, std::move(redrawn));
    }
    S_ReopenBox reply;
    reply.Account = std::make_shared<Account>(account);
    return reply;
}

// Brings the faction's crate slots in line with the crate-time event: shortened while it runs,
// restored once it is over. A faction without such an event among its own, or without slots, is
// left alone.
void ApplyBoxTimeEvent(const Account& account, AccountFaction& part)
{
    const auto event = part.EventInfo.QueryByEventType(EventModeType::boxOpenTime);
    if (!event || !part.RewardBoxInfo)
        return;
    std::vector<std::shared_ptr<RewardBoxInfo::Box>>& boxes = part.RewardBoxInfo->BoxList;
    if (EventInfo::IsProgress(*event, account.TimeZone, 0)) {
        const auto value = part.EventInfo.GetValue(EventModeType::boxOpenTime);
        if (!value || !std::holds_alternative<float>(*value))
            return;
        for (const auto& box : boxes)
            if (box)
                box->ReduceTimeByEvent(std::get<float>(*value));
        return;
    }
    for (const auto& box : boxes) {
        if (!box)
            continue;
        // The time is stored as minus the seconds still needed while a crate is locked, and as the
        // clock time of opening once it is started. Restoring a locked crate with an unlockTime of
        // 10800 therefore stores -10800; a crate already opening keeps its time.
        if (const RewardBoxData* row = BoxRow(box->BoxKey); row && box->IsLocked())
            box->TimeToOpen = ClampToInt32(-int64_t{row->unlockTime});
        // Cleared for started crates too, so that the mark of an ended event does not stay on
        // them.
        box->reduceTimeByEvent = false;
    }
}

namespace {

// The faction of a crate command, with its slots brought to the crate-time event.
AccountFaction& CrateFaction(Account& account, Faction faction, const std::string& command)
{
    // The entry of the slot commands: slots are adjusted to the event before a time is read or a
    // price is worked out from it.
    AccountFaction& part = OpenedFaction(account, faction, command);
    ApplyBoxTimeEvent(account, part);
    return part;
}

// The crate of slot `index`, refused for a slot outside 0 to 3, an empty one or one without a crate row.
RewardBoxInfo::Box& SlotBox(AccountFaction& part, int32_t index, const std::string& command)
{
    // The bounds are tested before the slot is looked at, against both the fixed maximum and the
    // list's real length.
    if (index < 0 || index >= RewardBoxInfo::MaxBoxCount || !part.RewardBoxInfo ||
        static_cast<std::size_t>(index) >= part.RewardBoxInfo->BoxList.size() ||
        !part.RewardBoxInfo->BoxList[static_cast<std::size_t>(index)])
        throw Refusal(command + ": no crate in slot " + std::to_string(index));
    RewardBoxInfo::Box& box = *part.RewardBoxInfo->BoxList[static_cast<std::size_t>(index)];
    // Ensures that the crate can be granted and its row read; TakeVictoryReward dereferences the
    // row later without another test.
    if (!BoxRow(box.BoxKey))
        throw Refusal(command + ": no crate row \"" + box.BoxKey + "\" for slot " + std::to_string(index));
    return box;
}

// The slot's crate granted and the slot emptied.
std::shared_ptr<RewardBoxTakeResult> TakeSlot(Account& account, AccountFaction& part, int32_t index)
{
    // The index must have passed SlotBox. The crate is granted before the slot is emptied, so a
    // draw that throws leaves it in its slot.
    const std::string key = part.RewardBoxInfo->BoxList[static_cast<std::size_t>(index)]->BoxKey;
    auto result = GrantBox(account, part, key);
    part.RewardBoxInfo->BoxList[static_cast<std::size_t>(index)] = nullptr;
    return result;
}

S_TakeReward TakeReply(const Account& account, std::shared_ptr<RewardBoxTakeResult> result)
{
    S_TakeReward reply;
    reply.Account = std::make_shared<Account>(account);
    reply.TakeResult = std::move(result);
    return reply;
}

void NeedCommanderPass(const AccountFaction& part, const std::string& command)
{
    if (!part.HasCommanderPass())
        throw Refusal(command + ": " + FactionName(part.Faction) + " has no valid commander pass");
}

// One crate ad counted against the daily limit on the player's local date, and the crate of the slot
// shortened by adsUnlockHour hours. True when no more than that was left: the crate is then done.
bool WatchCrateAd(Account& account, AccountFaction& part, int32_t index, const std::string& command)
{
    // Tested first, so that an ad for an empty slot is not counted against the day.
    RewardBoxInfo::Box& box = SlotBox(part, index, command);
    const ShopCommonData* shop = ShopCommon();
    const int32_t limit = shop ? shop->adsCountDaily : 0;
    // Counts the ad and refuses in one call; the day is the player's local date. Without the shop
    // table the limit is 0.
    if (!DailyCounter::ConditionalIncrement(part.AdsViewCount, 1,
                                            OstrelLib::LDateTime::TimeZoneDateNum(account.TimeZone), limit))
        throw Refusal(command + ": the " + std::to_string(limit) + " crate ads of the day are watched");
    const int64_t shorten = int64_t{shop->adsUnlockHour} * 3600;
    // With adsUnlockHour 1 a crate that has 3000 seconds left is done, one with 5000 is shortened
    // to 1400. The caller decides what to do with a finished crate.
    if (box.GetRemainTimeForOpen() <= shorten)
        return true;
    // The sign follows the two ways of storing the time. A locked crate at -10800 goes up to
    // -7200, closer to 0; for one being opened the opening time moves 3600 seconds earlier.
    box.TimeToOpen = ClampToInt32(int64_t{box.TimeToOpen} + (box.IsLocked() ? shorten : -shorten));
    return false;
}

}  // namespace

// Takes the crate of a slot: free once its time has run out, otherwise for gems when the request
// allows it. The price depends on the time left, so an opening crate gets cheaper as it waits.
S_TakeReward TakeVictoryReward(Account& account, const C_TakeVictoryReward& request)
{
    const std::string command = "TakeVictoryReward";
    AccountFaction& part = CrateFaction(account, request.Faction, command);
    RewardBoxInfo::Box& box = SlotBox(part, request.BoxIndex, command);
    if (!box.IsOpenCompleted()) {
        if (!request.UseGem)
            throw Refusal(command + ": the crate of slot " + std::to_string(request.BoxIndex) + " is " +
                          box.Status());
        // The time left is capped at the crate row's own unlock time, so the price does not exceed
        // that of a full wait.
        const int32_t remain = std::min(box.GetRemainTimeForOpen(), BoxRow(box.BoxKey)->unlockTime);
        const int32_t price = RewardBoxInfo::GetNeededGemForImmediateOpen(remain);
        if (account.TotalGem < price)
            throw RequestError(400,
                               command + ": " + std::to_string(price) + " gems needed, " +
                                   std::to_string(account.TotalGem) + " held",
                               static_cast<int32_t>(TakeRewardError::NotEnoughGem));
        // Paid before TakeSlot, so that gems out of the crate itself do not count towards the
        // price.
        account.TotalGem -= price;
    }
    return TakeReply(account, TakeSlot(account, part, request.BoxIndex));
}

// Takes a slot's crate at once for one of the pass's chest keys, whatever time is left on it.
S_TakeReward TakeVictoryRewardCommanderPass(Account& account, const C_TakeVictoryRewardCommanderPass& request)
{
    const std::string command = "TakeVictoryRewardCommanderPass";
    AccountFaction& part = CrateFaction(account, request.Faction, command);
    NeedCommanderPass(part, command);
    // Called for its refusals alone; it must come before the key is spent.
    SlotBox(part, request.BoxIndex, command);
    if (part.CommanderPass->RemainedChestKeyCount <= 0)
        throw Refusal(command + ": no chest key is left");
    --part.CommanderPass->RemainedChestKeyCount;
    return TakeReply(account, TakeSlot(account, part, request.BoxIndex));
}

// Gives the free crate when its timer allows one. The timer is changed on a copy, which is written
// back only after the crate was granted: a missing crate row throws in GrantBox, and the free
// crate is then still there to take.
S_TakeReward TakeFreeBoxReward(Account& account, const C_TakeFreeReward& request)
{
    const std::string command = "TakeFreeBoxReward";
    AccountFaction& part = OpenedFaction(account, request.Faction, command);
    if (!part.FreeBoxInfo)
        part.FreeBoxInfo = std::make_shared<FreeBoxInfo>();
    FreeBoxInfo timer = *part.FreeBoxInfo;
    const std::optional<std::string> grade = timer.TakeBox();
    if (!grade)
        throw Refusal(command + ": no free crate is ready");
    auto result = GrantBox(account, part, RewardBoxData::Key(part.ArenaNum, *grade));
    *part.FreeBoxInfo = timer;
    return TakeReply(account, std::move(result));
}

// Gives the crate of a full medal box. As with the free crate, the medals are taken from a copy
// that is stored after the grant, so a failed draw does not cost them. The Torka pass is passed on
// to TakeBox.
S_TakeReward TakeMedalBoxReward(Account& account, const C_TakeMedalReward& request)
{
    const std::string command = "TakeMedalBoxReward";
    AccountFaction& part = OpenedFaction(account, request.Faction, command);
    if (!part.MedalBoxInfo)
        part.MedalBoxInfo = std::make_shared<MedalBoxInfo>(account.TimeZone);
    MedalBoxInfo medals = *part.MedalBoxInfo;
    const std::optional<std::string> grade = medals.TakeBox(part.HaveTorkaPass());
    if (!grade)
        throw Refusal(command + ": no medal crate is full");
    // A medal-reward-change event in progress names the grade instead.
    const std::string eventGrade = BattleUtil::QueryMedalChangeEventGrade(account.TimeZone).value_or(*grade);
    auto result = GrantBox(account, part, RewardBoxData::Key(part.ArenaNum, eventGrade));
    *part.MedalBoxInfo = medals;
    return TakeReply(account, std::move(result));
}

// Starts the opening of a locked crate. One crate of a faction opens at a time, so the command is
// refused while another is running.
S_OpenVictoryRewardBox OpenVictoryRewardBox(Account& account, const C_OpenVictoryRewardBox& request)
{
    const std::string command = "OpenVictoryRewardBox";
    AccountFaction& part = CrateFaction(account, request.Faction, command);
    RewardBoxInfo::Box& box = SlotBox(part, request.BoxIndex, command);
    if (!box.IsLocked())
        throw Refusal(command + ": the crate of slot " + std::to_string(request.BoxIndex) + " is " +
                      box.Status());
    if (part.RewardBoxInfo->HaveOpeningBox())
        throw Refusal(command + ": another crate is opening");
    // Turns the remaining seconds into a clock time: a crate stored as -10800 becomes now plus
    // 10800. From here on it counts as opening and not as locked.
    box.TimeToOpen = ClampToInt32(int64_t{OstrelLib::LDateTime::Now()} + box.GetRemainTimeForOpen());
    part.RewardBoxInfo->UpdateBoxIdleTime();
    S_OpenVictoryRewardBox reply;
    reply.Account = std::make_shared<Account>(account);
    return reply;
}

// One ad shortens the wait of a slot's crate. If the ad covers the rest of the time, the crate is
// granted in the same reply; otherwise TakeResult stays empty.
S_ViewAds ViewAds(Account& account, const C_ViewAds& request)
{
    const std::string command = "ViewAds";
    AccountFaction& part = CrateFaction(account, request.Faction, command);
    S_ViewAds reply;
    if (WatchCrateAd(account, part, request.BoxIndex, command))
        reply.TakeResult = TakeSlot(account, part, request.BoxIndex);
    reply.Account = std::make_shared<Account>(account);
    return reply;
}

// The commander pass's form of ViewAds: a crate whose time is used up is not granted but marked as
// opened, and "CommanderPassAdsPickUp" fetches it in a second step.
S_ViewCommanderPassAds ViewCommanderPassAds(Account& account, const C_ViewCommanderPassAds& request)
{
    const std::string command = "ViewCommanderPassAds";
    AccountFaction& part = CrateFaction(account, request.Faction, command);
    NeedCommanderPass(part, command);
    if (WatchCrateAd(account, part, request.BoxIndex, command)) {
        RewardBoxInfo::Box& box = SlotBox(part, request.BoxIndex, command);
        // The time left was within the ad's reach but perhaps not over; setting the opening time
        // to now completes the crate. One completed earlier keeps its time.
        if (!box.IsOpenCompleted())
            box.TimeToOpen = OstrelLib::LDateTime::Now();
    }
    S_ViewCommanderPassAds reply;
    reply.Account = std::make_shared<Account>(account);
    return reply;
}

// The second step after "ViewCommanderPassAds": grants the crate of a slot once it counts as
// opened. It does not spend a chest key or gems.
S_CommanderPassAdsPickUp CommanderPassAdsPickUp(Account& account, const C_CommanderPassAdsPickUp& request)
{
    const std::string command = "CommanderPassAdsPickUp";
    AccountFaction& part = CrateFaction(account, request.Faction, command);
    NeedCommanderPass(part, command);
    if (!SlotBox(part, request.BoxIndex, command).IsOpenCompleted())
        throw Refusal(command + ": the crate of slot " + std::to_string(request.BoxIndex) + " is not opened");
    S_CommanderPassAdsPickUp reply;
    reply.TakeResult = TakeSlot(account, part, request.BoxIndex);
    reply.Account = std::make_shared<Account>(account);
    return reply;
}

// ---- The weekly rotation and the challenge rewards

namespace {

// As OpenedFaction, but with the challenge codes, and it creates the rotation and challenge
// records when missing, so its callers dereference both without a test.
AccountFaction& ChallengeFaction(Account& account, Faction faction, const std::string& command)
{
    AccountFaction* part = account.GetFactionData(faction);
    if (!part)
        throw ChallengeRefusal(command, E_Challenge::NoFactData,
                               "the account has no faction " +
                                   std::string(OstrelLib::LEnum<Faction>::NameOf(faction).value_or("?")));
    if (!part->ChallengeRotationInfo)
        part->ChallengeRotationInfo = std::make_shared<ChallengeRotationInfo>();
    if (!part->ChallengeInfo)
        part->ChallengeInfo = std::make_shared<ChallengeInfo>();
    return *part;
}

// Pays the completed run of `id` in the faction, for a row of a mode `route` accepts: the crate or gold
// the server recorded, looked up in the reward table of the run's cost; the run is cleared after.
struct ChallengePay
{
    // Set for a table that pays crates; Gold then stays 0, and for a gold table this stays null.
    std::shared_ptr<RewardBoxTakeResult> Crate;
    int32_t Gold = 0;
};

template <class Route>
ChallengePay PayChallenge(Account& account, Faction faction, const std::string& id,
                          const std::string& command, Route route)
{
    // Shared by TakeChallenge, TakeDozadiRid and SettleChallenge. The reward was recorded when the
    // run was settled; here it is checked against the table once more, paid and cleared.
    AccountFaction& part = ChallengeFaction(account, faction, command);
    const auto& data = GetGameData();
    const ChallengeData* row = nullptr;
    if (data)
        if (const auto found = data->ChallengeData.find(id); found != data->ChallengeData.end())
            row = found->second.get();
    // `route` keeps the commands apart: a tank-ace run cannot be taken through "TakeChallenge",
    // nor another run through "TakeDozadiRid".
    if (!row || !route(row->mode))
        throw ChallengeRefusal(command, E_Challenge::Invalid, "no challenge \"" + id + "\" of this command");
    auto& modes = part.ChallengeInfo->ActiveMode;
    auto found = modes.find(id);
    // A completed run may have earned nothing; its empty reward is refused like an unfinished run.
    if (found == modes.end() || !found->second.Completed() || found->second.RewardValue.empty())
        throw ChallengeRefusal(command, E_Challenge::NotCompleted,
                               "the run of \"" + id + "\" has no reward to take");
    ChallengeInfo::ModeStatus& run = found.value();
    const std::vector<std::string> tables = OstrelLib::LExtenstion::ParseCSV(row->rewardId);
    const auto table = run.CostIndex >= 0 && static_cast<std::size_t>(run.CostIndex) < tables.size()
                           ? data->ChallengeRewardData.find(tables[static_cast<std::size_t>(run.CostIndex)])
                           : data->ChallengeRewardData.end();
    // The recorded value must still be in the table for the run's cost, so a reward that the
    // tables no longer list is not paid.
    if (table == data->ChallengeRewardData.end() || !table->second ||
        std::ranges::find(table->second->rewardValue, run.RewardValue) == table->second->rewardValue.end())
        throw ChallengeRefusal(command, E_Challenge::Datasheet,
                               "\"" + run.RewardValue + "\" is in no reward table of \"" + id +
                                   "\" for cost " + std::to_string(run.CostIndex));
    ChallengePay pay;
    if (table->second->rewardType == "box") {
        // Challenge crates are rows of arena none, so the cards they give follow the faction's own
        // arena (CrateArena).
        const std::string key = RewardBoxData::Key(ArenaType::none, run.RewardValue);
        if (!data->RewardBoxList.contains(key))
            throw ChallengeRefusal(command, E_Challenge::Datasheet, "no crate \"" + key + "\"");
        pay.Crate = GrantBox(account, part, key);
    } else {
        int32_t gold = 0;
        const std::string& value = run.RewardValue;
        // The whole value has to be a number that is not negative; a text with something after the
        // digits is refused before the gold changes.
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), gold);
        if (error != std::errc{} || end != value.data() + value.size() || gold < 0)
            throw ChallengeRefusal(command, E_Challenge::Datasheet, "\"" + value + "\" is no amount of gold");
        account.TotalGold = ClampToInt32(int64_t{account.TotalGold} + gold);
        pay.Gold = gold;
    }
    // Cleared only after the payment went through. The refusals above leave the run with its
    // reward, so the command can be repeated.
    run.Exit();
    return pay;
}

}  // namespace

// The client sends the tag of the data sheets it works with. A difference means that its costs and
// rows may not be the server's, so it is told to refresh before anything is done.
void CheckDatasheetTag(const std::string& command, uint32_t requestTag, uint32_t serverTag)
{
    if (requestTag != serverTag)
        throw ChallengeRefusal(command, E_Challenge::Datasheet,
                               "the data sheets " + std::to_string(requestTag) + " are not the server's (" +
                                   std::to_string(serverTag) + "): refresh them");
}

// Opens the week's challenge for a faction: not while one is open, and only inside the window. An
// old run of the challenge that opens is removed so that it can be entered again.
S_RotationChallenge RotationChallenge(Account& account, const C_RotationChallenge& request)
{
    const std::string command = "RotationChallenge";
    AccountFaction& part = ChallengeFaction(account, request.Faction, command);
    ChallengeRotationInfo& rotation = *part.ChallengeRotationInfo;
    if (rotation.IsOpen())
        throw ChallengeRefusal(command, E_Challenge::AlreadyOpen,
                               "the rotation is open on \"" + rotation.CurrChallengeId + "\"");
    if (!rotation.IsNeedRotation(account.TimeZone))
        throw ChallengeRefusal(command, E_Challenge::NotCorrectTime, "this week's window is not open");
    // Rotated on a copy; when the rotation offers no challenge, the stored record stays as it was.
    ChallengeRotationInfo opened = rotation;
    opened.Rotation(account.TimeZone);
    if (!opened.IsOpen())
        throw ChallengeRefusal(command, E_Challenge::Invalid, "the rotation offers no challenge");
    rotation = opened;
    // A new week's run starts afresh; a reward earned earlier and not taken stays.
    auto& modes = part.ChallengeInfo->ActiveMode;
    // The run is kept when it is completed and holds a reward that was not taken. A run that was
    // entered without a result, or earned nothing, is erased.
    if (const auto run = modes.find(rotation.CurrChallengeId);
        run != modes.end() && !(run->second.Completed() && !run->second.RewardValue.empty()))
        modes.erase(run);
    S_RotationChallenge reply;
    reply.Account = std::make_shared<Account>(account);
    return reply;
}

// Closes an open rotation once its time has come. A closed one and one that still runs get
// different codes. Runs and their rewards are not touched, so a reward can still be taken
// afterwards.
S_CloseChallenge CloseChallenge(Account& account, const C_CloseChallenge& request)
{
    const std::string command = "CloseChallenge";
    AccountFaction& part = ChallengeFaction(account, request.Faction, command);
    ChallengeRotationInfo& rotation = *part.ChallengeRotationInfo;
    if (rotation.IsClose())
        throw ChallengeRefusal(command, E_Challenge::AlreadyClose, "the rotation is closed");
    if (!rotation.IsNeedClose(account.TimeZone))
        throw ChallengeRefusal(command, E_Challenge::NotCorrectTime,
                               "the rotation on \"" + rotation.CurrChallengeId + "\" closes later");
    rotation.Close();
    S_CloseChallenge reply;
    reply.Account = std::make_shared<Account>(account);
    return reply;
}

// The reply has either a crate or an amount of gold, depending on the type of the reward table;
// the other stays empty.
S_TakeChallenge TakeChallenge(Account& account, const C_TakeChallenge& request)
{
    ChallengePay pay = PayChallenge(account, request.Faction, request.ChallengeId, "TakeChallenge",
                                    [](ChallengeMode mode) { return mode != ChallengeMode::dozadiRid; });
    S_TakeChallenge reply;
    reply.Account = std::make_shared<Account>(account);
    reply.TakeResult = std::move(pay.Crate);
    reply.Gold = pay.Gold;
    return reply;
}

S_TakeDozadiRid TakeDozadiRid(Account& account, const C_TakeDozadiRid& request)
{
    ChallengePay pay = PayChallenge(account, request.Faction, request.ChallengeId, "TakeDozadiRid",
                                    [](ChallengeMode mode) { return mode == ChallengeMode::dozadiRid; });
    S_TakeDozadiRid reply;
    reply.Account = std::make_shared<Account>(account);
    reply.TakeResult = std::move(pay.Crate);
    return reply;
}

}  // namespace TorkaServer::LobbyRules

namespace TorkaServer {

// Registers a rule that works on the session's account. On tests the sign-in and reads the record
// C, Update hands over the account, and the rule's return type becomes the reply. The rule is
// moved into the handler, since it has to live as long as the handler does.
template <class C, class Rule> void LobbyService::OnAccount(const std::string& path, Rule rule)
{
    mServer.On<C>(path, Access::SignedIn, [this, rule = std::move(rule)](const C& ask, const Caller& caller) {
        using Result = std::invoke_result_t<const Rule&, Torka::Account&, const C&>;
        // Optional because the lambda may not run: when Update finds no account it returns false,
        // and the throw below comes before the optional is read.
        std::optional<Result> reply;
        if (!mAccounts.Update(caller.AccountId, [&](Torka::Account& account) { reply = rule(account, ask); }))
            throw RequestError(404, "the session's account is gone", InvalidRequestCode);
        return std::move(*reply);
    });
}

// Ties each path to its rule. Rules of the form (account, request) are passed as they are; the
// lambdas adapt those that take no request or need something of the service. A path and its rule
// can have different names, as "AceRefresh" and RefreshAce do, and the path is what the client
// sends.
void LobbyService::Register()
{
    OnAccount<Torka::C_UpdateDailyQuest>("UpdateDailyQuest",
                                         [](Torka::Account& account, const Torka::C_UpdateDailyQuest&) {
                                             return LobbyRules::UpdateDailyQuest(account);
                                         });
    OnAccount<Torka::C_TakeDailyQuestReward>("TakeDailyQuestReward", LobbyRules::TakeDailyQuestReward);
    OnAccount<Torka::C_RefreshEventInfo>("RefreshEventInfo", LobbyRules::RefreshEventInfo);
    OnAccount<Torka::C_UpdateLendLeaseEpicEvent>(
        "UpdateLendLeaseEpicEvent", [](Torka::Account& account, const Torka::C_UpdateLendLeaseEpicEvent&) {
            return LobbyRules::UpdateLendLeaseEpicEvent(account);
        });
    OnAccount<Torka::C_AttendanceCheck>("AttendanceCheck", LobbyRules::AttendanceCheck);
    OnAccount<Torka::C_TakeAttendanceReward>("TakeAttendanceReward", LobbyRules::TakeAttendanceReward);
    OnAccount<Torka::C_ClaimBoxReward>("ClaimBoxReward", LobbyRules::ClaimBoxReward);
    OnAccount<Torka::C_Achieve>("Achieve", LobbyRules::Achieve);
    OnAccount<Torka::C_ClaimWinterTokenCollectReward>("ClaimWinterTokenCollectReward",
                                                      LobbyRules::ClaimWinterTokenCollectReward);
    OnAccount<Torka::C_BuyWinterTokenShop>("BuyWinterTokenShop", LobbyRules::BuyWinterTokenShop);
    OnAccount<Torka::C_FetchReward>("FetchReward", [](Torka::Account& account, const Torka::C_FetchReward&) {
        return LobbyRules::FetchReward(account);
    });
    OnAccount<Torka::C_ConfirmReward>("ConfirmReward", LobbyRules::ConfirmReward);
    OnAccount<Torka::C_ChoiceSelect>("ChoiceSelect", LobbyRules::ChoiceSelect);
    OnAccount<Torka::C_DraftSelect>("DraftSelect", LobbyRules::DraftSelect);
    OnAccount<Torka::C_ReopenBox>("ReopenBox", LobbyRules::ReopenBox);
    OnAccount<Torka::C_RefreshAce>("AceRefresh", LobbyRules::RefreshAce);
    OnAccount<Torka::C_ViewAdsBattleWin>(
        "ViewAdsBattleWin", [this](Torka::Account& account, const Torka::C_ViewAdsBattleWin&) {
            // The rule gets the battle the store remembers for this account. It is forgotten only
            // after the rule has returned, so a refusal, which throws, does not reach that line.
            auto reply = LobbyRules::ViewAdsBattleWin(account, mAccounts.FindBattle(account.Id));
            mAccounts.ForgetBattle(account.Id);
            return reply;
        });
    OnAccount<Torka::C_Deck>("Deck", LobbyRules::Deck);
    OnAccount<Torka::C_LendLease>("LendLease", LobbyRules::LendLease);
    OnAccount<Torka::C_ClearNewCards>("ClearNewCards", LobbyRules::ClearNewCards);
    OnAccount<Torka::C_OpenCmdr>("OpenCmdr", LobbyRules::OpenCmdr);
    OnAccount<Torka::C_BuyAdditionalAceCard>("BuyAdditionalAceCard", LobbyRules::BuyAdditionalAceCard);
    OnAccount<Torka::C_ChoiceAce>("ChoiceAceCard", LobbyRules::ChoiceAceCard);
    OnAccount<Torka::C_ReselectAceCard>("ReselectAceCard", LobbyRules::ReselectAceCard);
    OnAccount<Torka::C_UpgradeCard>("Upgrade", LobbyRules::UpgradeCard);
    // A deleted account's other sessions end with it; the caller's own signs in afresh.
    mServer.On<Torka::C_LoadAccount>(
        "DeleteAccount", Access::SignedIn, [this](const Torka::C_LoadAccount&, const Caller& caller) {
            // Registered without OnAccount because the handler also needs the caller's session.
            // Sessions are ended only after the account was marked, so a missing account ends
            // none. Caller.Session is not null here, as Access::SignedIn was tested before.
            std::optional<Torka::S_LoadAccount> reply;
            if (!mAccounts.Update(caller.AccountId, [&](Torka::Account& account) {
                    reply = LobbyRules::DeleteAccount(account);
                }))
                throw RequestError(404, "the session's account is gone", InvalidRequestCode);
            for (const Session& other : mServer.SessionsOfAccount(caller.AccountId))
                if (other.Id != caller.Session->Id)
                    mServer.EndSession(other.Id);
            return std::move(*reply);
        });
    OnAccount<Torka::C_ChangeName>("ChangeName", LobbyRules::ChangeName);
    OnAccount<Torka::C_Tutorial>("Tutorial", LobbyRules::Tutorial);
    OnAccount<Torka::C_TutorialSkip>("TutorialSkip", LobbyRules::TutorialSkip);
    OnAccount<Torka::C_ActivateSkin>("ActivateSkin", LobbyRules::ActivateSkin);
    OnAccount<Torka::C_CrossPromotion>("PromotionClick", LobbyRules::PromotionClick);
    OnAccount<Torka::C_CrossPromotion>("PromotionReward", LobbyRules::PromotionReward);
    OnAccount<Torka::C_ViewAdsChallengeMode>("ViewAdsChallengeMode", LobbyRules::ViewAdsChallengeMode);
    // The tag is checked before the rule: a stale client's request changes nothing.
    const auto tagged = [this](const std::string& command, auto rule) {
        // Wraps a rule in the tag test. The command and the rule are captured by value because the
        // wrapper outlives Register; the tag is read on each request through `this`, and without
        // one the test is left out. The request type is generic, as the wrapped commands differ in
        // theirs.
        return [this, command, rule](Torka::Account& account, const auto& request) {
            if (mDatasheetTag)
                LobbyRules::CheckDatasheetTag(command, request.DatasheetTag, *mDatasheetTag);
            return rule(account, request);
        };
    };
    OnAccount<Torka::C_EnterDozadiRid>("EnterDozadiRid",
                                       tagged("EnterDozadiRid", LobbyRules::EnterDozadiRid));
    OnAccount<Torka::C_SaveDozadiRid>("SaveDozadiRid", LobbyRules::SaveDozadiRid);
    OnAccount<Torka::C_RotationChallenge>("RotationChallenge",
                                          tagged("RotationChallenge", LobbyRules::RotationChallenge));
    OnAccount<Torka::C_CloseChallenge>("CloseChallenge",
                                       tagged("CloseChallenge", LobbyRules::CloseChallenge));
    OnAccount<Torka::C_TakeChallenge>("TakeChallenge", LobbyRules::TakeChallenge);
    OnAccount<Torka::C_TakeDozadiRid>("TakeDozadiRid", LobbyRules::TakeDozadiRid);
    OnAccount<Torka::C_TakeVictoryReward>("TakeVictoryReward", LobbyRules::TakeVictoryReward);
    OnAccount<Torka::C_TakeVictoryRewardCommanderPass>("TakeVictoryRewardCommanderPass",
                                                       LobbyRules::TakeVictoryRewardCommanderPass);
    OnAccount<Torka::C_TakeFreeReward>("TakeFreeBoxReward", LobbyRules::TakeFreeBoxReward);
    OnAccount<Torka::C_TakeMedalReward>("TakeMedalBoxReward", LobbyRules::TakeMedalBoxReward);
    OnAccount<Torka::C_OpenVictoryRewardBox>("OpenVictoryRewardBox", LobbyRules::OpenVictoryRewardBox);
    // Two paths lead to the same rule, so both behave alike and count against the same daily
    // limit.
    OnAccount<Torka::C_ViewAds>("ViewAds2", LobbyRules::ViewAds);
    OnAccount<Torka::C_ViewAds>("ViewAds", LobbyRules::ViewAds);
    OnAccount<Torka::C_ViewCommanderPassAds>("ViewCommanderPassAds", LobbyRules::ViewCommanderPassAds);
    OnAccount<Torka::C_CommanderPassAdsPickUp>("CommanderPassAdsPickUp", LobbyRules::CommanderPassAdsPickUp);
    OnAccount<Torka::C_BuyBox>("BuyBox", LobbyRules::BuyBox);
    OnAccount<Torka::C_ViewAdsShopBox>("ViewAdsShopBox", LobbyRules::ViewAdsShopBox);
    OnAccount<Torka::C_BuyGold>("BuyGold", LobbyRules::BuyGold);
    OnAccount<Torka::C_RefreshShop>("RefreshShopList", LobbyRules::RefreshShop);
    OnAccount<Torka::C_BuyCardShop>("BuyCardShop", LobbyRules::BuyCardShop);
    OnAccount<Torka::C_RefreshSpecialDeal>("RefreshSpecialDeal", LobbyRules::RefreshSpecialDeal);
    OnAccount<Torka::C_PickupCard>("PickupCardSetting", LobbyRules::PickupCardSetting);
    mDeviceLinks.Register();
}

}  // namespace TorkaServer

// ---- Challenge battles: "MatchChallenge" and the settlement of its battle

namespace TorkaServer::LobbyRules {

namespace {

// Used for the refusals of the helpers below, which run for this one command.
const char* const kMatchChallenge = "MatchChallenge";

bool IsBattleMode(ChallengeMode mode)
{
    // The modes fought as a battle. Callers that have passed BattleChallengeRow can therefore
    // treat a mode that is neither deck nor defense as total war.
    return mode == ChallengeMode::deck || mode == ChallengeMode::defense || mode == ChallengeMode::totalWar;
}

// The challenge row of a battle mode of `id`; null for another mode or no row.
const ChallengeData* BattleChallengeRow(const TorkaGameData& data, const std::string& id)
{
    const auto row = data.ChallengeData.find(id);
    return row != data.ChallengeData.end() && row->second && IsBattleMode(row->second->mode)
               ? row->second.get()
               : nullptr;
}

// The first deck of `list` whose kind is `kind`; null without one.
std::shared_ptr<const AIDeckData> DeckOfKind(const DataTable<AIDeckData>& list, const std::string& kind)
{
    for (const auto& [name, deck] : list)
        if (deck && deck->kind == kind)
            return deck;
    return nullptr;
}

// What a challenge's mode plays with: the room setting's set id, the kinds of the AI's deck and (deck
// mode) of the player's troop, and that troop.
struct ModeDecks
{
    std::string SetId;
    std::string AIKind;
    std::shared_ptr<const AIDeckData> AIDeck;
    std::shared_ptr<const AIDeckData> Troop;  // deck mode only
};

template <class Row> const Row& ModeRow(const DataTable<Row>& table, const std::string& key)
{
    const auto found = table.find(key);
    if (found == table.end() || !found->second)
        throw ChallengeRefusal(kMatchChallenge, E_Challenge::Datasheet, "no mode set \"" + key + "\"");
    return *found->second;
}

std::string KindFor(const tsl::ordered_map<Faction, std::string>& kinds, Faction faction, const char* what,
                    const std::string& set)
{
    const auto found = kinds.find(faction);
    if (found == kinds.end() || found->second.empty())
        throw ChallengeRefusal(kMatchChallenge, E_Challenge::Datasheet,
                               "the set \"" + set + "\" has no " + what + " for " +
                                   std::string(OstrelLib::LEnum<Faction>::NameOf(faction).value_or("?")));
    return found->second;
}

std::shared_ptr<const AIDeckData> NeedDeck(const DataTable<AIDeckData>& list, const std::string& kind)
{
    auto deck = DeckOfKind(list, kind);
    if (!deck)
        throw ChallengeRefusal(kMatchChallenge, E_Challenge::Datasheet, "no deck of kind \"" + kind + "\"");
    return deck;
}

// Collects what the challenge's mode plays with for this faction. A missing set, kind or deck
// throws, and MatchChallenge calls this before it takes the medals, so a gap in the tables costs
// the player nothing.
ModeDecks DecksOf(const TorkaGameData& data, const ChallengeData& row, Faction faction, bool viewAds)
{
    ModeDecks decks;
    // A run entered for an ad plays another set than one paid with medals.
    const std::string set = viewAds ? row.viewAdSetId : row.setId;
    switch (row.mode) {
    case ChallengeMode::deck: {
        // A run is one battle, the set's first step.
        decks.SetId = ChallengeDeckModeData::Key(set, 1);
        const ChallengeDeckModeData& mode = ModeRow(data.ChallengeDeckModeData, decks.SetId);
        decks.AIKind = KindFor(mode.aiKind, faction, "aiKind", decks.SetId);
        decks.AIDeck = NeedDeck(data.ChallengeDeckList, decks.AIKind);
        decks.Troop =
            NeedDeck(data.ChallengeDeckList, KindFor(mode.userKind, faction, "userKind", decks.SetId));
        break;
    }
    case ChallengeMode::defense: {
        decks.SetId = set;
        const ChallengeDefenseModeData& mode = ModeRow(data.ChallengeDefenseModeData, set);
        decks.AIKind = KindFor(mode.aiKind, faction, "aiKind", set);
        decks.AIDeck = NeedDeck(data.ChallengeDeckList, decks.AIKind);
        break;
    }
    default: {
        // Total war is the one mode left, since rows of other modes were filtered out before. Its
        // AI decks come from a list of their own.
        decks.SetId = set;
        const ChallengeTotalWarModeData& mode = ModeRow(data.ChallengeTotalWarModeData, set);
        decks.AIKind = KindFor(mode.aiKind, faction, "aiKind", set);
        decks.AIDeck = NeedDeck(data.ChallengeTotalWarAIList, decks.AIKind);
        break;
    }
    }
    return decks;
}

// The AI seat as the simulator fields an AI deck.
MatchInfoData::Player AIPlayer(const AIDeckData& deck, const BattleDatasheet& sheet)
{
    MatchInfoData::Player player;
    player.UserName = deck.name;
    player.FactionLevel = deck.factionLevel;
    // The middle of the deck's rank range, added in 64 bits so that two large bounds cannot
    // overflow: 1000 to 2001 gives 1500.
    player.SkillScore =
        static_cast<int32_t>((int64_t{deck.matchRankPointRange.min} + deck.matchRankPointRange.max) / 2);
    player.DeckData = BattleUtil::RunningDeckFromAIData(deck, sheet);
    return player;
}

// The run's reward table: the ChallengeRewardData row of its CostIndex; null without one.
const ChallengeRewardData* RewardTableOf(const TorkaGameData& data, const ChallengeData& row,
                                         int32_t costIndex)
{
    // Finds the table as SaveDozadiRid does, by the run's position in the list of reward ids, but
    // leaves the refusal to the caller by returning null.
    const std::vector<std::string> tables = OstrelLib::LExtenstion::ParseCSV(row.rewardId);
    if (costIndex < 0 || static_cast<std::size_t>(costIndex) >= tables.size())
        return nullptr;
    const auto table = data.ChallengeRewardData.find(tables[static_cast<std::size_t>(costIndex)]);
    return table != data.ChallengeRewardData.end() ? table->second.get() : nullptr;
}

}  // namespace

// Enters a challenge battle and builds the match to play. The run is worked on as a copy, and the
// account is changed only after the last test. The result also keeps the cost and the earlier
// state of the run, which CancelChallengeEntry needs to undo the entry.
ChallengeMatch MatchChallenge(Account& account, const C_MatchChallenge& request, int32_t randSeed)
{
    const std::string command = kMatchChallenge;
    const std::string& id = request.ChallengeId;
    AccountFaction* part = account.GetFactionData(request.Faction);
    if (!part)
        throw ChallengeRefusal(
            command, E_Challenge::NoFactData,
            "the account has no faction " +
                std::string(OstrelLib::LEnum<Faction>::NameOf(request.Faction).value_or("?")));
    const auto& data = GetGameData();
    if (!data || !data->BattleDatasheet)
        throw ChallengeRefusal(command, E_Challenge::Datasheet, "the server has no data sheets");
    const ChallengeData* row = BattleChallengeRow(*data, id);
    if (!row)
        throw ChallengeRefusal(command, E_Challenge::Invalid, "no challenge battle \"" + id + "\"");
    if (!IsOpenNow(part->ChallengeRotationInfo, id, account.TimeZone))
        throw ChallengeRefusal(command, E_Challenge::NotCorrectTime,
                               "\"" + id + "\" is not the faction's open challenge");
    // A copy of the stored run, or an empty one when there is none; a refusal further down then
    // leaves no run behind.
    ChallengeInfo::ModeStatus run;
    if (part->ChallengeInfo)
        if (const auto found = part->ChallengeInfo->ActiveMode.find(id);
            found != part->ChallengeInfo->ActiveMode.end())
            run = found->second;
    // Taken before TryEnter changes the copy, so that undoing the entry restores the run as it
    // was, its ad entry included.
    const ChallengeInfo::ModeStatus before = run;
    if (!run.TryEnter())
        throw ChallengeRefusal(command, E_Challenge::EnterLimit,
                               "the run of \"" + id + "\" is entered already");
    // The ad entry is read from the stored run, where ViewAdsChallengeMode noted it, and not from
    // the request; it makes the cost 0.
    const auto [costIndex, cost] = EntryCost(command, *row, request.UseChallengeMedal, run.ViewAds);
    const std::shared_ptr<DeckData> deck = part->GetDeck(request.CmdrCategory, request.PresetIndex);
    const std::vector<SharedCardUnitFaction> shared = account.GetSharedCardUnitFactions(part->Faction);
    // The player's own deck is tested in deck mode as well, although the battle is then fought
    // with the set's troop.
    if (!deck ||
        !part->IsValidDeckData(*deck, request.PresetIndex, account.GetAllyFactionData(part->Faction), shared))
        throw ChallengeRefusal(command, E_Challenge::Invalid,
                               "commander \"" + request.CmdrCategory +
                                   "\" of the faction has no valid deck " +
                                   std::to_string(request.PresetIndex));
    const ModeDecks decks = DecksOf(*data, *row, part->Faction, run.ViewAds);
    // The medals are compared here without being taken, because the records may not exist yet and
    // the test must not create them.
    const int32_t held = part->ChallengeInfo ? part->ChallengeInfo->ChallengeMedal : 0;
    if (held < cost)
        throw ChallengeRefusal(command, E_Challenge::NotEnoughChallengeMedal,
                               std::to_string(cost) + " medals needed, " + std::to_string(held) + " held");

    // Every check passed: the entry is paid and the run entered.
    if (!part->ChallengeInfo)
        part->ChallengeInfo = std::make_shared<ChallengeInfo>();
    part->ChallengeInfo->UseChallngeMedal(cost);
    // Remembered in the run, because SettleChallenge selects the reward table by it after the
    // battle.
    run.CostIndex = costIndex;
    if (row->mode == ChallengeMode::deck)
        run.Options = row->setId;
    part->ChallengeInfo->ActiveMode[id] = run;

    const BattleDatasheet& sheet = *data->BattleDatasheet;
    ChallengeMatch entry;
    entry.Cost = cost;
    entry.Before = before;
    entry.AIDeckId = decks.AIKind;
    MatchInfoData& match = entry.Match;
    match.RandSeed = randSeed;
    match.ArenaNum = part->ArenaNum;
    // The room setting is a flat list of names and values separated by '|', so "id" is followed by
    // the challenge's id and "aiKind" by the kind of the AI's deck.
    match.Setting = "type|challenge|id|" + id + "|setId|" + decks.SetId + "|aiKind|" + decks.AIKind;
    MatchInfoData::Player player;
    player.AccountId = account.Id;
    player.UserName = account.UserName;
    player.CorpsName = request.CorpsName;
    player.CorpsBadge = request.CorpsBadge;
    player.FactionLevel = Const::FixedLevel;
    player.SkillScore = part->SkillScore;
    player.HaveTorkaPass = part->HaveTorkaPass();
    // Deck mode fields the troop of the set. In the other modes the player's own deck is used with
    // each card set to the fixed level, so that the account's upgrades do not decide the
    // challenge.
    if (decks.Troop) {
        player.DeckData = BattleUtil::RunningDeckFromAIData(*decks.Troop, sheet);
    } else {
        player.DeckData = RunningDeckOf(account, *part, *deck, sheet);
        player.DeckData->CardLevels.assign(player.DeckData->Cards.size(), Const::FixedLevel);
    }
    // The player takes the first seat and the AI the second.
    match.Players.push_back(std::move(player));
    match.Players.push_back(AIPlayer(*decks.AIDeck, sheet));
    return entry;
}

// Undoes MatchChallenge for a battle that does not take place: the medals go back and the run
// returns to its state before the entry. `entry` must be the one that belongs to this request,
// since both values are taken from it unchecked.
void CancelChallengeEntry(Account& account, const C_MatchChallenge& request, const ChallengeMatch& entry)
{
    AccountFaction* part = account.GetFactionData(request.Faction);
    if (!part || !part->ChallengeInfo)
        return;
    part->ChallengeInfo->AddChallngeMedal(entry.Cost);
    part->ChallengeInfo->ActiveMode[request.ChallengeId] = entry.Before;
}

// Turns the outcome into a position in the reward table: deck mode has lost and won, total war
// uses the score itself. The result is not limited to the table here; SettleChallenge does that.
int32_t ChallengeRewardStep(ChallengeMode mode, const ChallengeOutcome& outcome)
{
    switch (mode) {
    case ChallengeMode::deck:
        return outcome.Win ? 1 : 0;
    case ChallengeMode::totalWar:
        return outcome.MyScore;
    case ChallengeMode::defense:
        // Losing the base in stage 4 means that 3 stages were held, so the step is 3. With the
        // base still standing the full number of stages counts.
        return outcome.MainBaseStanding ? Const::ChallengeDefenseModeTotalStage : outcome.StageReached - 1;
    default:
        return 0;
    }
}

// Books a finished battle: finds the entered run, turns the outcome into the reward of its cost's
// table and records it. Failures are std::runtime_error and not a RequestError with a code. The
// value returned is the reward earned, which may already be paid by then.
std::string SettleChallenge(Account& account, Faction faction, const std::string& challengeId,
                            const ChallengeOutcome& outcome)
{
    const std::string what = "the challenge battle of \"" + challengeId + "\"";
    const auto& data = GetGameData();
    const ChallengeData* row = data ? BattleChallengeRow(*data, challengeId) : nullptr;
    if (!row)
        throw std::runtime_error(what + ": no challenge battle of that id");
    AccountFaction* part = account.GetFactionData(faction);
    ChallengeInfo::ModeStatus* run = nullptr;
    if (part && part->ChallengeInfo)
        if (auto found = part->ChallengeInfo->ActiveMode.find(challengeId);
            found != part->ChallengeInfo->ActiveMode.end())
            run = &found.value();
    // A completed run is refused, so that the same battle cannot be settled twice.
    if (!run || !run->Entered() || run->Completed())
        throw std::runtime_error(what + ": the faction has no entered run to settle");
    const ChallengeRewardData* table = RewardTableOf(*data, *row, run->CostIndex);
    if (!table || table->rewardValue.empty())
        throw std::runtime_error(what + ": no reward table for cost " + std::to_string(run->CostIndex));
    const int32_t last = static_cast<int32_t>(table->rewardValue.size()) - 1;
    // Held inside the table: with 5 values the last position is 4, and a score of 7 earns that
    // one; a negative step earns the first.
    const int32_t step = std::clamp(ChallengeRewardStep(row->mode, outcome), 0, last);
    run->IncreaseWinLoss(outcome.Win, !outcome.Win);
    run->RewardValue = table->rewardValue[static_cast<std::size_t>(step)];
    // Copied, because paying a deck run clears it, and the caller still has to learn what was
    // earned.
    const std::string earned = run->RewardValue;
    run->UpdateStatus();
    // A deck run is paid as soon as its battle completes it. The other modes keep the reward in
    // the run until "TakeChallenge" fetches it.
    if (row->mode == ChallengeMode::deck && run->Completed())
        PayChallenge(account, faction, challengeId, what,
                     [](ChallengeMode mode) { return mode == ChallengeMode::deck; });
    return earned;
}

}  // namespace TorkaServer::LobbyRules

// ---- The shop

namespace TorkaServer::LobbyRules {

using namespace Torka;

namespace {

// The shop crate of the faction's arena: its BoxShopData row, refused without one or for another arena.
const BoxShopData& ShopCrate(const AccountFaction& part, const std::string& boxKey,
                             const std::string& command)
{
    const auto& data = GetGameData();
    // The empty iterator only gives the expression a value when no tables are loaded; the next
    // test looks at `data` first and does not compare the iterator in that case. BuyGold and
    // FillCardShop do the same.
    const auto row = data ? data->BoxShopData.find(boxKey) : decltype(data->BoxShopData.end()){};
    if (!data || row == data->BoxShopData.end() || !row->second)
        throw Refusal(command + ": no shop crate \"" + boxKey + "\"");
    // A shop crate belongs to one arena, so an offer seen before the faction moved up is refused.
    if (row->second->arena != part.ArenaNum)
        throw Refusal(command + ": the shop crate \"" + boxKey + "\" is not of " + FactionName(part.Faction) +
                      "'s arena " + std::string(OstrelLib::LEnum<ArenaType>::ToString(part.ArenaNum)));
    return *row->second;
}

// For prices that can only be paid in gems. A negative price takes nothing, and the refusal comes
// before the balance is changed.
void PayGems(Account& account, int32_t price, const std::string& command)
{
    price = std::max(price, 0);
    if (account.TotalGem < price)
        throw Refusal(command + ": " + std::to_string(price) + " gems needed, " +
                      std::to_string(account.TotalGem) + " held");
    account.TotalGem -= price;
}

CardShopInfo& CardShop(AccountFaction& part)
{
    if (!part.CardShopInfo)
        part.CardShopInfo = std::make_shared<CardShopInfo>();
    return *part.CardShopInfo;
}

// The first card of the rarity in the cycle, taken out of it; the cycle refilled with the rarity's
// cards up to the arena, shuffled, when it holds none. Empty when the faction has no such card.
std::string NextCycleCard(CardShopInfo& shop, const AccountFaction& part, CardRarity rarity)
{
    // The cycle holds cards of several rarities mixed, so the search is by rarity. An id that no
    // longer has a card row matches none and is passed over.
    const auto ofRarity = [rarity](const std::string& id) {
        const CardData* card = FindCard(id);
        return card && card->rarity == rarity;
    };
    auto found = std::ranges::find_if(shop.CardCycle, ofRarity);
    // Refilled only when the last card of this rarity is used up, so the rarity's cards each come
    // up once before one repeats. New ids go to the end and leave the other rarities' order alone.
    if (found == shop.CardCycle.end()) {
        std::vector<std::string> ids;
        for (const auto& card : BattleUtil::GetFactionCards(part.Faction, part.ArenaNum, rarity))
            ids.push_back(card->id);
        OstrelLib::LRandom::Shuffle(ids);
        shop.CardCycle.insert(shop.CardCycle.end(), ids.begin(), ids.end());
        found = std::ranges::find_if(shop.CardCycle, ofRarity);
        if (found == shop.CardCycle.end())
            return {};
    }
    std::string id = *found;
    shop.CardCycle.erase(found);
    return id;
}

// Builds one card offer. The sign of the count carries the currency: 5 copies for gold are stored
// as 5, for gems as -5. BuyCardShop reads the amount back with abs, and 0 is left to mean sold. An
// empty slot is returned when the faction has no card of the rarity.
CardShopInfo::Slot CardSlot(CardShopInfo& shop, const AccountFaction& part, const CardShopData& row,
                            CardRarity rarity)
{
    const std::string id = NextCycleCard(shop, part, rarity);
    if (id.empty())
        return {};
    // The first and last entries of the rarity's list are taken as a range to draw from; without a
    // list one copy is offered.
    const auto counts = row.count.find(rarity);
    int32_t copies = 1;
    if (counts != row.count.end() && !counts->second.empty())
        copies = DrawInRange({counts->second.front(), counts->second.back()});
    copies = std::max(copies, 1);
    return {CardShopType::chargedCard, id, OstrelLib::LRandom::Dice(row.probSellInGem) ? -copies : copies};
}

// Falls back unless the whole text is a number: an empty value, "5x" and a number too large for
// int32 all give the fallback.
int32_t ParseAmount(const std::string& value, int32_t fallback)
{
    int32_t amount = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), amount);
    return value.empty() || error != std::errc{} || end != value.data() + value.size() ? fallback : amount;
}

// The free offer of the day. On Sundays, in the player's time zone, it is a card of a set rarity;
// on other days it follows the table's cycle, whose position is kept in the shop record. A Sunday
// returns early and so does not move the cycle on.
CardShopInfo::Slot FreeSlot(const Account& account, CardShopInfo& shop, const CardShopData& row)
{
    // The slot names the rarity, not a card; the card is drawn when BuyCardShop gives it out.
    if (OstrelLib::LDateTime::TimeZoneDayOfWeek(account.TimeZone) == OstrelLib::DayOfWeek::Sunday)
        return {CardShopType::freeSundayCard,
                std::string(OstrelLib::LEnum<CardRarity>::ToString(row.freeSundayCard)), 1};
    const auto& cycle = GetGameData()->FreeRewardCycle;
    if (cycle.empty())
        return {CardShopType::freeGold, {}, std::max(row.freeGold, 1)};
    // Brings back a position that lies outside the table, for example after the table became
    // shorter.
    if (shop.FreeRewardIndex < 0 || static_cast<std::size_t>(shop.FreeRewardIndex) >= cycle.size())
        shop.FreeRewardIndex = 0;
    const auto& entry = cycle[static_cast<std::size_t>(shop.FreeRewardIndex)];
    // Plain gold is the starting point, so an empty entry or one of another type still gives a
    // valid offer. Amounts are at least 1, because a count of 0 would read as sold.
    CardShopInfo::Slot slot{CardShopType::freeGold, {}, std::max(row.freeGold, 1)};
    if (entry && entry->type == CardShopType::freeGem)
        slot = {CardShopType::freeGem, {}, std::max(ParseAmount(entry->value, row.freeGem), 1)};
    else if (entry && entry->type == CardShopType::freeBox)
        slot = {CardShopType::freeBox, entry->value, 1};
    else if (entry)
        slot.Count = std::max(ParseAmount(entry->value, row.freeGold), 1);
    // An entry is offered for `interval` fills: with 3, the day count goes to 1 and 2, and the
    // third fill resets it and moves to the next entry. After the last entry the remainder leads
    // back to the first.
    if (++shop.FreeRewardDay >= std::max(entry ? entry->interval : 1, 1)) {
        shop.FreeRewardDay = 0;
        shop.FreeRewardIndex =
            static_cast<int32_t>((static_cast<std::size_t>(shop.FreeRewardIndex) + 1) % cycle.size());
    }
    return slot;
}

}  // namespace

// Sells a shop crate for gems. The crate's own row is tested before the payment, because GrantBox
// throws without it, and by then the gems would be gone.
S_BuyBox BuyBox(Account& account, const C_BuyBox& request)
{
    const std::string command = "BuyBox";
    AccountFaction& part = OpenedFaction(account, request.Faction, command);
    const BoxShopData& row = ShopCrate(part, request.BoxKey, command);
    if (!BoxRow(request.BoxKey))
        throw Refusal(command + ": no crate row \"" + request.BoxKey + "\"");
    PayGems(account, row.needGem, command);
    S_BuyBox reply;
    reply.TakeResult = GrantBox(account, part, request.BoxKey);
    reply.Faction = part.Faction;
    reply.Account = std::make_shared<Account>(account);
    return reply;
}

// Gives a shop crate for an ad, with a cool-down in place of a price. The cool-down is one per
// faction and not per crate: a single time is stored, and the row of the crate asked for says how
// long it lasts.
S_ViewAdsShopBox ViewAdsShopBox(Account& account, const C_ViewAdsShopBox& request)
{
    const std::string command = "ViewAdsShopBox";
    AccountFaction& part = OpenedFaction(account, request.Faction, command);
    const BoxShopData& row = ShopCrate(part, request.BoxKey, command);
    if (row.buyToAdCoolTime <= 0)
        throw Refusal(command + ": the shop crate \"" + request.BoxKey + "\" has no ad offer");
    // The table gives hours: 4 become 14400 seconds.
    const int32_t coolSec = ClampToInt32(int64_t{row.buyToAdCoolTime} * 3600);
    if (!CoolCounter::IsAvailable(part.ShopBoxAdsViewTime, coolSec))
        throw Refusal(
            command + ": the crate ad's cool-down runs for " +
            std::to_string(int64_t{part.ShopBoxAdsViewTime} + coolSec - OstrelLib::LDateTime::Now()) +
            " s more");
    if (!BoxRow(request.BoxKey))
        throw Refusal(command + ": no crate row \"" + request.BoxKey + "\"");
    // Starts the cool-down; the tests above have passed, so the crate is granted right after.
    part.ShopBoxAdsViewTime = OstrelLib::LDateTime::Now();
    S_ViewAdsShopBox reply;
    reply.TakeResult = GrantBox(account, part, request.BoxKey);
    reply.Account = std::make_shared<Account>(account);
    return reply;
}

S_BuyGold BuyGold(Account& account, const C_BuyGold& request)
{
    const std::string command = "BuyGold";
    const auto& data = GetGameData();
    const auto row = data ? data->GoldShopData.find(request.GoldId) : decltype(data->GoldShopData.end()){};
    if (!data || row == data->GoldShopData.end() || !row->second)
        throw Refusal(command + ": no gold pack \"" + request.GoldId + "\"");
    PayGems(account, row->second->needGem, command);
    const int32_t gold = std::max(row->second->gold, 0);
    account.TotalGold = ClampToInt32(int64_t{account.TotalGold} + gold);
    S_BuyGold reply;
    reply.BuyGold = gold;
    reply.Account = std::make_shared<Account>(account);
    return reply;
}

// Fills the six slots of a faction's card shop for the day. It throws without a row for the arena,
// before the shop is touched; after that the old offers are replaced as a whole, sold or not.
void FillCardShop(Account& account, AccountFaction& part, int32_t dateNum)
{
    const auto& data = GetGameData();
    const auto row = data ? data->CardShopData.find(part.ArenaNum) : decltype(data->CardShopData.end()){};
    if (!data || row == data->CardShopData.end() || !row->second)
        throw Refusal("RefreshShopList: no CardShopData row for " +
                      std::string(OstrelLib::LEnum<ArenaType>::ToString(part.ArenaNum)));
    CardShopInfo& shop = CardShop(part);
    // Only raised, so that a faction that drops to a lower arena keeps the slots it had reached.
    shop.HighestArena = std::max(shop.HighestArena, part.ArenaNum);
    const int32_t open = BattleUtil::GetCardShopSlot(&part, shop.HighestArena);
    std::vector<CardShopInfo::Slot> slots;
    // The position in the list is the slot number the client buys by: common, rare and the free
    // offer are always filled, elite, the crate and epic need more than 3, 4 and 5 open slots. A
    // closed slot is stored empty, which keeps the later ones in place.
    slots.push_back(CardSlot(shop, part, *row->second, CardRarity::common));
    slots.push_back(CardSlot(shop, part, *row->second, CardRarity::rare));
    slots.push_back(FreeSlot(account, shop, *row->second));
    slots.push_back(open > 3 ? CardSlot(shop, part, *row->second, CardRarity::elite) : CardShopInfo::Slot{});
    // One crate of grade "rare"; the negative count means that it is sold for gems.
    slots.push_back(open > 4 ? CardShopInfo::Slot{CardShopType::chargedBox, "rare", -1}
                             : CardShopInfo::Slot{});
    slots.push_back(open > 5 ? CardSlot(shop, part, *row->second, CardRarity::epic) : CardShopInfo::Slot{});
    shop.Slots = std::move(slots);
    shop.DateNum = dateNum;
}

// Refills the card shop: for the day's first visit or for an ad. Each reason has its own date in
// the shop record, so an ad refresh is still possible after the daily one.
S_RefreshShop RefreshShop(Account& account, const C_RefreshShop& request)
{
    const std::string command = "RefreshShopList";
    AccountFaction& part = OpenedFaction(account, request.Faction, command);
    const int32_t today = OstrelLib::LDateTime::TimeZoneDateNum(account.TimeZone);
    CardShopInfo& shop = CardShop(part);
    if (request.Reason == ReasonRefresh::Daily && shop.DateNum == today)
        throw Refusal(command + ": the card shop is today's (" + std::to_string(today) + ")");
    if (request.Reason == ReasonRefresh::Button && shop.ADDateNum == today)
        throw Refusal(command + ": the card shop was refreshed for an ad today (" + std::to_string(today) +
                      ")");
    // The fill refuses before it changes anything.
    FillCardShop(account, part, today);
    // Noted only after the fill succeeded; a refill that throws does not use up the day's ad
    // refresh.
    if (request.Reason == ReasonRefresh::Button)
        shop.ADDateNum = today;
    S_RefreshShop reply;
    reply.Faction = part.Faction;
    reply.Reason = request.Reason;
    reply.CardShopInfo = std::make_shared<CardShopInfo>(*part.CardShopInfo);
    reply.Account = std::make_shared<Account>(account);
    return reply;
}

// Buys or takes the offer of one slot. The offer must be today's, must still be what the client
// saw, and must not be sold. What the offer needs, a card row, a crate row or cards to draw from,
// is looked up before the payment.
S_BuyCardShop BuyCardShop(Account& account, const C_BuyCardShop& request)
{
    const std::string command = "BuyCardShop";
    AccountFaction& part = OpenedFaction(account, request.Faction, command);
    const int32_t today = OstrelLib::LDateTime::TimeZoneDateNum(account.TimeZone);
    CardShopInfo& shop = CardShop(part);
    if (shop.DateNum != today)
        throw Refusal(command + ": the card shop is of " + std::to_string(shop.DateNum) + ", not of today (" +
                      std::to_string(today) + ")");
    const std::string where = command + ": slot " + std::to_string(request.Slot);
    if (request.Slot < 0 || static_cast<std::size_t>(request.Slot) >= shop.Slots.size() ||
        !shop.Slots[static_cast<std::size_t>(request.Slot)].IsValid())
        throw Refusal(where + " is no offer");
    CardShopInfo::Slot& slot = shop.Slots[static_cast<std::size_t>(request.Slot)];
    // The shop may have been refilled since the client last saw it; comparing the item keeps the
    // player from paying for something else in the same slot.
    if (request.ItemId != slot.ItemId)
        throw Refusal(where + " offers \"" + slot.ItemId + "\", not \"" + request.ItemId + "\"");
    if (slot.IsSold())
        throw Refusal(where + " is sold");
    // Without the sign, which only tells gems from gold.
    const int32_t amount = std::abs(slot.Count);
    // Everything that can refuse is checked before anything is paid.
    std::string crate;
    std::vector<std::shared_ptr<CardData>> sundayPool;
    if (slot.Type == CardShopType::chargedCard && !FindCard(slot.ItemId))
        throw Refusal(where + ": \"" + slot.ItemId + "\" is no card");
    if (slot.Type == CardShopType::chargedBox || slot.Type == CardShopType::freeBox) {
        crate = RewardBoxData::Key(part.ArenaNum, slot.ItemId);
        if (!BoxRow(crate))
            throw Refusal(where + ": no crate row \"" + crate + "\"");
    }
    if (slot.Type == CardShopType::freeSundayCard) {
        if (const auto rarity = OstrelLib::LEnum<CardRarity>::FromName(slot.ItemId))
            sundayPool = BattleUtil::GetFactionCards(part.Faction, part.ArenaNum, *rarity);
        if (sundayPool.empty())
            throw Refusal(where + ": no card of the rarity \"" + slot.ItemId + "\" to give");
    }
    // The free offers skip this block. For an offer in gold, UseGem lets PayGold make up what is
    // missing with gems; an offer in gems has no such choice.
    if (slot.Type == CardShopType::chargedCard || slot.Type == CardShopType::chargedBox) {
        const int32_t price = CardShopInfo::CalcuatePrice(slot);
        if (slot.SellInGem())
            PayGems(account, price, command);
        else if (!PayGold(account, price, request.UseGem))
            throw Refusal(where + ": " + std::to_string(price) + " gold needed, " +
                          std::to_string(account.TotalGold) + " held" +
                          (request.UseGem ? " and " + std::to_string(account.TotalGem) + " gems" : ""));
    }
    S_BuyCardShop reply;
    switch (slot.Type) {
    case CardShopType::chargedCard:
        PayCard(account, part, slot.ItemId, amount);
        break;
    case CardShopType::chargedBox:
    case CardShopType::freeBox:
        reply.BoxTakeResult = GrantBox(account, part, crate);
        break;
    case CardShopType::freeGold:
        account.TotalGold = ClampToInt32(int64_t{account.TotalGold} + amount);
        break;
    case CardShopType::freeGem:
        account.TotalGem = ClampToInt32(int64_t{account.TotalGem} + amount);
        break;
    case CardShopType::freeSundayCard:
        // The rarity's name in the slot is replaced by the card drawn, so the client can read from
        // the account which card it received.
        slot.ItemId = OstrelLib::LRandom::SelectAny(sundayPool)->id;
        PayCard(account, part, slot.ItemId, amount);
        break;
    case CardShopType::locked:
        break;
    }
    // A count of 0 marks the slot as sold until the next fill; the item stays readable.
    slot.Count = 0;
    reply.Account = std::make_shared<Account>(account);
    return reply;
}

}  // namespace TorkaServer::LobbyRules

// ---- Special deals and the commander pass's pick-up cards

namespace TorkaServer::LobbyRules {

namespace {

const char* const kRefreshSpecialDeal = "RefreshSpecialDeal";
const char* const kPickupCardSetting = "PickupCardSetting";

// ShowCount is the low three decimal digits of the packed status: it stops at 999.
constexpr int32_t MaxDealShowCount = 999;

// The date number yyyymmdd written in `text` when it names a day; none otherwise.
std::optional<int32_t> ReadDateNum(std::string_view text)
{
    // CalcDateTime is called only to see whether it throws: a number such as 20001399 parses as an
    // integer, but names no day.
    const auto num = OstrelLib::LNumberParse::ParseInt<int32_t>(text);
    if (!num || *num <= 0)
        return std::nullopt;
    try {
        OstrelLib::LDateTime::CalcDateTime(*num);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return num;
}

SpecialDealInfo::DealStatus StatusOf(const SpecialDealInfo& info, const std::string& id)
{
    // A deal the faction has no entry for is read as 0, which unpacks to a status with nothing
    // bought or shown.
    const auto found = info.Deals2.find(id);
    return SpecialDealInfo::DealStatus::FromInt(found == info.Deals2.end() ? 0 : found->second);
}

// Whether deal `row` may fill slot `slot` of the faction now (the rule of RefreshSpecialDeal).
bool DealFitsSlot(const Account& account, const AccountFaction& part, const SpecialDealInfo& info,
                  const SpecialDealData& row, int32_t slot, int32_t now)
{
    // Tests, in turn, the slot, the factions the deal is meant for, the purchases left and the
    // deal's own condition; an empty list of factions means no restriction.
    if (row.dealSlot != slot)
        return false;
    if (!row.showFactions.empty() &&
        std::ranges::find(row.showFactions, part.Faction) == row.showFactions.end())
        return false;
    if (row.buyableCount <= StatusOf(info, row.id).BuyCount)
        return false;
    if (!SpecialDealFits(account, part, row))
        return false;
    // Asks how long the deal would last if it were shown from now on; one with no time left would
    // vanish at once and is not offered.
    SpecialDealInfo shown;
    shown.DisplayDeal = row.id;
    shown.DisplayStartTime = now;
    return DataUtil::GetSpecialDealRemainSec(row, shown) > 0;
}

}  // namespace

// Judges a deal's condition against the account. The meaning of conditionValue depends on the
// condition: an arena, a span of dates, an amount or a date. A value that cannot be read makes the
// deal unfit instead of raising an error, so a bad row hides one deal and does not fail the
// command.
bool SpecialDealFits(const Account& account, const AccountFaction& part, const SpecialDealData& row)
{
    const std::string& value = row.conditionValue;
    switch (row.condition) {
    case SpecialDealCondition::none:
        return true;
    case SpecialDealCondition::achieveArena: {
        const auto arena = OstrelLib::LEnum<ArenaType>::TryParse(value);
        return arena && OstrelLib::LEnum<ArenaType>::IsDefined(*arena) &&
               static_cast<int32_t>(part.ArenaNum) >= static_cast<int32_t>(*arena);
    }
    // The value is "first~last", with both days included, compared with the player's local date. A
    // missing '~' or a part that is no day makes the deal unfit.
    case SpecialDealCondition::limitedTime: {
        std::string first;
        std::string last;
        if (!OstrelLib::LExtenstion::SplitWord(value, '~', first, last))
            return false;
        const auto from = ReadDateNum(first);
        const auto to = ReadDateNum(last);
        const int32_t today = OstrelLib::LDateTime::TimeZoneDateNum(account.TimeZone);
        return from && to && *from <= today && today <= *to;
    }
    case SpecialDealCondition::isPayUser:
        return false;
    case SpecialDealCondition::spentGold: {
        const auto gold = OstrelLib::LNumberParse::ParseInt<int32_t>(value);
        return gold && account.AchieveMeasure.SpentGold >= *gold;
    }
    case SpecialDealCondition::newAccount: {
        const auto date = ReadDateNum(value);
        return date && account.CreateDateNum >= *date;
    }
    }
    return false;
}

// Moves a deal slot on to the next fitting deal in table order and starts its time afresh. The
// slot's record is edited as a copy and put in place at the end. With no fitting deal the slot is
// emptied instead of refused.
S_RefreshSpecialDeal RefreshSpecialDeal(Account& account, const C_RefreshSpecialDeal& request)
{
    AccountFaction& part = OpenedFaction(account, request.Faction, kRefreshSpecialDeal);
    if (request.Slot < 0 || request.Slot >= SharedConst::SpecialDealSlots)
        throw Refusal(std::string(kRefreshSpecialDeal) + ": slot " + std::to_string(request.Slot) +
                      " is outside 0 to " + std::to_string(SharedConst::SpecialDealSlots - 1));
    if (!part.SpecialDealInfo4)
        part.SpecialDealInfo4.emplace();
    auto& slots = *part.SpecialDealInfo4;
    if (slots.size() < static_cast<std::size_t>(SharedConst::SpecialDealSlots))
        slots.resize(static_cast<std::size_t>(SharedConst::SpecialDealSlots));
    std::shared_ptr<SpecialDealInfo>& held = slots[static_cast<std::size_t>(request.Slot)];
    // A copy, or a new record for a slot that held none; purchases and show counts of earlier
    // deals are carried over with it.
    auto info = held ? std::make_shared<SpecialDealInfo>(*held) : std::make_shared<SpecialDealInfo>();
    const int32_t now = OstrelLib::LDateTime::Now();

    // The fitting deals in table order, and how many rows come up to the one shown (none: every row).
    std::vector<std::pair<std::size_t, const std::string*>> fitting;
    std::size_t shownAt = 0;
    std::size_t index = 0;
    if (const auto& data = GetGameData())
        for (const auto& [id, row] : data->SpecialDealData) {
            ++index;
            // Positions count from 1, so 0 can stand for "nothing shown". The shown deal's
            // position is noted even when it no longer fits, which keeps the rotation going from
            // there.
            if (id == info->DisplayDeal)
                shownAt = index;
            if (row && DealFitsSlot(account, part, *info, *row, request.Slot, now))
                fitting.emplace_back(index, &id);
        }
    const auto next = std::ranges::find_if(fitting, [&](const auto& deal) { return deal.first > shownAt; });
    // With fitting deals at positions 2 and 4, a slot showing 2 moves to 4, and one showing 4
    // finds none after it and starts again at 2. A single fitting deal is chosen again and again.
    const std::string* chosen =
        next != fitting.end() ? next->second : (fitting.empty() ? nullptr : fitting.front().second);

    info->DisplayStartTime = now;
    info->DisplayDeal = chosen ? *chosen : std::string();
    if (chosen) {
        SpecialDealInfo::DealStatus status = StatusOf(*info, *chosen);
        // Stops at the limit, because a count of 1000 would run into the digits of the status
        // above it.
        status.ShowCount = std::min(status.ShowCount + 1, MaxDealShowCount);
        info->Deals2[*chosen] = status.ToInt();
    }
    held = info;
    S_RefreshSpecialDeal reply;
    reply.Faction = request.Faction;
    reply.SpecialDealInfo = std::make_shared<SpecialDealInfo>(*info);
    return reply;
}

// Stores the cards a commander pass holder wants to pick up. The list must have exactly the number
// the table demands, and each id is judged in turn; the record is written only after the last one
// passed, so a bad id leaves the earlier choice standing.
S_PickupCard PickupCardSetting(Account& account, const C_PickupCard& request)
{
    const std::string command = kPickupCardSetting;
    AccountFaction& part = OpenedFaction(account, request.Faction, command);
    const std::string faction = FactionName(request.Faction);
    if (!part.HasCommanderPass())
        throw Refusal(command + ": " + faction + " has no valid commander pass");
    const auto& data = GetGameData();
    const BattleDatasheet* battle = data ? data->BattleDatasheet.get() : nullptr;
    if (!data || !data->CommanderPassData || !battle)
        throw Refusal(command + ": no CommanderPassData or battle datasheet is loaded");
    const int32_t count = data->CommanderPassData->pickUpCardCount;
    const std::vector<std::string> ids = OstrelLib::LExtenstion::ParseCSV(request.PickupCardIds, false);
    if (static_cast<int64_t>(ids.size()) != count)
        throw Refusal(command + ": " + std::to_string(ids.size()) + " ids in \"" + request.PickupCardIds +
                      "\", not " + std::to_string(count));
    std::string stored;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const std::string& id = ids[i];
        const std::string what = command + ": id " + std::to_string(i + 1) + " \"" + id + "\"";
        if (id.empty())
            throw Refusal(what + " is empty");
        // Looks among the ids before this one only, so the second mention is the one reported.
        if (std::find(ids.begin(), ids.begin() + static_cast<std::ptrdiff_t>(i), id) !=
            ids.begin() + static_cast<std::ptrdiff_t>(i))
            throw Refusal(what + " is chosen twice");
        const auto card = battle->CardData.find(id);
        if (card == battle->CardData.end() || !card->second)
            throw Refusal(what + " is no card");
        using PickUpCardFilter::PickUpCardFit;
        // The filter says why a card does not qualify, and each answer becomes its own reason;
        // only a fitting card leaves the switch without a throw.
        switch (PickUpCardFilter::Check(account, request.Faction, *card->second)) {
        case PickUpCardFit::Fits:
            break;
        case PickUpCardFit::NotInDeck:
            throw Refusal(what + " is not shown in decks");
        case PickUpCardFit::Epic:
            throw Refusal(what + " is epic");
        case PickUpCardFit::OtherFaction:
            throw Refusal(what + " is no card of " + faction + " or of a unit faction it shares");
        case PickUpCardFit::ArenaNotReached:
            throw Refusal(what + " is of " + OstrelLib::LEnum<ArenaType>::ToString(card->second->arena) +
                          ", above " + faction + "'s arena " +
                          OstrelLib::LEnum<ArenaType>::ToString(part.ArenaNum));
        }
        // Joined again from the ids that were tested, so what is stored is exactly what was judged
        // and not the request's raw text.
        stored += (stored.empty() ? "" : ",") + id;
    }
    part.CommanderPass->PickupCardIds = stored;
    return S_PickupCard{};
}

}  // namespace TorkaServer::LobbyRules
