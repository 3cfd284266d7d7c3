// The emoticon chat layer over the main HUD of a battle on the lobby shell's layer manager: its ban,
// the bubbles of one-against-one and team play, their display time and sound, the training exit, sending,
// the result screen's placement and the emoticons of another player's datagram that are refused.
#include "UI/LobbyShellFixture.h"

#include "Battle/ProjectFiles.h"
#include "Tests/Battle/BattleTestFixture.h"
#include "Tests/Room/RoomTestFixture.h"

#include "Host/Mixer.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Host/UIWidgets.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/BattleRender/ClientBattleRenderer.h"
#include "Scripts/BattleRender/IHud.h"
#include "Scripts/Room/Simulator.h"
#include "Scripts/Share/GameDataRender.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/Hud/HudChat.h"
#include "Scripts/UI/Hud/HudUI.h"
#include "Scripts/UI/LobbyPopups.h"
#include "Scripts/UI/MatchUI.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Nimbra::NimbraValue;
using Torka::HudChat;

// The index is the row number used throughout these tests: 0 the user, 1 the ally, 2 the enemy, 3
// the enemy's ally.
constexpr const char* kAnchors[] = {"UserChat/Anchor_Chat_User", "UserChat/Anchor_Chat_Ally",
                                    "EnemyChat/Anchor_Chat_Enemy", "EnemyChat/Anchor_Chat_EnemyAlly"};

class HudChatTest : public TorkaTest::LobbyShellFixture
{
protected:
    void SetUp() override
    {
        LobbyShellFixture::SetUp();
        ASSERT_TRUE(UseProjectStrings());
        // A copy, because tests here change the display time and add a sound row.
        Torka::SetGameData(Torka::Test::GameDataCopy());
        Torka::Test::SetCurrentAccount(Torka::Test::MakeAccount());
        // Shared with the match UI handler, so the tests drive the same screens object that the
        // match flow uses.
        screens = std::make_shared<Torka::HudMatchScreens>();
        Torka::MatchUIHandler::SetScreens(screens);
        hud = &Torka::HudUI::Install();
    }
    void TearDown() override
    {
        // A training test that fails halfway leaves its simulator running; it is ended here before
        // the parts it uses are taken down.
        if (Torka::Simulator* simulator = Torka::GetSimulator())
            simulator->Clear();
        Torka::SetBattleInput(nullptr);
        // The renderer was built on a raw pointer to the battle machine, so it has to go first.
        battle.renderer.reset();
        battle.bm.reset();
        // Empty hooks also release the recording HUD that a test may have captured in one of them.
        Torka::HudContext::SetHooks({});
        Torka::SetHud(nullptr);
        Torka::YesNoPopupUI::Reset();
        LobbyShellFixture::TearDown();
        // The account and the game data are dropped last, so they are still set while the base
        // fixture takes its layers down.
        Torka::Test::SetCurrentAccount(nullptr);
        Torka::SetGameData(nullptr);
    }
    // A battle seen by player 0 on the main HUD, shown, and the chat opened as the match flow opens it.
    HudChat& StartBattle(int32_t players)
    {
        Torka::MatchInfoData match = Torka::Test::MakeMatch(*sheet);
        if (players == 4)
            match.Players = {Torka::Test::MakePlayer(*sheet, "A", "USCmdr", 5),
                             Torka::Test::MakePlayer(*sheet, "B", "GECmdr", 5),
                             Torka::Test::MakePlayer(*sheet, "C", "USCmdr", 5),
                             Torka::Test::MakePlayer(*sheet, "D", "GECmdr", 5)};
        battle.bm = std::make_unique<Torka::BattleMachine>(sheet);
        battle.bm->SetMatchInfo(std::move(match));
        battle.renderer = std::make_unique<Torka::ClientBattleRenderer>(battle.bm.get());
        // The view belongs to player 0, so row 0 is that player's own anchor in every battle
        // started here.
        battle.renderer->SetPlayer(battle.bm->GetPlayer(0));
        battle.renderer->OnBattleStart();
        battle.renderer->OnPlayerInitialized();
        hud->Show(true);
        screens->OpenChat();
        HudChat* chat = HudChat::Find();
        // Not fatal, since ASSERT cannot be used in a method that returns a value.
        EXPECT_NE(chat, nullptr);
        return *chat;
    }
    static Host::SceneObject& Anchor(const HudChat& chat, int32_t row)
    {
        Host::SceneObject* anchor = chat.Owner().Find(kAnchors[row]);
        EXPECT_NE(anchor, nullptr) << kAnchors[row];
        return *anchor;
    }
    // The bubbles shown at an anchor, by emoticon index.
    static std::vector<int32_t> Shown(const HudChat& chat, int32_t row)
    {
        std::vector<int32_t> shown;
        const Host::SceneObject& anchor = Anchor(chat, row);
        for (int32_t i = 0; i < anchor.ChildCount(); ++i)
            if (anchor.GetChild(i).ActiveSelf())
                shown.push_back(i);
        return shown;
    }
    // The fade is read from the anchor's widget, not from the single bubble.
    static float Alpha(const HudChat& chat, int32_t row)
    {
        return Anchor(chat, row).GetComponent<Host::Widget>()->GetAlpha();
    }
    // Returns the stored variant itself, so a comparison with Of checks the type as well as the
    // value.
    static NimbraValue::Storage Value(const HudChat& chat, const std::string& key)
    {
        return chat.Datayard()->Get(key).Value();
    }
    // Runs the callable published under the key, as a button bound to it would. If the key holds
    // no callable, the failed ASSERT leaves only this helper and the test goes on.
    static void Press(const HudChat& chat, const std::string& key, std::vector<NimbraValue> args = {})
    {
        const NimbraValue action = chat.Datayard()->Get(key);
        ASSERT_NE(action.AsCallable(), nullptr) << key;
        action.AsCallable()->Invoke(args);
    }
    static NimbraValue::Storage Of(NimbraValue value) { return value.Value(); }

    std::shared_ptr<Torka::BattleDatasheet> sheet = Torka::Test::MakeDatasheet();
    std::shared_ptr<Torka::HudMatchScreens> screens;
    Torka::HudUI* hud = nullptr;
    // Members are destroyed in reverse order, so the renderer goes before the machine it points to
    // even without TearDown.
    struct
    {
        std::unique_ptr<Torka::BattleMachine> bm;
        std::unique_ptr<Torka::ClientBattleRenderer> renderer;
    } battle;
};

TEST_F(HudChatTest, TheBanMutesEveryArrivingEmoticonTheOwnIncludedAndASecondPressLiftsIt)
{
    HudChat& chat = StartBattle(2);
    Torka::Test::RecordingHost input;
    Torka::SetBattleInput(&input);
    EXPECT_EQ(Value(chat, "IsBan"), Of(false));
    EXPECT_EQ(Value(chat, "BanIcon"), Of("Icon_Ban"));
    // Sent before the ban; relayed back after it.
    Press(chat, "ChatSendButton", {NimbraValue(int32_t{1})});
    EXPECT_EQ(input.Emoticons, std::vector<int32_t>{1});
    EXPECT_TRUE(Shown(chat, 0).empty()) << "online nothing shows on sending";
    Press(chat, "Ban");
    EXPECT_TRUE(chat.BanChat());
    EXPECT_EQ(Value(chat, "IsBan"), Of(true));
    // Both relays arrive under the ban: the player's own emoticon 1 for row 0 and the enemy's
    // emoticon 2 for row 2.
    screens->ShowEmoticon(0, 1);
    screens->ShowEmoticon(1, 2);
    EXPECT_TRUE(Shown(chat, 0).empty());
    EXPECT_TRUE(Shown(chat, 2).empty());
    Press(chat, "Ban");
    EXPECT_FALSE(chat.BanChat());
    EXPECT_EQ(Value(chat, "IsBan"), Of(false));
    // The same call that was muted above now shows its bubble, so the ban was the only thing
    // holding it back.
    screens->ShowEmoticon(0, 1);
    EXPECT_EQ(Shown(chat, 0), std::vector<int32_t>{1});
}

TEST_F(HudChatTest, EachPlayerHasItsAnchorAndOneAgainstOneIgnoresIndexesTwoAndThree)
{
    // Player index -> the anchor row its bubble shows at (-1: none): user, ally, enemy, enemy ally.
    struct Case
    {
        int32_t players;
        std::vector<int32_t> rowOfPlayer;
    };
    // Team play: blue is 0 and 1, red 2 and 3, whose first member is the enemy.
    for (const Case& c : {Case{2, {0, 2, -1, -1}}, Case{4, {0, 1, 2, 3}}}) {
        SCOPED_TRACE(c.players);
        HudChat& chat = StartBattle(c.players);
        // Each player sends its own index plus one, so a bubble tells who sent it. In one against
        // one, row 2 must hold {2} from player 1; in team play it must hold {3} from player 2.
        for (int32_t player = 0; player < 4; ++player)
            screens->ShowEmoticon(player, player + 1);
        // All four rows are checked, so a bubble at a wrong anchor fails as surely as a missing
        // one. With two players, rows 1 and 3 must stay empty.
        for (int32_t row = 0; row < 4; ++row) {
            std::vector<int32_t> expected;
            for (int32_t player = 0; player < 4; ++player)
                if (c.rowOfPlayer[static_cast<std::size_t>(player)] == row)
                    expected.push_back(player + 1);
            EXPECT_EQ(Shown(chat, row), expected) << kAnchors[row];
        }
        // Every anchor holds the six texts.
        EXPECT_EQ(Anchor(chat, 2).Find("Text_05/Label")->GetComponent<Host::Label>()->Text, "Good game!");
        EXPECT_EQ(Value(chat, "ChatMsg_0"), Of("Hello!"));
        // The chat must be gone from Find at once, before a frame runs, so that the next pass
        // opens a new one.
        screens->ClearChat();
        EXPECT_EQ(HudChat::Find(), nullptr);
        Frames(1);
    }
}

TEST_F(HudChatTest, ASecondEmoticonOneSecondLaterReplacesTheFirstAndRestartsTheFullTime)
{
    auto& data = *Torka::GetGameData();
    ASSERT_NE(data.ShowUiData, nullptr);
    // Replaced by its own copy before the change, because copying the game data may leave this
    // object shared through its pointer.
    data.ShowUiData = std::make_shared<Torka::ShowUiData>(*data.ShowUiData);
    data.ShowUiData->showChatDuration = 3;
    auto sound = std::make_shared<Torka::ChatSoundData>();
    sound->chatId = "Battle.Chat.Wow";
    // One entry per faction, the US sound first and the GE sound second.
    sound->sound = {"snd_chat_us", "snd_chat_ge"};
    data.ChatSoundData[sound->chatId] = sound;
    HudChat& chat = StartBattle(2);
    // Searches the whole mixer log, so a sound counts as played from its first start onwards, even
    // after it has ended.
    const auto played = [this](const char* name) {
        return world->GetMixer().FormatLog().find(std::string("name=") + name) != std::string::npos;
    };

    screens->ShowEmoticon(1, 0);
    Frames(4, 0.05f);
    EXPECT_FLOAT_EQ(Alpha(chat, 2), 1) << "faded in over 0.2 s";
    // 16 more frames of 0.05 s after the first 4 bring the clock to 1.0 s, when the second
    // emoticon arrives.
    Frames(16, 0.05f);
    // The enemy (GE) sends "Wow!", whose row holds a sound per faction.
    screens->ShowEmoticon(1, 3);
    EXPECT_EQ(Shown(chat, 2), std::vector<int32_t>{3});
    EXPECT_TRUE(played("snd_chat_ge"));
    EXPECT_FALSE(played("snd_chat_us"));
    // 2.7 s after the second: past the first's end, still fully shown.
    Frames(54, 0.05f);
    EXPECT_FLOAT_EQ(Alpha(chat, 2), 1);
    // 8 more frames make 3.1 s since the second emoticon, just past its full 3 s.
    Frames(8, 0.05f);
    EXPECT_FLOAT_EQ(Alpha(chat, 2), 0) << "faded out by 3 s";
}

TEST_F(HudChatTest, TrainingShowsOnlyTheCloseButtonAndItAndTheBackKeyAskToEndTheTraining)
{
    // Both ways of leaving run the whole cycle, so the second pass also shows that a training can
    // be started again after one was ended.
    for (const bool backKey : {true, false}) {
        SCOPED_TRACE(backKey ? "back key" : "close button");
        // Training starts through the simulator instead of StartBattle, so the chat is opened by
        // the real flow and not by the test.
        Torka::Simulator* simulator = Torka::Simulator::StartTraining(Torka::Test::Deck("GE_Recruit"));
        ASSERT_NE(simulator, nullptr);
        // The flow opens the chat once the HUD's intro has ended.
        Frames(40, 0.05f);
        HudChat* chat = HudChat::Find();
        ASSERT_NE(chat, nullptr);
        EXPECT_TRUE(chat->IsTrainingMode());
        EXPECT_FALSE(
            Nimbra::NimbraTagFindExt::FindNimbraTag(chat->Owner(), "HudChat_ChatButton")->ActiveSelf());
        EXPECT_TRUE(
            Nimbra::NimbraTagFindExt::FindNimbraTag(chat->Owner(), "HudChat_CloseButton")->ActiveSelf());
        if (backKey)
            manager->OnBackButton();
        else
            Press(*chat, "Close");
        Torka::YesNoPopupUI* popup = Torka::YesNoPopupUI::Top();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->Title(), "Training");
        EXPECT_EQ(popup->Message(), "End the training battle?");
        // The popup only asks: the same simulator must still be the current one until a button is
        // pressed.
        EXPECT_EQ(Torka::GetSimulator(), simulator) << "nothing stops before the answer";
        ASSERT_TRUE(Torka::YesNoPopupUI::PressTop(Torka::YesNoPopupUI::Button::Yes));
        EXPECT_EQ(Torka::GetSimulator(), nullptr) << "yes stops the training at once";
        EXPECT_EQ(HudChat::Find(), nullptr) << "the return to the lobby cleared the chat";
        // Half a second for the return to the lobby to run before the next training starts.
        Frames(10, 0.05f);
    }
}

TEST_F(HudChatTest, SendingWhileBannedShowsTheBlockNoticeAndSendsNothing)
{
    HudChat& chat = StartBattle(2);
    // Stands in for the main HUD so that the notice can be read back as a recorded call.
    auto recording = std::make_shared<Torka::RecordingBattleHud>();
    // Starts from the hooks in place and replaces only MainHud, so the others keep working.
    Torka::HudContext::Hooks hooks = Torka::HudContext::GetHooks();
    hooks.MainHud = [recording] { return recording; };
    Torka::HudContext::SetHooks(hooks);
    Torka::Test::RecordingHost input;
    Torka::SetBattleInput(&input);

    // The list is opened first; otherwise the check that the ban closes it would pass without any
    // effect.
    Press(chat, "ShowChatListButton");
    EXPECT_TRUE(chat.ChatListOpened());
    EXPECT_EQ(Value(chat, "ShowChatList"), Of(true));
    Press(chat, "Ban");
    EXPECT_EQ(Value(chat, "ShowChatList"), Of(false)) << "the ban closes the list";
    Press(chat, "ChatSendButton", {NimbraValue(int32_t{4})});
    EXPECT_TRUE(input.Emoticons.empty());
    // Compares the full call list, so a second notice or another call on the main HUD would fail
    // too.
    EXPECT_EQ(recording->Calls.Calls(), std::vector<std::string>{"ShowNotify The chat is blocked. (0, 0) 0"});
}

TEST_F(HudChatTest, ResultModePublishesItsKeysAndMovesTheAnchorsOntoTheResultScreensPortraits)
{
    // Per battle: the anchor rows placed, each at its portrait's point moved by the centre of its
    // offsets ((left + right) / 2, (bottom + top) / 2).
    struct Placed
    {
        int32_t row;
        float dx, dy;
    };
    struct Case
    {
        int32_t players;
        std::vector<Placed> placed;
    };
    // In one against one only the user and enemy rows move, 250 above and 175 below their
    // portraits. In team play all four do, each 21 to the side, with 140 up for the own team and
    // 60 down for the other.
    const std::vector<Case> cases = {
        {2, {{0, 0, 250}, {2, 0, -175}}},
        {4, {{0, 21, 140}, {1, -21, 140}, {2, 21, -60}, {3, -21, -60}}},
    };
    // Ordered like kAnchors, so one row number picks both the anchor and its portrait.
    const char* tags[] = {"UserCommandIcon", "UserCommandIcon2", "EnemyCommandIcon", "EnemyCommandIcon2"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.players);
        HudChat& chat = StartBattle(c.players);
        EXPECT_EQ(Value(chat, "IsResult"), Of(false));
        EXPECT_EQ(Value(chat, "VictoryReward"), Of(false));
        // The result layer is added without Init, so the chat enters result mode only through the
        // direct call below.
        auto* result = manager->AddLayer<Torka::MatchResultUI>("Opposition_Info");
        for (int32_t k = 0; k < 4; ++k) {
            Host::SceneObject& portrait = world->GetScene().CreateObject(tags[k], &result->Owner());
            portrait.AddComponent<Nimbra::NimbraTag>().Name = tags[k];
            // Every portrait gets a different point, from (-100, 0) to (50, 90), so an anchor
            // paired with the wrong portrait cannot land on the expected place.
            portrait.GetTransform().SetLocalPosition({-100.0f + 50 * k, 30.0f * k, 0});
        }
        chat.ResultMode(true);
        EXPECT_EQ(Value(chat, "IsResult"), Of(true));
        EXPECT_EQ(Value(chat, "VictoryReward"), Of(true));
        EXPECT_FALSE(
            Nimbra::NimbraTagFindExt::FindNimbraTag(chat.Owner(), "HudChat_CloseButton")->ActiveSelf());
        EXPECT_GT(chat.Panel()->Depth, result->MaxDepth()) << "drawn above the result screen";
        for (const Placed& p : c.placed) {
            const Host::SceneObject& anchor = Anchor(chat, p.row);
            // Anchor and portrait hang under different parents. The portrait's world position is
            // brought into the space of the anchor's parent, where it can be compared with the
            // anchor's local position.
            const Host::Vector3 portrait = anchor.Parent()->GetTransform().InverseTransformPoint(
                Nimbra::NimbraTagFindExt::FindNimbraTag(result->Owner(), tags[p.row])
                    ->GetTransform()
                    .Position());
            const Host::Vector3 at = anchor.GetTransform().LocalPosition();
            EXPECT_NEAR(at.x - portrait.x, p.dx, 1e-3) << kAnchors[p.row];
            EXPECT_NEAR(at.y - portrait.y, p.dy, 1e-3) << kAnchors[p.row];
        }
        result->Close(true);
        screens->ClearChat();
        Frames(1);
    }
}

TEST_F(HudChatTest, TheResultScreenSwitchesTheChatToResultModeWithTheRewardOfAnOnlineWin)
{
    struct Case
    {
        int32_t my, your;
        bool victoryReward;
    };
    // The reward needs more points than the opponent: 2:1 gives it, while a loss at 1:2 and a draw
    // at 1:1 do not.
    for (const Case& c : {Case{2, 1, true}, Case{1, 2, false}, Case{1, 1, false}}) {
        SCOPED_TRACE(::testing::Message() << c.my << ":" << c.your);
        HudChat& chat = StartBattle(2);
        Torka::BattleResult result;
        result.MyScore = c.my;
        result.YourScore = c.your;
        auto* screen = manager->AddLayer<Torka::MatchResultUI>("Opposition_Info");
        // Here Init itself must switch the chat; the test makes no call to ResultMode. The account
        // is passed as a copy.
        screen->Init(Torka::NimbraRoot(), battle.bm->GetPlayer(0), result,
                     std::make_shared<Torka::Account>(*Torka::GetAccount()));
        EXPECT_EQ(Value(chat, "IsResult"), Of(true));
        EXPECT_EQ(Value(chat, "VictoryReward"), Of(c.victoryReward));
        screen->Close(true);
        screens->ClearChat();
        Frames(1);
    }
}

TEST_F(HudChatTest, EmoticonsOutsideTheListOrTheMatchAreCountedAndShowNothing)
{
    HudChat& chat = StartBattle(2);
    struct Case
    {
        int32_t player;
        int32_t emoticon;
    };
    int32_t rejected = 0;
    // The list holds emoticons 0 to 5, so 6 is the first one past its end, and 255 and -2 lie far
    // above and below it. The last case has a valid emoticon but a player index of 4, one past the
    // highest that a team battle uses.
    for (const Case& c : {Case{1, 6}, Case{1, 255}, Case{1, -2}, Case{4, 0}}) {
        SCOPED_TRACE(::testing::Message() << c.player << " " << c.emoticon);
        screens->ShowEmoticon(c.player, c.emoticon);
        // The count must grow by exactly one for each refusal, so it is checked after every case
        // and not only at the end.
        EXPECT_EQ(chat.RejectedEmoticons(), ++rejected);
        for (int32_t row = 0; row < 4; ++row)
            EXPECT_TRUE(Shown(chat, row).empty());
        // Besides showing no bubble, a refused emoticon must not have started player 1's display
        // routine.
        EXPECT_TRUE(chat.Entry(1).ShowRoutine.IsStopped());
    }
    screens->ShowEmoticon(1, 5);
    EXPECT_EQ(Shown(chat, 2), std::vector<int32_t>{5}) << "the last emoticon of the list shows";
    // The accepted emoticon leaves the counter where the refusals put it.
    EXPECT_EQ(chat.RejectedEmoticons(), rejected);
}

}  // namespace
