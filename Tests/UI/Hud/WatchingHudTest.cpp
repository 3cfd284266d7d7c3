// The spectator HUD on a watched battle: face-down hands turned face up on first use, the revealed ones
// filling the anchors from the first; the menu hiding itself after 3 s of unscaled time and toggled by
// taps; the outro; the spectator count; leaving through the stop confirmation.
#include "Tests/UI/Hud/HudTestFixture.h"
#include "Tests/UI/Hud/ShellHudFixture.h"

#include "Host/ClipPlayer.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Room/ClientRoom.h"
#include "Scripts/Room/ClientWatchRoom.h"
#include "Scripts/Share/MatchInfoSerializer.h"
#include "Scripts/Share/SystemRecords.h"
#include "Scripts/UI/Hud/HudHands.h"
#include "Scripts/UI/Hud/HudSkill.h"
#include "Scripts/UI/Hud/HudWidgets.h"
#include "Scripts/UI/Hud/WatchingHud.h"
#include "Scripts/UI/LobbyPopups.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "System/UdpPeer.h"

namespace Torka::Test {
namespace {

// A null object, or one without a clip player, reads as not playing, so a missing item fails the
// expectation instead of crashing the test.
bool Playing(Host::SceneObject* object, const char* clip)
{
    Host::ClipPlayer* player = object != nullptr ? object->GetComponent<Host::ClipPlayer>() : nullptr;
    return player != nullptr && player->IsPlaying(clip);
}

// An item takes a place on the hand by being parented to that place's anchor, so comparing the
// parent with anchors[i] tells where it sits. A null item gives null.
Host::Transform* AnchorOf(Host::Transform* item)
{
    return item != nullptr ? item->Parent() : nullptr;
}

// Alice watched, against Bob: both with the eight hand cards in deck order, Alice with two skills.
class WatchingHudTest : public HudUITest
{
public:
    // Builds the data sheet rows, the match, the machine and the renderer by hand, then picks up
    // the HUD that the renderer's start has made current.
    void SetUp() override
    {
        MatchInfoData match = MakeMatch(*sheet);
        const std::vector<std::shared_ptr<CardData>> cards = AddHandCards(*sheet);
        match.Players[0].DeckData->Skills = {Skill("Strike"), Skill("Smoke")};
        // Runs after the hand cards and both skill rows are in the sheet, so that their derived
        // fields are filled before the machine is built on it.
        sheet->ProcessDerivedFields();
        for (MatchInfoData::Player& player : match.Players) {
            player.DeckData->Cards = cards;
            // CardLevels runs parallel to Cards. Assigning by the card count keeps the two lists
            // the same length, with level 1 throughout.
            player.DeckData->CardLevels.assign(cards.size(), 1);
        }
        bm = std::make_unique<BattleMachine>(sheet);
        // The match is moved into the machine and must not be read after this.
        bm->SetMatchInfo(std::move(match));
        renderer = std::make_unique<ClientBattleRenderer>(bm.get());
        // Set before the battle starts, since the mode decides which kind of HUD the cast below
        // finds.
        renderer->SetWatchingMode(true);
        renderer->SetPlayer(bm->GetPlayer(0));
        bm->SetTutorialMode(true);
        bm->StartBattle();
        renderer->OnBattleStart();
        renderer->OnPlayerInitialized();
        watching = dynamic_cast<WatchingHud*>(HudContext::Current());
        // A fatal failure in SetUp keeps gtest from running the test body, so the tests use this
        // pointer without checking it again.
        ASSERT_NE(watching, nullptr) << "a battle in watching mode gets the spectator HUD";
        watching->Show(true);
    }
    // The sheet and the deck share the returned row. Call it before ProcessDerivedFields, as SetUp
    // does.
    std::shared_ptr<CmdrSkillData> Skill(const std::string& id)
    {
        auto row = std::make_shared<CmdrSkillData>();
        row->id = id;
        row->category = "USCmdr";
        row->skillType = CmdrSkillType::deployUnit;
        row->kind = CmdrSkillKind::active;
        row->actionType = CmdrActionType::ground;
        row->cpCost = 2;
        sheet->CmdrSkillData[id] = row;
        return row;
    }
    // The index is the machine's: 0 is Alice, 1 is Bob.
    ReplayPlayer& Hand(int32_t playerIndex) const { return *watching->FindView(bm->GetPlayer(playerIndex)); }
    void Step(float seconds)
    {
        // The small tolerance keeps rounding in the summed 0.1 from adding a frame: Step(1) runs
        // 10 frames and Step(2.8f) runs 28.
        for (float t = 0; t < seconds - 1e-4f; t += 0.1f)
            world.Frame(0.1f);
    }
    Host::ClipPlayer* Menu() const
    {
        return Nimbra::NimbraTagFindExt::FindNimbraTag<Host::ClipPlayer>(watching->Owner(), "Buttons");
    }

    // Declared before the renderer, which keeps a raw pointer to it and so has to be destroyed
    // first.
    std::unique_ptr<BattleMachine> bm;
    std::unique_ptr<ClientBattleRenderer> renderer;
    WatchingHud* watching = nullptr;
};

TEST_F(WatchingHudTest, AFaceDownSkillUsedFirstTakesTheFirstAnchorAndARevealedOneOnlyPlaysItsUse)
{
    ReplayPlayer& alice = Hand(0);
    HudSkillItem* strike = alice.Skill("Strike");
    HudSkillItem* smoke = alice.Skill("Smoke");
    ASSERT_TRUE(strike != nullptr && smoke != nullptr);
    const std::vector<Host::Transform*>& anchors = alice.SkillWidget().SkillAnchors();
    ASSERT_EQ(anchors.size(), 2u);
    // The skills start in deck order. Using Smoke, the second, makes the move visible; Strike
    // already sits where the first revealed skill goes.
    ASSERT_EQ(AnchorOf(strike->SkillTm()), anchors[0]);
    ASSERT_EQ(AnchorOf(smoke->SkillTm()), anchors[1]);
    EXPECT_TRUE(strike->IsBlind() && smoke->IsBlind());

    watching->OnSkillUseResult(bm->GetPlayer(0), "Smoke", false);  // a failed use changes nothing
    EXPECT_TRUE(smoke->IsBlind());
    EXPECT_EQ(AnchorOf(smoke->SkillTm()), anchors[1]);

    // No skill is revealed yet, so Smoke goes to place 0 and Strike takes the place Smoke left,
    // still face down.
    watching->OnSkillUseResult(bm->GetPlayer(0), "Smoke", true);
    EXPECT_EQ(AnchorOf(smoke->SkillTm()), anchors[0]);
    EXPECT_EQ(AnchorOf(strike->SkillTm()), anchors[1]);
    EXPECT_FALSE(smoke->IsBlind());
    EXPECT_TRUE(strike->IsBlind());
    EXPECT_TRUE(Playing(smoke->ItemObj(), "Cmd_Flip01"));

    // Smoke is face up now, so the same call plays the use clip and moves nothing.
    watching->OnSkillUseResult(bm->GetPlayer(0), "Smoke", true);
    EXPECT_TRUE(Playing(smoke->ItemObj(), "Cmd_Use"));
    EXPECT_EQ(AnchorOf(smoke->SkillTm()), anchors[0]);
}

TEST_F(WatchingHudTest, AFaceDownCardSwapsIntoTheNextRevealedPlaceAndARevealedOnePlaysItsOwnersUse)
{
    const struct
    {
        int32_t player;
        const char* secondUse;
    } cases[] = {{0, "Card_Use"}, {1, "Card_Use_Enemy"}};
    // Both cases share one HUD. Alice's uses must leave Bob's hand alone, which the starting
    // positions asserted below confirm in the second case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.player);
        ReplayPlayer& hand = Hand(c.player);
        const std::vector<Host::Transform*>& anchors = hand.CardWidget().Anchors();
        ASSERT_GE(anchors.size(), 3u);
        // The third card is used so that the swap spans two places: C_Hand3 goes from 2 to 0 and
        // C_Hand1 from 0 to 2.
        HudCardItem* third = hand.Card("C_Hand3");
        HudCardItem* first = hand.Card("C_Hand1");
        ASSERT_TRUE(third != nullptr && first != nullptr);
        ASSERT_EQ(AnchorOf(third->CardTm()), anchors[2]);
        ASSERT_EQ(AnchorOf(first->CardTm()), anchors[0]);
        EXPECT_TRUE(third->IsBlind());

        watching->OnCardUseResult(bm->GetPlayer(c.player), "C_Hand3", 2, true);
        EXPECT_EQ(AnchorOf(third->CardTm()), anchors[0]);
        EXPECT_EQ(AnchorOf(first->CardTm()), anchors[2]);
        EXPECT_FALSE(third->IsBlind());
        EXPECT_TRUE(Playing(third->CardObj(), "Card_Flip"));

        watching->OnCardUseResult(bm->GetPlayer(c.player), "C_Hand3", 0, true);
        EXPECT_TRUE(Playing(third->CardObj(), c.secondUse));
        EXPECT_EQ(AnchorOf(third->CardTm()), anchors[0]);
        EXPECT_EQ(AnchorOf(first->CardTm()), anchors[2]);
        // A repeated use does not turn over the card that was swapped out.
        EXPECT_TRUE(first->IsBlind());
    }
}

TEST_F(WatchingHudTest, TwoTapsWithinThreeSecondsHideAndShowTheMenuAndRestartItsUnscaledThreeSeconds)
{
    ASSERT_NE(Menu(), nullptr);
    world.SetTimeScale(4);  // the menu's time does not follow the battle's speed
    watching->PlayIntroAnim(false, {});
    EXPECT_TRUE(watching->IsShowMenu());
    // If the menu counted scaled time, this second would be 4 s and the menu would have hidden
    // itself, so the tap would show it instead.
    Step(1);
    watching->OnClick();
    EXPECT_FALSE(watching->IsShowMenu());
    EXPECT_TRUE(Menu()->IsPlaying("Menu_Hide"));
    Step(1);
    watching->OnClick();
    EXPECT_TRUE(watching->IsShowMenu());
    EXPECT_TRUE(Menu()->IsPlaying("Menu_Show"));
    // A quarter speed cancels the time scale of 4, so the clip runs at its normal rate in unscaled
    // time.
    EXPECT_FLOAT_EQ(Menu()->GetState("Menu_Show")->speed, 0.25f);
    // This is 4.8 s after the intro but 2.8 s after the second tap; the next step takes it to 3.1
    // s.
    Step(2.8f);
    EXPECT_TRUE(watching->IsShowMenu()) << "the second tap restarted the 3 s";
    Step(0.3f);
    EXPECT_FALSE(watching->IsShowMenu());
}

TEST_F(WatchingHudTest, TheOutroJumpsToItsEndOnlyWhileTheMenuIsHidden)
{
    Host::SceneObject* bottom = Nimbra::NimbraTagFindExt::FindNimbraTag(watching->Owner(), "iosX_Bottom");
    ASSERT_NE(bottom, nullptr);
    Host::ClipPlayer* node = bottom->GetComponent<Host::ClipPlayer>();
    ASSERT_NE(node, nullptr);
    for (const bool hideMenu : {false, true}) {
        SCOPED_TRACE(hideMenu);
        // The intro is played again in each case so that the menu starts out shown and the tap
        // hides it.
        watching->PlayIntroAnim(true, {});
        if (hideMenu)
            watching->OnClick();
        watching->PlayOutroAnim();
        ASSERT_NE(node->GetState("Hud_Outro"), nullptr);
        // Read before a frame has run: 0 means the clip has just begun, 1 that it was set to its
        // end.
        EXPECT_FLOAT_EQ(node->GetState("Hud_Outro")->NormalizedTime(), hideMenu ? 1.0f : 0.0f);
        node->Stop();
    }
}

TEST_F(WatchingHudTest, TheRoomsSpectatorCountReachesTheSpectatorHud)
{
    // This screens object is never handed the HUD, so the count has to reach the current one by
    // itself.
    HudMatchScreens screens;
    screens.HudWatchingCount(7);
    ASSERT_NE(watching->WatchingCountWidget()->Label(), nullptr);
    EXPECT_EQ(watching->WatchingCountWidget()->Label()->Text, "7");
    EXPECT_TRUE(watching->WatchingCountWidget()->CountWidget()->ActiveSelf());
    EXPECT_EQ(screens.Calls.Calls(), std::vector<std::string>{"WatchingCount 7"});
}

}  // namespace
}  // namespace Torka::Test

namespace TorkaTest {
namespace {

// Leaving involves the room hub, the dialogs and the lobby, so this test needs the full shell
// rather than the bare HUD fixture.
class WatchingHudStopTest : public ShellHudFixture
{
};

TEST_F(WatchingHudStopTest, ConfirmingTheStopLeavesTheSpectatorRoomAndReturnsToTheLobby)
{
    const auto gameData = Torka::Test::ProjectGameData();
    const Torka::MatchInfoData match = Torka::Simulator::AIDeckMatchInfo(
        *gameData, {Torka::Test::Deck("US_Recruit"), Torka::Test::Deck("GE_Recruit")}, 3);
    Torka::ClientRoom* hub = Torka::Room();
    ASSERT_NE(hub, nullptr);
    // A local endpoint for the watch room's address; the battle itself is run below from the same
    // match data.
    UdpPeer peer;
    Torka::WatchRoomInfo wri;
    wri.RoomId = 300;
    wri.UdpAddr = peer.Addr();
    wri.MatchInfo.Data = Torka::MatchInfoSerializer::Serialize(match, *gameData->BattleDatasheet);
    hub->StartWatchRoom(wri);
    ASSERT_NE(hub->WatchRoom(), nullptr);

    auto bm = std::make_unique<Torka::BattleMachine>(gameData->BattleDatasheet);
    bm->SetMatchInfo(match);
    Torka::ClientBattleRenderer renderer(bm.get());
    renderer.SetWatchingMode(true);
    renderer.SetPlayer(bm->GetPlayer(0));
    bm->StartBattle();
    renderer.OnBattleStart();
    renderer.OnPlayerInitialized();
    auto* hud = StartedHud<Torka::WatchingHud>();
    ASSERT_NE(hud, nullptr);
    // Only calls made after this point are checked, so a HideHud recorded earlier cannot satisfy
    // the test.
    const std::size_t before = screens->Calls.Calls().size();

    Press(*hud->Datayard(), "OnStopButton");
    ASSERT_NE(Torka::YesNoPopupUI::Top(), nullptr);
    ASSERT_TRUE(Torka::YesNoPopupUI::PressTop(Torka::YesNoPopupUI::Button::Yes));
    // The press itself leaves the room and stops the HUD, before a frame has run; the return to
    // the lobby follows in the frames below.
    EXPECT_EQ(hub->WatchRoom(), nullptr);
    EXPECT_FALSE(hud->GameStarted());
    hud->OnStopButton();  // no longer started: no dialog
    EXPECT_EQ(Torka::YesNoPopupUI::Top(), nullptr);
    // The HUD is hidden during these frames, so the pointer is not used after them.
    Frames(30, 0.1f);
    const std::vector<std::string> after(screens->Calls.Calls().begin() + static_cast<std::ptrdiff_t>(before),
                                         screens->Calls.Calls().end());
    EXPECT_NE(std::find(after.begin(), after.end(), "HideHud"), after.end());
    EXPECT_NE(std::find(after.begin(), after.end(), "LobbyOnBattleFinish"), after.end());
    EXPECT_EQ(std::find(after.begin(), after.end(), "ResultMotion battle"), after.end())
        << "a spectator who leaves sees no result";
}

}  // namespace
}  // namespace TorkaTest
