// "MatchChallenge" over the game server on 127.0.0.1 with the relay: an accepted entry answers with the
// account and the challenge room, and the stored account has paid; a stale data-sheet tag is refused
// before the rule; a room the relay cannot open gives the medals and the run back.
#include "Server/ChallengeService.h"
#include "Externals/OstrelLib/LJson.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/ChallengeErrors.h"
#include "Scripts/Share/MatchInfoSerializer.h"
#include "Server/AccountStore.h"
#include "Server/GameRelay.h"
#include "Server/GameServer.h"
#include "Server/MatchService.h"
#include "Share/LobbyRulesFixture.h"

#include <httplib.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace TorkaServer {
namespace {

using namespace Torka;
using OstrelLib::DateTime;
using OstrelLib::LDateTime;

const std::vector<uint8_t> kKey = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
const std::string kId = "CHALLENGE1";
constexpr uint32_t kTag = 42;

struct Answer
{
    int status = 0;
    std::string code;  // "qv.err"
    std::string text;  // the deciphered JSON of a reply
};

class ChallengeServiceTest : public Test::LobbyRulesTest
{
protected:
    void SetUp() override
    {
        LobbyRulesTest::SetUp();
        data = DatasheetCook::GameDataFromBag(DatasheetCook::Cook(Torka::Test::kDataDir));
        SetGameData(data);
        // US with its first commander's deck, 20 medals and the rotation open on the defence this week.
        Account account;
        account.Id = kId;
        auto part = AccountFaction::Create(Faction::US, 0);
        const auto cmdr = part->CreateCmdrData("US_Hartley");
        int32_t overGold = 0;
        for (const std::string& card : *cmdr->DeckData.front()->Cards)
            part->AddInvenCard(account, card, 1, overGold, true);
        part->ChallengeInfo = std::make_shared<ChallengeInfo>();
        part->ChallengeInfo->ChallengeMedal = 20;
        part->ChallengeRotationInfo = std::make_shared<ChallengeRotationInfo>();
        part->ChallengeRotationInfo->CurrChallengeId = "ch_defense_week";
        part->ChallengeRotationInfo->OpenDate = LDateTime::DateTotalSec(DateTime(2024, 3, 1));
        part->ChallengeRotationInfo->CloseDate = LDateTime::DateTotalSec(DateTime(2024, 3, 4));
        account.Factions[Faction::US] = part;
        accounts.Save(account);
        relay = std::make_unique<GameRelay>(
            matches,
            [](const std::vector<WaitingPlayer>&) -> MatchInfoData { throw std::runtime_error("no ranked"); },
            [this](const MatchInfoData& info) {
                return MatchInfoSerializer::Serialize(info, *data->BattleDatasheet);
            });
        RegisterChallengeService(server, accounts, *relay, kTag);
        server.OpenSession(Session{"s", kKey, kId, 0});
        port = server.Start(0);
    }
    void TearDown() override
    {
        server.Stop();
        relay.reset();
        LobbyRulesTest::TearDown();
    }
    Answer Match(uint32_t tag)
    {
        const std::string json = R"({"Faction":"US","ChallengeId":"ch_defense_week","UseChallengeMedal":5,)"
                                 R"("CmdrCategory":"US_Hartley","PresetIndex":0,"DatasheetTag":)" +
                                 std::to_string(tag) + "}";
        httplib::Client client("127.0.0.1", port);
        const std::vector<uint8_t> body = EncodeBody(json, kKey);
        const auto result = client.Post("/tp257/1/MatchChallenge", {{"qv.sid", "s"}},
                                        std::string(body.begin(), body.end()), "application/octet-stream");
        if (!result)
            throw std::runtime_error("no answer to MatchChallenge");
        Answer answer{result->status, result->get_header_value("qv.err"), result->body};
        if (answer.status == 200)
            answer.text =
                DecodeBody(std::vector<uint8_t>(result->body.begin(), result->body.end()), kKey, 1 << 24);
        return answer;
    }
    // The stored account's challenges (the store hands out copies).
    ChallengeInfo Stored() const { return *accounts.Find(kId)->GetFactionData(Faction::US)->ChallengeInfo; }
    bool Entered() const
    {
        const ChallengeInfo stored = Stored();
        const auto run = stored.ActiveMode.find("ch_defense_week");
        return run != stored.ActiveMode.end() && run->second.Entered();
    }

    GameServer server{kKey};
    AccountStore accounts;
    MatchService matches{server};
    std::unique_ptr<GameRelay> relay;
    int32_t port = 0;
};

TEST_F(ChallengeServiceTest, ARoomTheRelayCannotOpenGivesTheEntryBack)
{
    // A relay without the tables opens no challenge room.
    relay->Start(0);
    const Answer answer = Match(kTag);
    EXPECT_EQ(answer.status, 503) << answer.text;
    EXPECT_EQ(answer.code, std::to_string(static_cast<int32_t>(E_Challenge::Invalid)));
    EXPECT_EQ(Stored().ChallengeMedal, 20);
    EXPECT_FALSE(Entered());
}

TEST_F(ChallengeServiceTest, AnEntryAnswersWithTheRoomAndAStaleTagIsRefusedFirst)
{
    relay->SetGameData(data);
    relay->Start(0);
    const Answer stale = Match(kTag + 1);
    EXPECT_EQ(stale.status, 400);
    EXPECT_EQ(stale.code, std::to_string(static_cast<int32_t>(E_Challenge::Datasheet)));
    EXPECT_EQ(Stored().ChallengeMedal, 20);
    EXPECT_FALSE(Entered());

    const Answer accepted = Match(kTag);
    ASSERT_EQ(accepted.status, 200) << accepted.code;
    const auto reply = OstrelLib::LJson::FromJson<S_MatchChallenge>(accepted.text);
    ASSERT_NE(reply.BattleRoom, nullptr);
    EXPECT_GE(reply.BattleRoom->RoomId, GameRelay::FirstBattleRoomId);
    EXPECT_EQ(reply.BattleRoom->PlayerIndex, 0);
    EXPECT_FALSE(reply.BattleRoom->MatchInfo.Data.empty());
    ASSERT_NE(reply.Account, nullptr);
    EXPECT_EQ(reply.Account->GetFactionData(Faction::US)->ChallengeInfo->ChallengeMedal, 15);
    EXPECT_EQ(Stored().ChallengeMedal, 15);
    EXPECT_TRUE(Entered());
    // One entry per run: the second is refused and pays nothing.
    EXPECT_EQ(Match(kTag).code, std::to_string(static_cast<int32_t>(E_Challenge::EnterLimit)));
    EXPECT_EQ(Stored().ChallengeMedal, 15);
}

}  // namespace
}  // namespace TorkaServer
