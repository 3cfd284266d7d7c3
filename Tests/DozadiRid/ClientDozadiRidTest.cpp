// The tank-ace host on a hand-stepped host world: the time base and the ticks, the skill queue, the
// ignored inputs, pausing, the end of a run (by its result or by the machine), the match it builds, its
// own generator, the creation guard and the return to the lobby.
#include "Room/RoomTestFixture.h"

#include "Scripts/Battle/BattleCommand.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/BattleUtilLobby.h"
#include "Scripts/BattleRender/ClientBattleRenderer.h"
#include "Scripts/DozadiRid/ClientDozadiRid.h"
#include "Scripts/DozadiRid/DozadiRidManager.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/System/Torka.h"

#include <algorithm>

namespace Torka::Test {
namespace {

using OstrelLib::LRandom;

class ClientDozadiRidTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetGameData(ProjectGameData());
        mScreens = std::make_shared<HeadlessMatchScreens>();
        MatchUIHandler::SetScreens(mScreens);
        LRandom::Seed(5, 5);
        SetCurrentAccount(MakeAccount());
    }
    void TearDown() override
    {
        if (ClientDozadiRid* host = GetClientDozadiRid())
            host->Clear();
        mWorld.Frame(0);
        mWorld.SetTimeScale(1);
        Simulator::IsMatchEnteredHook() = nullptr;
        Simulator::HasOnlineBattleRoomHook() = nullptr;
        MatchUIHandler::SetScreens(nullptr);
        SetCurrentAccount(nullptr);
        SetGameData(ProjectGameData());
    }

    static ClientDozadiRid* Start(const std::string& ace = "arcade_US_1", Faction faction = Faction::US)
    {
        return ClientDozadiRid::StartDozadiRid(ProjectGameData()->ArcadePlayerData.at(ace), 3, faction,
                                               "dozadiRid", false);
    }
    // Frames until the preload has completed: the time base stands at -1 then.
    void Load(ClientDozadiRid* host)
    {
        for (int32_t i = 0; i < 400 && !host->GameStarted(); ++i)
            mWorld.Frame(0.05f);
        ASSERT_TRUE(host->GameStarted());
        ASSERT_EQ(host->CurrentTick(), -1);
    }
    ClientDozadiRid* StartLoaded()
    {
        ClientDozadiRid* host = Start();
        if (host)
            Load(host);
        return host;
    }
    int32_t Count(const std::string& call) const
    {
        return static_cast<int32_t>(std::count(mScreens->Calls.begin(), mScreens->Calls.end(), call));
    }

    Host::World mWorld;
    std::shared_ptr<HeadlessMatchScreens> mScreens;
};

TEST_F(ClientDozadiRidTest, NoTickRunsForOneSecondAfterLoadingThenTickZero)
{
    ClientDozadiRid* host = StartLoaded();
    ASSERT_NE(host, nullptr);
    std::vector<int32_t> ticks;
    host->SetOnTick([&](int32_t tick) { ticks.push_back(tick); });
    mWorld.Frame(0.5f);    // -0.5 s
    mWorld.Frame(0.375f);  // -0.125 s
    EXPECT_TRUE(ticks.empty());
    mWorld.Frame(0.125f);  // 0 s
    EXPECT_EQ(ticks, std::vector<int32_t>{0});
    EXPECT_EQ(host->BM()->CurrentTick(), 0);
}

// A frame of 0.35 s covers three or four tick boundaries depending on the fraction carried in; the
// manager is ticked once per frame whatever the count.
TEST_F(ClientDozadiRidTest, ALongFrameRunsEveryDueTickAndTheManagerOnce)
{
    struct Case
    {
        float carried;  // time base past tick 0 before the long frame
        std::vector<int32_t> ticks;
    } cases[] = {{0.0f, {1, 2, 3}}, {0.0625f, {1, 2, 3, 4}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.carried);
        ClientDozadiRid* host = StartLoaded();
        ASSERT_NE(host, nullptr);
        mWorld.Frame(1.0f + c.carried);  // tick 0
        ASSERT_EQ(host->CurrentTick(), 0);
        std::vector<int32_t> ticks;
        host->SetOnTick([&](int32_t tick) { ticks.push_back(tick); });
        const int32_t managerTicks = host->ManagerTicks();
        mWorld.Frame(0.35f);
        EXPECT_EQ(ticks, c.ticks);
        EXPECT_EQ(host->ManagerTicks(), managerTicks + 1);
        host->Clear();
        mWorld.Frame(0);
    }
}

TEST_F(ClientDozadiRidTest, SkillsRunTenTicksLaterInTheOrderUsedAndCardsAndEmoticonsDoNothing)
{
    ClientDozadiRid* host = StartLoaded();
    ASSERT_NE(host, nullptr);
    host->Tick(57);
    std::vector<std::pair<int32_t, int32_t>> skills;  // (tick, slot)
    int32_t cards = 0;
    auto& command = host->BM()->Command();
    command.OnExecuteSkillEvent.Add([&](BattlePlayer* p, int32_t slot, CmdrSkillInst*, bool) {
        if (p->Index() == 0)
            skills.emplace_back(host->BM()->CurrentTick(), slot);
    });
    command.OnExecuteCardEvent.Add([&](BattlePlayer*, int32_t, CardDeckInst*, bool) { ++cards; });
    IBattleUserInput* input = GetBattleInput();
    ASSERT_NE(input, nullptr);
    const OstrelLib::DVector2 pos{OstrelLib::fixfloat(0), OstrelLib::fixfloat(4)};
    const std::size_t callsBefore = mScreens->Calls.size();
    input->UseSkill(1, pos, OstrelLib::fixangle::D0, nullptr, 1);
    input->UseCard(0, pos, OstrelLib::fixangle::D0, nullptr, 1, 0);
    input->SendEmoticon(2);
    input->UseSkill(0, pos, OstrelLib::fixangle::D0, nullptr, 1);
    EXPECT_EQ(mScreens->Calls.size(), callsBefore);  // no emoticon shown
    host->Tick(80);
    EXPECT_EQ(skills, (std::vector<std::pair<int32_t, int32_t>>{{67, 1}, {67, 0}}));
    EXPECT_EQ(cards, 0);
}

// Time scale 0 holds the time base, the ticks and the manager's timed sequence (the ace comes 5 s
// after the start); back at 1 they go on where they stopped.
TEST_F(ClientDozadiRidTest, PausingHoldsTicksAndTheManagersStepsUntilResumed)
{
    ClientDozadiRid* host = StartLoaded();
    ASSERT_NE(host, nullptr);
    mWorld.Frame(1.0f);  // tick 0
    host->Pause(true);
    EXPECT_EQ(mWorld.TimeScale(), 0.0f);
    for (int32_t i = 0; i < 20; ++i)
        mWorld.Frame(0.5f);
    EXPECT_EQ(host->CurrentTick(), 0);
    EXPECT_EQ(host->Manager()->PlayerActor(), nullptr);
    host->TogglePause();
    EXPECT_EQ(mWorld.TimeScale(), 1.0f);
    for (int32_t i = 0; i < 14; ++i)
        mWorld.Frame(0.5f);
    EXPECT_EQ(host->CurrentTick(), 70);
    EXPECT_NE(host->Manager()->PlayerActor(), nullptr);
    host->Pause(true);
    host->UpdateTimeScale();
    EXPECT_EQ(mWorld.TimeScale(), 0.0f);
    host->Pause(false);
    EXPECT_EQ(mWorld.TimeScale(), 1.0f);
    host->Pause(true);
    host->Finish({});  // a run that ends paused leaves the world at normal speed
    EXPECT_EQ(mWorld.TimeScale(), 1.0f);
}

// A result handed over during a catch-up ends the frame there; the result shows once.
TEST_F(ClientDozadiRidTest, AFinishMidCatchUpStopsTheFrameAndShowsOneResult)
{
    ClientDozadiRid* host = StartLoaded();
    ASSERT_NE(host, nullptr);
    BattleResult result;
    result.MyScore = 2;
    host->SetOnTick([&](int32_t tick) {
        if (tick == 5)
            host->Finish(result);
    });
    host->Tick(20);
    EXPECT_EQ(host->CurrentTick(), 5);
    EXPECT_FALSE(host->GameStarted());
    EXPECT_TRUE(host->BM()->Finished());
    host->Finish(result);
    EXPECT_EQ(Count("ResultLayer DozadiRid_ResultUI "), 1);
    EXPECT_EQ(Count("HudOutro"), 1);
    EXPECT_EQ(Count("SystemMessage Battle.Result.BattleEnd"), 1);
}

// A battle whose play style ends it by time: the host stops, plays the end, cancels the dialog and ends
// the run through the manager, whose final save (no server here: retried, then given up) hands over the
// one result.
TEST_F(ClientDozadiRidTest, ABattleTheMachineEndsItselfEndsTheRunWithOneResult)
{
    auto data = GameDataCopy();
    auto sheet = std::make_shared<BattleDatasheet>(*data->BattleDatasheet);
    auto style = std::make_shared<BattlePlayStyle>(*sheet->BattlePlayStyle.at("DozadiRid"));
    style->playTime = 3;
    sheet->BattlePlayStyle["DozadiRid"] = style;
    data->BattleDatasheet = sheet;
    SetGameData(data);
    ClientDozadiRid* host = StartLoaded();
    ASSERT_NE(host, nullptr);
    for (int32_t i = 0; i < 60 && host->GameStarted(); ++i)
        mWorld.Frame(0.1f);
    ASSERT_FALSE(host->GameStarted());
    ASSERT_TRUE(host->BM()->Finished());
    EXPECT_TRUE(host->Manager()->IsGameOver());
    EXPECT_EQ(Count("CancelYesNoPopup"), 1);
    // No tick runs after the end (the host is cleared on the way: its callback goes with it).
    int32_t ticksAfterEnd = 0;
    host->SetOnTick([&ticksAfterEnd](int32_t) { ++ticksAfterEnd; });
    for (int32_t i = 0; i < 80; ++i)
        mWorld.Frame(0.1f);
    EXPECT_EQ(ticksAfterEnd, 0);
    EXPECT_EQ(Count("HudOutro"), 1);
    EXPECT_EQ(Count("ResultLayer DozadiRid_ResultUI "), 1);
    // The result screen returned to the lobby, which cleared the run.
    EXPECT_EQ(GetClientDozadiRid(), nullptr);
}

TEST_F(ClientDozadiRidTest, TheReturnToTheLobbyClearsTheHostAndBothSlots)
{
    ClientDozadiRid* host = StartLoaded();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(GetClientDozadiRid(), host);
    EXPECT_NE(GetBattleInput(), nullptr);
    MatchUIHandler::ReturnToLobby(host->View(), {}, nullptr, ReplayViewType::None);
    EXPECT_EQ(GetClientDozadiRid(), nullptr);
    EXPECT_EQ(GetBattleInput(), nullptr);
    EXPECT_EQ(Count("LobbyTab Challenge"), 1);
    mWorld.Frame(0);
    EXPECT_NE(Start(), nullptr);  // a new run may start
}

TEST_F(ClientDozadiRidTest, NoHostWhileAMatchIsEnteredABattleRoomExistsOrAHostExists)
{
    struct Case
    {
        const char* name;
        bool matchEntered;
        bool onlineRoom;
        bool hostExists;
    } cases[] = {{"match entered", true, false, false},
                 {"battle room", false, true, false},
                 {"host exists", false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Simulator::IsMatchEnteredHook() = [&c] { return c.matchEntered; };
        Simulator::HasOnlineBattleRoomHook() = [&c] { return c.onlineRoom; };
        ClientDozadiRid* existing = nullptr;
        if (c.hostExists) {
            Simulator::IsMatchEnteredHook() = nullptr;
            Simulator::HasOnlineBattleRoomHook() = nullptr;
            existing = Start();
            ASSERT_NE(existing, nullptr);
        }
        EXPECT_EQ(ClientDozadiRid::CreateDozadiRid(), nullptr);
        EXPECT_EQ(Start(), nullptr);
        EXPECT_EQ(GetClientDozadiRid(), existing);
        if (existing)
            existing->Clear();
        mWorld.Frame(0);
    }
    Simulator::IsMatchEnteredHook() = nullptr;
    Simulator::HasOnlineBattleRoomHook() = nullptr;
    EXPECT_NE(Start(), nullptr);
}

// A set-up that fails starts no run and leaves neither host nor input behind.
TEST_F(ClientDozadiRidTest, ASetUpThatFailsLeavesNoHost)
{
    EXPECT_THROW(ClientDozadiRid::StartDozadiRid(nullptr, 3, Faction::US, "dozadiRid", false),
                 std::invalid_argument);
    auto data = GameDataCopy();
    auto sheet = std::make_shared<BattleDatasheet>(*data->BattleDatasheet);
    sheet->BattlePlayStyle.erase("DozadiRid");
    data->BattleDatasheet = sheet;
    SetGameData(data);
    try {
        Start();
        ADD_FAILURE() << "no error without the play style";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("BattlePlayStyle \"DozadiRid\""), std::string::npos);
    }
    EXPECT_EQ(GetClientDozadiRid(), nullptr);
    EXPECT_EQ(GetBattleInput(), nullptr);
}

// The opponent: "DozadiRidAI" of the opposed faction's first commander, the user's level, a score within
// 30 of the user's and at least 1, no pass; the user blue, the AI red.
TEST_F(ClientDozadiRidTest, TheAIOpposesTheUsersFactionWithAScoreNearTheUsers)
{
    struct Case
    {
        std::string category;
        std::string deck;
        int32_t score;
        Faction opponent;
    } cases[] = {{"US_Hartley", "US_Recruit", 500, Faction::GE},
                 {"SU_Orlov", "SU_Recruit", 10, Faction::GO},
                 {"US_Hartley", "US_Recruit", 0, Faction::GE}};
    int32_t clamped = 0;
    for (const Case& c : cases) {
        for (uint64_t seed = 1; seed <= 6; ++seed) {
            SCOPED_TRACE(testing::Message() << c.category << " score " << c.score << " seed " << seed);
            auto account = MakeAccount();
            auto faction = account->Factions.at(Faction::US);
            faction->SkillScore = c.score;
            if (c.category != "US_Hartley") {
                auto deck = std::make_shared<DeckData>();
                deck->Category = c.category;
                deck->Cards = Deck(c.deck)->card;
                faction = std::make_shared<AccountFaction>(*faction);
                faction->Faction = Faction::SU;
                faction->CmdrData = {{c.category, std::make_shared<CmdrData>(deck)}};
                account->Factions = {{Faction::SU, faction}};
            }
            SetCurrentAccount(account, c.category);
            LRandom::Seed(seed, seed);
            ClientDozadiRid* host = Start();
            ASSERT_NE(host, nullptr);
            const auto& players = host->MatchInfo().Players;
            ASSERT_EQ(players.size(), 2u);
            const MatchInfoData::Player& ai = players[1];
            EXPECT_EQ(ai.UserName, "DozadiRidAI");
            EXPECT_EQ(ai.CorpsName, "DozadiRidAI");
            EXPECT_EQ(ai.FactionLevel, 4);
            EXPECT_FALSE(ai.HaveTorkaPass);
            EXPECT_GE(ai.SkillScore, std::max(c.score - 30, 1));
            EXPECT_LE(ai.SkillScore, c.score + 30);
            clamped += ai.SkillScore == 1 ? 1 : 0;
            ASSERT_TRUE(ai.DeckData && ai.DeckData->CmdrData);
            EXPECT_EQ(ai.DeckData->CmdrData, BattleUtil::FirstCategory(c.opponent));
            EXPECT_TRUE(ai.DeckData->Cards.empty());
            EXPECT_EQ(host->BM()->GetPlayer(0)->Team(), BattleTeam::blue);
            EXPECT_EQ(host->BM()->GetPlayer(1)->Team(), BattleTeam::red);
            EXPECT_EQ(host->BM()->GetPlayer(1)->Faction(), c.opponent);
            host->Clear();
            mWorld.Frame(0);
        }
    }
    EXPECT_GT(clamped, 0);  // a draw below 1 met the floor
}

// The user's entry as the lobby shows it, with the faction's own active skins only, the deck as stored
// (no ace id) and no pass; the match is the tank-ace challenge's, in the lobby faction's arena.
TEST_F(ClientDozadiRidTest, TheMatchCarriesTheLobbysUserAndTheChallengeSetting)
{
    auto account = MakeAccount();
    auto us = account->Factions.at(Faction::US);
    us->ArenaNum = ArenaType::arena_3;
    us->SkinInven = std::make_shared<SkinInven>();
    us->SkinInven->Skins = {{7, SkinInven::Active}, {8, 0}, {4, SkinInven::Active}};
    SetCurrentAccount(account);
    mScreens->UserName = "Ann";
    mScreens->CorpsName = "Lancers";
    ClientDozadiRid* host = Start();
    ASSERT_NE(host, nullptr);
    const MatchInfoData& info = host->MatchInfo();
    EXPECT_EQ(info.Setting, "type|challenge|id|dozadiRid");
    EXPECT_EQ(info.ArenaNum, ArenaType::arena_3);
    EXPECT_TRUE(info.BattlePlayStyle.empty());
    const MatchInfoData::Player& user = info.Players.at(0);
    EXPECT_EQ(user.UserName, "Ann");
    EXPECT_EQ(user.CorpsName, "Lancers");
    EXPECT_EQ(user.SkillScore, 500);
    EXPECT_EQ(user.FactionLevel, 4);
    EXPECT_FALSE(user.HaveTorkaPass);
    EXPECT_EQ(user.SkinList, (std::vector<int32_t>{7, 4}));
    ASSERT_TRUE(user.DeckData && user.DeckData->CmdrData);
    EXPECT_EQ(user.DeckData->CmdrData->category, "US_Hartley");
    EXPECT_TRUE(host->BM()->IsDozadiRidMode());
    EXPECT_EQ(host->BM()->PlayerData()->id, "arcade_US_1");
    EXPECT_TRUE(host->Renderer()->DozadiRidMode());
    EXPECT_EQ(host->BM()->StyleData(),
              ProjectGameData()->BattleDatasheet->BattlePlayStyle.at("DozadiRid").get());
    EXPECT_EQ(Count("MatchEnterBattle \"Challenge.DozadiRidIndex.MainTitle\" hidden"), 1);
}

// The run's draws come from the host's own generator, seeded by two draws of the shared one at Init:
// the battle seed first, then the AI's score; later shared draws leave the host's sequence alone.
TEST_F(ClientDozadiRidTest, TheRunDrawsFromItsOwnGeneratorSeededOnceFromTheSharedOne)
{
    LRandom::Inst shared(11, 12);
    const auto a = static_cast<uint64_t>(shared.RandInt());
    const auto b = static_cast<uint64_t>(shared.RandInt());
    const int32_t nextShared = shared.RandInt();
    LRandom::Inst own(a, b);
    const int32_t seed = own.RandInt();
    const int32_t offset = own.RandInt(-30, 30);

    LRandom::Seed(11, 12);
    ClientDozadiRid* host = Start();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(LRandom::RandInt(), nextShared);
    EXPECT_EQ(host->MatchInfo().RandSeed, seed);
    EXPECT_EQ(host->MatchInfo().Players.at(1).SkillScore, std::max(500 + offset, 1));
    EXPECT_EQ(host->BM()->RandSeed(), seed);
    // The same run with shared draws in between: the host's next draw is the same.
    LRandom::Inst copy = host->Random();
    host->Clear();
    mWorld.Frame(0);
    LRandom::Seed(11, 12);
    host = Start();
    ASSERT_NE(host, nullptr);
    for (int32_t i = 0; i < 50; ++i)
        LRandom::RandInt();
    EXPECT_EQ(host->Random().RandInt(), copy.RandInt());
}

}  // namespace
}  // namespace Torka::Test
