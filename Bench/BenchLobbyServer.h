// A game server that signs new accounts in and serves their lobby commands, as `torka screen` has one:
// what the lobby screens' benchmarks open their lobby against.
#pragma once

#include "Scripts/Share/BattleDataLoader.h"
#include "Scripts/Share/DatasheetCook.h"
#include "Scripts/Share/StringTableDepot.h"
#include "Scripts/System/ClientSettings.h"
#include "Server/AccountStore.h"
#include "Server/DatasheetService.h"
#include "Server/GameServer.h"
#include "Server/LobbyRules.h"
#include "Server/LoginService.h"

#include <filesystem>
#include <memory>
#include <string>

namespace Torka::Bench {

class LobbyServer
{
public:
    explicit LobbyServer(const std::filesystem::path& dataDir)
        : mServer(ClientSettings{}.InitialKeyBytes()), mBag(DatasheetCook::Cook(dataDir)), mDatasheets(mBag)
    {
        mDatasheets.Register(mServer);
        const std::filesystem::path strings = dataDir / "Strings" / "strings.csv";
        mLogins = std::make_unique<TorkaServer::LoginService>(
            mServer, mDatasheets,
            StringTableDepot::FromCsv(BattleDataLoader::ReadTextFile(strings), strings.string()),
            DatasheetCook::GameDataFromBag(mBag), mAccounts, TorkaServer::LoginOptions{});
        mLogins->Register();
        mLobby = std::make_unique<TorkaServer::LobbyService>(mServer, mAccounts);
        mLobby->Register();
        mServer.Start(0);
    }
    ~LobbyServer() { mServer.Stop(); }
    std::string HostAddr() const { return mServer.HostAddr(); }

private:
    TorkaServer::GameServer mServer;
    PropertyBag mBag;
    TorkaServer::DatasheetService mDatasheets;
    TorkaServer::AccountStore mAccounts;
    std::unique_ptr<TorkaServer::LoginService> mLogins;
    std::unique_ptr<TorkaServer::LobbyService> mLobby;
};

}  // namespace Torka::Bench
