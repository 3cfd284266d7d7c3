// The account-update event and the commander choice kept on the device.
#include "Battle/ProjectFiles.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Scripts/Share/DatasheetCook.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/LocalData.h"
#include "System/SystemFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace TorkaTest {
namespace {

using namespace Torka;

class AccountEventsTest : public SystemFixture
{
protected:
    void SetUp() override
    {
        SystemFixture::SetUp();
        LocalDataSerializer::Reset();
        Host::Application::SetHomeFolder(home.Path());
        SetGameData(DatasheetCook::LoadGameData(Torka::Test::kDataDir));
        SetLocalData(std::make_shared<struct LocalData>());
        account = std::make_shared<struct Account>();
        AccountFaction& us = account->GetOrCreateFactionData(Faction::US);
        us.CreateCmdrData("US_Hartley");
        token = AccountEvents::Subscribe([this] { ++fired; });
    }
    void TearDown() override
    {
        AccountEvents::Reset();
        SetGameData(nullptr);
        LocalDataSerializer::Reset();
        SystemFixture::TearDown();
    }
    // The saved local document, as the preference store holds it.
    std::string Saved() { return Prefs().GetString(std::string(LocalDataSerializer::DataKey), ""); }

    std::shared_ptr<struct Account> account;
    int fired = 0;
    AccountEvents::Token token = 0;
};

TEST_F(AccountEventsTest, ApplyingAnAccountFiresEvenWithoutChange)
{
    AccountExt::ApplyToTorkaAccount(account);
    AccountExt::ApplyToTorkaAccount(account);
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(Torka::Account(), account);
    EXPECT_EQ(AccountExt::GetLastUpdateTime(*account), OstrelLib::LDateTime::Now() - 20);
}

TEST_F(AccountEventsTest, ListenersRunInOrderAndAThrowingOneDoesNotStopTheOthers)
{
    std::vector<int> order;
    AccountEvents::Unsubscribe(token);
    AccountEvents::Subscribe([&] { order.push_back(1); });
    AccountEvents::Subscribe([] { throw std::runtime_error("broken screen"); });
    const auto third = AccountEvents::Subscribe([&] { order.push_back(3); });
    AccountEvents::FireLocalUpdate();
    EXPECT_EQ(order, (std::vector<int>{1, 3}));
    EXPECT_EQ(fired, 0);
    ASSERT_FALSE(logLines.empty());
    EXPECT_NE(logLines.back().find("broken screen"), std::string::npos);
    AccountEvents::Unsubscribe(third);
    AccountEvents::FireLocalUpdate();
    EXPECT_EQ(order, (std::vector<int>{1, 3, 1}));
}

TEST_F(AccountEventsTest, CommanderChoice)
{
    AccountExt::SetCmdrCategory(*account, "US_Hartley");
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(AccountExt::GetCmdrCategory(*account), "US_Hartley");
    EXPECT_EQ(Torka::LocalData()->FactionCategory.at("US"), "US_Hartley");
    const std::string saved = Saved();
    EXPECT_FALSE(saved.empty());
    // The current category again: neither saved nor fired.
    Prefs().SetString(std::string(LocalDataSerializer::DataKey), "");
    AccountExt::SetCmdrCategory(*account, "US_Hartley");
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(Saved(), "");
    // A category without commander data changes nothing.
    AccountExt::SetCmdrCategory(*account, "GE_Vossberg");
    EXPECT_EQ(AccountExt::GetCmdrCategory(*account), "US_Hartley");

    AccountExt::SetCmdrPreset(*account, 0);
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(AccountExt::GetCurrentPreset(*account), 0);
    // A preset the commander no longer has reads 0.
    Torka::LocalData()->CategoryPreset["US_Hartley"] = 2;
    EXPECT_EQ(AccountExt::GetCurrentPreset(*account), 0);
    account->GetCmdrData("US_Hartley")->SetDeckData(account->GetDeckData("US_Hartley", 0), 2);
    EXPECT_EQ(AccountExt::GetCurrentPreset(*account), 2);
}

}  // namespace
}  // namespace TorkaTest
