#include "Server/LobbyRules.h"

#include "Scripts/Share/DataUtil.h"
#include "Scripts/Share/TorkaGameData.h"

#include <algorithm>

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

}  // namespace TorkaServer::LobbyRules

namespace TorkaServer {

void LobbyService::Register()
{
    mServer.On<Torka::C_UpdateDailyQuest>("UpdateDailyQuest", Access::SignedIn,
                                          [this](const Torka::C_UpdateDailyQuest&, const Caller& caller) {
                                              const auto account = SessionAccount(mAccounts, caller.Session);
                                              const auto reply = LobbyRules::UpdateDailyQuest(*account);
                                              mAccounts.Save(*account);
                                              return reply;
                                          });
    mServer.On<Torka::C_RefreshEventInfo>("RefreshEventInfo", Access::SignedIn,
                                          [this](const Torka::C_RefreshEventInfo& ask, const Caller& caller) {
                                              const auto account = SessionAccount(mAccounts, caller.Session);
                                              const auto reply = LobbyRules::RefreshEventInfo(*account, ask);
                                              mAccounts.Save(*account);
                                              return reply;
                                          });
}

}  // namespace TorkaServer
