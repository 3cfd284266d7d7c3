// The game server's services as `torka serve` holds them (sign-in, lobby, social, match-making, parties,
// the UDP relay on the port of the server's number, friendly rooms) in this process on 127.0.0.1, two
// seeded friends, and the headless client signed in as one of them on a hand-stepped clock.
#pragma once

#include "Scripts/Share/MatchRecords.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/Util/HeadlessClient.h"
#include "Server/FriendService.h"
#include "Server/GameRelay.h"
#include "Server/LobbyRules.h"
#include "Server/MatchService.h"
#include "Server/PartyService.h"
#include "Server/RelayPartyRoom.h"
#include "Server/SocialService.h"
#include "Server/TestAccounts.h"
#include "System/LoginFixture.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace TorkaTest {

// Runs the server's services and one client of them inside the test process, so that a test can
// check what the client says. SetUp builds the services on the base fixture's server and seeds the
// accounts; SignIn then makes the client and logs it in. The client and the party rooms read the
// same manual clock, which stands still until a test advances it.
inline const std::string kHostAccount = "HOSTACCT01";
// Both ids are repeated as literals in the JSON that SetUp seeds, where each account lists the
// other as a friend, so a change here has to be made there too.
inline const std::string kFriendAccount = "FRIEND0001";

class HeadlessFixture : public LoginFixture
{
protected:
    void SetUp() override
    {
        LoginFixture::SetUp();
        datasheets = std::make_unique<TorkaServer::DatasheetService>(ProjectBag());
        datasheets->Register(*server);
        logins = std::make_unique<TorkaServer::LoginService>(
            *server, *datasheets, ProjectStrings(), ServerData(), *accounts, TorkaServer::LoginOptions{});
        logins->Register();
        lobby = std::make_unique<TorkaServer::LobbyService>(*server, *accounts);
        lobby->Register();
        TorkaServer::RegisterSocialService(*server, *accounts);
        matches = std::make_unique<TorkaServer::MatchService>(*server);
        matches->Register();
        TorkaServer::RegisterPartyService(*server, *accounts, partyRooms);
        TorkaServer::SeedAccounts(R"([{"Id":"HOSTACCT01","Name":"Host","Friends":["FRIEND0001"]},
                                      {"Id":"FRIEND0001","Name":"Friend","Friends":["HOSTACCT01"]}])",
                                  "accounts.json", *ServerData(), *logins, *accounts);
        relay = std::make_unique<TorkaServer::GameRelay>(
            *matches,
            [](const std::vector<TorkaServer::WaitingPlayer>&) -> Torka::MatchInfoData {
                // Reached when a match has to be made: these tests stop short of a battle, and one
                // that gets this far fails with an exception.
                throw std::runtime_error("no battles here");
            },
            [](const Torka::MatchInfoData&) { return std::vector<uint8_t>{}; });
        relay->SetPartyRooms(partyRooms);
        relay->Start(server->Port());
        TorkaServer::RegisterFriendService(
            *server, *accounts, *relay, ServerData()->BattleDatasheet->Hash,
            [this](const Torka::Account& account, const std::string& category, const std::string& corps) {
                return TorkaServer::PartyRoomOf(partyRooms, account, category, corps);
            });
    }
    void TearDown() override
    {
        // The client goes first, while the server it signed in to still exists, and the relay goes
        // before the match service it was built on.
        client.reset();
        relay.reset();
        matches.reset();
        lobby.reset();
        LoginFixture::TearDown();
    }
    // The headless client on `clock`, at the fixture's server, signed in as `account`: none on success,
    // else the login's code.
    std::optional<int32_t> SignIn(const std::string& account)
    {
        Torka::HeadlessClientOptions options;
        options.server = server->HostAddr();
        options.home = home.Path().string();
        options.data = Torka::Test::kDataDir.string();
        client = std::make_unique<Torka::HeadlessClient>(options, Torka::Test::kDataDir,
                                                         std::filesystem::path(), "1.2.345", &clock);
        // Login takes no account argument; the id reaches it through the local data, so it has to
        // be written before that call.
        Torka::GetLocalData()->AccountId = account;
        return client->Login();
    }
    // What the client said, in order.
    Torka::HeadlessSay Say()
    {
        // The callback holds the fixture's pointer, so whatever keeps it must be gone before the
        // fixture is.
        return [this](const std::string& line) { said.push_back(line); };
    }
    bool Said(const std::string& line) const
    {
        return std::find(said.begin(), said.end(), line) != said.end();
    }

    Host::ManualClock clock;
    std::unique_ptr<Torka::HeadlessClient> client;
    std::unique_ptr<TorkaServer::LobbyService> lobby;
    std::unique_ptr<TorkaServer::MatchService> matches;
    // Seconds of the clock become whole milliseconds: 2.5 s reads as 2500. The lambda uses clock,
    // which is declared, and so built, before this member.
    TorkaServer::RelayPartyRooms partyRooms{[this] { return static_cast<int64_t>(clock.Now() * 1000); }};
    std::unique_ptr<TorkaServer::GameRelay> relay;
    std::vector<std::string> said;
};

}  // namespace TorkaTest
