// The account-update event and the commander choice kept on the device.
#include "Scripts/System/AccountEvents.h"
#include "Battle/ProjectFiles.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Scripts/Share/DatasheetCook.h"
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
    EXPECT_EQ(Torka::GetAccount(), account);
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
    EXPECT_EQ(Torka::GetLocalData()->FactionCategory.at("US"), "US_Hartley");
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
    Torka::GetLocalData()->CategoryPreset["US_Hartley"] = 2;
    EXPECT_EQ(AccountExt::GetCurrentPreset(*account), 0);
    account->GetCmdrData("US_Hartley")->SetDeckData(account->GetDeckData("US_Hartley", 0), 2);
    EXPECT_EQ(AccountExt::GetCurrentPreset(*account), 2);
}

// The commander a client without a screen plays with: the one asked for (held by the account), else the
// current one while the account holds it, else the first commander with a deck, faction by faction.
TEST_F(AccountEventsTest, ChooseCategoryTakesTheAskedTheCurrentOrTheFirstCommanderWithADeck)
{
    // A faction whose commander has no deck first, then two with their default decks.
    account = std::make_shared<struct Account>();
    account->Id = "chooser001";
    account->GetOrCreateFactionData(Faction::SU).CmdrData.emplace("SU_Orlov", std::make_shared<CmdrData>());
    account->GetOrCreateFactionData(Faction::US).CreateCmdrData("US_Hartley");
    account->GetOrCreateFactionData(Faction::GE).CreateCmdrData("GE_Vossberg");
    struct Case
    {
        std::string current;
        std::string asked;
        std::string chosen;
    };
    const Case cases[] = {
        {"", "GE_Vossberg", "GE_Vossberg"},
        {"GE_Vossberg", "US_Hartley", "US_Hartley"},
        {"", "SU_Orlov", "SU_Orlov"},        // asked for: a deck is not required
        {"GE_Vossberg", "", "GE_Vossberg"},  // the current one, held
        {"", "", "US_Hartley"},              // none yet: the first with a deck
        {"GO_Caravel", "", "US_Hartley"},    // a current one the account does not hold
    };
    for (const Case& c : cases) {
        Torka::GetLocalData()->CurrentCategory = c.current;
        EXPECT_EQ(AccountExt::ChooseCategory(*account, c.asked), c.chosen) << c.current << " / " << c.asked;
        EXPECT_EQ(AccountExt::GetCmdrCategory(*account), c.chosen) << c.current << " / " << c.asked;
    }
}

TEST_F(AccountEventsTest, ChooseCategoryNamesTheAccountWhenThereIsNoCommanderToChoose)
{
    account->Id = "chooser002";
    const auto message = [this](const std::string& asked) {
        try {
            AccountExt::ChooseCategory(*account, asked);
        } catch (const std::runtime_error& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(message("GE_Vossberg"), "account chooser002 has no commander \"GE_Vossberg\"");
    account->Factions.at(Faction::US)->CmdrData.at("US_Hartley")->DeckData.clear();
    EXPECT_EQ(message(""), "account chooser002 has no commander with a deck");
    EXPECT_EQ(AccountExt::GetCmdrCategory(*account), "");
}

}  // namespace
}  // namespace TorkaTest
