// Push token binding over the in-process server: a token fired on the messaging SDK's thread sends one
// "PushTokenRefresh" only once the main-thread queue has run; a token the account holds, or an empty one,
// sends nothing; an unbound token is sent again on its next event; the handler is subscribed once however
// many logins succeed.
#include "System/LoginFixture.h"

#include "Host/AnalyticsSdk.h"
#include "Scripts/Platform/PushMessaging.h"
#include "Scripts/System/ServerComm.h"

#include <gtest/gtest.h>

#include <string>

namespace TorkaTest {
namespace {

class PushMessagingTest : public LoginFixture
{
protected:
    void SetUp() override
    {
        LoginFixture::SetUp();
        Host::AnalyticsSdk::Reset();
        StartServices();
        mSending = Torka::ServerComm::OnSending().Add([this](const std::string& path, const std::any&) {
            if (path == "PushTokenRefresh")
                ++sent;
        });
        ASSERT_EQ(Login(), std::nullopt);
        Frames();
    }
    void TearDown() override
    {
        Torka::ServerComm::OnSending().Remove(mSending);
        Host::AnalyticsSdk::Reset();
        LoginFixture::TearDown();
    }
    void Frames()
    {
        for (int i = 0; i < 3; ++i)
            world->Frame(0.02f);
        RunUntilIdle();
    }
    std::string BoundToken() const { return accounts->Find(Torka::GetAccount()->Id)->PushTokenOfAccount; }

    int sent = 0;

private:
    OstrelLib::LEvent<const std::string&, const std::any&>::Token mSending{};
};

TEST_F(PushMessagingTest, ATokenFromAnotherThreadIsBoundOnceAfterTheQueueRan)
{
    ASSERT_TRUE(Torka::PushMessaging::ServiceAllowed());
    Host::AnalyticsSdk::FireToken("token-A");
    EXPECT_EQ(sent, 0) << "not before the main-thread queue ran";
    Frames();
    EXPECT_EQ(sent, 1);
    EXPECT_EQ(BoundToken(), "token-A");
    EXPECT_EQ(Torka::GetAccount()->PushTokenOfAccount, "token-A");
    EXPECT_EQ(Torka::PushMessaging::CurrentPushToken(), "token-A");

    Host::AnalyticsSdk::FireToken("token-A");
    Host::AnalyticsSdk::FireToken("");
    Frames();
    EXPECT_EQ(sent, 1) << "the account's own token and an empty one send nothing";
    EXPECT_EQ(Torka::PushMessaging::CurrentPushToken(), "token-A");
}

TEST_F(PushMessagingTest, AnUnboundTokenIsSentAgainOnItsNextEvent)
{
    server->InjectFault("PushTokenRefresh", [] {
        TorkaServer::Fault fault;
        fault.Status = 500;
        return fault;
    }());
    Host::AnalyticsSdk::FireToken("token-B");
    Frames();
    EXPECT_EQ(sent, 1);
    EXPECT_EQ(Torka::GetAccount()->PushTokenOfAccount, "");
    server->ClearFaults();
    Host::AnalyticsSdk::FireToken("token-B");
    Frames();
    EXPECT_EQ(sent, 2);
    EXPECT_EQ(BoundToken(), "token-B");
}

TEST_F(PushMessagingTest, TheTokenHandlerIsSubscribedOnceOverManyLogins)
{
    ASSERT_EQ(Login(true), std::nullopt);
    Frames();
    ASSERT_EQ(Login(true), std::nullopt);
    Frames();
    EXPECT_EQ(Host::AnalyticsSdk::TokenSubscriberCount(), 1);
    Host::AnalyticsSdk::FireToken("token-C");
    Frames();
    EXPECT_EQ(sent, 1) << "one request per token, not one per login";
}

}  // namespace
}  // namespace TorkaTest
