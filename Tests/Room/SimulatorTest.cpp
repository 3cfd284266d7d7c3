// The local simulator on a hand-stepped host world: tick timing, the command queue, replay speed and
// pause, stopping, the names of its players, and the AI battle's trace.
#include "RoomTestFixture.h"

#include "Room/DrivenRenderer.h"

#include "Scripts/Battle/BattleCommand.h"
#include "Scripts/Battle/BattleField.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/CardDeckInst.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/BattleDataLoader.h"
#include "Scripts/Share/PacketStream.h"
#include "Scripts/System/DevCommand.h"
#include "Scripts/System/Torka.h"

namespace Torka::Test {
namespace {

// Runs the local Simulator on a host world that moves only when a test calls Frame with a length
// in seconds, so ticks, delays and results fall at known times. A test starts a simulator in one
// mode, steps it through world frames or directly through Tick, and reads the effect from the
// machine, the frame records or the screens' call list. The simulator, its renderer factory and
// the screens are global, and a second simulator cannot start while one exists, so a test that
// starts several clears each one first and TearDown clears what is left.
class SimulatorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetGameData(ProjectGameData());
        mScreens = std::make_shared<HeadlessMatchScreens>();
        // The player names of the training, developer and team-play modes are built from this
        // name.
        mScreens->UserName = "Ann";
        MatchUIHandler::SetScreens(mScreens);
        // A fixed seed gives the random generator the same start in every test.
        OstrelLib::LRandom::Seed(5, 5);
        SetCurrentAccount(MakeAccount());
    }
    void TearDown() override
    {
        // A test may have ended its simulator already, as the stop tests do, so there may be
        // nothing left to clear.
        if (Simulator* s = GetSimulator())
            s->Clear();
        // A frame of no length steps the world without moving battle time. The tests here do the
        // same after each Clear, before they start another simulator.
        mWorld.Frame(0);
        // A factory may hold a reference to a local variable of the test that set it, so it must
        // not outlive that test.
        Simulator::SetRendererFactory({});
        MatchUIHandler::SetScreens(nullptr);
        SetCurrentAccount(nullptr);
    }
    // The calls recorded since a position, which the caller takes as Calls.size() before the step
    // it wants to look at. The position must not lie past the end.
    std::vector<std::string> CallsFrom(std::size_t from) const
    {
        return {mScreens->Calls.begin() + static_cast<std::ptrdiff_t>(from), mScreens->Calls.end()};
    }
    // Compares whole strings over everything recorded since SetUp, so a "not yet" check says
    // something only if no earlier step makes the same call.
    bool Called(const std::string& call) const
    {
        return std::find(mScreens->Calls.begin(), mScreens->Calls.end(), call) != mScreens->Calls.end();
    }

    Host::World mWorld;
    std::shared_ptr<HeadlessMatchScreens> mScreens;
};

TEST_F(SimulatorTest, TickZeroRunsOneSecondAfterLoadingAndAFrameRunsEveryTickItCovers)
{
    Simulator* s = Simulator::StartAIBattle(Deck("US_Recruit"), Deck("GE_Recruit"));
    ASSERT_NE(s, nullptr);
    std::vector<int32_t> ticks;
    s->SetOnTick([&](int32_t tick) { ticks.push_back(tick); });
    // Battle time starts at -1 s, so this frame ends at -0.5 s, before tick 0.
    mWorld.Frame(0.5f);
    EXPECT_TRUE(ticks.empty());
    mWorld.Frame(0.5f);  // battle time 0.0
    EXPECT_EQ(ticks, std::vector<int32_t>{0});
    // Ticks are 0.1 s apart: the frame passes 0.1, 0.2 and 0.3 s and runs three ticks at once,
    // while tick 4 waits for 0.4 s.
    mWorld.Frame(0.35f);  // 0.0 -> 0.35 s
    EXPECT_EQ(ticks, (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(s->BM()->CurrentTick(), 3);
}

TEST_F(SimulatorTest, CommandsRunTenTicksLaterInTheOrderQueued)
{
    Simulator* s = Simulator::StartDevTest(Deck("GE_Recruit"));
    ASSERT_NE(s, nullptr);
    // With the AI paused and the check on player 0 below, the list can hold only the cards used
    // here.
    s->AIPause();
    s->Tick(4);                                     // the HUD's mTick is now 4
    std::vector<std::pair<int32_t, int32_t>> runs;  // (tick, deck index)
    s->BM()->Command().OnExecuteCardEvent.Add([&](BattlePlayer* p, int32_t index, CardDeckInst*, bool) {
        if (p->Index() == 0)
            runs.emplace_back(s->BM()->CurrentTick(), index);
    });
    IBattleUserInput* hud = GetBattleInput();
    ASSERT_NE(hud, nullptr);
    const OstrelLib::DVector2 pos{OstrelLib::fixfloat(-7), OstrelLib::fixfloat(-6)};
    // Card 2 is used before card 0 so that queue order and index order differ; running by index
    // would give 0 first.
    hud->UseCard(2, pos, OstrelLib::fixangle::D0, nullptr, 8, 0);
    hud->UseCard(0, pos, OstrelLib::fixangle::D0, nullptr, 8, 0);
    // Both were used at tick 4 and are due at 4 + 10 = 14, well inside the ticks run here.
    s->Tick(20);
    EXPECT_EQ(runs, (std::vector<std::pair<int32_t, int32_t>>{{14, 2}, {14, 0}}));
}

// The HUD's first second (tick -1) and player 0 at tick 0: a card or a skill still runs ten ticks later.
// A use in the first second (tick -1) or player 0's at tick 0 runs at the first tick its replay can hold:
// tick 0 + 10, and tick 1 + 10 for player 0 (issue number 0 is no command).
TEST_F(SimulatorTest, ACommandOfTheFirstSecondOrOfTickZeroRunsWhereItsReplayRunsIt)
{
    auto account = MakeAccount();
    // MakeAccount sets only the cards of the deck. The one skill added here is what UseSkill(0)
    // plays in the skill cases.
    account->Factions.at(Faction::US)->CmdrData.at("US_Hartley")->DeckData.front()->Skills =
        std::vector<std::string>{"US_Hartley_A_Barrage"};
    SetCurrentAccount(account);
    struct Case
    {
        bool skill;
        int32_t handedTicks;  // ticks run before the use: -1 none, else up to that tick
        int32_t runsAt;
    } cases[] = {{false, -1, 11}, {false, 0, 11}, {true, -1, 11}, {true, 0, 11}};
    for (const Case& c : cases) {
        // The checks below are the same lines for all four cases, so the trace tells which case
        // failed.
        SCOPED_TRACE(testing::Message() << (c.skill ? "skill" : "card") << " after tick " << c.handedTicks);
        Simulator* s = Simulator::StartDevTest(Deck("GE_Recruit"));
        ASSERT_NE(s, nullptr);
        s->AIPause();
        // With -1 no tick is run at all, and the use falls into the second before tick 0.
        if (c.handedTicks >= 0)
            s->Tick(c.handedTicks);
        std::vector<int32_t> runs;
        // Both events feed one list, so a use that ran as a card and as a skill, or ran twice,
        // would show as a second entry.
        auto& command = s->BM()->Command();
        command.OnExecuteCardEvent.Add([&](BattlePlayer* p, int32_t, CardDeckInst*, bool) {
            if (p->Index() == 0)
                runs.push_back(s->BM()->CurrentTick());
        });
        command.OnExecuteSkillEvent.Add([&](BattlePlayer* p, int32_t, CmdrSkillInst*, bool) {
            if (p->Index() == 0)
                runs.push_back(s->BM()->CurrentTick());
        });
        const OstrelLib::DVector2 pos{OstrelLib::fixfloat(-7), OstrelLib::fixfloat(-6)};
        if (c.skill)
            GetBattleInput()->UseSkill(0, pos, OstrelLib::fixangle::D0, nullptr, 8);
        else
            GetBattleInput()->UseCard(0, pos, OstrelLib::fixangle::D0, nullptr, 8, 0);
        // The use is in the frame records as soon as it is made, before the tick that runs it.
        EXPECT_FALSE(s->FrameRecords().empty());
        s->Tick(20);
        EXPECT_EQ(runs, std::vector<int32_t>{c.runsAt});
        // Without this the start of the next case would return null.
        s->Clear();
        mWorld.Frame(0);
    }
}

// The user plays the commander and preset chosen on the device (the second faction's, preset 1), the
// first card as its ace card, every card at its effective level, with the active skins.
TEST_F(SimulatorTest, TheUserPlaysTheCurrentCommanderAndPresetAtEffectiveCardLevels)
{
    auto data = GameDataCopy();
    // GameDataCopy copies only the outer object, whose tables are shared pointers. The sheet and
    // the card need copies of their own, or the changes would reach the static project data that
    // the other tests use.
    auto sheet = std::make_shared<BattleDatasheet>(*data->BattleDatasheet);
    auto ace = std::make_shared<CardData>(*sheet->CardData.at("GE_Grenadier"));
    ace->id = "GE_Grenadier_Ace";
    ace->_index = 400;
    sheet->CardData[ace->id] = ace;
    // Has to follow the insertion, so that the indices are built with the new card in the table.
    sheet->BuildIndices();
    data->BattleDatasheet = sheet;
    SetGameData(data);

    auto account = MakeAccount();  // US first, with its own deck
    auto ge = std::make_shared<AccountFaction>();
    ge->Faction = Faction::GE;
    ge->FactionLevel.Level = 5;
    ge->SkillScore = 700;
    auto first = std::make_shared<DeckData>();
    first->Category = "GE_Vossberg";
    first->Cards = Deck("GE_Recruit")->card;
    // The second deck keeps the first one's category and differs in its cards, so picking the
    // wrong preset shows in the card list.
    auto second = std::make_shared<DeckData>(*first);
    second->Cards = std::vector<std::string>{"GE_Grenadier", "GE_MGTeam", "GE_Faustman", "GE_Jaeger",
                                             "GE_Kuebel",    "GE_Puma",   "GE_Werfer",   "GO_Legionary"};
    ge->CmdrData["GE_Vossberg"] = std::make_shared<CmdrData>(first);
    // Its place in the list is its preset number: the deck given to the constructor is preset 0,
    // this one preset 1.
    ge->CmdrData["GE_Vossberg"]->DeckData.push_back(second);
    // The level is in the low byte and the count above it: level 7, count 1 is 7 + 256 = 263.
    const auto packed = [](uint32_t level, uint32_t count) { return level | count << 8; };
    ge->CardInven = {{"GE_Grenadier", packed(7, 1)}, {"GE_Faustman", packed(4, 1)}};
    ge->LendLeaseInfo.LeasedCards["GE_Vossberg_1"] = LeaseCard{"GO_Legionary", 8};
    ge->AceInfo.Season = 1;
    ge->AceInfo.RotationCards = {"GE_Grenadier"};
    ge->SkinInven = std::make_shared<SkinInven>();
    ge->SkinInven->Skins = {{3, SkinInven::Active}};
    auto go = std::make_shared<AccountFaction>();
    go->Faction = Faction::GO;
    go->FactionLevel.Level = 9;
    // The ally holds the lent card at level 8, above the user's faction level of 5, so the cap has
    // something to cut.
    go->CardInven = {{"GO_Legionary", packed(8, 1)}};
    go->SkinInven = std::make_shared<SkinInven>();
    go->SkinInven->Skins = {{5, SkinInven::Active}};
    account->Factions[Faction::GE] = ge;
    account->Factions[Faction::GO] = go;
    // The US faction with its own deck stays in the account, so taking the first faction instead
    // of the chosen one would be noticed.
    SetCurrentAccount(account, "GE_Vossberg", 1);

    Simulator* s = Simulator::StartTraining(Deck("US_Recruit"));
    ASSERT_NE(s, nullptr);
    const MatchInfoData::Player& user = s->MatchInfo().Players.at(0);
    EXPECT_EQ(user.FactionLevel, 5);
    EXPECT_EQ(user.SkillScore, 700);
    ASSERT_TRUE(user.DeckData && user.DeckData->CmdrData);
    EXPECT_EQ(user.DeckData->CmdrData->category, "GE_Vossberg");
    std::vector<std::string> cards;
    // An empty slot becomes "(none)" and fails the comparison instead of being read through a null
    // pointer.
    for (const auto& card : user.DeckData->Cards)
        cards.push_back(card ? card->id : "(none)");
    EXPECT_EQ(cards, (std::vector<std::string>{"GE_Grenadier_Ace", "GE_MGTeam", "GE_Faustman", "GE_Jaeger",
                                               "GE_Kuebel", "GE_Puma", "GE_Werfer", "GO_Legionary"}));
    // Own levels (the ace card at its base card's, 1 when not held); the lent card at the ally's level,
    // capped at the faction level.
    EXPECT_EQ(user.DeckData->CardLevels, (std::vector<int32_t>{7, 1, 4, 1, 1, 1, 1, 5}));
    // Skin 3 is active in the GE inventory and skin 5 in the GO one; the user's list has both.
    EXPECT_EQ(user.SkinList, (std::vector<int32_t>{3, 5}));
    EXPECT_EQ(s->BM()->GetPlayer(0)->Faction(), Faction::GE);
    // The simulator goes first, then the changed tables are replaced by the project's own.
    s->Clear();
    mWorld.Frame(0);
    SetGameData(ProjectGameData());
}

TEST_F(SimulatorTest, AReplayTakesNoHudCommandAndItsSpeedAndPauseSetTheTimeScale)
{
    const auto outcome = SimulatorRun::RunAIBattle(Deck("US_Recruit"), Deck("GE_Recruit"), 9, false);
    // The replay is written to bytes and read back, so the test plays what a stored replay would
    // hold and not the outcome in memory.
    const auto bytes = SimulatorRun::ReplayBytes(outcome, *ProjectGameData()->BattleDatasheet);
    const auto replay = PacketStream::ReadReplayData(bytes, *ProjectGameData()->BattleDatasheet);
    ASSERT_TRUE(replay);
    Simulator* s = Simulator::StartReplay(replay, 0, ReplayViewType::ReplayNormal, {});
    ASSERT_NE(s, nullptr);
    // The replay has an input installed too, but the card used through it leaves no frame record.
    GetBattleInput()->UseCard(0, {}, OstrelLib::fixangle::D0, nullptr, 0, 0);
    EXPECT_TRUE(s->FrameRecords().empty());
    mWorld.Frame(1.0f);  // tick 0
    s->SetPlaySpeed(2);
    EXPECT_EQ(mWorld.TimeScale(), 2.0f);
    // At double speed 0.1 s of frame is 0.2 s of battle, which runs ticks 1 and 2.
    mWorld.Frame(0.1f);
    EXPECT_EQ(s->CurrentTick(), 2);
    s->Pause(true);
    EXPECT_EQ(mWorld.TimeScale(), 0.0f);
    // At a time scale of 0 even a whole second adds no battle time, so the tick stays at 2.
    mWorld.Frame(1.0f);
    EXPECT_EQ(s->CurrentTick(), 2);
}

// A replay's renderer from the factory is in replay mode and shows the viewer; the battle starts only
// when its preload completes.
TEST_F(SimulatorTest, TheFactorysRendererShowsTheReplayAndItsPreloadHoldsTheStart)
{
    const auto outcome = SimulatorRun::RunAIBattle(Deck("US_Recruit"), Deck("GE_Recruit"), 9, false);
    const auto bytes = SimulatorRun::ReplayBytes(outcome, *ProjectGameData()->BattleDatasheet);
    const auto replay = PacketStream::ReadReplayData(bytes, *ProjectGameData()->BattleDatasheet);
    ASSERT_TRUE(replay);
    // Only looks at the renderer; the unique_ptr the factory returns passes ownership on, so the
    // pointer is good only while that owner keeps the renderer.
    DrivenRenderer* renderer = nullptr;
    Simulator::SetRendererFactory([&renderer](BattleMachine&) {
        auto made = std::make_unique<DrivenRenderer>();
        // Has to be set before the renderer is handed over, since Preload runs during the start.
        made->holdPreload = true;
        renderer = made.get();
        return made;
    });
    Simulator* s = Simulator::StartReplay(replay, 1, ReplayViewType::ReplayNormal, {});
    ASSERT_NE(s, nullptr);
    ASSERT_NE(renderer, nullptr);
    // The mode and the viewed player are set before the preload. Player 1 is the index given to
    // StartReplay.
    EXPECT_EQ(renderer->calls, (std::vector<std::string>{"SetReplayMode 1", "SetPlayer 1", "Preload"}));
    // Longer than the one second before tick 0, so only the held preload can be what keeps the
    // battle from starting.
    mWorld.Frame(2.0f);
    EXPECT_FALSE(s->GameStarted());
    EXPECT_EQ(s->CurrentTick(), -1);
    renderer->complete();
    EXPECT_TRUE(s->GameStarted());
    // The second before tick 0 counts from the preload's completion; the 2 s that passed before it
    // do not count.
    mWorld.Frame(1.0f);
    EXPECT_EQ(s->CurrentTick(), 0);
}

TEST_F(SimulatorTest, TheUsersEmoticonShowsAtOnceAndAReplayDropsIt)
{
    Simulator* s = Simulator::StartTraining(Deck("GE_Recruit"));
    ASSERT_NE(s, nullptr);
    mWorld.Frame(1.0f);
    ASSERT_NE(GetBattleInput(), nullptr);
    GetBattleInput()->SendEmoticon(3);
    EXPECT_TRUE(Called("Emoticon 0 3"));
    // The input that drops the emoticon is built directly here, without starting a replay. An
    // unchanged number of calls shows that nothing reached the screens.
    Simulator::NullHost replayInput;
    const std::size_t before = mScreens->Calls.size();
    replayInput.SendEmoticon(2);
    EXPECT_EQ(mScreens->Calls.size(), before);
}

TEST_F(SimulatorTest, StopWithoutFastStopShowsTheResultOneAndAHalfSecondsLater)
{
    Simulator* s = Simulator::StartTraining(Deck("GE_Recruit"));
    ASSERT_NE(s, nullptr);
    mWorld.Frame(1.0f);
    // A stop without fast stop only finishes the machine. The simulator notices at its next tick,
    // so the game still counts as started on the next line.
    s->Stop(false);
    EXPECT_TRUE(s->GameStarted());
    mWorld.Frame(0.1f);  // the next tick sees the finished machine
    EXPECT_FALSE(s->GameStarted());
    EXPECT_TRUE(Called("HudOutro"));
    const std::size_t afterEnd = mScreens->Calls.size();
    s->Stop(true);  // after the end: nothing
    EXPECT_EQ(mScreens->Calls.size(), afterEnd);
    // 1.4 s after the end is just short of the delay; the 0.2 s below make it 1.6 s and pass it.
    mWorld.Frame(1.4f);
    EXPECT_FALSE(Called("ResultLayer MatchResultUI Opposition_Info"));
    // The result and the return to the lobby both happen in this frame, and the simulator is gone
    // after it, so s must not be used any more.
    mWorld.Frame(0.2f);
    EXPECT_TRUE(Called("ResultLayer MatchResultUI Opposition_Info"));
    EXPECT_EQ(GetSimulator(), nullptr);  // the return to the lobby cleared it
}

TEST_F(SimulatorTest, FastStopReturnsAtOnceAndAStopAfterTheEndDoesNothing)
{
    Simulator* s = Simulator::StartDevTest(Deck("GE_Recruit"));
    ASSERT_NE(s, nullptr);
    mWorld.Frame(1.0f);
    // Only the calls made by the stop count: starting a battle through MatchUIHandler records a
    // MatchReset as well, which would satisfy the check below.
    const std::size_t before = mScreens->Calls.size();
    s->Stop(true);
    const auto calls = CallsFrom(before);
    EXPECT_NE(std::find(calls.begin(), calls.end(), "MatchReset"), calls.end());
    EXPECT_EQ(std::find(calls.begin(), calls.end(), "ResultLayer MatchResultUI Opposition_Info"),
              calls.end());
    // No further world frame is needed: the fast stop has cleared the simulator by the time it
    // returns.
    EXPECT_EQ(GetSimulator(), nullptr);
}

TEST_F(SimulatorTest, OnlyOneSimulatorAtATime)
{
    ASSERT_NE(Simulator::StartDevTest(Deck("GE_Recruit")), nullptr);
    // The second start is refused and leaves the running simulator in place, as the Clear below
    // relies on.
    EXPECT_EQ(Simulator::StartTraining(Deck("GE_Recruit")), nullptr);
    GetSimulator()->Clear();
    mWorld.Frame(0);
    bool matchEntered = true;
    // The hook refers to a local variable and TearDown does not reset it, so the last line of the
    // test has to, before that variable is gone.
    Simulator::IsMatchEnteredHook() = [&] { return matchEntered; };
    EXPECT_EQ(Simulator::StartDevTest(Deck("GE_Recruit")), nullptr);  // match-making alone blocks it
    Simulator::IsMatchEnteredHook() = nullptr;
}

TEST_F(SimulatorTest, TheDevelopersFastRefillReachesTheMachineTheSimulatorMakes)
{
    // Ends with false, so the developer switch is off again for the tests that follow. It is set
    // before the start because the machine gets it when the simulator makes it.
    for (bool on : {true, false}) {
        DevCommand::SetFastRefill(on);
        Simulator* s = Simulator::StartTraining(Deck("GE_Recruit"));
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->BM()->FastRefill(), on);
        s->Clear();
        mWorld.Frame(0);
    }
}

TEST_F(SimulatorTest, TheTutorialSeedIsZeroAndAPausedTutorialTicksTheHud)
{
    Simulator* s = Simulator::StartTutorial("normal");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->MatchInfo().RandSeed, 0);
    EXPECT_TRUE(s->AIList().empty());
    // Paused before its first tick, the tutorial still has to pass ticks to the HUD.
    s->Pause(true);
    mWorld.Frame(0.1f);
    EXPECT_TRUE(Called("HudTick"));
}

TEST_F(SimulatorTest, PlayerNamesByMode)
{
    struct Case
    {
        std::function<Simulator*()> start;
        std::vector<std::string> names;
    } cases[] = {
        {[] { return Simulator::StartTraining(Deck("GE_Recruit")); }, {"Ann", "Tutorial.Enemy.Name"}},
        {[] { return Simulator::StartDevTest(Deck("GE_Recruit")); }, {"Ann", "Ann_AI"}},
        {[] { return Simulator::StartTeamPlay(); }, {"Ann", "Ann_Friend", "Ann_AI", "Ann_AI2"}},
        {[] { return Simulator::StartAIBattle(Deck("US_Veteran"), Deck("GE_Recruit")); },
         {"US_Veteran", "GE_Recruit"}},
    };
    for (const Case& c : cases) {
        Simulator* s = c.start();
        ASSERT_NE(s, nullptr);
        std::vector<std::string> names;
        for (const auto& p : s->MatchInfo().Players)
            names.push_back(p.UserName);
        // The order counts, as it is the order of the players: in team play the user, the friend,
        // then the two opponents. An AI battle uses the deck names and not the user's.
        EXPECT_EQ(names, c.names);
        s->Clear();
        mWorld.Frame(0);
    }
}

TEST_F(SimulatorTest, DeployAnyPlacesACardsUnitsForTheOpposingPlayerWithoutACommand)
{
    Simulator* s = Simulator::StartDevTest(Deck("GE_Recruit"));
    ASSERT_NE(s, nullptr);
    // A playing AI would add units of its own and change the counts.
    s->AIPause();
    s->Tick(1);
    auto count = [s](TargetFilter team) {
        std::vector<ActorComp*> list;
        s->BM()->Field().QueryActors(team, UnitTypeBits::all, list);
        return list.size();
    };
    // The counts before the deployment are the baseline, so actors already on the field do not
    // matter.
    const std::size_t red = count(TargetFilter::red);
    const std::size_t blue = count(TargetFilter::blue);
    const auto& cards = ProjectGameData()->BattleDatasheet->CardData;
    const OstrelLib::DVector2 pos{OstrelLib::fixfloat(2), OstrelLib::fixfloat(10)};
    s->DeployAny(*cards.at("GE_Grenadier"), 3, pos, true, nullptr);  // for the opposing primary player
    // Nothing is on the field yet, since the squad needs its deploy time; by tick 80 it is out.
    EXPECT_EQ(count(TargetFilter::red), red);
    s->Tick(80);  // the squad has come out of its deploy time
    EXPECT_GT(count(TargetFilter::red), red);
    // The deployment goes past the command queue, so the frame records hold no trace of it.
    EXPECT_TRUE(s->FrameRecords().empty());
    EXPECT_EQ(count(TargetFilter::blue), blue);
}

TEST_F(SimulatorTest, TheAIBattleRepeatsItsRecordedTraceAndItsReplayGivesTheSame)
{
    const auto& data = *ProjectGameData();
    const auto blue = SimulatorRun::FindDeck(data, "", nullptr);
    const auto red = SimulatorRun::FindDeck(data, "", blue);
    // The stored trace belongs to this pair of decks. A different choice shows up here by name,
    // which is easier to read than a mismatch in the whole trace.
    EXPECT_EQ(blue->name, "US_Recruit");
    EXPECT_EQ(red->name, "GE_Recruit");
    // Holds the expected text of the whole battle, so a change to rules or tables that alters the
    // battle fails here until the file is renewed.
    const std::string trace = BattleDataLoader::ReadTextFile(std::filesystem::path(TORKA_SOURCE_DIR) /
                                                             "Tests" / "Data" / "ai_battle_trace.txt");
    const auto first = SimulatorRun::RunAIBattle(blue, red, 1, true);
    // The second run in the same process shows that nothing left over from the first one changes
    // the battle.
    const auto second = SimulatorRun::RunAIBattle(blue, red, 1, true);
    EXPECT_EQ(first.Text, trace);
    EXPECT_EQ(second.Text, trace);
    EXPECT_TRUE(first.Failures.empty());
    const auto replay = PacketStream::ReadReplayData(SimulatorRun::ReplayBytes(first, *data.BattleDatasheet),
                                                     *data.BattleDatasheet);
    ASSERT_TRUE(replay);
    // The replay, read back from bytes, has to lead to the same text as the live battle with its
    // AIs.
    EXPECT_EQ(SimulatorRun::RunReplay(replay, true).Text, trace);
    const std::string digest = BattleDataLoader::ReadTextFile(std::filesystem::path(TORKA_SOURCE_DIR) /
                                                              "Tests" / "Data" / "ai_battle_digest.txt");
    EXPECT_EQ(SimulatorRun::RunAIBattle(blue, red, 1, false, true).Text, digest);
}

}  // namespace
}  // namespace Torka::Test
