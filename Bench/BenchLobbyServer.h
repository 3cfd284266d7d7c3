// A game server that signs new accounts in and serves their lobby commands, as `torka screen` has one:
// what the lobby screens' benchmarks open their lobby against; and the client signed in at it with the
// lobby open on its Deck tab (`torka screen deck`).
#pragma once

#include "Bench/BenchData.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/BattleDataLoader.h"
#include "Scripts/Share/DatasheetCook.h"
#include "Scripts/Share/StringTableDepot.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/ClientSettings.h"
#include "Scripts/System/Torka.h"
#include "Scripts/Util/DeckScreen.h"
#include "Scripts/Util/HeadlessClient.h"
#include "Scripts/Util/ScreenRunner.h"
#include "Server/AccountStore.h"
#include "Server/DatasheetService.h"
#include "Server/GameServer.h"
#include "Server/LobbyRules.h"
#include "Server/LoginService.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include <unistd.h>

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

// A fresh account signed in at a LobbyServer of the bench data, its commander chosen, then `prepare` run
// on the signed-in client's data, and the lobby opened on its Deck tab and run for a second. The client's
// home is a temporary folder named after `name`, removed at the end.
class DeckTabClient
{
public:
    DeckTabClient(const std::string& name, const std::function<void()>& prepare = {})
        : mHome(std::filesystem::temp_directory_path() /
                ("torka-" + name + "-" + std::to_string(::getpid()))),
          mServer(DataDir())
    {
        std::filesystem::create_directories(mHome);
        HeadlessClientOptions start;
        start.server = mServer.HostAddr();
        start.home = mHome.string();
        start.data = DataDir().string();
        mClient =
            std::make_unique<HeadlessClient>(start, DataDir(), std::filesystem::current_path(), "0.1.0");
        if (const auto error = mClient->Login(false))
            throw std::runtime_error("login failed with " + std::to_string(*error));
        AccountExt::ChooseCategory(*GetAccount());
        if (prepare)
            prepare();
        mRunner = std::make_unique<ScreenRunner>(mClient->World(), 640, 360);
        mRunner->Open("deck", std::make_unique<DeckScreen>(ScreenArgs{}));
        mRunner->RunUntil(1.0);
    }
    ~DeckTabClient()
    {
        mRunner.reset();
        mClient.reset();
        std::error_code ignored;
        std::filesystem::remove_all(mHome, ignored);
    }
    ScreenRunner& Runner() { return *mRunner; }

private:
    std::filesystem::path mHome;
    LobbyServer mServer;
    std::unique_ptr<HeadlessClient> mClient;
    std::unique_ptr<ScreenRunner> mRunner;
};

}  // namespace Torka::Bench
