// A started client and, in the same process, a game server that signs clients in with the project's
// data sheets and texts (LoginService), on a hand-stepped game clock.
#pragma once

#include "Battle/ProjectFiles.h"
#include "Scripts/Platform/Platform.h"
#include "Scripts/Share/DatasheetCook.h"
#include "Scripts/System/ServerLogin.h"
#include "Scripts/System/TorkaSession.h"
#include "Scripts/System/TorkaString.h"
#include "Server/DatasheetService.h"
#include "Server/LoginService.h"
#include "System/GatewayFixture.h"

#include <memory>
#include <optional>

namespace TorkaTest {

class LoginFixture : public GatewayFixture
{
protected:
    void SetUp() override
    {
        GatewayFixture::SetUp();
        Torka::ServerLogin::Reset();
        Torka::GameServicePlatform::SetSignInAnswer(std::nullopt);
        accounts = std::make_unique<TorkaServer::AccountStore>();
    }
    void TearDown() override
    {
        if (world && Torka::Room())
            Torka::Room()->CloseSocket();
        world.reset();
        logins.reset();
        server.reset();
        Torka::ServerLogin::Reset();
        GatewayFixture::TearDown();
    }
    static const Torka::PropertyBag& ProjectBag()
    {
        static const Torka::PropertyBag bag = Torka::DatasheetCook::Cook(Torka::Test::kDataDir);
        return bag;
    }
    static const std::shared_ptr<Torka::TorkaGameData>& ServerData()
    {
        static const auto data = Torka::DatasheetCook::GameDataFromBag(ProjectBag());
        return data;
    }
    static Torka::StringTableDepot ProjectStrings()
    {
        const auto file = Torka::Test::kDataDir / "Strings" / "strings.csv";
        return Torka::StringTableDepot::FromCsv(Torka::Test::ReadText(file), file.string());
    }
    // The server's sign-in with `options`, then the client with its texts loaded.
    void StartServices(TorkaServer::LoginOptions options = {})
    {
        datasheets = std::make_unique<TorkaServer::DatasheetService>(ProjectBag());
        datasheets->Register(*server);
        logins = std::make_unique<TorkaServer::LoginService>(*server, *datasheets, ProjectStrings(),
                                                             ServerData(), *accounts, options);
        logins->Register();
        StartClient();
        Torka::String()->Init();
    }
    // One login to its end: none on success, else the code; the title screen's SetLogin on success.
    std::optional<int32_t> Login(bool confirmOverride = false)
    {
        std::optional<int32_t> error;
        bool done = false;
        Torka::ServerLogin::StartLogin(
            [&](const Torka::S_Login& reply) {
                lastLogin = reply;
                Torka::Session()->SetLogin(true, &reply);
                done = true;
            },
            [&](int32_t code, const std::any&) {
                error = code;
                done = true;
            },
            confirmOverride);
        // The platform's sign-in answers in a later frame, before any request is in flight.
        for (int i = 0; i < 50 && !done; ++i)
            RunUntilIdle();
        EXPECT_TRUE(done) << "the login ended without a callback";
        return error;
    }
    // Sends one lobby command and runs until its end: none on success, else the code.
    template <class S, class C>
    std::optional<int32_t> Request(const std::string& path, const C& request, S* out = nullptr)
    {
        std::optional<int32_t> error;
        comm->Send<S>(
            path, request,
            [out](const S& reply, const std::any&) {
                if (out != nullptr)
                    *out = reply;
            },
            [&error](int32_t code, const std::any&) { error = code; });
        RunUntilIdle();
        return error;
    }

    std::unique_ptr<TorkaServer::AccountStore> accounts;
    std::unique_ptr<TorkaServer::DatasheetService> datasheets;
    std::unique_ptr<TorkaServer::LoginService> logins;
    Torka::S_Login lastLogin;
};

}  // namespace TorkaTest
