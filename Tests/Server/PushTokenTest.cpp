// "PushTokenRefresh" on the loopback server: a non-empty token is bound to the session's account, an empty
// one is refused with IsSuccess false and the bound token stays.
#include "Externals/OstrelLib/LJson.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/StringTableDepot.h"
#include "Server/DatasheetService.h"
#include "Server/GameServer.h"
#include "Server/LoginService.h"
#include "Share/LobbyRulesFixture.h"

#include <httplib.h>

#include <stdexcept>

namespace TorkaServer {
namespace {

using namespace Torka;

// Posts token requests over HTTP to a server in the same process and then reads the bound token
// from `store`, the account store given to the login service. SetUp saves the account and opens
// its session directly, so no sign-in exchange is needed. The session and the test's encoding and
// decoding must all use this one key.
const std::vector<uint8_t> kKey = {2, 7, 1, 8, 2, 8, 1, 8, 2, 8, 4, 5, 9, 0, 4, 5};
const std::string kId = "PSH0000001";

class PushTokenTest : public Test::LobbyRulesTest
{
protected:
    void SetUp() override
    {
        LobbyRulesTest::SetUp();
        Account account;
        account.Id = kId;
        store.Save(account);
        // kId serves as both the session's id and its account's id, which is why Refresh can send
        // it as the session header.
        server.OpenSession(Session{kId, kKey, kId, 0});
        logins = std::make_unique<LoginService>(server, datasheets, StringTableDepot{}, data, store,
                                                LoginOptions{});
        // Handlers are registered before the server starts, so no request can arrive ahead of
        // them.
        logins->Register();
        port = server.Start(0);
    }
    void TearDown() override
    {
        server.Stop();
        LobbyRulesTest::TearDown();
    }
    // The reply to "PushTokenRefresh" with `token`, sent in the account's session.
    S_PushToken Refresh(const std::string& token)
    {
        C_PushToken ask;
        ask.PushToken = token;
        const std::vector<uint8_t> body = EncodeBody(OstrelLib::LJson::ToJson(ask), kKey);
        httplib::Client client("127.0.0.1", port);
        const auto result = client.Post("/tp257/1/PushTokenRefresh", httplib::Headers{{"qv.sid", kId}},
                                        std::string(body.begin(), body.end()), "application/octet-stream");
        // The result is tested first because it holds no response when the connection fails. A
        // refused token must still come back with status 200, or Refresh throws and the test
        // fails.
        if (!result || result->status != 200)
            throw std::runtime_error("PushTokenRefresh not answered with 200");
        const std::vector<uint8_t> bytes(result->body.begin(), result->body.end());
        return OstrelLib::LJson::FromJson<S_PushToken>(DecodeBody(bytes, kKey, 1 << 20), true);
    }

    AccountStore store;
    DatasheetService datasheets{PropertyBag{}};
    GameServer server{kKey};
    std::unique_ptr<LoginService> logins;
    int32_t port = 0;
};

TEST_F(PushTokenTest, ATokenIsBoundAndAnEmptyOneIsRefusedKeepingTheBoundToken)
{
    EXPECT_TRUE(Refresh("token-A").IsSuccess);
    EXPECT_EQ(store.Find(kId)->PushTokenOfAccount, "token-A");
    // Sent after token-A so that there is a bound token to lose; token-B then shows that a refusal
    // does not block a later change.
    EXPECT_FALSE(Refresh("").IsSuccess);
    EXPECT_EQ(store.Find(kId)->PushTokenOfAccount, "token-A");
    EXPECT_TRUE(Refresh("token-B").IsSuccess);
    EXPECT_EQ(store.Find(kId)->PushTokenOfAccount, "token-B");
}

}  // namespace
}  // namespace TorkaServer
