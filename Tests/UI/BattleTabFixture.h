// The lobby as the title screen opens it, on its Battle tab, with a signed-in US account and a game
// server of the test's own in the same process: its handlers are the test's, and every request it was
// sent is kept.
#pragma once

#include "System/ServerSignIn.h"
#include "UI/LobbyShellFixture.h"

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Externals/OstrelLib/LJson.h"
#include "Externals/OstrelLib/LUtil.h"
#include "Host/WebRequest.h"
#include "Scripts/Room/ClientRoom.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/MatchRecords.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/Share/UdpAddr.h"
#include "Scripts/System/ClientSettings.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/System/ScreenHooks.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/UI/AcePopupUI.h"
#include "Scripts/UI/BattleUI.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Server/AccountStore.h"
#include "Server/GameServer.h"
#include "Server/LobbyRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace TorkaTest {

class BattleTabFixture : public LobbyShellFixture
{
public:
    void SetUp() override
    {
        LobbyShellFixture::SetUp();
        Torka::AcePopupUI::Reset();
        Host::Network::SetReachable(true);
        server = std::make_unique<TorkaServer::GameServer>(Torka::ClientSettings{}.InitialKeyBytes());
        server->Start(0);
        Torka::Test::SignInAt(*server);
        server->SetHandler("EnterMatch", [](const TorkaServer::ServedRequest&, const TorkaServer::Session*) {
            Torka::S_EnterMatch ok;
            ok.Ticket = 0x1234;
            ok.Secret = 7;
            return TorkaServer::RecordReply(ok);
        });

        SetCmdrCategories({std::pair{"US_Cmdr", Torka::Faction::US}, std::pair{"GE_Cmdr", Torka::Faction::GE},
                           std::pair{"US_Cmdr2", Torka::Faction::US}});
        auto& data = *Torka::GetGameData();
        auto arena = std::make_shared<Torka::ArenaData>();
        arena->arena = Torka::ArenaType::arena_1;
        data.ArenaData[arena->arena] = arena;

        auto account = std::make_shared<Torka::Account>();
        account->Id = "PLAYERA001";
        account->UserName = "Tester";
        auto us = Torka::AccountFaction::Create(Torka::Faction::US, 0);
        us->ArenaNum = Torka::ArenaType::arena_1;
        us->FactionLevel = {3, 50};
        us->TutorialPhaseStep = 0;  // the tutorial done
        us->CreateCmdrData("US_Cmdr");
        account->Factions[Torka::Faction::US] = us;
        Torka::SetAccount(account);
        Torka::GetLocalData()->CurrentCategory = "US_Cmdr";
        manager->SetUISoundHandler(std::make_shared<Torka::LobbySoundHandler>());
    }
    void TearDown() override
    {
        if (world && Torka::Room())
            Torka::Room()->CloseSocket();
        // The lobby leaves its slot while it lives: the maintenance notice lets go of its heartbeat there.
        Torka::SetLobby(nullptr);
        world.reset();
        server.reset();
        lobbyRules.reset();
        store.reset();
        Torka::ScreenHooks::Reset();
        Torka::SetTutorial(nullptr);
        Torka::AcePopupUI::Reset();
        LobbyShellFixture::TearDown();
    }

    // Opens the lobby and runs its start-up to the end; the Battle tab is the active one.
    Torka::BattleUI& OpenLobby()
    {
        OpenLobbyFunc();
        lobby = manager->AddLayer<Torka::LobbyUI>("Lobby");
        EXPECT_TRUE(StartLobby(lobby)) << "the start-up ended";
        tab = lobby->GetTab<Torka::BattleUI>();
        EXPECT_NE(tab, nullptr);
        return *tab;
    }
    // Frames until no request is in flight.
    void RunUntilIdle()
    {
        Torka::ServerComm* comm = Torka::GetServerComm();
        Frames(1, 0.02f);  // what waits in the main-thread queue (an ad's answer) runs first
        for (int i = 0; i < 2000 && comm->InFlight() > 0; ++i) {
            Host::WebRequest::AdvanceAll(5);
            Frames(1, 0.02f);
        }
    }
    // The paths of the requests the server was sent, in order (lower case).
    std::vector<std::string> Requests() const
    {
        std::vector<std::string> paths;
        for (const TorkaServer::ServedRequest& request : server->Requests())
            paths.push_back(request.Path);
        return paths;
    }
    bool Sent(const std::string& path) const
    {
        const auto paths = Requests();
        return std::find(paths.begin(), paths.end(), path) != paths.end();
    }
    Nimbra::NimbraValue::Storage Value(const char* key) const { return tab->Datayard()->Get(key).Value(); }
    static Nimbra::NimbraValue::Storage Of(Nimbra::NimbraValue value) { return value.Value(); }
    static bool Recorded(const std::string& line)
    {
        const auto& calls = Torka::LobbyShell::Calls();
        return std::find(calls.begin(), calls.end(), line) != calls.end();
    }
    static bool RecordedPrefix(const std::string& prefix)
    {
        const auto& calls = Torka::LobbyShell::Calls();
        return std::any_of(calls.begin(), calls.end(),
                           [&](const std::string& c) { return c.starts_with(prefix); });
    }
    Torka::AccountFaction& Us() { return *Torka::GetAccount()->Factions[Torka::Faction::US]; }
    // A reply carrying a copy of the current account with gold set to `gold`.
    template <class S> static TorkaServer::Reply AccountReply(int32_t gold, bool keepBanned = false)
    {
        S reply;
        reply.Account = std::make_shared<Torka::Account>(*Torka::GetAccount());
        reply.Account->TotalGold = gold;
        if (!keepBanned)
            for (auto it = reply.Account->Factions.begin(); it != reply.Account->Factions.end(); ++it) {
                auto data = std::make_shared<Torka::AccountFaction>(*it->second);
                data->AceInfo.RotationCards.clear();
                it.value() = data;
            }
        return TorkaServer::RecordReply(reply);
    }

    // The account's copy on the server, which then answers the lobby's commands by the server's own rules
    // in the session `sessionId` of that account.
    void ServeLobbyRules(const std::string& sessionId)
    {
        const std::vector<uint8_t> key(16, 5);
        server->OpenSession(TorkaServer::Session{sessionId, key, Torka::GetAccount()->Id, 0});
        Torka::S_Login login;
        login.SessionId = sessionId;
        login.CipherKey = OstrelLib::LUtil::ToBase64(key);
        login.UdpAddr = Torka::UdpAddr::Compose("127.0.0.1", server->Port());
        Torka::GetServerComm()->SetLoginData(login);
        store = std::make_unique<TorkaServer::AccountStore>();
        store->Save(*Torka::GetAccount());
        lobbyRules = std::make_unique<TorkaServer::LobbyService>(*server, *store);
        lobbyRules->Register();
    }

    std::unique_ptr<TorkaServer::GameServer> server;
    std::unique_ptr<TorkaServer::AccountStore> store;
    std::unique_ptr<TorkaServer::LobbyService> lobbyRules;
    Torka::LobbyUI* lobby = nullptr;
    Torka::BattleUI* tab = nullptr;
};

}  // namespace TorkaTest
