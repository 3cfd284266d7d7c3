#include "App/GatewayCommands.h"

#include "App/StopSignals.h"
#include "Externals/OstrelLib/LJson.h"
#include "Host/Application.h"
#include "Host/DataFolder.h"
#include "Host/WebRequest.h"
#include "Host/World.h"
#include "Scripts/BattleRender/SceneData.h"
#include "Scripts/Share/MatchRecords.h"
#include "Scripts/Share/RewardRecords.h"
#include "Scripts/Share/SocialRecords.h"
#include "Scripts/System/ClientSettings.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/SymbolMap.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaAssets.h"
#include "Scripts/System/TorkaContext.h"
#include "Server/DatasheetService.h"
#include "Server/GameServer.h"
#include "Server/LobbyRules.h"
#include "Server/LoginService.h"
#include "Server/MatchService.h"
#include "Server/PartyService.h"
#include "Server/SocialService.h"
#include "Server/FriendService.h"
#include "Server/BattleRelay.h"
#include "Server/GameRelay.h"
#include "Server/MatchMaking.h"
#include "Externals/OstrelLib/ProcessClock.h"
#include "Scripts/Share/MatchInfoSerializer.h"
#include "Server/TestAccounts.h"
#include "App/LoginCommand.h"
#include "Scripts/Share/DatasheetCook.h"
#include "Scripts/Share/StringTableDepot.h"

#include <chrono>
#include <iostream>
#include <map>
#include <optional>

namespace TorkaApp {

namespace {

Torka::ClientSettings LoadSettings(const std::string& file)
{
    return Torka::ClientSettings::Load(Host::Application::DefaultHomeFolder(),
                                       file.empty() ? std::nullopt
                                                    : std::optional<std::filesystem::path>(file));
}

// The symbol map of the data folder, as the client installs it (the server reads the same keys).
void InstallSymbolMap(const std::filesystem::path& dataDir)
{
    const std::filesystem::path file = dataDir / "SymbolMap.txt";
    const std::optional<std::string> text = Host::ReadWholeFile(file);
    if (!text)
        throw std::runtime_error(file.string() + ": cannot read the symbol map");
    OstrelLib::LJson::SetSymbolMap(Torka::SymbolMap(*text, file.string()).Map());
}

struct Outcome
{
    bool done = false;
    std::optional<int32_t> error;
    std::string json;
};

using Sender = void (*)(class Torka::ServerComm&, Torka::ServerCommDest, const std::string& path,
                        const std::string& json, Outcome& outcome);

template <class C, class S>
void SendTyped(class Torka::ServerComm& comm, Torka::ServerCommDest dest, const std::string& path,
               const std::string& json, Outcome& outcome)
{
    const C request = OstrelLib::LJson::FromJson<C>(json, true, OstrelLib::LJsonRead::Strict);
    comm.Send<S>(
        dest, path, request,
        [&outcome](const S& response, const std::any&) {
            outcome.json = OstrelLib::LJson::ToJson(response, false, true);
            outcome.done = true;
        },
        [&outcome](int32_t code, const std::any&) {
            outcome.error = code;
            outcome.done = true;
        });
}

const std::map<std::string, Sender>& Senders()
{
    using namespace Torka;
    static const std::map<std::string, Sender> senders = {
        {"C_Login", &SendTyped<C_Login, S_Login>},
        {"C_Server", &SendTyped<C_Server, S_Server>},
        {"C_Session", &SendTyped<C_Session, S_Session>},
        {"C_Datasheet", &SendTyped<C_Datasheet, S_Datasheet>},
        {"C_StringTable", &SendTyped<C_StringTable, S_StringTable>},
        {"C_LoadAccount", &SendTyped<C_LoadAccount, S_LoadAccount>},
        {"C_DeviceLink", &SendTyped<C_DeviceLink, S_DeviceLink>},
        {"C_PushToken", &SendTyped<C_PushToken, S_PushToken>},
        {"C_DebugLog", &SendTyped<C_DebugLog, S_DebugLog>},
        {"C_Dev", &SendTyped<C_Dev, S_Dev>},
        {"C_EnterMatch", &SendTyped<C_EnterMatch, S_EnterMatch>},
        {"C_LeaveMatch", &SendTyped<C_LeaveMatch, S_LeaveMatch>},
        {"C_EnterWatch", &SendTyped<C_EnterWatch, S_EnterWatch>},
        {"C_ExitWatch", &SendTyped<C_ExitWatch, S_ExitWatch>},
        {"C_Replay", &SendTyped<C_Replay, S_Replay>},
        {"C_FeaturedReplay", &SendTyped<C_FeaturedReplay, S_FeaturedReplay>},
        {"C_FeaturedReplayViewCount", &SendTyped<C_FeaturedReplayViewCount, S_FeaturedReplayViewCount>},
        {"C_MatchChallenge", &SendTyped<C_MatchChallenge, S_MatchChallenge>},
        {"C_TakeChallenge", &SendTyped<C_TakeChallenge, S_TakeChallenge>},
        {"C_RotationChallenge", &SendTyped<C_RotationChallenge, S_RotationChallenge>},
        {"C_CloseChallenge", &SendTyped<C_CloseChallenge, S_CloseChallenge>},
        {"C_ViewAdsChallengeMode", &SendTyped<C_ViewAdsChallengeMode, S_ViewAdsChallengeMode>},
        {"C_EnterDozadiRid", &SendTyped<C_EnterDozadiRid, S_EnterDozadiRid>},
        {"C_SaveDozadiRid", &SendTyped<C_SaveDozadiRid, S_SaveDozadiRid>},
        {"C_TakeDozadiRid", &SendTyped<C_TakeDozadiRid, S_TakeDozadiRid>},
        {"C_Tutorial", &SendTyped<C_Tutorial, S_Tutorial>},
        {"C_TutorialSkip", &SendTyped<C_TutorialSkip, S_TutorialSkip>},
        {"C_UpdateDailyQuest", &SendTyped<C_UpdateDailyQuest, S_UpdateDailyQuest>},
        {"C_RefreshEventInfo", &SendTyped<C_RefreshEventInfo, S_RefreshEventInfo>},
        {"C_Profile", &SendTyped<C_Profile, S_Profile>},
        {"C_Friends", &SendTyped<C_Friends, S_Friends>},
        {"C_FriendInviteBattle", &SendTyped<C_FriendInviteBattle, S_FriendInviteBattle>},
        {"C_EnterFriendlyMatch", &SendTyped<C_EnterFriendlyMatch, S_EnterFriendlyMatch>},
        {"C_ReadyFriendlyMatch", &SendTyped<C_ReadyFriendlyMatch, S_ReadyFriendlyMatch>},
        {"C_StartFriendlyMatch", &SendTyped<C_StartFriendlyMatch, S_StartFriendlyMatch>},
        {"C_QuitFriendlyMatch", &SendTyped<C_QuitFriendlyMatch, S_QuitFriendlyMatch>},
    };
    return senders;
}

// The relay of the server: battles of the accounts' decks, serialised on the server's data sheet.
TorkaServer::GameRelay MakeRelay(TorkaServer::MatchService& matches, const TorkaServer::AccountStore& accounts,
                                 const std::shared_ptr<Torka::TorkaGameData>& gameData)
{
    return TorkaServer::GameRelay(
        matches,
        [&accounts, gameData](const std::vector<TorkaServer::WaitingPlayer>& players) {
            return TorkaServer::BuildMatchInfo(players, accounts, *gameData,
                                               static_cast<int32_t>(TorkaServer::DrawSecret({})));
        },
        [gameData](const Torka::MatchInfoData& info) {
            return Torka::MatchInfoSerializer::Serialize(info, *gameData->BattleDatasheet);
        },
        [](const std::string& line) { std::cout << line << std::endl; });
}

}  // namespace

int RunServe(const ServeOptions& options, const std::filesystem::path& dataDir)
{
    const sigset_t stopSignals = BlockStopSignals();
    try {
        const Torka::ClientSettings settings = LoadSettings(options.settings);
        InstallSymbolMap(dataDir);
        if (options.port < 0 || options.port > 65535)
            throw std::runtime_error("--port must be 0 to 65535, not " + std::to_string(options.port));
        // Clients ping their party rooms on their own clock, which the speed factor leaves alone.
        TorkaServer::RelayPartyRooms partyRooms([] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::steady_clock::now().time_since_epoch())
                .count();
        });
        TorkaServer::GameServer server(settings.InitialKeyBytes());
        server.SetLogSink([](const std::string& line) { std::cout << line << std::endl; });
        const Torka::PropertyBag bag = Torka::DatasheetCook::Cook(dataDir);
        const TorkaServer::DatasheetService datasheets(bag);
        datasheets.Register(server);
        // The server's own game data, the server-only tables too: the account rules read it.
        const std::shared_ptr<Torka::TorkaGameData> gameData = Torka::DatasheetCook::GameDataFromBag(bag);
        Torka::SetGameData(gameData);
        const std::filesystem::path stringsFile = dataDir / "Strings" / "strings.csv";
        const std::optional<std::string> strings = Host::ReadWholeFile(stringsFile);
        if (!strings)
            throw std::runtime_error(stringsFile.string() + ": cannot be read");
        TorkaServer::AccountStore accounts(options.state.empty()
                                               ? std::nullopt
                                               : std::optional<std::filesystem::path>(options.state));
        TorkaServer::LoginOptions login;
        login.MinBuild = options.minBuild;
        login.DevToken = settings.DevToken;
        TorkaServer::LoginService logins(server, datasheets,
                                         Torka::StringTableDepot::FromCsv(*strings, stringsFile.string()),
                                         gameData, accounts, login);
        logins.Register();
        TorkaServer::LobbyService lobby(server, accounts);
        lobby.Register();
        TorkaServer::RegisterSocialService(server, accounts);
        TorkaServer::MatchService matches(server);
        matches.Register();
        TorkaServer::RegisterPartyService(server, accounts, partyRooms);
        if (!options.accounts.empty()) {
            const std::optional<std::string> seeds = Host::ReadWholeFile(options.accounts);
            if (!seeds)
                throw std::runtime_error(options.accounts + ": cannot be read");
            TorkaServer::SeedAccounts(*seeds, options.accounts, *gameData, logins, accounts);
        }
        OstrelLib::ProcessClock::SetSpeed(options.speed);
        const int32_t port = server.Start(options.port);
        TorkaServer::GameRelay relay = MakeRelay(matches, accounts, gameData);
        relay.SetPartyRooms(partyRooms);
        relay.Start(port);
        TorkaServer::RegisterFriendService(server, accounts, relay, gameData->BattleDatasheet->Hash,
                                           [&partyRooms](const std::string& id) { return partyRooms.CodeOf(id); });
        std::cout << "torka serve: listening on 127.0.0.1:" << port << std::endl;
        WaitForStopSignal(stopSignals);
        relay.Stop();
        server.Stop();
        std::cout << "torka serve: battles=" << relay.BattlesMade() << " dropped=" << relay.DroppedDatagrams()
                  << " ai-mode=" << relay.AIModeRequests() << std::endl;
        std::cout << "torka serve: stopped" << std::endl;
        return kGatewayOk;
    } catch (const std::exception& e) {
        std::cerr << "torka serve: " << e.what() << "\n";
        return kGatewayFailed;
    }
}

int RunRequest(const RequestOptions& options, const std::filesystem::path& dataDir,
               const std::filesystem::path& programDir, const std::string& version)
{
    try {
        const Torka::CommandInfo* command = Torka::CommandTable::Find(options.path);
        if (command == nullptr)
            throw std::runtime_error("unknown command \"" + options.path + "\"");
        const auto sender = Senders().find(std::string(command->Request));
        if (sender == Senders().end())
            throw std::runtime_error("no request record for \"" + options.path + "\"");

        LoginOptions start;
        start.server = options.server;
        start.home = options.home;
        start.settings = options.settings;
        start.data = options.data;
        HeadlessClient client(start, dataDir, programDir, version);
        // Lobby commands need a session: the home's account signs in first.
        if (command->Dest != Torka::ServerCommDest::Gateway) {
            if (const std::optional<int32_t> error = client.Login(false)) {
                std::cout << "torka request: login failed with error " << *error << std::endl;
                return kGatewayFailed;
            }
        }
        class Torka::ServerComm& comm = *Torka::ServerComm();
        Outcome outcome;
        sender->second(comm, command->Dest, std::string(command->Path), options.json, outcome);
        client.RunUntil([&outcome] { return outcome.done; });
        if (outcome.error) {
            // The server's reason, when it gave one, follows the code.
            const std::string& reason = comm.LastErrorMsg();
            std::cout << "torka request: error " << *outcome.error << (reason.empty() ? "" : ": " + reason)
                      << std::endl;
            return kGatewayFailed;
        }
        if (!outcome.done)
            throw std::runtime_error("the request ended without an answer");
        std::cout << outcome.json << std::endl;
        return kGatewayOk;
    } catch (const std::exception& e) {
        std::cerr << "torka request: " << e.what() << "\n";
        return kGatewayFailed;
    }
}

}  // namespace TorkaApp
