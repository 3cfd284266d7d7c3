// A banned test account's login against the loopback server: refused with the banned code, its tag
// arriving as the plain reply text.
#include "Scripts/Share/SystemRecords.h"
#include "Scripts/System/LocalData.h"
#include "Server/TestAccounts.h"
#include "System/LoginFixture.h"

#include <gtest/gtest.h>

namespace TorkaTest {
namespace {

using namespace Torka;

class BannedLoginTest : public LoginFixture
{
};

TEST_F(BannedLoginTest, ABanTagAccountFailsWithBannedAndItsTagAsTheErrorMessage)
{
    StartServices();
    TorkaServer::SeedAccounts(R"([{"Id":"BANNEDAC01","BanTag":"cheat-2041"},{"Id":"PLAINACC01"}])",
                              "accounts.json", *ServerData(), *logins, *accounts);
    GetLocalData()->AccountId = "BANNEDAC01";
    EXPECT_EQ(Login(true), 6);
    EXPECT_EQ(comm->LastErrorMsg(), "cheat-2041");
    EXPECT_TRUE(server->SessionsOfAccount("BANNEDAC01").empty());

    GetLocalData()->AccountId = "PLAINACC01";
    EXPECT_EQ(Login(true), std::nullopt) << "an account without a tag signs in";
}

}  // namespace
}  // namespace TorkaTest
