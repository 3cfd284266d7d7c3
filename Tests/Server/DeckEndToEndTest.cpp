// `torka serve` and `torka request` as processes: a new account's deck edited with "Deck", a card lent
// with "LendLease", a deck with a card the account lacks refused, and the stored account read back.
#include "Battle/ProjectFiles.h"
#include "OstrelLib/TempFolder.h"
#include "Scripts/Share/DatasheetCook.h"
#include "Scripts/Share/DeckDataSerializer.h"
#include "Server/ChildProcess.h"
#include "Server/ServeProcess.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#if defined(TORKA_EXE)

namespace {

using Torka::Test::kDataDir;
using TorkaTest::ChildProcess;

class DeckEndToEndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        data = Torka::DatasheetCook::LoadGameData(kDataDir);
        server.Start(temp.Path(), "[]", "1");
    }
    void TearDown() override { server.Stop(); }

    // (exit code, first line) of one request of the account kept in the test's home.
    std::pair<std::optional<int>, std::string> Request(const std::string& path, const std::string& json)
    {
        ChildProcess request({TORKA_EXE, "request", "--server", server.Address(), "--home",
                              (temp.Path() / "home").string(), "--data", kDataDir.string(), path, json},
                             (temp.Path() / ("request-" + path + ".err")).string());
        const std::vector<std::string> lines = request.ReadLines(30000);
        const std::optional<int> exit = request.Wait(10000);
        return {exit, lines.empty() ? std::string() : lines.front()};
    }
    std::string Code(const std::vector<std::string>& cards) const
    {
        const Torka::DeckData deck{"SU_Orlov", cards, std::vector<std::string>{}};
        return Torka::DeckDataSerializer::ToBase64(*data->BattleDatasheet, deck);
    }
    boost::json::object Account()
    {
        const auto [exit, line] = Request("LoadAccount", "{}");
        EXPECT_EQ(exit, 0) << line;
        return boost::json::parse(line).at("Account").as_object();
    }
    static std::vector<std::string> Preset0(const boost::json::object& account)
    {
        std::vector<std::string> cards;
        const auto& decks = account.at("Factions").at("SU").at("CmdrData").at("SU_Orlov").at("DeckData");
        for (const auto& card : decks.as_array().at(0).at("Cards").as_array())
            cards.emplace_back(card.as_string());
        return cards;
    }

    OstrelTest::TempFolder temp;  // outlives the processes below, which write into it
    TorkaTest::ServeProcess server;
    std::shared_ptr<Torka::TorkaGameData> data;
};

TEST_F(DeckEndToEndTest, DeckAndLendLeaseStoreOnlyDecksTheAccountMayField)
{
    // A new account's SU commander holds its eight owned cards; its US faction owns the US start cards.
    std::vector<std::string> cards = Preset0(Account());
    ASSERT_EQ(cards.size(), 8u);
    std::reverse(cards.begin(), cards.end());
    const std::string deck =
        boost::json::serialize(boost::json::object{{"DeckBase64", Code(cards)}, {"PresetIndex", 0}});
    EXPECT_EQ(Request("Deck", deck), std::make_pair(std::optional<int>(0), std::string("{}")));
    EXPECT_EQ(Preset0(Account()), cards);

    std::vector<std::string> lent = cards;
    lent.back() = "US_Rifleman";
    const auto leased = Request(
        "LendLease", boost::json::serialize(boost::json::object{
                         {"DeckBase64", Code(lent)}, {"LeaseCardId", "US_Rifleman"}, {"PresetIndex", 0}}));
    ASSERT_EQ(leased.first, 0) << leased.second;
    EXPECT_EQ(boost::json::parse(leased.second).at("LendLeaseCardId"), "US_Rifleman");

    // An SU card the new account lacks: refused with code 0, nothing stored.
    std::vector<std::string> notOwned = cards;
    notOwned.back() = "SU_Gruzovik";
    const auto refused = Request("Deck", boost::json::serialize(boost::json::object{
                                             {"DeckBase64", Code(notOwned)}, {"PresetIndex", 0}}));
    EXPECT_EQ(refused.first, 1);
    EXPECT_EQ(refused.second.rfind("torka request: error 0", 0), 0u) << refused.second;
    EXPECT_NE(refused.second.find("SU_Gruzovik"), std::string::npos) << refused.second;

    const boost::json::object stored = Account();
    EXPECT_EQ(Preset0(stored), lent);
    const auto& lease = stored.at("Factions").at("SU").at("LendLeaseInfo").at("LeasedCards").at("SU_Orlov_0");
    EXPECT_EQ(lease.at("Id"), "US_Rifleman");
    EXPECT_GT(lease.at("Level").as_int64(), 0);
}

}  // namespace

#endif
