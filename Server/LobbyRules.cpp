#include "Server/LobbyRules.h"

#include "Scripts/Share/Attendance.h"
#include "Scripts/Share/DataUtil.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Server/RankedBattle.h"

#include <algorithm>
#include <string>

namespace TorkaServer::LobbyRules {

using namespace Torka;

S_UpdateDailyQuest UpdateDailyQuest(Account& account)
{
    for (auto it = account.Factions.begin(); it != account.Factions.end(); ++it) {
        AccountFaction* part = it.value().get();
        if (!part)
            continue;
        if (!part->DailyQuest) {
            part->DailyQuest = DailyQuest::New(account.TimeZone, part->ArenaNum, part->Faction);
            continue;
        }
        const bool pass = part->CommanderPass && !part->CommanderPass->IsExpired();
        part->DailyQuest->RefreshDailyQuests(account.TimeZone, part->ArenaNum, part->Faction, pass);
    }
    S_UpdateDailyQuest reply;
    reply.Account = std::make_shared<Account>(account);
    return reply;
}

S_RefreshEventInfo RefreshEventInfo(Account& account, const C_RefreshEventInfo& request)
{
    const auto& data = GetGameData();
    if (AccountFaction* part = account.GetFactionData(request.Faction); part && data) {
        EventInfo& events = part->EventInfo;
        const std::vector<std::string> joined = events.Events2;
        for (const std::string& id : joined) {
            const auto row = data->EventData.find(id);
            if (row == data->EventData.end() || !row->second) {
                events.Events2.erase(std::ranges::find(events.Events2, id));
                continue;
            }
            if (!EventInfo::IsProgress(*row->second, account.TimeZone, 0))
                events.Remove(id);
        }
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

RequestError Refusal(const std::string& reason)
{
    return RequestError(400, reason, InvalidRequestCode);
}

AccountFaction& OpenedFaction(Account& account, Faction faction, const std::string& command)
{
    AccountFaction* part = account.GetFactionData(faction);
    if (!part)
        throw Refusal(command + ": the account has no faction " +
                      std::string(OstrelLib::LEnum<Faction>::NameOf(faction).value_or("?")));
    return *part;
}

}  // namespace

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
    const std::shared_ptr<RewardBoxTakeResult> box = *found;
    pending.erase(found);
    account.TotalGold += box->Gold;
    account.TotalGem += box->Gem;
    if (AccountFaction* part = account.GetFactionData(box->Faction)) {
        for (const auto& [card, count] : box->Cards) {
            int32_t overGold = 0;
            part->AddInvenCard(account, card, count, overGold, false);
            if (overGold > 0) {
                box->OverGolds[card] += overGold;
                box->TotalOverGold += overGold;
            }
        }
    }
    account.LastBoxResult = box;
    S_FetchReward reply;
    reply.Account = std::make_shared<Account>(account);
    reply.TakeResult = box;
    return reply;
}

S_ConfirmReward ConfirmReward(Account& account, const C_ConfirmReward& request)
{
    if (!account.LastBoxResult || account.LastBoxResult->UniqueId != request.RewardUniqueId)
        throw Refusal("ConfirmReward: no crate result " + std::to_string(request.RewardUniqueId));
    account.LastBoxResult = nullptr;
    return {};
}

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

S_ViewAdsBattleWin ViewAdsBattleWin(Account& account, const std::optional<FinishedBattle>& battle)
{
    if (!battle || !battle->Won)
        throw Refusal("ViewAdsBattleWin: no won battle to pay");
    AccountFaction& part = OpenedFaction(account, battle->Faction, "ViewAdsBattleWin");
    if (!part.MedalBoxInfo)
        part.MedalBoxInfo = std::make_shared<MedalBoxInfo>(account.TimeZone);
    S_ViewAdsBattleWin reply;
    reply.Medal = part.MedalBoxInfo->AddMedal(battle->Medal, HasActivePass(part));
    reply.Account = std::make_shared<Account>(account);
    return reply;
}

}  // namespace TorkaServer::LobbyRules

namespace TorkaServer {

template <class C, class Rule> void LobbyService::OnAccount(const std::string& path, Rule rule)
{
    mServer.On<C>(path, Access::SignedIn, [this, rule = std::move(rule)](const C& ask, const Caller& caller) {
        using Result = std::invoke_result_t<const Rule&, Torka::Account&, const C&>;
        std::optional<Result> reply;
        if (!mAccounts.Update(caller.AccountId, [&](Torka::Account& account) { reply = rule(account, ask); }))
            throw RequestError(404, "the session's account is gone", InvalidRequestCode);
        return std::move(*reply);
    });
}

void LobbyService::Register()
{
    OnAccount<Torka::C_UpdateDailyQuest>("UpdateDailyQuest",
                                         [](Torka::Account& account, const Torka::C_UpdateDailyQuest&) {
                                             return LobbyRules::UpdateDailyQuest(account);
                                         });
    OnAccount<Torka::C_RefreshEventInfo>("RefreshEventInfo", LobbyRules::RefreshEventInfo);
    OnAccount<Torka::C_AttendanceCheck>("AttendanceCheck", LobbyRules::AttendanceCheck);
    OnAccount<Torka::C_FetchReward>("FetchReward", [](Torka::Account& account, const Torka::C_FetchReward&) {
        return LobbyRules::FetchReward(account);
    });
    OnAccount<Torka::C_ConfirmReward>("ConfirmReward", LobbyRules::ConfirmReward);
    OnAccount<Torka::C_RefreshAce>("AceRefresh", LobbyRules::RefreshAce);
    OnAccount<Torka::C_ViewAdsBattleWin>(
        "ViewAdsBattleWin", [this](Torka::Account& account, const Torka::C_ViewAdsBattleWin&) {
            auto reply = LobbyRules::ViewAdsBattleWin(account, mAccounts.FindBattle(account.Id));
            mAccounts.ForgetBattle(account.Id);
            return reply;
        });
}

}  // namespace TorkaServer
