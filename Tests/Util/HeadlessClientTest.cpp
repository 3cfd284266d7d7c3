// The headless client against the game server in this process: it signs in as the home's account and its
// world runs on the clock it is given.
#include "Scripts/Share/AccountModel.h"
#include "Scripts/System/Torka.h"
#include "Util/HeadlessFixture.h"  // first: the records before the locator, whose slots hide their names

#include <gtest/gtest.h>

namespace TorkaTest {
namespace {

class HeadlessClientTest : public HeadlessFixture
{
};

TEST_F(HeadlessClientTest, SignsInAsTheAccountOnTheClockItIsGiven)
{
    ASSERT_EQ(SignIn(kHostAccount), std::nullopt);
    ASSERT_NE(client->LoginReply(), nullptr);
    ASSERT_TRUE(Torka::GetAccount());
    EXPECT_EQ(Torka::GetAccount()->Id, kHostAccount);

    const double before = client->World().RealtimeSinceStartup();
    clock.Advance(2.5);
    EXPECT_DOUBLE_EQ(client->World().RealtimeSinceStartup() - before, 2.5);
    client->World().Frame();
    EXPECT_FLOAT_EQ(client->World().UnscaledDeltaTime(), 2.5f);
}

}  // namespace
}  // namespace TorkaTest
