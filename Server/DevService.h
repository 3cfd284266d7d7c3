// The developer command "Dev" of the loopback server, for local tryouts. The server alone decides who may
// use it: only the accounts marked as developers (LoginService::MarkDeveloper, the "Developer" member of
// the --accounts file); any other account is refused with code 1 and nothing changes, whatever the
// client's own code check said. Served commands (C_Dev.Command):
//   "AuthDev"              Result: the developer code as decimal text (0 when none is configured)
//   "AddGold", "AddGem"    TotalGold / TotalGem += IntArg (kept within 0 .. int32 maximum)
//   "ResetGold", "ResetGem" TotalGold / TotalGem = 0
//   "AddCardCount"         IntArg copies of every card each opened faction holds
//   "ChangeFactionLevel"   the faction named by StrArg gets faction level IntArg (1 .. the table's last)
//   "ChangeArena"          the faction named by StrArg moves to combat area IntArg (1 .. 17: arena IntArg -
//   1) "Tutorial"             the faction IntArg gets the tutorial value StrArg (decimal text) "ResetAccount"
//   a new account under the same id; IntArg 1: every tutorial finished "GrowthTest"           the
//   TestSettingData row StrArg applied to faction IntArg "SimulateBattleResult" Result: a battle result of
//   the outcome in IntArg's bit 0; nothing changes
// Every other command answers Result "unsupported" and changes nothing. A served command answers with the
// account (Account) as it stands after the change; a bad argument is refused with code 2.
#pragma once

#include "Scripts/Share/SystemRecords.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Server/AccountStore.h"
#include "Server/GameServer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace TorkaServer {

// The codes of a refused "Dev".
enum class E_Dev : int32_t
{
    NotDeveloper = 1,  // the session's account is not marked as a developer's
    BadArgument = 2,   // an argument names nothing the command can act on
};

struct DevContext
{
    int32_t DevToken = 0;
    std::shared_ptr<const Torka::TorkaGameData> Data;
    // A fresh account of the server's rules (LoginService::NewAccount).
    std::function<std::shared_ptr<Torka::Account>()> NewAccount;
};

namespace DevRules {

// The rule of a developer's "Dev" on its account; RequestError 400 with E_Dev::BadArgument for an argument
// that names nothing.
Torka::S_Dev Serve(Torka::Account& account, const Torka::C_Dev& request, const DevContext& context);

}  // namespace DevRules

// Registers "Dev" for signed-in sessions; only the accounts `isDeveloper` names are served (the server's
// programs pass LoginService::IsDeveloper).
void RegisterDevService(GameServer& server, AccountStore& accounts,
                        std::function<bool(const std::string& accountId)> isDeveloper, DevContext context);

}  // namespace TorkaServer
