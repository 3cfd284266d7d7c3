// The result screen of a defense, total-war or deck challenge battle: the defense's battle time and
// stage, the outcome's sound by mode, the total-war medals after the clip, closing with the match flow's
// account, and the match flow opening it from its template.
#include "UI/BattleTabFixture.h"

#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/BattleRoomSetting.h"
#include "Scripts/BattleRender/ClientBattleRenderer.h"
#include "Scripts/BattleRender/IHud.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/MatchInfoData.h"
#include "Scripts/UI/Challenge/Challenge_ResultUI.h"
#include "Scripts/UI/LobbyMatchScreens.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace TorkaTest {
namespace {

using Torka::BattleResult;
using Torka::Challenge_ResultUI;
using Torka::ChallengeMode;

// Seconds of game time per stepped frame, so the ten steps that EndClip allows cover half a
// second.
constexpr float kResultFrame = 0.05f;
// The same id keys the ChallengeData row and ends the room setting text. The two must agree,
// because the setting names a challenge only by its id.
constexpr const char* kChallengeId = "ch_result_test";

// Each test builds a battle with MakeBattle, puts the screen over it and reads back the keys, the
// sounds and the handed account. The fixture keeps the battle alive because the screen is given a
// plain pointer to a player inside it.
class Challenge_ResultUITest : public BattleTabFixture
{
protected:
    void SetUp() override
    {
        BattleTabFixture::SetUp();
        ASSERT_TRUE(UseProjectStrings());
    }
    void TearDown() override
    {
        // The renderer was built on a plain pointer to the machine, so it goes first, and both go
        // before the base fixture takes down what they were built on.
        renderer.reset();
        machine.reset();
        BattleTabFixture::TearDown();
    }

    // A challenge battle of the mode seen by its US player, at the tick, with a renderer whose room
    // setting names the challenge and whose HUD shows the challenge step.
    const Torka::BattlePlayer* MakeBattle(ChallengeMode mode, int32_t tick = 0, int32_t hudStep = 0)
    {
        auto challenge = std::make_shared<Torka::ChallengeData>();
        challenge->id = kChallengeId;
        challenge->mode = mode;
        // A later call under the same id replaces this row, which lets one test run through
        // several modes.
        Torka::GetGameData()->ChallengeData[challenge->id] = challenge;
        const auto& sheet = Torka::GetGameData()->BattleDatasheet;
        Torka::MatchInfoData match;
        // The order sets the player indexes: the US side is added first and so is the player 0
        // returned at the end.
        for (const char* category : {"US_Cmdr", "GE_Cmdr"}) {
            Torka::MatchInfoData::Player player;
            player.UserName = category[0] == 'U' ? "Tester" : "Attacker";
            player.FactionLevel = 4;
            player.DeckData = std::make_shared<Torka::RunningDeckData>();
            player.DeckData->CmdrData = sheet->CmdrCategoryData.at(category);
            match.Players.push_back(player);
        }
        // On a repeated call the old renderer still points to the old machine, so it is dropped
        // before the machine is replaced.
        renderer.reset();
        machine = std::make_unique<Torka::BattleMachine>(sheet);
        machine->SetMatchInfo(match);
        machine->SetTick(tick);
        renderer = std::make_unique<Torka::ClientBattleRenderer>(machine.get());
        renderer->SetBattleRoomSetting(std::make_shared<Torka::BattleRoomSetting>(
            std::string("type|challenge|id|") + kChallengeId, Torka::GetGameData()));
        machine->SetRenderer(renderer.get());
        renderer->OnBattleStart();
        // The step can only be set once the battle has started and a HUD exists; without a HUD the
        // step is left out.
        if (Torka::IHud* hud = renderer->Hud())
            hud->ShowChallengeStep(hudStep);
        // The machine owns the player, so this pointer holds until the next MakeBattle or
        // TearDown.
        return machine->GetPlayer(0);
    }
    // Puts the screen over a fresh battle and hands Init the current account, which stands in for
    // the one the match flow passes. The manager holds the layer, so the reference is good until
    // the screen closes.
    Challenge_ResultUI& Open(ChallengeMode mode, int32_t my, int32_t your, int32_t tick = 0,
                             int32_t hudStep = 0)
    {
        const Torka::BattlePlayer* player = MakeBattle(mode, tick, hudStep);
        BattleResult result;
        result.MyScore = my;
        result.YourScore = your;
        // Cleared after the battle has started and before Init, so the list holds what the screen
        // itself plays, without sounds from the battle's start or an earlier case.
        sounds.clear();
        Challenge_ResultUI* ui = manager->AddLayer<Challenge_ResultUI>();
        ui->Init(Torka::NimbraRoot(), player, result, Torka::GetAccount());
        return *ui;
    }
    static Nimbra::NimbraValue::Storage Key(const Challenge_ResultUI& ui, const char* key)
    {
        return ui.Datayard()->Get(key).Value();
    }
    // Looks into the node's own items, which tells a key that was not written from one that holds
    // false, zero or an empty text.
    static bool Has(const Challenge_ResultUI& ui, const char* key)
    {
        return ui.Datayard()->Data()->GetItems().count(key) != 0;
    }
    // Keeps order and repeats, so comparing with a list of one sound also proves that it played
    // once and that no other outcome was heard.
    std::vector<std::string> ResultSounds() const
    {
        std::vector<std::string> found;
        for (const std::string& s : sounds)
            if (s == "victory" || s == "draw" || s == "defeat")
                found.push_back(s);
        return found;
    }
    // Asks for the skip and then steps frames until the clip has stopped, since a skip takes
    // effect as the clip is updated. A failed ASSERT here leaves this helper but not the calling
    // test.
    void EndClip(Challenge_ResultUI& ui)
    {
        ui.OnSkip();
        for (int i = 0; i < 10 && ui.ClipRunning(); ++i)
            Frames(1, kResultFrame);
        ASSERT_FALSE(ui.ClipRunning());
    }

    // Declared before the renderer, so the default order of destruction also removes the renderer
    // first.
    std::unique_ptr<Torka::BattleMachine> machine;
    std::unique_ptr<Torka::ClientBattleRenderer> renderer;
};

TEST_F(Challenge_ResultUITest, ADefenseBattleOfTick1250LastedTwoMinutesFiveSeconds)
{
    // The expected text implies ten ticks a second: 1250 ticks are 125 seconds, which is 2 minutes
    // and 5 seconds.
    const Challenge_ResultUI& ui = Open(ChallengeMode::defense, 0, 1, 1250);
    EXPECT_EQ(Key(ui, "BattleTime"), Of("2m 5s")) << "the pattern of \"MinSecAfterOpen\"";
    EXPECT_EQ(Key(ui, "ChallengeMode"), Of(2));
    EXPECT_EQ(Key(ui, "UserName"), Of("Tester"));
    EXPECT_EQ(Key(ui, "IsReplayMode"), Of(false));
}

// The defender holds while the attackers take fewer than three points; else the stage is the HUD's step
// less one.
TEST_F(Challenge_ResultUITest, TheDefenseStageAndSoundFollowTheAttackersPointsAndTheHudsStep)
{
    struct Case
    {
        int32_t my;
        int32_t your;
        int32_t hudStep;
        int32_t stage;
        const char* sound;
    };
    // With 0-2 the defense holds and shows stage 5 whatever the step, a victory despite the lower
    // score. With three points against it, step 4 gives stage 3. The last two cases check the
    // limits: step 0 would give -1 and shows 0, step 9 would give 8 and shows 5.
    for (const Case c : {Case{0, 2, 4, 5, "victory"}, Case{0, 3, 4, 3, "defeat"}, Case{3, 3, 4, 3, "draw"},
                         Case{0, 3, 0, 0, "defeat"}, Case{0, 3, 9, 5, "defeat"}}) {
        SCOPED_TRACE(::testing::Message() << c.my << "-" << c.your << " step " << c.hudStep);
        Challenge_ResultUI& ui = Open(ChallengeMode::defense, c.my, c.your, 100, c.hudStep);
        EXPECT_EQ(Key(ui, "StageNum"), Of(c.stage));
        EXPECT_EQ(ResultSounds(), (std::vector<std::string>{c.sound}));
        // Closed before the next case, whose MakeBattle destroys the battle this screen was opened
        // on.
        ui.Close(true);
    }
}

// The higher score wins in every mode but defense, a won deck battle included.
TEST_F(Challenge_ResultUITest, TotalWarAndDeckBattlesPlayTheSoundOfTheirScores)
{
    struct Case
    {
        ChallengeMode mode;
        int32_t my;
        int32_t your;
        const char* sound;
    };
    // Each mode is run through a win, a draw and a loss, because the deck mode must follow the
    // same comparison as total war.
    for (const Case c :
         {Case{ChallengeMode::totalWar, 1, 2, "defeat"}, Case{ChallengeMode::totalWar, 2, 1, "victory"},
          Case{ChallengeMode::totalWar, 1, 1, "draw"}, Case{ChallengeMode::deck, 1, 0, "victory"},
          Case{ChallengeMode::deck, 0, 0, "draw"}, Case{ChallengeMode::deck, 0, 3, "defeat"}}) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.mode) << " " << c.my << "-" << c.your);
        Challenge_ResultUI& ui = Open(c.mode, c.my, c.your);
        EXPECT_EQ(ResultSounds(), (std::vector<std::string>{c.sound}));
        // The stage and the time belong to a defense, so in these modes the keys must be absent
        // and not merely empty.
        EXPECT_FALSE(Has(ui, "StageNum"));
        EXPECT_FALSE(Has(ui, "BattleTime"));
        ui.Close(true);
    }
}

TEST_F(Challenge_ResultUITest, AWonTotalWarShowsItsTwoMedalsOnlyAfterTheClip)
{
    Challenge_ResultUI& ui = Open(ChallengeMode::totalWar, 2, 1);
    Host::SceneObject* anchor = Nimbra::NimbraTagFindExt::FindNimbraTag(ui.Owner(), "UserMedalAnchor");
    ASSERT_NE(anchor, nullptr);
    // The medals are tied to the clip's end, so the clip has to be started even though the handed
    // account is of no interest here.
    ui.ShowResultAnimation([](std::shared_ptr<Torka::Account>) {});
    Frames(1, kResultFrame);
    EXPECT_EQ(Nimbra::NimbraTagFindExt::FindNimbraTag(*anchor, "Medal_Hud"), nullptr)
        << "not while the clip runs";
    EndClip(ui);
    Host::SceneObject* medal = Nimbra::NimbraTagFindExt::FindNimbraTag(*anchor, "Medal_Hud");
    ASSERT_NE(medal, nullptr);
    int32_t shown = 0;
    // Medals that were not won may exist as inactive children, so the active ones are counted and
    // not the children.
    for (int32_t i = 0; i < medal->ChildCount(); ++i)
        shown += medal->GetChild(i).ActiveSelf() ? 1 : 0;
    EXPECT_EQ(shown, 2);
}

// With the match flow's account the first "Close" after the clip hands it over; no reward keys show.
TEST_F(Challenge_ResultUITest, WithTheMatchFlowsAccountTheFirstCloseAfterTheClipHandsItOver)
{
    Challenge_ResultUI& ui = Open(ChallengeMode::defense, 0, 1);
    // A list and not a single pointer, so that a second call of the callback would show in its
    // size.
    std::vector<std::shared_ptr<Torka::Account>> handed;
    ui.ShowResultAnimation([&handed](std::shared_ptr<Torka::Account> a) { handed.push_back(std::move(a)); });
    Frames(1, kResultFrame);
    ui.OnCloseButton();
    EXPECT_TRUE(handed.empty()) << "the clip runs";
    EndClip(ui);
    ui.OnCloseButton();
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0], Torka::GetAccount());
    // Init was given an account, so the screen has no reason to ask the server for one.
    EXPECT_FALSE(Sent("loadaccount"));
    for (const char* key : {"IsShowGold", "IsShowRewardBox", "RewardBoxAsset", "RewardBoxName"})
        EXPECT_FALSE(Has(ui, key)) << key;
}

TEST_F(Challenge_ResultUITest, TheMatchFlowOpensItFromItsTemplateForAChallengeBattleOtherThanTankAce)
{
    // The lobby is opened first because closing the result has to lead back to it.
    OpenLobby();
    const Torka::BattlePlayer* player = MakeBattle(ChallengeMode::totalWar);
    Torka::BattleView view;
    view.RoomSetting = std::string("type|challenge|id|") + kChallengeId;
    BattleResult result;
    result.MyScore = 2;
    result.YourScore = 1;
    Torka::MatchUIHandler::ResultBattle(view, player, result, Torka::GetAccount());
    Challenge_ResultUI* shown = manager->GetLayer<Challenge_ResultUI>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Owner().Name(), "Challenge_Result");
    EXPECT_EQ(ResultSounds(), (std::vector<std::string>{"victory"}));
    // Two seconds of frames let the clip run out; a Close during the clip would not leave the
    // screen.
    Frames(40, kResultFrame);
    shown->OnCloseButton();
    // Three more seconds, and then the pending work, carry the flow through the change back to the
    // lobby.
    Frames(60, kResultFrame);
    RunUntilIdle();
    EXPECT_EQ(manager->GetLayer<Challenge_ResultUI>(), nullptr);
    EXPECT_FALSE(lobby->IsBattleMode()) << "back in the lobby";
    EXPECT_EQ(lobby->ActiveTab(), static_cast<int32_t>(Torka::LobbyTab::Challenge));
}

}  // namespace
}  // namespace TorkaTest
