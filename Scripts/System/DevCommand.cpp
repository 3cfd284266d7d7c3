/*
 * Sends developer requests over the server connection and shows each reply or error to one
 * process-wide watcher before acting on it. SendDev is the common path: ArenaChange and the code
 * entry both go through it, and its reply handler runs the watcher, the account update and the
 * caller's callback in that order. The code entry waits for that reply before it reveals the
 * panel's button.
 */
#include "Scripts/System/DevCommand.h"

#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LVersion.h"
#include "Scripts/Battle/BattleUtilLobby.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/ClientSettings.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"

#include <fmt/format.h>

#include <memory>
#include <utility>

namespace Torka {

namespace {

DevCommand::Watcher& DevWatcherSlot()
{
    // Built on first use, so SetWatcher does not depend on the order in which statics are
    // initialised.
    static DevCommand::Watcher watcher;
    return watcher;
}

// What a watcher may see of an exchange: "AuthDev" carries the developer code both ways.
void TellDevWatcher(const C_Dev& request, const S_Dev* answer, std::optional<int32_t> error)
{
    const DevCommand::Watcher& watcher = DevWatcherSlot();
    if (!watcher)
        return;
    if (request.Command != "AuthDev") {
        watcher(request, answer, error);
        return;
    }
    // Works on a copy and clears IntArg, where ShowEnterCode puts the number entered.
    C_Dev blankRequest = request;
    blankRequest.IntArg = 0;
    if (answer == nullptr) {
        watcher(blankRequest, nullptr, error);
        return;
    }
    // Result repeats the code when it is accepted, so the blank answer takes over only Account and
    // leaves Result at its default.
    S_Dev blankAnswer;
    blankAnswer.Account = answer->Account;
    watcher(blankRequest, &blankAnswer, error);
}

}  // namespace

void DevCommand::Init()
{
    OstrelLib::Engine::LDevPanel::ShowDevButton(false);
}

void DevCommand::SendDev(const std::string& cmd, const std::optional<std::string>& strArg, int32_t intArg,
                         std::function<void(const std::string& result)> onResult,
                         std::function<void()> onError)
{
    class ServerComm* comm = GetServerComm();
    // Without a connection object the call ends silently: neither callback runs and the watcher
    // sees nothing.
    if (comm == nullptr)
        return;
    C_Dev request;
    request.Command = cmd;
    request.StrArg = strArg;
    request.IntArg = intArg;
    // Both handlers keep their own copy of the request, because the local one is gone once SendDev
    // returns.
    comm->Send<S_Dev>(
        "Dev", request,
        [request, onResult = std::move(onResult)](const S_Dev& answer, const ServerComm::UserData&) {
            TellDevWatcher(request, &answer, std::nullopt);
            if (answer.Account != nullptr)
                AccountExt::ApplyToTorkaAccount(answer.Account);
            if (onResult)
                onResult(answer.Result);
        },
        [request, onError = std::move(onError)](int32_t code, const ServerComm::UserData&) {
            TellDevWatcher(request, nullptr, code);
            if (onError)
                onError();
        });
}

void DevCommand::ShowEnterCode()
{
    if (ClientSettings::Current().DevToken == 0)
        return;
    OstrelLib::Engine::LDevPanel::ShowEnterCode([](int32_t code) {
        SendDev("AuthDev", std::string(), code, [](const std::string& result) {
            // The server's answer decides; any other text leaves the button as it is.
            const int32_t devToken = ClientSettings::Current().DevToken;
            // Compared as text: with a DevToken of 1234 only "1234" matches, not "01234". A token
            // of 0 never matches, even if the answer is "0".
            if (devToken != 0 && result == std::to_string(devToken))
                OstrelLib::Engine::LDevPanel::ShowDevButton(true);
        });
    });
}

void DevCommand::ArenaChange(int32_t arena)
{
    const std::shared_ptr<Account>& account = GetAccount();
    const Faction faction = account != nullptr
                                ? BattleUtil::GetCmdrFaction(AccountExt::GetCmdrCategory(*account))
                                : Faction::none;
    // Arena 0 goes out as 1. A faction without a name is sent as an empty string, not as a missing
    // argument.
    SendDev("ChangeArena", std::string(OstrelLib::LEnum<Faction>::NameOf(faction).value_or("")), arena + 1);
}

std::string DevCommand::Version()
{
    const OstrelLib::LVersion& version = Torka::Version();
    return fmt::format("{0}\nRev : {1}", version.Build, version.Revision);
}

void DevCommand::SetWatcher(Watcher watcher)
{
    DevWatcherSlot() = std::move(watcher);
}

void DevCommand::ToggleLogView()
{
    OstrelLib::Engine::LDevPanel::ToggleLogView();
}

void DevCommand::PlayReplay(bool, bool) {}

void DevCommand::TestConsistency() {}

}  // namespace Torka
